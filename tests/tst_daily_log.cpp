// SPDX-License-Identifier: MIT
// The daily log: every line of both command logs in a file a day, written
// off the GUI thread, on the disk within a second and at the end, old days
// removed, a failing disk told once.

#include "console/command_log.h"
#include "console/daily_log.h"
#include "shell/command_line.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QDateTime Moment(QDate(2011, 3, 9), QTime(14, 5, 3));
constexpr int KeepAll = 36500; // days: old test dates are not removed

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The console's two logs, mirrored into a daily log in a folder of its own.
struct LoggedConsole {
    explicit LoggedConsole(const QString &folder, int days = KeepAll) : daily(folder, days)
    {
        receiveLog.setMirror(&daily.received());
        sendLog.setMirror(&daily.sent());
    }
    QString fileOf(const QDate &day) const { return QDir(daily.folder()).filePath(DailyLog::FileName(day)); }

    DailyLog daily;
    CommandLog receiveLog;
    CommandLog sendLog;
};

} // namespace

class TestDailyLog : public QObject {
    Q_OBJECT

private slots:
    void lineOf_data()
    {
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("unsent");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("reply with CR LF") << false << QByteArray("V:005->003!\r\n") << false
                                          << QByteArray("2011-03-09 14:05:03  recv  V:005->003!\n");
        QTest::newRow("command") << true << QByteArray("5V3.") << false
                                 << QByteArray("2011-03-09 14:05:03  sent  5V3.\n");
        QTest::newRow("command that never left") << true << QByteArray("5V3.") << true
                                                 << QByteArray("2011-03-09 14:05:03  sent  5V3.  (not sent)\n");
        QTest::newRow("code page 936 degree sign, as UTF-8")
            << false << QByteArray("Temp.: 36.5\xA1\xE3" "C!\r\n") << false
            << QByteArray("2011-03-09 14:05:03  recv  Temp.: 36.5\xC2\xB0" "C!\n");
    }

