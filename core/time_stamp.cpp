/*
 * Formats a local date-time as the log prefix, and caches the text for one epoch second so
 * repeated stamps within it are formatted once.
 */
#include "core/time_stamp.h"

QString TimeStamp(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    return QString::asprintf("%d-%02d-%02d %02d:%02d:%02d  ", d.year(), d.month(), d.day(), t.hour(),
                             t.minute(), t.second());
}

const QString &TimeStampCache::text(qint64 secsSinceEpoch)
{
    if (stamp.isEmpty() || secsSinceEpoch != second) {
        second = secsSinceEpoch;
        stamp = TimeStamp(QDateTime::fromSecsSinceEpoch(secsSinceEpoch));
    }
    return stamp;
}
