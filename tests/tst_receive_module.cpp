#include "page_fixtures.h"

#include "core/events.h"
#include "catalogue/matrix_option.h"
#include "core/receive_module.h"
#include "core/status_pages.h"
#include "protocol/matrix_command.h"

#include <QtTest>

namespace {

class RecordingPages : public StatusPages {
public:
    void ShowInputTiming(int input, const DsvpRow &row) override
    {
        calls << QString("ShowInputTiming %1 %2 %3 %4").arg(input).arg(row.hKHz).arg(row.vKHz).arg(row.polarity);
    }
    void ShowTemperatures(const CaseReadings &r) override { calls << "ShowTemperatures " + readings(r); }
    void ShowVoltages(const CaseReadings &r) override { calls << "ShowVoltages " + readings(r); }
    void ShowFanSpeeds(const CaseReadings &r) override { calls << "ShowFanSpeeds " + readings(r); }
    void ShowBacklightTime(int minutes) override { calls << QString("ShowBacklightTime %1").arg(minutes); }
    void ShowLimitTemperature(int degrees) override { calls << QString("ShowLimitTemperature %1").arg(degrees); }
    void ShowDate(const DateFields &d) override { calls << QString("ShowDate %1-%2-%3").arg(d.year).arg(d.month).arg(d.day); }
    void ShowTime(const TimeFields &t) override
    {
        calls << QString("ShowTime %1:%2:%3").arg(t.hour).arg(t.minute).arg(t.second);
    }

    static QString readings(const CaseReadings &r)
    {
        QStringList values;
        for (float value : r.values)
            values << QString::number(value);
        return values.join(',');
    }

    QStringList calls;
};

// Stands in for the window: repaints the three view boxes on every change
// the model tells, and captions the preset buttons.
class RecordingHost : public QObject {
public:
    void listenTo(RoutingModel &model)
    {
        connect(&model, &RoutingModel::routesChanged, this,
                [this] { invalidated << QStringList{"pbCrossPoints", "pbLineView", "pbLineWithGroup"}; });
        connect(&model, &RoutingModel::presetNameChanged, this, [this](int index, const QString &caption) {
            captions << "btnPreset" + QString::number(index + 1) + "=" + caption;
        });
    }
    QStringList invalidated;
    QStringList captions;
};

// 4 inputs, 3 outputs; output 1 audio and video from 1, output 2 audio from 2
// and video from 3, output 3 closed.
struct Rig : RecordingConsole {
    Rig()
    {
        option.inputCount = 4;
        option.outputCount = 3;
        option.signalKind = 2;
        host.listenTo(receive.model);
        receive.model.attach(&command);
        receive.attachPages(&pages);
        receive.model.Setup(&option);
        receive.model.RouteAV(1, 1);
        receive.model.RouteAudio(2, 2);
        receive.model.RouteVideo(3, 2);
        host.invalidated.clear();
    }

    QString routes() const
    {
        QStringList parts;
        for (int number = 1; number <= receive.model.outputCount(); ++number) {
            const OutputRoutes output = receive.model.routesOf(number);
            const auto name = [](int input) { return input ? QString::number(input) : QStringLiteral("-"); };
            parts << name(output.currentAudio) + "/" + name(output.currentVideo);
        }
        return parts.join(' ');
    }

    RecordingHost host;
    RecordingPages pages;
    TReceiveModule receive;
};

const QString StartRoutes = "1/1 2/3 -/-";

// Payload records live here for the synchronous call, as the reply processor keeps them.
const DsvpRow dsvpRow{31.5f, 60.0f, 1};
const CaseReadings readings{{21.5f, 22.0f, 23.0f, 24.0f, 25.5f}};
const DateFields date{2011, 3, 9};
const TimeFields timeOfDay{14, 5, 3};

EventParam addressOf(const void *record)
{
    return reinterpret_cast<EventParam>(record);
}

} // namespace

