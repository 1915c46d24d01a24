// SPDX-License-Identifier: MIT
#include "base/time_stamp.h"
#include "console/command_log.h"
#include "console/reply_processor.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

const qint64 Moment = QDateTime(QDate(2011, 3, 9), QTime(14, 5, 3)).toSecsSinceEpoch();
const QByteArray Stamp("2011-03-09 14:05:03  ");

QStringList rowsOf(const CommandLog &log)
{
    QStringList rows;
    for (int row = 0; row < log.rowCount(); ++row)
        rows << log.rowText(row);
    return rows;
}

} // namespace

class TestCommandLog : public QObject {
    Q_OBJECT

private slots:
    void startsWithOneEmptyLine()
    {
        CommandLog log;
        QCOMPARE(rowsOf(log), QStringList{QString()});
        QCOMPARE(log.exportText(), QByteArray("\r\n"));
        QCOMPARE(log.longestRow(), -1);
    }

    // Each entry reads as its stamp line and its text line, whatever line end the text brought.
    void entryRows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("exported");

        QTest::newRow("command, no line end") << QByteArray("5V3.") << QStringLiteral("5V3.") << QByteArray("5V3.\r\n");
        QTest::newRow("reply with CR LF")
            << QByteArray("V:005->012!\r\n") << QStringLiteral("V:005->012!") << QByteArray("V:005->012!\r\n");
        QTest::newRow("reply with a bare LF")
            << QByteArray("All Closed.\n") << QStringLiteral("All Closed.") << QByteArray("All Closed.\r\n");
        QTest::newRow("lone line feed") << QByteArray("\n") << QString() << QByteArray("\r\n");
        QTest::newRow("empty command") << QByteArray() << QString() << QByteArray("\r\n");
        QTest::newRow("code page 936 degree sign, exported as UTF-8") << QByteArray("Temp.: 36.5\xA1\xE3"
                                                                                    "C!\r\n")
                                                                      << QStringLiteral("Temp.: 36.5\u00B0C!")
                                                                      << QByteArray("Temp.: 36.5\xC2\xB0"
                                                                                    "C!\r\n");
        QTest::newRow("UTF-8 kept") << QByteArray("O002:Caf\xC3\xA9!\r\n") << QStringLiteral("O002:Caf\u00E9!")
                                    << QByteArray("O002:Caf\xC3\xA9!\r\n");
        QTest::newRow("Latin-1 byte, exported as UTF-8")
            << QByteArray("O002:Caf\xE9!\r\n") << QStringLiteral("O002:Caf\u00E9!")
            << QByteArray("O002:Caf\xC3\xA9!\r\n");
    }

    void entryRows()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QByteArray, exported);

        CommandLog log;
        log.appendEntry(Moment, bytes);
        QCOMPARE(rowsOf(log), (QStringList{QString(), QString::fromLatin1(Stamp), text}));
        QCOMPARE(log.exportText(), "\r\n" + Stamp + "\r\n" + exported);
        QCOMPARE(log.longestRow(), 2);
    }

    // A view keeps up with the log by these announcements alone.
    void eachEntryAnnouncesItsTwoRowsAtTheEnd()
    {
        CommandLog log;
        QSignalSpy inserted(&log, &CommandLog::rowsInserted);
        log.appendEntry(Moment, "Bell On!\r\n");
        log.appendEntry(Moment + 1, "Bell Off!\r\n");
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(inserted[0].at(1).toInt(), 1);
        QCOMPARE(inserted[0].at(2).toInt(), 2);
        QCOMPARE(inserted[1].at(1).toInt(), 3);
        QCOMPARE(inserted[1].at(2).toInt(), 4);
        QCOMPARE(log.rowText(3), TimeStamp(QDateTime::fromSecsSinceEpoch(Moment + 1)));
        QCOMPARE(log.rowText(4), QStringLiteral("Bell Off!"));
        QCOMPARE(log.rowText(5), QString()); // past the end
        QCOMPARE(log.rowText(-1), QString());
    }

    // A command dropped because the link was down is logged with a mark,
    // on screen and in the export; the entries around it are not.
    void unsentCommandIsMarked()
    {
        CommandLog log;
        log.appendEntry(Moment, "Status.");
        log.appendUnsentEntry(Moment, "5V3.");
        log.appendEntry(Moment, "Undo.");
        const QString stamp = QString::fromLatin1(Stamp);
        QCOMPARE(rowsOf(log), (QStringList{QString(), stamp, "Status.", stamp, "5V3.  (not sent)", stamp, "Undo."}));
        QCOMPARE(log.exportText(),
                 "\r\n" + Stamp + "\r\nStatus.\r\n" + Stamp + "\r\n5V3.  (not sent)\r\n" + Stamp + "\r\nUndo.\r\n");
    }

    // The text of a line ends at a NUL byte, its line end does not: the next
    // entry's stamp stays on a row of its own, on screen and in the export.
    void lineCutAtANulKeepsItsLineEnd()
    {
        CommandLog log;
        ReplyProcessor process(nullptr, &log);
        const QByteArray bytes("Bell\0 On!\r\nBell Off!\r\n", 22);
        process.Append(bytes.constData(), int(bytes.size()));
        QCOMPARE(log.entryCount(), 2);
        QCOMPARE(log.rowText(2), QStringLiteral("Bell"));
        QVERIFY(log.rowText(3).endsWith("  ")); // a stamp
        QCOMPARE(log.rowText(4), QStringLiteral("Bell Off!"));
        const QList<QByteArray> exported = log.exportText().split('\n');
        QCOMPARE(exported.value(2), QByteArray("Bell\r"));
        QVERIFY(exported.value(3).endsWith("  \r"));
        QCOMPARE(exported.value(4), QByteArray("Bell Off!\r"));
    }

    void clearEmptiesTheLogFirstLineIncluded()
    {
        CommandLog log;
        log.appendEntry(Moment, "5V3.");
        QSignalSpy reset(&log, &CommandLog::modelReset);
        log.clear();
        QCOMPARE(reset.size(), 1);
        QCOMPARE(log.rowCount(), 0);
        QCOMPARE(log.exportText(), QByteArray());
        QCOMPARE(log.longestRow(), -1);

        // What comes after starts on the first line.
        log.appendEntry(Moment, "Status.");
        QCOMPARE(rowsOf(log), (QStringList{QString::fromLatin1(Stamp), "Status."}));
        QCOMPARE(log.exportText(), Stamp + "\r\nStatus.\r\n");
    }

    // Entries are stored one after another in blocks; none may be cut or
    // overwritten where a block ends, nor when one is longer than a block.
    void everyEntryReadsBackWhole_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("length");

        QTest::newRow("many short lines across blocks") << 20000 << 13;
        QTest::newRow("lines that never fill a block exactly") << 300 << 1023;
        QTest::newRow("lines longer than a block") << 3 << 100000;
    }

    void everyEntryReadsBackWhole()
    {
        QFETCH(int, count);
        QFETCH(int, length);

        CommandLog log;
        auto line = [length](int n) {
            QByteArray bytes = QByteArray::number(n) + ':';
            bytes += QByteArray(length - bytes.size(), char('a' + n % 26));
            return bytes;
        };
        for (int n = 0; n < count; ++n)
            log.appendEntry(Moment, line(n));
        QCOMPARE(log.entryCount(), count);
        for (int n = 0; n < count; ++n)
            if (log.rowText(2 + 2 * n) != QString::fromLatin1(line(n)))
                QFAIL(qPrintable(QString("entry %1 reads back wrong").arg(n)));
    }

    void longestRowFollowsTheLongestEntry()
    {
        CommandLog log;
        log.appendEntry(Moment, "Status.");
        log.appendEntry(Moment, "7V1,2,3,4,5,6,7,8.");
        log.appendEntry(Moment, "Undo.");
        QCOMPARE(log.longestRow(), 4);
        QCOMPARE(log.rowText(log.longestRow()), QStringLiteral("7V1,2,3,4,5,6,7,8."));
        log.clear();
        log.appendEntry(Moment, "Undo.");
        QCOMPARE(log.longestRow(), 1);
    }

    void exportReplacesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("log.txt");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x'));
        old.close();

        CommandLog log;
        log.appendEntry(Moment, "5V3.");
        QCOMPARE(log.exportTo(path), QString());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), "\r\n" + Stamp + "\r\n5V3.\r\n");
    }

    void exportThatCannotBeWrittenSaysWhy()
    {
        QTemporaryDir dir;
        // A folder that is a file: no permission setting makes this writable.
        const QString notAFolder = dir.filePath("plain");
        QFile plain(notAFolder);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();

        CommandLog log;
        log.appendEntry(Moment, "5V3.");
        const QString reason = log.exportTo(notAFolder + "/log.txt");
        QVERIFY(!reason.isEmpty());
        QCOMPARE(log.exportText(), "\r\n" + Stamp + "\r\n5V3.\r\n");
    }

    // ---- A log at its cap --------------------------------------------------

    void droppedNoticeCountsInThrees_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("notice");
        QTest::newRow("one line") << qint64(1) << QStringLiteral("\u2026 1 older line is not kept here");
        QTest::newRow("three digits") << qint64(999) << QStringLiteral("\u2026 999 older lines are not kept here");
        QTest::newRow("five digits") << qint64(12345) << QStringLiteral("\u2026 12 345 older lines are not kept here");
        QTest::newRow("seven digits")
            << qint64(1234567) << QStringLiteral("\u2026 1 234 567 older lines are not kept here");
    }

    void droppedNoticeCountsInThrees()
    {
        QFETCH(qint64, count);
        QFETCH(QString, notice);
        QCOMPARE(CommandLog::droppedNotice(count), notice);
    }

    // Beyond its cap the log drops its oldest entries; the first row, and the
    // export's first line, say how many; the newest are all there, in order.
    void keepDropsTheOldest_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("appended");
        QTest::newRow("cap of one") << 1 << 2;
        QTest::newRow("cap of ten, many past it") << 10 << 25;
        QTest::newRow("cap of a thousand, dropped a batch at a time") << 1000 << 14345;
    }

    void keepDropsTheOldest()
    {
        QFETCH(int, keep);
        QFETCH(int, appended);
        CommandLog log;
        log.setKeep(keep);
        for (int n = 1; n <= appended; ++n)
            log.appendEntry(Moment, QByteArray("L") + QByteArray::number(n) + "\r\n");
        QVERIFY(log.entryCount() <= keep);
        QVERIFY(log.entryCount() >= keep * 98 / 100);
        QCOMPARE(log.droppedCount() + log.entryCount(), appended);
        QCOMPARE(log.rowCount(), 1 + 2 * log.entryCount());
        const QString notice = CommandLog::droppedNotice(log.droppedCount());
        QCOMPARE(log.rowText(0), notice);
        QCOMPARE(log.rowText(1), QString::fromLatin1(Stamp));
        QCOMPARE(log.rowText(2), QString("L%1").arg(log.droppedCount() + 1));
        QCOMPARE(log.rowText(log.rowCount() - 1), QString("L%1").arg(appended));
        const QByteArray file = log.exportText();
        QVERIFY(file.startsWith(notice.toUtf8() + "\r\n" + Stamp + "\r\nL"));
        QVERIFY(file.endsWith(QByteArray("L") + QByteArray::number(appended) + "\r\n"));

        log.clear();
        QCOMPARE(log.droppedCount(), 0);
        QCOMPARE(log.rowCount(), 0);
        log.appendEntry(Moment, "5V3.");
        QCOMPARE(rowsOf(log), (QStringList{QString::fromLatin1(Stamp), "5V3."}));
    }

    // The rows the view is told about match the log at every step, also
    // when the first drop turns a cleared log's first row into the notice.
    void modelSignalsMatchTheRows()
    {
        CommandLog log;
        log.clear(); // no empty first line
        log.setKeep(3);
        int rows = 0;
        connect(&log, &QAbstractItemModel::rowsInserted, this,
                [&](const QModelIndex &, int first, int last) { rows += last - first + 1; });
        connect(&log, &QAbstractItemModel::rowsRemoved, this,
                [&](const QModelIndex &, int first, int last) { rows -= last - first + 1; });
        for (int n = 0; n < 10; ++n) {
            log.appendEntry(Moment, "Bell On!\r\n");
            QCOMPARE(rows, log.rowCount());
        }
        log.setKeep(1);
        QCOMPARE(rows, log.rowCount());
        QCOMPARE(log.rowCount(), 3);
        QCOMPARE(log.rowText(0), CommandLog::droppedNotice(9));
    }

    // A flood past the cap holds the memory of the cap, not of the flood.
    void memoryStaysWithinTheCap()
    {
        CommandLog log;
        log.setKeep(1000);
        const QByteArray line("V:005->012!  a reply of an ordinary length\r\n");
        for (int n = 0; n < 200000; ++n)
            log.appendEntry(Moment, line);
        QVERIFY(log.entryCount() <= 1000);
        // The entries, and the bytes of at most two blocks beyond what they need.
        QVERIFY2(log.memoryBytes() < 1000 * (24 + line.size()) + 2 * 64 * 1024, qPrintable(QString::number(log.memoryBytes())));
    }

    // A full disk is named as the system names it, never as an unknown error.
    void exportToAFullDiskSaysWhy()
    {
        if (!QFileInfo(QStringLiteral("/dev/full")).exists())
            QSKIP("this system has no /dev/full");
        CommandLog log;
        for (int n = 0; n < 100; ++n)
            log.appendEntry(Moment, "5V3.");
        QCOMPARE(log.exportTo(QStringLiteral("/dev/full")), qt_error_string(ENOSPC));
        QCOMPARE(log.entryCount(), 100);
        QVERIFY(QFileInfo(QStringLiteral("/dev/full")).exists());
        QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());
    }
};

QTEST_GUILESS_MAIN(TestCommandLog)
#include "tst_command_log.moc"
