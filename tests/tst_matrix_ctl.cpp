// SPDX-License-Identifier: MIT
// matrix-ctl as a script runs it: against the switcher simulator over
// loopback TCP and its pseudo-terminal, against a peer that never answers,
// and with wrong arguments and bad files; and the profiles it shares with
// the console.

#include "console/routing_file.h"
#include "settings/option_ini.h"
#include "settings/settings_profile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every wait in this file on a child process, the simulator or a socket is bounded by this, so a
// run that hangs fails its test instead of stalling the whole suite.
constexpr int Patience = 30000; // ms; the machine may be loaded

// The simulator is always started as this model and series, and the status, routing-file and error
// texts below expect these exact strings, including the "16 x 16" and "1 to 16" that follow from
// this model.
const QString Model = "VX-1616AV";
const QString Series = "Vertex";

// A code of -1 means the run did not end normally, either killed after Patience or crashed, so it
// can never be mistaken for the 0, 1 or 2 that the tests compare against.
struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

// Runs matrix-ctl to its end.
Outcome ctl(const QStringList &arguments)
{
    // Runs synchronously with no event loop; both streams are read only after the process has
    // ended and are decoded as UTF-8.
    QProcess process;
    process.start(MATRIX_CTL, arguments);
    if (!process.waitForFinished(Patience))
        process.kill();
    // The exit code is used only after a normal exit, because after a kill QProcess has no
    // meaningful code to give.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// The simulator as an operator starts it; what it prints tells where it answers.
class Simulator {
public:
    // Terminating and waiting here means each test's simulator is gone by the time the next test
    // starts its own.
    ~Simulator()
    {
        process.terminate();
        process.waitForFinished(Patience);
    }

    bool start(const QStringList &arguments)
    {
        process.start(MATRIX_SIM_PROGRAM, QStringList{"--model", Model, "--series", Series} + arguments);
        // MultilineOption lets ^ and $ match at each line of the accumulated text, and only the
        // digits after the last colon are captured as the port.
        static const QRegularExpression listening("^Listening on [^ ]+:(\\d+)$", QRegularExpression::MultilineOption);
        static const QRegularExpression terminal("^Pseudo-terminal: (\\S+)$", QRegularExpression::MultilineOption);
        return QTest::qWaitFor(
            [&] {
                // Output is accumulated and the patterns are re-run on all of it, because a line
                // may arrive split across several reads.
                output += process.readAllStandardOutput();
                const QString text = QString::fromLocal8Bit(output);
                if (const QRegularExpressionMatch m = listening.match(text); m.hasMatch())
                    port = quint16(m.captured(1).toUInt());
                if (const QRegularExpressionMatch m = terminal.match(text); m.hasMatch())
                    pty = m.captured(1);
                // A simulator that printed its address and then exited does not count as started.
                return process.state() == QProcess::Running && (port != 0 || !pty.isEmpty());
            },
            Patience);
    }

    // These are read directly by the tests. port stays 0 until a listening line is seen, and pty
    // stays empty until a terminal line is seen.
    QProcess process;
    QByteArray output;
    quint16 port = 0;
    QString pty;
};

// A profile of the console's beside matrix-ctl (where a build keeps its
// settings), removed afterwards.
class Profile {
public:
    // The folder is whatever SettingsProfile::folderFor gives for the name, given an Option.ini
    // path beside the matrix-ctl binary. The bytes are written verbatim, with CR LF endings as the
    // tests supply them. If the file cannot be opened, the folder is left without it and no error
    // is raised.
    Profile(const QString &name, const QByteArray &optionIni)
        : folder(SettingsProfile::folderFor(name, QFileInfo(MATRIX_CTL).dir().filePath("Option.ini")))
    {
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath("Option.ini"));
        if (file.open(QIODevice::WriteOnly))
            file.write(optionIni);
    }
    // Removes the whole folder, including any port-names files a test adds after construction.
    ~Profile() { QDir(folder).removeRecursively(); }

    QString folder;
};

// If the output is not a JSON object, the result is an empty object, so a failure shows up later
// as a comparison against 0 or an empty string rather than here.
QJsonObject statusOf(const QStringList &connection)
{
    const Outcome status = ctl(connection + QStringList{"status", "--json"});
    return QJsonDocument::fromJson(status.out.toUtf8()).object();
}

