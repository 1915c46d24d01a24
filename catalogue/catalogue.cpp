// SPDX-License-Identifier: MIT
#include "catalogue/catalogue.h"

#include "catalogue/matrix_option.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QUuid>

#include <cmath>
#include <limits>

// Reads switcher models from the Matrix table of a read-only SQLite catalogue and turns its rows
// into CatalogueRow values and then into a MatrixOption. A ModelCatalogue opens a file, either
// found on its search path or given, and sets openedPath only once that file proves to be a
// database with a Matrix table. Until then every query method returns nothing. rowOf reads each
// row, turns stored values into whole 32-bit numbers and records in unfitValues any value that is
// not one. CatalogueRowProblem checks the port, signal-kind and preset limits before
// ApplyCatalogueRow copies the row into the options.
void ApplyCatalogueRow(MatrixOption &option, const CatalogueRow &row)
{
    option.modelName = row.name;
    option.modelSeries = row.series;
    option.inputCount = row.input;
    option.outputCount = row.output;
    // The row check keeps AV within 0 ... 2 before a row is applied.
    option.signalKind = static_cast<MatrixOption::SignalKind>(row.av);
    option.powerPanel = row.power;
    option.fanPanel = row.fan;
    option.tempPanel = row.temp;
    // For the four yes/no fields, any non-zero stored number counts as yes, negative ones too.
    option.hasDSVP = row.dsvp != 0;
    option.hasClock = row.time != 0;
    option.hasLimitTemp = row.limTemp != 0;
    option.presetCount = row.preset;
    option.userBaudrate = row.uBaudrate != 0;
}

