// SPDX-License-Identifier: MIT
#include "sim/reply_pacer.h"

#include <QRandomGenerator>

#include <algorithm>
#include <climits>
#include <utility>

// Example length: bounded(2, 20) gives 2 to 19 bytes after the "~". Each byte has a 1 in 8 chance
// of falling in 0x80..0xFF, otherwise it is printable 0x20..0x7E, and the line ends with CR LF.
QByteArray NoiseLine(QRandomGenerator &random)
{
    // "~" starts no reply form; the rest is printable junk, now and then a
    // byte above ASCII, never a line end.
    QByteArray line("~");
    const int length = random.bounded(2, 20);
    for (int i = 0; i < length; ++i) {
        if (random.bounded(8) == 0)
            line += char(random.bounded(0x80, 0x100));
        else
            line += char(random.bounded(0x20, 0x7f));
    }
    return line + "\r\n";
}

QByteArrayList InterleaveNoise(const QByteArrayList &lines, QRandomGenerator &random)
{
    QByteArrayList noisy;
    // With even odds a noise line goes before the first reply line and after each reply line, so
    // an empty reply can still produce one noise line.
    if (random.bounded(2) == 0)
        noisy << NoiseLine(random);
    for (const QByteArray &line : lines) {
        noisy << line;
        if (random.bounded(2) == 0)
            noisy << NoiseLine(random);
    }
    return noisy;
}

QByteArrayList SplitIntoWrites(const QByteArray &bytes, const FaultOptions &faults, QRandomGenerator &random)
{
    if (bytes.isEmpty())
        return {};
    // When both chunk options are set, random sizes win.
    if (!faults.randomChunks && faults.chunkSize <= 0)
        return {bytes};
    QByteArrayList writes;
    // Example: 10 bytes with chunkSize 4 become writes of 4, 4 and 2; mid() cuts the last one
    // short.
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype size =
            faults.randomChunks ? random.bounded(1, FaultOptions::MaxRandomChunk + 1) : faults.chunkSize;
        writes << bytes.mid(at, size);
        at += size;
    }
    return writes;
}

ReplyPacer::ReplyPacer(const FaultOptions &faults, std::function<void(const QByteArray &)> write, QObject *parent)
    : QObject(parent), faults(faults), write(std::move(write))
{
    // Due times are measured on this clock from construction.
    clock.start();
    // "Late" must never mean a little early.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &ReplyPacer::sendNext);
}

void ReplyPacer::submit(const QByteArrayList &lines)
{
    QRandomGenerator &random = *QRandomGenerator::global();
    const QByteArrayList sent = faults.noise ? InterleaveNoise(lines, random) : lines;
    const QByteArrayList writes = SplitIntoWrites(sent.join(), faults, random);
    // Without delay or chunking the answer goes out within the command's own
    // turn, so a script that sends and half-closes (printf ... | socat) still
    // gets it.
    if (faults.delayMs <= 0 && writes.size() <= 1 && queue.isEmpty() && !timer.isActive()) {
        for (const QByteArray &bytes : writes)
            write(bytes);
        return;
    }
    // Every chunk of one reply shares the same due time; they still leave one per timer shot.
    const qint64 due = clock.elapsed() + std::max(faults.delayMs, 0);
    for (const QByteArray &bytes : writes)
        queue.enqueue({due, bytes});
    schedule();
}

void ReplyPacer::closeWhenDone(std::function<void()> close)
{
    this->close = std::move(close);
    schedule();
}

void ReplyPacer::schedule()
{
    if (timer.isActive())
        return;
    if (queue.isEmpty()) {
        // close is cleared before it is called, so it runs only once, even if it submits or closes
        // again.
        if (close)
            std::exchange(close, nullptr)();
        return;
    }
    // A due time already past gives 0, and a zero single-shot timer fires on a later loop turn,
    // which keeps chunks in separate writes.
    timer.start(int(std::clamp<qint64>(queue.head().due - clock.elapsed(), 0, INT_MAX)));
}

void ReplyPacer::sendNext()
{
    // The due check guards against a timer that fires before the head is due; schedule() then
    // starts it again for the rest.
    if (!queue.isEmpty() && queue.head().due <= clock.elapsed())
        write(queue.dequeue().bytes);
    schedule();
}
