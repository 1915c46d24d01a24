// SPDX-License-Identifier: MIT
#include "widgets/paint_box.h"

#include <QMouseEvent>
#include <QPainter>

PaintBox::PaintBox(QWidget *parent) : QWidget(parent)
{
    // The background is filled before each paint, so a page drawing only part of the box leaves
    // nothing stale.
    setAutoFillBackground(true);
}

void PaintBox::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    // The painter lives only during this emit; receivers must not keep it.
    emit paint(&canvas);
}

void PaintBox::mousePressEvent(QMouseEvent *event)
{
    emit mouseDown(event->buttons(), event->position().toPoint());
}

void PaintBox::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMove(event->buttons(), event->position().toPoint());
}

void PaintBox::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseUp(event->button(), event->position().toPoint());
}
