// SPDX-License-Identifier: MIT
#include "catalogue/matrix_option.h"
#include "console/command_sender.h"
#include "console/log_sink.h"
#include "link/command_transport.h"
#include "link/reply_sink.h"
#include "wire/preset_name.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <functional>

using CommandCall = std::function<void(CommandSender &)>;
// Tests for the command set that turns matrix-switcher calls into wire text, log entries, emulator
// replies and timed pauses. Each data row carries a lambda taking a CommandSender; registering it
// as a metatype is what lets those lambdas travel through QTest data columns. A Console wires one
// sender to a recording transport, reply sink and log that all append to one shared Trace. It also
// pins the clock and swaps real waits for a recorded "pause", so a test can compare the exact
// order of sends, replies, log lines and waits in NET, COM and Emulate modes. One test keeps the
// real waits to check that queued commands run later from the event loop, and the last checks the
// messages that PresetNameProblem gives for preset names.
Q_DECLARE_METATYPE(CommandCall)

namespace {

// The pinned clock always returns this moment, and stamp is the text every expected log entry
// starts with for it, trailing blanks included.
const QDateTime moment(QDate(2011, 3, 9), QTime(14, 5, 3));
const QString stamp = QStringLiteral("2011-03-09 14:05:03  ");

// Expected log text for one command: the stamp line, CRLF, the command, CRLF. For example,
// logEntry("5V3.") gives "2011-03-09 14:05:03  \r\n5V3.\r\n".
QString logEntry(const QString &command)
{
    return stamp + "\r\n" + command + "\r\n";
}

// Everything the command set touches, noted in one list in the order it happened.
using Trace = QStringList;

// Keeps each Send call as its own chunk, so tests can check where one command ends and the next
// begins, and also notes it in the shared trace.
class RecordingTransport : public CommandTransport {
public:
    explicit RecordingTransport(Trace &trace) : trace(trace) {}
    void Send(const char *bytes, int count) override
    {
        chunks << QByteArray(bytes, count);
        // Reads the byte just past the counted ones, so every caller must hand over at least
        // count+1 bytes; a non-NUL byte there sets unterminated, which wireText requires to stay
        // false.
        if (bytes[count] != '\0')
            unterminated = true;
        trace << "send " + QString::fromLatin1(bytes, count);
    }
    // Tests clear up to stand for a lost link; the sender then logs the command with "  (not
    // sent)" and does not count it.
    bool canSend() const override { return up; }

    QList<QByteArray> chunks;
    bool unterminated = false;
    bool up = true; // the link to the switcher

private:
    Trace &trace;
};

// Records each emulator answer as a "reply" trace entry, so tests can see where answers fall
// relative to the log lines.
class RecordingReplies : public ReplySink {
public:
    explicit RecordingReplies(Trace &trace) : trace(trace) {}
    void Append(const char *bytes, int count) override { trace << "reply " + QString::fromLatin1(bytes, count); }

private:
    Trace &trace;
};

class RecordingLog : public StringLogSink {
public:
    explicit RecordingLog(Trace &trace) : trace(trace) {}
    // Measures the log text before delegating and traces only what the base class appended, so
    // each "log" trace entry holds exactly one entry, stamp and command together.
    void appendEntry(qint64 secsSinceEpoch, QByteArrayView bytes) override
    {
        const qsizetype before = text().size();
        StringLogSink::appendEntry(secsSinceEpoch, bytes);
        trace << "log " + text().mid(before);
    }

private:
    Trace &trace;
};

// A command set wired to recorders, with a pinned clock and counted waits.
struct Console {
    // Takes mode as an int so loops and data rows can pass enum values directly. The pause hook
    // records "pause" instead of waiting, which makes pacing visible in the trace and keeps these
    // tests instant.
    explicit Console(int mode)
    {
        option.connect.mode = ConnectOption::Mode(mode);
        command.attach({&option, &replies, &transport, &log});
        command.setClock([] { return moment; });
        command.setPause([this] { trace << "pause"; });
    }

