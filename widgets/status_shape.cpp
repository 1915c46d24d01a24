// SPDX-License-Identifier: MIT
#include "widgets/status_shape.h"

#include <QPainter>

StatusShape::StatusShape(QWidget *parent) : QWidget(parent)
{
}

void StatusShape::setBrushColor(const QColor &colour)
{
    // An unchanged colour schedules no repaint.
    if (this->colour == colour)
        return;
    this->colour = colour;
    update();
}

void StatusShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(colour);
    // One pixel in from right and bottom, so the one-pixel pen's border is not clipped there.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
