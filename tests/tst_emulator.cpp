// SPDX-License-Identifier: MIT
#include "catalogue/matrix_option.h"
#include "console/emulator.h"
#include "link/reply_sink.h"

#include <QRegularExpression>
#include <QtTest>

#include <functional>

using EmulatorCall = std::function<void(const EmulatorLink &)>;
// Registering the type lets a std::function serve as a QTest data column.
Q_DECLARE_METATYPE(EmulatorCall)

namespace {

// Keeps every Append call as its own chunk, so line boundaries stay visible.
class RecordingReplies : public ReplySink {
public:
    // Each Append is stored as its own element, so a reply split over several chunks, or two
    // replies merged into one chunk, fails the list comparison.
    void Append(const char *bytes, int count) override { chunks << QByteArray(bytes, count); }
    QList<QByteArray> chunks;
};

// This is the fixed clock used by the date and time rows, which expect "Date: 2011-03-09 Wed!" and
// "Time: 14:05:03!".
const QDateTime wednesday(QDate(2011, 3, 9), QTime(14, 5, 3));

struct Emulator {
    // The clock lambda captures `when` by value and returns it on every read.
    explicit Emulator(int mode, QDateTime when = wednesday)
    {
        // The mode arrives as an int so that callers can loop over the enum values as ints.
        option.connect.mode = ConnectOption::Mode(mode);
        link = EmulatorLink{&option, &replies, [when] { return when; }};
    }

    MatrixOption option;
    RecordingReplies replies;
    EmulatorLink link;
};

// The outputs are out of numeric order, so the rows can show that list order is kept.
const int threeOutputs[] = {7, 2, 9};

} // namespace

class TestEmulator : public QObject {
    Q_OBJECT

private slots:
    void replies_data();
    void replies();
    void silentOutsideEmulateMode_data();
    void silentOutsideEmulateMode();
    void dateNamesTheWeekday_data();
    void dateNamesTheWeekday();
    void timeOfDay_data();
    void timeOfDay();
    void wallClockWhenNoneInjected();
    void clockReadOncePerReply();
    void noReplySinkIsHarmless();
};

