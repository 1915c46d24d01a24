// SPDX-License-Identifier: MIT
#include "base/time_stamp.h"

#include <ctime>

QString TimeStamp(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    return QString::asprintf("%d-%02d-%02d %02d:%02d:%02d  ", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                             t.second());
}

const QString &TimeStampCache::text(qint64 secsSinceEpoch)
{
    // The isEmpty test makes the first call format even when it is asked for second 0, the initial
    // value.
    if (stamp.isEmpty() || secsSinceEpoch != second) {
        second = secsSinceEpoch;
        stamp = TimeStamp(QDateTime::fromSecsSinceEpoch(secsSinceEpoch));
    }
    return stamp;
}

qint64 CurrentSecsSinceEpoch()
{
#ifdef CLOCK_REALTIME_COARSE
    timespec now{};
    // The Qt clock is the fallback when the coarse clock is missing or the call fails.
    if (clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0)
        return qint64(now.tv_sec);
#endif
    return QDateTime::currentSecsSinceEpoch();
}
