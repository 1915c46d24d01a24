// SPDX-License-Identifier: MIT
#include "console/daily_log.h"

#include "base/time_stamp.h"
#include "wire/received_text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

namespace {

// Each tick of the writer's timer takes everything handed over since the last tick, so lines taken
// between ticks reach the disk in one write and one flush.
constexpr int WriteIntervalMs = 250; // well within the second a line may wait

// Strips any run of trailing CR and LF, so "V:005->003!\r\n" becomes "V:005->003!" and LineOf can
// end every line with exactly one LF; a view holding only line ends becomes empty.
QByteArrayView withoutLineEnd(QByteArrayView bytes)
{
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    return bytes;
}

} // namespace

// Lives on the log's own thread: formats the entries, appends them to the
// day's file and keeps the folder to the days kept.
class DailyLogWriter : public QObject {
public:
    DailyLogWriter(DailyLog &log, int daysKept) : log(log), daysKept(daysKept) {}

    // Runs on the log's thread through the started signal, so the timer is made on that thread and
    // its timeouts call writeWaiting there; the folder is made and old files are pruned before the
    // first tick.
    void start()
    {
        timer = new QTimer(this);
        timer->setInterval(WriteIntervalMs);
        connect(timer, &QTimer::timeout, this, &DailyLogWriter::writeWaiting);
        timer->start();
        QDir().mkpath(log.folder());
        removeOldFiles();
    }

    // dayStart and dayEnd begin at zero, so the first entry at or after the epoch opens its day's
    // file. When two entries straddle midnight, the earlier day's pending text is written to its
    // own file before the file is switched.
    void writeWaiting()
    {
        const std::vector<DailyLog::Entry> entries = log.takeWaiting();
        for (const DailyLog::Entry &entry : entries) {
            if (entry.second < dayStart || entry.second >= dayEnd) {
                // The day before's lines go to the day before's file.
                writePending();
                openDayOf(entry.second);
            }
            pending += DailyLog::LineOf(entry.second, entry.sent, entry.bytes, entry.unsent);
        }
        writePending();
    }

    void stop()
    {
        writeWaiting();
        delete timer;
        timer = nullptr;
        file.close();
    }

private:
    // The file is opened lazily in append mode, so the first write after a close or a day change
    // reopens it; a short write or a failed flush counts as a failure.
    void writePending()
    {
        if (pending.isEmpty())
            return;
        if (!file.isOpen())
            file.open(QIODevice::WriteOnly | QIODevice::Append);
        if (file.isOpen() && file.write(pending) == pending.size() && file.flush()) {
            pending.clear();
            return;
        }
        // Dropped rather than piled up while the disk refuses them; the
        // file is opened again for the next lines.
        const QString reason = file.errorString();
        pending.clear();
        file.close();
        file.unsetError();
        if (!told) {
            told = true;
            emit log.writeFailed(QStringLiteral("The daily log could not be written to \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(file.fileName()), reason));
        }
    }

    // The day bounds are local midnights from QDate::startOfDay, so dayEnd minus dayStart is 86400
    // seconds on most days but differs across a daylight-saving change. The new name takes effect
    // when writePending next opens the file.
    void openDayOf(qint64 second)
    {
        const QDate day = QDateTime::fromSecsSinceEpoch(second).date();
        dayStart = day.startOfDay().toSecsSinceEpoch();
        dayEnd = day.addDays(1).startOfDay().toSecsSinceEpoch();
        file.close();
        file.setFileName(QDir(log.folder()).filePath(DailyLog::FileName(day)));
        removeOldFiles();
    }

    // The cut-off counts from today's date, not from the entries' dates. With daysKept 30, a file
    // named 30 days before today is kept and one named 31 days before is removed. Files that match
    // the glob but not the exact pattern, or that carry an invalid date, are left alone.
    void removeOldFiles()
    {
        static const QRegularExpression name(QStringLiteral("^matrix-console-(\\d{4}-\\d{2}-\\d{2})\\.log$"));
        const QDate oldestKept = QDate::currentDate().addDays(-daysKept);
        const QDir folder(log.folder());
        for (const QString &entry : folder.entryList({QStringLiteral("matrix-console-*.log")}, QDir::Files)) {
            const QRegularExpressionMatch match = name.match(entry);
            const QDate day = match.hasMatch() ? QDate::fromString(match.captured(1), Qt::ISODate) : QDate();
            if (day.isValid() && day < oldestKept)
                QFile::remove(folder.filePath(entry));
        }
    }

    DailyLog &log;
    int daysKept;
    QTimer *timer = nullptr;
    QFile file;
    QByteArray pending;
    qint64 dayStart = 0;
    qint64 dayEnd = 0;
    bool told = false;
};

// The writer has no parent, so it can move to the thread. The lambda's context is the writer, so
// start runs on the log's thread.
DailyLog::DailyLog(const QString &folder, int daysKept, QObject *parent)
    : QObject(parent), logFolder(QDir(folder).absolutePath())
{
    thread = new QThread(this);
    thread->setObjectName(QStringLiteral("daily log"));
    writer = new DailyLogWriter(*this, daysKept);
    writer->moveToThread(thread);
    connect(thread, &QThread::started, writer, [this] { writer->start(); });
    thread->start(QThread::LowPriority);
}

// stop must finish before quit. The writer is deleted only after the thread has ended, and from
// this thread.
DailyLog::~DailyLog()
{
    QMetaObject::invokeMethod(writer, [this] { writer->stop(); }, Qt::BlockingQueuedConnection);
    thread->quit();
    thread->wait();
    delete writer;
}

QString DailyLog::FileName(const QDate &day)
{
    return QStringLiteral("matrix-console-%1.log").arg(day.toString(Qt::ISODate));
}

// The time stamp cache is thread_local because LineOf is static and may run on any thread. ASCII
// text is copied as it stands; any other text goes through ReceivedText and is written as UTF-8.
QByteArray DailyLog::LineOf(qint64 secsSinceEpoch, bool sentLine, QByteArrayView bytes, bool unsent)
{
    thread_local TimeStampCache stamps;
    const QByteArrayView text = withoutLineEnd(bytes);
    QByteArray line = stamps.text(secsSinceEpoch).toLatin1();
    line += sentLine ? "sent  " : "recv  ";
    line += IsAsciiBytes(text) ? text.toByteArray() : ReceivedText(text.data(), int(text.size())).toUtf8();
    if (unsent)
        line += NotSentMark;
    line += '\n';
    return line;
}

// The bytes are copied because the view need not outlive the call. The lock guards the vector
// against takeWaiting swapping it on the writer's thread.
void DailyLog::take(qint64 second, bool sent, QByteArrayView bytes, bool unsent)
{
    const QMutexLocker locked(&waitingLock);
    waiting.push_back({second, sent, unsent, bytes.toByteArray()});
}

std::vector<DailyLog::Entry> DailyLog::takeWaiting()
{
    std::vector<Entry> taken;
    const QMutexLocker locked(&waitingLock);
    taken.swap(waiting);
    return taken;
}

// This is a blocking queued call, so it must not be made on the log's own thread.
void DailyLog::flushNow()
{
    QMetaObject::invokeMethod(writer, [this] { writer->writeWaiting(); }, Qt::BlockingQueuedConnection);
}
