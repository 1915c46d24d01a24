// SPDX-License-Identifier: MIT
// A large Option.ini must cost one reading per operation, not one per key:
// an operator's file that has grown (or a tool's junk section) once made
// every key of a start read the whole file again. Measured on a 5 MB file
// against the cost of one reading (a snapshot) and one write of one key:
// restoring the window state reads six keys, remembering it writes six, and
// the start's configuration reads its keys inside one Reading. Goal: each
// at most 1.5 times its single reading or write.
#include "bench_console.h"

#include "settings/option_ini.h"
#include "settings/profile_file.h"
#include "settings/window_state.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 FileBytes = 5 * 1024 * 1024;

QString largeIni(const QTemporaryDir &dir)
{
    const QString path = dir.filePath("Option.ini");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("[Matrix]\r\nlastconect=1\r\n[NET]\r\nIP=127.0.0.1\r\nport=4001\r\n[Log]\r\nkeep=1000\r\n[Junk]\r\n");
    for (int i = 0; file.size() < FileBytes; ++i)
        file.write(QStringLiteral("key%1=%2\r\n").arg(i, 8, 10, QLatin1Char('0')).arg(QString(80, 'x')).toLatin1());
    return path;
}

template <class Work>
double seconds(Work work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e9;
}

void largeOptionIni(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = largeIni(dir);
    OptionIni::setPath(path);
    const WindowState window{QRect(10, 20, 900, 700), false, "Keyboard"};
    double oneReading = 0, oneWrite = 0, windowRead = 0, windowWrite = 0, configureReads = 0;
    for (auto _ : state) {
        oneReading += seconds([&] { benchmark::DoNotOptimize(ProfileSnapshot(path).values().size()); });
        oneWrite += seconds([&] { ProfileFile(path).write("Window", "x", "10"); });
        windowRead += seconds([&] { benchmark::DoNotOptimize(ReadWindowState(path).page.size()); });
        windowWrite += seconds([&] { WriteWindowState(path, window); });
        configureReads += seconds([] {
            const OptionIni::Reading reading;
            benchmark::DoNotOptimize(OptionIni::logKeep() + OptionIni::logDays() + OptionIni::liveness() +
                                     OptionIni::connectTimeout() + OptionIni::logDir().size());
        });
    }
    state.counters["ms_one_reading"] = oneReading / double(state.iterations()) * 1000;
    state.counters["ratio_window_read"] = windowRead / oneReading;
    state.counters["ratio_window_write"] = windowWrite / oneWrite;
    state.counters["ratio_configure_reads"] = configureReads / oneReading;
}

} // namespace

BENCHMARK(largeOptionIni)->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond)->DisplayAggregatesOnly(true);

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
