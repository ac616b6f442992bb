/*
 * Paints a ring of fading spokes and turns it with a timer that advances the phase and asks for a
 * repaint. Show, hide and enabled changes all go through follow(), which starts or stops that
 * timer. The phase is kept while stopped, so the wheel resumes where it stood.
 */
#include "controls/ProgressWheel.h"

#include <QEvent>
#include <QPainter>

ProgressWheel::ProgressWheel(QWidget* parent) : QWidget(parent)
{
    m_timer.setInterval(stepMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_phase = (m_phase + 1) % spokes;
        update();
    });
}

ProgressWheel::~ProgressWheel() = default;

void ProgressWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    // Sizes follow the shorter side: at 16 pixels the spokes run from 3.375 to 7.5 out from the
    // centre, with a pen about 1.8 wide.
    const qreal outer = side / 2.0 - 0.5;
    const qreal inner = outer * 0.45;
    QPen pen(palette().color(QPalette::WindowText));
    pen.setWidthF(qMax(1.5, side / 9.0));
    pen.setCapStyle(Qt::RoundCap);
    for (int spoke = 0; spoke < spokes; ++spoke) {
        // The darkest spoke leads; the ones behind it fade.
        const int behind = (m_phase - spoke + spokes) % spokes;
        QColor color = pen.color();
        // Opacity falls evenly from 1.0 at the leading spoke to 0.2 at the last. In phase 3, spoke
        // 3 is 0 behind, spoke 2 is 1 behind and spoke 4 is 11 behind. A disabled wheel is evenly
        // pale.
        color.setAlphaF(isEnabled() ? 1.0f - 0.8f * static_cast<float>(behind) / (spokes - 1) : 0.25f);
        QPen spokePen = pen;
        spokePen.setColor(color);
        painter.setPen(spokePen);
        painter.save();
        painter.rotate(360.0 * spoke / spokes);
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer));
        painter.restore();
    }
}

void ProgressWheel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    follow();
}

void ProgressWheel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    follow();
}

void ProgressWheel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        follow();
}

void ProgressWheel::follow()
{
    if (isVisible() && isEnabled())
        m_timer.start();
    else
        m_timer.stop();
}
