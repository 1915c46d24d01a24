// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

struct MatrixOption;

// One model of the catalogue: its names and the eleven integer columns.
struct CatalogueRow {
    QString name;
    QString series;
    QString connectString;
    int input = 0;
    int output = 0;
    int av = 0;
    int power = 0;
    int fan = 0;
    int temp = 0;
    int dsvp = 0;
    int time = 0;
    int limTemp = 0;
    int preset = 0;
    int uBaudrate = 0;
    // Integer columns whose stored value is no whole number that fits 32
    // bits (text, a fraction, 4294967312, nothing), with the value as
    // stored. Their field then holds -1 for the counts and the signal kind,
    // 0 for a panel kind, and for a yes/no column 1 when the value is a
    // non-zero number, else 0.
    QMap<QString, QString> unfitValues;
};

// Limits of the columns the console relies on.
constexpr int MaxSwitcherPorts = 256; // inputs, and outputs
constexpr int MaxPresets = 32;        // the global preset page has as many buttons

// Why the console cannot run with this row: a message for the operator that
// names the model and the first column outside its limits (input and output
// 1 ... 256, AV 0 ... 2, preset 0 ... 32). Empty when the row can be used.
QString CatalogueRowProblem(const CatalogueRow &row);

// Copies the eleven integer columns into the options, the yes/no ones as
// non-zero tests, and the model's catalogue name and series.
void ApplyCatalogueRow(MatrixOption &option, const CatalogueRow &row);

// The read-only model catalogue "MatriOption.db" (SQLite). Values reach the
// statements as bound parameters, so names with apostrophes work. Names,
// series and replies match without regard to ASCII case.
class ModelCatalogue {
public:
    static inline const QString FileName = QStringLiteral("MatriOption.db");

    ModelCatalogue();
    ~ModelCatalogue();
    ModelCatalogue(const ModelCatalogue &) = delete;
    ModelCatalogue &operator=(const ModelCatalogue &) = delete;

    // Where the catalogue is looked for, in order: beside the executable,
    // then the installed data folders.
    static QStringList searchPaths();

    // Opens the first readable catalogue of searchPaths(), or the given file.
    // On failure, error() names the file and where it was looked for.
    bool open();
    bool open(const QString &path);
    bool isOpen() const;
    QString error() const { return lastError; }
    QString path() const { return openedPath; }

    // "Select distinct Series From Matrix"
    QStringList series();
    // "Select distinct name From Matrix Where Series=?"
    QStringList models(const QString &series);
    // "Select distinct UBaudrate From Matrix where name=? and Series=?"; 0 when absent.
    int userBaudrate(const QString &model, const QString &series);
    // "Select distinct * From Matrix Where name=? and Series=?"; the first row.
    std::optional<CatalogueRow> model(const QString &model, const QString &series);
    // "Select * From Matrix Where ConnectString=?": every model that answers so.
    QList<CatalogueRow> byConnectString(const QString &reply);
    // "Select * From Matrix": every model, in catalogue order.
    QList<CatalogueRow> allModels();

private:
    bool openFile(const QString &path, const QStringList &lookedIn);
    QList<CatalogueRow> rowsOf(const QString &statement, const QVariantList &values);

    QString connectionName;
    QString openedPath;
    QString lastError;
};
