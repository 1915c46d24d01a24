#include "event_recorder.h"

#include "core/events.h"
#include "core/reply_parser.h"

#include <QObject>
#include <QTest>

class TestReplyParser : public QObject {
    Q_OBJECT

private:
    EventRecorder target;

    bool parse(const QByteArray &line) { return ParseReply(&target, line.constData(), int(line.size())); }

private slots:
    void init() { target.events.clear(); }

    void numberRules_data();
    void numberRules();
    void recognisedWithoutEvent_data();
    void recognisedWithoutEvent();
    void notRecognised_data();
    void notRecognised();
    void textRules_data();
    void textRules();
    void presetName_data();
    void presetName();
    void date();
    void time();
    void caseReadings_data();
    void caseReadings();
    void receivedText_data();
    void receivedText();
};

void TestReplyParser::numberRules_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("wParam");
    QTest::addColumn<int>("lParam");

    QTest::newRow("audio close") << QByteArray("A:OFF->007!\r\n") << int(EV_CLOSE_AUDIO) << 0 << 7;
    QTest::newRow("audio route") << QByteArray("A:005->012!\r\n") << int(EV_ROUTE_AUDIO) << 5 << 12;
    QTest::newRow("AV route, leading blank, two-digit input")
        << QByteArray("AV: 12->003!\r\n") << int(EV_ROUTE_AV) << 12 << 3;
    QTest::newRow("AV route, three-digit input") << QByteArray("AV:012->003!\r\n") << int(EV_ROUTE_AV) << 12 << 3;
    QTest::newRow("both close") << QByteArray("B:OFF->009!\r\n") << int(EV_CLOSE_AV) << 0 << 9;
    QTest::newRow("both route") << QByteArray("B:003->007!\r\n") << int(EV_ROUTE_AV) << 3 << 7;
    QTest::newRow("backlight time, leading blank")
        << QByteArray("Backlight Time is: 30!\r\n") << int(EV_BACKLIGHT_TIME) << 30 << 0;
    QTest::newRow("baud rate") << QByteArray("Baudrate:9600!\r\n") << int(EV_BAUDRATE) << 9600 << 0;
    QTest::newRow("baud rate, six digits") << QByteArray("Baudrate:115200!\r\n") << int(EV_BAUDRATE) << 115200 << 0;
    QTest::newRow("baud rate with a plus sign") << QByteArray("Baudrate:+4800!\r\n") << int(EV_BAUDRATE) << 4800 << 0;
    QTest::newRow("preset cleared, one digit") << QByteArray("Clear F1\r\n") << int(EV_PRESET_CLEARED) << 1 << 0;
    QTest::newRow("preset cleared, two digits") << QByteArray("Clear F12\r\n") << int(EV_PRESET_CLEARED) << 12 << 0;
    QTest::newRow("block erased") << QByteArray("Erase Block 07!\r\n") << int(EV_BLOCK_ERASED) << 7 << 0;
    QTest::newRow("ceiling temperature, switcher form")
        << QByteArray("Limited Temp.: +60*C!\r\n") << int(EV_LIMIT_TEMP) << 60 << 0;
    QTest::newRow("ceiling temperature, emulator form")
        << QByteArray("Limited Temp.: + 60*C!\r\n") << int(EV_LIMIT_TEMP) << 60 << 0;
    QTest::newRow("ceiling temperature, no blanks")
        << QByteArray("Limited Temp.:+85*C!\r\n") << int(EV_LIMIT_TEMP) << 85 << 0;
    QTest::newRow("OD value") << QByteArray("OD012,34!\r\n") << int(EV_OD_VALUE) << 12 << 34;
    QTest::newRow("output value") << QByteArray("Output001 Level:45!\r\n") << int(EV_OUTPUT_VALUE) << 1 << 45;
    QTest::newRow("preset recalled, one digit")
        << QByteArray("Recall From F3\r\n") << int(EV_PRESET_RECALLED) << 0 << 3;
    QTest::newRow("preset recalled, two digits")
        << QByteArray("Recall From F16\r\n") << int(EV_PRESET_RECALLED) << 0 << 16;
    QTest::newRow("preset saved, one digit") << QByteArray("Save To F5\r\n") << int(EV_PRESET_SAVED) << 5 << 0;
    QTest::newRow("preset saved, two digits") << QByteArray("Save To F15\r\n") << int(EV_PRESET_SAVED) << 15 << 0;
    QTest::newRow("video close") << QByteArray("V:OFF->012!\r\n") << int(EV_CLOSE_VIDEO) << 0 << 12;
    QTest::newRow("video route") << QByteArray("V:005->012!\r\n") << int(EV_ROUTE_VIDEO) << 5 << 12;
    QTest::newRow("leading blank, video close") << QByteArray(" V:OFF->004!\r\n") << int(EV_CLOSE_VIDEO) << 0 << 4;
    QTest::newRow("leading blank, video route, two-digit input")
        << QByteArray(" V: 12->003!\r\n") << int(EV_ROUTE_VIDEO) << 12 << 3;
    QTest::newRow("leading blank, video route, three-digit input")
        << QByteArray(" V:012->003!\r\n") << int(EV_ROUTE_VIDEO) << 12 << 3;
    QTest::newRow("leading blank, input to all") << QByteArray(" 12  To All!\r\n") << int(EV_AV_TO_ALL) << 12 << 0;
    QTest::newRow("leading blank, input through")
        << QByteArray(" 12  Through.\r\n") << int(EV_INPUT_THROUGH) << 12 << 0;
    QTest::newRow("leading blank, input closed") << QByteArray(" 12  Closed. \r\n") << int(EV_CLOSE_AV) << 0 << 12;
    QTest::newRow("leading blank, audio close") << QByteArray(" A:OFF->004!\r\n") << int(EV_CLOSE_AUDIO) << 0 << 4;
    QTest::newRow("leading blank, audio route, two-digit input")
        << QByteArray(" A: 12->003!\r\n") << int(EV_ROUTE_AUDIO) << 12 << 3;
    QTest::newRow("leading blank, audio route, three-digit input")
        << QByteArray(" A:012->003!\r\n") << int(EV_ROUTE_AUDIO) << 12 << 3;
    QTest::newRow("video to all") << QByteArray("005 Video To All!\r\n") << int(EV_VIDEO_TO_ALL) << 5 << 0;
    QTest::newRow("audio to all") << QByteArray("017 Audio To All!\r\n") << int(EV_AUDIO_TO_ALL) << 17 << 0;
    QTest::newRow("A/V to all") << QByteArray("005 A/V To All!\r\n") << int(EV_AV_TO_ALL) << 5 << 0;
    QTest::newRow("A/V to all, input 256") << QByteArray("256 A/V To All!\r\n") << int(EV_AV_TO_ALL) << 256 << 0;
}