    // trace must be declared before the recorders: members are built in declaration order, and
    // each recorder binds a reference to it. command comes last, so it is destroyed first, before
    // the objects it points to.
    Trace trace;
    MatrixOption option;
    RecordingTransport transport{trace};
    RecordingReplies replies{trace};
    RecordingLog log{trace};
    CommandSender command;
};

// Expected trace for a command that left: the send comes first and the log entry after it.
Trace sent(const QString &command)
{
    return {"send " + command, "log " + logEntry(command)};
}

// Expected trace when only the log entry appears, as in Emulate mode or when a command could not
// be sent.
Trace logged(const QString &command)
{
    return {"log " + logEntry(command)};
}

Trace reply(const QString &line)
{
    return {"reply " + line};
}

// pauses(3) gives three "pause" entries, one per tick the sender waits.
Trace pauses(int count)
{
    Trace result;
    for (int i = 0; i < count; ++i)
        result << "pause";
    return result;
}

// outputs729 is out of order on purpose, so the list rows show that outputs go out in list order
// and are not sorted.
const int outputs149[] = {1, 4, 9};
const int outputs729[] = {7, 2, 9};

} // namespace

class TestMatrixCommand : public QObject {
    Q_OBJECT

private slots:
    void wireText_data();
    void wireText();
    void emulateModeLogsWithoutSending_data();
    void emulateModeLogsWithoutSending();
    void pacing_data();
    void pacing();
    void emulatorAnswersBeforeTheLog_data();
    void emulatorAnswersBeforeTheLog();
    void realWaitsAreTimers();
    void missingLinksAreHarmless();
    void commandsForALinkThatIsDownAreLoggedAsNotSent();
    void presetNameProblems_data();
    void presetNameProblems();
};

