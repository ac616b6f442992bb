/*
 * Prepares the search field's pictures once and keeps them as images whose pixels are either
 * opaque or fully transparent. Init hands Pictures::get a name and a drawing function for each
 * picture and mask, and masked joins the two into one image. The well and the pulldown each draw
 * picture and mask from the same shapes, so their outlines agree. The image getters call Init
 * themselves, so callers need not do so first.
 */
#include "controls/DWSearchFieldSupportCore.h"

#include "core/Pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace {

constexpr int RowHeight = 31;
constexpr int PulldownRowHeight = 14;

struct Prepared
{
    bool inited = false;
    QImage searchWell;
    QImage searchPulldown;
    QImage stopIcon;
};

Prepared& prepared()
{
    // Created at the first call, so nothing is built during static initialisation, before the
    // application exists.
    static Prepared pictures;
    return pictures;
}

// The fill of the well in its rows: disabled, enabled, focused.
QColor wellFill(int row)
{
    return row == 0 ? QColor(246, 246, 246) : QColor(255, 255, 255);
}

// The shapes with antialiased edges on a transparent ground. The pictures lay them over a ground; the
// masks take every pixel they touch, so that a mask stays black and white.
QImage wellShapes()
{
    QImage image = Pictures::transparent(30, 3 * RowHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor borders[] = {QColor(196, 196, 196), QColor(142, 142, 142), QColor(70, 120, 200)};
    for (int row = 0; row < 3; ++row) {
        // The straight part of the capsule runs from x 13.5 to 16.5, so that column 15 stretches cleanly.
        const QRectF capsule(3.5, row * RowHeight + 5.5, 23, 20);
        // The 4-pixel pen reaches 2 pixels to either side of the outline, so the halo spans x 1.5
        // to 28.5 and stays inside the 30-pixel picture. It is painted first because the border
        // and fill must cover its inner part.
        if (row == 2) {
            p.setPen(QPen(QColor(110, 160, 235, 150), 4));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(capsule, 10, 10);
        }
        p.setPen(QPen(borders[row], 1));
        p.setBrush(wellFill(row));
        p.drawRoundedRect(capsule, 10, 10);
        // A faint inner shadow along the top edge gives the well its depth.
        p.setPen(QPen(QColor(0, 0, 0, row == 0 ? 10 : 28), 1));
        p.drawLine(QPointF(12.5, row * RowHeight + 6.5), QPointF(17.5, row * RowHeight + 6.5));
    }
    return image;
}

QImage pulldownShapes()
{
    QImage image = Pictures::transparent(19, 3 * PulldownRowHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor glyphs[] = {QColor(176, 176, 176), QColor(100, 100, 100), QColor(60, 60, 60)};
    for (int row = 0; row < 3; ++row) {
        const qreal top = row * PulldownRowHeight;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(glyphs[row], 1.6));
        p.drawEllipse(QPointF(6.5, top + 5.5), 3.6, 3.6);
        p.setPen(QPen(glyphs[row], 2.2, Qt::SolidLine, Qt::RoundCap));
        // The handle starts about 4.1 from the lens centre, within the rim's stroke (2.8 to 4.4),
        // so no gap shows between them.
        p.drawLine(QPointF(9.4, top + 8.4), QPointF(12.2, top + 11.2));
        QPainterPath arrow;
        arrow.moveTo(14.0, top + 6.0);
        arrow.lineTo(18.0, top + 6.0);
        arrow.lineTo(16.0, top + 9.0);
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(glyphs[row]);
        p.drawPath(arrow);
    }
    return image;
}

QImage onGround(const QImage& shapes, const QColor& (*ground)(int), int rowHeight)
{
    // A new QImage has undefined pixels, so the ground must cover each row before the shapes are
    // blended over it. A height of 93 with rows of 31 gives rows 0 to 2, the same range as the
    // table in pulldownGround.
    QImage image(shapes.size(), QImage::Format_RGB32);
    QPainter p(&image);
    for (int row = 0; row * rowHeight < image.height(); ++row)
        p.fillRect(QRect(0, row * rowHeight, image.width(), rowHeight), ground(row));
    p.drawImage(0, 0, shapes);
    return image;
}

// Even an edge pixel of alpha 1 becomes black and so ends up opaque; that works because onGround
// has already blended the same pixel with its background.
QImage maskOf(const QImage& shapes)
{
    QImage mask(shapes.size(), QImage::Format_Mono);
    // setPixel on a one-bit image takes an index into this table, not a colour: 0 is white and
    // hides, 1 is black and shows.
    mask.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < shapes.height(); ++y)
        for (int x = 0; x < shapes.width(); ++x)
            mask.setPixel(x, y, qAlpha(shapes.pixel(x, y)) > 0 ? 1 : 0);
    return mask;
}

