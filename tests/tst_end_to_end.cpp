// SPDX-License-Identifier: MIT
// The console's engine (command set, transport, reply processing, event
// dispatch and switching model, no window) against the switcher simulator
// started as its own program, over loopback TCP and over its pseudo-terminal.

#include "fresh_option_ini.h"
#include "serial_fixtures.h"

#include "base/user_prompt.h"
#include "catalogue/catalogue.h"
#include "catalogue/matrix_option.h"
#include "console/log_sink.h"
#include "console/reply_processor.h"
#include "console/switcher_console.h"
#include "link/switcher_link.h"

#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTcpSocket>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// Every wait in the file uses this as its timeout: process start, output scans, connects and each
// QTRY check. A slow step then fails its own check instead of hanging the run.
constexpr int Patience = 20000; // ms; generous, the machine may be loaded

// Model and Series pick the catalogue row that both the simulator and the console are set up from.
const QString Model = "CS-256256AV";
const QString Series = "Castra";
// Must equal the row's input and output counts, which initTestCase checks. Route lists such as
// through() and the expected "0/0" lists are this long.
constexpr int Size = 256;
// The COM number the console opens. For pty runs startSimulator maps it onto the simulator's link,
// so the console reaches the pseudo-terminal through its ordinary serial path.
constexpr int ComPort = 3;

// Routing reply lines in a text, whatever garbage lines lie between them.
int routeLinesIn(const QString &text)
{
    // A match is a V, A or B, a three-digit input or OFF, "->", a three-digit output, "!" and
    // CRLF, at the text's start or after a newline. For example "B:005->001!\r\n" counts once.
    // QString::count counts overlapping matches, so the \n that ends one line can also open the
    // next.
    static const QRegularExpression routeLine("(^|\\n)[VAB]:(\\d{3}|OFF)->\\d{3}!\\r\\n");
    return int(text.count(routeLine));
}

// The simulator as an operator starts it; what it prints tells where it answers.
class Simulator {
public:
    // Runs on every exit from a test, including a failed QVERIFY that returns early, so no
    // simulator outlives its test.
    ~Simulator() { stop(); }

    bool start(const QStringList &arguments)
    {
        process.setProgram(MATRIX_SIM_PROGRAM);
        // The catalogue, model and series always come first, and the caller's transport and fault
        // options are appended after them.
        process.setArguments(QStringList{"--catalogue", MATRIX_CATALOGUE_DB, "--model", Model, "--series", Series} +
                             arguments);
        process.start();
        // False here means the program could not be started at all, for example because it was not
        // found.
        if (!process.waitForStarted(Patience))
            return false;
        // These decide which announcements the wait below must see before it can stop.
        const bool wantsPort = arguments.contains("--listen");
        const bool wantsPty = arguments.contains("--pty");
        // MultilineOption lets ^ and $ match each line of the accumulated output, since the
        // announcements arrive among other lines.
        static const QRegularExpression listening("^Listening on [^ ]+:(\\d+)$", QRegularExpression::MultilineOption);
        static const QRegularExpression terminal("^Pseudo-terminal: (\\S+)$", QRegularExpression::MultilineOption);
        // Each poll appends any new stdout and re-parses the whole text, because a line may arrive
        // split across reads. The poll stops once the process has exited or every wanted
        // announcement is seen. The result also requires the process to be running, so a simulator
        // that exits with an error gives false.
        return QTest::qWaitFor(
                   [&] {
                       output += process.readAllStandardOutput();
                       const QString text = QString::fromLocal8Bit(output);
                       const QRegularExpressionMatch port = listening.match(text);
                       const QRegularExpressionMatch pty = terminal.match(text);
                       if (port.hasMatch())
                           tcpPort = quint16(port.captured(1).toUInt());
                       if (pty.hasMatch())
                           ptyDevice = pty.captured(1);
                       // tcpPort 0 and an empty ptyDevice mean "not announced yet". A transport
                       // that was not asked for is not waited on.
                       return process.state() != QProcess::Running ||
                              ((!wantsPort || tcpPort != 0) && (!wantsPty || !ptyDevice.isEmpty()));
                   },
                   Patience) &&
               process.state() == QProcess::Running;
    }

