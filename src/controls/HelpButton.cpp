/*
 * Shows a round button from pictures cut out by masks, and turns mouse input into Action or, when
 * a MouseDown handler takes the press, into MouseDrag and MouseUp. The constructor prepares the
 * pictures once; painting picks one from the enabled, active and pressed state, and the mask that
 * shaped the normal picture also decides what is clickable. A press sets flags that the following
 * moves and release rely on. Handlers may destroy the button, so members are touched after Action
 * or MouseDown only if a guarded pointer still holds.
 */
#include "controls/HelpButton.h"

#include "core/Pictures.h"

#include <QEvent>
#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadialGradient>

namespace {

const QString normalName = QStringLiteral("PurpleHelpButton.png");
const QString pushedName = QStringLiteral("PurpleHelpButtonPushed.png");
const QString disabledName = QStringLiteral("PurpleHelpButtonDisabled.png");
const QString maskName = QStringLiteral("PurpleHelpButtonMask.png");
const QString disabledMaskName = QStringLiteral("PurpleHelpButtonDisabledMask.png");

constexpr int side = 25;

// Black on white, pixel by pixel and without antialiasing, so that what is drawn is exactly what is
// clickable.
QImage drawRoundMask()
{
    QImage mask(side, side, QImage::Format_RGB32);
    const double radius = side / 2.0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Measured from the pixel's centre, with radius 12.5. Pixel (0, 0) gives 144 + 144 =
            // 288, above 156.25, so it is white; pixel (12, 0) gives 0 + 144 and is black.
            const double dx = x + 0.5 - radius;
            const double dy = y + 0.5 - radius;
            mask.setPixel(x, y, dx * dx + dy * dy <= radius * radius ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return mask;
}

QImage drawButton(const QColor& light, const QColor& dark, const QColor& mark)
{
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    // The ellipse is inset by one pixel, so its smoothed edge blends into the dark colour instead
    // of into uninitialised memory. The corners filled here are cut away later by throughMask.
    picture.fill(dark);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The light spot sits up and left of the middle, at (10, 7.5), and fades to dark over 18.75
    // pixels.
    QRadialGradient shade(QPointF(side * 0.4, side * 0.3), side * 0.75);
    shade.setColorAt(0, light);
    shade.setColorAt(1, dark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(17);
    painter.setFont(font);
    painter.setPen(mark);
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, QStringLiteral("?"));
    return picture;
}

QImage drawNormal()
{
    return drawButton(QColor(0xA8, 0x7C, 0xE0), QColor(0x5E, 0x2F, 0x9E), Qt::white);
}

QImage drawPushed()
{
    return drawButton(QColor(0x6E, 0x45, 0xA8), QColor(0x38, 0x16, 0x66), QColor(0xE4, 0xDA, 0xF2));
}

QImage drawDisabled()
{
    return drawButton(QColor(0xDE, 0xD8, 0xE6), QColor(0xAE, 0xA5, 0xBA), QColor(0xF7, 0xF5, 0xFA));
}

// The picture made transparent wherever the mask is light.
QImage throughMask(const QImage& picture, const QImage& mask)
{
    QImage masked = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < masked.height(); ++y) {
        for (int x = 0; x < masked.width(); ++x) {
            // Uses the same test as a click, so the visible shape and the clickable one agree.
            // Where the mask is smaller than the picture, the pixels beyond it become transparent
            // too.
            if (!HelpButton::maskHit(mask, QPoint(x, y)))
                masked.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    return masked;
}

} // namespace

HelpButton::HelpButton(QWidget* parent) : QWidget(parent)
{
    const QImage mask = Pictures::get(maskName, drawRoundMask);
    const QImage disabledMask = Pictures::get(disabledMaskName, drawRoundMask);
    m_normal = throughMask(Pictures::get(normalName, drawNormal), mask);
    m_pushed = throughMask(Pictures::get(pushedName, drawPushed), mask);
    m_disabled = throughMask(Pictures::get(disabledName, drawDisabled), disabledMask);
    // Clicks are tested against this mask even while the disabled picture, cut with its own mask,
    // is showing.
    m_clickMask = mask.convertToFormat(QImage::Format_RGB32);
    m_activated = true;
    // The round picture has no caption; a screen reader reads what it does.
    setAccessibleName(QStringLiteral("Hilfe"));
    // Must follow the loading of m_normal, whose size is the size hint.
    resize(sizeHint());
}

HelpButton::~HelpButton() = default;

void HelpButton::Activate()
{
    m_activated = true;
    update();
}

void HelpButton::Deactivate()
{
    m_activated = false;
    // Paints before returning, whereas update in Activate leaves the painting to the event loop.
    repaint();
}

void HelpButton::push()
{
    if (!isEnabled())
        return;
    setButtonDown(true);
    // The Action handler may close the window and take the button with it.
    QPointer<HelpButton> self(this);
    emit Action();
    if (self)
        setButtonDown(false);
}

HelpButton::Look HelpButton::look() const
{
    // Goes before the pressed state: a button held down while its window is inactive shows the
    // disabled picture, yet m_buttonDown stays set.
    if (!m_activated || !isEnabled())
        return Look::Disabled;
    return m_buttonDown ? Look::Pushed : Look::Normal;
}

bool HelpButton::isOnButton(QPoint point) const
{
    return maskHit(m_clickMask, point);
}

bool HelpButton::maskHit(const QImage& mask, QPoint point)
{
    // The bounds check has to come before the read, as QImage::pixel gives no valid result outside
    // the image.
    if (mask.isNull() || !mask.rect().contains(point))
        return false;
    const QRgb pixel = mask.pixel(point);
    // All three channels must be dark: (99, 99, 99) is a hit, while (100, 0, 0) is not.
    return qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

QSize HelpButton::sizeHint() const
{
    return m_normal.size();
}

bool HelpButton::event(QEvent* event)
{
    // Qt hands these on to the visible children of a window whose activation changed.
    if (event->type() == QEvent::WindowActivate)
        Activate();
    else if (event->type() == QEvent::WindowDeactivate)
        Deactivate();
    // The base class still gets every event, since it is what dispatches painting and mouse input
    // to the handlers below.
    return QWidget::event(event);
}

void HelpButton::mousePressEvent(QMouseEvent* event)
{
    m_pressTaken = false;
    m_mouseDownOverride = false;
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint point = event->position().toPoint();
    QPointer<HelpButton> self(this);
    // Yields false when nothing is connected, so the press goes on to the mask test. With several
    // handlers, the last one called decides.
    const bool taken = emit MouseDown(point.x(), point.y());
    if (!self)
        return;
    if (taken) {
        m_mouseDownOverride = true;
        m_pressTaken = true;
        event->accept();
        return;
    }
    if (isOnButton(point)) {
        m_pressTaken = true;
        setButtonDown(true);
        event->accept();
        return;
    }
    // A press on a corner is left for the parent widget to handle.
    event->ignore();
}

void HelpButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressTaken) {
        event->ignore();
        return;
    }
    const QPoint point = event->position().toPoint();
    // The owner gets every position, even outside the button, and the pushed look is left alone.
    if (m_mouseDownOverride) {
        emit MouseDrag(point.x(), point.y());
        return;
    }
    // Positions of a held press may lie outside the button; the mask is read only inside it.
    setButtonDown(rect().contains(point) && isOnButton(point));
}

void HelpButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressTaken || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Cleared before any signal goes out, so that moves arriving while a handler runs its own
    // event loop are ignored.
    m_pressTaken = false;
    const QPoint point = event->position().toPoint();
    if (m_mouseDownOverride) {
        emit MouseUp(point.x(), point.y());
        return;
    }
    // Where the last move left the button decides, not the release position: the pushed look shows
    // while the Action handler runs.
    QPointer<HelpButton> self(this);
    // With the drawn mask, a press at (12, 12) dragged to (0, 0) lifts the button and its release
    // raises nothing; dragging back before the release presses it again and Action follows.
    if (m_buttonDown)
        emit Action();
    if (self)
        setButtonDown(false);
}

void HelpButton::paintEvent(QPaintEvent*)
{
    // Pictures are drawn unscaled from the top left corner, which keeps them in line with the
    // mask, read in the same coordinates.
    QPainter painter(this);
    switch (look()) {
    case Look::Normal:
        painter.drawImage(0, 0, m_normal);
        break;
    case Look::Pushed:
        painter.drawImage(0, 0, m_pushed);
        break;
    case Look::Disabled:
        painter.drawImage(0, 0, m_disabled);
        break;
    }
}

void HelpButton::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A hidden button (on a page of a tab panel that is not in front) misses its window's activation
    // changes.
    m_activated = isActiveWindow();
    if (!m_opened) {
        // Set before the signal, so a handler that hides and shows the button again does not raise
        // Open twice.
        m_opened = true;
        emit Open();
    }
}

void HelpButton::setButtonDown(bool down)
{
    // Every move of a held press comes through here; only a real change costs a repaint.
    if (down == m_buttonDown)
        return;
    m_buttonDown = down;
    // An immediate repaint, since Action may follow at once and its handler could keep the event
    // loop from painting the pushed look.
    repaint();
}