void TestEmulator::replies_data()
{
    QTest::addColumn<EmulatorCall>("call");
    QTest::addColumn<QList<QByteArray>>("expected");

    // Input and output numbers are zero-padded to three digits: 5 becomes "005" and 12 becomes
    // "012".
    QTest::newRow("video route 5 to 12") << EmulatorCall([](auto &l) { EmulateSwitchVideo(l, 5, 12); })
                                         << QList<QByteArray>{"V:005->012!\r\n"};
    QTest::newRow("audio route three digits")
        << EmulatorCall([](auto &l) { EmulateSwitchAudio(l, 128, 256); }) << QList<QByteArray>{"A:128->256!\r\n"};
    // Input 0 is also written as "000" in a route reply.
    QTest::newRow("AV route from input 0")
        << EmulatorCall([](auto &l) { EmulateSwitchAV(l, 0, 12); }) << QList<QByteArray>{"B:000->012!\r\n"};

    QTest::newRow("video list in list order")
        << EmulatorCall([](auto &l) { EmulateSwitchVideoList(l, 3, threeOutputs, 3); })
        << QList<QByteArray>{"V:003->007!\r\n", "V:003->002!\r\n", "V:003->009!\r\n"};
    QTest::newRow("audio list in list order")
        << EmulatorCall([](auto &l) { EmulateSwitchAudioList(l, 3, threeOutputs, 3); })
        << QList<QByteArray>{"A:003->007!\r\n", "A:003->002!\r\n", "A:003->009!\r\n"};
    QTest::newRow("AV list in list order")
        << EmulatorCall([](auto &l) { EmulateSwitchAVList(l, 3, threeOutputs, 3); })
        << QList<QByteArray>{"B:003->007!\r\n", "B:003->002!\r\n", "B:003->009!\r\n"};
    // With a count of 2 only the first two of the three outputs are used.
    QTest::newRow("list uses only the counted outputs")
        << EmulatorCall([](auto &l) { EmulateSwitchAVList(l, 3, threeOutputs, 2); })
        << QList<QByteArray>{"B:003->007!\r\n", "B:003->002!\r\n"};
    // A zero count, a negative count and a null list each give no reply.
    QTest::newRow("empty list") << EmulatorCall([](auto &l) { EmulateSwitchAVList(l, 3, threeOutputs, 0); })
                                << QList<QByteArray>{};
    QTest::newRow("negative list count") << EmulatorCall([](auto &l) {
        EmulateSwitchVideoList(l, 3, threeOutputs, -1);
    }) << QList<QByteArray>{};
    QTest::newRow("list without outputs")
        << EmulatorCall([](auto &l) { EmulateSwitchAudioList(l, 3, nullptr, 3); }) << QList<QByteArray>{};

    QTest::newRow("input to all") << EmulatorCall([](auto &l) { EmulateInputToAll(l, 5, 16); })
                                  << QList<QByteArray>{"005 A/V To All!\r\n"};
    // For InputToAll, input 0 gives one "All A/V Closed!" whatever the count, even a count of 0.
    QTest::newRow("input 0 to all closes all")
        << EmulatorCall([](auto &l) { EmulateInputToAll(l, 0, 16); }) << QList<QByteArray>{"All A/V Closed!\r\n"};
    QTest::newRow("input to all ignores the count")
        << EmulatorCall([](auto &l) { EmulateInputToAll(l, 0, 0); }) << QList<QByteArray>{"All A/V Closed!\r\n"};

    QTest::newRow("video to all") << EmulatorCall([](auto &l) { EmulateVideoToAll(l, 7, 4); })
                                  << QList<QByteArray>{"007 Video To All!\r\n"};
    // For VideoToAll and AudioToAll, input 0 gives one OFF line per output from 1 to the count,
    // and none for a count of zero or less.
    QTest::newRow("video input 0 to one output")
        << EmulatorCall([](auto &l) { EmulateVideoToAll(l, 0, 1); }) << QList<QByteArray>{"V:OFF->001!\r\n"};
    // This builds the sixteen expected lines, from "V:OFF->001!\r\n" to "V:OFF->016!\r\n".
    QList<QByteArray> sixteenOff;
    for (int out = 1; out <= 16; ++out)
        sixteenOff << QString::asprintf("V:OFF->%03d!\r\n", out).toLatin1();
    QTest::newRow("video input 0 to sixteen outputs")
        << EmulatorCall([](auto &l) { EmulateVideoToAll(l, 0, 16); }) << sixteenOff;
    QTest::newRow("video input 0 to no outputs")
        << EmulatorCall([](auto &l) { EmulateVideoToAll(l, 0, 0); }) << QList<QByteArray>{};
    QTest::newRow("audio to all") << EmulatorCall([](auto &l) { EmulateAudioToAll(l, 12, 4); })
                                  << QList<QByteArray>{"012 Audio To All!\r\n"};
    QTest::newRow("audio input 0 to three outputs")
        << EmulatorCall([](auto &l) { EmulateAudioToAll(l, 0, 3); })
        << QList<QByteArray>{"A:OFF->001!\r\n", "A:OFF->002!\r\n", "A:OFF->003!\r\n"};
    QTest::newRow("audio input 0 to no outputs")
        << EmulatorCall([](auto &l) { EmulateAudioToAll(l, 0, -2); }) << QList<QByteArray>{};

    QTest::newRow("all through") << EmulatorCall([](auto &l) { EmulateAllThrough(l); })
                                 << QList<QByteArray>{"All A/V Through!\r\n"};
    QTest::newRow("close video output") << EmulatorCall([](auto &l) { EmulateCloseVideoOutput(l, 3); })
                                        << QList<QByteArray>{"V:OFF->003!\r\n"};
    QTest::newRow("close audio output") << EmulatorCall([](auto &l) { EmulateCloseAudioOutput(l, 16); })
                                        << QList<QByteArray>{"A:OFF->016!\r\n"};
    QTest::newRow("close AV output") << EmulatorCall([](auto &l) { EmulateCloseAVOutput(l, 256); })
                                     << QList<QByteArray>{"B:OFF->256!\r\n"};
    QTest::newRow("all close") << EmulatorCall([](auto &l) { EmulateAllClose(l); })
                               << QList<QByteArray>{"All A/V Closed!\r\n"};

    // The temperature reply carries the same A1 E3 bytes that logEntryFormat expects to be shown
    // as a degree sign.
    QTest::newRow("temperature carries the code page 936 degree sign")
        << EmulatorCall([](auto &l) { EmulateQueryTemperature(l); })
        << QList<QByteArray>{QByteArray("Temp.: 00.0,00.0,00.0,00.0,00.0") + QByteArray("\xA1\xE3") +
                             QByteArray("C!\r\n")};
    QTest::newRow("voltage") << EmulatorCall([](auto &l) { EmulateQueryVoltage(l); })
                             << QList<QByteArray>{"Vol.: 4.98,0.00,0.00,0.00,0.00V!\r\n"};
    QTest::newRow("ceiling temperature") << EmulatorCall([](auto &l) { EmulateQueryLimitTemperature(l); })
                                         << QList<QByteArray>{"Limited Temp.: + 60*C!\r\n"};
    QTest::newRow("date on 9 March 2011")
        << EmulatorCall([](auto &l) { EmulateQueryDate(l); }) << QList<QByteArray>{"Date: 2011-03-09 Wed!\r\n"};
    QTest::newRow("time") << EmulatorCall([](auto &l) { EmulateQueryTime(l); })
                          << QList<QByteArray>{"Time: 14:05:03!\r\n"};
    // Preset numbers are padded to two digits: 4 becomes "F04".
    QTest::newRow("naming a preset answers with its name line")
        << EmulatorCall([](auto &l) { EmulateSetPresetName(l, 4, "Studio A"); })
        << QList<QByteArray>{"F04:Studio A!\r\n"};
    QTest::newRow("naming a two-digit preset")
        << EmulatorCall([](auto &l) { EmulateSetPresetName(l, 31, "News"); }) << QList<QByteArray>{"F31:News!\r\n"};

    // Each of these calls must send nothing in Emulate mode; their rows are named with a "no
    // reply:" prefix.
    const QList<QPair<const char *, EmulatorCall>> silent = {
        {"status", [](auto &l) { EmulateQueryStatus(l); }},
        {"DSVP", [](auto &l) { EmulateQueryDsvp(l); }},
        {"one preset name", [](auto &l) { EmulateQueryPresetName(l, 3); }},
        {"preset names", [](auto &l) { EmulateQueryPresetNames(l); }},
        {"save preset", [](auto &l) { EmulateSavePreset(l, 3); }},
        {"recall preset", [](auto &l) { EmulateRecallPreset(l, 3); }},
        {"clear preset", [](auto &l) { EmulateClearPreset(l, 3); }},
        {"lock panel", [](auto &l) { EmulateLockPanel(l); }},
        {"unlock panel", [](auto &l) { EmulateUnlockPanel(l); }},
        {"bell off", [](auto &l) { EmulateBellOff(l); }},
        {"bell on", [](auto &l) { EmulateBellOn(l); }},
        {"set backlight time", [](auto &l) { EmulateSetBacklightTime(l, 5); }},
        {"query backlight time", [](auto &l) { EmulateQueryBacklightTime(l); }},
        {"undo", [](auto &l) { EmulateUndo(l); }},
        {"fan", [](auto &l) { EmulateQueryFan(l); }},
        {"set ceiling temperature", [](auto &l) { EmulateSetLimitTemperature(l, 60); }},
        {"set date", [](auto &l) { EmulateSetDate(l, "2011,3,9,3;"); }},
        {"set time", [](auto &l) { EmulateSetTime(l, "09,05,03,24;"); }},
    };
    for (const auto &[name, call] : silent)
        QTest::newRow(qPrintable(QStringLiteral("no reply: %1").arg(name))) << call << QList<QByteArray>{};
}

