/*
 * Opens a SQLite model catalogue read-only and answers lookups on its Matrix table: the series,
 * the models of a series, one model's row and the rows matching a switcher's reply. Each instance
 * keeps its own Qt connection under a unique name, which openFile makes and the destructor
 * removes. A query runs only after open() or open(path) has succeeded. Before that, or after a
 * failed open, each lookup returns an empty list, nullopt or 0. Result rows become CatalogueRow
 * values, and ApplyCatalogueRow copies one into a MatrixOption.
 */
#include "setup/catalogue.h"

#include "core/matrix_option.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QUuid>

// The numeric columns are copied as they are; each flag column counts as set when it is nonzero.
void ApplyCatalogueRow(MatrixOption &option, const CatalogueRow &row)
{
    option.inputCount = row.input;
    option.outputCount = row.output;
    option.signalKind = row.av;
    option.powerPanel = row.power;
    option.fanPanel = row.fan;
    option.tempPanel = row.temp;
    option.hasDSVP = row.dsvp != 0;
    option.hasClock = row.time != 0;
    option.hasLimitTemp = row.limTemp != 0;
    option.presetCount = row.preset;
    option.userBaudrate = row.uBaudrate != 0;
}

namespace {

CatalogueRow rowOf(const QSqlQuery &query)
{
    // Columns are read by name; a column the table lacks gives an invalid value, which becomes an
    // empty string or 0.
    const QSqlRecord r = query.record();
    auto text = [&](const char *column) { return r.value(column).toString(); };
    auto number = [&](const char *column) { return r.value(column).toInt(); };
    CatalogueRow row;
    row.name = text("name");
    row.series = text("Series");
    row.connectString = text("ConnectString");
    row.input = number("input");
    row.output = number("output");
    row.av = number("AV");
    row.power = number("Power");
    row.fan = number("FAN");
    row.temp = number("Temp");
    row.dsvp = number("DSVP");
    row.time = number("Time");
    row.limTemp = number("LimTemp");
    row.preset = number("preset");
    row.uBaudrate = number("UBaudrate");
    return row;
}

} // namespace

// Qt keeps database connections in a process-wide registry by name; a fresh UUID for each instance
// keeps two catalogues from sharing or removing each other's connection.
ModelCatalogue::ModelCatalogue() : connectionName("catalogue-" + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

ModelCatalogue::~ModelCatalogue()
{
    if (QSqlDatabase::contains(connectionName)) {
        // Passing false fetches the connection without opening it. The returned handle is a
        // temporary that is gone by the end of this statement, so no copy of the connection is
        // left when removeDatabase runs.
        QSqlDatabase::database(connectionName, false).close();
        QSqlDatabase::removeDatabase(connectionName);
    }
}

QStringList ModelCatalogue::searchPaths()
{
    // The search order is beside the executable, then each app data location, then
    // ../share/matrix-console beside the executable; removeDuplicates keeps the first copy of any
    // repeat, so that order stands.
    QStringList paths{QDir(QCoreApplication::applicationDirPath()).filePath(FileName)};
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation))
        paths << QDir(dir).filePath(FileName);
    paths << QDir(QCoreApplication::applicationDirPath()).filePath("../share/matrix-console/" + FileName);
    paths.removeDuplicates();
    return paths;
}

bool ModelCatalogue::open()
{
    const QStringList paths = searchPaths();
    for (const QString &path : paths)
        if (QFileInfo(path).isFile())
            return openFile(path, paths);
    lastError = QStringLiteral("The model catalogue \"%1\" was not found. Looked in:\n%2")
                    .arg(FileName, paths.join('\n'));
    return false;
}

bool ModelCatalogue::open(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        lastError = QStringLiteral("The model catalogue \"%1\" was not found.").arg(path);
        return false;
    }
    // The error then lists only this one path as looked in.
    return openFile(path, {path});
}

