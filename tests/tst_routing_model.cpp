// SPDX-License-Identifier: MIT
// The routing model: routes, pending changes, Take and discard, presets and
// what it signals. Long because every reply and operation has its own table.

#include "page_fixtures.h"

#include "catalogue/matrix_option.h"
#include "console/command_sender.h"
#include "console/routing_model.h"

#include <QtTest>

#include <functional>
#include <memory>

using ModelAction = std::function<void(RoutingModel &)>;
// Registers the std::function type with the meta-type system, so it can be a column in QTest data
// tables.
Q_DECLARE_METATYPE(ModelAction)

namespace {

// Every routesChanged adds these three view names in this order, so one repaint request means
// exactly this list.
const QStringList AllViews = {"pbCrossPoints", "pbLineView", "pbLineWithGroup"};

// Stands in for the window: repaints the three view boxes on every change
// the model tells, and captions the preset buttons it has.
class RecordingHost : public QObject {
public:
    // Each routesChanged records its kind and appends all three view names. Two signals therefore
    // leave six entries, which one test counts on.
    void listenTo(RoutingModel &model)
    {
        connect(&model, &RoutingModel::routesChanged, this, [this](RoutingModel::Change change) {
            changes << change;
            invalidated << AllViews;
        });
        // Preset indices start at 0 and buttons are numbered from 1, so index 3 names btnPreset4.
        // An index with no such button, such as 40 or -1, sets no caption.
        connect(&model, &RoutingModel::presetNameChanged, this, [this](int index, const QString &caption) {
            const QString objectName = "btnPreset" + QString::number(index + 1);
            if (controls.contains(objectName))
                captions[objectName] = caption;
        });
    }

    QStringList controls = {"btnPreset1", "btnPreset2", "btnPreset3", "btnPreset4"};
    QStringList invalidated;
    QList<RoutingModel::Change> changes;
    QMap<QString, QString> captions;
};

RouteSignal signalOf(int code)
{
    return static_cast<RouteSignal>(code); // 0 video, 1 audio, 2 both
}

// A model wired to a recording window and to a command set that talks NET
// to a recording transport.
struct Rig : RecordingConsole {
    // The host listens before Setup so any signal Setup emitted would be recorded; the setup test
    // expects none. Signal kind 0 is audio only, 1 video only, 2 both, as the commit table's rows
    // use them.
    Rig(int inputs, int outputs, int signalKind = 2)
    {
        option.inputCount = inputs;
        option.outputCount = outputs;
        option.signalKind = MatrixOption::SignalKind(signalKind);
        host.listenTo(model);
        model.attach(&command);
        model.Setup(&option);
    }

    // Current routes as the switcher would have reported them (0 = closed);
    // the host hears nothing of them.
    void route(int out, int audio, int video)
    {
        // Uses the reply methods, so these become routes in force. Input 0 becomes a close.
        audio ? model.RouteAudio(audio, out) : model.CloseAudio(out);
        video ? model.RouteVideo(video, out) : model.CloseVideo(out);
        forgetRequests();
    }
    // Changes held on an output that holds nothing yet, as selections make them.
    void hold(int out, int audio, int video)
    {
        // Select with input 0 would hold the current route instead, so a zero skips that signal
        // entirely.
        if (audio)
            model.Select(audio, out, RouteSignal::Audio);
        if (video)
            model.Select(video, out, RouteSignal::Video);
        forgetRequests();
    }
    // Clears what setup calls recorded, so checks see only the action under test.
    void forgetRequests()
    {
        host.invalidated.clear();
        host.changes.clear();
    }

    RecordingHost host;
    RoutingModel model;
};

QString numberOf(int input)
{
    // "-" stands for input 0, a closed signal or nothing held.
    return input ? QString::number(input) : QStringLiteral("-");
}

// "audio/video" per output, outputs separated by blanks: "5/5 -/3".
QString currentRoutes(const RoutingModel &model)
{
    QStringList parts;
    for (int number = 1; number <= model.outputCount(); ++number) {
        const OutputRoutes output = model.routesOf(number);
        // Audio is written before video, as in the "5/5 -/3" strings of the tables.
        parts << numberOf(output.currentAudio) + "/" + numberOf(output.currentVideo);
    }
    return parts.join(' ');
}

QString pendingRoutes(const RoutingModel &model)
{
    QStringList parts;
    for (int number = 1; number <= model.outputCount(); ++number) {
        const OutputRoutes output = model.routesOf(number);
        // Same layout as currentRoutes, but over the held changes.
        parts << numberOf(output.pendingAudio) + "/" + numberOf(output.pendingVideo);
    }
    return parts.join(' ');
}

} // namespace