void TestEmulator::replies()
{
    QFETCH(EmulatorCall, call);
    QFETCH(QList<QByteArray>, expected);

    Emulator emulator(ConnectOption::Emulate);
    call(emulator.link);
    QCOMPARE(emulator.replies.chunks, expected);
}

void TestEmulator::silentOutsideEmulateMode_data()
{
    // The same rows are reused, but only the call column is read here.
    replies_data();
}

void TestEmulator::silentOutsideEmulateMode()
{
    QFETCH(EmulatorCall, call);

    // In both NET and COM modes every row, including those that reply in Emulate mode, must send
    // nothing.
    for (int mode : {int(ConnectOption::NET), int(ConnectOption::COM)}) {
        Emulator emulator(mode);
        call(emulator.link);
        QVERIFY2(emulator.replies.chunks.isEmpty(), qPrintable(QStringLiteral("mode %1").arg(mode)));
    }
}

void TestEmulator::dateNamesTheWeekday_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("Sunday") << QDate(2011, 3, 6) << QByteArray("Date: 2011-03-06 Sun!\r\n");
    QTest::newRow("Monday") << QDate(2011, 3, 7) << QByteArray("Date: 2011-03-07 Mon!\r\n");
    QTest::newRow("Tuesday") << QDate(2011, 3, 8) << QByteArray("Date: 2011-03-08 Tue!\r\n");
    QTest::newRow("Wednesday") << QDate(2011, 3, 9) << QByteArray("Date: 2011-03-09 Wed!\r\n");
    QTest::newRow("Thursday") << QDate(2011, 3, 10) << QByteArray("Date: 2011-03-10 Thu!\r\n");
    QTest::newRow("Friday") << QDate(2011, 3, 11) << QByteArray("Date: 2011-03-11 Fri!\r\n");
    QTest::newRow("Saturday") << QDate(2011, 3, 12) << QByteArray("Date: 2011-03-12 Sat!\r\n");
    QTest::newRow("last day of a year") << QDate(1999, 12, 31) << QByteArray("Date: 1999-12-31 Fri!\r\n");
    QTest::newRow("leap day") << QDate(2024, 2, 29) << QByteArray("Date: 2024-02-29 Thu!\r\n");
}

