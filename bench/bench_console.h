// SPDX-License-Identifier: MIT
#pragma once

// Set-up shared by the benchmarks that drive the whole console: the tests'
// console on screen (offscreen), configured for an audio-and-video switcher,
// fed replies as socket reads deliver them.

#include "tests/console_fixtures.h"

#include <QApplication>
#include <QByteArray>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace bench {

// A 100 Mbit/s link carries about a million twelve-byte lines a second.
inline constexpr double LineRateAt100Mbit = 100e6 / 8 / 12;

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