class TestReceiveModule : public QObject {
    Q_OBJECT

private slots:
    void routingEventsReachTheModel_data();
    void routingEventsReachTheModel();
    void presetEvents();
    void pageEventsReachThePages_data();
    void pageEventsReachThePages();
    void pageEventsWithoutPagesAreIgnored();
    void missingRecordsAreIgnored();
    void otherNumbersChangeNothing_data();
    void otherNumbersChangeNothing();
};

void TestReceiveModule::routingEventsReachTheModel_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("wParam");
    QTest::addColumn<int>("lParam");
    QTest::addColumn<QString>("routes");

    QTest::newRow("1125 route video") << 1125 << 4 << 3 << "1/1 2/3 -/4";
    QTest::newRow("1126 route audio") << 1126 << 4 << 1 << "4/1 2/3 -/-";
    QTest::newRow("1127 route AV") << 1127 << 2 << 3 << "1/1 2/3 2/2";
    QTest::newRow("1129 AV to all") << 1129 << 4 << 0 << "4/4 4/4 4/4";
    QTest::newRow("1130 video to all") << 1130 << 4 << 0 << "1/4 2/4 -/4";
    QTest::newRow("1131 audio to all") << 1131 << 4 << 0 << "4/1 4/3 4/-";
    QTest::newRow("1132 all through") << 1132 << 0 << 0 << "1/1 2/2 3/3";
    QTest::newRow("1134 close video") << 1134 << 0 << 2 << "1/1 2/- -/-";
    QTest::newRow("1135 close audio") << 1135 << 0 << 2 << "1/1 -/3 -/-";
    QTest::newRow("1136 close AV") << 1136 << 0 << 1 << "-/- 2/3 -/-";
    QTest::newRow("1137 all closed") << 1137 << 0 << 0 << "-/- -/- -/-";
    QTest::newRow("1185 all audio closed") << 1185 << 0 << 0 << "-/1 -/3 -/-";
    QTest::newRow("1186 all video closed") << 1186 << 0 << 0 << "1/- 2/- -/-";
    QTest::newRow("1187 all audio through") << 1187 << 0 << 0 << "1/1 2/3 3/-";
    QTest::newRow("1188 all video through") << 1188 << 0 << 0 << "1/1 2/2 -/3";
    // The model's range checks hold behind the dispatch.
    QTest::newRow("1125 output out of range") << 1125 << 1 << 4 << "";
    QTest::newRow("1134 output 0") << 1134 << 0 << 0 << "";
}

void TestReceiveModule::routingEventsReachTheModel()
{
    QFETCH(int, number);
    QFETCH(int, wParam);
    QFETCH(int, lParam);
    QFETCH(QString, routes);
    Rig rig;

    rig.receive.Dispatch(number, wParam, lParam);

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

void TestReceiveModule::presetEvents()
{
    Rig rig;
    const QString name = "Stage left";
    rig.receive.Dispatch(EV_PRESET_NAME, 3, addressOf(&name));
    QCOMPARE(rig.host.captions, QStringList{"btnPreset4=Stage left"});

    rig.receive.Dispatch(EV_PRESET_CLEARED, 3, 0);
    QCOMPARE(rig.sent.texts, QStringList{"/:NP3;"});

    rig.receive.Dispatch(EV_PRESET_SAVED, 2, 0);
    rig.receive.Dispatch(EV_PRESET_RECALLED, 0, 2);
    rig.receive.Dispatch(EV_PRESET_NAME, 3, 0); // no name: nothing to show
    QCOMPARE(rig.host.captions.size(), 1);
    QCOMPARE(rig.sent.texts.size(), 1);
    QVERIFY(rig.host.invalidated.isEmpty());
    QCOMPARE(rig.routes(), StartRoutes);
}

void TestReceiveModule::pageEventsReachThePages_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<EventParam>("wParam");
    QTest::addColumn<EventParam>("lParam");
    QTest::addColumn<QString>("call");

    QTest::newRow("1138 input timing row") << 1138 << EventParam(7) << addressOf(&dsvpRow)
                                           << "ShowInputTiming 7 31.5 60 1";
    QTest::newRow("1171 temperatures") << 1171 << EventParam(0) << addressOf(&readings)
                                       << "ShowTemperatures 21.5,22,23,24,25.5";
    QTest::newRow("1172 voltages") << 1172 << EventParam(0) << addressOf(&readings)
                                   << "ShowVoltages 21.5,22,23,24,25.5";
    QTest::newRow("1174 fan speeds") << 1174 << EventParam(0) << addressOf(&readings)
                                     << "ShowFanSpeeds 21.5,22,23,24,25.5";
    QTest::newRow("1158 backlight time") << 1158 << EventParam(15) << EventParam(0) << "ShowBacklightTime 15";
    QTest::newRow("1177 ceiling temperature") << 1177 << EventParam(60) << EventParam(0) << "ShowLimitTemperature 60";
    QTest::newRow("1178 date") << 1178 << addressOf(&date) << EventParam(0) << "ShowDate 2011-3-9";
    QTest::newRow("1179 time") << 1179 << addressOf(&timeOfDay) << EventParam(0) << "ShowTime 14:5:3";
}

