// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QIODevice;

// One model query on an open line, answered later: it sends the query,
// waits the given number of 10 ms ticks on a timer and hands over what came
// by then, so that the caller's window keeps handling clicks meanwhile.
class ModelProbe : public QObject {
    Q_OBJECT
public:
    explicit ModelProbe(QObject *parent = nullptr);

    // Drops what the line holds unread, sends the query and answers after
    // ticks x 10 ms; a probe under way is given up first.
    void start(QIODevice &line, int ticks);
    // Gives the probe under way up: no answer follows.
    void cancel();
    bool isRunning() const;

signals:
    // At most ModelReplyChunk bytes; empty when nothing came, or the line
    // closed meanwhile.
    void answered(const QByteArray &answer);

private:
    void waitOver();

    QTimer wait;
    QPointer<QIODevice> line;
};
