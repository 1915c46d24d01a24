// SPDX-License-Identifier: MIT
#include "page_fixtures.h"

#include "catalogue/matrix_option.h"
#include "console/command_sender.h"
#include "console/reply_dispatcher.h"
#include "console/reply_processor.h"
#include "console/status_pages.h"

#include <QtTest>

#include <functional>

namespace {

// Test double for StatusPages that turns each Show call into one line of text in calls, so a test
// can compare the whole sequence of page calls with a string list; an empty list means no page was
// reached.
class RecordingPages : public StatusPages {
public:
    void ShowInputTiming(int input, const DsvpRow &row) override
    {
        // The floats go through QString::arg, which drops a zero fraction, so the shared row
        // {31.5f, 60.0f, 1} is recorded as "ShowInputTiming 7 31.5 60 1" in the page tests.
        calls << QString("ShowInputTiming %1 %2 %3 %4").arg(input).arg(row.hKHz).arg(row.vKHz).arg(row.polarity);
    }
    void ShowTemperatures(const CaseReadings &r) override { calls << "ShowTemperatures " + readings(r); }
    void ShowVoltages(const CaseReadings &r) override { calls << "ShowVoltages " + readings(r); }
    void ShowFanSpeeds(const CaseReadings &r) override { calls << "ShowFanSpeeds " + readings(r); }
    void ShowBacklightTime(int minutes) override { calls << QString("ShowBacklightTime %1").arg(minutes); }
    void ShowLimitTemperature(int degrees) override { calls << QString("ShowLimitTemperature %1").arg(degrees); }
    void ShowDate(const DateFields &d) override
    {
        calls << QString("ShowDate %1-%2-%3").arg(d.year).arg(d.month).arg(d.day);
    }
    void ShowTime(const TimeFields &t) override
    {
        calls << QString("ShowTime %1:%2:%3").arg(t.hour).arg(t.minute).arg(t.second);
    }

    // Joins the readings with bare commas and no blanks; QString::number prints 22.0f as "22" and
    // 21.5f as "21.5", which gives the expected "21.5,22,23,24,25.5" for the shared five readings.
    static QString readings(const CaseReadings &r)
    {
        QStringList values;
        for (float value : r.values)
            values << QString::number(value);
        return values.join(',');
    }

    // Filled in call order by every override; the tests read it and never clear it, so each Rig
    // starts with an empty list.
    QStringList calls;
};

// Stands in for the window: repaints the three view boxes on every change
// the model tells, and captions the preset buttons.
class RecordingHost : public QObject {
public:
    // Each routesChanged appends three view names at once, so a count of invalidated entries
    // divided by three is the number of change notices. Preset indexes from the model start at 0
    // and button names at 1: index 3 gives "btnPreset4=...".
    void listenTo(RoutingModel &model)
    {
        connect(&model, &RoutingModel::routesChanged, this, [this] {
            invalidated << QStringList{"pbCrossPoints", "pbLineView", "pbLineWithGroup"};
        });
        connect(&model, &RoutingModel::presetNameChanged, this, [this](int index, const QString &caption) {
            captions << "btnPreset" + QString::number(index + 1) + "=" + caption;
        });
    }
    // Grows by three names per routesChanged; the Rig clears it after setup, so only what the test
    // itself triggers is counted.
    QStringList invalidated;
    // One "btnPresetN=caption" entry per presetNameChanged, in signal order.
    QStringList captions;
};

// 4 inputs, 3 outputs; output 1 audio and video from 1, output 2 audio from 2
// and video from 3, output 3 closed.
struct Rig : RecordingConsole {
    // The host listens before Setup and the three routes so that it hears every later change, and
    // invalidated is emptied last so the setup's own repaints do not count. The first argument of
    // each Route call is the input and the second the output: RouteVideo(3, 2) puts input 3 on
    // output 2's video, giving "1/1 2/3 -/-".
    Rig()
    {
        option.inputCount = 4;
        option.outputCount = 3;
        option.signalKind = MatrixOption::AudioAndVideo;
        host.listenTo(dispatcher.model);
        // command is a member of the RecordingConsole base; the tests check what is sent through
        // sent.texts, which comes from the same base.
        dispatcher.model.attach(&command);
        dispatcher.attachPages(&pages);
        dispatcher.model.Setup(&option);
        dispatcher.model.RouteAV(1, 1);
        dispatcher.model.RouteAudio(2, 2);
        dispatcher.model.RouteVideo(3, 2);
        host.invalidated.clear();
    }