class TestRoutingModel : public QObject {
    Q_OBJECT

private slots:
    void setupBuildsPorts_data();
    void setupBuildsPorts();
    void startsEmpty();

    void eventOperations_data();
    void eventOperations();
    void throughStopsAtTheSmallerCount_data();
    void throughStopsAtTheSmallerCount();
    void beforeSetupEventsAreIgnored();

    void presetNameSetsTheButtonCaption_data();
    void presetNameSetsTheButtonCaption();
    void clearedPresetAsksForItsName();
    void presetSavedAndRecalledDoNothing();
    void withoutWindowNothingBreaks();

    void select_data();
    void select();
    void laterSelectOverwrites();
    void commit_data();
    void commit();
    void commitReadsTheRoutesAtEachComparison();
    void discardPending_data();
    void discardPending();
    void immediateModeSendsAtOnce();
    void operatorChangesAskForARepaintAtOnce_data();
    void operatorChangesAskForARepaintAtOnce();
};

void TestRoutingModel::setupBuildsPorts_data()
{
    QTest::addColumn<int>("inputs");
    QTest::addColumn<int>("outputs");
    QTest::newRow("16 inputs, 8 outputs") << 16 << 8;
    QTest::newRow("8 inputs, 16 outputs") << 8 << 16;
    QTest::newRow("256 by 256") << 256 << 256;
    // Zero ports must still set up. The loop below then checks nothing, and only counts and
    // signals are compared.
    QTest::newRow("no ports") << 0 << 0;
}

void TestRoutingModel::setupBuildsPorts()
{
    QFETCH(int, inputs);
    QFETCH(int, outputs);
    Rig rig(inputs, outputs);

    // The model keeps a pointer to the option rather than its own copy.
    QCOMPARE(rig.model.option(), &rig.option);
    QCOMPARE(rig.model.inputCount(), inputs);
    QCOMPARE(rig.model.outputCount(), outputs);
    for (int number = 1; number <= outputs; ++number) {
        const OutputRoutes output = rig.model.routesOf(number);
        QVERIFY(!output.currentAudio && !output.currentVideo && !output.pendingAudio && !output.pendingVideo);
    }
    // Setup itself asks for no repaint.
    QVERIFY(rig.host.invalidated.isEmpty());
}

void TestRoutingModel::startsEmpty()
{
    RoutingModel model;
    // A new model starts in Hold/Verify mode with video as the cross-point signal and no ports.
    QCOMPARE(model.immediateChanges(), false);
    QCOMPARE(model.crossPointSignal(), RouteSignal::Video);
    QVERIFY(model.inputCount() == 0 && model.outputCount() == 0);
}

