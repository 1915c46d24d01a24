#include "views/view_repaints.h"

#include <QTimerEvent>

ViewRepaints::ViewRepaints(QObject *parent) : QObject(parent) {}

void ViewRepaints::addView(QWidget *view)
{
    if (view)
        views.append(view);
}

void ViewRepaints::request(ViewHost::Change change)
{
    // Called for every reply line that changes a route: keep it to a few tests.
    if (change == ViewHost::Change::Operator) {
        if (!operatorWaiting) {
            operatorWaiting = waiting = true;
            frame.start(0, this);
        }
        return;
    }
    if (waiting) {
        repliesSinceTick = true;
        return;
    }
    waiting = true;
    ticksHeld = 0;
    frame.start(FrameMs, this);
}

void ViewRepaints::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != frame.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    frameElapsed();
}

void ViewRepaints::frameElapsed()
{
    if (!waiting)
        return;
    // Replies came within the last frame: more are likely, wait for the pause.
    if (!operatorWaiting && repliesSinceTick && ++ticksHeld * FrameMs < HoldLimitMs) {
        repliesSinceTick = false;
        return;
    }
    flush();
}

void ViewRepaints::flush()
{
    frame.stop();
    waiting = operatorWaiting = repliesSinceTick = false;
    ticksHeld = 0;
    for (const QPointer<QWidget> &view : std::as_const(views))
        if (view)
            view->update();
}
