// SPDX-License-Identifier: MIT
// How answers to the model query are read, how long each rate waits for
// one, and the probe that waits for it on a timer.

#include "link/model_probe.h"
#include "link/model_query.h"
#include "serial_fixtures.h"
#include "settings/serial_ports.h"

#include <QBuffer>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestModelQuery : public QObject {
    Q_OBJECT

private slots:
    void answersAsEachReaderTakesThem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("trimmed"); // saved-settings probe and the options dialog's tests
        QTest::addColumn<QString>("scanned"); // the port scan: the last two bytes go

        // TrimmedReply strips blanks and control bytes from both ends, while ScannedReply drops
        // exactly the last two bytes. So "ABC\n" scans as "AB", and the single byte "A" scans as
        // empty.
        QTest::newRow("CR LF") << QByteArray("ABC\r\n") << "ABC"
                               << "ABC";
        QTest::newRow("lone line feed") << QByteArray("ABC\n") << "ABC"
                                        << "AB";
        QTest::newRow("blanks and controls around") << QByteArray("\x02 ABC \r\n") << "ABC"
                                                    << "\x02 ABC ";
        QTest::newRow("blank inside stays") << QByteArray("AB C\r\n") << "AB C"
                                            << "AB C";
        QTest::newRow("apostrophe") << QByteArray("JOE'S\r\n") << "JOE'S"
                                    << "JOE'S";
        QTest::newRow("one byte") << QByteArray("A") << "A"
                                  << "";
        QTest::newRow("line end only") << QByteArray("\r\n") << ""
                                       << "";
        // In both readers the byte 0xE9 becomes the single character U+00E9 rather than being
        // dropped.
        QTest::newRow("byte above ASCII kept") << QByteArray("AB\xe9\r\n") << "AB\u00e9"
                                               << "AB\u00e9";
    }

    void answersAsEachReaderTakesThem()
    {
        QFETCH(QByteArray, bytes);
        QTEST(TrimmedReply(bytes), "trimmed");
        QTEST(ScannedReply(bytes), "scanned");
    }

    void answerFitsModel_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("fits");

        // These rows accept an answer equal to the whole model name or to its leading part. Case
        // must match, and an empty answer never fits.
        QTest::newRow("whole name") << "AB12"
                                    << "AB12" << true;
        QTest::newRow("part of the name") << "AB12"
                                          << "AB12-X" << true;
        QTest::newRow("longer than the name") << "AB12"
                                              << "AB1" << false;
        QTest::newRow("case counts") << "ab12"
                                     << "AB12-X" << false;
        QTest::newRow("empty answer") << ""
                                      << "AB12" << false;
    }

    void answerFitsModel()
    {
        QFETCH(QString, reply);
        QFETCH(QString, model);
        QTEST(ReplyFitsModel(reply, model), "fits");
    }

    void waitsHalveAsTheRateDoubles_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<bool>("known");
        QTest::addColumn<int>("searchTicks");
        QTest::addColumn<int>("testTicks");

        // Search ticks halve from 64 at 4800 down to 8 at 38400 and are 4 at 115200; test ticks go
        // 34, 17, 8 (17 halved, rounded down), 4, 2. Rates outside the list get the 4800 values.
        QTest::newRow("4800") << 4800 << true << 64 << 34;
        QTest::newRow("9600") << 9600 << true << 32 << 17;
        QTest::newRow("19200") << 19200 << true << 16 << 8;
        QTest::newRow("38400") << 38400 << true << 8 << 4;
        QTest::newRow("115200") << 115200 << true << 4 << 2;
        QTest::newRow("a rate no switcher speaks") << 57600 << false << 64 << 34;
        QTest::newRow("not a rate") << 0 << false << 64 << 34;
    }

    void waitsHalveAsTheRateDoubles()
    {
        QFETCH(int, rate);
        QTEST(IsSerialRate(rate), "known");
        QTEST(SearchWaitTicks(rate), "searchTicks");
        QTEST(TestWaitTicks(rate), "testTicks");
    }

    void probeAnswersAfterItsWait_data()
    {
        // Each row sets up leftover bytes on the line before the query, the switcher's reply, and
        // whether the console end is closed while the probe waits, then gives the expected answer.
        QTest::addColumn<QByteArray>("stale"); // on the line before the query
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("closeMeanwhile");
        QTest::addColumn<QByteArray>("answer");

        QTest::newRow("switcher answers")
            << QByteArray() << QByteArray("VX-1616AV\r\n") << false << QByteArray("VX-1616AV\r\n");
        QTest::newRow("bytes left before the query are dropped")
            << QByteArray("\r\nnoise") << QByteArray("VX-1616AV\r\n") << false << QByteArray("VX-1616AV\r\n");
        QTest::newRow("at most one chunk")
            << QByteArray() << QByteArray(ModelReplyChunk + 10, 'x') << false << QByteArray(ModelReplyChunk, 'x');
        QTest::newRow("nothing answers") << QByteArray() << QByteArray() << false << QByteArray();
        QTest::newRow("line closed during the wait")
            << QByteArray() << QByteArray("VX-1616AV\r\n") << true << QByteArray();
    }

    void probeAnswersAfterItsWait()
    {
        QFETCH(QByteArray, stale);
        QFETCH(QByteArray, reply);
        QFETCH(bool, closeMeanwhile);
        // socat is needed to make the pseudo-terminal pair that joins the probe's line to the
        // simulated switcher.
        if (!haveSocat())
            QSKIP("socat is not installed");
        QTemporaryDir dir;
        PtyPair pair(dir.path());
        QVERIFY(pair.ready());
        ModelQueryPeer switcher(pair.b);
        QVERIFY(switcher.open());
        QSerialPort line(pair.a);
        QVERIFY(line.open(QIODevice::ReadWrite));
        // The console's end may go away once the query is out.
        switcher.answer = [&line, reply, closeMeanwhile] {
            if (closeMeanwhile)
                line.close();
            return reply;
        };
        if (!stale.isEmpty()) {
            switcher.port.write(stale);
            // Waiting until the leftover bytes have arrived makes sure they are already on the
            // line when the probe starts.
            QTRY_COMPARE(line.bytesAvailable(), qint64(stale.size()));
        }

        ModelProbe probe;
        QSignalSpy answered(&probe, &ModelProbe::answered);
        // The longest wait of all, so that a pty answer is surely in.
        probe.start(line, SearchWaitTicks(4800));
        QVERIFY(probe.isRunning());
        QVERIFY(answered.wait(5000));
        QVERIFY(!probe.isRunning());
        // Exactly one query must be written, whatever the row.
        QCOMPARE(switcher.queries, 1);
        QTEST(answered.first().first().toByteArray(), "answer");
        // The extra 50 ms shows that no second answered signal follows the first.
        QTest::qWait(50);
        QCOMPARE(answered.size(), 1);
    }

    // The wait is the ticks the caller gives, 10 ms each, on a precise timer.
    void probeWaitsItsTicks()
    {
        // A QBuffer stands in for the line, so what the probe writes can be read back from it.
        QBuffer line;
        QVERIFY(line.open(QIODevice::ReadWrite));
        ModelProbe probe;
        probe.start(line, SearchWaitTicks(9600));
        const QTimer *wait = probe.findChild<QTimer *>();
        QVERIFY(wait);
        // 32 ticks at 9600 times 10 ms gives 320 ms.
        QCOMPARE(wait->interval(), 320);
        QVERIFY(wait->isSingleShot());
        QCOMPARE(wait->timerType(), Qt::PreciseTimer);
        // The query is the only thing written to the line.
        QCOMPARE(line.data(), ModelQuery);
    }

    // A cancelled probe never answers, and a restarted one answers once.
    void cancelledProbeStaysSilent()
    {
        QBuffer line;
        QVERIFY(line.open(QIODevice::ReadWrite));
        ModelProbe probe;
        QSignalSpy answered(&probe, &ModelProbe::answered);
        // Two ticks make a 20 ms wait, and the 60 ms pause below is long enough for a timer left
        // running to have fired.
        probe.start(line, 2);
        probe.cancel();
        QVERIFY(!probe.isRunning());
        QTest::qWait(60);
        QVERIFY(answered.isEmpty());

        // Starting twice in a row must still give a single answer, so the second start takes the
        // place of the first.
        probe.start(line, 2);
        probe.start(line, 2);
        QVERIFY(answered.wait(1000));
        QTest::qWait(60);
        QCOMPARE(answered.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestModelQuery)
#include "tst_model_query.moc"
