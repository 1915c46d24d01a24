/*
 * Waits by steps of event processing followed by a 10 ms sleep, so count steps take at least count
 * × 10 ms.
 */
#include "base/pause.h"

#include <QCoreApplication>
#include <QThread>

void Pause()
{
    QCoreApplication::processEvents();
    QThread::msleep(10);
}

void Pauses(int count)
{
    for (int i = 0; i < count; ++i)
        Pause();
}

bool PausesUnless(int count, const std::function<bool()> &stop)
{
    for (int i = 0; i < count; ++i) {
        if (stop())
            return false;
        Pause();
    }
    return true;
}
