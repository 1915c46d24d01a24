// SPDX-License-Identifier: MIT
#include "base/user_prompt.h"
#include "catalogue/matrix_option.h"
#include "catalogue_fixtures.h"
#include "refused_rows.h"
#include "settings/option_ini.h"
#include "shell/preset_startup.h"
#include "shell/startup_sequence.h"

#include <QTemporaryDir>
#include <QTest>

#include <array>

// A row as a typed-in model of the options stand-in: input, output, AV,
// Power, FAN, Temp, DSVP, Time, LimTemp, preset, UBaudrate.
CatalogueRow typedRow(const std::array<int, 11> &v)
{
    // The array is read in the column order listed above. For example, the default options row
    // {12, 24, 1, 5, 1, 7, 0, 3, 0, 16, 0} gives 12 inputs, 24 outputs, temp panel 7, DSVP 0, time
    // 3 and 16 presets. noOrSkipLeadsToTheOptions reads these back as inputCount 12, outputCount
    // 24, tempPanel 7, no DSVP, a clock and presetCount 16.
    CatalogueRow row;
    row.name = "Typed Model";
    row.series = "Typed";
    row.input = v[0];
    row.output = v[1];
    row.av = v[2];
    row.power = v[3];
    row.fan = v[4];
    row.temp = v[5];
    row.dsvp = v[6];
    row.time = v[7];
    row.limTemp = v[8];
    row.preset = v[9];
    row.uBaudrate = v[10];
    return row;
}

// What the options stand-in was told to start from.
struct Preselection {
    // Only the found row's name is kept, next to the port and rate that came with it.
    QString model;
    int comPort = 0;
    int baudRate = 0;
};

// Stand-in dialogs that answer as a test tells them and record what was shown.
struct Script {
    // Skip is the default, so an untouched Script goes from the search straight to the options,
    // showing "search" then "options".
    int searchResult = SearchStep::Skip;
    QString connectString;
    // The tests treat 6 as taking the chosen row, 7 as declining into the options, and 2 as
    // closing the dialog with no answer.
    int selectionAnswer = 6;
    int selectedIndex = 0;
    bool optionsQuit = false;
    // Emulate is the default, so comSelected and netSelected both answer false unless a test sets
    // COM or NET.
    int optionsMode = ConnectOption::Emulate;
    // Taken one per showing of its dialog, before it answers; the last stays.
    QList<int> selectedIndexes;
    // Rows are taken from the front only while more than one remains. The last row therefore
    // answers every later showing of the options.
    QList<CatalogueRow> optionRows{typedRow({12, 24, 1, 5, 1, 7, 0, 3, 0, 16, 0})};
    QList<Preselection> preselected; // one per showing of the options

    // Dialog names in the order they were executed; tests compare the whole list, so an extra or
    // missing showing fails.
    QStringList shown;
    QStringList selectionItems;
    // Set by switchPortOff. quitOrCloseEndsWithoutWindow expects it set on each of its four ending
    // paths.
    bool portSwitchedOff = false;
};

class ScriptedSearch : public SearchStep {
public:
    ScriptedSearch(Script &s, ModelCatalogue &c) : s(s), db(c) {}
    void exec() override { s.shown << "search"; }
    void switchPortOff() override { s.portSwitchedOff = true; }
    int searchResult() const override { return s.searchResult; }
    QString connectString() const override { return s.connectString; }
    // Port 3 and 38400 are what the found-switcher tests expect to see both in option.connect and
    // in the preselection.
    int foundPort() const override { return 3; }
    int foundBaud() const override { return 38400; }
    // Returns the catalogue this step was built with, so a test can point the search at a
    // catalogue file of its own.
    ModelCatalogue &catalogue() override { return db; }

private:
    Script &s;
    ModelCatalogue &db;
};

class ScriptedSelection : public ModelSelectionStep {
public:
    explicit ScriptedSelection(Script &s) : s(s) {}
    // The sequence is expected to preselect the first item. A failing QCOMPARE here records the
    // failure but returns only from setItems.
    void setItems(const QStringList &items, int selected) override
    {
        s.selectionItems = items;
        QCOMPARE(selected, 0);
    }
    int exec() override
    {
        s.shown << "selection";
        // With selectedIndexes {0, 1}, the first showing takes 0 and leaves {1}. The second and
        // every later showing reads 1 without removing it. With an empty list, the index set
        // directly on the Script stays.
        if (s.selectedIndexes.size() > 1)
            s.selectedIndex = s.selectedIndexes.takeFirst();
        else if (!s.selectedIndexes.isEmpty())
            s.selectedIndex = s.selectedIndexes.first();
        return s.selectionAnswer;
    }
    int selectedIndex() const override { return s.selectedIndex; }

private:
    Script &s;
};

