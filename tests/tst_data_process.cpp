// SPDX-License-Identifier: MIT
#include "reply_recorder.h"

#include "console/log_sink.h"
#include "console/reply_processor.h"

#include <QObject>
#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// Every log entry starts with a stamp line: a year of one or more digits, month, day and time,
// then two blanks and CR LF. The entry's own text follows on the next line.
const QString Stamp = QStringLiteral(R"(\d+-\d\d-\d\d \d\d:\d\d:\d\d  \r\n)");
// overLongLineDropped expects this entry once in place of a reply line whose line feed lies past
// byte 1024.
const QString LongLineEntry = QStringLiteral("(a reply line longer than 1024 bytes was dropped)\r\n");

// The whole log must be exactly these entries, each under its own time stamp.
bool LogHoldsExactly(const QString &log, const QStringList &entries)
{
    // The pattern is built as stamp plus escaped entry, once per entry in order. With no entries
    // the pattern is empty, so only an empty log matches.
    QString pattern;
    for (const QString &entry : entries)
        pattern += Stamp + QRegularExpression::escape(entry);
    // Anchoring makes the pattern cover the whole log, so an extra, missing or reordered entry
    // fails the match.
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(log).hasMatch();
}

// An input-text reply of exactly `length` bytes whose text is all 'x'.
QByteArray InputTextLine(int length)
{
    // The prefix "I001:" is 5 bytes and the suffix "!\r\n" is 3 bytes, so the text is length - 8
    // bytes. For example, 1024 gives 1016 'x' bytes, and the reply is input 1, which the tests
    // expect as inputText(1,...). A length below 8 cannot be built.
    return "I001:" + QByteArray(length - 8, 'x') + "!\r\n";
}

} // namespace

class TestDataProcess : public QObject {
    Q_OBJECT

private:
    StringLogSink log;
    ReplyRecorder target;
    // The processor is rebuilt in init, so bytes of an unfinished line never carry over from one
    // test or cut to the next.
    std::unique_ptr<ReplyProcessor> process;

    void feed(const QByteArray &bytes) { process->Append(bytes.constData(), int(bytes.size())); }

    // mid clamps at the end, so the last chunk may be shorter. For example, 1024 bytes in chunks
    // of 7 give 146 chunks of 7 and one of 2.
    void feedInChunks(const QByteArray &bytes, int chunkSize)
    {
        for (int at = 0; at < bytes.size(); at += chunkSize)
            feed(bytes.mid(at, chunkSize));
    }

private slots:
    // QTest runs this slot before each test function, and splitAtEveryBytePosition also calls it
    // once per cut.
    void init()
    {
        log.clear();
        target.clear();
        // This gives the recorder the same sink the processor writes to, which
        // logWrittenBeforeEvents reads back through logAtCall.
        target.log = &log;
        // Clearing the handler stops one left by an earlier test from running again.
        target.onReply = nullptr;
        process = std::make_unique<ReplyProcessor>(&target, &log);
    }

    void fixedReplies_data();
    void fixedReplies();
    void notFixed_data();
    void notFixed();
    void splitAtEveryBytePosition_data();
    void splitAtEveryBytePosition();
    void severalRepliesInOneChunk();
    void logEntryFormat_data();
    void logEntryFormat();
    void logWrittenBeforeEvents();
    void parsingSeesRawBytes();
    void longestLineKept_data();
    void longestLineKept();
    void chunksNearFullBufferKept_data();
    void chunksNearFullBufferKept();
    void overLongLineDropped_data();
    void overLongLineDropped();
    void exceptionFromHandlerDropped();
    void bytesFedWhileHandlingStartNewLine();
    void bytesFedWhileHandlingAmidAChunk_data();
    void bytesFedWhileHandlingAmidAChunk();
    void emptyAndInvalidChunksIgnored();
};

