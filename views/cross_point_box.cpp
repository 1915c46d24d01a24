/*
 * Qt widget that passes its paint and mouse events to the control module, along with the scroll
 * positions of the scroll area holding it, and leaves all drawing and hit testing to the model.
 * Until attach is called every handler returns at once; after that, each one reads the positions
 * fresh from the scroll bars.
 */
#include "views/cross_point_box.h"

#include "views/control_module.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

CrossPointBox::CrossPointBox(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

void CrossPointBox::attach(TControlModule *model, QAbstractScrollArea *scrollBox)
{
    this->model = model;
    this->scrollBox = scrollBox;
}

QPoint CrossPointBox::scrollPosition() const
{
    if (!scrollBox)
        return {};
    return {scrollBox->horizontalScrollBar()->value(), scrollBox->verticalScrollBar()->value()};
}

void CrossPointBox::paintEvent(QPaintEvent *event)
{
    if (!model)
        return;
    QPainter painter(this);
    // An explicit clip tells the view which part it has to paint.
    painter.setClipRegion(event->region());
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // The background colour as brush: the cross-point view saves this brush and puts it back after
    // filling the route squares.
    painter.setBrush(palette().color(backgroundRole()));
    painter.setFont(font());
    const QPoint position = scrollPosition();
    model->Paint(&painter, position.x(), position.y());
}

void CrossPointBox::mousePressEvent(QMouseEvent *event)
{
    if (!model)
        return;
    // The floating position is rounded to whole box pixels, since the model works in ints.
    const QPoint at = event->position().toPoint();
    const QPoint position = scrollPosition();
    model->MouseDown(at.x(), at.y(), position.x(), position.y());
}

void CrossPointBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!model)
        return;
    const QPoint at = event->position().toPoint();
    const QPoint position = scrollPosition();
    model->MouseMove(at.x(), at.y(), position.x(), position.y());
}

void CrossPointBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (!model)
        return;
    const QPoint at = event->position().toPoint();
    const QPoint position = scrollPosition();
    model->MouseUp(at.x(), at.y(), position.x(), position.y());
}