    // Returns at once when the process is not running, so an explicit stop followed by the
    // destructor is harmless.
    void stop()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        // Waits at most Patience. The exit status is then readable, as ptyLinkGoesWithTheSimulator
        // checks.
        process.waitForFinished(Patience);
    }

    QProcess process;
    // All stdout read during start, kept whole so the announcement patterns can match across
    // reads.
    QByteArray output;
    quint16 tcpPort = 0;
    QString ptyDevice;
};

// The console without its window: the reply processor hands the replies to
// the console object's dispatcher as in the main window, and this object
// keeps the captions the model gives the preset buttons.
class ConsoleEngine : public QObject {
public:
    // Fills the option from the catalogue row, then wires the sender to the option, reply
    // processor, transport and send log. The model is attached to the sender and set up from the
    // now-filled option.
    explicit ConsoleEngine(const CatalogueRow &row)
    {
        ApplyCatalogueRow(option, row);
        option.matrixName = row.name;
        project.command.attach({&option, &replies, &transport, &sendLog});
        project.dispatcher.model.attach(&project.command);
        project.dispatcher.model.Setup(&option);
        connect(
            &project.dispatcher.model, &RoutingModel::presetNameChanged, this,
            [this](int index, const QString &caption) { captions[QString("btnPreset%1").arg(index + 1)] = caption; });
    }

    // Open may return before the socket is connected, so this also waits for ConnectedState.
    // Commands sent earlier would have no connection to go over.
    bool openNet(quint16 port)
    {
        option.connect.mode = ConnectOption::NET;
        option.connect.ip = "127.0.0.1";
        option.connect.netPort = port;
        return open() &&
               QTest::qWaitFor(
                   [this] { return transport.switcherConnection().state() == QAbstractSocket::ConnectedState; },
                   Patience);
    }

    // Serial open has no connecting phase, so Open's result is the whole answer.
    bool openCom(int comPort)
    {
        option.connect.mode = ConnectOption::COM;
        option.connect.comPort = comPort;
        option.connect.baudRate = 115200;
        return open();
    }

    CommandSender &command() { return project.command; }

    // "video/audio" input of an output, 0 for closed.
    QString routeOf(int output) const
    {
        // For example, output 3 with video from input 5 and audio from input 3 gives "5/3".
        const OutputRoutes o = project.dispatcher.model.routesOf(output);
        return QString("%1/%2").arg(o.currentVideo).arg(o.currentAudio);
    }

    QStringList routes() const
    {
        QStringList all;
        // Index 0 holds output 1, which is why the tests edit expected[0] for output 1 and
        // expected[255] for output 256.
        for (int output = 1; output <= option.outputCount; ++output)
            all << routeOf(output);
        return all;
    }

    // Reply lines in the receive log that carry a route.
    int loggedRouteLines() const { return routeLinesIn(receiveLog.text()); }

    // Members are built in declaration order. project exists before replies takes its dispatcher,
    // and replies exists before transport takes &replies. Reordering these fields would hand out
    // pointers to unbuilt objects.
    MatrixOption option;
    StringLogSink receiveLog;
    StringLogSink sendLog;
    SwitcherConsole project;
    ReplyProcessor replies{&project.dispatcher, &receiveLog};
    SwitcherLink transport{&replies};
    QHash<QString, QString> captions;

private:
    // Hands the option's connection fields to the transport, so openNet and openCom only differ in
    // what they set first.
    bool open()
    {
        const ConnectOption &c = option.connect;
        return transport.Open(c.mode, c.ip, c.netPort, c.baudRate, c.comPort);
    }
};