void TestDataProcess::fixedReplies_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("call");

    // Several texts map to one call: "All Closed." and "All A/V Closed!" both expect
    // allAVClosed(), and "Closed The Bell." expects bellOff(). Each row is named by its text.
    const struct {
        const char *text;
        const char *call;
    } rows[] = {
        {"--!", "dashes()"},
        {"All A/V Closed!", "allAVClosed()"},
        {"All Closed.", "allAVClosed()"},
        {"All Audio Closed!", "allAudioClosed()"},
        {"All Video Closed!", "allVideoClosed()"},
        {"All Video Through!", "allVideoThrough()"},
        {"All Audio Through!", "allAudioThrough()"},
        {"All A/V Through!", "allAVThrough()"},
        {"All Through.", "allAVThrough()"},
        {"Bell Off!", "bellOff()"},
        {"Bell On!", "bellOn()"},
        {"CATC!", "catc()"},
        {"Closed The Bell.", "bellOff()"},
        {"CDLC!", "cdlc()"},
        {"CGPC!", "cgpc()"},
        {"Command Correct!", "commandCorrect()"},
        {"Command Invalid!", "commandInvalid()"},
        {"Control Port:RS-232!", "controlPortRS232()"},
        {"Control Port:RS-422!", "controlPortRS422()"},
        {"CSMC!", "csmc()"},
        {"Demo Mode!", "demoMode()"},
        {"Message Off!", "messageOff()"},
        {"Message On!", "messageOn()"},
        {"Out Of Range!", "outOfRange()"},
        {"Opened The Bell.", "bellOn()"},
        {"SetC!", "setc()"},
        {"System Locked!", "systemLocked()"},
        {"System Unlocked!", "systemUnlocked()"},
        {"Undo Ok!", "undoOk()"},
    };
    for (const auto &row : rows)
        QTest::newRow(row.text) << QByteArray(row.text) << QString(row.call);
}

void TestDataProcess::fixedReplies()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, call);

    // A fixed reply is recognised only with CR LF; the notFixed rows show that an ending of LF
    // alone is not enough.
    feed(text + "\r\n");

    QCOMPARE(target.calls(), QStringList{call});
    // The log entry keeps the line ending exactly as it was received.
    QVERIFY(LogHoldsExactly(log.text(), {QString::fromLatin1(text) + "\r\n"}));
}

void TestDataProcess::notFixed_data()
{
    QTest::addColumn<QByteArray>("line");

    // Matching of fixed texts is exact: an ending without CR, a change of case and a trailing
    // blank each fail, and so does a bare line feed.
    QTest::newRow("fixed text without CR") << QByteArray("All Closed.\n");
    QTest::newRow("other case") << QByteArray("all closed.\r\n");
    QTest::newRow("trailing blank") << QByteArray("All Closed. \r\n");
    QTest::newRow("lone line feed") << QByteArray("\n");
}

void TestDataProcess::notFixed()
{
    QFETCH(QByteArray, line);

    QVERIFY(!process->ClassifyFixed(line.constData(), int(line.size())));
    // A line that is not a fixed reply and not otherwise parsed gives no reply, yet it is still
    // logged as received.
    feed(line);
    QCOMPARE(target.replies.size(), 0);
    QVERIFY(LogHoldsExactly(log.text(), {QString::fromLatin1(line)}));
}

void TestDataProcess::splitAtEveryBytePosition_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("call");

    QTest::newRow("fixed reply") << QByteArray("All Closed.\r\n") << "allAVClosed()";
    QTest::newRow("routing reply") << QByteArray("V:005->012!\r\n") << "routeVideo(5,12)";
    QTest::newRow("leading-blank reply") << QByteArray(" 12  To All!\r\n") << "routeAVToAll(12)";
}

// Any cut into three chunks (empty chunks included) must give the same one reply.
void TestDataProcess::splitAtEveryBytePosition()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, call);

    // All pairs with 0 <= first <= second <= size are tried. For the 13-byte "All Closed.\r\n"
    // that gives 14 + 13 + ... + 1 = 105 cuts.
    for (int first = 0; first <= line.size(); ++first) {
        for (int second = first; second <= line.size(); ++second) {
            init();
            feed(line.left(first));
            feed(line.mid(first, second - first));
            // The reply can appear only once its final line feed has arrived, so after the second
            // chunk there is a reply only if that chunk reached the end.
            QCOMPARE(target.replies.size(), second == line.size() ? 1 : 0);
            feed(line.mid(second));
            // A label such as "3/7" names the failing cut in the failure message.
            const QByteArray cut = QByteArray::number(first) + "/" + QByteArray::number(second);
            QVERIFY2(target.replies.size() == 1, cut);
            QCOMPARE(target.calls(), QStringList{call});
            QVERIFY2(LogHoldsExactly(log.text(), {QString::fromLatin1(line)}), cut);
        }
    }
}