// Start for every row: 6 inputs, 4 outputs; output 1 audio and video from 1,
// output 2 audio from 2 and video from 3, outputs 3 and 4 closed; output 1
// holds a change of its audio to input 4, which no event may touch.
void TestRoutingModel::eventOperations_data()
{
    QTest::addColumn<ModelAction>("action");
    QTest::addColumn<QString>("expected"); // empty: nothing changes, nothing repaints

    auto row = [](const char *name, ModelAction action, const QString &expected) {
        QTest::newRow(name) << action << expected;
    };
    // Expected strings follow currentRoutes: audio/video per output, "-" for closed.
    row(
        "route video 3 to output 4", [](RoutingModel &m) { m.RouteVideo(3, 4); }, "1/1 2/3 -/- -/3");
    row(
        "route video only changes video", [](RoutingModel &m) { m.RouteVideo(5, 1); }, "1/5 2/3 -/- -/-");
    row(
        "route audio 6 to output 2", [](RoutingModel &m) { m.RouteAudio(6, 2); }, "1/1 6/3 -/- -/-");
    row(
        "route AV 5 to output 3", [](RoutingModel &m) { m.RouteAV(5, 3); }, "1/1 2/3 5/5 -/-");
    row(
        "route to the last output", [](RoutingModel &m) { m.RouteAV(6, 4); }, "1/1 2/3 -/- 6/6");
    row(
        "close video of output 2", [](RoutingModel &m) { m.CloseVideo(2); }, "1/1 2/- -/- -/-");
    row(
        "close audio of output 2", [](RoutingModel &m) { m.CloseAudio(2); }, "1/1 -/3 -/- -/-");
    row(
        "close AV of output 1", [](RoutingModel &m) { m.CloseAV(1); }, "-/- 2/3 -/- -/-");
    // Closing an output that is already closed still counts as a change: it repaints and raises
    // the revision.
    row(
        "close an output that is closed", [](RoutingModel &m) { m.CloseAV(3); }, "1/1 2/3 -/- -/-");
    row(
        "video of input 4 to all", [](RoutingModel &m) { m.RouteVideoToAll(4); }, "1/4 2/4 -/4 -/4");
    row(
        "audio of input 6 to all", [](RoutingModel &m) { m.RouteAudioToAll(6); }, "6/1 6/3 6/- 6/-");
    row(
        "AV of input 2 to all", [](RoutingModel &m) { m.RouteAVToAll(2); }, "2/2 2/2 2/2 2/2");
    // Through routes input n to output n for every n up to the smaller of the two counts, here 4.
    row(
        "all video through", [](RoutingModel &m) { m.ThroughVideo(); }, "1/1 2/2 -/3 -/4");
    row(
        "all audio through", [](RoutingModel &m) { m.ThroughAudio(); }, "1/1 2/3 3/- 4/-");
    row(
        "all AV through", [](RoutingModel &m) { m.ThroughAV(); }, "1/1 2/2 3/3 4/4");
    row(
        "all video closed", [](RoutingModel &m) { m.CloseAllVideo(); }, "1/- 2/- -/- -/-");
    row(
        "all audio closed", [](RoutingModel &m) { m.CloseAllAudio(); }, "-/1 -/3 -/- -/-");
    row(
        "all AV closed", [](RoutingModel &m) { m.CloseAllAV(); }, "-/- -/- -/- -/-");

    // Inputs must lie in 1 ... inputCount and outputs in 1 ... outputCount. Anything else changes
    // nothing, repaints nothing and leaves the revision as it was.
    row(
        "route video: input 0", [](RoutingModel &m) { m.RouteVideo(0, 1); }, "");
    row(
        "route video: input above count", [](RoutingModel &m) { m.RouteVideo(7, 1); }, "");
    row(
        "route video: output 0", [](RoutingModel &m) { m.RouteVideo(1, 0); }, "");
    row(
        "route video: output above count", [](RoutingModel &m) { m.RouteVideo(1, 5); }, "");
    row(
        "route audio: negative input", [](RoutingModel &m) { m.RouteAudio(-1, 1); }, "");
    row(
        "route audio: output above count", [](RoutingModel &m) { m.RouteAudio(1, 5); }, "");
    row(
        "route AV: input above count", [](RoutingModel &m) { m.RouteAV(7, 2); }, "");
    row(
        "route AV: output 0", [](RoutingModel &m) { m.RouteAV(3, 0); }, "");
    row(
        "close video: output 0", [](RoutingModel &m) { m.CloseVideo(0); }, "");
    row(
        "close audio: output above count", [](RoutingModel &m) { m.CloseAudio(5); }, "");
    row(
        "close AV: negative output", [](RoutingModel &m) { m.CloseAV(-3); }, "");
    row(
        "video to all: input 0", [](RoutingModel &m) { m.RouteVideoToAll(0); }, "");
    row(
        "audio to all: input above count", [](RoutingModel &m) { m.RouteAudioToAll(7); }, "");
    row(
        "AV to all: input above count", [](RoutingModel &m) { m.RouteAVToAll(300); }, "");
}