void TestReplyParser::numberRules()
{
    QFETCH(QByteArray, line);
    QFETCH(int, number);
    QFETCH(int, wParam);
    QFETCH(int, lParam);

    QVERIFY(parse(line));
    QCOMPARE(target.events.size(), 1);
    QCOMPARE(target.events[0].number, number);
    QCOMPARE(target.events[0].wParam, EventParam(wParam));
    QCOMPARE(target.events[0].lParam, EventParam(lParam));
}

void TestReplyParser::recognisedWithoutEvent_data()
{
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("preset field '1.' does not convert") << QByteArray("Clear F1.\r\n");
    QTest::newRow("input text with a word for a number") << QByteArray("Input 1 ok\r\n");
    QTest::newRow("any line starting with F") << QByteArray("Fan speed ok\r\n");
    QTest::newRow("bare F") << QByteArray("F\r\n");
    QTest::newRow("bare I") << QByteArray("I\r\n");
    QTest::newRow("output cut short by the end of the line") << QByteArray("V:005\r\n");
    QTest::newRow("trailing blank in a field") << QByteArray("V:005->12 !\r\n");
    QTest::newRow("backlight time with letters") << QByteArray("Backlight Time is:abc!\r\n");
    QTest::newRow("baud rate past 32 bits") << QByteArray("Baudrate:99999999999!\r\n");
    QTest::newRow("date with a bad month") << QByteArray("Date: 2011-xx-09 Wed!\r\n");
    QTest::newRow("time with a bad second") << QByteArray("Time: 09:05:x3!\r\n");
    QTest::newRow("ceiling temperature without digits") << QByteArray("Limited Temp.: +--*C!\r\n");
    QTest::newRow("matrix name") << QByteArray("Matrix Name:VGA 16x16!\r\n");
    QTest::newRow("new password") << QByteArray("New Password:1234!\r\n");
    QTest::newRow("four voltages") << QByteArray("Vol.: 4.98,0.00,0.00,0.00V!\r\n");
    QTest::newRow("six voltages") << QByteArray("Vol.: 4.98,0.00,0.00,0.00,0.00,1.00V!\r\n");
    QTest::newRow("voltage with letters") << QByteArray("Vol.: 4.98,abc,0.00,0.00,0.00V!\r\n");
    QTest::newRow("voltage with an empty reading") << QByteArray("Vol.: 4.98,,0.00,0.00,0.00V!\r\n");
    QTest::newRow("voltages without unit") << QByteArray("Vol.: 4.98,0.00,0.00,0.00,0.00!\r\n");
    QTest::newRow("temperatures without degree sign") << QByteArray("Temp.: 00.0,00.0,00.0,00.0,00.0C!\r\n");
    QTest::newRow("temperatures with nothing read") << QByteArray("Temp.: *C!\r\n");
}