void TestMatrixCommand::wireText_data()
{
    QTest::addColumn<CommandCall>("call");
    QTest::addColumn<QStringList>("commands");

    // Each row holds a call and the commands it must produce, in order; an empty list means
    // nothing is sent and nothing is logged.
    auto row = [](const char *name, CommandCall call, QStringList commands) {
        QTest::newRow(name) << call << commands;
    };

    row("video route", [](auto &c) { c.SwitchVideo(5, 3); }, {"5V3."});
    row("audio route, multi-digit numbers", [](auto &c) { c.SwitchAudio(12, 100); }, {"12A100."});
    // Input 0 is sent as is, giving the same "0B12." as CloseAVOutput(12) further down.
    row("AV route from input 0 equals closing", [](auto &c) { c.SwitchAV(0, 12); }, {"0B12."});
    row("AV route, largest numbers", [](auto &c) { c.SwitchAV(256, 256); }, {"256B256."});

    row("video list in list order", [](auto &c) { c.SwitchVideoList(3, outputs729, 3); }, {"3V7.", "3V2.", "3V9."});
    row("audio list in list order", [](auto &c) { c.SwitchAudioList(2, outputs149, 3); }, {"2A1.", "2A4.", "2A9."});
    row("AV list in list order", [](auto &c) { c.SwitchAVList(3, outputs729, 3); }, {"3B7.", "3B2.", "3B9."});
    // Only count entries are read: a count of 2 over {7, 2, 9} sends 7 and 2 and leaves 9.
    row("list sends only the counted outputs", [](auto &c) { c.SwitchVideoList(3, outputs729, 2); }, {"3V7.", "3V2."});
    row("list with count 0", [](auto &c) { c.SwitchVideoList(3, outputs729, 0); }, {});
    row("list with negative count", [](auto &c) { c.SwitchAudioList(3, outputs729, -1); }, {});
    row("list without outputs", [](auto &c) { c.SwitchAVList(3, nullptr, 3); }, {});

    row("input to all", [](auto &c) { c.InputToAll(5, 16); }, {"5All."});
    // InputToAll with input 0 becomes "All$.", the same text as AllClose, and the next row shows
    // the output count is never used.
    row("input 0 to all closes all", [](auto &c) { c.InputToAll(0, 16); }, {"All$."});
    row("input to all ignores the count", [](auto &c) { c.InputToAll(5, 0); }, {"5All."});

    // A nonzero input goes out as one command listing outputs 1 through count, "7V1,2,3,4."; input
    // 0 is split into one command per output instead.
    row("video to all as one command", [](auto &c) { c.VideoToAll(7, 4); }, {"7V1,2,3,4."});
    row("video to a single output", [](auto &c) { c.VideoToAll(7, 1); }, {"7V1."});
    row("video input 0 to four outputs one by one", [](auto &c) { c.VideoToAll(0, 4); },
        {"0V1.", "0V2.", "0V3.", "0V4."});
    row("video input 0 to one output", [](auto &c) { c.VideoToAll(0, 1); }, {"0V1."});
    row("video input 0 to no outputs", [](auto &c) { c.VideoToAll(0, 0); }, {});
    row("audio to all as one command", [](auto &c) { c.AudioToAll(3, 2); }, {"3A1,2."});
    row("audio input 0 to three outputs one by one", [](auto &c) { c.AudioToAll(0, 3); }, {"0A1.", "0A2.", "0A3."});
    row("audio input 0 to one output", [](auto &c) { c.AudioToAll(0, 1); }, {"0A1."});
    row("audio input 0 to no outputs", [](auto &c) { c.AudioToAll(0, 0); }, {});

    row("all through", [](auto &c) { c.AllThrough(); }, {"All#."});
    row("close video output", [](auto &c) { c.CloseVideoOutput(3); }, {"0V3."});
    row("close audio output", [](auto &c) { c.CloseAudioOutput(16); }, {"0A16."});
    row("close AV output", [](auto &c) { c.CloseAVOutput(12); }, {"0B12."});
    row("all close", [](auto &c) { c.AllClose(); }, {"All$."});
    row("status", [](auto &c) { c.QueryStatus(); }, {"Status."});
    row("DSVP status", [](auto &c) { c.QueryDsvp(); }, {"/^LS;"});
    row("one preset name", [](auto &c) { c.QueryPresetName(7); }, {"/:NP7;"});
    row("two-digit preset name", [](auto &c) { c.QueryPresetName(32); }, {"/:NP32;"});
    row("all preset names", [](auto &c) { c.QueryPresetNames(); }, {"/:NP;"});
    row("save preset", [](auto &c) { c.SavePreset(3); }, {"Save3."});
    row("recall two-digit preset", [](auto &c) { c.RecallPreset(12); }, {"Recall12."});
    row("clear preset", [](auto &c) { c.ClearPreset(40); }, {"Clear40."});
    row("lock panel", [](auto &c) { c.LockPanel(); }, {"/%Lock;"});
    row("unlock panel", [](auto &c) { c.UnlockPanel(); }, {"/%Unlock;"});
    row("bell off", [](auto &c) { c.BellOff(); }, {"/:BellOff;"});
    row("bell on", [](auto &c) { c.BellOn(); }, {"/:BellOn;"});
    row("set backlight time", [](auto &c) { c.SetBacklightTime(5); }, {"/%Backlight5;"});
    row("query backlight time", [](auto &c) { c.QueryBacklightTime(); }, {"/%Backlight;"});
    row("undo", [](auto &c) { c.Undo(); }, {"Undo."});
    row("temperature", [](auto &c) { c.QueryTemperature(); }, {"/^VT;"});
    row("voltage", [](auto &c) { c.QueryVoltage(); }, {"/^VV;"});
    row("fan", [](auto &c) { c.QueryFan(); }, {"/^VF;"});
    row("set ceiling temperature", [](auto &c) { c.SetLimitTemperature(60); }, {"/:LT60;"});
    row("query ceiling temperature", [](auto &c) { c.QueryLimitTemperature(); }, {"/:LT;"});
    row("set date", [](auto &c) { c.SetDate("2011,3,9,3;"); }, {"/:DT2011,3,9,3;"});
    row("query date", [](auto &c) { c.QueryDate(); }, {"/:DT;"});
    row("set time", [](auto &c) { c.SetTime("09,05,03,24;"); }, {"/:TM09,05,03,24;"});
    // SetTime keeps at most twelve characters: "09,05,03,24;;extra" is cut to "09,05,03,24;".
    // Shorter text goes out whole with no semicolon added, and empty text leaves just "/:TM".
    row("set time cut to twelve characters", [](auto &c) { c.SetTime("09,05,03,24;;extra"); }, {"/:TM09,05,03,24;"});
    row("set time shorter than twelve characters", [](auto &c) { c.SetTime("09,05"); }, {"/:TM09,05"});
    row("set time with empty text", [](auto &c) { c.SetTime(""); }, {"/:TM"});
    row("query time", [](auto &c) { c.QueryTime(); }, {"/:TM;"});
    // The name gets a comma before it and a semicolon after it; names that PresetNameProblem
    // refuses, like the next two, send nothing at all.
    row("name a preset", [](auto &c) { c.SetPresetName(3, "Studio A"); }, {"/:NP3,Studio A;"});
    row("name a two-digit preset, twelve characters", [](auto &c) { c.SetPresetName(31, "Evening News"); },
        {"/:NP31,Evening News;"});
    row("name with a semicolon is not sent", [](auto &c) { c.SetPresetName(3, "a;b"); }, {});
    row("empty name is not sent", [](auto &c) { c.SetPresetName(3, ""); }, {});
}

