// SPDX-License-Identifier: MIT
#include "widgets/sideways_wheel.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Watches the area's viewport, where wheel turns over the drawing and the
// controls on it end up.
class SidewaysWheel : public QObject {
public:
    explicit SidewaysWheel(QAbstractScrollArea *area) : QObject(area), area(area) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        const QPoint angle = wheel->angleDelta();
        const bool shift = wheel->modifiers().testFlag(Qt::ShiftModifier);
        const bool turnedUpOrDown = angle.y() != 0 && qAbs(angle.y()) >= qAbs(angle.x());
        const QScrollBar *vertical = area->verticalScrollBar();
        if (!shift && (!turnedUpOrDown || vertical->minimum() < vertical->maximum()))
            return false; // as any scroll area does
        // The horizontal bar takes an up-or-down turn as one along it. Without
        // Shift, which it reads as "a page at a time".
        const QPoint along = turnedUpOrDown ? QPoint(0, angle.y()) : QPoint(angle.x(), 0);
        QWheelEvent sideways(wheel->position(), wheel->globalPosition(), QPoint(), along, wheel->buttons(),
                             wheel->modifiers() & ~Qt::ShiftModifier, wheel->phase(), wheel->inverted(),
                             wheel->source(), wheel->pointingDevice());
        QCoreApplication::sendEvent(area->horizontalScrollBar(), &sideways);
        wheel->accept();
        return true;
    }

private:
    QAbstractScrollArea *area;
};

} // namespace

void scrollSidewaysWithWheel(QAbstractScrollArea *area)
{
    area->viewport()->installEventFilter(new SidewaysWheel(area));
}
