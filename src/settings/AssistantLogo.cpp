/*
 * Paints the assistant's picture in memory, back to front: ground, bubble, dots, then two lines of
 * text. logo() passes draw() to Pictures::get as the maker of the named picture.
 */
#include "settings/AssistantLogo.h"

#include "core/Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace AssistantLogo {

namespace {

constexpr int width = 180;
constexpr int height = 390;

QImage draw()
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient ground(0, 0, 0, height);
    ground.setColorAt(0, QColor(0x2a, 0x74, 0xc4));
    ground.setColorAt(1, QColor(0x0c, 0x2f, 0x5e));
    // A new QImage has undefined pixels; this fill covers them all.
    painter.fillRect(image.rect(), ground);

    // A speech bubble with its tail at the lower left, three dots of a message being written.
    QPainterPath bubble;
    const QRectF body(35, 90, 110, 76);
    bubble.addRoundedRect(body, 22, 22);
    QPainterPath tail;
    tail.moveTo(58, 160);
    tail.lineTo(46, 192);
    tail.lineTo(84, 163);
    tail.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The tail starts at y 160, inside the body that ends at 166. Uniting the outlines fills that
    // overlap; as two subpaths under the odd-even rule it would stay a gap.
    painter.drawPath(bubble.united(tail));
    painter.setBrush(QColor(0x2a, 0x74, 0xc4));
    // Centres fall at x 62, 90 and 118, symmetric about the body's middle, 35 + 110 / 2 = 90.
    for (int dot = 0; dot < 3; ++dot)
        painter.drawEllipse(QPointF(62 + dot * 28, body.center().y()), 8, 8);

    QFont name = painter.font();
    name.setPixelSize(34);
    name.setBold(true);
    painter.setFont(name);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 225, width, 44), Qt::AlignCenter, QStringLiteral("Kvelta"));
    QFont line = painter.font();
    line.setPixelSize(13);
    line.setBold(false);
    painter.setFont(line);
    painter.setPen(QColor(255, 255, 255, 200));
    painter.drawText(QRect(0, 270, width, 20), Qt::AlignCenter, QStringLiteral("SMS Gateway"));
    return image;
}

} // namespace

QImage logo()
{
    return Pictures::get(QStringLiteral("logo.png"), &draw);
}

} // namespace AssistantLogo
