#include "core/matrix_option.h"
#include "setup/catalogue.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

class TestCatalogue : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    ModelCatalogue shipped;

    // A catalogue with awkward names: apostrophes in series and model.
    QString awkwardCatalogue()
    {
        const QString path = dir.filePath("awkward.db");
        if (QFile::exists(path))
            return path;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "awkward");
            db.setDatabaseName(path);
            if (!db.open())
                qFatal("cannot create the test catalogue");
            QSqlQuery q(db);
            q.exec("CREATE TABLE Matrix (name TEXT, Series TEXT, ConnectString TEXT, input INTEGER, output INTEGER,"
                   " AV INTEGER, Power INTEGER, FAN INTEGER, Temp INTEGER, DSVP INTEGER, Time INTEGER,"
                   " LimTemp INTEGER, preset INTEGER, UBaudrate INTEGER)");
            q.exec("INSERT INTO Matrix VALUES ('O''Hara 8x8', 'Joe''s', 'OH''8', 8, 8, 2, 5, 1, 0, 1, 0, 1, 8, 1)");
            q.exec("INSERT INTO Matrix VALUES ('Plain', 'Joe''s', 'P', 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
            db.close();
        }
        QSqlDatabase::removeDatabase("awkward");
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(shipped.open(MATRIX_CATALOGUE_DB), qPrintable(shipped.error()));
    }

    void listsEachSeriesOnce()
    {
        QCOMPARE(shipped.series(), QStringList({"Vertex", "Castra"}));
    }

    void listsModelsOfOneSeries()
    {
        const QStringList models = shipped.models("Castra");
        QVERIFY(!models.isEmpty());
        for (const QString &m : models)
            QVERIFY2(m.startsWith("CS-"), qPrintable(m));
        QVERIFY(shipped.models("Nothing").isEmpty());
    }

    void readsOneModel()
    {
        const auto row = shipped.model("VX-0808V", "Vertex");
        QVERIFY(row);
        QCOMPARE(row->input, 8);
        QCOMPARE(row->av, 1);
        QCOMPARE(row->preset, 8);
        QCOMPARE(shipped.userBaudrate("VX-0808V", "Vertex"), 1);
        QCOMPARE(shipped.userBaudrate("VX-0404A", "Vertex"), 0);
        QVERIFY(!shipped.model("VX-0808V", "Castra"));
    }

    void twoModelsMayAnswerAlike()
    {
        const QList<CatalogueRow> rows = shipped.byConnectString("VX-1616AV");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].name, QString("VX-1616AV"));
        QCOMPARE(rows[1].name, QString("VX-1616AV-R"));
        QVERIFY(shipped.byConnectString("VX-1616AV ").isEmpty()); // trailing blank: no match
    }

    // As in the switchers' original catalogue, text compares without regard to ASCII case.
    void textComparesWithoutRegardToCase_data()
    {
        QTest::addColumn<bool>("awkward"); // the catalogue made without COLLATE NOCASE on its columns
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("userBaudrate");
        QTest::addColumn<int>("answering");

        QTest::newRow("as written") << false << "VX-1616AV" << "Vertex" << "VX-1616AV" << 1 << 2;
        QTest::newRow("all lower case") << false << "vx-1616av" << "vertex" << "vx-1616av" << 1 << 2;
        QTest::newRow("mixed case") << false << "Vx-0808v" << "VERTEX" << "vX-0808V" << 1 << 1;
        QTest::newRow("columns without NOCASE, lower case")
            << true << "o'hara 8X8" << "JOE'S" << "oh'8" << 1 << 1;
    }

    void textComparesWithoutRegardToCase()
    {
        QFETCH(bool, awkward);
        QFETCH(QString, model);
        QFETCH(QString, series);
        QFETCH(QString, reply);
        QFETCH(int, userBaudrate);
        QFETCH(int, answering);
        ModelCatalogue other;
        if (awkward)
            QVERIFY(other.open(awkwardCatalogue()));
        ModelCatalogue &catalogue = awkward ? other : shipped;
        const auto row = catalogue.model(model, series);
        QVERIFY(row);
        QCOMPARE(row->name.compare(model, Qt::CaseInsensitive), 0);
        QVERIFY(catalogue.models(series).contains(row->name));
        QCOMPARE(catalogue.userBaudrate(model, series), userBaudrate);
        QCOMPARE(catalogue.byConnectString(reply).size(), answering);
        // Case is all that is forgiven.
        QVERIFY(catalogue.byConnectString(reply + " ").isEmpty());
        QVERIFY(!catalogue.model(model + "X", series));
    }

    // The shipped rows try what the console must cope with, not only the common case.
    void shippedRowsCoverTheCombinations()
    {
        const QList<CatalogueRow> rows = shipped.allModels();
        QVERIFY(rows.size() >= 12);
        auto some = [&](auto test) { return std::any_of(rows.begin(), rows.end(), test); };
        auto otherPanel = [](int kind) { return kind != 0 && kind != 1 && kind != 5; };
        QVERIFY(some([](const CatalogueRow &r) { return r.input > r.output; }));
        QVERIFY(some([](const CatalogueRow &r) { return r.input < r.output; }));
        QVERIFY(some([&](const CatalogueRow &r) { return otherPanel(r.power); }));
        QVERIFY(some([&](const CatalogueRow &r) { return otherPanel(r.fan); }));
        QVERIFY(some([&](const CatalogueRow &r) { return otherPanel(r.temp); }));
        QVERIFY(some([](const CatalogueRow &r) { return (r.dsvp != 0) != (r.limTemp != 0); }));
        QVERIFY(some([](const CatalogueRow &r) { return (r.dsvp != 0) != (r.uBaudrate != 0); }));
        QVERIFY(some([](const CatalogueRow &r) { return (r.limTemp != 0) != (r.uBaudrate != 0); }));
        for (int av : {0, 1, 2})
            QVERIFY(some([av](const CatalogueRow &r) { return r.av == av; }));
        QCOMPARE(rows.first().name, QString("VX-0404A")); // catalogue order
    }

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
        QCOMPARE(catalogue.series(), QStringList{"Joe's"});
        QCOMPARE(catalogue.models("Joe's"), QStringList({"O'Hara 8x8", "Plain"}));
        QCOMPARE(catalogue.userBaudrate("O'Hara 8x8", "Joe's"), 1);
        QCOMPARE(catalogue.model("O'Hara 8x8", "Joe's")->power, 5);
        QCOMPARE(catalogue.byConnectString("OH'8").size(), 1);
        QVERIFY(catalogue.byConnectString("' OR '1'='1").isEmpty());
    }

    void missingOrForeignFileIsReportedByName()
    {
        ModelCatalogue catalogue;
        const QString missing = dir.filePath("MatriOption.db");
        QVERIFY(!catalogue.open(missing));
        QVERIFY2(catalogue.error().contains(missing), qPrintable(catalogue.error()));
        QVERIFY(catalogue.series().isEmpty());
        QVERIFY(!catalogue.model("a", "b"));

        const QString foreign = dir.filePath("notes.db");
        QFile file(foreign);
        file.open(QIODevice::WriteOnly);
        file.write("this is no database");
        file.close();
        QVERIFY(!catalogue.open(foreign));
        QVERIFY2(catalogue.error().contains(foreign), qPrintable(catalogue.error()));
        QVERIFY(catalogue.byConnectString("x").isEmpty());
    }

    void defaultSearchNamesWhereItLooked()
    {
        const QStringList paths = ModelCatalogue::searchPaths();
        QVERIFY(!paths.isEmpty());
        for (const QString &p : paths)
            QVERIFY(p.endsWith("MatriOption.db"));
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
