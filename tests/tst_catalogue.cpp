// SPDX-License-Identifier: MIT
#include "catalogue/catalogue.h"
#include "catalogue/matrix_option.h"
#include "catalogue_fixtures.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// Tests ModelCatalogue both on the shipped catalogue and on small catalogues written with
// writeCatalogue into a temporary folder; each test that needs a file of its own makes it there.
class TestCatalogue : public QObject {
    Q_OBJECT

private:
    // Holds every catalogue file the tests make; it is removed together with the test object.
    QTemporaryDir dir;
    // Opened once in initTestCase and shared by every test that reads the shipped rows.
    ModelCatalogue shipped;

    // A catalogue with awkward names: apostrophes in series and model.
    QString awkwardCatalogue()
    {
        // Made on the first call only; later calls find the file and return the same path.
        const QString path = dir.filePath("awkward.db");
        // Apostrophes are doubled inside the SQL literals, so 'O''Hara 8x8' stores O'Hara 8x8 and
        // 'Joe''s' stores Joe's.
        if (!QFile::exists(path) &&
            !writeCatalogue(path, "('O''Hara 8x8', 'Joe''s', 'OH''8', 8, 8, 2, 5, 1, 0, 1, 0, 1, 8, 1),"
                                  " ('Plain', 'Joe''s', 'P', 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0)"))
            qFatal("cannot create the test catalogue");
        return path;
    }

    // A catalogue of one model, "Edge" of series "Test", whose integer
    // columns are the given SQL values (input, output, AV, Power, FAN, Temp,
    // DSVP, Time, LimTemp, preset, UBaudrate), stored as given.
    QString catalogueWith(const QString &values)
    {
        // Each call gets a fresh file, edge-1.db, edge-2.db and so on, so no data row reads a row
        // another one wrote.
        static int made = 0;
        const QString path = dir.filePath(QString("edge-%1.db").arg(++made));
        // The values are pasted as SQL text, so 'many', NULL and 16.5 are stored with their own
        // SQLite types, not as integers.
        if (!writeCatalogue(path, "('Edge', 'Test', 'EDGE', " + values + ")"))
            qFatal("cannot fill the test catalogue");
        return path;
    }

private slots:
    // The shipped catalogue path comes from MATRIX_CATALOGUE_DB; a failure prints the catalogue's
    // own error text.
    void initTestCase() { QVERIFY2(shipped.open(MATRIX_CATALOGUE_DB), qPrintable(shipped.error())); }

    // Each series once, in catalogue order.
    void listsEachSeriesOnce() { QCOMPARE(shipped.series(), QStringList({"Vertex", "Castra"})); }

    void listsModelsOfOneSeries()
    {
        // Every Castra model's name starts with "CS-"; an unknown series gives an empty list.
        const QStringList models = shipped.models("Castra");
        QVERIFY(!models.isEmpty());
        for (const QString &m : models)
            QVERIFY2(m.startsWith("CS-"), qPrintable(m));
        QVERIFY(shipped.models("Nothing").isEmpty());
    }

    void readsOneModel()
    {
        // A model is found only under its own series: the same name asked for under Castra gives
        // nothing.
        const auto row = shipped.model("VX-0808V", "Vertex");
        QVERIFY(row);
        QCOMPARE(row->input, 8);
        QCOMPARE(row->av, 1);
        QCOMPARE(row->preset, 8);
        // userBaudrate reads 1 for a model with a settable rate and 0 for one without.
        QCOMPARE(shipped.userBaudrate("VX-0808V", "Vertex"), 1);
        QCOMPARE(shipped.userBaudrate("VX-0404A", "Vertex"), 0);
        QVERIFY(!shipped.model("VX-0808V", "Castra"));
    }

