/*
 * Paints the toolbar's five icons with QPainter, each on a new image of its own. Each function
 * takes the same path: a transparent square, antialiasing switched on, then the shapes from back
 * to front, since later ones cover earlier ones. Coordinates are pixels from the top left corner,
 * with y growing downwards. The functions share no state and can run in any order.
 */
#include "mainwindow/ToolbarPictures.h"

#include "core/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// The shapes below use fixed coordinates for this size, so a different value would crop them or
// leave space instead of scaling them.
constexpr int side = 64;

void prepare(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
}

// The gradient lies in the painter's coordinates, not the shape's, so rect should be the bounds of
// the shape to fill. Beyond rect the end colours simply continue.
QLinearGradient verticalGradient(const QRectF& rect, const QColor& top, const QColor& bottom)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

} // namespace

namespace ToolbarPictures {

QImage addressbook()
{
    QImage image = Pictures::transparent(side, side);
    QPainter painter(&image);
    prepare(painter);
    const QRectF cover(12, 6, 44, 54);
    painter.setPen(QPen(QColor(0x1f, 0x3f, 0x7a), 2));
    painter.setBrush(verticalGradient(cover, QColor(0x4f, 0x86, 0xd9), QColor(0x27, 0x55, 0xa8)));
    painter.drawRoundedRect(cover, 5, 5);
    // The spine with its rings.
    painter.setBrush(QColor(0x1f, 0x3f, 0x7a));
    painter.drawRect(QRectF(12, 6, 8, 54));
    painter.setPen(QPen(QColor(0xd8, 0xd8, 0xd8), 3, Qt::SolidLine, Qt::RoundCap));
    // The rings run from x 8 to 16 across the cover's left edge at 12, so half of each sticks out.
    for (int y : {16, 30, 44})
        painter.drawLine(QPointF(8, y), QPointF(16, y));
    // A person on the cover.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(38, 24), 8, 8);
    QPainterPath shoulders;
    shoulders.moveTo(24, 50);
    // The control points pull the curve up without being reached: its top is at y (50 + 3*34 +
    // 3*34 + 50) / 8 = 38, which leaves 6 pixels below the head ending at 32.
    shoulders.cubicTo(24, 34, 52, 34, 52, 50);
    shoulders.closeSubpath();
    painter.drawPath(shoulders);
    return image;
}

// A sheet whose upper right corner is cut off from (40, 4) to (52, 16), with the fold, text lines
// and a pencil laid over it.
QImage vorlage()
{
    QImage image = Pictures::transparent(side, side);
    QPainter painter(&image);
    prepare(painter);
    QPainterPath sheet;
    sheet.moveTo(12, 4);
    sheet.lineTo(40, 4);
    sheet.lineTo(52, 16);
    sheet.lineTo(52, 60);
    sheet.lineTo(12, 60);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 2));
    painter.setBrush(verticalGradient(QRectF(12, 4, 40, 56), Qt::white, QColor(0xe6, 0xe6, 0xe6)));
    painter.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(40, 4);
    corner.lineTo(40, 16);
    // The path stays open: filling closes it by itself, while the pen draws just the two edges of
    // the fold, as the slanted one already belongs to the sheet's outline.
    corner.lineTo(52, 16);
    painter.setBrush(QColor(0xc8, 0xc8, 0xc8));
    painter.drawPath(corner);
    painter.setPen(QPen(QColor(0x5a, 0x8d, 0xc8), 3, Qt::SolidLine, Qt::RoundCap));
    // The last line, at y 50, stops at x 34 instead of 45, like the end of a paragraph.
    for (int y : {26, 34, 42, 50})
        painter.drawLine(QPointF(19, y), QPointF(y == 50 ? 34 : 45, y));
    // A pencil across the sheet.
    painter.translate(46, 44);
    // Turning after the translation makes (46, 44) the pivot and the origin of the pencil's
    // coordinates. The tip at (0, 14) lands near (55.9, 53.9), so the pencil points to the lower
    // right.
    painter.rotate(-45);
    painter.setPen(QPen(QColor(0x80, 0x50, 0x10), 1));
    painter.setBrush(QColor(0xf2, 0xb8, 0x30));
    painter.drawRect(QRectF(-4, -20, 8, 26));
    QPainterPath tip;
    // Starts at y 6, where the shaft ends (-20 + 26), so that the two parts meet.
    tip.moveTo(-4, 6);
    tip.lineTo(4, 6);
    tip.lineTo(0, 14);
    tip.closeSubpath();
    painter.setBrush(QColor(0xf0, 0xd8, 0xa8));
    painter.drawPath(tip);
    return image;
}