void TestMatrixCommand::wireText()
{
    QFETCH(CommandCall, call);
    QFETCH(QStringList, commands);

    QList<QByteArray> chunks;
    QString logText;
    for (const QString &command : commands) {
        chunks << command.toLatin1();
        logText += logEntry(command);
    }

    // The same rows run over NET and over COM, so both transports must give identical chunks and
    // logs; where labels which one failed.
    for (int mode : {int(ConnectOption::NET), int(ConnectOption::COM)}) {
        const QByteArray where = mode == ConnectOption::NET ? "NET" : "COM";
        Console console(mode);
        call(console.command);

        QVERIFY2(console.transport.chunks == chunks, where);
        QVERIFY2(!console.transport.unterminated, where);
        // Two log lines per command: the stamp, then the command.
        QCOMPARE(console.log.text(), logText);
        // lastCommand holds the final command, or a null QString when the call sent nothing.
        QCOMPARE(console.command.lastCommand, commands.isEmpty() ? QString() : commands.last());
    }
}

void TestMatrixCommand::emulateModeLogsWithoutSending_data()
{
    // Reuses the wireText rows, so every command's log text in Emulate mode must match what the
    // real links log.
    wireText_data();
}

void TestMatrixCommand::emulateModeLogsWithoutSending()
{
    QFETCH(CommandCall, call);
    QFETCH(QStringList, commands);

    QString logText;
    for (const QString &command : commands)
        logText += logEntry(command);

    Console console(ConnectOption::Emulate);
    call(console.command);

    QVERIFY(console.transport.chunks.isEmpty());
    QCOMPARE(console.log.text(), logText);
}

