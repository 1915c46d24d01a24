// SPDX-License-Identifier: MIT
// The switcher simulator's own pieces: the command reader, the device's
// answers as exact bytes, the fault options, the command line, and its TCP
// and pseudo-terminal fronts in-process.
// Long because every command of the switcher has its exact answer here.

#include "reply_recorder.h"

#include "console/reply_processor.h"
#include "sim/command_reader.h"
#include "sim/device_session.h"
#include "sim/pty_front.h"
#include "sim/reply_pacer.h"
#include "sim/sim_options.h"
#include "sim/switcher_device.h"
#include "sim/tcp_front.h"
#include "wire/reply_parser.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Upper bound for every QTRY wait and blocking wait in this file.
constexpr int Patience = 10000; // ms; loopback and ptys answer far sooner

// The pinned computer time: Wednesday 9 March 2011 at 14:05:03, which the date and time queries
// answer with until a test sets the clock.
const QDateTime wednesday(QDate(2011, 3, 9), QTime(14, 5, 3));

// 12 inputs, 10 outputs, audio and video, 16 presets, every capability.
CatalogueRow fullModel()
{
    // The answer rows assume these numbers: inputs 1 to 12, outputs 1 to 10, presets 0 to 15.
    CatalogueRow model;
    // The model query answers with this text, as the "model query" row shows.
    model.name = model.connectString = "VX-1210AV";
    model.series = "Vertex";
    model.input = 12;
    model.output = 10;
    model.av = 2;
    model.power = 5;
    model.fan = 1;
    model.temp = 5;
    model.dsvp = model.time = model.limTemp = 1;
    model.preset = 16;
    return model;
}

// 6 inputs, 4 outputs, video only, none of the optional capabilities.
CatalogueRow bareVideoModel()
{
    // Only the fields set here are non-zero, so the clock, ceiling, voltage, temperature and
    // preset commands answer Command Invalid on this model.
    CatalogueRow model;
    model.name = model.connectString = "VX-0604V";
    model.input = 6;
    model.output = 4;
    model.av = 1;
    model.fan = 3;
    return model;
}

// A device whose computer clock is fixed at wednesday, so the clock replies do not depend on when
// the test runs.
struct PinnedDevice : SwitcherDevice {
    explicit PinnedDevice(const CatalogueRow &model = fullModel()) : SwitcherDevice(model)
    {
        setComputerClock([] { return wednesday; });
    }

    // Runs the commands in order and returns only the last one's reply, joined into one byte
    // string; the earlier replies are dropped, which lets a test set up state first. An empty list
    // returns an empty array.
    QByteArray run(const QByteArrayList &commands)
    {
        QByteArray last;
        for (const QByteArray &command : commands)
            last = execute(command).join();
        return last;
    }
};

// Each output's "video/audio" inputs, 0 for closed.
QString routes(const SwitcherDevice &device)
{
    QStringList parts;
    for (int output = 1; output <= device.model().output; ++output)
        parts << QString("%1/%2").arg(device.videoOf(output)).arg(device.audioOf(output));
    return parts.join(' ');
}

// Each text becomes one line ending in CR LF, the line end of every device reply.
QByteArray lines(std::initializer_list<const char *> texts)
{
    QByteArray bytes;
    for (const char *text : texts)
        bytes += QByteArray(text) + "\r\n";
    return bytes;
}

// The status of the fresh 12 x 10 device: each output from its own input.
QByteArray throughStatus(std::function<QByteArray(int)> exception = {})
{
    QByteArray bytes;
    for (int output = 1; output <= 10; ++output) {
        // An empty result from the exception keeps the default line; a non-empty one replaces it
        // and may hold several lines.
        const QByteArray special = exception ? exception(output) : QByteArray();
        bytes += special.isEmpty() ? QString("B:%1->%1!\r\n").arg(output, 3, 10, QLatin1Char('0')).toLatin1() : special;
    }
    return bytes;
}

// The reply to any command the device does not understand.
const QByteArray invalid = "Command Invalid!\r\n";
// The reply when a command is well formed but a number or a name is outside what the model allows.
const QByteArray outOfRange = "Out Of Range!\r\n";

} // namespace

class TestSimulator : public QObject {
    Q_OBJECT

private slots:
    // ---- Command reader -------------------------------------------------

    void readerCutsTheStream_data()
    {
        // A dot ends an ordinary command and a semicolon ends a command starting with a slash;
        // line ends and blanks between commands are dropped; a slash also starts a new command and
        // cuts off an unfinished one; bytes after the last complete command wait in pending.
        QTest::addColumn<QByteArrayList>("pieces");
        QTest::addColumn<QByteArrayList>("commands");
        QTest::addColumn<QByteArray>("pending");

        QTest::newRow("one command") << QByteArrayList{"5V3."} << QByteArrayList{"5V3."} << QByteArray();
        QTest::newRow("commands run together") << QByteArrayList{"5V3.Status./:TM;12A7,8."}
                                               << QByteArrayList{"5V3.", "Status.", "/:TM;", "12A7,8."} << QByteArray();
        QTest::newRow("a command split across reads") << QByteArrayList{"/:N", "P3,St", "age;Sa", "ve3."}
                                                      << QByteArrayList{"/:NP3,Stage;", "Save3."} << QByteArray();
        QTest::newRow("a dot inside a slash command does not end it")
            << QByteArrayList{"/:NP3,v1.2;"} << QByteArrayList{"/:NP3,v1.2;"} << QByteArray();
        QTest::newRow("line ends and blanks between commands are skipped")
            << QByteArrayList{"5V3.\r\n", "  /:TM;\n\t", "Undo."} << QByteArrayList{"5V3.", "/:TM;", "Undo."}
            << QByteArray();
        // "12V" has no end yet, so it stays in pending for the next feed.
        QTest::newRow("an unfinished command waits")
            << QByteArrayList{"Status.", "12V"} << QByteArrayList{"Status."} << QByteArray("12V");
        // "5V" comes out as a command of its own; the device later answers it as malformed.
        QTest::newRow("a slash cuts off an unfinished command")
            << QByteArrayList{"5V/:TM;"} << QByteArrayList{"5V", "/:TM;"} << QByteArray();
        QTest::newRow("a stray semicolon ends a dot command")
            << QByteArrayList{"5V3;6V4."} << QByteArrayList{"5V3;", "6V4."} << QByteArray();
        QTest::newRow("a lone dot is a command of its own")
            << QByteArrayList{".5V3."} << QByteArrayList{".", "5V3."} << QByteArray();
        QTest::newRow("nothing but line ends") << QByteArrayList{"\r\n\r\n"} << QByteArrayList{} << QByteArray();
    }