void TestDataProcess::severalRepliesInOneChunk()
{
    // The trailing "A:OFF->0" is an unfinished line. Only the three complete lines are handled, in
    // the order they were received.
    feed("Bell On!\r\nBell Off!\r\nV:005->012!\r\nA:OFF->0");
    QCOMPARE(target.names(), (QStringList{"bellOn", "bellOff", "routeVideo"}));
    QVERIFY(LogHoldsExactly(log.text(), {"Bell On!\r\n", "Bell Off!\r\n", "V:005->012!\r\n"}));

    // The unfinished reply waits for the rest of its line.
    feed("07!\r\n");
    // "A:OFF->0" and "07!\r\n" join into "A:OFF->007!", which gives closeAudio(7) and is logged as
    // a single entry.
    QCOMPARE(target.names(), (QStringList{"bellOn", "bellOff", "routeVideo", "closeAudio"}));
    QCOMPARE(target.calls()[3], QString("closeAudio(7)"));
    QVERIFY(LogHoldsExactly(log.text(), {"Bell On!\r\n", "Bell Off!\r\n", "V:005->012!\r\n", "A:OFF->007!\r\n"}));
}

void TestDataProcess::logEntryFormat_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("shown");

    // An ending of LF alone is also kept as is in the entry.
    QTest::newRow("reply with CR LF") << QByteArray("V:005->012!\r\n") << QStringLiteral("V:005->012!\r\n");
    QTest::newRow("reply without CR") << QByteArray("All Closed.\n") << QStringLiteral("All Closed.\n");
    // The entry ends there too: the next entry's stamp starts on a line of its own.
    QTest::newRow("text ends at a NUL byte") << QByteArray("Bell\0 On!\r\n", 11) << QStringLiteral("Bell\r\n");
    // The byte 0xE9 on its own and the UTF-8 pair C3 A9 must both be shown as é. The code page 936
    // pair A1 E3 must be shown as a degree sign.
    QTest::newRow("Latin-1 byte") << QByteArray("O002:Caf\xE9!\r\n") << QStringLiteral("O002:Caf\u00E9!\r\n");
    QTest::newRow("UTF-8 text") << QByteArray("O002:Caf\xC3\xA9!\r\n") << QStringLiteral("O002:Caf\u00E9!\r\n");
    QTest::newRow("code page 936 degree sign") << QByteArray("Temp.: 00.0,00.0,00.0,00.0,00.0\xA1\xE3"
                                                             "C!\r\n")
                                               << QStringLiteral("Temp.: 00.0,00.0,00.0,00.0,00.0\u00B0C!\r\n");
}

void TestDataProcess::logEntryFormat()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, shown);

    feed(line);
    // On failure, the log text is printed for inspection.
    QVERIFY2(LogHoldsExactly(log.text(), {shown}), qPrintable(log.text()));
}

void TestDataProcess::logWrittenBeforeEvents()
{
    feed("V:005->012!\r\n");
    QCOMPARE(target.replies.size(), 1);
    // logAtCall is the log as it stood when the reply was recorded, so the entry has to be written
    // before the event is raised.
    QVERIFY(LogHoldsExactly(target.replies[0].logAtCall, {"V:005->012!\r\n"}));
}

void TestDataProcess::parsingSeesRawBytes()
{
    feed("I002:Caf\xE9!\r\n");
    QCOMPARE(target.names(), QStringList{"inputText"});
    // The parser takes each byte as its own character, so 0xE9 reaches inputText as é.
    QCOMPARE(target.calls()[0], QStringLiteral("inputText(2,\"Caf\u00E9\")"));
}