    // Builds one "audio/video" pair per output, from 1 to outputCount, with "-" for input 0
    // (closed), joined by single blanks. Right after setup it yields StartRoutes.
    QString routes() const
    {
        QStringList parts;
        for (int number = 1; number <= dispatcher.model.outputCount(); ++number) {
            const OutputRoutes output = dispatcher.model.routesOf(number);
            const auto name = [](int input) { return input ? QString::number(input) : QStringLiteral("-"); };
            parts << name(output.currentAudio) + "/" + name(output.currentVideo);
        }
        return parts.join(' ');
    }

    RecordingHost host;
    RecordingPages pages;
    ReplyDispatcher dispatcher;
};

// Routes right after the Rig's setup; tests compare against it to show that a reply changed
// nothing.
const QString StartRoutes = "1/1 2/3 -/-";

// Shared reply values; readings holds five values, the count the parser tests show a case-readings
// line must carry.
const DsvpRow dsvpRow{31.5f, 60.0f, 1};
const CaseReadings readings{{21.5f, 22.0f, 23.0f, 24.0f, 25.5f}};
const DateFields date{2011, 3, 9};
const TimeFields timeOfDay{14, 5, 3};

// One reply handed to the dispatcher, as a table row holds it.
using Reply = std::function<void(ReplyHandler &)>;

} // namespace

// Lets QTest store a std::function in its data tables, so addColumn<Reply> and QFETCH(Reply, ...)
// compile.
Q_DECLARE_METATYPE(Reply)

class TestReceiveModule : public QObject {
    Q_OBJECT

private slots:
    void routingRepliesReachTheModel_data();
    void routingRepliesReachTheModel();
    void presetReplies();
    void pageRepliesReachThePages_data();
    void pageRepliesReachThePages();
    void pageRepliesWithoutPagesAreIgnored();
    void otherRepliesChangeNothing_data();
    void otherRepliesChangeNothing();
    void aReadsRoutingRepliesAreToldOnce_data();
    void aReadsRoutingRepliesAreToldOnce();
};

// Each row starts from "1/1 2/3 -/-" with 4 inputs and 3 outputs. "all through" gives output k
// input k for both signals, so input 4 goes nowhere: "1/1 2/2 3/3". An empty expected string marks
// a reply the model must reject.
void TestReceiveModule::routingRepliesReachTheModel_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("routes");

    QTest::newRow("route video") << Reply([](ReplyHandler &h) { h.routeVideo(4, 3); }) << "1/1 2/3 -/4";
    QTest::newRow("route audio") << Reply([](ReplyHandler &h) { h.routeAudio(4, 1); }) << "4/1 2/3 -/-";
    QTest::newRow("route AV") << Reply([](ReplyHandler &h) { h.routeAV(2, 3); }) << "1/1 2/3 2/2";
    QTest::newRow("AV to all") << Reply([](ReplyHandler &h) { h.routeAVToAll(4); }) << "4/4 4/4 4/4";
    QTest::newRow("video to all") << Reply([](ReplyHandler &h) { h.routeVideoToAll(4); }) << "1/4 2/4 -/4";
    // Only the audio half changes on every output; each video and the closed video of output 3
    // keep their inputs.
    QTest::newRow("audio to all") << Reply([](ReplyHandler &h) { h.routeAudioToAll(4); }) << "4/1 4/3 4/-";
    QTest::newRow("all through") << Reply([](ReplyHandler &h) { h.allAVThrough(); }) << "1/1 2/2 3/3";
    QTest::newRow("close video") << Reply([](ReplyHandler &h) { h.closeVideo(2); }) << "1/1 2/- -/-";
    QTest::newRow("close audio") << Reply([](ReplyHandler &h) { h.closeAudio(2); }) << "1/1 -/3 -/-";
    QTest::newRow("close AV") << Reply([](ReplyHandler &h) { h.closeAV(1); }) << "-/- 2/3 -/-";
    QTest::newRow("all closed") << Reply([](ReplyHandler &h) { h.allAVClosed(); }) << "-/- -/- -/-";
    QTest::newRow("all audio closed") << Reply([](ReplyHandler &h) { h.allAudioClosed(); }) << "-/1 -/3 -/-";
    QTest::newRow("all video closed") << Reply([](ReplyHandler &h) { h.allVideoClosed(); }) << "1/- 2/- -/-";
    // Through is per signal: output 3 gets audio 3 while its video stays closed, and outputs 1 and
    // 2 already carry audio 1 and 2.
    QTest::newRow("all audio through") << Reply([](ReplyHandler &h) { h.allAudioThrough(); }) << "1/1 2/3 3/-";
    QTest::newRow("all video through") << Reply([](ReplyHandler &h) { h.allVideoThrough(); }) << "1/1 2/2 -/3";
    // The model's range checks hold behind the dispatch.
    QTest::newRow("route video, output out of range") << Reply([](ReplyHandler &h) { h.routeVideo(1, 4); }) << "";
    // Outputs are numbered from 1, so 0 lies below the range just as 4 lies above it for a
    // three-output rig.
    QTest::newRow("close video, output 0") << Reply([](ReplyHandler &h) { h.closeVideo(0); }) << "";
}