    // Each feed returns the commands it completed, so appending every return gives the whole
    // stream's commands.
    void readerCutsTheStream()
    {
        QFETCH(QByteArrayList, pieces);
        QFETCH(QByteArrayList, commands);
        QFETCH(QByteArray, pending);
        CommandReader reader;
        QByteArrayList got;
        for (const QByteArray &piece : pieces)
            got << reader.feed(piece);
        QCOMPARE(got, commands);
        QCOMPARE(reader.pending(), pending);
    }

    // Splits the stream at every pair of cut points, first no later than second, including empty
    // pieces at either end, and then byte by byte; the commands must come out the same each time.
    void readerIsIndifferentToWhereTheStreamIsSplit()
    {
        // The stream holds a name with a space and a dot, a CR LF between commands, and both kinds
        // of terminator.
        const QByteArray stream = "5V3.12A7,8,9.\r\n/:NP3,Stage 1.b;Status./*Type;Recall12./:DT2011,3,5,6;";
        const QByteArrayList expected{"5V3.",    "12A7,8,9.", "/:NP3,Stage 1.b;", "Status.",
                                      "/*Type;", "Recall12.", "/:DT2011,3,5,6;"};
        for (int first = 0; first <= stream.size(); ++first) {
            for (int second = first; second <= stream.size(); ++second) {
                CommandReader reader;
                QByteArrayList got = reader.feed(stream.left(first));
                got << reader.feed(stream.mid(first, second - first));
                got << reader.feed(stream.mid(second));
                QVERIFY2(got == expected, qPrintable(QString("split at %1 and %2").arg(first).arg(second)));
            }
        }
        CommandReader bytewise;
        QByteArrayList got;
        for (char c : stream)
            got << bytewise.feed(QByteArrayView(&c, 1));
        QCOMPARE(got, expected);
    }

    // A command growing past MaxCommandLength comes out cut to that length, and the rest of it up
    // to its dot is thrown away, so the next command starts clean.
    void overlongCommandIsCutOffAndTheReaderRecovers()
    {
        CommandReader reader;
        const QByteArray junk(CommandReader::MaxCommandLength + 500, 'x');
        const QByteArrayList got = reader.feed(junk + ".5V3.");
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[0], junk.left(CommandReader::MaxCommandLength));
        QCOMPARE(got[1], QByteArray("5V3."));
        QVERIFY(reader.pending().isEmpty());

