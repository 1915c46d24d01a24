// SPDX-License-Identifier: MIT
#include "reply_recorder.h"

#include "wire/reply_parser.h"

#include <QObject>
#include <QTest>

// Each test parses one line into target and compares target's recorded calls, in text form, with
// the expected ones. Recognising a line and raising an event are checked separately: a line can be
// recognised and still raise nothing.
class TestReplyParser : public QObject {
    Q_OBJECT

private:
    ReplyRecorder target;

    // The line is passed with its "\r\n" ending and exact length; the result says whether the line
    // was recognised, not whether a call was recorded.
    bool parse(const QByteArray &line) { return ParseReply(target, line.constData(), int(line.size())); }

private slots:
    // QTest runs init before every test function and every data row, so target holds only the
    // current row's calls.
    void init() { target.clear(); }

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

// Each row must raise exactly one call. An input field is three columns wide, so " 12" and "012"
// both read as 12. "OFF" in the input field turns a route into a close, and "B:" lines route both
// signals, like "AV:".
void TestReplyParser::numberRules_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("call");

    QTest::newRow("audio close") << QByteArray("A:OFF->007!\r\n") << "closeAudio(7)";
    QTest::newRow("audio route") << QByteArray("A:005->012!\r\n") << "routeAudio(5,12)";
    QTest::newRow("AV route, leading blank, two-digit input") << QByteArray("AV: 12->003!\r\n") << "routeAV(12,3)";
    QTest::newRow("AV route, three-digit input") << QByteArray("AV:012->003!\r\n") << "routeAV(12,3)";
    QTest::newRow("both close") << QByteArray("B:OFF->009!\r\n") << "closeAV(9)";
    QTest::newRow("both route") << QByteArray("B:003->007!\r\n") << "routeAV(3,7)";
    QTest::newRow("backlight time, leading blank") << QByteArray("Backlight Time is: 30!\r\n") << "backlightTime(30)";
    QTest::newRow("baud rate") << QByteArray("Baudrate:9600!\r\n") << "baudRate(9600)";
    QTest::newRow("baud rate, six digits") << QByteArray("Baudrate:115200!\r\n") << "baudRate(115200)";
    // A leading plus sign is accepted and dropped: "+4800" gives 4800.
    QTest::newRow("baud rate with a plus sign") << QByteArray("Baudrate:+4800!\r\n") << "baudRate(4800)";
    QTest::newRow("preset cleared, one digit") << QByteArray("Clear F1\r\n") << "presetCleared(1)";
    QTest::newRow("preset cleared, two digits") << QByteArray("Clear F12\r\n") << "presetCleared(12)";
    QTest::newRow("block erased") << QByteArray("Erase Block 07!\r\n") << "blockErased(7)";
    QTest::newRow("ceiling temperature, switcher form")
        << QByteArray("Limited Temp.: +60*C!\r\n") << "limitTemperature(60)";
    // A blank between the sign and the digits is accepted too: "+ 60" and "+60" both give 60.
    QTest::newRow("ceiling temperature, emulator form")
        << QByteArray("Limited Temp.: + 60*C!\r\n") << "limitTemperature(60)";
    QTest::newRow("ceiling temperature, no blanks") << QByteArray("Limited Temp.:+85*C!\r\n") << "limitTemperature(85)";
    QTest::newRow("OD value") << QByteArray("OD012,34!\r\n") << "odValues(12,34)";
    QTest::newRow("output value") << QByteArray("Output001 Level:45!\r\n") << "outputLevel(1,45)";
    QTest::newRow("preset recalled, one digit") << QByteArray("Recall From F3\r\n") << "presetRecalled(3)";
    QTest::newRow("preset recalled, two digits") << QByteArray("Recall From F16\r\n") << "presetRecalled(16)";
    QTest::newRow("preset saved, one digit") << QByteArray("Save To F5\r\n") << "presetSaved(5)";
    QTest::newRow("preset saved, two digits") << QByteArray("Save To F15\r\n") << "presetSaved(15)";
    QTest::newRow("video close") << QByteArray("V:OFF->012!\r\n") << "closeVideo(12)";
    QTest::newRow("video route") << QByteArray("V:005->012!\r\n") << "routeVideo(5,12)";
    QTest::newRow("leading blank, video close") << QByteArray(" V:OFF->004!\r\n") << "closeVideo(4)";
    QTest::newRow("leading blank, video route, two-digit input")
        << QByteArray(" V: 12->003!\r\n") << "routeVideo(12,3)";
    QTest::newRow("leading blank, video route, three-digit input")
        << QByteArray(" V:012->003!\r\n") << "routeVideo(12,3)";
    QTest::newRow("leading blank, input to all") << QByteArray(" 12  To All!\r\n") << "routeAVToAll(12)";
    QTest::newRow("leading blank, input through") << QByteArray(" 12  Through.\r\n") << "inputThrough(12)";
    // The trailing blank after "Closed." is accepted, and this line closes both signals on input
    // 12.
    QTest::newRow("leading blank, input closed") << QByteArray(" 12  Closed. \r\n") << "closeAV(12)";
    QTest::newRow("leading blank, audio close") << QByteArray(" A:OFF->004!\r\n") << "closeAudio(4)";
    QTest::newRow("leading blank, audio route, two-digit input")
        << QByteArray(" A: 12->003!\r\n") << "routeAudio(12,3)";
    QTest::newRow("leading blank, audio route, three-digit input")
        << QByteArray(" A:012->003!\r\n") << "routeAudio(12,3)";
    QTest::newRow("video to all") << QByteArray("005 Video To All!\r\n") << "routeVideoToAll(5)";
    QTest::newRow("audio to all") << QByteArray("017 Audio To All!\r\n") << "routeAudioToAll(17)";
    QTest::newRow("A/V to all") << QByteArray("005 A/V To All!\r\n") << "routeAVToAll(5)";
    // Input 256 is passed through unchanged; the parser does not clip inputs to the rig's size.
    QTest::newRow("A/V to all, input 256") << QByteArray("256 A/V To All!\r\n") << "routeAVToAll(256)";
}