// Maps each output to its (video, audio) pair, e.g. {"output": 2, "video": 9, "audio": 9} becomes
// 2 → (9, 9). A repeated output keeps its last entry, and a missing field reads as 0.
QMap<int, QPair<int, int>> routesIn(const QJsonObject &object)
{
    QMap<int, QPair<int, int>> routes;
    for (const QJsonValue &route : object.value("routes").toArray())
        routes.insert(route["output"].toInt(), {route["video"].toInt(), route["audio"].toInt()});
    return routes;
}

} // namespace

class TestMatrixCtl : public QObject {
    Q_OBJECT
private slots:
    void wrongArgumentsEndWithCodeTwo_data();
    void wrongArgumentsEndWithCodeTwo();
    void badFilesEndWithCodeTwoNamingTheFile_data();
    void badFilesEndWithCodeTwoNamingTheFile();
    void silentPeerEndsWithCodeOneNamingTheCommand();
    void refusedCommandEndsWithCodeOne();
    void snapshotSavedChangedAndAppliedComesBack_data();
    void snapshotSavedChangedAndAppliedComesBack();
    void commandsAnswerAsTheSwitcherDoes();
    void watchPrintsAChangeMadeByAnotherClient();
    void profilesKeepTheirOwnSettings();
    void helpAndVersionAreForHelp2man();
};

// Each row pairs a command line with a piece of text that must appear in standard error, and every
// row must end with exit code 2.
void TestMatrixCtl::wrongArgumentsEndWithCodeTwo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no command") << QStringList{"--emulate"} << "Give a command";
    QTest::newRow("unknown command") << QStringList{"--emulate", "reboot"} << "Unknown command \"reboot\"";
    QTest::newRow("route without an output")
        << QStringList{"--emulate", "route", "3"} << "Usage: matrix-ctl route IN OUT...";
    QTest::newRow("--json with route") << QStringList{"--emulate", "route", "3", "1", "--json"}
                                       << "--json goes with status.";
    QTest::newRow("--dry-run with snapshot save")
        << QStringList{"--emulate", "snapshot", "save", "x.json", "--dry-run"} << "--dry-run goes with snapshot apply.";
    QTest::newRow("timeout not a number")
        << QStringList{"--emulate", "--timeout", "soon", "status"} << "--timeout wants seconds";
    QTest::newRow("unknown model") << QStringList{"--emulate", "--model", "XX-0000", "status"}
                                   << "The catalogue has no model \"XX-0000\" (matrix-ctl models shows them).";
    // VX-1616AV has 16 outputs, so 17 is the first number past the range that the message names.
    QTest::newRow("output beyond the switcher's") << QStringList{"--emulate", "--model", Model, "route", "3", "17"}
                                                  << "Output \"17\" is not a number from 1 to 16.";
    QTest::newRow("audio on a video-only switcher")
        << QStringList{"--emulate", "--model", "CS-6464V", "route", "3", "1", "--audio"} << "switches video only";
    // A name containing a path separator is refused before any connection is attempted.
    QTest::newRow("bad profile name") << QStringList{"--profile", "../x", "status"} << "--profile wants a name";
}

void TestMatrixCtl::wrongArgumentsEndWithCodeTwo()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Outcome outcome = ctl(arguments);
    QCOMPARE(outcome.code, 2);
    // The message may appear anywhere in standard error; on failure the whole stream is printed.
    QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
}

// Each row holds a file's bytes and the text expected right after the file's path in the error.
void TestMatrixCtl::badFilesEndWithCodeTwoNamingTheFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("not JSON") << QByteArray("{\n  \"format\": 1,\n  oops\n}")
                              << ": line 3, column 4: unterminated object";
    QTest::newRow("routes missing")
        << QByteArray(R"({"format": 1, "model": "VX-1616AV", "series": "Vertex", "inputs": 16, "outputs": 16})")
        << ": field \"routes\": missing";
    // The file's inputs, outputs and model disagree with the switcher's, and the message must
    // describe both sides.
    QTest::newRow("another model")
        << QByteArray(
               R"({"format": 1, "model": "CS-3232AV", "series": "Castra", "inputs": 32, "outputs": 32, "routes": []})")
        << ": The routing file is for Castra CS-3232AV (32 x 32, video and audio), but this switcher is Vertex "
           "VX-1616AV (16 x 16, video and audio).";
}