        // The longest list the console sends, every output of a 256 x 256 model, is not cut.
        QByteArray all = "256V";
        for (int output = 1; output <= 256; ++output)
            all += QByteArray::number(output) + (output < 256 ? "," : ".");
        QCOMPARE(reader.feed(all), QByteArrayList{all});
    }

    // ---- The device's answers, exact bytes ------------------------------

    void answers_data()
    {
        // Each row runs the commands in before first, ignoring their replies, and then compares
        // the reply to command byte for byte.
        QTest::addColumn<QByteArrayList>("before");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("reply");

        // Routing.
        QTest::newRow("video route") << QByteArrayList{} << QByteArray("5V3.") << lines({"V:005->003!"});
        QTest::newRow("audio route") << QByteArrayList{} << QByteArray("5A3.") << lines({"A:005->003!"});
        QTest::newRow("AV route, two-digit numbers")
            << QByteArrayList{} << QByteArray("12B10.") << lines({"B:012->010!"});
        // Input 0 closes an output, and its reply shows OFF in place of the input.
        QTest::newRow("close video") << QByteArrayList{} << QByteArray("0V3.") << lines({"V:OFF->003!"});
        QTest::newRow("close audio") << QByteArrayList{} << QByteArray("0A3.") << lines({"A:OFF->003!"});
        QTest::newRow("close AV") << QByteArrayList{} << QByteArray("0B3.") << lines({"B:OFF->003!"});
        // A list of outputs answers one line per output, in the order the command gave.
        QTest::newRow("list, a line per output in list order")
            << QByteArrayList{} << QByteArray("4V7,2,9.") << lines({"V:004->007!", "V:004->002!", "V:004->009!"});
        // Naming every output, in any order, answers with the single To All line instead of ten
        // lines; a closing list answers All Audio Closed.
        QTest::newRow("list naming every output is to all")
            << QByteArrayList{} << QByteArray("4V1,2,3,4,5,6,7,8,9,10.") << lines({"004 Video To All!"});
        QTest::newRow("closing list naming every output")
            << QByteArrayList{} << QByteArray("0A10,9,8,7,6,5,4,3,2,1.") << lines({"All Audio Closed!"});
        QTest::newRow("input to all") << QByteArrayList{} << QByteArray("7All.") << lines({"007 A/V To All!"});
        // Input 0 to all has the same answer as All$.
        QTest::newRow("input 0 to all closes all")
            << QByteArrayList{} << QByteArray("0All.") << lines({"All A/V Closed!"});
        QTest::newRow("all close") << QByteArrayList{} << QByteArray("All$.") << lines({"All A/V Closed!"});
        // All# routes each output back to its own input once All$ has closed them.
        QTest::newRow("all through") << QByteArrayList{"All$."} << QByteArray("All#.") << lines({"All A/V Through!"});

        // Status: the routing of every output.
        QTest::newRow("status of a fresh device") << QByteArrayList{} << QByteArray("Status.") << throughStatus();
        // An output with video and audio from different inputs answers a V and an A line; the same
        // input for both answers one B line; a closed output answers B:OFF.
        QTest::newRow("status with video and audio apart and a closed output")
            << QByteArrayList{"5V3.", "6A3.", "0B4."} << QByteArray("Status.")
            << throughStatus([](int output) -> QByteArray {
                   if (output == 3)
                       return lines({"V:005->003!", "A:006->003!"});
                   if (output == 4)
                       return lines({"B:OFF->004!"});
                   return {};
               });
        QTest::newRow("status after all close")
            << QByteArrayList{"All$."} << QByteArray("Status.") << throughStatus([](int output) {
                   return QString("B:OFF->%1!\r\n").arg(output, 3, 10, QLatin1Char('0')).toLatin1();
               });

        // Numbers out of range.
        QTest::newRow("input beyond the last") << QByteArrayList{} << QByteArray("13V1.") << outOfRange;
        QTest::newRow("output 0") << QByteArrayList{} << QByteArray("1V0.") << outOfRange;
        QTest::newRow("output beyond the last") << QByteArrayList{} << QByteArray("1B11.") << outOfRange;
        QTest::newRow("one bad output spoils a list") << QByteArrayList{} << QByteArray("1V2,11.") << outOfRange;
        QTest::newRow("a number too long for an int") << QByteArrayList{} << QByteArray("99999999999V1.") << outOfRange;
        QTest::newRow("input to all beyond the last") << QByteArrayList{} << QByteArray("13All.") << outOfRange;

        // Malformed and unknown commands.
        for (const char *command : {"V3.", "5X3.", "5V.", "5V3,.", "5 V3.", "status.", ".", "5V3;", "5V", "Save.",
                                    "SaveA.", "/:XY;", "/*type;", "/:NP3,;", "/:LT;;"})
            QTest::newRow(qPrintable(QString("malformed %1").arg(command)))
                << QByteArrayList{} << QByteArray(command) << invalid;

        // Settings.
        QTest::newRow("model query") << QByteArrayList{} << QByteArray("/*Type;") << lines({"VX-1210AV"});
        QTest::newRow("lock") << QByteArrayList{} << QByteArray("/%Lock;") << lines({"System Locked!"});
        QTest::newRow("unlock") << QByteArrayList{} << QByteArray("/%Unlock;") << lines({"System Unlocked!"});
        QTest::newRow("bell off") << QByteArrayList{} << QByteArray("/:BellOff;") << lines({"Bell Off!"});
        QTest::newRow("bell on") << QByteArrayList{} << QByteArray("/:BellOn;") << lines({"Bell On!"});
        // The backlight value is right-aligned in three characters, so 30 shows as " 30" and 5 as
        // "  5"; a fresh device starts at 30.
        QTest::newRow("backlight, as it starts")
            << QByteArrayList{} << QByteArray("/%Backlight;") << lines({"Backlight Time is: 30!"});
        QTest::newRow("backlight set to one digit")
            << QByteArrayList{} << QByteArray("/%Backlight5;") << lines({"Backlight Time is:  5!"});
        QTest::newRow("backlight set to 240, then asked")
            << QByteArrayList{"/%Backlight240;"} << QByteArray("/%Backlight;") << lines({"Backlight Time is:240!"});
        QTest::newRow("backlight beyond 240") << QByteArrayList{} << QByteArray("/%Backlight241;") << outOfRange;
        // A fresh device's ceiling is 60, shown with a plus sign; setting a value answers with the
        // same line as the query.
        QTest::newRow("ceiling, as it starts")
            << QByteArrayList{} << QByteArray("/:LT;") << lines({"Limited Temp.: +60*C!"});
        QTest::newRow("ceiling set to 45, then asked")
            << QByteArrayList{"/:LT45;"} << QByteArray("/:LT;") << lines({"Limited Temp.: +45*C!"});
        QTest::newRow("ceiling set answers with the value")
            << QByteArrayList{} << QByteArray("/:LT85;") << lines({"Limited Temp.: +85*C!"});
        // The ceiling accepts 30 to 85 only.
        QTest::newRow("ceiling below 30") << QByteArrayList{} << QByteArray("/:LT29;") << outOfRange;
        QTest::newRow("ceiling above 85") << QByteArrayList{} << QByteArray("/:LT86;") << outOfRange;
        QTest::newRow("voltages") << QByteArrayList{} << QByteArray("/^VV;")
                                  << lines({"Vol.: 4.98,4.95,4.97,4.96,4.99V!"});
        // Written as a raw byte string because the reply holds bytes beyond ASCII, so it cannot go
        // through lines().
        QTest::newRow("temperatures, degree sign of code page 936")
            << QByteArrayList{} << QByteArray("/^VT;")
            << QByteArray("Temp.: 36.5,37.0,38.0,40.0,41.5\xA1\xE3"
                          "C!\r\n");
        // These two commands only answer Command Correct; the device reports no values for them.
        QTest::newRow("fan speeds are acknowledged")
            << QByteArrayList{} << QByteArray("/^VF;") << lines({"Command Correct!"});
        QTest::newRow("input timing is acknowledged")
            << QByteArrayList{} << QByteArray("/^LS;") << lines({"Command Correct!"});

        // Clock.
        QTest::newRow("date") << QByteArrayList{} << QByteArray("/:DT;") << lines({"Date: 2011-03-09 Wed!"});
        QTest::newRow("time") << QByteArrayList{} << QByteArray("/:TM;") << lines({"Time: 14:05:03!"});
        // Setting the date answers with the new date line.
        QTest::newRow("date set, as the console sends it")
            << QByteArrayList{} << QByteArray("/:DT2012,2,29,3;") << lines({"Date: 2012-02-29 Wed!"});
        QTest::newRow("time set, as the console sends it")
            << QByteArrayList{} << QByteArray("/:TM09,05,03,24;") << lines({"Time: 09:05:03!"});
        // Setting the time leaves the date at the computer's date.
        QTest::newRow("time set keeps the date")
            << QByteArrayList{"/:TM23,59,59,24;"} << QByteArray("/:DT;") << lines({"Date: 2011-03-09 Wed!"});
        // Setting the date leaves the time of day at the computer's time.
        QTest::newRow("date set keeps the time")
            << QByteArrayList{"/:DT2014,12,31,3;"} << QByteArray("/:TM;") << lines({"Time: 14:05:03!"});
        QTest::newRow("date and time set together") << QByteArrayList{"/:DT2013,1,6,7;", "/:TM08,00,00,24;"}
                                                    << QByteArray("/:DT;") << lines({"Date: 2013-01-06 Sun!"});
        // Each of these fails a range check: a day past the month's end, month 13, weekday 8 and
        // hour 24.
        QTest::newRow("29 February of a common year")
            << QByteArrayList{} << QByteArray("/:DT2013,2,29,5;") << outOfRange;
        QTest::newRow("month 13") << QByteArrayList{} << QByteArray("/:DT2013,13,1,5;") << outOfRange;
        QTest::newRow("weekday 8") << QByteArrayList{} << QByteArray("/:DT2013,1,1,8;") << outOfRange;
        QTest::newRow("hour 24") << QByteArrayList{} << QByteArray("/:TM24,00,00,24;") << outOfRange;

        // Undo.
        QTest::newRow("undo a route") << QByteArrayList{"5V3."} << QByteArray("Undo.")
                                      << lines({"Undo Ok!", "B:003->003!"});
        // A second Undo takes back the first, so 5V3 returns with video from 5 and audio still
        // from 3.
        QTest::newRow("undo twice restores the change") << QByteArrayList{"5V3.", "Undo."} << QByteArray("Undo.")
                                                        << lines({"Undo Ok!", "V:005->003!", "A:003->003!"});
        QTest::newRow("undo takes back only the last change")
            << QByteArrayList{"5V3.", "6B4."} << QByteArray("Undo.") << lines({"Undo Ok!", "B:004->004!"});
        // Undoing All$ changed every output, so every output's line follows.
        QTest::newRow("undo all close reports every output")
            << QByteArrayList{"All$."} << QByteArray("Undo.") << lines({"Undo Ok!"}) + throughStatus();
        QTest::newRow("undo with nothing to undo") << QByteArrayList{} << QByteArray("Undo.") << lines({"Undo Ok!"});
        // 13V1 was rejected, so the last change to take back is still 5V3.
        QTest::newRow("a rejected command is no change to undo")
            << QByteArrayList{"5V3.", "13V1."} << QByteArray("Undo.") << lines({"Undo Ok!", "B:003->003!"});

        // Presets.
        QTest::newRow("save, one digit") << QByteArrayList{} << QByteArray("Save2.") << lines({"Save To F2"});
        QTest::newRow("save, two digits") << QByteArrayList{} << QByteArray("Save12.") << lines({"Save To F12"});
        QTest::newRow("save beyond the last preset") << QByteArrayList{} << QByteArray("Save16.") << outOfRange;
        // Recall answers with the full status it restores: output 1 from input 5 and the others
        // from their own inputs, undoing the All$ that came after the save.
        QTest::newRow("recall answers with the stored routing")
            << QByteArrayList{"5B1.", "Save3.", "All$."} << QByteArray("Recall3.")
            << lines({"Recall From F3"}) +
                   throughStatus([](int output) { return output == 1 ? lines({"B:005->001!"}) : QByteArray(); });
        QTest::newRow("recall, two digits")
            << QByteArrayList{"Save15."} << QByteArray("Recall15.") << lines({"Recall From F15"}) + throughStatus();
        // A preset never saved restores nothing, so only the header line comes back and the
        // routing stays.
        QTest::newRow("recall of an empty preset changes nothing")
            << QByteArrayList{} << QByteArray("Recall4.") << lines({"Recall From F4"});
        QTest::newRow("clear") << QByteArrayList{"Save3."} << QByteArray("Clear3.") << lines({"Clear F3"});
        QTest::newRow("clear, two digits") << QByteArrayList{} << QByteArray("Clear10.") << lines({"Clear F10"});
        QTest::newRow("recall after clear changes nothing")
            << QByteArrayList{"Save3.", "Clear3.", "All$."} << QByteArray("Recall3.") << lines({"Recall From F3"});
        // Save3 stored the fresh routing, 5V1 changed output 1, and Recall3 put it back; Undo
        // takes back the recall, so 5V1 returns.
        QTest::newRow("undo a recall") << QByteArrayList{"Save3.", "5V1.", "Recall3."} << QByteArray("Undo.")
                                       << lines({"Undo Ok!", "V:005->001!", "A:001->001!"});

        // Preset names.
        QByteArray names;
        for (int preset = 0; preset < 16; ++preset)
            names += QString("F%1:Preset %2!\r\n").arg(preset, 2, 10, QLatin1Char('0')).arg(preset).toLatin1();
        QTest::newRow("every name") << QByteArrayList{} << QByteArray("/:NP;") << names;
        QTest::newRow("one name") << QByteArrayList{} << QByteArray("/:NP3;") << lines({"F03:Preset 3!"});
        QTest::newRow("one name, two digits") << QByteArrayList{} << QByteArray("/:NP15;") << lines({"F15:Preset 15!"});
        QTest::newRow("name beyond the last preset") << QByteArrayList{} << QByteArray("/:NP16;") << outOfRange;
        QTest::newRow("naming answers with the name line")
            << QByteArrayList{} << QByteArray("/:NP3,Stage left;") << lines({"F03:Stage left!"});
        QTest::newRow("a name is kept") << QByteArrayList{"/:NP3,Stage;"} << QByteArray("/:NP3;")
                                        << lines({"F03:Stage!"});
        // The list starts with the new name and continues with the default lines from F01 on.
        QTest::newRow("a name shows in the list") << QByteArrayList{"/:NP0,Opening;"} << QByteArray("/:NP;")
                                                  << lines({"F00:Opening!"}) + names.mid(names.indexOf("F01"));
        // Clear gives the default name back; Save leaves the name as it was.
        QTest::newRow("clear gives the first name back")
            << QByteArrayList{"/:NP3,Stage;", "Clear3."} << QByteArray("/:NP3;") << lines({"F03:Preset 3!"});
        QTest::newRow("saving keeps the name")
            << QByteArrayList{"/:NP3,Stage;", "Save3."} << QByteArray("/:NP3;") << lines({"F03:Stage!"});
        // A name holds at most 12 characters; 13 is out of range, while a comma or a byte beyond
        // ASCII is malformed.
        QTest::newRow("a name of twelve characters")
            << QByteArrayList{} << QByteArray("/:NP15,ABCDEFGHIJKL;") << lines({"F15:ABCDEFGHIJKL!"});
        QTest::newRow("a name of thirteen characters")
            << QByteArrayList{} << QByteArray("/:NP15,ABCDEFGHIJKLM;") << outOfRange;
        QTest::newRow("a name with a comma") << QByteArrayList{} << QByteArray("/:NP3,a,b;") << invalid;
        QTest::newRow("a name beyond ASCII") << QByteArrayList{} << QByteArray("/:NP3,B\xFChne;") << invalid;
        QTest::newRow("naming a preset beyond the last") << QByteArrayList{} << QByteArray("/:NP16,x;") << outOfRange;
    }

    void answers()
    {
        QFETCH(QByteArrayList, before);
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, reply);
        // A fresh device per row, so no row sees the state another one left.
        PinnedDevice device;
        device.run(before);
        QCOMPARE(device.run({command}), reply);
    }

    // On the video-only model the B and All commands act on video alone and say Video in their
    // answers, audio commands are malformed, status lists V lines for its 4 outputs, and the
    // commands for capabilities the model lacks are malformed.
    void answersOfAModelWithoutTheCapabilities_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("reply");

        QTest::newRow("audio route on a video switcher") << QByteArray("5A3.") << invalid;
        QTest::newRow("AV route switches the video it has") << QByteArray("5B3.") << lines({"V:005->003!"});
        QTest::newRow("AV close") << QByteArray("0B3.") << lines({"V:OFF->003!"});
        QTest::newRow("input to all") << QByteArray("5All.") << lines({"005 Video To All!"});
        QTest::newRow("all close") << QByteArray("All$.") << lines({"All Video Closed!"});
        QTest::newRow("all through") << QByteArray("All#.") << lines({"All Video Through!"});
        QTest::newRow("status, video lines only")
            << QByteArray("Status.") << lines({"V:001->001!", "V:002->002!", "V:003->003!", "V:004->004!"});
        QTest::newRow("model query") << QByteArray("/*Type;") << lines({"VX-0604V"});
        for (const char *command :
             {"/:DT;", "/:TM;", "/:DT2011,3,5,6;", "/:TM09,05,03,24;", "/:LT;", "/:LT45;", "/^VV;", "/^VT;", "/^VF;",
              "/^LS;", "Save0.", "Recall0.", "Clear0.", "/:NP;", "/:NP0;", "/:NP0,Stage;"})
            QTest::newRow(qPrintable(QString("not on this model: %1").arg(command))) << QByteArray(command) << invalid;
        QTest::newRow("backlight is on every model") << QByteArray("/%Backlight;") << lines({"Backlight Time is: 30!"});
    }

    void answersOfAModelWithoutTheCapabilities()
    {
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, reply);
        // The bare model, pinned to the same clock as the others.
        PinnedDevice device(bareVideoModel());
        QCOMPARE(device.run({command}), reply);
    }

    // Each row runs its commands on a fresh full model and compares the routing of every output,
    // written as video/audio.
    void stateFollowsTheCommands_data()
    {
        QTest::addColumn<QByteArrayList>("commands");
        QTest::addColumn<QString>("routes");

        QTest::newRow("fresh: each output from its own input")
            << QByteArrayList{} << "1/1 2/2 3/3 4/4 5/5 6/6 7/7 8/8 9/9 10/10";
        // 5V1 sets only video of output 1, 6A2 only audio of output 2, and 7B3 both of output 3.
        QTest::newRow("video, audio and AV apart")
            << QByteArrayList{"5V1.", "6A2.", "7B3."} << "5/1 2/6 7/7 4/4 5/5 6/6 7/7 8/8 9/9 10/10";
        QTest::newRow("a rejected list changes nothing")
            << QByteArrayList{"1V2,11."} << "1/1 2/2 3/3 4/4 5/5 6/6 7/7 8/8 9/9 10/10";
        // Audio to every output stays at 12 while 0V4 closes only the video of output 4.
        QTest::newRow("audio to all, then one video closed") << QByteArrayList{"12A1,2,3,4,5,6,7,8,9,10.", "0V4."}
                                                             << "1/12 2/12 3/12 0/12 5/12 6/12 7/12 8/12 9/12 10/12";
        QTest::newRow("through after close")
            << QByteArrayList{"All$.", "All#."} << "1/1 2/2 3/3 4/4 5/5 6/6 7/7 8/8 9/9 10/10";
        // 3B1 is saved in preset 0, All$ closes everything, and Recall0 brings back the saved
        // routing.
        QTest::newRow("saved, changed, recalled")
            << QByteArrayList{"3B1.", "Save0.", "All$.", "Recall0."} << "3/3 2/2 3/3 4/4 5/5 6/6 7/7 8/8 9/9 10/10";
    }

    void stateFollowsTheCommands()
    {
        QFETCH(QByteArrayList, commands);
        QFETCH(QString, routes);
        PinnedDevice device;
        device.run(commands);
        QCOMPARE(::routes(device), routes);
    }

    // With 4 inputs and 6 outputs, outputs 5 and 6 have no input of their own number, so they
    // start closed.
    void throughLeavesOutputsBeyondTheLastInput()
    {
        CatalogueRow model = fullModel();
        model.input = 4;
        model.output = 6;
        PinnedDevice device(model);
        QCOMPARE(routes(device), QString("1/1 2/2 3/3 4/4 0/0 0/0"));
        // After All$ everything is closed; 4B6 then routes input 4 to output 6.
        device.run({"2B5.", "All$."});
        device.run({"4B6."});
        // All# reroutes outputs 1 to 4 only: output 5 stays closed and output 6 keeps input 4.
        QCOMPARE(device.run({"All#."}), lines({"All A/V Through!"}));
        QCOMPARE(routes(device), QString("1/1 2/2 3/3 4/4 0/0 4/4"));
    }

    // Values outside their range are rejected and leave the earlier value: 999 minutes and 20
    // degrees keep 120 and 70, while the bell and lock still change.
    void settingsAreKept()
    {
        PinnedDevice device;
        device.run({"/:BellOff;", "/%Lock;", "/%Backlight120;", "/:LT70;"});
        QVERIFY(!device.bellOn());
        QVERIFY(device.panelLocked());
        QCOMPARE(device.backlightMinutes(), 120);
        QCOMPARE(device.ceilingDegrees(), 70);
        device.run({"/:BellOn;", "/%Unlock;", "/%Backlight999;", "/:LT20;"});
        QVERIFY(device.bellOn());
        QVERIFY(!device.panelLocked());
        QCOMPARE(device.backlightMinutes(), 120);
        QCOMPARE(device.ceilingDegrees(), 70);
    }

    // The set date and time keep running at the pace of the computer clock: 23:59:58 on 29
    // February 2012 plus 3 seconds is 00:00:01 on 1 March, a Thursday. The clock is captured by
    // reference so the test can move it.
    void clockRunsOnFromWhereItWasSet()
    {
        QDateTime computer = wednesday;
        SwitcherDevice device(fullModel());
        device.setComputerClock([&computer] { return computer; });
        device.execute("/:DT2012,2,29,3;");
        device.execute("/:TM23,59,58,24;");
        computer = computer.addSecs(3);
        QCOMPARE(device.execute("/:DT;").join(), lines({"Date: 2012-03-01 Thu!"}));
        QCOMPARE(device.execute("/:TM;").join(), lines({"Time: 00:00:01!"}));
    }

    // The model asks for 40 presets but the device keeps 32, numbered 0 to 31.
    void presetCountIsCappedAt32()
    {
        CatalogueRow model = fullModel();
        model.preset = 40;
        PinnedDevice device(model);
        QCOMPARE(device.presetCount(), 32);
        QCOMPARE(device.run({"Save31."}), lines({"Save To F31"}));
        QCOMPARE(device.run({"Save32."}), outOfRange);
        // The name list has one line per preset, 32 lines.
        QCOMPARE(device.execute("/:NP;").size(), 32);
    }

    // Every line the device sends is one the console recognises and hands
    // on as a reply: a reply form the console does not know would be a
    // mistake here or there.
    void everyReplyLineIsAConsoleReply()
    {
        // The commands cover every answer form, including the error answers.
        PinnedDevice device;
        const QByteArrayList commands{"5V3.",
                                      "5A3.",
                                      "5B3.",
                                      "0V3.",
                                      "0A3.",
                                      "0B3.",
                                      "4V7,2,9.",
                                      "4A1,2,3,4,5,6,7,8,9,10.",
                                      "7All.",
                                      "All$.",
                                      "All#.",
                                      "6A3.",
                                      "Status.",
                                      "Undo.",
                                      "Save12.",
                                      "Recall12.",
                                      "Save3.",
                                      "Recall3.",
                                      "Clear3.",
                                      "/:NP;",
                                      "/:NP3,Stage;",
                                      "/%Lock;",
                                      "/%Unlock;",
                                      "/:BellOn;",
                                      "/:BellOff;",
                                      "/%Backlight5;",
                                      "/%Backlight;",
                                      "/:LT45;",
                                      "/:LT;",
                                      "/^VV;",
                                      "/^VT;",
                                      "/^VF;",
                                      "/^LS;",
                                      "/:DT;",
                                      "/:TM;",
                                      "/:DT2012,2,29,3;",
                                      "/:TM09,05,03,24;",
                                      "13V1.",
                                      "5X3.",
                                      "0V1,2,3,4,5,6,7,8,9,10."};
        for (const QByteArray &command : commands) {
            for (const QByteArray &line : device.execute(command)) {
                // A fresh recorder and processor per line, so nothing one line leaves behind can
                // count for the next.
                ReplyRecorder console;
                ReplyProcessor replies(&console, nullptr);
                replies.Append(line.constData(), int(line.size()));
                // One line must give exactly one reply, neither none nor more.
                QVERIFY2(console.replies.size() == 1,
                         qPrintable(QString("%1 -> %2").arg(QString::fromLatin1(command), QString::fromLatin1(line))));
            }
        }
    }

    // ---- Fault options ----------------------------------------------------

    void writesOfAFixedSize_data()
    {
        // The reply is 13 bytes; with a fixed size every write but the last has that size, and a
        // size at or beyond 13 gives one write.
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("writes");
        QTest::newRow("one byte") << 1 << QList<int>(13, 1);
        QTest::newRow("five bytes, a shorter last write") << 5 << QList<int>{5, 5, 3};
        QTest::newRow("exactly the reply") << 13 << QList<int>{13};
        QTest::newRow("larger than the reply") << 100 << QList<int>{13};
    }

    void writesOfAFixedSize()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, writes);
        FaultOptions faults;
        faults.chunkSize = size;
        const QByteArray reply = "V:005->003!\r\n";
        // With a fixed size the random generator plays no part; the writes joined give the reply
        // back.
        const QByteArrayList got = SplitIntoWrites(reply, faults, *QRandomGenerator::global());
        QList<int> sizes;
        for (const QByteArray &write : got)
            sizes << int(write.size());
        QCOMPARE(sizes, writes);
        QCOMPARE(got.join(), reply);
    }

    // A seeded generator so the split is the same on every run.
    void randomWritesKeepEveryByte()
    {
        FaultOptions faults;
        faults.randomChunks = true;
        QRandomGenerator random(12);
        // 20 status replies give enough bytes for many random writes.
        const QByteArray reply = throughStatus().repeated(20);
        const QByteArrayList got = SplitIntoWrites(reply, faults, random);
        QCOMPARE(got.join(), reply);
        QSet<qsizetype> sizes;
        for (const QByteArray &write : got) {
            // Each random write holds at least 1 and at most MaxRandomChunk bytes.
            QVERIFY(write.size() >= 1 && write.size() <= FaultOptions::MaxRandomChunk);
            sizes << write.size();
        }
        // More than five distinct sizes show that the sizes vary.
        QVERIFY(sizes.size() > 5);
        // Default options leave the reply as one write.
        QCOMPARE(SplitIntoWrites(reply, FaultOptions{}, random), QByteArrayList{reply});
    }

    // Noise lines start with a tilde, are single lines ending in CR LF without NUL bytes, and the
    // console records no reply for them; taking them out must leave the reply's lines in their
    // order.
    void noiseLinesAreWholeLinesTheConsoleIgnores()
    {
        QRandomGenerator random(7);
        const QByteArrayList reply{"V:005->003!\r\n", "A:006->003!\r\n", "B:OFF->004!\r\n"};
        int noiseLines = 0;
        for (int round = 0; round < 200; ++round) {
            QByteArrayList withoutNoise;
            for (const QByteArray &line : InterleaveNoise(reply, random)) {
                if (!line.startsWith('~')) {
                    withoutNoise << line;
                    continue;
                }
                ++noiseLines;
                QVERIFY(line.endsWith("\r\n"));
                QCOMPARE(line.count('\n'), 1);
                QVERIFY(!line.contains('\0'));
                ReplyRecorder console;
                ReplyProcessor replies(&console, nullptr);
                replies.Append(line.constData(), int(line.size()));
                QVERIFY2(console.replies.isEmpty(), line.constData());
            }
            QCOMPARE(withoutNoise, reply);
        }
        // Over 200 rounds more than 100 noise lines must appear in total, so InterleaveNoise does
        // add them.
        QVERIFY(noiseLines > 100);
    }

    // 150 ms delay and writes of 4 bytes.
    void pacerAnswersLateAndInOrder()
    {
        FaultOptions faults;
        faults.delayMs = 150;
        faults.chunkSize = 4;
        QByteArray written;
        QList<qint64> at;
        QElapsedTimer clock;
        // Records the bytes of each write and when it happened, in milliseconds since clock
        // started.
        ReplyPacer pacer(faults, [&](const QByteArray &bytes) {
            written += bytes;
            at << clock.elapsed();
        });
        clock.start();
        // The second submit holds two lines, which are written together after this one.
        pacer.submit({"V:005->003!\r\n"});
        pacer.submit({"Undo Ok!\r\n", "B:003->003!\r\n"});
        QVERIFY(written.isEmpty()); // never within the command's own turn
        QTRY_COMPARE_WITH_TIMEOUT(written, QByteArray("V:005->003!\r\nUndo Ok!\r\nB:003->003!\r\n"), Patience);
        // The first reply's 13 bytes take 4 writes (4, 4, 4, 1) and the second reply's 10 + 13 =
        // 23 bytes take 6, so the two replies are split separately: 10 writes.
        QCOMPARE(at.size(), 4 + 6);
        // Nothing is written before the delay has passed.
        QVERIFY(at.first() >= faults.delayMs);
        QVERIFY(pacer.idle());
    }

    // With dropAfter 2, the session carries out two commands, sends their answers, and then calls
    // the drop callback once; later commands are not carried out.
    void sessionDropsTheLineAfterItsCommands()
    {
        PinnedDevice device;
        FaultOptions faults;
        faults.dropAfter = 2;
        QByteArray written;
        int drops = 0;
        DeviceSession session(
            device, faults, [&](const QByteArray &bytes) { written += bytes; },
            [&] {
                // Checks at drop time that both answers were written before the drop callback ran.
                ++drops;
                // Everything answered is out before the line drops.
                QCOMPARE(written, lines({"V:005->003!", "V:006->004!"}));
            });
        // Three commands in one piece: only the first two are carried out.
        session.receive("5V3.6V4.7V5.");
        // Bytes received while dropping are ignored.
        session.receive("8V6.");
        QTRY_COMPARE_WITH_TIMEOUT(drops, 1, Patience);
        QCOMPARE(session.commandsHandled(), 2);
        QVERIFY(session.dropping());
        // Output 5 still comes from input 5 because 7V5 was never carried out.
        QCOMPARE(device.videoOf(5), 5); // the third command was never carried out
        QCOMPARE(device.videoOf(6), 6);
    }

    // ---- Command line -----------------------------------------------------

    void commandLine_data()
    {
        // A row passes when the summary starts with expected, so error rows give only the start of
        // the message.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected"); // a summary of the options, or "error: ..." start
        const QString base = "--model CS-256256AV ";

        // A port alone listens on 127.0.0.1.
        QTest::newRow("TCP port only") << QString(base + "--listen 4001").split(' ')
                                       << "model=CS-256256AV series= listen=127.0.0.1:4001 pty=no";
        QTest::newRow("host and port") << QString(base + "--series Castra --listen 0.0.0.0:4001").split(' ')
                                       << "model=CS-256256AV series=Castra listen=0.0.0.0:4001 pty=no";
        // The brackets around an IPv6 address are stripped.
        QTest::newRow("IPv6 loopback") << QString(base + "--listen [::1]:5000").split(' ')
                                       << "model=CS-256256AV series= listen=::1:5000 pty=no";
        QTest::newRow("localhost, any free port") << QString(base + "--listen=localhost:0").split(' ')
                                                  << "model=CS-256256AV series= listen=127.0.0.1:0 pty=no";
        // --pty takes an optional link path; a following option is not taken as the path.
        QTest::newRow("pty without a link")
            << QString(base + "--pty").split(' ') << "model=CS-256256AV series= listen=no pty=yes link=";
        QTest::newRow("pty without a link, then an option")
            << QString(base + "--pty --noise").split(' ') << "model=CS-256256AV series= listen=no pty=yes link= noise";
        QTest::newRow("pty with a link") << QString(base + "--pty /tmp/sim-a").split(' ')
                                         << "model=CS-256256AV series= listen=no pty=yes link=/tmp/sim-a";
        QTest::newRow("both, with every fault")
            << QString(base + "--pty=/tmp/x --listen 9 --chunk 3 --delay 40 --drop-after 5 --noise").split(' ')
            << "model=CS-256256AV series= listen=127.0.0.1:9 pty=yes link=/tmp/x chunk=3 delay=40 drop=5 noise";
        QTest::newRow("random chunks") << QString(base + "--listen 9 --chunk random").split(' ')
                                       << "model=CS-256256AV series= listen=127.0.0.1:9 pty=no chunk=random";

        // Each error row breaks one rule: no model, neither --listen nor --pty, a port above
        // 65535, a host name where an address is needed, no port, a zero chunk, a negative delay,
        // a zero drop count, a missing value, an unknown option.
        QTest::newRow("no model") << QString("--listen 4001").split(' ') << "error: Say which model";
        QTest::newRow("nowhere to answer") << QString("--model X").split(' ') << "error: Say where to answer";
        QTest::newRow("port beyond 65535") << QString(base + "--listen 65536").split(' ') << "error: --listen wants";
        QTest::newRow("a host name") << QString(base + "--listen example.org:4001").split(' ')
                                     << "error: --listen: \"example.org\" is not an IP address";
        QTest::newRow("no port") << QString(base + "--listen 127.0.0.1").split(' ') << "error: --listen wants";
        QTest::newRow("chunk of 0") << QString(base + "--listen 1 --chunk 0").split(' ') << "error: --chunk wants";
        QTest::newRow("negative delay") << QString(base + "--listen 1 --delay -5").split(' ') << "error: --delay wants";
        QTest::newRow("drop after 0") << QString(base + "--listen 1 --drop-after 0").split(' ')
                                      << "error: --drop-after wants";
        QTest::newRow("value missing") << QString(base + "--listen").split(' ') << "error: --listen wants a value";
        QTest::newRow("unknown option") << QString(base + "--listen 1 --fast").split(' ')
                                        << "error: Unknown option \"--fast\"";
        // --help, --list-models and --version are valid without a model or a place to answer.
        QTest::newRow("help needs nothing else") << QStringList{"--help"} << "help";
        QTest::newRow("listing needs nothing else") << QStringList{"--list-models"} << "list";
        QTest::newRow("version needs nothing else") << QStringList{"--version"} << "version";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        // The program name goes in front, as argv[0] would.
        const ParsedSimOptions parsed = ParseSimArguments(QStringList{"matrix-switcher-sim"} + arguments);
        const SimOptions &o = parsed.options;
        QString summary;
        // An error takes precedence over every other field, and help, version and listing over the
        // normal options.
        if (!parsed.error.isEmpty()) {
            summary = "error: " + parsed.error;
        } else if (o.help) {
            summary = "help";
        } else if (o.version) {
            summary = "version";
        } else if (o.listModels) {
            summary = "list";
        } else {
            summary = QString("model=%1 series=%2 listen=%3 pty=%4")
                          .arg(o.model, o.series,
                               o.listen ? o.host.toString() + ":" + QString::number(o.port) : QString("no"),
                               o.pty ? "yes link=" + o.ptyLink : QString("no"));
            // Only options that are set add a word to the summary.
            if (o.faults.randomChunks)
                summary += " chunk=random";
            if (o.faults.chunkSize)
                summary += QString(" chunk=%1").arg(o.faults.chunkSize);
            if (o.faults.delayMs)
                summary += QString(" delay=%1").arg(o.faults.delayMs);
            if (o.faults.dropAfter)
                summary += QString(" drop=%1").arg(o.faults.dropAfter);
            if (o.faults.noise)
                summary += " noise";
        }
        // The summary is printed on failure so the difference is visible.
        QVERIFY2(summary.startsWith(expected), qPrintable(summary));
    }

    // ---- The fronts, in-process -------------------------------------------

    void tcpClientsShareOneDevice()
    {
        PinnedDevice device;
        TcpFront front(device, FaultOptions{});
        // Port 0 lets the system pick a free port, read back through serverPort.
        QVERIFY(front.listen(QHostAddress::LocalHost, 0));
        QTcpSocket first, second;
        first.connectToHost(QHostAddress::LocalHost, front.serverPort());
        second.connectToHost(QHostAddress::LocalHost, front.serverPort());
        QVERIFY(first.waitForConnected(Patience) && second.waitForConnected(Patience));

        QByteArray toFirst, toSecond;
        connect(&first, &QTcpSocket::readyRead, this, [&] { toFirst += first.readAll(); });
        connect(&second, &QTcpSocket::readyRead, this, [&] { toSecond += second.readAll(); });
        // An unfinished command: the server holds "5V3" for this connection until the dot arrives.
        first.write("5V3");
        first.flush();
        // Both connections must be accepted before the test goes on.
        QTRY_COMPARE_WITH_TIMEOUT(front.connectionCount(), 2, Patience);
        first.write(".");
        // The dot completes the command, and only the first connection gets its answer.
        QTRY_COMPARE_WITH_TIMEOUT(toFirst, lines({"V:005->003!"}), Patience);
        second.write("/:NP3,Stage;Status.");
        QTRY_VERIFY_WITH_TIMEOUT(toSecond.endsWith("B:010->010!\r\n"), Patience);
        // The second connection's status shows the route the first one set, so both talk to the
        // same device.
        QVERIFY(toSecond.startsWith(lines({"F03:Stage!", "B:001->001!", "B:002->002!", "V:005->003!", "A:003->003!"})));
        first.write("/:NP3;");
        // The name set through the second connection is read back through the first.
        QTRY_COMPARE_WITH_TIMEOUT(toFirst, lines({"V:005->003!", "F03:Stage!"}), Patience);

        second.disconnectFromHost();
        // Closing one connection leaves the other open.
        QTRY_COMPARE_WITH_TIMEOUT(front.connectionCount(), 1, Patience);
    }

    void tcpDropClosesOnlyThatConnection()
    {
        PinnedDevice device;
        FaultOptions faults;
        // The drop count applies per connection: each is closed after its first answered command.
        faults.dropAfter = 1;
        TcpFront front(device, faults);
        QVERIFY(front.listen(QHostAddress::LocalHost, 0));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, front.serverPort());
        QVERIFY(client.waitForConnected(Patience));
        QByteArray received;
        connect(&client, &QTcpSocket::readyRead, this, [&] { received += client.readAll(); });
        client.write("5V3.6V4.");
        // The server closes the connection after its first answer; 6V4 is never answered.
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::UnconnectedState, Patience);
        // Picks up bytes that arrived together with the close.
        received += client.readAll();
        QCOMPARE(received, lines({"V:005->003!"}));

        // The device still answers a new connection, which may drop in its turn.
        QTcpSocket next;
        next.connectToHost(QHostAddress::LocalHost, front.serverPort());
        QVERIFY(next.waitForConnected(Patience));
        // A new connection starts its own count, answers, and is then closed too.
        next.write("/:NP3;");
        QTRY_COMPARE_WITH_TIMEOUT(next.state(), QAbstractSocket::UnconnectedState, Patience);
        QCOMPARE(next.readAll(), lines({"F03:Preset 3!"}));
    }

    void ptyIsASerialLineBehindItsLink()
    {
        QTemporaryDir dir;
        // The link lives inside a temporary directory, removed when the test ends.
        const QString link = dir.filePath("switcher");
        PinnedDevice device;
        PtyFront front(device, FaultOptions{});
        // open creates the pseudo-terminal and the link pointing at it, returning false with a
        // message on failure.
        QVERIFY2(front.open(link), qPrintable(front.errorString()));
        QVERIFY(front.devicePath().startsWith("/dev/"));
        QCOMPARE(QFileInfo(link).symLinkTarget(), front.devicePath());

        // Two rounds show the front keeps serving after the console closes the port.
        for (int round = 0; round < 2; ++round) {
            // The console opens the port, talks, closes it; then again.
            QSerialPort port(link);
            QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
            QByteArray received;
            connect(&port, &QSerialPort::readyRead, this, [&] { received += port.readAll(); });
            // The query is split across two writes with a flush between them, and the second write
            // carries the rest of it and a second command.
            port.write("/*Ty");
            port.flush();
            port.write("pe;5V3.");
            QTRY_COMPARE_WITH_TIMEOUT(received, lines({"VX-1210AV", "V:005->003!"}), Patience);
        }
    }

    // An existing link, even one pointing nowhere, is replaced and removed when the front is
    // destroyed; a regular file at that path is refused and left as it is.
    void ptyLinkReplacesALinkButNoFile()
    {
        QTemporaryDir dir;
        PinnedDevice device;
        const QString oldLink = dir.filePath("old-link");
        // A link to a path that does not exist.
        QVERIFY(QFile::link("/nonexistent", oldLink));
        {
            PtyFront front(device, FaultOptions{});
            // The old link now points at the new terminal.
            QVERIFY2(front.open(oldLink), qPrintable(front.errorString()));
            QCOMPARE(QFileInfo(oldLink).symLinkTarget(), front.devicePath());
        }
        // Gone with the simulator.
        QVERIFY(!QFileInfo(oldLink).isSymLink());

        const QString file = dir.filePath("a-file");
        QFile plain(file);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("keep me");
        plain.close();
        PtyFront front(device, FaultOptions{});
        // A regular file is not replaced; open fails and says why.
        QVERIFY(!front.open(file));
        QVERIFY(front.errorString().contains("is not a symbolic link"));
        QVERIFY(plain.open(QIODevice::ReadOnly));
        // The file's contents are untouched.
        QCOMPARE(plain.readAll(), QByteArray("keep me"));
    }

    // After its first command the front hangs up the terminal, opens a fresh one, points the link
    // at it and reports the new path through onReplaced.
    void ptyDropHangsUpAndAFreshTerminalTakesItsPlace()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath("switcher");
        PinnedDevice device;
        FaultOptions faults;
        faults.dropAfter = 1;
        PtyFront front(device, faults);
        QVERIFY(front.open(link));
        QString replacedBy;
        front.onReplaced([&](const QString &path) { replacedBy = path; });

        QSerialPort port(link);
        QVERIFY(port.open(QIODevice::ReadWrite));
        QByteArray received;
        bool failed = false;
        connect(&port, &QSerialPort::readyRead, this, [&] { received += port.readAll(); });
        // The hang-up shows on the console side as a resource or read error.
        connect(&port, &QSerialPort::errorOccurred, this, [&](QSerialPort::SerialPortError error) {
            failed = failed || error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
        });
        port.write("5V3.6V4.");
        QTRY_VERIFY_WITH_TIMEOUT(!replacedBy.isEmpty(), Patience);
        QCOMPARE(front.devicePath(), replacedBy);
        QCOMPARE(QFileInfo(link).symLinkTarget(), replacedBy);
        QTRY_VERIFY_WITH_TIMEOUT(failed, Patience);
        QCOMPARE(received, lines({"V:005->003!"}));
        // The second command, 6V4, was never carried out.
        QCOMPARE(device.videoOf(4), 4);
        port.close();

        // The same link reaches the fresh terminal, and the same device state.
        QSerialPort again(link);
        QVERIFY(again.open(QIODevice::ReadWrite));
        QByteArray more;
        connect(&again, &QSerialPort::readyRead, this, [&] { more += again.readAll(); });
        again.write("/:NP2;");
        QTRY_COMPARE_WITH_TIMEOUT(more, lines({"F02:Preset 2!"}), Patience);
    }
};

// QTEST_GUILESS_MAIN gives a core application without widgets, whose event loop the sockets,
// timers and QTRY waits need.
QTEST_GUILESS_MAIN(TestSimulator)
#include "tst_simulator.moc"