void TestReplyParser::numberRules()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, call);

    QVERIFY(parse(line));
    QCOMPARE(target.calls(), QStringList{call});
}

// Lines the parser takes as recognised but that raise no call: a field that fails to convert, a
// known line with no handler, or readings not exactly five in number. "Clear F1." fails because
// "1." does not convert as a whole field.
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
    // A value beyond 32 bits raises nothing rather than a wrapped number.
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

// Recognised (true) with nothing recorded.
void TestReplyParser::recognisedWithoutEvent()
{
    QFETCH(QByteArray, line);

    QVERIFY(parse(line));
    QCOMPARE(target.replies.size(), 0);
}

// Lines that must be rejected: no "\r\n" ending, the wrong letter case, nothing at all, an unknown
// reply, or a field of the wrong width, such as a two-digit input before "Video To All".
void TestReplyParser::notRecognised_data()
{
    QTest::addColumn<QByteArray>("line");

    // A three-column input field can hold " 12" but not "  5", so this AV line fails outright
    // instead of raising nothing.
    QTest::newRow("AV with a one-digit input after two blanks") << QByteArray("AV:  5->003!\r\n");
    QTest::newRow("fixed text without CR") << QByteArray("All Closed.\n");
    QTest::newRow("other case") << QByteArray("v:005->012!\r\n");
    QTest::newRow("lone line feed") << QByteArray("\n");
    // A default QByteArray gives size 0, so this checks that an empty buffer is rejected.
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
    QCOMPARE(target.replies.size(), 0);
}

// A letter prefix, a number, then ':' and the text up to '!'. A missing colon still raises the
// call, with empty text. Text bytes are passed raw, not decoded.
void TestReplyParser::textRules_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("call");

    // The recorder shows each byte of a text as the character of that code.
    QTest::newRow("B text") << QByteArray("B12:Hello!\r\n") << R"(numberedText(12,"Hello"))";
    QTest::newRow("input text") << QByteArray("I001:Camera 1!\r\n") << R"(inputText(1,"Camera 1"))";
    QTest::newRow("output text") << QByteArray("O016:Projector!\r\n") << R"(outputText(16,"Projector"))";
    QTest::newRow("empty text") << QByteArray("I001:!\r\n") << R"(inputText(1,""))";
    // The line ends right after the number, and the reply still counts, with an empty text.
    QTest::newRow("text cut short by the end of the line") << QByteArray("I001\r\n") << R"(inputText(1,""))";
    QTest::newRow("text keeps its raw bytes")
        << QByteArray("O002:Caf\xE9!\r\n") << QStringLiteral("outputText(2,\"Caf\u00E9\")");
}

// Exactly one text call, with the number and text shown as the recorder prints them.
void TestReplyParser::textRules()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, call);

    QVERIFY(parse(line));
    QCOMPARE(target.calls(), QStringList{call});
}