// Gives a default CatalogueRow when the catalogue cannot be opened or lacks the model.
// initTestCase's count checks then fail instead of the tests running on an empty row.
CatalogueRow modelRow()
{
    ModelCatalogue catalogue;
    if (!catalogue.open(MATRIX_CATALOGUE_DB))
        return {};
    return catalogue.model(Model, Series).value_or(CatalogueRow{});
}

// For example, through(3) is {"1/1", "2/2", "3/3"}: every output from its own input. The tests
// expect this from a simulator nobody has switched yet.
QStringList through(int outputs = Size)
{
    QStringList all;
    for (int output = 1; output <= outputs; ++output)
        all << QString("%1/%1").arg(output);
    return all;
}

// Another client of the same switcher, such as an integrator's control
// script: sends its commands, waits for the given number of routing lines,
// hangs up.
bool runScript(const QString &transport, const Simulator &sim, const QString &ptyLink, const QByteArray &commands,
               int routeLines)
{
    // The socket or serial port is held through its QIODevice base, so writing and reading below
    // are the same for both transports.
    std::unique_ptr<QIODevice> line;
    if (transport == "TCP") {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, sim.tcpPort);
        if (!socket->waitForConnected(Patience))
            return false;
        line = std::move(socket);
    } else {
        // ptyLink is the symlink path the simulator was given with --pty.
        auto port = std::make_unique<QSerialPort>(ptyLink);
        if (!port->open(QIODevice::ReadWrite))
            return false;
        line = std::move(port);
    }
    line->write(commands);
    QByteArray received;
    // Received bytes are kept whole and counted again on each poll, since a route line may be
    // split between reads. The result is false if fewer than routeLines lines arrive within
    // Patience.
    const bool answered = QTest::qWaitFor(
        [&] {
            received += line->readAll();
            return routeLinesIn(QString::fromLatin1(received)) >= routeLines;
        },
        Patience);
    // Hanging up before returning lets the console that connects next be the simulator's only
    // client.
    line->close();
    return answered;
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

private:
    RecordingPrompt prompt;
    // Emplaced anew in init, so each test function gets a fresh ini and its own directory for the
    // pty link.
    std::optional<FreshOptionIni> ini;
    CatalogueRow row;

    QString ptyLink() const { return ini->dir.filePath("switcher"); }

    // Starts the simulator on the row's transport with the given faults, and
    // maps the console's COM port to its terminal.
    bool startSimulator(Simulator &sim, const QString &transport, const QStringList &faults)
    {
        // TCP asks the simulator to listen with port 0 and learns the real port from its
        // announcement. Otherwise the simulator is given the link path to create.
        const QStringList where = transport == "TCP" ? QStringList{"--listen", "0"} : QStringList{"--pty", ptyLink()};
        if (!sim.start(where + faults))
            return false;
        // Done after a successful start, and only for pty runs.
        if (transport != "TCP")
            mapComPort(ComPort, ptyLink());
        return true;
    }

    bool connectConsole(ConsoleEngine &engine, const QString &transport, const Simulator &sim)
    {
        return transport == "TCP" ? engine.openNet(sim.tcpPort) : engine.openCom(ComPort);
    }

    bool startAndConnect(Simulator &sim, ConsoleEngine &engine, const QString &transport)
    {
        // No faults: the plain simulator.
        return startSimulator(sim, transport, {}) && connectConsole(engine, transport, sim);
    }

    // Shared data for the three tests that run once over TCP and once over the pseudo-terminal.
    static void bothTransports()
    {
        QTest::addColumn<QString>("transport");
        QTest::newRow("TCP") << "TCP";
        QTest::newRow("pty") << "pty";
    }