// A rejected reply must leave the start routes and trigger no repaint; an accepted one must cause
// exactly one routesChanged, seen as the three view names once. Either way routing replies reach
// no page and send nothing.
void TestReceiveModule::routingRepliesReachTheModel()
{
    QFETCH(Reply, reply);
    QFETCH(QString, routes);
    Rig rig;

    // The dispatcher is passed as the ReplyHandler, so each row's lambda calls the same entry
    // point the reply parser would.
    reply(rig.dispatcher);

    if (routes.isEmpty()) {
        QCOMPARE(rig.routes(), StartRoutes);
        QVERIFY(rig.host.invalidated.isEmpty());
    } else {
        QCOMPARE(rig.routes(), routes);
        QCOMPARE(rig.host.invalidated, (QStringList{"pbCrossPoints", "pbLineView", "pbLineWithGroup"}));
    }
    QVERIFY(rig.pages.calls.isEmpty());
    QVERIFY(rig.sent.texts.isEmpty());
}

// presetName(3, ...) names index 3, which the host captions as button 4. presetCleared(3) sends
// "/:NP3;". Saved and recalled add no caption and no send, trigger no repaint and leave the
// routes; the sizes stay at 1 after all four calls.
void TestReceiveModule::presetReplies()
{
    Rig rig;
    rig.dispatcher.presetName(3, "Stage left");
    QCOMPARE(rig.host.captions, QStringList{"btnPreset4=Stage left"});

    rig.dispatcher.presetCleared(3);
    QCOMPARE(rig.sent.texts, QStringList{"/:NP3;"});

    rig.dispatcher.presetSaved(2);
    rig.dispatcher.presetRecalled(2);
    QCOMPARE(rig.host.captions.size(), 1);
    QCOMPARE(rig.sent.texts.size(), 1);
    QVERIFY(rig.host.invalidated.isEmpty());
    QCOMPARE(rig.routes(), StartRoutes);
}

