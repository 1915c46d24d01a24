// SPDX-License-Identifier: MIT
// The command line an operator types: parsing, the model and series look-up,
// what is remembered, and the real program run without a display. Long
// because each of these is a table of cases over one parser.

#include "catalogue/matrix_option.h"
#include "catalogue_fixtures.h"
#include "link/switcher_link.h"
#include "serial_fixtures.h"
#include "settings/option_ini.h"
#include "setup/device_search_dialog.h"
#include "setup/options_dialog.h"
#include "shell/command_line.h"
#include "shell/preset_startup.h"
#include "shell/startup_sequence.h"
#include "tcp_peer.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

namespace {

// One timeout for every process wait, QTRY poll and signal wait in this file. It only bounds a
// hang, so a passing run never waits it out.
constexpr int Patience = 20000; // ms; loopback, ptys and a start-up answer far sooner

// The console installed in a folder of its own, so that its "Option.ini" is
// a file of the test's.
class InstalledConsole {
public:
    // Copies the built console and the catalogue into a fresh temporary folder. Tests check ok
    // with QVERIFY before they use the copy.
    InstalledConsole()
    {
        // QFile::copy will not overwrite a file, so each instance needs its own new folder. The &&
        // skips the catalogue copy when the program copy fails, and ok stays false either way.
        ok = QFile::copy(MATRIX_CONSOLE, program()) && QFile::copy(MATRIX_CATALOGUE_DB, dir.filePath("MatriOption.db"));
    }
    // stop() kills and reaps a window started by start() while the folder still exists. running is
    // declared after dir, so it is also destroyed first.
    ~InstalledConsole() { stop(); }

    QString program() const { return dir.filePath("matrix-console"); }
    // The installed console keeps Option.ini next to itself. The text-answer tests check that this
    // file is never created.
    QString optionIni() const { return dir.filePath("Option.ini"); }
    QString read(const QString &section, const QString &key) const
    {
        // A key not yet written reads as "None". A QTRY_COMPARE polling lastconect therefore keeps
        // failing until the running console has written it.
        return ProfileFile(optionIni()).read(section, key, "None");
    }

    // Runs it to its end (text answers): exit code, standard output, standard error.
    std::tuple<int, QString, QString> answer(const QStringList &arguments)
    {
        QProcess p;
        // Here the platform is passed as Qt's own -platform argument, ahead of the console's
        // arguments. start() sets it in the environment instead. The program must take this
        // argument out itself, because ParseCommandLine alone rejects "-platform x".
        p.start(program(), QStringList{"-platform", "offscreen"} + arguments);
        // A process still running after Patience is killed so the test can go on. The output read
        // below is whatever it wrote up to then.
        if (!p.waitForFinished(Patience))
            p.kill();
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // Starts the window, which runs until stop(). The platform comes from
    // the environment, so the arguments are the console's alone, as an
    // operator's are: it looks the model up before its window-system start.
    void start(const QStringList &arguments)
    {
        // Any earlier run is killed first, because QProcess will not start again while it is still
        // running.
        stop();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        running.setProcessEnvironment(environment);
        // The window runs until it is killed and nothing reads its output. Both streams go to the
        // null device, and tests see what it did only through Option.ini.
        running.setStandardOutputFile(QProcess::nullDevice());
        running.setStandardErrorFile(QProcess::nullDevice());
        // Returns without waiting. Callers poll the Option.ini keys that the console writes once
        // its connection is open.
        running.start(program(), arguments);
    }
    void stop()
    {
        // Nothing to stop if the window was never started or has already ended.
        if (running.state() == QProcess::NotRunning)
            return;
        running.kill();
        // Waits after the kill, so the process is gone before a new start() or before the folder
        // is removed.
        running.waitForFinished(Patience);
    }

    // Removed together with the instance, so each test gets its own Option.ini and can assert that
    // the file is absent.
    QTemporaryDir dir;
    QProcess running;
    bool ok = false;
};

struct Answer {
    bool ended = false; // by itself, not killed and not crashed
    // Stays -1 only when no exit code could be read.
    int code = -1;
    QString out;
    QString err;
};

// Runs a program as from a terminal with no window system: no DISPLAY, and
// the given Qt platform (none: Qt's own choice, which needs a display).
Answer answerWithoutDisplay(const QString &program, const QStringList &arguments, const QString &platform)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The display variables are removed so that Qt finds no window system. QT_LOGGING_RULES is
    // removed too, because answersNeedNoDisplay compares standard error exactly and a rule from
    // the caller's environment could add lines to it.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_LOGGING_RULES"})
        environment.remove(name);
    // An empty platform leaves QT_QPA_PLATFORM unset, so Qt makes its own choice, as the comment
    // above the function says.
    if (!platform.isEmpty())
        environment.insert("QT_QPA_PLATFORM", platform);
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program, arguments);
    Answer a;
    // ended is true only when the program finished within Patience with a normal exit. A timeout
    // or a crash makes it false.
    a.ended = p.waitForFinished(Patience) && p.exitStatus() == QProcess::NormalExit;
    if (!a.ended)
        p.kill();
    // Reaps a killed process before its code and output are read. When the process has already
    // ended, this returns at once.
    p.waitForFinished(Patience);
    a.code = p.exitCode();
    a.out = QString::fromUtf8(p.readAllStandardOutput());
    a.err = QString::fromUtf8(p.readAllStandardError());
    return a;
}

} // namespace