private slots:
    void initTestCase()
    {
        // Read once for all tests. At least five presets are needed because presetRoundTrip uses
        // preset 4, shown as btnPreset5.
        row = modelRow();
        QCOMPARE(row.input, Size);
        QCOMPARE(row.output, Size);
        QVERIFY(row.preset >= 5);
    }

    void init()
    {
        // Each test gets a fresh ini and an empty prompt record. A test that ends with no messages
        // then proves the console raised no prompt.
        ini.emplace();
        prompt.messages.clear();
        UserPrompt::install(&prompt);
    }

    // Uninstalls the prompt so nothing reports to it between or after tests.
    void cleanup() { UserPrompt::install(nullptr); }

    void statusFillsTheModel_data()
    {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<QStringList>("faults");
        QTest::newRow("TCP") << "TCP" << QStringList{};
        QTest::newRow("pty") << "pty" << QStringList{};
        QTest::newRow("TCP, replies in random chunks") << "TCP" << QStringList{"--chunk", "random"};
        QTest::newRow("pty, replies in random chunks") << "pty" << QStringList{"--chunk", "random"};
        QTest::newRow("TCP, one byte a write") << "TCP" << QStringList{"--chunk", "1"};
        QTest::newRow("pty, random chunks among garbage lines") << "pty" << QStringList{"--chunk", "random", "--noise"};
        QTest::newRow("TCP, answered late among garbage lines") << "TCP" << QStringList{"--delay", "300", "--noise"};
    }

    void statusFillsTheModel()
    {
        QFETCH(QString, transport);
        QFETCH(QStringList, faults);
        Simulator sim;
        QVERIFY(startSimulator(sim, transport, faults));
        // Someone else has switched before the console comes: 1 and 2 from 5,
        // 3's video from 7, 128 closed, 256's audio from 200.
        QVERIFY(runScript(transport, sim, ptyLink(), "7V3.200A256.0B128.5B1,2.", 5));

        ConsoleEngine engine(row);
        QVERIFY(connectConsole(engine, transport, sim));
        // Connecting alone reads nothing from the device, so the model still shows every output
        // closed.
        QCOMPARE(engine.routes(), QStringList(Size, "0/0"));
        engine.command().QueryStatus();

        QStringList expected = through();
        // Indices are output minus one: expected[127] is output 128 and expected[255] is output
        // 256.
        expected[0] = expected[1] = "5/5";
        expected[2] = "7/3";
        expected[127] = "0/0";
        expected[255] = "256/200";
        QTRY_COMPARE_WITH_TIMEOUT(engine.routes(), expected, Patience);
        // One "B:" line per output, and a "V:" and an "A:" line for the two
        // outputs whose video and audio differ: none lost, none twice.
        QTRY_COMPARE_WITH_TIMEOUT(engine.loggedRouteLines(), Size + 2, Patience);
        QVERIFY(prompt.messages.isEmpty());
    }

    void routingByCommandReachesTheModel_data() { bothTransports(); }

    void routingByCommandReachesTheModel()
    {
        QFETCH(QString, transport);
        Simulator sim;
        ConsoleEngine engine(row);
        QVERIFY(startAndConnect(sim, engine, transport));
        engine.command().QueryStatus();
        QTRY_COMPARE_WITH_TIMEOUT(engine.routes(), through(), Patience);

        // Sending changes nothing; the device's reply does.
        engine.command().SwitchVideo(5, 3);
        // Checked right after sending, before any reply could be processed.
        QCOMPARE(engine.routeOf(3), QString("3/3"));
        QTRY_COMPARE_WITH_TIMEOUT(engine.routeOf(3), QString("5/3"), Patience);

        const int outputs[] = {1, 4, 200};
        // The 3 is the number of entries in outputs.
        engine.command().SwitchAudioList(9, outputs, 3);
        QTRY_COMPARE_WITH_TIMEOUT(engine.routeOf(200), QString("200/9"), Patience);
        // Outputs 1 and 4 are checked without waiting. This relies on their replies having arrived
        // before the one for output 200, the last in the list.
        QCOMPARE(engine.routeOf(1), QString("1/9"));
        QCOMPARE(engine.routeOf(4), QString("4/9"));

        engine.command().CloseAVOutput(7);
        QTRY_COMPARE_WITH_TIMEOUT(engine.routeOf(7), QString("0/0"), Patience);

        // One command for every output; the device answers "to all".
        engine.command().VideoToAll(12, Size);
        QTRY_COMPARE_WITH_TIMEOUT(engine.routeOf(256), QString("12/256"), Patience);
        // Output 7 was closed, so after video-to-all it shows video 12 while its audio stays 0.
        QCOMPARE(engine.routeOf(7), QString("12/0"));

        engine.command().AllThrough();
        QTRY_COMPARE_WITH_TIMEOUT(engine.routes(), through(), Patience);
        QVERIFY(engine.receiveLog.text().contains("012 Video To All!"));
        QVERIFY(!engine.receiveLog.text().contains("Command Invalid!"));
        QVERIFY(prompt.messages.isEmpty());
    }

    void presetRoundTrip_data() { bothTransports(); }

    void presetRoundTrip()
    {
        QFETCH(QString, transport);
        Simulator sim;
        ConsoleEngine engine(row);
        QVERIFY(startAndConnect(sim, engine, transport));

        engine.command().SwitchAV(9, 1);
        QTRY_COMPARE_WITH_TIMEOUT(engine.routeOf(1), QString("9/9"), Patience);
        // Sent only after the reply for output 1 arrived, so preset 4 holds output 1 at 9/9 and
        // the rest through.
        engine.command().SavePreset(4);
        engine.command().AllClose();
        QTRY_COMPARE_WITH_TIMEOUT(engine.routes(), QStringList(Size, "0/0"), Patience);

        // Recall as the preset page does it: the preset, then the status.
        engine.command().RecallPreset(4);
        engine.command().QueryStatus();
        QStringList recalled = through();
        recalled[0] = "9/9";
        QTRY_COMPARE_WITH_TIMEOUT(engine.routes(), recalled, Patience);

        // Names: every preset's at start, a new one, and the first one back
        // after a clear (which the console asks for by itself).
        engine.command().QueryPresetNames();
        // One caption per preset, so the count equals row.preset once every name has arrived.
        QTRY_COMPARE_WITH_TIMEOUT(engine.captions.size(), row.preset, Patience);
        // Button k carries "Preset k-1": btnPreset1 shows "Preset 0".
        QCOMPARE(engine.captions.value("btnPreset1"), QString("Preset 0"));
        QCOMPARE(engine.captions.value(QString("btnPreset%1").arg(row.preset)),
                 QString("Preset %1").arg(row.preset - 1));

        const QByteArray naming = "/:NP4,Stage;";
        // Sent raw over the transport, past the command sender, to name preset 4, whose button is
        // btnPreset5.
        engine.transport.Send(naming.constData(), int(naming.size()));
        QTRY_COMPARE_WITH_TIMEOUT(engine.captions.value("btnPreset5"), QString("Stage"), Patience);

        engine.command().ClearPreset(4);
        QTRY_COMPARE_WITH_TIMEOUT(engine.captions.value("btnPreset5"), QString("Preset 4"), Patience);
        // The send log holds the name query the console sent on its own after the clear.
        QVERIFY(engine.sendLog.text().contains("\r\n/:NP4;\r\n"));

        // A cleared preset recalls nothing.
        engine.command().SwitchAV(10, 1);
        engine.command().RecallPreset(4);
        engine.command().QueryStatus();
        // Preset 4 was cleared, so the recall leaves output 1 at the 10/10 just switched.
        recalled[0] = "10/10";
        QTRY_COMPARE_WITH_TIMEOUT(engine.routes(), recalled, Patience);
        QVERIFY(prompt.messages.isEmpty());
    }

    void droppedConnectionIsNoticedWithoutACrash_data() { bothTransports(); }

    void droppedConnectionIsNoticedWithoutACrash()
    {
        QFETCH(QString, transport);
        Simulator sim;
        QVERIFY(startSimulator(sim, transport, {"--drop-after", "4"}));
        {
            // The inner scope destroys the first console and its connection before the next
            // console connects.
            ConsoleEngine engine(row);
            QVERIFY(connectConsole(engine, transport, sim));
            engine.command().QueryStatus();
            engine.command().SwitchVideo(5, 3);
            engine.command().SwitchVideo(6, 4);
            engine.command().SwitchVideo(7, 5); // the fourth and last command answered
            // A TCP drop is reported through the prompt. A pty drop shows only as the serial port
            // being closed.
            if (transport == "TCP")
                QTRY_COMPARE_WITH_TIMEOUT(prompt.messages, QStringList{"Matrix network disconnect"}, Patience);
            else
                QTRY_VERIFY_WITH_TIMEOUT(!engine.transport.serialConnection().isOpen(), Patience);
            // The fourth command's reply arrived before the drop.
            QCOMPARE(engine.routeOf(5), QString("7/5"));

            // The line stays down; commands go nowhere and nothing breaks.
            engine.command().SwitchVideo(8, 6);
            engine.command().QueryStatus();
            // Gives any stray reply time to arrive. Output 6 must still read 6/6, since the switch
            // never reached the device.
            QTest::qWait(50);
            QCOMPARE(engine.routeOf(6), QString("6/6"));
        }

        // The switcher itself lives on, and the next console finds its state.
        ConsoleEngine next(row);
        QVERIFY(connectConsole(next, transport, sim));
        next.command().QueryStatus();
        // The new console reads the simulator's state: output 5 from the last answered command,
        // output 3 from the second, and output 6 untouched.
        QTRY_COMPARE_WITH_TIMEOUT(next.routeOf(5), QString("7/5"), Patience);
        QCOMPARE(next.routeOf(3), QString("5/3"));
        QCOMPARE(next.routeOf(6), QString("6/6"));
    }

    void ptyLinkGoesWithTheSimulator()
    {
        Simulator sim;
        QVERIFY(startSimulator(sim, "pty", {}));
        // The link in the ini directory points at the device the simulator announced.
        QCOMPARE(QFileInfo(ptyLink()).symLinkTarget(), sim.ptyDevice);
        sim.stop();
        // After a normal stop the link no longer exists.
        QVERIFY(!QFileInfo(ptyLink()).isSymLink());
        QCOMPARE(sim.process.exitStatus(), QProcess::NormalExit);
    }

    void simulatorRefusesWhatItCannotDo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("a model not in the catalogue")
            << QStringList{"--model", "XX-1", "--listen", "0"} << "The catalogue has no model \"XX-1\"";
        QTest::newRow("a catalogue that is not there")
            << QStringList{"--catalogue", "/nonexistent/MatriOption.db", "--model", "VX-0404A", "--listen", "0"}
            << "was not found";
        QTest::newRow("no transport") << QStringList{"--model", "VX-0404A"} << "Say where to answer";
    }

    // Started without Simulator, since it must exit rather than announce. The test catalogue is
    // prepended unless the row names its own.
    void simulatorRefusesWhatItCannotDo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QProcess process;
        QStringList all = arguments;
        if (!all.contains("--catalogue"))
            all = QStringList{"--catalogue", MATRIX_CATALOGUE_DB} + all;
        process.start(MATRIX_SIM_PROGRAM, all);
        QVERIFY(process.waitForFinished(Patience));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // Exited by itself with a non-zero code rather than crashing.
        QVERIFY(process.exitCode() != 0);
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        // On failure QVERIFY2 prints the whole stderr, so the actual message is visible.
        QVERIFY2(errors.contains(message), qPrintable(errors));
    }
};

// GUI-less main: the engine needs no window.
QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