void TestMatrixCtl::badFilesEndWithCodeTwoNamingTheFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString path = folder.filePath("show.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // The same bad file is given to both apply and diff, so both commands must report it the same
    // way: code 2, with standard error starting with the path itself.
    for (const char *what : {"apply", "diff"}) {
        const Outcome outcome = ctl({"--emulate", "--model", Model, "snapshot", what, path});
        QCOMPARE(outcome.code, 2);
        QVERIFY2(outcome.err.startsWith(path + message), qPrintable(outcome.err));
    }
    // A file that does not exist also ends with code 2 and the path prefix; the rest of that
    // message is not pinned.
    const Outcome missing = ctl({"--emulate", "--model", Model, "snapshot", "apply", folder.filePath("none.json")});
    QCOMPARE(missing.code, 2);
    QVERIFY(missing.err.startsWith(folder.filePath("none.json") + ": "));
}

void TestMatrixCtl::silentPeerEndsWithCodeOneNamingTheCommand()
{
    // Takes the connection and never answers.
    QTcpServer silent;
    // The server is never asked for the pending connection and writes nothing, so the client gets
    // a link but no reply.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QProcess process;
    // A half-second timeout keeps the wait short, and the expected message echoes both that value
    // and the command's wire text "Status.".
    process.start(MATRIX_CTL, {"--net", QString("127.0.0.1:%1").arg(silent.serverPort()), "--model", Model, "--timeout",
                               "0.5", "status"});
    QVERIFY(process.waitForFinished(Patience));
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()).trimmed(),
             QString("status (\"Status.\"): no answer from 127.0.0.1:%1 within 0.5 s.").arg(silent.serverPort()));

    // Nobody there at all.
    const quint16 closed = silent.serverPort();
    silent.close();
    const Outcome refused = ctl({"--net", QString("127.0.0.1:%1").arg(closed), "--timeout", "2", "lock"});
    QCOMPARE(refused.code, 1);
    QVERIFY2(refused.err.startsWith("Cannot connect: "), qPrintable(refused.err));
}

void TestMatrixCtl::refusedCommandEndsWithCodeOne()
{
    // "--listen 0" lets the system choose a free port, which Simulator::start reads back from the
    // printed line.
    Simulator sim;
    QVERIFY(sim.start({"--listen", "0"}));
    const QStringList net{"--net", QString("127.0.0.1:%1").arg(sim.port), "--model", Model};
    const Outcome outcome = ctl(net + QStringList{"send", "Bogus."});
    QCOMPARE(outcome.code, 1);
    QCOMPARE(outcome.out, "Command Invalid!\n"); // the reply lines are printed all the same
    // Exit code 1 marks a command the switcher refused, as distinct from the code 2 used for bad
    // arguments and files.
    QCOMPARE(outcome.err, "send \"Bogus.\": the switcher answered \"Command Invalid!\".\n");
}

void TestMatrixCtl::snapshotSavedChangedAndAppliedComesBack_data()
{
    // The same scenario runs once over TCP with an explicit address and model, and once over the
    // simulator's pseudo-terminal with everything taken from a profile's Option.ini.
    QTest::addColumn<bool>("overPty");
    QTest::newRow("TCP") << false;
    QTest::newRow("pseudo-terminal, through a profile") << true;
}