class ScriptedOptions : public OptionsStep {
public:
    explicit ScriptedOptions(Script &s) : s(s) {}
    // Each call is recorded. After Found and then No there is exactly one call; after Skip there
    // is none.
    void preselectFound(const CatalogueRow &found, int comPort, int baudRate) override
    {
        s.preselected << Preselection{found.name, comPort, baudRate};
    }
    void exec() override
    {
        s.shown << "options";
        // With two rows, the first showing takes the first row. The second showing gets value(0),
        // the remaining row. If the list is empty, value(0) yields a default CatalogueRow.
        row = s.optionRows.size() > 1 ? s.optionRows.takeFirst() : s.optionRows.value(0);
    }
    bool quitRequested() const override { return s.optionsQuit; }
    bool comSelected() const override { return s.optionsMode == ConnectOption::COM; }
    bool netSelected() const override { return s.optionsMode == ConnectOption::NET; }
    QString comPortText() const override { return "12"; }
    QString baudText() const override { return "19200"; }
    QString netPortText() const override { return "4001"; }
    QString ipText() const override { return "127.0.0.1"; }
    // Matches the name typedRow gives, so matrixName reads "Typed Model" after the options path.
    QString modelName() const override { return "Typed Model"; }
    CatalogueRow modelRow() const override { return row; }

private:
    Script &s;
    CatalogueRow row;
};

// Every step it creates refers to the same Script. What any step records is still there for the
// test after the step object is gone.
class ScriptedDialogs : public StartupDialogs {
public:
    ScriptedDialogs(Script &s, ModelCatalogue &c) : s(s), c(c) {}
    std::unique_ptr<SearchStep> createSearch() override { return std::make_unique<ScriptedSearch>(s, c); }
    std::unique_ptr<ModelSelectionStep> createModelSelection() override
    {
        return std::make_unique<ScriptedSelection>(s);
    }
    std::unique_ptr<OptionsStep> createOptions() override { return std::make_unique<ScriptedOptions>(s); }

private:
    Script &s;
    ModelCatalogue &c;
};

class TestStartupSequence : public QObject {
    Q_OBJECT

private:
    // Holds each test's ini file and the catalogue files that tests write. It is removed together
    // with the test object.
    QTemporaryDir dir;
    // Opened once in initTestCase and shared by every test that does not build its own catalogue.
    ModelCatalogue catalogue;

private slots:
    void initTestCase() { QVERIFY2(catalogue.open(MATRIX_CATALOGUE_DB), qPrintable(catalogue.error())); }

    // Each test function gets its own ini file, named after it, so a model name saved by one
    // function cannot show up in another. Rows of one data-driven function share the file.
    void init() { OptionIni::setPath(dir.filePath(QString("Option-%1.ini").arg(QTest::currentTestFunction()))); }

    void quitOrCloseEndsWithoutWindow_data()
    {
        QTest::addColumn<int>("searchResult");
        QTest::addColumn<int>("selectionAnswer");
        QTest::addColumn<bool>("optionsQuit");
        QTest::addColumn<QStringList>("shown");

        // A quit in the search ends the start before any other dialog is shown.
        QTest::newRow("quit in search") << int(SearchStep::Quit) << 6 << false << QStringList{"search"};
        // Found leads to the selection dialog; answer 2 closes it without going on to the options.
        QTest::newRow("selection closed without answer")
            << int(SearchStep::Found) << 2 << false << QStringList{"search", "selection"};
        QTest::newRow("quit in options after skip")
            << int(SearchStep::Skip) << 6 << true << QStringList{"search", "options"};
        QTest::newRow("quit in options after No")
            << int(SearchStep::Found) << 7 << true << QStringList{"search", "selection", "options"};
    }

