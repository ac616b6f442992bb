#include "messages/DeliveryStatus.h"

#include "core/Pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int side = 16;

QPen signPen()
{
    QPen pen(Qt::white, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// A status picture's sign, drawn with a white pen.
using DrawSign = void (*)(QPainter&);

// A coloured disc with a white sign on it.
template <QRgb color, DrawSign drawSign> QImage drawStatus()
{
    const QColor fill(color);
    QImage image = Pictures::transparent(side, side);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fill.darker(130), 1));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    painter.setPen(signPen());
    painter.setBrush(Qt::NoBrush);
    drawSign(painter);
    return image;
}

// Handed over: an arrow to the right.
void arrow(QPainter& painter)
{
    painter.drawLine(QPointF(4.5, 8), QPointF(11, 8));
    painter.drawLine(QPointF(8.5, 5.5), QPointF(11, 8));
    painter.drawLine(QPointF(8.5, 10.5), QPointF(11, 8));
}

// Received: a tick.
void tick(QPainter& painter)
{
    QPainterPath path;
    path.moveTo(4.5, 8.5);
    path.lineTo(7, 11);
    path.lineTo(11.5, 5);
    painter.drawPath(path);
}

// Not yet delivered: a clock.
void clock(QPainter& painter)
{
    painter.drawLine(QPointF(8, 8), QPointF(8, 4.5));
    painter.drawLine(QPointF(8, 8), QPointF(10.5, 9.5));
}

// Not deliverable: a cross.
void cross(QPainter& painter)
{
    painter.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    painter.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
}

// Given up after 49 hours: an exclamation mark.
void exclamationMark(QPainter& painter)
{
    painter.drawLine(QPointF(8, 4.5), QPointF(8, 8.5));
    painter.drawPoint(QPointF(8, 11.2));
}

// No delivery report: a question mark.
void questionMark(QPainter& painter)
{
    QPainterPath hook;
    hook.moveTo(5.8, 6.2);
    hook.cubicTo(5.8, 3.6, 10.4, 3.6, 10.4, 6.2);
    hook.cubicTo(10.4, 7.8, 8, 7.8, 8, 9.4);
    painter.drawPath(hook);
    painter.drawPoint(QPointF(8, 11.6));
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
        {"100", "status_100.gif", drawStatus<0x3d7ed8, arrow>,
         QStringLiteral("SMS wurde ans Gateway u\u0308bertragen")},
        {"101", "status_101.gif", drawStatus<0x3ca53c, tick>, QStringLiteral("SMS wurde empfangen")},
        {"102", "status_102.gif", drawStatus<0xe8a317, clock>, QStringLiteral("SMS wurde noch nicht zugestellt")},
        {"103", "status_103.gif", drawStatus<0xd33b30, cross>,
         QStringLiteral("SMS konnte nicht zugestellt werden, z.B. falsche Nummer")},
        {"104", "status_104.gif", drawStatus<0x9c2720, exclamationMark>,
         QStringLiteral("SMS konnte nach 49 Stunden nicht zugestellt werden")},
        {"105", "status_105.gif", drawStatus<0x8a8a8a, questionMark>, QStringLiteral("SMS hat keinen Versandbericht")},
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
