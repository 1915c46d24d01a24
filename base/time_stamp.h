// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QString>

// "%d-%02d-%02d %02d:%02d:%02d  " of the local time; both command logs put it
// before every entry.
QString TimeStamp(const QDateTime &when = QDateTime::currentDateTime());

// The current second since the epoch, for stamping a log entry. Read from
// the system's coarse clock where there is one: a few milliseconds behind
// at worst, and much cheaper for a log that stamps every reply line.
qint64 CurrentSecsSinceEpoch();

// The stamp of a moment given in seconds since the epoch. Formats each second
// once: the lines of a burst share one text.
class TimeStampCache {
public:
    const QString &text(qint64 secsSinceEpoch);

private:
    qint64 second = 0;
    QString stamp;
};
