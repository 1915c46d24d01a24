// SPDX-License-Identifier: MIT
// The reply path of a 256 x 256 audio-and-video switcher, a line at a time:
// bytes -> line assembly -> receive log -> fixed replies and parser -> reply
// dispatcher -> switching model -> repaint request.
//
// Goals: the whole path, with the receive log on screen, at least 2 M lines a
// second (twice the line rate of a 100 Mbit/s link); the engine alone (no
// log, no painting) at least 20 M lines a second.
#include "bench_console.h"

#include "console/command_log.h"
#include "console/switcher_console.h"
#include "widgets/log_view.h"
#include "widgets/view_repaints.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Ports = 256;
constexpr int LinesPerBurst = 2 * Ports;
// A socket read delivers at most this many bytes (the transport's read chunk).
constexpr int ReadSize = 1024;

void reportLineRate(benchmark::State &state, int64_t lines)
{
    state.SetItemsProcessed(lines);
    state.counters["x_100Mbit_line_rate"] =
        benchmark::Counter(double(lines) / bench::LineRateAt100Mbit, benchmark::Counter::kIsRate);
}

// The console as it runs: a status burst arriving a socket read at a time
// with an event-loop turn after each read, so the log view and the repaint
// timers run as they would. With the log page on screen, or a routing view,
// whose repaints are gathered into one after the burst.
void wholeReplyPath(benchmark::State &state)
{
    const bool viewShown = state.range(0) != 0;
    bench::Console console(Ports);
    if (viewShown) {
        console.show("fcBtnControl");
        console.show("sBtnCrossPoints");
    } else {
        console.show("sBtnCode");
    }
    const QByteArray burst = statusBurst(Ports);
    CommandLog *log = console.form.findChild<LogView *>("ReceiveCommand")->log();
    int64_t lines = 0;
    for (auto _ : state) {
        console.feed(burst, ReadSize, true);
        lines += LinesPerBurst;
        if (log->entryCount() > 200000) {
            // A log of a few hundred thousand lines costs what a short one
            // does (its own benchmark); clearing keeps the run's memory small.
            state.PauseTiming();
            log->clear();
            state.ResumeTiming();
        }
    }
    reportLineRate(state, lines);
}

// Asks for repaints as the main window does, with no views to repaint.
struct RepaintRequests {
    explicit RepaintRequests(RoutingModel &model)
    {
        QObject::connect(&model, &RoutingModel::routesChanged, &repaints, &ViewRepaints::request);
    }
    ViewRepaints repaints;
};

// Assembly, fixed replies, parser, dispatcher, model and repaint request; no log.
void enginePath(benchmark::State &state)
{
    const MatrixOption option = bench::audioVideoSwitcher(Ports);
    SwitcherConsole project;
    RepaintRequests host(project.dispatcher.model);
    project.dispatcher.model.Setup(&option);
    project.dispatcher.model.attach(&project.command);
    ReplyProcessor replies(&project.dispatcher, nullptr);
    const QByteArray burst = statusBurst(Ports);
    int64_t lines = 0;
    for (auto _ : state) {
        for (qsizetype at = 0; at < burst.size(); at += ReadSize)
            replies.Append(burst.constData() + at, int(std::min<qsizetype>(ReadSize, burst.size() - at)));
        lines += LinesPerBurst;
    }
    reportLineRate(state, lines);
}

} // namespace

BENCHMARK(wholeReplyPath)
    ->ArgName("view_shown")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(enginePath)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