    void quitOrCloseEndsWithoutWindow()
    {
        QFETCH(int, searchResult);
        QFETCH(int, selectionAnswer);
        QFETCH(bool, optionsQuit);
        QFETCH(QStringList, shown);
        Script s;
        s.searchResult = searchResult;
        s.connectString = "VX-1616AV";
        s.selectionAnswer = selectionAnswer;
        s.optionsQuit = optionsQuit;
        ScriptedDialogs dialogs(s, catalogue);
        MatrixOption option;
        // Every row must end with no accepted option and the port switched off.
        QVERIFY(!RunStartupSequence(option, dialogs));
        QCOMPARE(s.shown, shown);
        QVERIFY(s.portSwitchedOff);
    }

    void foundSwitcherOffersEveryMatchingModel_data()
    {
        QTest::addColumn<int>("selectedIndex");
        QTest::addColumn<int>("expectedPowerPanel");

        // Index 0 is VX-1616AV with power panel 5, and index 1 is VX-1616AV-R with power panel 1.
        // Indexes 2 and -1 fall outside the two rows and land on the first.
        QTest::newRow("first row") << 0 << 5;
        QTest::newRow("second row") << 1 << 1;
        QTest::newRow("index past the rows counts as 0") << 2 << 5;
        QTest::newRow("negative index counts as 0") << -1 << 5;
    }

    void foundSwitcherOffersEveryMatchingModel()
    {
        QFETCH(int, selectedIndex);
        QFETCH(int, expectedPowerPanel);
        Script s;
        s.searchResult = SearchStep::Found;
        s.connectString = "VX-1616AV";
        s.selectedIndex = selectedIndex;
        ScriptedDialogs dialogs(s, catalogue);
        MatrixOption option;
        QVERIFY(RunStartupSequence(option, dialogs));
        QCOMPARE(s.shown, QStringList({"search", "selection"}));
        // One item per catalogue row that answers "VX-1616AV", formatted as "Series:<series>
        // Model:<name>".
        QCOMPARE(s.selectionItems, QStringList({"Series:Vertex Model:VX-1616AV", "Series:Vertex Model:VX-1616AV-R"}));
        QCOMPARE(option.powerPanel, expectedPowerPanel);
        QCOMPARE(option.inputCount, 16);
        QCOMPARE(option.matrixName, QString("VX-1616AV"));
        // On the found path the link is COM, at the port and rate the search reported.
        QCOMPARE(option.connect.mode, int(ConnectOption::COM));
        QCOMPARE(option.connect.comPort, 3);
        QCOMPARE(option.connect.baudRate, 38400);
        // The switcher's own reply is remembered, with the chosen row's series.
        QCOMPARE(OptionIni::modelName(), QString("VX-1616AV"));
        QCOMPARE(OptionIni::modelSeries(), QString("Vertex"));
    }

    void noOrSkipLeadsToTheOptions_data()
    {
        QTest::addColumn<int>("searchResult");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("No in selection, COM chosen")
            << int(SearchStep::Found) << int(ConnectOption::COM) << QStringList{"search", "selection", "options"};
        QTest::newRow("skip, NET chosen")
            << int(SearchStep::Skip) << int(ConnectOption::NET) << QStringList{"search", "options"};
        QTest::newRow("skip, Emulate chosen")
            << int(SearchStep::Skip) << int(ConnectOption::Emulate) << QStringList{"search", "options"};
    }