void TestReplyParser::recognisedWithoutEvent()
{
    QFETCH(QByteArray, line);

    QVERIFY(parse(line));
    QCOMPARE(target.events.size(), 0);
}

void TestReplyParser::notRecognised_data()
{
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("AV with a one-digit input after two blanks") << QByteArray("AV:  5->003!\r\n");
    QTest::newRow("fixed text without CR") << QByteArray("All Closed.\n");
    QTest::newRow("other case") << QByteArray("v:005->012!\r\n");
    QTest::newRow("lone line feed") << QByteArray("\n");
    QTest::newRow("empty line") << QByteArray();
    QTest::newRow("unknown reply") << QByteArray("Hello!\r\n");
    QTest::newRow("all outputs without a digit in column 2") << QByteArray("  5  To All!\r\n");
    QTest::newRow("temperature without blank after colon") << QByteArray("Temp.:36.5\r\n");
    QTest::newRow("voltage without blank after colon") << QByteArray("Vol.:4.98\r\n");
    QTest::newRow("video to all with a two-digit input") << QByteArray("05 Video To All!\r\n");
    QTest::newRow("video to all in other case") << QByteArray("005 video to all!\r\n");
}

void TestReplyParser::notRecognised()
{
    QFETCH(QByteArray, line);

    QVERIFY(!parse(line));
    QCOMPARE(target.events.size(), 0);
}

void TestReplyParser::textRules_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("wParam");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("B text") << QByteArray("B12:Hello!\r\n") << int(EV_B_TEXT) << 12 << QByteArray("Hello");
    QTest::newRow("input text") << QByteArray("I001:Camera 1!\r\n") << int(EV_INPUT_TEXT) << 1 << QByteArray("Camera 1");
    QTest::newRow("output text") << QByteArray("O016:Projector!\r\n") << int(EV_OUTPUT_TEXT) << 16
                                 << QByteArray("Projector");
    QTest::newRow("empty text") << QByteArray("I001:!\r\n") << int(EV_INPUT_TEXT) << 1 << QByteArray();
    QTest::newRow("text cut short by the end of the line")
        << QByteArray("I001\r\n") << int(EV_INPUT_TEXT) << 1 << QByteArray();
    QTest::newRow("text keeps its raw bytes") << QByteArray("O002:Caf\xE9!\r\n") << int(EV_OUTPUT_TEXT) << 2
                                              << QByteArray("Caf\xE9");
}

void TestReplyParser::textRules()
{
    QFETCH(QByteArray, line);
    QFETCH(int, number);
    QFETCH(int, wParam);
    QFETCH(QByteArray, text);

    QVERIFY(parse(line));
    QCOMPARE(target.events.size(), 1);
    QCOMPARE(target.events[0].number, number);
    QCOMPARE(target.events[0].wParam, EventParam(wParam));
    QCOMPARE(target.events[0].text, text);
}

void TestReplyParser::presetName_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QString>("name");

    QTest::newRow("one-digit preset") << QByteArray("F03:Studio A!\r\n") << 3 << QStringLiteral("Studio A");
    QTest::newRow("two-digit preset") << QByteArray("F12 News!\r\n") << 12 << QStringLiteral("News");
    QTest::newRow("empty name") << QByteArray("F05:!\r\n") << 5 << QString();
    QTest::newRow("UTF-8 name") << QByteArray("F01:Caf\xC3\xA9!\r\n") << 1 << QStringLiteral("Caf\u00E9");
    QTest::newRow("Latin-1 name") << QByteArray("F01:Caf\xE9!\r\n") << 1 << QStringLiteral("Caf\u00E9");
    QTest::newRow("code page 936 name") << QByteArray("F02:\xD1\xDD\xB2\xA5\xCA\xD2!\r\n") << 2 << QStringLiteral("\u6F14\u64AD\u5BA4");
}