namespace {

// A stored value as a whole number of 32 bits; empty for anything else, so
// that 4294967312 does not pass for 16 nor 16.5 for 16.
std::optional<int> wholeNumber(const QVariant &value)
{
    // An SQL NULL gives empty, so rowOf records it as unfit and shows it as "nothing".
    if (value.isNull())
        return std::nullopt;
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt: {
        bool ok = false;
        // Integer columns are range-checked against int, so a 64-bit 4294967312 gives empty
        // instead of wrapping to 16.
        const qlonglong whole = value.toLongLong(&ok);
        if (!ok || whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(whole);
    }
    case QMetaType::Double:
        // Doubles go on to the shared whole-number check below.
        number = value.toDouble();
        break;
    default: {
        // Text that spells a number, as a hand-made catalogue may hold.
        bool ok = false;
        // The text is trimmed, so " 16 " reads as 16. "16.0" then passes as 16, while "16.5" fails
        // the check below.
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        break;
    }
    }
    // NaN and infinities fail isfinite. The floor test rejects fractions: 16.5 floors to 16, which
    // differs, so it gives empty.
    if (!std::isfinite(number) || number != std::floor(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

// How an operator reads a stored value in a message.
QString storedText(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("nothing");
    // Text is quoted so that empty or padded text stays visible in the message, and the text "16"
    // reads apart from the number 16.
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
        return '"' + value.toString() + '"';
    return value.toString();
}

CatalogueRow rowOf(const QSqlQuery &query)
{
    const QSqlRecord r = query.record();
    auto text = [&](const char *column) { return r.value(column).toString(); };
    CatalogueRow row;
    // unfit is what the field holds when the value is no whole 32-bit number.
    auto number = [&](const char *column, int unfit) {
        const QVariant value = r.value(column);
        if (const std::optional<int> whole = wholeNumber(value))
            return *whole;
        row.unfitValues.insert(column, storedText(value));
        return unfit;
    };
    // Non-zero means yes, however large or fractional.
    auto yesNo = [&](const char *column) {
        const QVariant value = r.value(column);
        if (const std::optional<int> whole = wholeNumber(value))
            return *whole;
        // The value is still recorded as unfit, but any non-zero number gives 1: 2.5 gives 1, and
        // text that is no number gives 0. CatalogueRowProblem checks none of these columns, so
        // this alone does not reject a row.
        row.unfitValues.insert(column, storedText(value));
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok && number != 0 ? 1 : 0;
    };
    row.name = text("name");
    row.series = text("Series");
    row.connectString = text("ConnectString");
    // The value -1 lies outside every limit CatalogueRowProblem checks, so an unreadable count
    // fails there. Power, FAN and Temp fall back to 0 and are not checked.
    row.input = number("input", -1);
    row.output = number("output", -1);
    row.av = number("AV", -1);
    row.power = number("Power", 0);
    row.fan = number("FAN", 0);
    row.temp = number("Temp", 0);
    row.dsvp = yesNo("DSVP");
    row.time = yesNo("Time");
    row.limTemp = yesNo("LimTemp");
    row.preset = number("preset", -1);
    row.uBaudrate = yesNo("UBaudrate");
    return row;
}

} // namespace

QString CatalogueRowProblem(const CatalogueRow &row)
{
    struct Limit {
        const char *column;
        int value;
        int lowest;
        int highest;
        const char *rule;
    };
    const Limit limits[] = {
        {"input", row.input, 1, MaxSwitcherPorts, "a switcher has 1 to 256 inputs"},
        {"output", row.output, 1, MaxSwitcherPorts, "a switcher has 1 to 256 outputs"},
        {"AV", row.av, 0, 2, "the signal kind is 0 (audio), 1 (video) or 2 (audio and video)"},
        {"preset", row.preset, 0, MaxPresets, "a switcher has 0 to 32 presets"},
    };
    // Columns are checked in this order, and only the first that fails is reported. A column
    // listed in unfitValues fails even though its field holds the in-range fallback. For example,
    // input stored as 16.5 gives: column "input" holds 16.5, but a switcher has 1 to 256 inputs.
    for (const Limit &limit : limits) {
        const auto unfit = row.unfitValues.constFind(QLatin1String(limit.column));
        if (unfit == row.unfitValues.cend() && limit.value >= limit.lowest && limit.value <= limit.highest)
            continue;
        const QString model = row.series.isEmpty()
                                  ? QStringLiteral("Model \"%1\"").arg(row.name)
                                  : QStringLiteral("Model \"%1\" (series \"%2\")").arg(row.name, row.series);
        const QString stored = unfit != row.unfitValues.cend() ? *unfit : QString::number(limit.value);
        return QStringLiteral("%1 of the model catalogue cannot be used: its column \"%2\" holds %3, but %4.")
            .arg(model, QLatin1String(limit.column), stored, QLatin1String(limit.rule));
    }
    // An empty string means the row can be used.
    return {};
}

// A UUID in the name gives each instance its own QSqlDatabase connection, so several catalogues
// can be open at once.
ModelCatalogue::ModelCatalogue() : connectionName("catalogue-" + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

ModelCatalogue::~ModelCatalogue()
{
    if (QSqlDatabase::contains(connectionName)) {
        // Passing false fetches the connection without opening it just to close it. It is closed
        // before it is removed.
        QSqlDatabase::database(connectionName, false).close();
        QSqlDatabase::removeDatabase(connectionName);
    }
}

QStringList ModelCatalogue::searchPaths()
{
    // The search order is: beside the executable, then each application data location, then
    // ../share relative to the executable. Duplicates are dropped so the not-found message lists
    // each place once.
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
    // The first existing file wins. If it cannot be read, later paths are not tried.
    for (const QString &path : paths)
        if (QFileInfo(path).isFile())
            return openFile(path, paths);
    lastError =
        QStringLiteral("The model catalogue \"%1\" was not found. Looked in:\n%2").arg(FileName, paths.join('\n'));
    return false;
}

bool ModelCatalogue::open(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        lastError = QStringLiteral("The model catalogue \"%1\" was not found.").arg(path);
        return false;
    }
    return openFile(path, {path});
}

bool ModelCatalogue::openFile(const QString &path, const QStringList &lookedIn)
{
    // A second open reuses the same connection. Closing it first makes the new name and read-only
    // option take effect on the next open.
    QSqlDatabase db = QSqlDatabase::contains(connectionName) ? QSqlDatabase::database(connectionName, false)
                                                             : QSqlDatabase::addDatabase("QSQLITE", connectionName);
    db.close();
    db.setDatabaseName(path);
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    // SQLite opens almost any file lazily: reading its schema proves it is a
    // database, asking for the table that it is a catalogue.
    QString reason;
    if (!db.open()) {
        reason = db.lastError().text();
    } else {
        QSqlQuery schema(db);
        if (!schema.exec("Select count(*) From sqlite_master")) {
            const QSqlError error = schema.lastError();
            // Native code 26 is SQLite's "not a database" result.
            reason =
                error.nativeErrorCode() == QLatin1String("26") ? QStringLiteral("it is not a database") : error.text();
        } else if (!db.tables().contains("Matrix", Qt::CaseInsensitive)) {
            reason = QStringLiteral("no table Matrix");
        }
    }
    if (!reason.isEmpty()) {
        lastError = QStringLiteral("The model catalogue \"%1\" cannot be read (%2). Looked in:\n%3")
                        .arg(path, reason, lookedIn.join('\n'));
        db.close();
        // After a failed reopen, the file opened earlier no longer counts as open, so every query
        // returns nothing.
        openedPath.clear();
        return false;
    }
    openedPath = path;
    lastError.clear();
    return true;
}

bool ModelCatalogue::isOpen() const
{
    // Open means a non-empty openedPath, which only a successful openFile sets.
    return !openedPath.isEmpty();
}

namespace {

// Runs one statement with bound values; false (with no rows) on any failure.
// Text comparisons name COLLATE NOCASE themselves, so that a catalogue whose
// columns were made without it still compares without regard to ASCII case.
bool run(QSqlQuery &query, const QString &statement, const QVariantList &values)
{
    // A failed prepare or exec both give false, and callers then return empty results.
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

// Only the first returned value is used. toInt gives 0 for a value that is no number, the same as
// for an unknown model or a closed catalogue.
int ModelCatalogue::userBaudrate(const QString &model, const QString &series)
{
    if (!isOpen())
        return 0;
    QSqlQuery query(QSqlDatabase::database(connectionName));
    if (run(query, "Select distinct UBaudrate From Matrix where name=? COLLATE NOCASE and Series=? COLLATE NOCASE",
            {model, series}) &&
        query.next())
        return query.value(0).toInt();
    return 0;
}

// Only the first matching row is read, and names and series are compared without regard to ASCII
// case. The row is returned unchecked, so callers need CatalogueRowProblem before
// ApplyCatalogueRow.
std::optional<CatalogueRow> ModelCatalogue::model(const QString &model, const QString &series)
{
    if (!isOpen())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(connectionName));
    if (run(query, "Select distinct * From Matrix Where name=? COLLATE NOCASE and Series=? COLLATE NOCASE",
            {model, series}) &&
        query.next())
        return rowOf(query);
    return std::nullopt;
}

QList<CatalogueRow> ModelCatalogue::byConnectString(const QString &reply)
{
    // Several models may share one connect string, so every match is returned.
    return rowsOf("Select * From Matrix Where ConnectString=? COLLATE NOCASE", {reply});
}

QList<CatalogueRow> ModelCatalogue::allModels()
{
    return rowsOf("Select * From Matrix", {});
}

QList<CatalogueRow> ModelCatalogue::rowsOf(const QString &statement, const QVariantList &values)
{
    // An empty list means either a closed catalogue or a failed statement. The rows are not
    // checked against the limits here.
    QList<CatalogueRow> rows;
    if (!isOpen())
        return rows;
    QSqlQuery query(QSqlDatabase::database(connectionName));
    if (run(query, statement, values))
        while (query.next())
            rows << rowOf(query);
    return rows;
}