void TestEmulator::dateNamesTheWeekday()
{
    QFETCH(QDate, date);
    QFETCH(QByteArray, line);

    // Noon is used so that only the date can affect the reply; the rows include the last day of a
    // year and a leap day.
    Emulator emulator(ConnectOption::Emulate, QDateTime(date, QTime(12, 0)));
    EmulateQueryDate(emulator.link);
    QCOMPARE(emulator.replies.chunks, QList<QByteArray>{line});
}

void TestEmulator::timeOfDay_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("midnight") << QTime(0, 0, 0) << QByteArray("Time: 00:00:00!\r\n");
    QTest::newRow("single digits padded") << QTime(9, 5, 3) << QByteArray("Time: 09:05:03!\r\n");
    QTest::newRow("last second of the day") << QTime(23, 59, 59) << QByteArray("Time: 23:59:59!\r\n");
}

void TestEmulator::timeOfDay()
{
    QFETCH(QTime, time);
    QFETCH(QByteArray, line);

    Emulator emulator(ConnectOption::Emulate, QDateTime(QDate(2011, 3, 9), time));
    EmulateQueryTime(emulator.link);
    QCOMPARE(emulator.replies.chunks, QList<QByteArray>{line});
}

void TestEmulator::wallClockWhenNoneInjected()
{
    MatrixOption option;
    option.connect.mode = ConnectOption::Emulate;
    RecordingReplies replies;
    // An empty clock function: the replies must still hold a valid date and time.
    const EmulatorLink link{&option, &replies, {}};

    // Reading the date before and after the calls covers a midnight rollover in between, so the
    // reply may match either date.
    const QDate before = QDate::currentDate();
    EmulateQueryDate(link);
    EmulateQueryTime(link);
    const QDate after = QDate::currentDate();

    QCOMPARE(replies.chunks.size(), 2);
    const QString date = QString::fromLatin1(replies.chunks[0]);
    const QString expectedBefore =
        QString::asprintf("Date: %04d-%02d-%02d ", before.year(), before.month(), before.day());
    const QString expectedAfter = QString::asprintf("Date: %04d-%02d-%02d ", after.year(), after.month(), after.day());
    QVERIFY2(date.startsWith(expectedBefore) || date.startsWith(expectedAfter), qPrintable(date));
    // The weekday must be one of the seven three-letter names, and the line must end with "!\r\n".
    QVERIFY2(QRegularExpression(R"(^Date: \d{4}-\d\d-\d\d (Sun|Mon|Tue|Wed|Thu|Fri|Sat)!\r\n$)").match(date).hasMatch(),
             qPrintable(date));
    const QString time = QString::fromLatin1(replies.chunks[1]);
    // The hour is limited to 00-23, and the minutes and seconds to 00-59.
    QVERIFY2(QRegularExpression(R"(^Time: ([01]\d|2[0-3]):[0-5]\d:[0-5]\d!\r\n$)").match(time).hasMatch(),
             qPrintable(time));
}

void TestEmulator::clockReadOncePerReply()
{
    MatrixOption option;
    option.connect.mode = ConnectOption::Emulate;
    RecordingReplies replies;
    int reads = 0;
    // The counting clock checks that each date or time reply reads the clock exactly once and that
    // a route reply does not read it at all.
    const EmulatorLink link{&option, &replies, [&reads] {
                                ++reads;
                                return wednesday;
                            }};

    EmulateQueryDate(link);
    QCOMPARE(reads, 1);
    EmulateQueryTime(link);
    QCOMPARE(reads, 2);
    EmulateSwitchVideo(link, 1, 1);
    QCOMPARE(reads, 2);
}

void TestEmulator::noReplySinkIsHarmless()
{
    MatrixOption option;
    option.connect.mode = ConnectOption::Emulate;
    // There are no checks: the test passes if these calls return, with a null reply sink and then
    // also with a null option.
    const EmulatorLink link{&option, nullptr, {}};

    EmulateSwitchVideo(link, 5, 3);
    EmulateVideoToAll(link, 0, 16);
    EmulateQueryDate(link);
    EmulateQueryTemperature(link);

    const EmulatorLink noOption{nullptr, nullptr, {}};
    EmulateAllClose(noOption);
}

QTEST_GUILESS_MAIN(TestEmulator)
#include "tst_emulator.moc"