void TestReplyParser::presetName()
{
    QFETCH(QByteArray, line);
    QFETCH(int, preset);
    QFETCH(QString, name);

    QVERIFY(parse(line));
    QCOMPARE(target.events.size(), 1);
    QCOMPARE(target.events[0].number, int(EV_PRESET_NAME));
    QCOMPARE(target.events[0].wParam, EventParam(preset));
    QCOMPARE(target.events[0].presetName, name);
}

void TestReplyParser::date()
{
    QVERIFY(parse("Date: 2011-03-09 Wed!\r\n"));
    QCOMPARE(target.events.size(), 1);
    const RecordedEvent &r = target.events[0];
    QCOMPARE(r.number, int(EV_DATE));
    QCOMPARE(r.lParam, EventParam(0));
    QCOMPARE(r.date.year, 2011);
    QCOMPARE(r.date.month, 3);
    QCOMPARE(r.date.day, 9);
}

void TestReplyParser::time()
{
    QVERIFY(parse("Time: 09:05:03!\r\n"));
    QCOMPARE(target.events.size(), 1);
    const RecordedEvent &r = target.events[0];
    QCOMPARE(r.number, int(EV_TIME));
    QCOMPARE(r.lParam, EventParam(0));
    QCOMPARE(r.time.hour, 9);
    QCOMPARE(r.time.minute, 5);
    QCOMPARE(r.time.second, 3);
}

void TestReplyParser::caseReadings_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("number");
    QTest::addColumn<QList<float>>("readings");

    QTest::newRow("emulator voltages") << QByteArray("Vol.: 4.98,0.00,0.00,0.00,0.00V!\r\n") << int(EV_VOLTAGES)
                                       << QList<float>{4.98f, 0, 0, 0, 0};
    QTest::newRow("voltages with blanks, signs and whole numbers")
        << QByteArray("Vol.: 5.01, 3.30,+12.0, -5.0, 0V!\r\n") << int(EV_VOLTAGES)
        << QList<float>{5.01f, 3.30f, 12.0f, -5.0f, 0};
    // The literal is split so that the hex escape does not swallow the "C".
    QTest::newRow("emulator temperatures, code page 936 degree sign")
        << QByteArray("Temp.: 00.0,00.0,00.0,00.0,00.0\xA1\xE3"
                      "C!\r\n")
        << int(EV_TEMPERATURES) << QList<float>{0, 0, 0, 0, 0};
    QTest::newRow("temperatures, UTF-8 degree sign")
        << QByteArray("Temp.: 36.5,37.0,12.25,40.0,41.5\xC2\xB0"
                      "C!\r\n")
        << int(EV_TEMPERATURES) << QList<float>{36.5f, 37.0f, 12.25f, 40.0f, 41.5f};
    QTest::newRow("temperatures, asterisk for the degree sign")
        << QByteArray("Temp.: 36.5,37.0,38.0,40.0,41.5*C!\r\n") << int(EV_TEMPERATURES)
        << QList<float>{36.5f, 37.0f, 38.0f, 40.0f, 41.5f};
}

void TestReplyParser::caseReadings()
{
    QFETCH(QByteArray, line);
    QFETCH(int, number);
    QFETCH(QList<float>, readings);

    QVERIFY(parse(line));
    QCOMPARE(target.events.size(), 1);
    const RecordedEvent &r = target.events[0];
    QCOMPARE(r.number, number);
    QCOMPARE(r.wParam, EventParam(0));
    for (int k = 0; k < 5; ++k)
        QCOMPARE(r.readings.values[k], readings[k]);
}

void TestReplyParser::receivedText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << QByteArray("V:005->012!\r\n") << QStringLiteral("V:005->012!\r\n");
    QTest::newRow("valid UTF-8") << QByteArray("36\xC2\xB0"
                                               "C")
                                 << QStringLiteral("36\u00B0C");
    QTest::newRow("Latin-1 byte") << QByteArray("Caf\xE9!") << QStringLiteral("Caf\u00E9!");
    QTest::newRow("code page 936 degree sign") << QByteArray("\xA1\xE3") << QStringLiteral("\u00B0");
    QTest::newRow("truncated UTF-8 sequence at the end") << QByteArray("ab\xC3") << QStringLiteral("ab\u00C3");
}

void TestReplyParser::receivedText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    QCOMPARE(ReceivedText(bytes.constData(), int(bytes.size())), text);
}

QTEST_GUILESS_MAIN(TestReplyParser)
#include "tst_reply_parser.moc"