void TestMatrixCtl::snapshotSavedChangedAndAppliedComesBack()
{
    QFETCH(bool, overPty);
    Simulator sim;
    QVERIFY(sim.start(overPty ? QStringList{"--pty"} : QStringList{"--listen", "0"}));
    std::unique_ptr<Profile> profile;
    QStringList connection;
    if (overPty) {
        // PortNo=9 selects the COM9 entry of [Ports], and that entry is set to the simulator's
        // pseudo-terminal path.
        profile =
            std::make_unique<Profile>("tst-ctl-pty", "[Matrix]\r\nlastconect=1\r\nname=VX-1616AV\r\ntype=Vertex\r\n"
                                                     "[COM]\r\nPortNo=9\r\nbaudrate=115200\r\n[Ports]\r\nCOM9=" +
                                                         sim.pty.toLocal8Bit() + "\r\n");
        connection = {"--profile", "tst-ctl-pty"};
    } else {
        connection = {"--net", QString("127.0.0.1:%1").arg(sim.port), "--model", Model};
    }
    QTemporaryDir folder;
    const QString path = folder.filePath("show.json");

    // The simulator starts with input n on output n.
    const Outcome saved = ctl(connection + QStringList{"snapshot", "save", path});
    QVERIFY2(saved.code == 0, qPrintable(saved.err));
    const RoutingFileRead file = ReadRoutingFile(path);
    QVERIFY2(file.snapshot, qPrintable(file.problem));
    // With input n on output n, the snapshot has 16 entries and the fifth one carries video 5.
    QCOMPARE(int(file.snapshot->routes.size()), 16);
    QCOMPARE(file.snapshot->routes[4].video, 5);

    // Input 9 goes to outputs 1 to 3 on both signals, input 5's audio goes to output 5, and output
    // 16's video is closed. The expected results are 2 → (9, 9), 5 → (5, 12) and 16 → (0, 16).
    QCOMPARE(ctl(connection + QStringList{"route", "9", "1", "2", "3"}).code, 0);
    QCOMPARE(ctl(connection + QStringList{"route", "12", "5", "--audio"}).code, 0);
    QCOMPARE(ctl(connection + QStringList{"close", "16", "--video"}).code, 0);
    QMap<int, QPair<int, int>> changed = routesIn(statusOf(connection));
    QCOMPARE(changed.value(2), qMakePair(9, 9));
    QCOMPARE(changed.value(5), qMakePair(5, 12));
    QCOMPARE(changed.value(16), qMakePair(0, 16));

    const Outcome diff = ctl(connection + QStringList{"snapshot", "diff", path});
    QCOMPARE(diff.code, 0);
    // Six lines for outputs 1 to 3 (two signals each), one for output 5's audio and one for output
    // 16's video make 8.
    QCOMPARE(diff.out.count('\n'), 8); // outputs 1-3 both signals, 5 audio, 16 video

    // --dry-run prints the Take and sends nothing.
    const Outcome dry = ctl(connection + QStringList{"snapshot", "apply", path, "--dry-run"});
    QCOMPARE(dry.code, 0);
    // Only outputs that differ get a command. In "5B3." from the watch test below, input 5 goes to
    // output 3 on both signals, so "5A5." is audio only and "16V16." is video only.
    QCOMPARE(dry.out, "1B1.\n2B2.\n3B3.\n5A5.\n16V16.\n");
    // The routing is compared with the state just before the dry run, to show that nothing reached
    // the switcher.
    QCOMPARE(routesIn(statusOf(connection)), changed);

    const Outcome applied = ctl(connection + QStringList{"snapshot", "apply", path});
    QVERIFY2(applied.code == 0, qPrintable(applied.err));
    const QJsonObject after = statusOf(connection);
    QCOMPARE(after.value("model").toString(), Model);
    // Every saved route must come back on both signals, and the final diff must then print nothing
    // at all.
    for (const RoutingSnapshot::Route &route : file.snapshot->routes)
        QCOMPARE(routesIn(after).value(route.output), qMakePair(route.video, route.audio));
    QVERIFY(ctl(connection + QStringList{"snapshot", "diff", path}).out.isEmpty());
}