void TestRoutingModel::eventOperations()
{
    QFETCH(ModelAction, action);
    QFETCH(QString, expected);
    Rig rig(6, 4);
    rig.route(1, 1, 1);
    rig.route(2, 2, 3);
    // Holds audio from input 4 on output 1, to show that events never touch pending changes.
    rig.hold(1, 4, 0);
    const QString before = currentRoutes(rig.model);
    // The revision must rise on every change the model reports and stay put when an event is
    // ignored.
    const quint64 revision = rig.model.routesRevision();

    action(rig.model);

    if (expected.isEmpty()) {
        QCOMPARE(currentRoutes(rig.model), before);
        QVERIFY(rig.host.invalidated.isEmpty());
        QCOMPARE(rig.model.routesRevision(), revision);
    } else {
        QCOMPARE(currentRoutes(rig.model), expected);
        // One event means one routesChanged, hence exactly one copy of the three names.
        QCOMPARE(rig.host.invalidated, AllViews);
        // A reply's change: the host may gather it with the replies that follow.
        QCOMPARE(rig.host.changes, QList<RoutingModel::Change>{RoutingModel::Change::Reply});
        QVERIFY(rig.model.routesRevision() > revision);
    }
    // Switcher events never alter held changes, whatever they do to the routes.
    QCOMPARE(pendingRoutes(rig.model), QString("4/- -/- -/- -/-"));
    // Events only record the switcher's state and never send commands.
    QVERIFY(rig.sent.texts.isEmpty());
}

void TestRoutingModel::throughStopsAtTheSmallerCount_data()
{
    QTest::addColumn<int>("inputs");
    QTest::addColumn<int>("outputs");
    QTest::addColumn<ModelAction>("action");
    QTest::addColumn<QString>("expected");

    // Output 8 of the larger models is fed by input 2 before the event.
    QTest::newRow("video, 4 inputs on 8 outputs")
        << 4 << 8 << ModelAction([](RoutingModel &m) { m.ThroughVideo(); }) << "-/1 -/2 -/3 -/4 -/- -/- -/- 2/2";
    QTest::newRow("audio, 4 inputs on 8 outputs")
        << 4 << 8 << ModelAction([](RoutingModel &m) { m.ThroughAudio(); }) << "1/- 2/- 3/- 4/- -/- -/- -/- 2/2";
    QTest::newRow("AV, 4 inputs on 8 outputs")
        << 4 << 8 << ModelAction([](RoutingModel &m) { m.ThroughAV(); }) << "1/1 2/2 3/3 4/4 -/- -/- -/- 2/2";
    QTest::newRow("video, 8 inputs on 4 outputs")
        << 8 << 4 << ModelAction([](RoutingModel &m) { m.ThroughVideo(); }) << "-/1 -/2 -/3 -/4";
    QTest::newRow("AV, 8 inputs on 4 outputs")
        << 8 << 4 << ModelAction([](RoutingModel &m) { m.ThroughAV(); }) << "1/1 2/2 3/3 4/4";
}

void TestRoutingModel::throughStopsAtTheSmallerCount()
{
    QFETCH(int, inputs);
    QFETCH(int, outputs);
    QFETCH(ModelAction, action);
    QFETCH(QString, expected);
    Rig rig(inputs, outputs);
    // Output 8 exists only on the 8-output rows. Its route must survive because Through stops at
    // input 4.
    if (outputs >= 8)
        rig.route(8, 2, 2);

    action(rig.model);

    QCOMPARE(currentRoutes(rig.model), expected);
    QCOMPARE(rig.host.invalidated, AllViews);
}

void TestRoutingModel::beforeSetupEventsAreIgnored()
{
    RoutingModel model;
    RecordingHost host;
    host.listenTo(model);
    // Before Setup the counts are 0, so every number is out of range and these calls are ignored.
    model.RouteAV(1, 1);
    model.CloseAV(1);
    model.RouteVideoToAll(1);
    model.Select(1, 1, RouteSignal::AV);
    QVERIFY(host.invalidated.isEmpty());
    model.Commit(); // nothing to send, still repaints
    model.ThroughAV();
    // Commit and ThroughAV each still emit one routesChanged with nothing to do: two signals of
    // three names each.
    QCOMPARE(host.invalidated.size(), 6);
}

void TestRoutingModel::presetNameSetsTheButtonCaption_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("button");
    QTest::newRow("index 0 names the first button") << 0 << "btnPreset1";
    QTest::newRow("index 3 names the fourth button") << 3 << "btnPreset4";
    // Index 40 asks for btnPreset41 and -1 for btnPreset0; the host knows neither.
    QTest::newRow("no such button") << 40 << "";
    QTest::newRow("negative index") << -1 << "";
}

