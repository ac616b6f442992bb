/*
 * Draws the add, remove and edit icons with QPainter on a clear square, and serves them through
 * Pictures::get under their file names. Unlike the two plain bars, the pencil is outlined, filled
 * in a second colour and smoothed.
 */
#include "controls/ListIcons.h"

#include "core/Pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int side = 16;
const QColor ink(0x40, 0x40, 0x40);

// A QImage made from a size starts with undefined pixels, so the fill must come before any
// drawing.
QImage blank()
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage drawAdd()
{
    QImage image = blank();
    QPainter painter(&image);
    painter.fillRect(QRect(7, 3, 2, 10), ink);
    painter.fillRect(QRect(3, 7, 10, 2), ink);
    return image;
}

QImage drawRemove()
{
    QImage image = blank();
    QPainter painter(&image);
    painter.fillRect(QRect(3, 7, 10, 2), ink);
    return image;
}

// A pencil lying from the bottom left to the top right.
QImage drawEdit()
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.moveTo(11.5, 1.5);
    body.lineTo(14.5, 4.5);
    body.lineTo(5.5, 13.5);
    body.lineTo(2.5, 10.5);
    body.closeSubpath();
    painter.setPen(QPen(ink, 1));
    painter.setBrush(QColor(0xf2, 0xc1, 0x4e));
    painter.drawPath(body);
    QPainterPath tip;
    tip.moveTo(2.5, 10.5);
    tip.lineTo(5.5, 13.5);
    tip.lineTo(1.5, 14.5);
    tip.closeSubpath();
    // Only the brush changes here; the one-pixel pen set for the body still outlines the tip.
    painter.setBrush(ink);
    painter.drawPath(tip);
    // Runs parallel to the pencil's upper end, 1.5 pixels in along both long edges: (10, 3) lies
    // on the edge from (11.5, 1.5) to (2.5, 10.5). It marks off the end piece.
    painter.drawLine(QPointF(10, 3), QPointF(13, 6));
    return image;
}

} // namespace

namespace ListIcons {

QImage add_icon()
{
    return Pictures::get(QStringLiteral("add_icon.png"), drawAdd);
}

QImage remove_icon()
{
    return Pictures::get(QStringLiteral("remove_icon.png"), drawRemove);
}

QImage edit_icon()
{
    return Pictures::get(QStringLiteral("edit_icon.png"), drawEdit);
}

} // namespace ListIcons
