#include "app/ProgramIcon.h"

#include "core/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ProgramIcon {

namespace {

// The drawing's own grid; every size is this grid scaled.
constexpr double grid = 256;

} // namespace

QImage image(int side)
{
    QImage picture = Pictures::transparent(side, side);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / grid, side / grid);
    painter.setPen(Qt::NoPen);

    const QRectF square(12, 12, 232, 232);
    QLinearGradient ground(square.topLeft(), square.bottomLeft());
    ground.setColorAt(0, QColor(0x2a, 0x74, 0xc4));
    ground.setColorAt(1, QColor(0x0c, 0x2f, 0x5e));
    painter.setBrush(ground);
    painter.drawRoundedRect(square, 48, 48);

    // The bubble's tail points to the lower left, as in the assistant's picture.
    const QRectF body(40, 56, 176, 120);
    QPainterPath bubble;
    bubble.addRoundedRect(body, 40, 40);
    QPainterPath tail;
    tail.moveTo(74, 166);
    tail.lineTo(56, 214);
    tail.lineTo(124, 172);
    tail.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(bubble.united(tail));

    // Below 32 pixels the dots would blur into a grey bar: the bubble alone reads better there.
    if (side >= 32) {
        painter.setBrush(QColor(0x2a, 0x74, 0xc4));
        for (int dot = 0; dot < 3; ++dot)
            painter.drawEllipse(QPointF(84 + dot * 44, body.center().y()), 15, 15);
    }
    return picture;
}

QIcon icon()
{
    QIcon all;
    for (int side : sizes)
        all.addPixmap(QPixmap::fromImage(image(side)));
    return all;
}

} // namespace ProgramIcon