void TestRoutingModel::presetNameSetsTheButtonCaption()
{
    QFETCH(int, index);
    QFETCH(QString, button);
    Rig rig(4, 4);
    // Setting a caption neither repaints the views nor sends anything.
    rig.model.ShowPresetName(index, "Studio A");
    if (button.isEmpty())
        QVERIFY(rig.host.captions.isEmpty());
    else
        QCOMPARE(rig.host.captions, (QMap<QString, QString>{{button, "Studio A"}}));
    QVERIFY(rig.host.invalidated.isEmpty());
    QVERIFY(rig.sent.texts.isEmpty());
}

void TestRoutingModel::clearedPresetAsksForItsName()
{
    Rig rig(4, 4);
    rig.model.RequestPresetName(3);
    // The index goes into the request exactly as given.
    QCOMPARE(rig.sent.texts, QStringList{"/:NP3;"});
    QVERIFY(rig.host.invalidated.isEmpty());
}

void TestRoutingModel::presetSavedAndRecalledDoNothing()
{
    Rig rig(4, 4);
    rig.route(1, 2, 3);
    // Saved and recalled events leave routes as they are; only route replies change them.
    rig.model.PresetSaved(2);
    rig.model.PresetRecalled(2);
    QCOMPARE(currentRoutes(rig.model), QString("2/3 -/- -/- -/-"));
    QVERIFY(rig.host.invalidated.isEmpty());
    QVERIFY(rig.sent.texts.isEmpty());
}

void TestRoutingModel::withoutWindowNothingBreaks()
{
    MatrixOption option;
    option.inputCount = option.outputCount = 4;
    option.signalKind = MatrixOption::AudioAndVideo;
    RoutingModel model;
    model.Setup(&option);
    // No host and no command set are attached. Commit still clears what was held, and routes stay
    // as the reply set them.
    model.RouteAV(2, 1);
    model.ShowPresetName(0, "x");
    model.RequestPresetName(0);
    model.Select(3, 1, RouteSignal::AV);
    model.Commit();
    QCOMPARE(currentRoutes(model), QString("2/2 -/- -/- -/-"));
    QCOMPARE(pendingRoutes(model), QString("-/- -/- -/- -/-"));
}

// Start for every row: 6 inputs, 5 outputs, Hold/Verify mode; output 1 audio
// and video from 5, output 2 audio from 1 and video from 3, output 3 audio
// from 3 and video from 2, output 4 audio and video from 3, output 5 closed.
void TestRoutingModel::select_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("pending"); // empty: nothing changes, nothing repaints

    QTest::newRow("input 2 on output 1, video") << 2 << 1 << 0 << "-/2 -/- -/- -/- -/-";
    QTest::newRow("input 2 on output 1, audio") << 2 << 1 << 1 << "2/- -/- -/- -/- -/-";
    QTest::newRow("input 2 on output 1, both") << 2 << 1 << 2 << "2/2 -/- -/- -/- -/-";
    // The pending value equals the route in force, which Commit turns into a close.
    QTest::newRow("the route in force, both: asks to close") << 5 << 1 << 2 << "5/5 -/- -/- -/- -/-";
    QTest::newRow("last input on last output") << 6 << 5 << 2 << "-/- -/- -/- -/- 6/6";
    // Input 0 holds what the output carries now for the chosen signal.
    QTest::newRow("input 0 on output 2, video: holds the current video") << 0 << 2 << 0 << "-/- -/3 -/- -/- -/-";
    QTest::newRow("input 0 on output 3, both: holds both currents") << 0 << 3 << 2 << "-/- -/- 3/2 -/- -/-";
    // Nothing is held, but the views are still asked to repaint, since pending is not empty.
    QTest::newRow("input 0 on a closed output: nothing to hold") << 0 << 5 << 2 << "-/- -/- -/- -/- -/-";
    // Output 0 means every output fed by the input. Its route in force on that signal is held
    // there, so Commit closes it. Here outputs 2 and 4 take video from 3.
    QTest::newRow("input 3 on output 0, video: closes its video routes") << 3 << 0 << 0 << "-/- -/3 -/- -/3 -/-";
    QTest::newRow("input 3 on output 0, audio: closes its audio routes") << 3 << 0 << 1 << "-/- -/- 3/- 3/- -/-";
    QTest::newRow("input 3 on output 0, both") << 3 << 0 << 2 << "-/- -/3 3/- 3/3 -/-";
    // Input 6 feeds no output, so nothing is held, though the call still repaints.
    QTest::newRow("input 6 on output 0: feeds nothing") << 6 << 0 << 2 << "-/- -/- -/- -/- -/-";
    QTest::newRow("input 0 on output 0") << 0 << 0 << 2 << "";
    QTest::newRow("output above count") << 1 << 6 << 2 << "";
    QTest::newRow("input above count") << 7 << 1 << 2 << "";
    QTest::newRow("negative output") << 1 << -1 << 2 << "";
    QTest::newRow("negative input") << -1 << 1 << 2 << "";
}