void TestDataProcess::longestLineKept_data()
{
    QTest::addColumn<int>("chunkSize");

    // Chunk sizes run from a single byte up to the whole line.
    QTest::newRow("byte by byte") << 1;
    QTest::newRow("chunks of 7") << 7;
    QTest::newRow("chunks of 30") << 30;
    QTest::newRow("chunks of 1000") << 1000;
    QTest::newRow("one chunk") << 1024;
}

void TestDataProcess::longestLineKept()
{
    QFETCH(int, chunkSize);

    // This line, line feed included, is exactly BufferSize bytes long, the longest that the tests
    // expect to be kept.
    const QByteArray line = InputTextLine(ReplyProcessor::BufferSize);
    feedInChunks(line, chunkSize);

    QCOMPARE(target.names(), QStringList{"inputText"});
    QCOMPARE(target.calls()[0], "inputText(1,\"" + QString(ReplyProcessor::BufferSize - 8, 'x') + "\")");
    QVERIFY(LogHoldsExactly(log.text(), {QString::fromLatin1(line)}));
}

void TestDataProcess::chunksNearFullBufferKept_data()
{
    QTest::addColumn<int>("lineLength");
    QTest::addColumn<int>("firstChunk");
    QTest::addColumn<int>("chunkSize");

    // A full-length line stored to 1000 bytes, then the rest of it and the
    // next reply in chunks that each exceed or nearly fill the free space.
    QTest::newRow("1000 stored, then chunks of 30") << 1024 << 1000 << 30;
    QTest::newRow("1000 stored, then chunks of 20") << 1024 << 1000 << 20;
    QTest::newRow("1000 stored, then chunks of 4") << 1024 << 1000 << 4;
    // Here 708 + 10 = 718 bytes are sent; after the first 600, the other 118 bytes arrive in one
    // chunk.
    QTest::newRow("600 bytes without a line feed, then the rest") << 708 << 600 << 1024;
}

void TestDataProcess::chunksNearFullBufferKept()
{
    QFETCH(int, lineLength);
    QFETCH(int, firstChunk);
    QFETCH(int, chunkSize);

    const QByteArray bytes = InputTextLine(lineLength) + "Bell On!\r\n";
    feed(bytes.left(firstChunk));
    // No line feed has arrived yet, so nothing may be handled.
    QCOMPARE(target.replies.size(), 0);
    feedInChunks(bytes.mid(firstChunk), chunkSize);

    QCOMPARE(target.names(), (QStringList{"inputText", "bellOn"}));
    QCOMPARE(target.calls()[0], "inputText(1,\"" + QString(lineLength - 8, 'x') + "\")");
}

void TestDataProcess::overLongLineDropped_data()
{
    QTest::addColumn<int>("lineLength");
    QTest::addColumn<int>("chunkSize");

    QTest::newRow("line feed is byte 1025, one chunk") << 1025 << 4096;
    QTest::newRow("line feed is byte 1025, byte by byte") << 1025 << 1;
    QTest::newRow("1026 bytes, chunks of 30") << 1026 << 30;
    QTest::newRow("3000 bytes, chunks of 1024") << 3000 << 1024;
    QTest::newRow("3000 bytes, chunks of 7") << 3000 << 7;
    QTest::newRow("3000 bytes, one chunk") << 3000 << 8192;
}

void TestDataProcess::overLongLineDropped()
{
    QFETCH(int, lineLength);
    QFETCH(int, chunkSize);

    // Starts like a routing reply, so a kept fragment would show as an event.
    const QByteArray longLine = "V:005->012!" + QByteArray(lineLength - 13, 'x') + "\r\n";
    QCOMPARE(longLine.size(), lineLength);
    // The reply that follows shows that handling goes on normally after the long line is dropped.
    feedInChunks(longLine + "Bell On!\r\n", chunkSize);

    QCOMPARE(target.names(), QStringList{"bellOn"});
    // Nothing of the long line is logged except the single LongLineEntry.
    QVERIFY2(LogHoldsExactly(log.text(), {LongLineEntry, "Bell On!\r\n"}), qPrintable(log.text()));
}