// Rows give the whole expected trace in COM mode. A list pauses one tick after every command, the
// last one included, while a single command from VideoToAll(0, 1) does not pause. QueryDate is the
// only row that waits before sending; the other waits come after the send.
void TestMatrixCommand::pacing_data()
{
    QTest::addColumn<CommandCall>("call");
    QTest::addColumn<Trace>("expected");

    auto row = [](const char *name, CommandCall call, Trace expected) { QTest::newRow(name) << call << expected; };

    row(
        "single route waits for nothing", [](auto &c) { c.SwitchVideo(5, 3); }, sent("5V3."));
    row(
        "audio list: send, log, pause per output", [](auto &c) { c.SwitchAudioList(2, outputs149, 3); },
        sent("2A1.") + pauses(1) + sent("2A4.") + pauses(1) + sent("2A9.") + pauses(1));
    row("empty list does not wait", [](auto &c) { c.SwitchVideoList(2, outputs149, 0); }, {});
    row(
        "video input 0 to four outputs waits after each", [](auto &c) { c.VideoToAll(0, 4); },
        sent("0V1.") + pauses(1) + sent("0V2.") + pauses(1) + sent("0V3.") + pauses(1) + sent("0V4.") + pauses(1));
    row(
        "video input 0 to one output does not wait", [](auto &c) { c.VideoToAll(0, 1); }, sent("0V1."));
    row("video input 0 to no outputs does nothing", [](auto &c) { c.VideoToAll(0, 0); }, {});
    row(
        "video to all from an input does not wait", [](auto &c) { c.VideoToAll(7, 4); }, sent("7V1,2,3,4."));
    row(
        "audio input 0 to two outputs waits after each", [](auto &c) { c.AudioToAll(0, 2); },
        sent("0A1.") + pauses(1) + sent("0A2.") + pauses(1));
    row(
        "input 0 to all does not wait", [](auto &c) { c.InputToAll(0, 16); }, sent("All$."));
    row(
        "preset names wait 15", [](auto &c) { c.QueryPresetNames(); }, sent("/:NP;") + pauses(15));
    row(
        "save preset waits 5", [](auto &c) { c.SavePreset(2); }, sent("Save2.") + pauses(5));
    row(
        "recall preset does not wait", [](auto &c) { c.RecallPreset(2); }, sent("Recall2."));
    row(
        "clear preset waits 35", [](auto &c) { c.ClearPreset(2); }, sent("Clear2.") + pauses(35));
    row(
        "query backlight waits 40", [](auto &c) { c.QueryBacklightTime(); }, sent("/%Backlight;") + pauses(40));
    row(
        "undo waits 6", [](auto &c) { c.Undo(); }, sent("Undo.") + pauses(6));
    row(
        "query time waits 20", [](auto &c) { c.QueryTime(); }, sent("/:TM;") + pauses(20));
    row(
        "query date waits 30 before sending", [](auto &c) { c.QueryDate(); }, pauses(30) + sent("/:DT;"));
    row(
        "set date does not wait", [](auto &c) { c.SetDate("2011,3,9,3;"); }, sent("/:DT2011,3,9,3;"));
}

void TestMatrixCommand::pacing()
{
    QFETCH(CommandCall, call);
    QFETCH(Trace, expected);

    Console console(ConnectOption::COM);
    call(console.command);
    // Comparing the whole trace checks the order of sends, logs and pauses together, not just
    // their counts.
    QCOMPARE(console.trace, expected);
}

// In Emulate mode each reply is written before its log entry. A list answers every output first
// and then logs each one with its pause. QueryDate replies, waits its 30 ticks, then logs;
// QueryTime logs and then waits.
void TestMatrixCommand::emulatorAnswersBeforeTheLog_data()
{
    QTest::addColumn<CommandCall>("call");
    QTest::addColumn<Trace>("expected");

    auto row = [](const char *name, CommandCall call, Trace expected) { QTest::newRow(name) << call << expected; };

    // Replies pad numbers to three digits, "V:005->003!", and show input 0 as OFF.
    row(
        "video route", [](auto &c) { c.SwitchVideo(5, 3); }, reply("V:005->003!\r\n") + logged("5V3."));
    row(
        "audio list answers all, then logs each", [](auto &c) { c.SwitchAudioList(2, outputs149, 3); },
        reply("A:002->001!\r\n") + reply("A:002->004!\r\n") + reply("A:002->009!\r\n") + logged("2A1.") + pauses(1) +
            logged("2A4.") + pauses(1) + logged("2A9.") + pauses(1));
    row(
        "video input 0 to two outputs", [](auto &c) { c.VideoToAll(0, 2); },
        reply("V:OFF->001!\r\n") + reply("V:OFF->002!\r\n") + logged("0V1.") + pauses(1) + logged("0V2.") + pauses(1));
    row(
        "input 0 to all", [](auto &c) { c.InputToAll(0, 16); }, reply("All A/V Closed!\r\n") + logged("All$."));
    row(
        "all through", [](auto &c) { c.AllThrough(); }, reply("All A/V Through!\r\n") + logged("All#."));
    row(
        "close AV output", [](auto &c) { c.CloseAVOutput(12); }, reply("B:OFF->012!\r\n") + logged("0B12."));
    row(
        "voltage", [](auto &c) { c.QueryVoltage(); }, reply("Vol.: 4.98,0.00,0.00,0.00,0.00V!\r\n") + logged("/^VV;"));
    row(
        "query date answers before its wait", [](auto &c) { c.QueryDate(); },
        reply("Date: 2011-03-09 Wed!\r\n") + pauses(30) + logged("/:DT;"));
    row(
        "query time", [](auto &c) { c.QueryTime(); }, reply("Time: 14:05:03!\r\n") + logged("/:TM;") + pauses(20));
    row(
        "status gets no answer", [](auto &c) { c.QueryStatus(); }, logged("Status."));
    row(
        "fan gets no answer", [](auto &c) { c.QueryFan(); }, logged("/^VF;"));
    row(
        "naming a preset answers with the name line", [](auto &c) { c.SetPresetName(4, "Studio A"); },
        reply("F04:Studio A!\r\n") + logged("/:NP4,Studio A;"));
    // A comma in the name is refused, so the emulator gives no reply and nothing is logged.
    row("a refused name gets no answer and no log", [](auto &c) { c.SetPresetName(4, "A,B"); }, {});
}