void TestRoutingModel::select()
{
    QFETCH(int, input);
    QFETCH(int, output);
    QFETCH(int, signal);
    QFETCH(QString, pending);
    Rig rig(6, 5);
    rig.route(1, 5, 5);
    rig.route(2, 1, 3);
    rig.route(3, 3, 2);
    rig.route(4, 3, 3);
    const QString routes = currentRoutes(rig.model);

    rig.model.Select(input, output, signalOf(signal));

    if (pending.isEmpty()) {
        QCOMPARE(pendingRoutes(rig.model), QString("-/- -/- -/- -/- -/-"));
        QVERIFY(rig.host.invalidated.isEmpty());
    } else {
        QCOMPARE(pendingRoutes(rig.model), pending);
        QCOMPARE(rig.host.invalidated, AllViews);
    }
    // A selection never changes the routes in force.
    QCOMPARE(currentRoutes(rig.model), routes);
    QVERIFY(rig.sent.texts.isEmpty()); // Hold/Verify mode sends nothing
}

void TestRoutingModel::laterSelectOverwrites()
{
    Rig rig(6, 2);
    rig.model.Select(2, 1, RouteSignal::AV);
    rig.model.Select(4, 1, RouteSignal::Video);
    // The later video selection replaces only the held video. Audio keeps 2, so the two differ and
    // go out as separate commands, audio first.
    QCOMPARE(pendingRoutes(rig.model), QString("2/4 -/-"));
    rig.model.Commit();
    QCOMPARE(rig.sent.texts, (QStringList{"2A1.", "4V1."}));
}