void TestMatrixCtl::commandsAnswerAsTheSwitcherDoes()
{
    Simulator sim;
    QVERIFY(sim.start({"--listen", "0"}));
    const QStringList net{"--net", QString("127.0.0.1:%1").arg(sim.port), "--model", Model};
    // Preset 2 is saved while output 2 carries input 2. After input 7 is routed there, recalling
    // the preset must bring back (2, 2).
    QCOMPARE(ctl(net + QStringList{"preset", "name", "2", "Stage"}).code, 0);
    QCOMPARE(ctl(net + QStringList{"preset", "save", "2"}).code, 0);
    QCOMPARE(ctl(net + QStringList{"route", "7", "2"}).code, 0);
    QCOMPARE(ctl(net + QStringList{"preset", "recall", "2"}).code, 0);
    QCOMPARE(routesIn(statusOf(net)).value(2), qMakePair(2, 2));
    const Outcome list = ctl(net + QStringList{"preset", "list"});
    QCOMPARE(list.code, 0);
    // Each preset is listed on its own line as its number, two blanks and its name.
    QVERIFY2(list.out.contains(QRegularExpression("^ 2  Stage$", QRegularExpression::MultilineOption)),
             qPrintable(list.out));
    QCOMPARE(ctl(net + QStringList{"lock"}).code, 0);
    QCOMPARE(ctl(net + QStringList{"unlock"}).code, 0);
    // A raw command is passed through, and the switcher's reply line is printed as it comes.
    const Outcome sent = ctl(net + QStringList{"send", "/:BellOff;"});
    QCOMPARE(sent.code, 0);
    QCOMPARE(sent.out, "Bell Off!\n");
    const Outcome text = ctl(net + QStringList{"status"});
    QCOMPARE(text.code, 0);
    QVERIFY2(text.out.startsWith("Vertex VX-1616AV, 16 inputs x 16 outputs, at 127.0.0.1:"), qPrintable(text.out));
    QVERIFY(text.out.contains("Output  Video  Audio\n     1      1      1\n"));
}

void TestMatrixCtl::watchPrintsAChangeMadeByAnotherClient()
{
    Simulator sim;
    QVERIFY(sim.start({"--listen", "0"}));
    const QStringList net{"--net", QString("127.0.0.1:%1").arg(sim.port), "--model", Model};
    QProcess watch;
    // watch runs in the background, polling every 0.3 s. The test first waits for its initial
    // status event, so the later change happens while it is already watching.
    watch.start(MATRIX_CTL, net + QStringList{"watch", "--interval", "0.3"});
    QByteArray printed;
    QVERIFY(QTest::qWaitFor(
        [&] {
            printed += watch.readAllStandardOutput();
            return printed.contains("\"event\":\"status\"");
        },
        Patience));

    // Another client of the simulator changes a route and locks the panel.
    QTcpSocket other;
    other.connectToHost(QHostAddress::LocalHost, sim.port);
    QVERIFY(other.waitForConnected(Patience));
    // Another connection sends input 5 to output 3 on both signals, so the expected event shows
    // video and audio 5, with the previous video 3.
    other.write("5B3.");
    QVERIFY(other.waitForBytesWritten(Patience));
    QVERIFY(QTest::qWaitFor(
        [&] {
            printed += watch.readAllStandardOutput();
            return printed.contains("\"event\":\"route\"");
        },
        Patience));
    // watch does not end by itself, so it is stopped here before its output is parsed.
    watch.terminate();
    watch.waitForFinished(Patience);

    QJsonObject change;
    // Each printed line is one JSON object, and the last route event wins.
    for (const QByteArray &line : printed.split('\n'))
        if (line.contains("\"event\":\"route\""))
            change = QJsonDocument::fromJson(line).object();
    QCOMPARE(change.value("output").toInt(), 3);
    QCOMPARE(change.value("video").toInt(), 5);
    QCOMPARE(change.value("audio").toInt(), 5);
    QCOMPARE(change.value("was").toObject().value("video").toInt(), 3);
    QVERIFY(QDateTime::fromString(change.value("time").toString(), Qt::ISODate).isValid());
}

