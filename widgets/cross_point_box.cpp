// SPDX-License-Identifier: MIT
#include "widgets/cross_point_box.h"

#include "render/cross_point_painter.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

CrossPointBox::CrossPointBox(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    // Tracking sends moves with no button held, which the highlight in mouseMoveEvent needs.
    setMouseTracking(true);
}

void CrossPointBox::attach(CrossPointPainter *view, QAbstractScrollArea *scrollBox)
{
    // Neither pointer is owned. Until a view is attached, every handler below returns early.
    this->view = view;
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
    if (!view)
        return;
    QPainter painter(this);
    // An explicit clip tells the view which part it has to paint.
    painter.setClipRegion(event->region());
    // These are the pen, brush and font the view starts from; the brush is the box's background
    // colour.
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.setBrush(palette().color(backgroundRole()));
    painter.setFont(font());
    const QPoint position = scrollPosition();
    view->Paint(&painter, position.x(), position.y());
}

void CrossPointBox::mousePressEvent(QMouseEvent *event)
{
    if (!view)
        return;
    const QPoint at = event->position().toPoint();
    const QPoint position = scrollPosition();
    view->MouseDown(at.x(), at.y(), position.x(), position.y());
}

void CrossPointBox::mouseMoveEvent(QMouseEvent *event)
{
    if (!view)
        return;
    const QPoint at = event->position().toPoint();
    const QPoint position = scrollPosition();
    // pointAt returns the area whose highlight changed. An empty region means the mouse is still
    // over the same point, so nothing is repainted and no new description is sent.
    const QRegion changed = view->pointAt(at, position.x(), position.y());
    if (changed.isEmpty())
        return;
    update(changed);
    emit pointed(view->describeAt(at, position.x(), position.y()));
}

void CrossPointBox::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (!view)
        return;
    const QPoint position = scrollPosition();
    // Clearing the highlight repaints what it covered, and the empty text tells listeners the
    // mouse is over nothing.
    update(view->pointNowhere(position.x(), position.y()));
    emit pointed(QString());
}

bool CrossPointBox::event(QEvent *event)
{
    // Tooltips show the same description as the pointed signal, and an empty one hides any tooltip
    // on show. Returning true stops QWidget's own tooltip handling.
    if (event->type() == QEvent::ToolTip && view) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QPoint position = scrollPosition();
        const QString text = view->describeAt(help->pos(), position.x(), position.y());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}