    void noOrSkipLeadsToTheOptions()
    {
        QFETCH(int, searchResult);
        QFETCH(int, mode);
        QFETCH(QStringList, shown);
        Script s;
        s.searchResult = searchResult;
        // On Skip the search supplies no reply text.
        s.connectString = searchResult == SearchStep::Found ? "VX-1616AV" : "";
        s.selectionAnswer = 7;
        s.optionsMode = mode;
        ScriptedDialogs dialogs(s, catalogue);
        MatrixOption option;
        QVERIFY(RunStartupSequence(option, dialogs));
        QCOMPARE(s.shown, shown);
        QCOMPARE(option.connect.mode, mode);
        // The COM and NET fields are parsed from the options texts even when the mode is NET or
        // Emulate.
        QCOMPARE(option.connect.comPort, 12);
        QCOMPARE(option.connect.baudRate, 19200);
        QCOMPARE(option.connect.ip, QString("127.0.0.1"));
        QCOMPARE(option.connect.netPort, 4001);
        QCOMPARE(option.matrixName, QString("Typed Model"));
        QCOMPARE(option.inputCount, 12);
        QCOMPARE(option.outputCount, 24);
        QCOMPARE(option.tempPanel, 7);
        QVERIFY(!option.hasDSVP);
        QVERIFY(option.hasClock);
        QCOMPARE(option.presetCount, 16);
        QVERIFY(!option.userBaudrate);
        // Nothing of the search reaches the file on this path.
        QCOMPARE(OptionIni::modelName(), QString("None"));
        // A switcher the search found is where the options start: the first
        // model that answered so, at the port and rate where it answered.
        QCOMPARE(s.preselected.size(), searchResult == SearchStep::Found ? 1 : 0);
        if (searchResult == SearchStep::Found) {
            QCOMPARE(s.preselected.first().model, QString("VX-1616AV"));
            QCOMPARE(s.preselected.first().comPort, 3);
            QCOMPARE(s.preselected.first().baudRate, 38400);
        }
    }

    void savedConnection_data()
    {
        QTest::addColumn<QString>("lastConnect");
        QTest::addColumn<int>("mode");

        // Absent, non-numeric and out-of-range values all fall back to Emulate. "0" gives NET and
        // "1" gives COM.
        QTest::newRow("first start, no file") << QString() << int(ConnectOption::Emulate);
        QTest::newRow("not a number") << "COM" << int(ConnectOption::Emulate);
        QTest::newRow("out of range") << "7" << int(ConnectOption::Emulate);
        QTest::newRow("NET remembered") << "0" << int(ConnectOption::NET);
        QTest::newRow("COM remembered") << "1" << int(ConnectOption::COM);
    }

    void savedConnection()
    {
        QFETCH(QString, lastConnect);
        QFETCH(int, mode);
        // A null string marks the first-start row, for which nothing is written. That row runs
        // before the others, which only overwrite the key in the shared file.
        if (!lastConnect.isNull())
            ProfileFile(OptionIni::path()).write("Matrix", "lastconect", lastConnect);
        const PresetConnection c = SavedConnection();
        QCOMPARE(c.mode, mode);
        // Whatever the file says, the console starts on a model it knows.
        PresetStartupDialogs dialogs(catalogue, c);
        MatrixOption option;
        QVERIFY(RunStartupSequence(option, dialogs));
        QCOMPARE(option.connect.mode, mode);
        // Whatever mode the file names, the model is DefaultModel with 16 inputs.
        QCOMPARE(option.matrixName, DefaultModel);
        QCOMPARE(option.inputCount, 16);
    }

    // A model the console cannot run with is refused with the reason, and
    // the operator chooses again in the dialog the choice was made in.
    void refusedModelIsChosenAgain_data()
    {
        QTest::addColumn<int>("searchResult");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("message");

        // Huge and Good both answer "ALIKE". selectedIndexes {0, 1} picks Huge first, which is
        // refused, and then Good. 4294967312 is 2^32 + 16, and the message quotes the value whole
        // rather than as 16.
        QTest::newRow("found switcher, bad row, then the good one")
            << int(SearchStep::Found) << QStringList{"search", "selection", "selection"} << "Good"
            << "Model \"Huge\" (series \"Test\") of the model catalogue cannot be used: its column \"input\" "
               "holds 4294967312, but a switcher has 1 to 256 inputs.";
        // Wordy stores the text "many" as its output count. The first options showing returns
        // Wordy, and the second returns the typed row.
        QTest::newRow("options, outputs stored as text, then a usable model")
            << int(SearchStep::Skip) << QStringList{"search", "options", "options"} << "Typed Model"
            << "Model \"Wordy\" (series \"Test\") of the model catalogue cannot be used: its column \"output\" holds "
               "\"many\", but a switcher has 1 to 256 outputs.";
    }

