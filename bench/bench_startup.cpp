// SPDX-License-Identifier: MIT
// Start-up to a painted window, as a process: the console's main window for a
// 256 x 256 audio-and-video switcher (Emulate; the catalogue opened as a
// start opens it), built, configured and shown until its first paint is on
// the window, against a bare Qt main window (a label and a status bar) shown
// the same way. Each start is a process of its own (this program, started
// again with --start-one=console or bare), so fonts, style and platform are
// loaded afresh each time, as they are for the operator.
//
// Goal: the console's start costs at most 1.5 times the bare window's (CPU
// time of the whole process, measured by its parent). The child prints the
// CPU time its phases took, to say where the time goes.
//
// The window builds the pages not in sight later, in idle time once it is up;
// a third kind of start also builds them all once shown, so that what they
// cost is in sight too (ms_pages_...), outside the goal.
#include "bench_console.h"

#include "catalogue/catalogue.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int Ports = 256;

double processMicroseconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto us = [](const timeval &t) { return double(t.tv_sec) * 1e6 + double(t.tv_usec); };
    return us(usage.ru_utime) + us(usage.ru_stime);
}

// In the child: one start, its phases printed as "name ms" lines.
int startOne(int argc, char **argv, bool console, bool allPages)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The first phase counts from the process's start: loading the program and its libraries too.
    auto phase = [at = 0.0](const char *name) mutable {
        const double now = processMicroseconds(RUSAGE_SELF);
        std::printf("%s %.3f\n", name, (now - at) / 1000);
        at = now;
    };
    phase("application");
    bench::PaintCount paints;
    if (!console) {
        QMainWindow window;
        window.setCentralWidget(new QLabel("Matrix Console"));
        window.statusBar()->showMessage("Ready");
        window.installEventFilter(&paints);
        window.resize(1024, 768);
        window.show();
        bench::untilIdle(paints, 0);
        phase("shown");
        return 0;
    }
    {
        ModelCatalogue catalogue;
        catalogue.open(MATRIX_CATALOGUE_DB);
        catalogue.allModels();
    }
    phase("catalogue");
    const MatrixOption option = bench::audioVideoSwitcher(Ports);
    MainWindow form;
    SwitcherLink transport(&form.replyProcessor());
    form.attachTransport(&transport);
    phase("built");
    form.ConfigureFromOptions(&option);
    phase("configured");
    form.installEventFilter(&paints);
    form.resize(1024, 768);
    form.show();
    bench::untilIdle(paints, 0);
    phase("shown");
    if (allPages) {
        form.buildAllPages();
        phase("every_page_built");
    }
    return 0;
}

// Starts this program again for one start; its CPU time, and its phases added to `phases`.
double runOne(const char *self, const char *kind, benchmark::State &state, bool record)
{
    const double before = processMicroseconds(RUSAGE_CHILDREN);
    const std::string command = std::string("'") + self + "' --start-one=" + kind + " 2>/dev/null";
    FILE *child = popen(command.c_str(), "r");
    char name[64];
    double ms = 0;
    while (child && std::fscanf(child, "%63s %lf", name, &ms) == 2)
        if (record)
            state.counters[std::string("ms_") + kind + "_" + name] += ms;
    if (child)
        pclose(child);
    return processMicroseconds(RUSAGE_CHILDREN) - before;
}

const char *self = nullptr;

void startupToPaintedWindow(benchmark::State &state)
{
    double console = 0, bare = 0, pages = 0;
    for (auto _ : state) {
        console += runOne(self, "console", state, true);
        bare += runOne(self, "bare", state, true);
        pages += runOne(self, "pages", state, true);
    }
    const double n = double(state.iterations());
    for (auto &[name, counter] : state.counters)
        counter.value /= n;
    state.counters["ms_console"] = console / n / 1000;
    state.counters["ms_bare"] = bare / n / 1000;
    state.counters["ms_pages"] = pages / n / 1000;
    state.counters["ratio_to_bare"] = bare > 0 ? console / bare : 0;
}

} // namespace

BENCHMARK(startupToPaintedWindow)
    ->Iterations(5)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond)
    ->DisplayAggregatesOnly(true);

int main(int argc, char **argv)
{
    self = argv[0];
    for (int i = 1; i < argc; ++i)
        if (!std::strncmp(argv[i], "--start-one=", 12))
            return startOne(argc, argv, std::strcmp(argv[i] + 12, "bare") != 0, !std::strcmp(argv[i] + 12, "pages"));
    return bench::runBenchmarks(argc, argv);
}