void TestMatrixCommand::emulatorAnswersBeforeTheLog()
{
    QFETCH(CommandCall, call);
    QFETCH(Trace, expected);

    Console console(ConnectOption::Emulate);
    call(console.command);
    QCOMPARE(console.trace, expected);
}

// Sets no pause hook and attaches no reply sink or log, so the sender's own waits run as timers on
// the event loop and only sends reach the trace.
void TestMatrixCommand::realWaitsAreTimers()
{
    Trace trace;
    MatrixOption option;
    option.connect.mode = ConnectOption::COM;
    RecordingTransport transport(trace);
    CommandSender command;
    command.attach({&option, nullptr, &transport, nullptr});

    // Nothing waiting: a command leaves at once, and the caller goes on.
    command.SwitchVideo(5, 3);
    QCOMPARE(trace, Trace{"send 5V3."});
    QVERIFY(command.idle());

    // A series: the first leaves at once, the rest when their waits are over,
    // and the caller is back before them.
    trace.clear();
    QElapsedTimer clock;
    clock.start();
    qint64 doneAfter = -1;
    command.SwitchVideoList(1, outputs149, 2);
    command.QueryPresetNames();
    // then queues the callback behind the commands already given, so "done" is recorded only after
    // the preset-name wait ends.
    command.then([&] {
        trace << "done";
        doneAfter = clock.elapsed();
    });
    QCOMPARE(trace, Trace{"send 1V1."});
    QVERIFY(!command.idle());

    // Work queued meanwhile runs between them; a command given meanwhile goes behind.
    QTimer::singleShot(0, this, [&trace] { trace << "queued"; });
    // Undo is given while the queue is busy, so it goes behind the then callback, after "done".
    command.Undo();
    // QTRY_VERIFY keeps spinning the event loop until the sender is idle or QTest's default
    // timeout runs out.
    QTRY_VERIFY(command.idle());
    QCOMPARE(trace, (Trace{"send 1V1.", "queued", "send 1V4.", "send /:NP;", "done", "send Undo."}));
    // Two ticks after the routes and fifteen after the names: the waits are never cut short.
    QVERIFY2(doneAfter >= 170, qPrintable(QString::number(doneAfter)));
    QCOMPARE(command.lastCommand, QStringLiteral("Undo."));
}

void TestMatrixCommand::missingLinksAreHarmless()
{
    // With nothing attached, calls still return and lastCommand is already "/:DT;" right after the
    // calls.
    CommandSender bare;
    bare.SwitchVideo(5, 3);
    bare.VideoToAll(0, 2);
    bare.QueryDate();
    QCOMPARE(bare.lastCommand, QStringLiteral("/:DT;"));

    // Without options the console is not emulating, so the text is sent.
    Trace trace;
    RecordingTransport transport(trace);
    CommandSender unconfigured;
    // With null options the mode is not Emulate, so the text goes to the transport.
    unconfigured.attach({nullptr, nullptr, &transport, nullptr});
    unconfigured.AllThrough();
    QCOMPARE(transport.chunks, QList<QByteArray>{"All#."});

    // Emulate mode without a reply sink still logs.
    MatrixOption option;
    option.connect.mode = ConnectOption::Emulate;
    StringLogSink log;
    CommandSender silent;
    // The same transport is reused; its chunk count stays at 1 from AllThrough, which shows that
    // Emulate mode sent nothing.
    silent.attach({&option, nullptr, &transport, &log});
    silent.setClock([] { return moment; });
    silent.SwitchVideo(5, 3);
    QCOMPARE(log.text(), logEntry("5V3."));
    QCOMPARE(transport.chunks.size(), 1);
}