    void refusedModelIsChosenAgain()
    {
        QFETCH(int, searchResult);
        QFETCH(QStringList, shown);
        QFETCH(QString, model);
        QFETCH(QString, message);
        // Two models that answer alike: a row out of bounds, then a good one.
        const QString path = dir.filePath("alike.db");
        QVERIFY(writeCatalogue(path, "('Huge', 'Test', 'ALIKE', 4294967312, 16, 2, 5, 5, 5, 1, 1, 1, 8, 0),"
                                     " ('Good', 'Test', 'ALIKE', 16, 16, 2, 5, 5, 5, 1, 1, 1, 8, 0),"
                                     " ('Wordy', 'Test', 'WORDY', 16, 'many', 2, 5, 5, 5, 1, 1, 1, 8, 0)"));
        ModelCatalogue alike;
        QVERIFY(alike.open(path));

        RecordingPrompt prompt;
        // The prompt is a local object. It is uninstalled before any check, so a failing check
        // that returns early cannot leave it installed.
        UserPrompt::install(&prompt);
        Script s;
        s.searchResult = searchResult;
        s.connectString = searchResult == SearchStep::Found ? "ALIKE" : "";
        s.selectedIndexes = {0, 1};
        s.optionRows = {*alike.model("Wordy", "Test"), typedRow({12, 24, 1, 5, 1, 7, 0, 3, 0, 16, 0})};
        ScriptedDialogs dialogs(s, alike);
        MatrixOption option;
        const bool accepted = RunStartupSequence(option, dialogs);
        UserPrompt::install(nullptr);

        QVERIFY(accepted);
        QCOMPARE(s.shown, shown);
        QCOMPARE(prompt.messages, QStringList{message});
        // The found path ends on Good with 16 inputs; the options path ends on the typed row with
        // 12.
        const int expectedInputs = model == "Good" ? 16 : 12;
        QCOMPARE(option.inputCount, expectedInputs);
        QVERIFY(option.outputCount <= 256);
    }

    void refusedModelWithNobodyToChooseEndsTheStart()
    {
        // The command line names a model whose row is out of bounds.
        const QString path = dir.filePath("one.db");
        // Wide's preset column holds 33, which the refusal text must quote.
        QVERIFY(writeCatalogue(path, "('Wide', 'Test', 'WIDE', 16, 16, 2, 5, 5, 5, 1, 1, 1, 33, 0)"));
        ModelCatalogue one;
        QVERIFY(one.open(path));
        PresetConnection c;
        c.series = "Test";
        c.model = "Wide";
        // A preset start has no dialog in which to choose again, so a refused row ends the start.
        // The reason is kept in dialogs.refusal().
        PresetStartupDialogs dialogs(one, c);
        RecordingPrompt prompt;
        UserPrompt::install(&prompt);
        MatrixOption option;
        QVERIFY(!RunStartupSequence(option, dialogs));
        UserPrompt::install(nullptr);
        QVERIFY(prompt.messages.isEmpty()); // the entry tells it, and exits with 1
        QVERIFY2(dialogs.refusal().contains("column \"preset\" holds 33"), qPrintable(dialogs.refusal()));
    }

    // The command line (or what it remembered) names a model whose row is
    // refused: the reason names the series and the value as stored.
    void refusedRowOfAPresetStartNamesWhatIsStored_data() { refusedRowsTable(); }

    // refusedRowsTable supplies the values and message columns; every row must fail the start with
    // exactly that refusal.
    void refusedRowOfAPresetStartNamesWhatIsStored()
    {
        QFETCH(QString, values);
        QFETCH(QString, message);
        const QString path = dir.filePath("refused.db");
        QVERIFY(writeRefusedCatalogue(path, values));
        ModelCatalogue refused;
        QVERIFY(refused.open(path));
        PresetConnection c;
        c.series = RefusedSeries;
        c.model = RefusedModel;
        PresetStartupDialogs dialogs(refused, c);
        MatrixOption option;
        QVERIFY(!RunStartupSequence(option, dialogs));
        QCOMPARE(dialogs.refusal(), message);
    }

    // The series is cleared and only the saved name, the switcher's own reply, is left. The row
    // must still be found by that name alone.
    void savedModelAfterSearchIsFoundByItsReply()
    {
        OptionIni::setModelSeries("");
        OptionIni::setModelName("CS-6464V");
        PresetStartupDialogs dialogs(catalogue, SavedConnection());
        QCOMPARE(dialogs.chosenRow()->name, QString("CS-6464V"));
    }
};

// No widgets are built, so the run does without a GUI application.
QTEST_GUILESS_MAIN(TestStartupSequence)
#include "tst_startup_sequence.moc"