// 8 inputs, 3 outputs. Routes and selections are written "output:audio/video"
// and "input,output,signal".
void TestRoutingModel::commit_data()
{
    QTest::addColumn<int>("signalKind");
    QTest::addColumn<QStringList>("routes");
    QTest::addColumn<QStringList>("selections");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("pendingAfter");

    // Every row expects an empty pending list after Commit, except where the switcher lacks a
    // signal.
    const QString none = "-/- -/- -/-";
    // Audio and video switcher.
    QTest::newRow("AV: another input on both")
        << 2 << QStringList{"1:5/5"} << QStringList{"2,1,2"} << QStringList{"2B1."} << none;
    QTest::newRow("AV: the input in force on both closes the output")
        << 2 << QStringList{"1:5/5"} << QStringList{"5,1,2"} << QStringList{"0B1."} << none;
    QTest::newRow("AV: audio only") << 2 << QStringList{"1:5/5"} << QStringList{"2,1,1"} << QStringList{"2A1."} << none;
    QTest::newRow("AV: video only") << 2 << QStringList{"1:5/5"} << QStringList{"2,1,0"} << QStringList{"2V1."} << none;
    // Equal held inputs go out as one both-signal command, even though video already comes from 6
    // and would alone be a close.
    QTest::newRow("AV: same pending, currents differ")
        << 2 << QStringList{"1:5/6"} << QStringList{"6,1,2"} << QStringList{"6B1."} << none;
    // Audio 7 switches. Held video 6 equals the route in force, so it goes out as a close.
    QTest::newRow("AV: audio switch before video close")
        << 2 << QStringList{"1:5/6"} << QStringList{"7,1,1", "6,1,0"} << QStringList{"7A1.", "0V1."} << none;
    // Audio goes out before video whatever order the selections were made in.
    QTest::newRow("AV: different inputs per signal, audio first")
        << 2 << QStringList{"1:5/5"} << QStringList{"3,1,0", "2,1,1"} << QStringList{"2A1.", "3V1."} << none;
    // Input 0 on a split output holds 5 and 6, each equal to its route in force, so each signal is
    // closed on its own.
    QTest::newRow("AV: holding a split output closes each signal")
        << 2 << QStringList{"1:5/6"} << QStringList{"0,1,2"} << QStringList{"0A1.", "0V1."} << none;
    QTest::newRow("AV: a closed output gets both")
        << 2 << QStringList{} << QStringList{"4,2,2"} << QStringList{"4B2."} << none;
    QTest::newRow("AV: closing video only")
        << 2 << QStringList{"1:5/5"} << QStringList{"5,1,0"} << QStringList{"0V1."} << none;
    // Commands go out in ascending output order, not selection order. Output 2 holds only audio.
    QTest::newRow("AV: outputs in ascending order")
        << 2 << QStringList{} << QStringList{"2,3,2", "4,1,2", "1,2,1"} << QStringList{"4B1.", "1A2.", "2B3."} << none;
    // Output 1 takes both from 3, output 2 audio only, output 3 video only, so the closes are
    // both, audio and video respectively.
    QTest::newRow("AV: input on output 0 closes its routes")
        << 2 << QStringList{"1:3/3", "2:3/1", "3:1/3"} << QStringList{"3,0,2"} << QStringList{"0B1.", "0A2.", "0V3."}
        << none;
    QTest::newRow("AV: nothing pending") << 2 << QStringList{"1:5/5"} << QStringList{} << QStringList{} << none;

    // Audio-only switcher: pending video stays where it is.
    QTest::newRow("audio kind: switch") << 0 << QStringList{"1:5/-"} << QStringList{"2,1,1"} << QStringList{"2A1."}
                                        << none;
    QTest::newRow("audio kind: close") << 0 << QStringList{"1:5/-"} << QStringList{"5,1,1"} << QStringList{"0A1."}
                                       << none;
    QTest::newRow("audio kind: both held, audio sent")
        << 0 << QStringList{"1:5/-"} << QStringList{"2,1,2"} << QStringList{"2A1."} << "-/2 -/- -/-";
    QTest::newRow("audio kind: video held, nothing sent")
        << 0 << QStringList{} << QStringList{"2,1,0"} << QStringList{} << "-/2 -/- -/-";

    // Video-only switcher: pending audio stays where it is.
    QTest::newRow("video kind: switch") << 1 << QStringList{"1:-/5"} << QStringList{"2,1,0"} << QStringList{"2V1."}
                                        << none;
    QTest::newRow("video kind: close") << 1 << QStringList{"1:-/5"} << QStringList{"5,1,0"} << QStringList{"0V1."}
                                       << none;
    QTest::newRow("video kind: both held, video sent")
        << 1 << QStringList{"1:-/5"} << QStringList{"2,1,2"} << QStringList{"2V1."} << "2/- -/- -/-";
    // Outputs ascend here too: output 1 before output 3.
    QTest::newRow("video kind: two outputs")
        << 1 << QStringList{} << QStringList{"2,3,0", "7,1,0"} << QStringList{"7V1.", "2V3."} << none;
}

