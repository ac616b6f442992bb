#include "messages/DeliveryStatus.h"

#include "core/Pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int side = 16;

// A coloured disc with a white sign on it.
QImage disc(const QColor& color)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color.darker(130), 1));
    painter.setBrush(color);
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return image;
}

QPen sign()
{
    QPen pen(Qt::white, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Handed over: an arrow to the right.
QImage drawHandedOver()
{
    QImage image = disc(QColor(0x3d, 0x7e, 0xd8));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(sign());
    painter.drawLine(QPointF(4.5, 8), QPointF(11, 8));
    painter.drawLine(QPointF(8.5, 5.5), QPointF(11, 8));
    painter.drawLine(QPointF(8.5, 10.5), QPointF(11, 8));
    return image;
}

// Received: a tick.
QImage drawReceived()
{
    QImage image = disc(QColor(0x3c, 0xa5, 0x3c));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(sign());
    QPainterPath tick;
    tick.moveTo(4.5, 8.5);
    tick.lineTo(7, 11);
    tick.lineTo(11.5, 5);
    painter.drawPath(tick);
    return image;
}

// Not yet delivered: a clock.
QImage drawWaiting()
{
    QImage image = disc(QColor(0xe8, 0xa3, 0x17));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(sign());
    painter.drawLine(QPointF(8, 8), QPointF(8, 4.5));
    painter.drawLine(QPointF(8, 8), QPointF(10.5, 9.5));
    return image;
}

// Not deliverable: a cross.
QImage drawFailed()
{
    QImage image = disc(QColor(0xd3, 0x3b, 0x30));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(sign());
    painter.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    painter.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    return image;
}

// Given up after 49 hours: an exclamation mark.
QImage drawExpired()
{
    QImage image = disc(QColor(0x9c, 0x27, 0x20));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(sign());
    painter.drawLine(QPointF(8, 4.5), QPointF(8, 8.5));
    painter.drawPoint(QPointF(8, 11.2));
    return image;
}

// No delivery report: a question mark.
QImage drawNoReport()
{
    QImage image = disc(QColor(0x8a, 0x8a, 0x8a));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(sign());
    QPainterPath hook;
    hook.moveTo(5.8, 6.2);
    hook.cubicTo(5.8, 3.6, 10.4, 3.6, 10.4, 6.2);
    hook.cubicTo(10.4, 7.8, 8, 7.8, 8, 9.4);
    painter.drawPath(hook);
    painter.drawPoint(QPointF(8, 11.6));
    return image;
}

struct Code
{
    const char* code;
    const char* pictureName;
    Pictures::DrawFunction draw;
    QString text;
};

const Code* find(const QString& status)
{
    // The ü in the text of 100 is written decomposed, u and a combining diaeresis (U+0308), exactly as
    // this text has always been shown.
    static const Code codes[] = {
        {"100", "status_100.gif", drawHandedOver, QStringLiteral("SMS wurde ans Gateway u\u0308bertragen")},
        {"101", "status_101.gif", drawReceived, QStringLiteral("SMS wurde empfangen")},
        {"102", "status_102.gif", drawWaiting, QStringLiteral("SMS wurde noch nicht zugestellt")},
        {"103", "status_103.gif", drawFailed,
         QStringLiteral("SMS konnte nicht zugestellt werden, z.B. falsche Nummer")},
        {"104", "status_104.gif", drawExpired, QStringLiteral("SMS konnte nach 49 Stunden nicht zugestellt werden")},
        {"105", "status_105.gif", drawNoReport, QStringLiteral("SMS hat keinen Versandbericht")},
    };
    for (const Code& code : codes) {
        if (status == QLatin1String(code.code))
            return &code;
    }
    return nullptr;
}

} // namespace

namespace DeliveryStatus {

QString text(const QString& status)
{
    const Code* code = find(status);
    return code != nullptr ? code->text : QString();
}

QImage picture(const QString& status)
{
    const Code* code = find(status);
    return code != nullptr ? Pictures::get(QLatin1String(code->pictureName), code->draw) : QImage();
}

} // namespace DeliveryStatus
