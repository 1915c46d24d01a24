// How answers to the model query are read, and how long each rate waits for one.

#include "link/model_query.h"
#include "settings/serial_ports.h"

#include <QTest>

class TestModelQuery : public QObject {
    Q_OBJECT

private slots:
    void answersAsEachReaderTakesThem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("trimmed"); // saved-settings probe and the options dialog's tests
        QTest::addColumn<QString>("scanned"); // the port scan: the last two bytes go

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
};

QTEST_GUILESS_MAIN(TestModelQuery)
#include "tst_model_query.moc"