// One page call per reply, with the arguments printed by RecordingPages. Dates print without zero
// padding, so {2011, 3, 9} becomes "2011-3-9". The "ceiling temperature" row goes through
// limitTemperature.
void TestReceiveModule::pageRepliesReachThePages_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("call");

    QTest::newRow("input timing row") << Reply([](ReplyHandler &h) { h.inputTiming(7, dsvpRow); })
                                      << "ShowInputTiming 7 31.5 60 1";
    QTest::newRow("temperatures") << Reply([](ReplyHandler &h) { h.temperatures(readings); })
                                  << "ShowTemperatures 21.5,22,23,24,25.5";
    QTest::newRow("voltages") << Reply([](ReplyHandler &h) { h.voltages(readings); })
                              << "ShowVoltages 21.5,22,23,24,25.5";
    QTest::newRow("fan speeds") << Reply([](ReplyHandler &h) { h.fanSpeeds(readings); })
                                << "ShowFanSpeeds 21.5,22,23,24,25.5";
    QTest::newRow("backlight time") << Reply([](ReplyHandler &h) { h.backlightTime(15); }) << "ShowBacklightTime 15";
    QTest::newRow("ceiling temperature") << Reply([](ReplyHandler &h) { h.limitTemperature(60); })
                                         << "ShowLimitTemperature 60";
    QTest::newRow("date") << Reply([](ReplyHandler &h) { h.date(date); }) << "ShowDate 2011-3-9";
    QTest::newRow("time") << Reply([](ReplyHandler &h) { h.time(timeOfDay); }) << "ShowTime 14:5:3";
}

// A page reply must reach exactly one page method, leave the routes as set up and trigger no
// repaint.
void TestReceiveModule::pageRepliesReachThePages()
{
    QFETCH(Reply, reply);
    QFETCH(QString, call);
    Rig rig;

    reply(rig.dispatcher);

    QCOMPARE(rig.pages.calls, QStringList{call});
    QCOMPARE(rig.routes(), StartRoutes);
    QVERIFY(rig.host.invalidated.isEmpty());
}

// With nullptr attached, page replies are dropped without a call and without a fault, while
// routing replies still reach the model; allAVClosed empties all three outputs.
void TestReceiveModule::pageRepliesWithoutPagesAreIgnored()
{
    Rig rig;
    rig.dispatcher.attachPages(nullptr);
    rig.dispatcher.inputTiming(1, dsvpRow);
    rig.dispatcher.temperatures(readings);
    rig.dispatcher.backlightTime(5);
    rig.dispatcher.date(date);
    rig.dispatcher.time(timeOfDay);
    QVERIFY(rig.pages.calls.isEmpty());
    // The model still gets its replies.
    rig.dispatcher.allAVClosed();
    QCOMPARE(rig.routes(), QString("-/- -/- -/-"));
}

// Replies that neither route nor reach a page; each must leave every observable part of the Rig as
// it was.
void TestReceiveModule::otherRepliesChangeNothing_data()
{
    QTest::addColumn<Reply>("reply");

    QTest::newRow("input through") << Reply([](ReplyHandler &h) { h.inputThrough(1); });
    QTest::newRow("numbered text") << Reply([](ReplyHandler &h) { h.numberedText(1, "2"); });
    QTest::newRow("input text") << Reply([](ReplyHandler &h) { h.inputText(1, "2"); });
    QTest::newRow("output text") << Reply([](ReplyHandler &h) { h.outputText(1, "2"); });
    QTest::newRow("output level") << Reply([](ReplyHandler &h) { h.outputLevel(1, 2); });
    QTest::newRow("block erased") << Reply([](ReplyHandler &h) { h.blockErased(1); });
    QTest::newRow("OD values") << Reply([](ReplyHandler &h) { h.odValues(1, 2); });
    QTest::newRow("system locked") << Reply([](ReplyHandler &h) { h.systemLocked(); });
    QTest::newRow("system unlocked") << Reply([](ReplyHandler &h) { h.systemUnlocked(); });
    QTest::newRow("bell off") << Reply([](ReplyHandler &h) { h.bellOff(); });
    QTest::newRow("bell on") << Reply([](ReplyHandler &h) { h.bellOn(); });
    QTest::newRow("message off") << Reply([](ReplyHandler &h) { h.messageOff(); });
    QTest::newRow("message on") << Reply([](ReplyHandler &h) { h.messageOn(); });
    QTest::newRow("baud rate") << Reply([](ReplyHandler &h) { h.baudRate(1); });
    QTest::newRow("control port RS-232") << Reply([](ReplyHandler &h) { h.controlPortRS232(); });
    QTest::newRow("control port RS-422") << Reply([](ReplyHandler &h) { h.controlPortRS422(); });
    QTest::newRow("dashes") << Reply([](ReplyHandler &h) { h.dashes(); });
    QTest::newRow("undo ok") << Reply([](ReplyHandler &h) { h.undoOk(); });
    QTest::newRow("demo mode") << Reply([](ReplyHandler &h) { h.demoMode(); });
    QTest::newRow("CGPC") << Reply([](ReplyHandler &h) { h.cgpc(); });
    QTest::newRow("CSMC") << Reply([](ReplyHandler &h) { h.csmc(); });
    QTest::newRow("CDLC") << Reply([](ReplyHandler &h) { h.cdlc(); });
    QTest::newRow("SetC") << Reply([](ReplyHandler &h) { h.setc(); });
    QTest::newRow("CATC") << Reply([](ReplyHandler &h) { h.catc(); });
    QTest::newRow("command correct") << Reply([](ReplyHandler &h) { h.commandCorrect(); });
    QTest::newRow("command invalid") << Reply([](ReplyHandler &h) { h.commandInvalid(); });
    QTest::newRow("out of range") << Reply([](ReplyHandler &h) { h.outOfRange(); });
}

