// SPDX-License-Identifier: MIT
#pragma once

#include "console/log_sink.h"

#include <QDate>
#include <QMutex>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QThread;
class DailyLogWriter;

// The console's audit trail beyond its window: every line the two command
// logs take, with its time stamp and direction, appended to a file a day in
// one folder ("matrix-console-YYYY-MM-DD.log", UTF-8, LF). The GUI thread
// only hands the lines over; a writer on a thread of its own formats and
// writes them, at least once a second and at the end, and removes the files
// older than the days kept. A write that fails is told once (writeFailed);
// the console goes on, and the writer tries again with the next lines.
class DailyLog : public QObject {
    Q_OBJECT
public:
    DailyLog(const QString &folder, int daysKept, QObject *parent = nullptr);
    // Writes what is still waiting, then stops the writer.
    ~DailyLog() override;

    // Where the receive and the send log mirror their entries.
    LogSink &received() { return receivedSink; }
    LogSink &sent() { return sentSink; }

    const QString &folder() const { return logFolder; }
    // "matrix-console-2011-03-09.log".
    static QString FileName(const QDate &day);
    // One line of the file: "2011-03-09 14:05:03  recv  V:005->003!\n",
    // "sent" for a command, "  (not sent)" after one that never left.
    static QByteArray LineOf(qint64 secsSinceEpoch, bool sentLine, QByteArrayView bytes, bool unsent);

    // Hands what is waiting to the writer and waits until it is on the
    // disk; for the end and for tests, never while the console runs.
    void flushNow();

signals:
    // Once per run: "The daily log could not be written to "…": reason".
    void writeFailed(const QString &message);

private:
    struct Entry {
        qint64 second;
        bool sent;
        bool unsent;
        QByteArray bytes;
    };
    class DirectionSink : public LogSink {
    public:
        DirectionSink(DailyLog &log, bool sent) : log(log), sentSide(sent) {}
        void appendEntry(qint64 secsSinceEpoch, QByteArrayView bytes) override
        {
            log.take(secsSinceEpoch, sentSide, bytes, false);
        }
        void appendUnsentEntry(qint64 secsSinceEpoch, QByteArrayView bytes) override
        {
            log.take(secsSinceEpoch, sentSide, bytes, true);
        }

    private:
        DailyLog &log;
        bool sentSide;
    };
    friend class DailyLogWriter;

    void take(qint64 second, bool sent, QByteArrayView bytes, bool unsent);
    // The entries waiting, for the writer.
    std::vector<Entry> takeWaiting();

    QString logFolder;
    DirectionSink receivedSink{*this, false};
    DirectionSink sentSink{*this, true};
    QMutex waitingLock;
    std::vector<Entry> waiting;
    QThread *thread = nullptr;
    DailyLogWriter *writer = nullptr;
};