// init() gives each test function its own Option.ini path under dir. catalogue is the shipped
// catalogue, opened once for every test that looks models up.
class TestCommandLine : public QObject {
    Q_OBJECT

private:
    // Holds each function's Option.ini file and the twins catalogue that modelAndSeries writes.
    QTemporaryDir dir;
    ModelCatalogue catalogue;

    static CommandLineChoice parse(const QStringList &arguments)
    {
        // ParseCommandLine takes an argument list whose first element is the program name, as argv
        // is. The tables therefore list only the operator's own arguments.
        return ParseCommandLine(QStringList{"matrix-console"} + arguments);
    }

private slots:
    // If the catalogue does not open, the whole test case fails with the catalogue's own error
    // text.
    void initTestCase() { QVERIFY2(catalogue.open(MATRIX_CATALOGUE_DB), qPrintable(catalogue.error())); }

    void init()
    {
        // Qt calls init() before each function and before each data row. Each row therefore starts
        // with no Option.ini, and a row never sees keys written by the row before it.
        OptionIni::setPath(dir.filePath(QString("Option-%1.ini").arg(QTest::currentTestFunction())));
        QFile::remove(OptionIni::path());
    }

    void connectionOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("detail");

        // In the rows, 0 is --net, 1 is --com and 2 is --emulate. With --emulate and no --model,
        // the choice carries the model VX-1616AV.
        QTest::newRow("emulate, default model") << QStringList{"--emulate"} << 2 << "VX-1616AV";
        QTest::newRow("net with model") << QStringList{"--net", "127.0.0.1:4001", "--model", "CS-3232AV"} << 0
                                        << "127.0.0.1:4001 CS-3232AV";
        QTest::newRow("com with rate") << QStringList{"--com", "2", "--baud", "115200"} << 1 << "2@115200";
        // Without --baud the rate is 9600. "--com 16" gives comPort 16, so detail reads "16@9600".
        QTest::newRow("com without rate: 9600") << QStringList{"--com", "16"} << 1 << "16@9600";
        // A COM prefix in any letter case is accepted. "COM3" gives port 3, and with no rate the
        // detail is "3@9600".
        QTest::newRow("com written COM3") << QStringList{"--com", "COM3"} << 1 << "3@9600";
        QTest::newRow("com written com12") << QStringList{"--com", "com12", "--baud", "38400"} << 1 << "12@38400";
        QTest::newRow("com written Com16") << QStringList{"--com", "Com16"} << 1 << "16@9600";
        QTest::newRow("slowest rate") << QStringList{"--com", "1", "--baud", "4800"} << 1 << "1@4800";
    }

    void connectionOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, mode);
        QFETCH(QString, detail);
        const CommandLineChoice choice = parse(arguments);
        QVERIFY2(choice.error.isEmpty(), qPrintable(choice.error));
        QVERIFY(choice.connection);
        const PresetConnection &c = *choice.connection;
        QCOMPARE(c.mode, mode);
        // detail is rebuilt in the shape of the mode's row: NET as ip:port model, COM as
        // port@rate, and the emulator's row as the model alone.
        if (mode == ConnectOption::NET)
            QCOMPARE(QString("%1:%2 %3").arg(c.ip).arg(c.netPort).arg(c.model), detail);
        else if (mode == ConnectOption::COM)
            QCOMPARE(QString("%1@%2").arg(c.comPort).arg(c.baudRate), detail);
        else
            QCOMPARE(c.model, detail);
    }

    void noOptionsRunTheNormalStartUp()
    {
        const CommandLineChoice choice = parse({});
        // With no connection in the choice, start-up goes the normal way, through the start-up
        // dialogs.
        QVERIFY(!choice.connection);
        QVERIFY(choice.error.isEmpty());
        QVERIFY(!choice.listModels);
    }

    void reconnectGoesWithAnyStart_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("reconnect");
        // --reconnect is independent of the mode. It is accepted with no connection option at all,
        // and it comes out false when it is absent.
        QTest::newRow("plain start") << QStringList{} << false;
        QTest::newRow("plain start with --reconnect") << QStringList{"--reconnect"} << true;
        QTest::newRow("NET with --reconnect") << QStringList{"--net", "127.0.0.1:4001", "--reconnect"} << true;
        QTest::newRow("COM with --reconnect") << QStringList{"--reconnect", "--com", "3"} << true;
    }

    void reconnectGoesWithAnyStart()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, reconnect);
        const CommandLineChoice choice = parse(arguments);
        QVERIFY2(choice.error.isEmpty(), qPrintable(choice.error));
        QCOMPARE(choice.reconnect, reconnect);
    }

    // says only has to be a part of the error text. Each row pins the one phrase that tells the
    // operator what went wrong.
    void rejectedOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");

        // 57600 is refused while 4800, 9600, 38400 and 115200 are accepted in connectionOptions.
        QTest::newRow("rate the transport does not know") << QStringList{"--com", "1", "--baud", "57600"} << "57600";
        QTest::newRow("rate that is no number") << QStringList{"--com", "1", "--baud", "fast"} << "fast";
        // The port range is 1 to 16. This row and the next test the first value outside each end.
        QTest::newRow("COM17") << QStringList{"--com", "17"} << "from 1 to 16";
        QTest::newRow("COM0") << QStringList{"--com", "0"} << "from 1 to 16";
        QTest::newRow("port that is no number") << QStringList{"--com", "two"} << "\"two\"";
        QTest::newRow("COM17 with letters") << QStringList{"--com", "COM17"} << "from 1 to 16";
        QTest::newRow("letters without a number") << QStringList{"--com", "COM"} << "3 or COM3";
        QTest::newRow("another port name") << QStringList{"--com", "ttyS0"} << "ttyS0";
        QTest::newRow("series without model") << QStringList{"--emulate", "--series", "Castra"} << "give --model";
        QTest::newRow("net without port") << QStringList{"--net", "127.0.0.1"} << "HOST:PORT";
        QTest::newRow("net port beyond 65535") << QStringList{"--net", "127.0.0.1:70000"} << "HOST:PORT";
        QTest::newRow("two modes") << QStringList{"--emulate", "--com", "1"} << "one of";
        QTest::newRow("rate without --com") << QStringList{"--net", "127.0.0.1:1", "--baud", "9600"} << "--com";
        QTest::newRow("model without a connection") << QStringList{"--model", "CS-3232AV"} << "go with";
        QTest::newRow("model list with a connection") << QStringList{"--list-models", "--emulate"} << "starts nothing";
        QTest::newRow("unknown option") << QStringList{"--fast"} << "fast";
        // Qt's own options reach ParseCommandLine as unknown ones. The installed program accepts
        // "-reverse" only because it takes Qt's options out before parsing.
        QTest::newRow("Qt option the application did not take out") << QStringList{"-platform", "x"} << "Unknown";
        QTest::newRow("stray argument") << QStringList{"--emulate", "extra"} << "extra";
        QTest::newRow("profile name with a slash")
            << QStringList{"--emulate", "--profile", "a/b"} << "--profile wants a name";
    }

    void rejectedOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        const CommandLineChoice choice = parse(arguments);
        QVERIFY(!choice.connection);
        QVERIFY(choice.answer.isEmpty());
        QVERIFY2(choice.error.contains(says), qPrintable(choice.error));
        // Every rejected line counts as asking only for text, as help and the version do. The
        // program can then answer without making a window.
        QVERIFY(AsksOnlyForText(QStringList{"matrix-console"} + arguments));
    }

    void helpAndModelList_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // --list-models has no answer text in the choice. It sets listModels instead, and
        // ModelList builds the list from catalogue rows.
        QTest::addColumn<QStringList>("answerHolds"); // empty: no text answer
        QTest::addColumn<bool>("withQtOptions");

        const QStringList help{"--list-models", "remembered in Option.ini", "VX-1616AV of series Vertex",
                               "COM3 (any case)", "--version"};
        QTest::newRow("--help") << QStringList{"--help"} << help << false;
        QTest::newRow("-h") << QStringList{"-h"} << help << false;
        QTest::newRow("--help-all") << QStringList{"--help-all"} << help << true;
        QTest::newRow("--version") << QStringList{"--version"} << QStringList{"matrix-console "} << false;
        // The version request wins over a start given with it and leaves no connection.
        // --list-models together with --emulate is refused instead.
        QTest::newRow("-v, with a start") << QStringList{"-v", "--emulate"} << QStringList{"matrix-console "} << false;
        QTest::newRow("--list-models") << QStringList{"--list-models"} << QStringList{} << false;
    }

    void helpAndModelList()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, answerHolds);
        QFETCH(bool, withQtOptions);
        const CommandLineChoice choice = parse(arguments);
        QVERIFY(!choice.connection);
        QVERIFY(choice.error.isEmpty());
        // Only --help-all asks for Qt's options in the help.
        QCOMPARE(choice.helpWithQtOptions, withQtOptions);
        QCOMPARE(choice.listModels, answerHolds.isEmpty());
        QCOMPARE(choice.answer.isEmpty(), answerHolds.isEmpty());
        for (const QString &part : answerHolds)
            QVERIFY2(choice.answer.contains(part), qPrintable(part + " in\n" + choice.answer));
        QVERIFY(AsksOnlyForText(QStringList{"matrix-console"} + arguments));
        // A real start is not text-only, which shows that AsksOnlyForText does not hold for every
        // argument list.
        QVERIFY(!AsksOnlyForText({"matrix-console", "--emulate"}));
    }

    // Which catalogue row a start on the command line gets, in a catalogue
    // where one name is in two series and one model answers with a reply
    // that is no model's name.
    void modelAndSeries_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("row");     // "Series/name"; empty: refused
        QTest::addColumn<QString>("problem"); // what the refusal says

        QTest::newRow("neither: the default") << QStringList{} << "Vertex/VX-1616AV"
                                              << "";
        QTest::newRow("model in the series named")
            << QStringList{"--series", "Castra", "--model", "CS-3232AV"} << "Castra/CS-3232AV"
            << "";
        // Series and model are matched in any letter case. The chosen row carries the catalogue's
        // own spelling, "Castra/CS-3232AV".
        QTest::newRow("both in other case")
            << QStringList{"--series", "castra", "--model", "cs-3232av"} << "Castra/CS-3232AV"
            << "";
        QTest::newRow("model only, held by Vertex") << QStringList{"--model", "VX-0808V"} << "Vertex/VX-0808V"
                                                    << "";
        QTest::newRow("model only, held by Castra") << QStringList{"--model", "CS-3232AV"} << "Castra/CS-3232AV"
                                                    << "";
        // A model found only in another series is refused, and the message names the series that
        // holds it.
        QTest::newRow("model of another series")
            << QStringList{"--series", "Castra", "--model", "VX-0808V"} << ""
            << "The catalogue has no model \"VX-0808V\" in series \"Castra\"; it is in Vertex.";
        QTest::newRow("unknown series") << QStringList{"--series", "NOPE", "--model", "VX-1616AV"} << ""
                                        << "The catalogue has no series \"NOPE\"; it has Vertex and Castra.";
        QTest::newRow("unknown model") << QStringList{"--model", "NOPE"} << ""
                                       << "The catalogue has no model \"NOPE\" (--list-models shows them).";
        QTest::newRow("unknown model in a known series")
            << QStringList{"--series", "Vertex", "--model", "NOPE"} << ""
            << "The catalogue has no model \"NOPE\" in series \"Vertex\" (--list-models shows them).";
        // A name held by two series is refused unless --series chooses one.
        QTest::newRow("name in two series, no series named")
            << QStringList{"--model", "twin-88"} << ""
            << "Model \"twin-88\" is in the series Vertex and Castra: choose one with --series.";
        QTest::newRow("name in two series, one named")
            << QStringList{"--series", "Castra", "--model", "TWIN-88"} << "Castra/TWIN-88"
            << "";
        // "LAB-REPLY" is not a row name, but it matches the third column of the Castra row named
        // "Lab Unit". That row is chosen.
        QTest::newRow("reply text, no series named") << QStringList{"--model", "LAB-REPLY"} << "Castra/Lab Unit"
                                                     << "";
        QTest::newRow("reply text, its own series")
            << QStringList{"--series", "Castra", "--model", "lab-reply"} << "Castra/Lab Unit"
            << "";
        // Matching on that third column stays inside the named series, so Vertex has no
        // "LAB-REPLY".
        QTest::newRow("reply text of another series' model")
            << QStringList{"--series", "Vertex", "--model", "LAB-REPLY"} << ""
            << "The catalogue has no model \"LAB-REPLY\" in series \"Vertex\" (--list-models shows them).";
    }

    void modelAndSeries()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, row);
        QFETCH(QString, problem);
        const QString path = dir.filePath("twins.db");
        // TWIN-88 is a name in both Vertex and Castra, and the Castra row "Lab Unit" holds
        // LAB-REPLY in its third column. These two rows are what the ambiguity and reply-text
        // cases need.
        QVERIFY(writeCatalogue(path, "('VX-1616AV', 'Vertex', 'VX-1616AV', 16, 16, 2, 5, 5, 5, 1, 1, 1, 16, 1),"
                                     " ('VX-0808V', 'Vertex', 'VX-0808V', 8, 8, 1, 5, 5, 5, 1, 1, 1, 8, 1),"
                                     " ('TWIN-88', 'Vertex', 'TWIN-88', 8, 8, 2, 0, 0, 0, 0, 0, 0, 0, 0),"
                                     " ('CS-3232AV', 'Castra', 'CS-3232AV', 32, 32, 2, 5, 1, 0, 1, 1, 1, 32, 1),"
                                     " ('TWIN-88', 'Castra', 'TWIN-88C', 8, 8, 1, 0, 0, 0, 0, 0, 0, 4, 0),"
                                     " ('Lab Unit', 'Castra', 'LAB-REPLY', 4, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0)"));
        // A catalogue of its own for this test, so the shared one stays as the other tests expect
        // it.
        ModelCatalogue twins;
        QVERIFY(twins.open(path));

        // --emulate is added because --model without a connection is refused ("model without a
        // connection").
        const CommandLineChoice choice = parse(QStringList{"--emulate"} + arguments);
        QVERIFY2(choice.error.isEmpty(), qPrintable(choice.error));
        // NamedModelProblem and chosenRow must agree row by row. The problem is empty exactly when
        // a row is chosen, and when no row is chosen the text says why.
        QCOMPARE(NamedModelProblem(twins, choice), problem);
        const std::optional<CatalogueRow> chosen = PresetStartupDialogs(twins, *choice.connection).chosenRow();
        QCOMPARE(chosen ? chosen->series + "/" + chosen->name : QString(), row);
        if (chosen) // what a start remembers is the row's own series
            QCOMPARE(RememberedFor(*choice.connection, *chosen).series, chosen->series);
    }

    void modelListShowsSizeAndCapabilities()
    {
        const CatalogueRow wide{.name = "VX-1608AV",
                                .series = "Vertex",
                                .input = 16,
                                .output = 8,
                                .av = 2,
                                .power = 5,
                                .fan = 1,
                                .temp = 7,
                                .dsvp = 1,
                                .preset = 8};
        const CatalogueRow audio{
            .name = "CS-0402A", .series = "Castra", .input = 4, .output = 2, .time = 1, .limTemp = 1, .uBaudrate = 1};
        // The list ends with a newline, and SkipEmptyParts drops the empty piece after it. Three
        // lines remain: the header and one line for each row.
        const QStringList lines = ModelList({wide, audio}).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        // Cells are separated by two or more spaces. This keeps cells such as "5 cases" and "Input
        // timing", which hold single spaces, whole.
        auto words = [&](int line) { return lines[line].split(QRegularExpression("  +")); };
        QCOMPARE(words(0), QStringList({"Series", "Model", "Size", "Signals", "Power", "Fans", "Temps", "Input timing",
                                        "Clock", "Ceiling temp", "Presets", "Rate choice"}));
        // The size is input x output, so 16 and 8 give "16x8". preset 8 gives "8", and a row with
        // no presets shows "0".
        QCOMPARE(words(1), QStringList({"Vertex", "VX-1608AV", "16x8", "AV", "5 cases", "single", "-", "yes", "no",
                                        "no", "8", "no"}));
        // The audio row sets time, limTemp and uBaudrate, which turn Clock, Ceiling temp and Rate
        // choice to "yes". With no av set, Signals reads "audio".
        QCOMPARE(words(2),
                 QStringList({"Castra", "CS-0402A", "4x2", "audio", "-", "-", "-", "no", "yes", "yes", "0", "yes"}));
        // Columns line up.
        QCOMPARE(lines[1].indexOf("16x8"), lines[0].indexOf("Size"));
        QCOMPARE(lines[2].indexOf("4x2"), lines[0].indexOf("Size"));
    }

    void rememberedKeys_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("keys"); // baudrate, PortNo, port, IP, type, name, lastconect

        // The file already holds a COM and a NET connection; a start keeps the other mode's keys.
        QTest::newRow("NET start keeps the COM keys")
            << QStringList{"--net", "10.0.0.9:5000", "--series", "castra", "--model", "cs-3232av"}
            << QStringList{"38400", "3", "5000", "10.0.0.9", "Castra", "CS-3232AV", "0"};
        QTest::newRow("COM start keeps the NET keys")
            << QStringList{"--com", "5", "--baud", "115200", "--model", "VX-0808V"}
            << QStringList{"115200", "5", "4001", "192.168.1.20", "Vertex", "VX-0808V", "1"};
        // The emulator writes only its model, its series and lastconect "2". The seed's COM keys
        // and NET keys both stay.
        QTest::newRow("emulator start keeps both")
            << QStringList{"--emulate"}
            << QStringList{"38400", "3", "4001", "192.168.1.20", "Vertex", "VX-1616AV", "2"};
    }

    // The seven keys the options dialog's Ok writes, as a command-line start writes them.
    void rememberedKeys()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, keys);
        // Seeds the file as an earlier COM connection, with NET keys already present, before the
        // start under test writes over it.
        OptionIni::rememberConnection({"38400", "3", "4001", "192.168.1.20", "Vertex", "VX-0404A", ConnectOption::COM});
        const PresetConnection c = *parse(arguments).connection;
        PresetStartupDialogs dialogs(catalogue, c);
        QVERIFY(dialogs.chosenRow());
        // RememberedFor takes its series and name from the chosen catalogue row, not from the
        // typed text. This is how "cs-3232av" becomes "CS-3232AV".
        OptionIni::rememberConnection(RememberedFor(c, *dialogs.chosenRow()));
        QCOMPARE(
            QStringList({OptionIni::comBaudrate(), OptionIni::comPortNo(), OptionIni::netPort(), OptionIni::netIp(),
                         OptionIni::modelSeries(), OptionIni::modelName(), OptionIni::lastConnect()}),
            keys);
    }

    void rememberedOnlyOnceOpen_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<int>("comPort");
        QTest::addColumn<bool>("remembered");

        QTest::newRow("NET, switcher accepts") << 0 << true << 1 << true;
        QTest::newRow("NET, connection refused") << 0 << false << 1 << false;
        QTest::newRow("COM, no such device") << 1 << false << 4 << false;
        QTest::newRow("emulator") << 2 << false << 1 << true;
    }

    void rememberedOnlyOnceOpen()
    {
        QFETCH(int, mode);
        QFETCH(bool, listening);
        QFETCH(int, comPort);
        QFETCH(bool, remembered);
        // COM4 is mapped to a path in dir that is never created, so the "no such device" row fails
        // to open.
        mapComPort(4, dir.filePath("ttyGone"));
        QTcpServer server;
        // Listening and then closing yields a local port that nothing answers on, which gives the
        // refused NET row.
        server.listen(QHostAddress::LocalHost);
        const quint16 port = server.serverPort();
        if (!listening)
            server.close();

        SwitcherLink transport(nullptr);
        const bool opened = transport.Open(ConnectOption::Mode(mode), "127.0.0.1", port, 9600, comPort);
        const OptionIni::RememberedConnection connection{
            "9600",      QString::number(comPort), QString::number(port), "127.0.0.1", "Castra",
            "CS-3232AV", ConnectOption::Mode(mode)};
        // Nothing is written unless the link opens. For NET the link opens only once the
        // connection has settled, so the test waits for that before it reads.
        RememberOnceOpen(transport, ConnectOption::Mode(mode), connection);
        if (mode == ConnectOption::NET) {
            QVERIFY(opened); // connecting has only begun
            // Connected or back to unconnected: either way the attempt is over, and Option.ini
            // holds its final answer.
            auto settled = [&] {
                const auto state = transport.switcherConnection().state();
                return state == QAbstractSocket::ConnectedState || state == QAbstractSocket::UnconnectedState;
            };
            QTRY_VERIFY_WITH_TIMEOUT(settled(), Patience);
        }
        // init() removed the file, so a connection that never opened leaves both keys reading
        // "None".
        QCOMPARE(OptionIni::lastConnect(), remembered ? QString::number(mode) : QString("None"));
        QCOMPARE(OptionIni::modelName(), remembered ? QString("CS-3232AV") : QString("None"));
    }

    // After a start on the command line, a plain start comes up on what it used.
    void plainStartUsesWhatWasRemembered()
    {
        const PresetConnection given =
            *parse({"--net", "127.0.0.1:4001", "--series", "Castra", "--model", "CS-6464V"}).connection;
        // Writes what a --net start would remember, with the series and name taken from the
        // catalogue row.
        OptionIni::rememberConnection(RememberedFor(given, *catalogue.model("CS-6464V", "Castra")));

        PresetStartupDialogs dialogs(catalogue, SavedConnection());
        MatrixOption option;
        // The plain start reads the saved connection, and RunStartupSequence fills option from it.
        QVERIFY(RunStartupSequence(option, dialogs));
        QCOMPARE(option.connect.mode, int(ConnectOption::NET));
        QCOMPARE(option.connect.ip, QString("127.0.0.1"));
        QCOMPARE(option.connect.netPort, 4001);
        QCOMPARE(option.matrixName, QString("CS-6464V"));
        // 64 inputs come from the catalogue row of CS-6464V, not from the command line. The model
        // is looked up again on the plain start.
        QCOMPARE(option.inputCount, 64);
    }

    // What an operator sees on a terminal: no window, a clear message, exit code 2.
    void consoleAnswersInText_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        // Errors leave standard output empty and exit with code 2. Help and the list exit with 0
        // on standard output.
        QTest::newRow("rate 57600") << QStringList{"--com", "1", "--baud", "57600"} << 2 << ""
                                    << "57600";
        QTest::newRow("COM17") << QStringList{"--com", "17"} << 2 << ""
                               << "from 1 to 16";
        QTest::newRow("unknown option") << QStringList{"--fast"} << 2 << ""
                                        << "fast";
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--list-models"
                              << "";
        QTest::newRow("help with Qt's options") << QStringList{"--help-all"} << 0 << "--platform"
                                                << "";
        QTest::newRow("model list") << QStringList{"--list-models"} << 0 << "CS-256256AV  256x256"
                                    << "";
        // "-reverse" is Qt's own option placed after the console's. The program takes it out and
        // still prints the list.
        QTest::newRow("Qt's own option after ours")
            << QStringList{"--list-models", "-reverse"} << 0 << "VX-1608AV    16x8"
            << "";
    }

    void consoleAnswersInText()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        InstalledConsole console;
        QVERIFY(console.ok);
        const auto [code, stdOut, stdErr] = console.answer(arguments);
        QCOMPARE(code, exitCode);
        QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        // A text answer never writes Option.ini, whatever the outcome.
        QVERIFY(!QFile::exists(console.optionIni()));
    }

    // From a terminal with no window system: a wrong argument is one line on
    // standard error and exit code 2, the version a line on standard output;
    // no window, no Option.ini, and nothing that waits for an answer.
    void answersNeedNoDisplay_data()
    {
        QTest::addColumn<bool>("simulator"); // else the console
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM; empty: unset
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        // Whole lines with their newline: answersNeedNoDisplay compares the two streams exactly,
        // not by a part of them.
        const QString noModel = "The catalogue has no model \"NOPE\" (--list-models shows them).\n";
        QTest::newRow("unknown model") << false << QStringList{"--emulate", "--model", "NOPE"} << "" << 2 << ""
                                       << noModel;
        // Here "xcb" is set and there is no DISPLAY. The row passes only if the console answers
        // before its window-system start.
        QTest::newRow("unknown model, platform xcb")
            << false << QStringList{"--net", "127.0.0.1:9", "--model", "NOPE"} << "xcb" << 2 << "" << noModel;
        QTest::newRow("unknown model, -platform offscreen")
            << false << QStringList{"-platform", "offscreen", "--emulate", "--model", "NOPE"} << "" << 2 << ""
            << noModel;
        QTest::newRow("unknown series") << false << QStringList{"--emulate", "--series", "NOPE", "--model", "VX-1616AV"}
                                        << "" << 2 << ""
                                        << "The catalogue has no series \"NOPE\"; it has Vertex and Castra.\n";
        QTest::newRow("model of another series")
            << false << QStringList{"--emulate", "--series", "Castra", "--model", "VX-0808V"} << "xcb" << 2 << ""
            << "The catalogue has no model \"VX-0808V\" in series \"Castra\"; it is in Vertex.\n";
        QTest::newRow("series without model")
            << false << QStringList{"--emulate", "--series", "Castra"} << "" << 2 << ""
            << "--series names the series of --model: give --model too.\n";
        QTest::newRow("port 17") << false << QStringList{"--com", "COM17"} << "" << 2 << ""
                                 << "--com wants a port number from 1 to 16 (3 or COM3), not \"COM17\".\n";
        // MATRIX_VERSION is a string literal joined to the text at compile time.
        QTest::newRow("console version") << false << QStringList{"--version"} << "" << 0
                                         << "matrix-console " MATRIX_VERSION "\n"
                                         << "";
        QTest::newRow("console version, platform xcb")
            << false << QStringList{"--version"} << "xcb" << 0 << "matrix-console " MATRIX_VERSION "\n"
            << "";
        // The simulator is run from its own build path. The console copy is made only so the check
        // on Option.ini below has a folder.
        QTest::newRow("simulator version")
            << true << QStringList{"--version"} << "" << 0 << "matrix-switcher-sim " MATRIX_VERSION "\n"
            << "";
    }

    void answersNeedNoDisplay()
    {
        QFETCH(bool, simulator);
        QFETCH(QStringList, arguments);
        QFETCH(QString, platform);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        InstalledConsole console;
        QVERIFY(console.ok);
        const Answer a =
            answerWithoutDisplay(simulator ? QString(MATRIX_SIM_PROGRAM) : console.program(), arguments, platform);
        // On a hang or a crash, standard error becomes the failure message.
        QVERIFY2(a.ended, qPrintable(a.err));
        QCOMPARE(a.code, exitCode);
        QCOMPARE(a.out, out);
        QCOMPARE(a.err, err);
        QVERIFY(!QFile::exists(console.optionIni()));
    }

    // As a new user would: a --net start, then a plain start whose options
    // dialog comes up on the same switcher.
    void consoleRemembersANetStart()
    {
        InstalledConsole console;
        QVERIFY(console.ok);
        TcpPeer switcher;
        // TcpPeer accepts the connection. Without that, nothing would be remembered (see
        // rememberedOnlyOnceOpen).
        console.start({"--net", switcher.address(), "--series", "castra", "--model", "cs-3232av"});
        // lastconect "0" appears only after the link has opened, so the console's start is polled
        // through the file.
        QTRY_COMPARE_WITH_TIMEOUT(console.read("Matrix", "lastconect"), QString("0"), Patience);
        QCOMPARE(console.read("NET", "IP"), QString("127.0.0.1"));
        QCOMPARE(console.read("NET", "port"), QString::number(switcher.port()));
        QCOMPARE(console.read("Matrix", "type"), QString("Castra"));
        QCOMPARE(console.read("Matrix", "name"), QString("CS-3232AV"));
        // The window is gone before this test reads the same file through OptionsDialog.
        console.stop();

        // The plain start's options dialog, on what that start wrote.
        OptionIni::setPath(console.optionIni());
        OptionsDialog next(catalogue);
        // The checked radio box and the four fields are what this dialog shows for the remembered
        // NET connection.
        QVERIFY(next.findChild<QRadioButton *>("bsSkinCheckRadioBox2")->isChecked());
        QCOMPARE(next.findChild<QLineEdit *>("Edit1")->text(), QString::number(switcher.port()));
        QCOMPARE(next.findChild<QLineEdit *>("Edit2")->text(), QString("127.0.0.1"));
        QCOMPARE(next.findChild<QComboBox *>("bsSkinComboBox3")->currentText(), QString("Castra"));
        QCOMPARE(next.findChild<QComboBox *>("bsSkinComboBox4")->currentText(), QString("CS-3232AV"));
    }

    // After a --com start, a plain start's device search finds the switcher
    // on that port first.
    void consoleRemembersAComStart()
    {
        // Without socat the test is skipped rather than failed.
        if (!haveSocat())
            QSKIP("socat is not installed");
        InstalledConsole console;
        QVERIFY(console.ok);
        // This test's own "Option.ini" is the installed console's: the COM
        // numbers mapped here are the ones both use.
        OptionIni::setPath(console.optionIni());
        // Made in the console's own folder. End a is mapped as COM5 for the console, and end b is
        // the switcher's side.
        PtyPair line(console.dir.path());
        QVERIFY(line.ready());
        mapComPort(5, line.a);

        console.start({"--com", "5", "--baud", "115200", "--series", "Castra", "--model", "CS-6464V"});
        // "1" is written only once COM5 has opened, so the start is polled through lastconect.
        QTRY_COMPARE_WITH_TIMEOUT(console.read("Matrix", "lastconect"), QString("1"), Patience);
        QCOMPARE(console.read("COM", "PortNo"), QString("5"));
        QCOMPARE(console.read("COM", "baudrate"), QString("115200"));
        QCOMPARE(console.read("Matrix", "name"), QString("CS-6464V"));
        console.stop();

        // Only COM5 leads anywhere, so the machine's own ports stay out of it.
        for (int comPort = 1; comPort <= 16; ++comPort)
            if (comPort != 5)
                mapComPort(comPort, line.b + "-absent");
        // Answers the search's model question on the other end of the line, with the model name
        // and a CR LF.
        ModelQueryPeer switcherEnd(line.b);
        QVERIFY(switcherEnd.open());
        switcherEnd.answer = [] { return QByteArray("CS-6464V\r\n"); };
        DeviceSearchDialog search(catalogue);
        // The dialog ends by itself when its search is done, and finished is the signal waited
        // for.
        QSignalSpy finished(&search, &QDialog::finished);
        search.show();
        QVERIFY(finished.wait(Patience));
        // Port 5 is the only one that answers, so Found on port 5 shows the search reached the
        // remembered port. connectString is the reply text.
        QCOMPARE(search.outcome().searchResult, int(SearchOutcome::Found));
        QCOMPARE(search.outcome().foundPort, 5);
        QCOMPARE(search.outcome().connectString, QString("CS-6464V"));
    }
};

QTEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