QImage sent()
{
    QImage image = Pictures::transparent(side, side);
    QPainter painter(&image);
    prepare(painter);
    const QRectF envelope(4, 16, 46, 34);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
    painter.setBrush(verticalGradient(envelope, Qt::white, QColor(0xe0, 0xe0, 0xe0)));
    painter.drawRoundedRect(envelope, 3, 3);
    // The flap's two lines meet at x 27, the middle of the envelope (4 + 46 / 2).
    painter.drawLine(envelope.topLeft(), QPointF(27, 36));
    painter.drawLine(QPointF(27, 36), envelope.topRight());
    // The arrow that sends it on.
    QPainterPath arrow;
    arrow.moveTo(30, 44);
    arrow.lineTo(46, 44);
    arrow.lineTo(46, 36);
    arrow.lineTo(62, 50);
    arrow.lineTo(46, 64);
    arrow.lineTo(46, 56);
    arrow.lineTo(30, 56);
    arrow.closeSubpath();
    painter.setPen(QPen(QColor(0x1d, 0x6b, 0x1d), 1.5));
    painter.setBrush(verticalGradient(QRectF(30, 36, 32, 28), QColor(0x6c, 0xc8, 0x4c), QColor(0x2f, 0x91, 0x2f)));
    painter.drawPath(arrow);
    return image;
}

QImage settings()
{
    QImage image = Pictures::transparent(side, side);
    QPainter painter(&image);
    prepare(painter);
    const QPointF centre(32, 32);
    QPainterPath gear;
    constexpr int teeth = 8;
    // Goes round in 16 steps of 22.5 degrees, even ones at radius 28 (a tooth) and odd ones at 21
    // (a gap). Step 0 covers -11.25 to 11.25 degrees and step 1 goes on from there to 33.75.
    for (int i = 0; i < teeth * 2; ++i) {
        const double step = 2 * M_PI / (teeth * 2);
        const double radius = (i % 2 == 0) ? 28 : 21;
        const double from = i * step - step / 2;
        const double to = i * step + step / 2;
        const QPointF a = centre + QPointF(radius * qCos(from), radius * qSin(from));
        const QPointF b = centre + QPointF(radius * qCos(to), radius * qSin(to));
        if (i == 0)
            gear.moveTo(a);
        else
            gear.lineTo(a);
        // Runs along the top of a tooth or the floor of a gap. The next step starts at the same
        // angle with the other radius, so its line to a forms the tooth's flank; closeSubpath()
        // adds the last flank.
        gear.lineTo(b);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(centre, 9, 9);
    painter.setPen(QPen(QColor(0x45, 0x45, 0x45), 2));
    painter.setBrush(verticalGradient(QRectF(4, 4, 56, 56), QColor(0xb4, 0xb4, 0xb4), QColor(0x6e, 0x6e, 0x6e)));
    // The hole is cut out of the shape rather than painted over, so the toolbar shows through it.
    painter.drawPath(gear.subtracted(hole));
    return image;
}

QImage exit()
{
    QImage image = Pictures::transparent(side, side);
    QPainter painter(&image);
    prepare(painter);
    // Leaves 4 pixels on every side, so the outer half of the 2 pixel outline is not clipped.
    const QRectF disc(4, 4, 56, 56);
    painter.setPen(QPen(QColor(0x8a, 0x12, 0x12), 2));
    painter.setBrush(verticalGradient(disc, QColor(0xf0, 0x5a, 0x4a), QColor(0xb8, 0x1c, 0x1c)));
    painter.drawEllipse(disc);
    // The power sign: an open ring with a bar through its gap.
    painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(17, 19, 30, 30), 120 * 16, -240 * 16);
    painter.drawLine(QPointF(32, 13), QPointF(32, 32));
    return image;
}

} // namespace ToolbarPictures