    void lineOf()
    {
        QFETCH(bool, sent);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, unsent);
        QFETCH(QByteArray, line);
        QCOMPARE(DailyLog::LineOf(Moment.toSecsSinceEpoch(), sent, bytes, unsent), line);
    }

    // Both logs, in the order the lines came, in the file of their day; a
    // line of the next day opens the next day's file.
    void linesGoToTheirDaysFile()
    {
        QTemporaryDir dir;
        LoggedConsole console(dir.filePath("logs"));
        const qint64 second = Moment.toSecsSinceEpoch();
        console.sendLog.appendEntry(second, "5V3.");
        console.receiveLog.appendEntry(second, "V:005->003!\r\n");
        console.sendLog.appendUnsentEntry(second + 1, "Status.");
        console.receiveLog.appendEntry(Moment.addDays(1).toSecsSinceEpoch(), "Bell On!\r\n");
        console.daily.flushNow();
        QCOMPARE(contentsOf(console.fileOf(Moment.date())), QByteArray("2011-03-09 14:05:03  sent  5V3.\n"
                                                                      "2011-03-09 14:05:03  recv  V:005->003!\n"
                                                                      "2011-03-09 14:05:04  sent  Status.  (not sent)\n"));
        QCOMPARE(contentsOf(console.fileOf(Moment.date().addDays(1))),
                 QByteArray("2011-03-10 14:05:03  recv  Bell On!\n"));
    }

    // The file is appended to, never cut: a second run adds to the day's lines.
    void aSecondRunAppends()
    {
        QTemporaryDir dir;
        for (const char *line : {"Bell On!\r\n", "Bell Off!\r\n"}) {
            LoggedConsole console(dir.path());
            console.receiveLog.appendEntry(Moment.toSecsSinceEpoch(), line);
        }
        QCOMPARE(contentsOf(QDir(dir.path()).filePath(DailyLog::FileName(Moment.date()))),
                 QByteArray("2011-03-09 14:05:03  recv  Bell On!\n2011-03-09 14:05:03  recv  Bell Off!\n"));
    }

    // Without anyone asking, what came is on the disk within a second; the
    // rest is written at the end.
    void writtenWithinASecondAndAtTheEnd()
    {
        QTemporaryDir dir;
        const QDate today = QDate::currentDate();
        const QString file = QDir(dir.path()).filePath(DailyLog::FileName(today));
        {
            LoggedConsole console(dir.path());
            console.receiveLog.appendEntry(QDateTime::currentSecsSinceEpoch(), "V:001->002!\r\n");
            QTRY_VERIFY_WITH_TIMEOUT(contentsOf(file).contains("V:001->002!"), 1500);
            console.receiveLog.appendEntry(QDateTime::currentSecsSinceEpoch(), "V:003->004!\r\n");
        }
        QVERIFY(contentsOf(file).contains("V:003->004!"));
    }

    // A full log view drops its oldest lines; the daily log keeps them all.
    void keepsWhatTheViewDrops()
    {
        QTemporaryDir dir;
        LoggedConsole console(dir.path());
        console.receiveLog.setKeep(10);
        for (int n = 0; n < 1000; ++n)
            console.receiveLog.appendEntry(Moment.toSecsSinceEpoch(), "L" + QByteArray::number(n) + "\r\n");
        console.daily.flushNow();
        QCOMPARE(contentsOf(console.fileOf(Moment.date())).count('\n'), 1000);
    }

    // Files of days older than those kept go; today's, the days kept and
    // anything not named as a daily log stay.
    void oldDaysAreRemoved()
    {
        QTemporaryDir dir;
        const QDate today = QDate::currentDate();
        const QStringList names{DailyLog::FileName(today.addDays(-31)), DailyLog::FileName(today.addDays(-30)),
                                DailyLog::FileName(today.addDays(-2)), "matrix-console-notes.log", "other.log"};
        for (const QString &name : names) {
            QFile file(QDir(dir.path()).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        {
            LoggedConsole console(dir.path(), 30);
            console.sendLog.appendEntry(QDateTime::currentSecsSinceEpoch(), "Status.");
        }
        QStringList left = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        QStringList expected{DailyLog::FileName(today.addDays(-30)), DailyLog::FileName(today.addDays(-2)),
                             DailyLog::FileName(today), "matrix-console-notes.log", "other.log"};
        expected.sort();
        QCOMPARE(left, expected);
    }

    // A folder that cannot be written is told once; the logs go on.
    void writeFailureIsToldOnce()
    {
        QTemporaryDir dir;
        QFile plain(dir.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        LoggedConsole console(dir.filePath("plain/logs")); // its folder is a file
        QSignalSpy told(&console.daily, &DailyLog::writeFailed);
        for (int n = 0; n < 3; ++n) {
            console.receiveLog.appendEntry(Moment.toSecsSinceEpoch(), "Bell On!\r\n");
            console.daily.flushNow();
        }
        QTRY_COMPARE(told.size(), 1);
        QVERIFY2(told.at(0).at(0).toString().contains("plain"), qPrintable(told.at(0).at(0).toString()));
        QTest::qWait(600);
        QCOMPARE(told.size(), 1);
        QCOMPARE(console.receiveLog.entryCount(), 3);
    }

    void logDirOnTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("logDir");
        QTest::addColumn<bool>("wrong");
        QTest::newRow("none") << QStringList{} << QString() << false;
        QTest::newRow("a folder") << QStringList{"--log-dir", "/var/log/matrix"} << "/var/log/matrix" << false;
        QTest::newRow("with a connection") << QStringList{"--emulate", "--log-dir=logs"} << "logs" << false;
        QTest::newRow("empty") << QStringList{"--log-dir", ""} << QString() << true;
    }

    void logDirOnTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, logDir);
        QFETCH(bool, wrong);
        const CommandLineChoice choice = ParseCommandLine(QStringList{"matrix-console"} + arguments);
        QCOMPARE(!choice.error.isEmpty(), wrong);
        if (!wrong)
            QCOMPARE(choice.logDir, logDir);
    }
};

QTEST_GUILESS_MAIN(TestDailyLog)
#include "tst_daily_log.moc"
