#pragma once

#include <QDateTime>
#include <QString>

// "%d-%02d-%02d %02d:%02d:%02d  " of the local time; both command logs put it
// before every entry.
QString TimeStamp(const QDateTime &when = QDateTime::currentDateTime());
