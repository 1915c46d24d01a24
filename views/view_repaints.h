#pragma once

#include "views/control_module.h"

#include <QBasicTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// Repaints the routing views after the model changed, at most once a frame.
// The operator's own changes show at the next frame. Replies are gathered
// until they pause for a frame, so a status burst repaints each view once
// however its bytes arrive (in one read, in many, or trickling in at 9600
// bit/s); a link that never pauses still shows its routes every HoldLimitMs.
class ViewRepaints : public QObject {
    Q_OBJECT
public:
    static constexpr int FrameMs = 30;
    static constexpr int HoldLimitMs = 10000;

    explicit ViewRepaints(QObject *parent = nullptr);

    // A view to repaint; views not on show cost nothing.
    void addView(QWidget *view);
    void request(ViewHost::Change change);
    // A frame has passed: repaints, unless replies are still coming in. The
    // frame timer calls it; tests step through frames with it.
    void frameElapsed();
    // Repaints what is waiting now.
    void flush();
    bool pending() const { return waiting; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QList<QPointer<QWidget>> views;
    QBasicTimer frame;
    bool waiting = false;
    bool operatorWaiting = false;
    bool repliesSinceTick = false;
    int ticksHeld = 0;
};
