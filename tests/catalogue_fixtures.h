// SPDX-License-Identifier: MIT
#pragma once

// Model catalogues of the tests' own: SQLite files holding the rows a test names.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace catalogue_fixtures {

inline bool fill(const QString &path, const QString &rows, bool replace)
{
    static int made = 0;
    const QString connection = QString("test-catalogue-%1").arg(++made);
    bool written = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            written = (!replace || q.exec("DROP TABLE IF EXISTS Matrix")) &&
                      q.exec("CREATE TABLE IF NOT EXISTS Matrix (name TEXT, Series TEXT, ConnectString TEXT,"
                             " input, output, AV, Power, FAN, Temp, DSVP, Time, LimTemp, preset, UBaudrate)") &&
                      q.exec("INSERT INTO Matrix VALUES " + rows);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return written;
}

} // namespace catalogue_fixtures

// A catalogue file holding just the given rows ("('name', 'series',
// 'reply', input, output, AV, Power, FAN, Temp, DSVP, Time, LimTemp, preset,
// UBaudrate)", comma-separated), in place of any it held. The integer
// columns have no declared type, so every value is kept as written: text,
// fractions and numbers beyond 32 bits.
inline bool writeCatalogue(const QString &path, const QString &rows)
{
    return catalogue_fixtures::fill(path, rows, true);
}

// The same rows added to the catalogue already at `path`, its own rows kept.
inline bool addToCatalogue(const QString &path, const QString &rows)
{
    return catalogue_fixtures::fill(path, rows, false);
}