void TestMatrixCommand::commandsForALinkThatIsDownAreLoggedAsNotSent()
{
    Console console(ConnectOption::NET);
    // Status goes out while the link is up; the two list commands are logged as not sent, yet
    // still pause one tick each; Undo goes out after the link returns and waits its six ticks.
    console.command.QueryStatus();
    console.transport.up = false;
    const int outputs[] = {1, 4};
    console.command.SwitchAudioList(2, outputs, 2);
    console.transport.up = true;
    console.command.Undo();
    const Trace expected = sent("Status.") + logged("2A1.  (not sent)") + Trace{"pause"} + logged("2A4.  (not sent)") +
                           Trace{"pause"} + sent("Undo.") + Trace(6, "pause");
    QCOMPARE(console.trace, expected);
    // Only commands that left are counted: Status and Undo give 2.
    QCOMPARE(console.command.sentCount(), 2);

    // With no transport at all nothing can leave either.
    Console unwired(ConnectOption::COM);
    // Attaching again replaces the Console's wiring with one that has no transport, so only the
    // log entry reaches the trace.
    unwired.command.attach({&unwired.option, nullptr, nullptr, &unwired.log});
    unwired.command.BellOn();
    QCOMPARE(unwired.trace, logged("/:BellOn;  (not sent)"));
    QCOMPARE(unwired.command.sentCount(), 0);

    // The emulator answers whatever the link: counted as sent, never marked.
    Console emulated(ConnectOption::Emulate);
    // Emulate mode ignores the link state: the command is logged unmarked and counted as sent.
    emulated.transport.up = false;
    emulated.command.BellOn();
    QCOMPARE(emulated.log.text(), logEntry("/:BellOn;"));
    QCOMPARE(emulated.command.sentCount(), 1);
}

void TestMatrixCommand::presetNameProblems_data()
{
    QTest::addColumn<QString>("name");
    // Each row gives a name and a word its message must contain. Twelve characters pass and
    // thirteen fail with "12". Blanks only count as empty. Semicolons and commas fail, as do
    // non-ASCII, tab, line feed and DEL, each with "ASCII".
    QTest::addColumn<QString>("problem"); // a word the message must hold; empty: accepted

    QTest::newRow("letters, digits, blank and signs") << "Cam 2-1 (HD)"
                                                      << "";
    QTest::newRow("twelve characters") << "Evening News"
                                       << "";
    QTest::newRow("one character") << "x"
                                   << "";
    QTest::newRow("thirteen characters") << "Evening News!"
                                         << "12";
    QTest::newRow("empty") << ""
                           << "empty";
    QTest::newRow("blanks only") << "   "
                                 << "empty";
    QTest::newRow("semicolon ends the command") << "Stage;1"
                                                << ";";
    QTest::newRow("comma separates the arguments") << "Stage,1"
                                                   << ",";
    QTest::newRow("accented letter") << QString::fromUtf8("Caf\u00e9") << "ASCII";
    QTest::newRow("tab") << "Stage\t1"
                         << "ASCII";
    QTest::newRow("line feed would end the reply line") << "Stage\n1"
                                                        << "ASCII";
    QTest::newRow("delete character") << "Stage\x7f"
                                      << "ASCII";
}

void TestMatrixCommand::presetNameProblems()
{
    QFETCH(QString, name);
    QFETCH(QString, problem);
    // An empty message means the name is accepted; otherwise the message itself is printed if the
    // check fails.
    const QString message = PresetNameProblem(name);
    if (problem.isEmpty())
        QVERIFY2(message.isEmpty(), qPrintable(message));
    else
        QVERIFY2(message.contains(problem), qPrintable(message));
}

QTEST_GUILESS_MAIN(TestMatrixCommand)
#include "tst_matrix_command.moc"