void TestReceiveModule::pageEventsReachThePages()
{
    QFETCH(int, number);
    QFETCH(EventParam, wParam);
    QFETCH(EventParam, lParam);
    QFETCH(QString, call);
    Rig rig;

    rig.receive.Dispatch(number, wParam, lParam);

    QCOMPARE(rig.pages.calls, QStringList{call});
    QCOMPARE(rig.routes(), StartRoutes);
    QVERIFY(rig.host.invalidated.isEmpty());
}

void TestReceiveModule::pageEventsWithoutPagesAreIgnored()
{
    Rig rig;
    rig.receive.attachPages(nullptr);
    rig.receive.Dispatch(EV_DSVP_ROW, 1, addressOf(&dsvpRow));
    rig.receive.Dispatch(EV_TEMPERATURES, 0, addressOf(&readings));
    rig.receive.Dispatch(EV_BACKLIGHT_TIME, 5, 0);
    rig.receive.Dispatch(EV_DATE, addressOf(&date), 0);
    rig.receive.Dispatch(EV_TIME, addressOf(&timeOfDay), 0);
    QVERIFY(rig.pages.calls.isEmpty());
    // The model still gets its events.
    rig.receive.Dispatch(EV_ALL_CLOSED, 0, 0);
    QCOMPARE(rig.routes(), QString("-/- -/- -/-"));
}

void TestReceiveModule::missingRecordsAreIgnored()
{
    Rig rig;
    for (int number : {EV_DSVP_ROW, EV_TEMPERATURES, EV_VOLTAGES, EV_FAN_SPEEDS, EV_DATE, EV_TIME})
        rig.receive.Dispatch(number, 0, 0);
    QVERIFY(rig.pages.calls.isEmpty());
}

void TestReceiveModule::otherNumbersChangeNothing_data()
{
    QTest::addColumn<int>("number");
    const int ignored[] = {1128, 1133, 1140, 1141, 1142, 1143, 1144, 1145, 1149, 1150, 1151, 1152, 1153, 1154,
                           1155, 1156, 1157, 1159, 1160, 1161, 1162, 1163, 1164, 1165, 1166, 1167, 1168, 1169,
                           1170, 1173, 1175, 1176, 1180, 1181, 1182, 1183, 1184, 1189, 1190, 1250, 1322, 1323};
    for (int number : ignored)
        QTest::addRow("%d", number) << number;
}

void TestReceiveModule::otherNumbersChangeNothing()
{
    QFETCH(int, number);
    Rig rig;
    rig.receive.model.Select(2, 3, RouteSignal::AV); // something held, which must stay

    rig.receive.Dispatch(number, 1, 2);

    QCOMPARE(rig.routes(), StartRoutes);
    QVERIFY(rig.receive.model.routesOf(3).pendingVideo);
    QCOMPARE(rig.host.invalidated.size(), 3); // only the Select's repaint
    QVERIFY(rig.host.captions.isEmpty());
    QVERIFY(rig.pages.calls.isEmpty());
    QVERIFY(rig.sent.texts.isEmpty());
}

QTEST_GUILESS_MAIN(TestReceiveModule)
#include "tst_receive_module.moc"