void TestMatrixCtl::profilesKeepTheirOwnSettings()
{
    Simulator sim;
    QVERIFY(sim.start({"--listen", "0"}));
    // Profile a reaches the simulator over TCP. Profile b names a 64-output switcher and has no
    // connection section. Profile none has an empty file, which must end with code 2 naming its
    // Option.ini.
    const Profile a("tst-ctl-a",
                    "[Matrix]\r\nlastconect=0\r\nname=VX-1616AV\r\ntype=Vertex\r\n[NET]\r\nIP=127.0.0.1\r\nport=" +
                        QByteArray::number(sim.port) + "\r\n");
    const Profile b("tst-ctl-b", "[Matrix]\r\nlastconect=2\r\nname=CS-6464V\r\ntype=Castra\r\n");
    const Profile none("tst-ctl-none", "");

    const QJsonObject viaA = statusOf({"--profile", "tst-ctl-a"});
    QCOMPARE(viaA.value("model").toString(), Model);
    QCOMPARE(routesIn(viaA).value(4), qMakePair(4, 4)); // the simulator's routing
    // The console's names for the profile's switcher go into what the tool prints.
    QDir(b.folder).mkpath("port-names");
    // The file is named after the model and "@emulate". The quoted CSV field keeps its comma, as
    // the expected "Hall B, projector" shows.
    QFile names(QDir(b.folder).filePath("port-names/CS-6464V@emulate.csv"));
    QVERIFY(names.open(QIODevice::WriteOnly));
    names.write("kind,number,name\r\ninput,3,Cam 3\r\noutput,5,\"Hall B, projector\"\r\n");
    names.close();
    const QJsonObject viaB = statusOf({"--profile", "tst-ctl-b"});
    QCOMPARE(viaB.value("model").toString(), "CS-6464V");
    QCOMPARE(viaB.value("outputs").toInt(), 64);
    QCOMPARE(viaB.value("input_names").toObject().value("3").toString(), "Cam 3");
    // Index 4 is output 5, which has a name. Index 0 is output 1, which has none, so the key must
    // be absent rather than empty.
    QCOMPARE(viaB.value("routes").toArray().at(4).toObject().value("name").toString(), "Hall B, projector");
    QVERIFY(!viaB.value("routes").toArray().at(0).toObject().contains("name"));
    const Outcome nothing = ctl({"--profile", "tst-ctl-none", "status"});
    QCOMPARE(nothing.code, 2);
    QVERIFY2(nothing.err.contains(QDir(none.folder).filePath("Option.ini") + " remembers no connection"),
             qPrintable(nothing.err));

    // In the console's own process: the settings of each profile go to its own file.
    QTemporaryDir home;
    // Points OptionIni at a temporary file; the profile paths below are derived from defaultPath
    // and are checked against it.
    OptionIni::setPath(home.filePath("Option.ini"));
    const QString defaultFile = OptionIni::defaultPath();
    SettingsProfile::use("stage");
    QCOMPARE(OptionIni::path(), QFileInfo(defaultFile).dir().filePath("profiles/stage/Option.ini"));
    // The model name is written to the current profile's file, so "studio" starts without one and
    // "stage" keeps CS-3232AV when switched back to.
    OptionIni::setModelName("CS-3232AV");
    SettingsProfile::use("studio");
    QCOMPARE(OptionIni::modelName(), OptionIni::Missing);
    OptionIni::setModelName("VX-1616AV");
    SettingsProfile::use("stage");
    QCOMPARE(OptionIni::modelName(), "CS-3232AV");
    QCOMPARE(SettingsProfile::current(), "stage");
    // The profiles folder sits beside the default file, not in the temporary home, so it has to be
    // removed by hand.
    QDir(QFileInfo(defaultFile).dir().filePath("profiles")).removeRecursively();
}

void TestMatrixCtl::helpAndVersionAreForHelp2man()
{
    const Outcome help = ctl({"--help"});
    QCOMPARE(help.code, 0);
    // The usage line, the command forms and the "Exit status:" section are pinned.
    QVERIFY(help.out.startsWith("Usage: matrix-ctl [options] COMMAND [ARGUMENTS...]"));
    for (const char *word : {"snapshot apply FILE [--dry-run]", "watch [--interval S]", "--profile <NAME>",
                             "--timeout <SECONDS>", "Exit status:"})
        QVERIFY2(help.out.contains(word), word);
    const Outcome version = ctl({"--version"});
    QCOMPARE(version.code, 0);
    QVERIFY(version.out.startsWith("matrix-ctl "));
    const Outcome models = ctl({"models"});
    QCOMPARE(models.code, 0);
    // The models list must hold a line with the series, the model, "16x16" and "AV", separated by
    // blanks.
    QVERIFY(
        models.out.contains(QRegularExpression("^Vertex +VX-1616AV +16x16 +AV", QRegularExpression::MultilineOption)));
}

QTEST_GUILESS_MAIN(TestMatrixCtl)
#include "tst_matrix_ctl.moc"
