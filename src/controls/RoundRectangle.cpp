#include "controls/RoundRectangle.h"

#include <QPainter>

RoundRectangle::RoundRectangle(QWidget* parent) : QWidget(parent) {}

RoundRectangle::~RoundRectangle() = default;

void RoundRectangle::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    // Half a pixel in, so that the one-pixel border lies on whole pixels; corners of a 16 x 16 oval.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
