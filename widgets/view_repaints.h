// SPDX-License-Identifier: MIT
#pragma once

#include "console/routing_model.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <optional>

// When the routing views repaint after the model changed. Times are
// milliseconds from any fixed start, so tests can step through them.
//
// The operator's own change is due at once. A reply's change is due LeadMs
// later, so the rest of a burst read in a few quick reads joins it, but never
// sooner than MinGapMs after the last repaint: while replies keep coming the
// views repaint every MinGapMs, and no reply waits longer than that. A due
// time, once set, is never pushed back, so neither a stream of replies nor a
// busy event loop holds a change off the screen.
class RepaintSchedule {
public:
    static constexpr int LeadMs = 50;
    static constexpr int MinGapMs = 200;

    void request(RoutingModel::Change change, qint64 now);
    // When the next repaint is due; nothing when nothing waits.
    std::optional<qint64> due() const { return dueAt; }
    bool isDue(qint64 now) const { return dueAt && *dueAt <= now; }
    void repainted(qint64 now);

private:
    std::optional<qint64> dueAt;
    std::optional<qint64> lastRepaint;
};

// Repaints the routing views when the schedule says so.
class ViewRepaints : public QObject {
    Q_OBJECT
public:
    explicit ViewRepaints(QObject *parent = nullptr);

    // A view to repaint; views not on show cost nothing.
    void addView(QWidget *view);
    void request(RoutingModel::Change change);
    // Repaints what is waiting now.
    void flush();
    bool pending() const { return schedule.due().has_value(); }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    qint64 now() const { return clock.elapsed(); }
    void startTimer();

    QList<QPointer<QWidget>> views;
    RepaintSchedule schedule;
    QElapsedTimer clock;
    QBasicTimer timer;
    std::optional<qint64> timerDue;
};