    void twoModelsMayAnswerAlike()
    {
        // Two models share the connect string VX-1616AV, and both come back in catalogue order.
        const QList<CatalogueRow> rows = shipped.byConnectString("VX-1616AV");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].name, QString("VX-1616AV"));
        QCOMPARE(rows[1].name, QString("VX-1616AV-R"));
        QVERIFY(shipped.byConnectString("VX-1616AV ").isEmpty()); // trailing blank: no match
    }

    // As in the switchers' original catalogue, text compares without regard to ASCII case.
    void textComparesWithoutRegardToCase_data()
    {
        // The awkward catalogue's columns lack COLLATE NOCASE, so a lower-case match there must
        // come from the lookup itself.
        QTest::addColumn<bool>("awkward"); // the catalogue made without COLLATE NOCASE on its columns
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("userBaudrate");
        QTest::addColumn<int>("answering");

        // answering is how many rows byConnectString gives for reply: 2 here, as two models share
        // VX-1616AV.
        QTest::newRow("as written") << false << "VX-1616AV"
                                    << "Vertex"
                                    << "VX-1616AV" << 1 << 2;
        QTest::newRow("all lower case") << false << "vx-1616av"
                                        << "vertex"
                                        << "vx-1616av" << 1 << 2;
        QTest::newRow("mixed case") << false << "Vx-0808v"
                                    << "VERTEX"
                                    << "vX-0808V" << 1 << 1;
        // Model, series and connect string all differ in case from what is stored: O'Hara 8x8,
        // Joe's, OH'8.
        QTest::newRow("columns without NOCASE, lower case") << true << "o'hara 8X8"
                                                            << "JOE'S"
                                                            << "oh'8" << 1 << 1;
    }

    void textComparesWithoutRegardToCase()
    {
        QFETCH(bool, awkward);
        QFETCH(QString, model);
        QFETCH(QString, series);
        QFETCH(QString, reply);
        QFETCH(int, userBaudrate);
        QFETCH(int, answering);
        // Opened only for the awkward row; the reference below picks which catalogue the row uses.
        ModelCatalogue other;
        if (awkward)
            QVERIFY(other.open(awkwardCatalogue()));
        ModelCatalogue &catalogue = awkward ? other : shipped;
        const auto row = catalogue.model(model, series);
        QVERIFY(row);
        // The stored spelling may differ in case from the asked one, so the names are compared
        // without case.
        QCOMPARE(row->name.compare(model, Qt::CaseInsensitive), 0);
        // The series list holds the stored spelling, not the one asked for.
        QVERIFY(catalogue.models(series).contains(row->name));
        QCOMPARE(catalogue.userBaudrate(model, series), userBaudrate);
        QCOMPARE(catalogue.byConnectString(reply).size(), answering);
        // Case is all that is forgiven.
        QVERIFY(catalogue.byConnectString(reply + " ").isEmpty());
        // One character more gives no row, so the lookup is no prefix match.
        QVERIFY(!catalogue.model(model + "X", series));
    }

    // The shipped rows try what the console must cope with, not only the common case.
    void shippedRowsCoverTheCombinations()
    {
        // At least twelve rows, enough for every combination checked below.
        const QList<CatalogueRow> rows = shipped.allModels();
        QVERIFY(rows.size() >= 12);
        auto some = [&](auto test) { return std::any_of(rows.begin(), rows.end(), test); };
        // A panel kind other than 0, 1 and 5.
        auto otherPanel = [](int kind) { return kind != 0 && kind != 1 && kind != 5; };
        QVERIFY(some([](const CatalogueRow &r) { return r.input > r.output; }));
        QVERIFY(some([](const CatalogueRow &r) { return r.input < r.output; }));
        QVERIFY(some([&](const CatalogueRow &r) { return otherPanel(r.power); }));
        QVERIFY(some([&](const CatalogueRow &r) { return otherPanel(r.fan); }));
        QVERIFY(some([&](const CatalogueRow &r) { return otherPanel(r.temp); }));
        // Each pair of flags is set apart in some row, so code that ties one flag to the other
        // fails here.
        QVERIFY(some([](const CatalogueRow &r) { return (r.dsvp != 0) != (r.limTemp != 0); }));
        QVERIFY(some([](const CatalogueRow &r) { return (r.dsvp != 0) != (r.uBaudrate != 0); }));
        QVERIFY(some([](const CatalogueRow &r) { return (r.limTemp != 0) != (r.uBaudrate != 0); }));
        for (int av : {0, 1, 2})
            QVERIFY(some([av](const CatalogueRow &r) { return r.av == av; }));
        // VX-0404A is the first row stored, so allModels keeps the file's order.
        QCOMPARE(rows.first().name, QString("VX-0404A")); // catalogue order
    }

    // CS-3232AV maps each column onto its option: counts, signal kind, panel kinds, flags and
    // preset count.
    void rowFillsTheOptions()
    {
        MatrixOption option;
        ApplyCatalogueRow(option, *shipped.model("CS-3232AV", "Castra"));
        QCOMPARE(option.inputCount, 32);
        QCOMPARE(option.outputCount, 32);
        QCOMPARE(option.signalKind, 2);
        QCOMPARE(option.powerPanel, 5);
        QCOMPARE(option.fanPanel, 1);
        QCOMPARE(option.tempPanel, 0);
        QVERIFY(option.hasDSVP && option.hasClock && option.hasLimitTemp && option.userBaudrate);
        QCOMPARE(option.presetCount, 32);
    }

    // Values are bound, never pasted into the statement.
    void apostrophesAreJustCharacters()
    {
        ModelCatalogue catalogue;
        QVERIFY2(catalogue.open(awkwardCatalogue()), qPrintable(catalogue.error()));
        // Had a value been pasted, the apostrophe in Joe's would break the statement and nothing
        // would be found.
        QCOMPARE(catalogue.series(), QStringList{"Joe's"});
        QCOMPARE(catalogue.models("Joe's"), QStringList({"O'Hara 8x8", "Plain"}));
        QCOMPARE(catalogue.userBaudrate("O'Hara 8x8", "Joe's"), 1);
        QCOMPARE(catalogue.model("O'Hara 8x8", "Joe's")->power, 5);
        QCOMPARE(catalogue.byConnectString("OH'8").size(), 1);
        // Pasted into a statement this text would match every row; bound, it matches none.
        QVERIFY(catalogue.byConnectString("' OR '1'='1").isEmpty());
    }

    void missingOrForeignFileIsReportedByName()
    {
        // The file name a user would see: no such file exists in the temporary folder.
        ModelCatalogue catalogue;
        const QString missing = dir.filePath("MatriOption.db");
        QVERIFY(!catalogue.open(missing));
        QVERIFY2(catalogue.error().contains(missing), qPrintable(catalogue.error()));
        // After a failed open, every lookup gives nothing rather than failing.
        QVERIFY(catalogue.series().isEmpty());
        QVERIFY(!catalogue.model("a", "b"));

        // A plain text file, not SQLite, must fail the same way and name its path.
        const QString foreign = dir.filePath("notes.db");
        QFile file(foreign);
        file.open(QIODevice::WriteOnly);
        file.write("this is no database");
        file.close();
        QVERIFY(!catalogue.open(foreign));
        QVERIFY2(catalogue.error().contains(foreign), qPrintable(catalogue.error()));
        QVERIFY(catalogue.byConnectString("x").isEmpty());
    }

    void rowsOutsideTheLimitsAreRefused_data()
    {
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("message"); // empty: the row is usable

        const QString rest = ", 5, 5, 5, 1, 1, 1, ";
        // An empty message means CatalogueRowProblem must return nothing for the row.
        QTest::newRow("smallest switcher, no presets") << "1, 1, 0" + rest + "0, 0"
                                                       << "";
        QTest::newRow("largest switcher, 32 presets") << "256, 256, 2" + rest + "32, 1"
                                                      << "";
        // Counts stored as text that reads as numbers are accepted.
        QTest::newRow("counts written as text") << "'16', '8', '2'" + rest + "'8', 0"
                                                << "";
        QTest::newRow("no inputs")
            << "0, 16, 2" + rest + "8, 0"
            << "Model \"Edge\" (series \"Test\") of the model catalogue cannot be used: its column \"input\" "
               "holds 0, but a switcher has 1 to 256 inputs.";
        // The largest 32-bit integer still fits an int, yet the range check refuses it.
        QTest::newRow("2147483647 inputs") << "2147483647, 16, 2" + rest + "8, 0"
                                           << "column \"input\" holds 2147483647, but a switcher has 1 to 256 inputs";
        // 4294967312 is 2^32 + 16, so a value cut to 32 bits would read as the valid count 16.
        QTest::newRow("4294967312 inputs (16 when cut to 32 bits)") << "4294967312, 16, 2" + rest + "8, 0"
                                                                    << "column \"input\" holds 4294967312, but";
        QTest::newRow("257 outputs") << "16, 257, 2" + rest + "8, 0"
                                     << "column \"output\" holds 257, but a switcher has 1 to 256 outputs";
        QTest::newRow("negative outputs") << "16, -4, 2" + rest + "8, 0"
                                          << "column \"output\" holds -4";
        QTest::newRow("100000 outputs") << "16, 100000, 2" + rest + "8, 0"
                                        << "column \"output\" holds 100000";
        QTest::newRow("a fraction of an input") << "16.5, 16, 2" + rest + "8, 0"
                                                << "column \"input\" holds 16.5";
        QTest::newRow("no value for the outputs") << "16, NULL, 2" + rest + "8, 0"
                                                  << "column \"output\" holds nothing";
        QTest::newRow("text for the inputs") << "'many', 16, 2" + rest + "8, 0"
                                             << "column \"input\" holds \"many\"";
        QTest::newRow("signal kind 3")
            << "16, 16, 3" + rest + "8, 0"
            << "column \"AV\" holds 3, but the signal kind is 0 (audio), 1 (video) or 2 (audio and video)";
        QTest::newRow("signal kind -1") << "16, 16, -1" + rest + "8, 0"
                                        << "column \"AV\" holds -1";
        QTest::newRow("33 presets") << "16, 16, 2" + rest + "33, 0"
                                    << "column \"preset\" holds 33, but a switcher has 0 to 32 presets";
        QTest::newRow("negative presets") << "16, 16, 2" + rest + "-1, 0"
                                          << "column \"preset\" holds -1";
        // Input, output, AV and preset are all wrong; only input, the first in column order, is
        // named.
        QTest::newRow("the first bad column is named") << "300, 300, 7" + rest + "99, 0"
                                                       << "column \"input\"";
    }

    void rowsOutsideTheLimitsAreRefused()
    {
        QFETCH(QString, values);
        QFETCH(QString, message);
        ModelCatalogue catalogue;
        // The row must load even when its values are bad; refusal is CatalogueRowProblem's job,
        // not open's.
        QVERIFY2(catalogue.open(catalogueWith(values)), qPrintable(catalogue.error()));
        const std::optional<CatalogueRow> row = catalogue.model("Edge", "Test");
        QVERIFY(row);
        const QString problem = CatalogueRowProblem(*row);
        if (message.isEmpty())
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        else
            QVERIFY2(problem.contains(message), qPrintable(problem));
        // The other ways to the row read it alike.
        QCOMPARE(CatalogueRowProblem(catalogue.byConnectString("EDGE").value(0)), problem);
        // value(0) gives a default row on an empty list, so a missing row shows up as a differing
        // problem text.
        QCOMPARE(CatalogueRowProblem(catalogue.allModels().value(0)), problem);
    }

    // The columns the console does not check keep their meaning when their
    // values are too large for 32 bits: yes stays yes, an unknown panel kind
    // stays unknown.
    void unfitValuesOfUncheckedColumnsKeepTheirMeaning()
    {
        ModelCatalogue catalogue;
        // By column: Power 4294967297, FAN 'five', Temp 5.5, DSVP 4294967296, Time 0.5, LimTemp
        // 'no', preset 8, UBaudrate 1e12.
        QVERIFY(catalogue.open(catalogueWith("8, 8, 2, 4294967297, 'five', 5.5, 4294967296, 0.5, 'no', 8, 1e12")));
        const CatalogueRow row = *catalogue.model("Edge", "Test");
        QVERIFY(CatalogueRowProblem(row).isEmpty());
        MatrixOption option;
        ApplyCatalogueRow(option, row);
        // 4294967297 is not the single-reading panel 1 it would be cut to.
        QVERIFY(option.powerPanel != 1 && option.powerPanel != 5);
        QVERIFY(option.fanPanel != 1 && option.fanPanel != 5);
        QVERIFY(option.tempPanel != 1 && option.tempPanel != 5);
        QVERIFY(option.hasDSVP);  // 4294967296 would be cut to 0
        QVERIFY(option.hasClock); // 0.5 is not zero
        // LimTemp holds the text 'no', which counts as not set.
        QVERIFY(!option.hasLimitTemp);
        // 1e12 is far above 32 bits but still counts as set.
        QVERIFY(option.userBaudrate);
    }

    void fileOfRandomBytesIsNoDatabase()
    {
        const QString path = dir.filePath("random.db");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 8 KiB of bytes, filled below with a xorshift32 run (shifts 13, 17, 5) from a fixed seed.
        QByteArray bytes(8192, '\0');
        quint32 x = 2463534242u; // a fixed xorshift sequence: the same bytes every run
        for (char &byte : bytes) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            byte = char(x);
        }
        file.write(bytes);
        file.close();
        ModelCatalogue catalogue;
        QVERIFY(!catalogue.open(path));
        // The error says why and where: the reason in parentheses and the path.
        QVERIFY2(catalogue.error().contains("(it is not a database)"), qPrintable(catalogue.error()));
        QVERIFY2(catalogue.error().contains(path), qPrintable(catalogue.error()));
    }

    void databaseWithoutTheTableSaysSo()
    {
        const QString path = dir.filePath("other.db");
        {
            // A named connection of its own, so the default connection stays free for other use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "other");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery(db).exec("CREATE TABLE Notes (text TEXT)");
            db.close();
        }
        QSqlDatabase::removeDatabase("other");
        ModelCatalogue catalogue;
        QVERIFY(!catalogue.open(path));
        // A real SQLite file without the Matrix table names the missing table in its error.
        QVERIFY2(catalogue.error().contains("(no table Matrix)"), qPrintable(catalogue.error()));
    }

    void defaultSearchNamesWhereItLooked()
    {
        // Every place searched ends in the catalogue's file name.
        const QStringList paths = ModelCatalogue::searchPaths();
        QVERIFY(!paths.isEmpty());
        for (const QString &p : paths)
            QVERIFY(p.endsWith("MatriOption.db"));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