void TestDataProcess::exceptionFromHandlerDropped()
{
    bool thrown = false;
    target.onReply = [&thrown](const QString &) {
        // std::exchange sets the flag and returns its old value, so the handler throws only on its
        // first call.
        if (!std::exchange(thrown, true))
            throw std::runtime_error("handler failed");
    };

    feed("V:005->012!\r\nBell On!\r\n");

    QVERIFY(thrown);
    // The exception must not escape feed: routeVideo is still recorded, and the next line is
    // handled afterwards.
    QCOMPARE(target.names(), (QStringList{"routeVideo", "bellOn"}));
    QVERIFY(LogHoldsExactly(log.text(), {"V:005->012!\r\n", "Bell On!\r\n"}));
}

void TestDataProcess::bytesFedWhileHandlingStartNewLine()
{
    // The handler feeds bytes while the processor is still inside the call that produced bellOn.
    target.onReply = [this](const QString &name) {
        if (name == "bellOn")
            feed("Bell Off!\r\n");
    };

    feed("Bell On!\r\n");

    // The bytes fed during handling are handled as a line of their own, after bellOn.
    QCOMPARE(target.names(), (QStringList{"bellOn", "bellOff"}));
    QVERIFY(LogHoldsExactly(log.text(), {"Bell On!\r\n", "Bell Off!\r\n"}));
}

// A line handled where it lies in the chunk, with more of the chunk after it:
// what is fed in meanwhile neither disturbs the rest of the chunk nor is lost.
void TestDataProcess::bytesFedWhileHandlingAmidAChunk_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<QByteArray>("fedMeanwhile");
    QTest::addColumn<QStringList>("expected");
    // Bytes fed during handling come before the rest of the chunk, so undoOk is recorded before
    // catc.
    QTest::newRow("whole line fed, whole lines after")
        << QByteArray("Bell On!\r\nCATC!\r\n") << QByteArray("Undo Ok!\r\n") << QStringList{"bellOn", "undoOk", "catc"};
    // "Undo " fed during handling and "Ok!\r\n" from the chunk join into "Undo Ok!".
    QTest::newRow("part of a line fed, the chunk ends it")
        << QByteArray("Bell On!\r\nOk!\r\n") << QByteArray("Undo ") << QStringList{"bellOn", "undoOk"};
    // The line fed during handling is handled, and "CAT" stays buffered for the next feed.
    QTest::newRow("whole line fed, the chunk ends mid-line")
        << QByteArray("Bell On!\r\nCAT") << QByteArray("Undo Ok!\r\n") << QStringList{"bellOn", "undoOk"};
}

void TestDataProcess::bytesFedWhileHandlingAmidAChunk()
{
    QFETCH(QByteArray, chunk);
    QFETCH(QByteArray, fedMeanwhile);
    QFETCH(QStringList, expected);
    bool fed = false;
    target.onReply = [&](const QString &name) {
        // The flag limits the handler to one feed during handling, even if bellOn is recorded
        // again.
        if (name == "bellOn" && !fed) {
            fed = true;
            feed(fedMeanwhile);
        }
    };

    feed(chunk);

    QCOMPARE(target.names(), expected);
    // A chunk ending mid-line keeps its bytes for the next one.
    if (chunk.endsWith("CAT")) {
        // "C!\r\n" completes the buffered "CAT" as "CATC!".
        feed("C!\r\n");
        QCOMPARE(target.names(), expected + QStringList{"catc"});
    }
}

void TestDataProcess::emptyAndInvalidChunksIgnored()
{
    // A null pointer, a zero count and a negative count must each record nothing and log nothing.
    process->Append(nullptr, 5);
    process->Append("Bell On!\r\n", 0);
    process->Append("Bell On!\r\n", -3);
    QCOMPARE(target.replies.size(), 0);
    QVERIFY(log.text().isEmpty());

    // A normal feed afterwards still works, so the ignored calls left no partial state behind.
    feed("Bell On!\r\n");
    QCOMPARE(target.names(), QStringList{"bellOn"});
}

// The macro builds main around a QCoreApplication; these tests need no GUI.
QTEST_GUILESS_MAIN(TestDataProcess)
#include "tst_data_process.moc"
