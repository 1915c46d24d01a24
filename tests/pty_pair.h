// SPDX-License-Identifier: MIT
#pragma once

// Serial lines on loopback for the tests: two linked ptys made by socat.

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

inline bool haveSocat()
{
    return !QStandardPaths::findExecutable("socat").isEmpty();
}

// What is written to one end comes out of the other. The ends are the links
// a and b in the given folder; stopping takes both away, as a pulled-out
// adapter would.
class PtyPair {
public:
    static constexpr int Patience = 20000; // ms; socat starts far sooner

    explicit PtyPair(const QString &dir, const QString &nameA = "ttyA", const QString &nameB = "ttyB")
        : a(dir + "/" + nameA), b(dir + "/" + nameB)
    {
        start();
    }
    ~PtyPair() { stop(); }

    bool ready()
    {
        return socat.waitForStarted(Patience) &&
               QTest::qWaitFor([this] { return QFileInfo::exists(a) && QFileInfo::exists(b); }, Patience);
    }
    void stop()
    {
        if (socat.state() == QProcess::NotRunning)
            return;
        socat.terminate();
        socat.waitForFinished(Patience);
    }
    // The line again, at the same links.
    bool restart()
    {
        stop();
        start();
        return ready();
    }

    QString a, b;
    QProcess socat;

private:
    void start() { socat.start("socat", {"-d", "-d", "pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b}); }
};
