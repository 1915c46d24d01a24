// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QElapsedTimer>
#include <QObject>
#include <QQueue>
#include <QTimer>

#include <functional>

class QRandomGenerator;

// Faults the simulator can put in the way of a console under test. Each is
// off by default.
struct FaultOptions {
    int chunkSize = 0;         // > 0: replies go out in writes of this many bytes
    bool randomChunks = false; // writes of 1 ... MaxRandomChunk bytes
    int delayMs = 0;           // every reply goes out this late
    int dropAfter = 0;         // > 0: the connection closes after this many commands
    bool noise = false;        // garbage lines between the reply lines

    static constexpr int MaxRandomChunk = 24;
};

// A line no reply form of the console begins like, so the console must log
// it and otherwise ignore it.
QByteArray NoiseLine(QRandomGenerator &random);
// The reply lines with a noise line after about every other one.
QByteArrayList InterleaveNoise(const QByteArrayList &lines, QRandomGenerator &random);
// The bytes as the writes the fault options ask for; one write when no
// chunking is asked for.
QByteArrayList SplitIntoWrites(const QByteArray &bytes, const FaultOptions &faults, QRandomGenerator &random);

// Sends one peer its replies in order, late, chunked or noisy as the fault
// options say. Chunks are written each in its own turn of the event loop, so
// they leave as separate writes. write and close reach the peer.
class ReplyPacer : public QObject {
public:
    ReplyPacer(const FaultOptions &faults, std::function<void(const QByteArray &)> write, QObject *parent = nullptr);

    void submit(const QByteArrayList &lines);
    // Once everything submitted so far is out, close is called (once).
    void closeWhenDone(std::function<void()> close);
    bool idle() const { return queue.isEmpty(); }

private:
    struct Write {
        qint64 due;
        QByteArray bytes;
    };

    void schedule();
    void sendNext();

    FaultOptions faults;
    std::function<void(const QByteArray &)> write;
    std::function<void()> close;
    QQueue<Write> queue;
    QElapsedTimer clock;
    QTimer timer;
};
