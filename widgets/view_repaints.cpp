// SPDX-License-Identifier: MIT
#include "widgets/view_repaints.h"

#include <QTimerEvent>

#include <algorithm>

void RepaintSchedule::request(RoutingModel::Change change, qint64 now)
{
    if (change == RoutingModel::Change::Operator) {
        dueAt = dueAt ? std::min(*dueAt, now) : now;
        return;
    }
    if (dueAt)
        return; // already due, and no later than a new reply would make it
    qint64 at = now + LeadMs;
    if (lastRepaint)
        at = std::max(at, *lastRepaint + MinGapMs);
    dueAt = at;
}

void RepaintSchedule::repainted(qint64 now)
{
    lastRepaint = now;
    dueAt.reset();
}

ViewRepaints::ViewRepaints(QObject *parent) : QObject(parent)
{
    clock.start();
}

void ViewRepaints::addView(QWidget *view)
{
    if (view)
        views.append(view);
}

void ViewRepaints::request(RoutingModel::Change change)
{
    // Called for every reply line that changes a route: keep it to a few tests.
    // A reply while a repaint is due changes nothing, so the clock is not read.
    if (change != RoutingModel::Change::Operator && schedule.due())
        return;
    schedule.request(change, now());
    if (schedule.due() != timerDue)
        startTimer();
}

void ViewRepaints::startTimer()
{
    timerDue = schedule.due();
    if (!timerDue) {
        timer.stop();
        return;
    }
    // Precise: a coarse timer may fire a few per cent late, past the promise.
    timer.start(int(std::max<qint64>(*timerDue - now(), 0)), Qt::PreciseTimer, this);
}

void ViewRepaints::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    if (schedule.isDue(now()))
        flush();
    else
        startTimer(); // woken a little early
}

void ViewRepaints::flush()
{
    timer.stop();
    timerDue.reset();
    schedule.repainted(now());
    for (const QPointer<QWidget> &view : std::as_const(views))
        if (view)
            view->update();
}