bool ModelCatalogue::openFile(const QString &path, const QStringList &lookedIn)
{
    // A second open reuses this instance's connection, closing it before the file name and options
    // change.
    QSqlDatabase db = QSqlDatabase::contains(connectionName) ? QSqlDatabase::database(connectionName, false)
                                                             : QSqlDatabase::addDatabase("QSQLITE", connectionName);
    db.close();
    db.setDatabaseName(path);
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    // SQLite opens almost any file lazily; asking for the table proves it is a catalogue.
    if (!db.open() || !db.tables().contains("Matrix", Qt::CaseInsensitive)) {
        lastError = QStringLiteral("The model catalogue \"%1\" cannot be read (%2). Looked in:\n%3")
                        .arg(path, db.isOpen() ? QStringLiteral("no table Matrix") : db.lastError().text(),
                             lookedIn.join('\n'));
        // A failed open also ends any catalogue that was open before, since isOpen() depends on
        // openedPath.
        db.close();
        openedPath.clear();
        return false;
    }
    openedPath = path;
    lastError.clear();
    return true;
}

bool ModelCatalogue::isOpen() const
{
    // Follows openedPath, which only a successful openFile sets.
    return !openedPath.isEmpty();
}

namespace {

// Runs one statement with bound values; false (with no rows) on any failure.
// Text comparisons name COLLATE NOCASE themselves, so that a catalogue whose
// columns were made without it still compares without regard to ASCII case.
bool run(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    // Values bind by position, in the order of the ? marks.
    if (!query.prepare(statement))
        return false;
    for (const QVariant &v : values)
        query.addBindValue(v);
    return query.exec();
}

} // namespace

QStringList ModelCatalogue::series()
{
    QStringList result;
    if (!isOpen())
        return result;
    QSqlQuery query(QSqlDatabase::database(connectionName));
    // There is no NOCASE here, so series that differ only in case come back as separate entries
    // unless the column itself was made with NOCASE.
    if (run(query, "Select distinct Series From Matrix", {}))
        while (query.next())
            result << query.value(0).toString();
    return result;
}

QStringList ModelCatalogue::models(const QString &series)
{
    QStringList result;
    if (!isOpen())
        return result;
    QSqlQuery query(QSqlDatabase::database(connectionName));
    if (run(query, "Select distinct name From Matrix Where Series=? COLLATE NOCASE", {series}))
        while (query.next())
            result << query.value(0).toString();
    return result;
}

int ModelCatalogue::userBaudrate(const QString &model, const QString &series)
{
    if (!isOpen())
        return 0;
    QSqlQuery query(QSqlDatabase::database(connectionName));
    // Only the first row counts, and 0 stands both for no match or a failure and for a stored 0.
    if (run(query, "Select distinct UBaudrate From Matrix where name=? COLLATE NOCASE and Series=? COLLATE NOCASE",
            {model, series})
        && query.next())
        return query.value(0).toInt();
    return 0;
}

std::optional<CatalogueRow> ModelCatalogue::model(const QString &model, const QString &series)
{
    if (!isOpen())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(connectionName));
    // When several rows match, the first one returned is used.
    if (run(query, "Select distinct * From Matrix Where name=? COLLATE NOCASE and Series=? COLLATE NOCASE",
            {model, series})
        && query.next())
        return rowOf(query);
    return std::nullopt;
}

QList<CatalogueRow> ModelCatalogue::byConnectString(const QString &reply)
{
    // One reply can match several models, so every matching row is returned.
    return rowsOf("Select * From Matrix Where ConnectString=? COLLATE NOCASE", {reply});
}

QList<CatalogueRow> ModelCatalogue::allModels()
{
    return rowsOf("Select * From Matrix", {});
}

QList<CatalogueRow> ModelCatalogue::rowsOf(const QString &statement, const QVariantList &values)
{
    QList<CatalogueRow> rows;
    if (!isOpen())
        return rows;
    QSqlQuery query(QSqlDatabase::database(connectionName));
    // A failed prepare or exec leaves the list empty; otherwise every result row is converted.
    if (run(query, statement, values))
        while (query.next())
            rows << rowOf(query);
    return rows;
}