// Unlike the text replies, preset names are decoded to text: the rows cover valid UTF-8, a lone
// high byte and a double-byte sequence, each expected as the given string. The number may be
// followed by ':' or by a blank.
void TestReplyParser::presetName_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("preset");
    QTest::addColumn<QString>("name");

    QTest::newRow("one-digit preset") << QByteArray("F03:Studio A!\r\n") << 3 << QStringLiteral("Studio A");
    QTest::newRow("two-digit preset") << QByteArray("F12 News!\r\n") << 12 << QStringLiteral("News");
    // QString() prints as nothing through arg, so the expected call is presetName(5,"").
    QTest::newRow("empty name") << QByteArray("F05:!\r\n") << 5 << QString();
    QTest::newRow("UTF-8 name") << QByteArray("F01:Caf\xC3\xA9!\r\n") << 1 << QStringLiteral("Caf\u00E9");
    QTest::newRow("Latin-1 name") << QByteArray("F01:Caf\xE9!\r\n") << 1 << QStringLiteral("Caf\u00E9");
    QTest::newRow("code page 936 name") << QByteArray("F02:\xD1\xDD\xB2\xA5\xCA\xD2!\r\n") << 2
                                        << QStringLiteral("\u6F14\u64AD\u5BA4");
}

// The expected call is built with arg, so the name appears inside quotes exactly as decoded.
void TestReplyParser::presetName()
{
    QFETCH(QByteArray, line);
    QFETCH(int, preset);
    QFETCH(QString, name);

    QVERIFY(parse(line));
    QCOMPARE(target.calls(), QStringList{QString("presetName(%1,\"%2\")").arg(preset).arg(name)});
}

// The reply's zero-padded fields are recorded as plain numbers, and the weekday word after the
// date is not passed on.
void TestReplyParser::date()
{
    QVERIFY(parse("Date: 2011-03-09 Wed!\r\n"));
    QCOMPARE(target.calls(), QStringList{"date(2011,3,9)"});
}

// "09:05:03" is recorded as time(9,5,3); the padding is not kept.
void TestReplyParser::time()
{
    QVERIFY(parse("Time: 09:05:03!\r\n"));
    QCOMPARE(target.calls(), QStringList{"time(9,5,3)"});
}

// Exactly five comma-separated readings, which may carry blanks, a sign or no fraction, followed
// by the unit. Temperatures accept a two-byte degree mark or '*' before the 'C'; voltages end in
// 'V'.
void TestReplyParser::caseReadings_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<float>>("readings");

    QTest::newRow("emulator voltages") << QByteArray("Vol.: 4.98,0.00,0.00,0.00,0.00V!\r\n") << "voltages"
                                       << QList<float>{4.98f, 0, 0, 0, 0};
    QTest::newRow("voltages with blanks, signs and whole numbers")
        << QByteArray("Vol.: 5.01, 3.30,+12.0, -5.0, 0V!\r\n") << "voltages"
        << QList<float>{5.01f, 3.30f, 12.0f, -5.0f, 0};
    // The literal is split so that the hex escape does not swallow the "C".
    QTest::newRow("emulator temperatures, code page 936 degree sign")
        << QByteArray("Temp.: 00.0,00.0,00.0,00.0,00.0\xA1\xE3"
                      "C!\r\n")
        << "temperatures" << QList<float>{0, 0, 0, 0, 0};
    // Same five readings as the asterisk row below, but with a two-byte UTF-8 degree sign before
    // the 'C'.
    QTest::newRow("temperatures, UTF-8 degree sign")
        << QByteArray("Temp.: 36.5,37.0,12.25,40.0,41.5\xC2\xB0"
                      "C!\r\n")
        << "temperatures" << QList<float>{36.5f, 37.0f, 12.25f, 40.0f, 41.5f};
    QTest::newRow("temperatures, asterisk for the degree sign")
        << QByteArray("Temp.: 36.5,37.0,38.0,40.0,41.5*C!\r\n") << "temperatures"
        << QList<float>{36.5f, 37.0f, 38.0f, 40.0f, 41.5f};
}

// The expected values go through ReplyRecorder::describe, the same formatting the recorder uses,
// so the comparison is made on identical text rather than on parsed floats.
void TestReplyParser::caseReadings()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, kind);
    QFETCH(QList<float>, readings);

    QVERIFY(parse(line));
    QStringList values;
    for (float value : readings)
        values << ReplyRecorder::describe(value);
    QCOMPARE(target.calls(), QStringList{kind + '(' + values.join(',') + ')'});
}

// ReceivedText keeps valid UTF-8 as UTF-8 and maps other bytes to text. The last row shows that an
// incomplete sequence at the end is not dropped: its byte comes out as the character of its own
// code.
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

// Compares the whole converted string, so a lost or added character fails the row.
void TestReplyParser::receivedText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    QCOMPARE(ReceivedText(bytes.constData(), int(bytes.size())), text);
}

QTEST_GUILESS_MAIN(TestReplyParser)
#include "tst_reply_parser.moc"