// The Select puts a pending choice on output 3 and causes one repaint of three names. After the
// reply the count must still be 3 and pendingVideo still set, so the reply neither repainted nor
// dropped the held choice.
void TestReceiveModule::otherRepliesChangeNothing()
{
    QFETCH(Reply, reply);
    Rig rig;
    rig.dispatcher.model.Select(2, 3, RouteSignal::AV); // something held, which must stay

    reply(rig.dispatcher);

    QCOMPARE(rig.routes(), StartRoutes);
    QVERIFY(rig.dispatcher.model.routesOf(3).pendingVideo);
    QCOMPARE(rig.host.invalidated.size(), 3); // only the Select's repaint
    QVERIFY(rig.host.captions.isEmpty());
    QVERIFY(rig.pages.calls.isEmpty());
    QVERIFY(rig.sent.texts.isEmpty());
}

// The views hear of a read's routing replies once, after its last line,
// however many lines it held; a read that changes no route says nothing.
void TestReceiveModule::aReadsRoutingRepliesAreToldOnce_data()
{
    // Each 13-byte line is one routing reply. Cutting "three" at 20 bytes leaves the first line
    // plus "A:004->" in the first read and the rest in the second, so each read ends with a
    // complete routing line: two notices. "V:009->001!" names input 9 of 4, which the model
    // rejects, and "Hello!" is not recognised, so that read gives none.
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<int>("told");

    const QByteArray three = "V:004->003!\r\nA:004->003!\r\nV:002->001!\r\n";
    QTest::newRow("three lines in one read") << QList<QByteArray>{three} << 1;
    QTest::newRow("a read a line") << QList<QByteArray>{"V:004->003!\r\n", "A:004->003!\r\n", "V:002->001!\r\n"} << 3;
    QTest::newRow("lines cut across two reads") << QList<QByteArray>{three.left(20), three.mid(20)} << 2;
    QTest::newRow("a routing line and a status line") << QList<QByteArray>{"V:004->003!\r\n/^VV;4.98!\r\n"} << 1;
    QTest::newRow("nothing routed") << QList<QByteArray>{"Hello!\r\nV:009->001!\r\n"} << 0;
}

// Each read is appended as it would come off the port; invalidated must grow by three names per
// read that changed a route, not per line.
void TestReceiveModule::aReadsRoutingRepliesAreToldOnce()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(int, told);
    Rig rig;
    ReplyProcessor processor(&rig.dispatcher, nullptr);
    for (const QByteArray &read : reads)
        processor.Append(read.constData(), int(read.size()));
    QCOMPARE(rig.host.invalidated.size(), told * 3);
    // Checks the routes only when something was told. With the "V:002" line, output 1's video
    // moves to input 2 and output 3 gets input 4 for both signals, giving "1/2 2/3 4/4"; the
    // routing-and-status read applies only the video line, giving "1/1 2/3 -/4".
    if (told)
        QCOMPARE(rig.routes(), reads.join().contains("V:002") ? QString("1/2 2/3 4/4") : QString("1/1 2/3 -/4"));
}

QTEST_GUILESS_MAIN(TestReceiveModule)
#include "tst_receive_module.moc"
