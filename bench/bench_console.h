// SPDX-License-Identifier: MIT
#pragma once

// Set-up shared by the benchmarks that drive the whole console: the tests'
// console on screen (offscreen), configured for an audio-and-video switcher,
// fed replies as socket reads deliver them.

#include "tests/console_fixtures.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>

namespace bench {

// A 100 Mbit/s link carries about 960 000 routing replies a second
// ("V:005->003!\r\n", thirteen bytes).
inline constexpr double LineRateAt100Mbit = 100e6 / 8 / 13;

inline MatrixOption audioVideoSwitcher(int ports)
{
    return switcherModel(ConnectOption::Emulate, ports, ports);
}

// The console's main window on screen, in Emulate mode, without its start-up queries.
struct Console : ::Console {
    explicit Console(int ports) : ::Console(audioVideoSwitcher(ports))
    {
        form.resize(1024, 768);
        form.show();
        settle();
    }

    // Shows a page as the operator does, by its navigation button.
    void show(const char *button)
    {
        control(button)->click();
        settle();
    }

    // Lets the window catch up for a while: pending events, timers and
    // repaints, sleeping while there are none.
    static void settle(int ms = 100)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // Feeds bytes as a socket read would deliver them, a read at a time.
    void feed(const QByteArray &bytes, int readSize, bool turnPerRead)
    {
        for (qsizetype at = 0; at < bytes.size(); at += readSize) {
            const int count = int(std::min<qsizetype>(readSize, bytes.size() - at));
            form.replyProcessor().Append(bytes.constData() + at, count);
            if (turnPerRead)
                QCoreApplication::processEvents();
        }
    }
};

// CPU time of the calling thread, in microseconds: what a repaint costs,
// whatever else the machine runs meanwhile.
inline double threadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// Counts a widget's paints.
class PaintCount : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
    int count = 0;
};

// Runs the event loop until the GUI thread has had nothing to do for two
// 10 ms ticks in a row, after at least one paint more than `paintsBefore`
// (when that is not negative), and `busy` (work of other threads the GUI
// thread waits for) says nothing is under way. Returns the wall time of `wall` when the last
// paint was done, its flush to the window included (-1 for none or no clock).
inline qint64 untilIdle(const PaintCount &paints, int paintsBefore = -1, const QElapsedTimer &wall = {},
                        const std::function<bool()> &busy = {})
{
    constexpr double IdleUs = 150;
    int quiet = 0;
    double tickFrom = threadMicroseconds();
    qint64 lastPaintNs = -1;
    int seen = paints.count;
    QTimer tick;
    bool ticked = false;
    QObject::connect(&tick, &QTimer::timeout, [&] { ticked = true; });
    tick.start(10);
    QElapsedTimer limit;
    limit.start();
    while (limit.elapsed() < 3000) {
        // A paint and its flush run within one turn.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (paints.count != seen) {
            seen = paints.count;
            if (wall.isValid())
                lastPaintNs = wall.nsecsElapsed();
            quiet = 0;
        }
        if (!ticked)
            continue;
        ticked = false;
        const double now = threadMicroseconds();
        quiet = now - tickFrom < IdleUs ? quiet + 1 : 0;
        tickFrom = now;
        if (quiet >= 2 && (paintsBefore < 0 || paints.count > paintsBefore) && !(busy && busy()))
            break;
    }
    return lastPaintNs;
}

// Runs the benchmarks named on the command line in a Qt application, offscreen
// unless told otherwise.
inline int runBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
