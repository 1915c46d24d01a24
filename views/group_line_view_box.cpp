/*
 * Widget that draws and decides nothing itself: each paint event emits paint with a painter on the
 * box, and mouse events go out as signals.
 */
#include "views/group_line_view_box.h"

#include <QMouseEvent>
#include <QPainter>

GroupLineViewBox::GroupLineViewBox(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

void GroupLineViewBox::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    emit paint(&canvas);
}

void GroupLineViewBox::mousePressEvent(QMouseEvent *event)
{
    emit mouseDown(event->buttons(), event->position().toPoint());
}

void GroupLineViewBox::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMove(event->buttons(), event->position().toPoint());
}

void GroupLineViewBox::mouseReleaseEvent(QMouseEvent *event)
{
    // button() is the one released, which buttons() no longer holds.
    emit mouseUp(event->button(), event->position().toPoint());
}