void TestRoutingModel::commit()
{
    QFETCH(int, signalKind);
    QFETCH(QStringList, routes);
    QFETCH(QStringList, selections);
    QFETCH(QStringList, sent);
    QFETCH(QString, pendingAfter);
    Rig rig(8, 3, signalKind);
    for (const QString &route : routes) {
        // Splits "output:audio/video" into its three numbers.
        const QStringList parts = route.split(QRegularExpression("[:/]"));
        rig.route(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    }
    for (const QString &selection : selections) {
        const QStringList parts = selection.split(',');
        rig.model.Select(parts[0].toInt(), parts[1].toInt(), signalOf(parts[2].toInt()));
    }
    // Hold/Verify mode: the selections sent nothing.
    QVERIFY(rig.sent.texts.isEmpty());
    const QString before = currentRoutes(rig.model);
    // Cleared so the check below proves Commit itself asks for a repaint.
    rig.host.invalidated.clear();

    rig.model.Commit();

    QCOMPARE(rig.sent.texts, sent);
    QCOMPARE(pendingRoutes(rig.model), pendingAfter);
    // Only the switcher's replies change the routes.
    QCOMPARE(currentRoutes(rig.model), before);
    QCOMPARE(rig.host.invalidated, AllViews);
}

// A reply handled while the audio command goes out (as the emulator does)
// must be seen by the video comparison that follows.
void TestRoutingModel::commitReadsTheRoutesAtEachComparison()
{
    Rig rig(8, 1);
    rig.route(1, 5, 6);
    rig.model.Select(7, 1, RouteSignal::Audio);
    rig.model.Select(0, 1, RouteSignal::Video); // hold video 6: close it
    // Makes a reply arrive while the audio command is being sent, changing video to 7 before the
    // video comparison runs.
    rig.sent.onSend = [&rig](const QString &text) {
        if (text == "7A1.")
            rig.model.RouteAV(7, 1);
    };

    rig.model.Commit();

    // Video now comes from 7, so the held 6 is a route to make, not a close.
    QCOMPARE(rig.sent.texts, (QStringList{"7A1.", "6V1."}));
    // Output 1 holds nothing once Commit has sent both commands.
    QCOMPARE(pendingRoutes(rig.model), QString("-/-"));
}

void TestRoutingModel::discardPending_data()
{
    QTest::addColumn<int>("signalKind");
    QTest::addColumn<QString>("pendingAfter");
    // Discard drops only the signals the switcher carries: on an audio-only switcher the held
    // video remains.
    QTest::newRow("audio only drops audio") << 0 << "-/3 -/4";
    QTest::newRow("video only drops video") << 1 << "2/- 1/-";
    QTest::newRow("audio and video drops both") << 2 << "-/- -/-";
}

void TestRoutingModel::discardPending()
{
    QFETCH(int, signalKind);
    QFETCH(QString, pendingAfter);
    Rig rig(4, 2, signalKind);
    rig.route(1, 1, 1);
    // Output 1 holds audio 2 and video 3. Output 2, closed, holds audio 1 and video 4.
    rig.hold(1, 2, 3);
    rig.hold(2, 1, 4);

    rig.model.DiscardPending();

    QCOMPARE(pendingRoutes(rig.model), pendingAfter);
    QCOMPARE(currentRoutes(rig.model), QString("1/1 -/-"));
    QCOMPARE(rig.host.invalidated, AllViews);
    QVERIFY(rig.sent.texts.isEmpty());
}

void TestRoutingModel::immediateModeSendsAtOnce()
{
    Rig rig(8, 4);
    // Held while in Hold/Verify; switching mode sends nothing by itself.
    rig.model.Select(2, 1, RouteSignal::Video); // held in Hold/Verify mode
    rig.model.setImmediateChanges(true);
    QVERIFY(rig.sent.texts.isEmpty()); // changing the mode sends nothing

    rig.model.Select(3, 2, RouteSignal::Video);
    // In immediate mode a selection commits everything held, so the earlier held video goes out
    // first, followed by the new one.
    QCOMPARE(rig.sent.texts, (QStringList{"2V1.", "3V2."}));
    rig.model.Select(5, 4, RouteSignal::AV);
    QCOMPARE(rig.sent.texts, (QStringList{"2V1.", "3V2.", "5B4."}));
    QCOMPARE(pendingRoutes(rig.model), QString("-/- -/- -/- -/-"));

    rig.sent.texts.clear();
    // Out-of-range selections are ignored even in immediate mode and send nothing.
    rig.model.Select(0, 0, RouteSignal::AV); // ignored: sends nothing
    rig.model.Select(1, 9, RouteSignal::AV);
    QVERIFY(rig.sent.texts.isEmpty());
}

// The operator's own changes are not held back with the replies.
void TestRoutingModel::operatorChangesAskForARepaintAtOnce_data()
{
    QTest::addColumn<ModelAction>("action");
    QTest::newRow("select") << ModelAction([](RoutingModel &m) { m.Select(2, 1, RouteSignal::AV); });
    QTest::newRow("commit") << ModelAction([](RoutingModel &m) { m.Commit(); });
    QTest::newRow("discard") << ModelAction([](RoutingModel &m) { m.DiscardPending(); });
}

void TestRoutingModel::operatorChangesAskForARepaintAtOnce()
{
    QFETCH(ModelAction, action);
    Rig rig(4, 4);
    rig.hold(1, 3, 3);
    const quint64 revision = rig.model.routesRevision();

    action(rig.model);

    // Whatever else was recorded, the last change is the operator's, and its three view names end
    // the list.
    QCOMPARE(rig.host.changes.last(), RoutingModel::Change::Operator);
    QCOMPARE(rig.host.invalidated.mid(rig.host.invalidated.size() - 3), AllViews);
    QVERIFY(rig.model.routesRevision() > revision);
}

QTEST_GUILESS_MAIN(TestRoutingModel)
#include "tst_routing_model.moc"