const QColor& windowGround(int)
{
    // The caps' corners show the window behind the field.
    static const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // The static gives the returned reference a lasting object and keeps the palette colour of the
    // first call.
    return window;
}

const QColor& pulldownGround(int row)
{
    // The magnifier lies inside the well, so its edges are blended with the well's fill for the
    // same row.
    static const QColor grounds[] = {wellFill(0), wellFill(1), wellFill(2)};
    return grounds[row];
}

QImage drawSearchWell()
{
    return onGround(wellShapes(), windowGround, RowHeight);
}

QImage drawSearchWellMask()
{
    return maskOf(wellShapes());
}

QImage drawSearchPulldown()
{
    return onGround(pulldownShapes(), pulldownGround, PulldownRowHeight);
}

QImage drawSearchPulldownMask()
{
    return maskOf(pulldownShapes());
}

// Drawn without antialiasing: normal is a ring with a cross, hover a disc with the cross cut out, pressed
// the same disc with a thinner cross.
QImage drawStopIconMask()
{
    QImage image = Pictures::transparent(39, 13);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // A 1-pixel pen adds one pixel to each dimension, so 12 here fills the same 13-pixel cell as
    // the discs below, which have no pen.
    p.drawEllipse(QRect(0, 0, 12, 12));
    p.drawLine(4, 4, 8, 8);
    p.drawLine(8, 4, 4, 8);
    for (int left : {13, 26}) {
        // The pass before leaves the painter in Clear mode, in which the second disc would erase
        // instead of paint.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QRect(left, 0, 13, 13));
        // Clear sets the touched pixels to alpha 0 whatever the pen's colour, and maskOf turns
        // those holes white.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(QPen(Qt::black, left == 13 ? 2 : 1, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(left + 4, 4, left + 8, 8);
        p.drawLine(left + 8, 4, left + 4, 8);
    }
    p.end();
    return maskOf(image);
}

} // namespace

namespace DWSearchFieldSupportCore {

void Init()
{
    Prepared& pictures = prepared();
    if (pictures.inited)
        return;
    pictures.searchPulldown = masked(Pictures::get(QStringLiteral("SearchPulldown.pict"), drawSearchPulldown),
                                     Pictures::get(QStringLiteral("SearchPulldownMask.pict"), drawSearchPulldownMask));
    pictures.searchWell = masked(Pictures::get(QStringLiteral("SearchWell.pict"), drawSearchWell),
                                 Pictures::get(QStringLiteral("SearchWellMask.pict"), drawSearchWellMask));
    const QImage stopMask = Pictures::get(QStringLiteral("StopIconMask.pict"), drawStopIconMask);
    QImage black(stopMask.size(), QImage::Format_RGB32);
    // The icon is plain black, so the mask alone carries its shape.
    black.fill(Qt::black);
    pictures.stopIcon = masked(black, stopMask);
    // Set last, so that isInited answers true only once all three pictures are ready.
    pictures.inited = true;
}

bool isInited()
{
    return prepared().inited;
}

QImage SearchWellImage()
{
    Init();
    return prepared().searchWell;
}

QImage SearchPulldownImage()
{
    Init();
    return prepared().searchPulldown;
}

QImage StopIcon()
{
    Init();
    return prepared().stopIcon;
}

QImage masked(const QImage& picture, const QImage& mask)
{
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            // A pixel outside a smaller mask is hidden, and valid must be tested before the mask
            // is read there. Inside, a grey of 127 shows and 128 hides.
            const bool shows = mask.valid(x, y) && qGray(mask.pixel(x, y)) < 128;
            const QRgb pixel = result.pixel(x, y);
            result.setPixel(x, y, qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), shows ? 255 : 0));
        }
    }
    return result;
}

} // namespace DWSearchFieldSupportCore
