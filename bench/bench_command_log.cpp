// SPDX-License-Identifier: MIT
// A command log must stay cheap however long the console runs: appending a
// reply line to a log of 100 000 lines, with the log on screen, should cost
// no more than 1.5 times what it costs at 1 000 lines, and 100 000 entries
// should take no more than 10 MB.
#include "bench_console.h"

#include "console/command_log.h"
#include "console/reply_processor.h"
#include "pages/command_logs_page.h"
#include "widgets/log_view.h"

#include <QByteArray>
#include <QObject>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <array>

namespace {

// Replies of the usual lengths, as a switcher sends them.
const std::array<QByteArray, 4> Replies{
    QByteArray("V:005->012!\r\n"),
    QByteArray("A:OFF->007!\r\n"),
    QByteArray("Recall From F12!\r\n"),
    QByteArray("Temp.: 36.5,36.0,35.5,35.0,34.5\xA1\xE3"
               "C!\r\n"),
};

// Few against the log's length, so that it stays near the length measured.
constexpr int AppendsMeasured = 1000;

void runEvents()
{
    // Twice: a repaint asked for while events run is done on the next pass.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The receive log on its page, on screen, already holding a number of lines.
struct ShownLog {
    explicit ShownLog(int lines)
    {
        page.resize(733, 648);
        page.show();
        for (int n = 0; n < lines; ++n)
            receiveLog.appendEntry(QDateTime::currentSecsSinceEpoch(), Replies[size_t(n) % Replies.size()]);
        view->showNewRows();
        runEvents();
    }

    void reply(size_t n)
    {
        const QByteArray &line = Replies[n % Replies.size()];
        replies.Append(line.constData(), int(line.size()));
    }

    CommandLog receiveLog;
    CommandLog sendLog;
    ReplyProcessor replies{nullptr, &receiveLog}; // the replies go nowhere
    CommandLogsPage page{receiveLog, sendLog};
    LogView *view = page.findChild<LogView *>("ReceiveCommand");
};

// The worst case: every reply line goes through the reply processor into the
// log and is on screen (scrolled to and painted) before the next arrives.
void appendAndShowEachLine(benchmark::State &state)
{
    ShownLog log(int(state.range(0)) - 1);
    size_t n = 0;
    for (auto _ : state) {
        log.reply(n++);
        log.view->showNewRows();
        runEvents();
    }
    state.counters["log_lines"] = double(log.receiveLog.entryCount());
}

// Lines in a burst (a routing status brings a line per output): the reply
// processor's and the log's share per line, the view catching up after the
// burst as it does once a frame.
void appendInBursts(benchmark::State &state)
{
    constexpr int Burst = 100;
    ShownLog log(int(state.range(0)) - 1);
    size_t n = 0;
    for (auto _ : state) {
        for (int i = 0; i < Burst; ++i)
            log.reply(n++);
        log.view->showNewRows();
        runEvents();
    }
    state.SetItemsProcessed(state.iterations() * Burst);
    state.counters["log_lines"] = double(log.receiveLog.entryCount());
}

// Heap taken by the entries, the log shown on its page.
void memoryOfEntries(benchmark::State &state)
{
    const int lines = int(state.range(0));
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        ShownLog log(0);
        const size_t withPage = mallinfo2().uordblks;
        for (int n = 0; n < lines; ++n)
            log.receiveLog.appendEntry(QDateTime::currentSecsSinceEpoch(), Replies[size_t(n) % Replies.size()]);
        log.view->showNewRows();
        runEvents();
        const size_t after = mallinfo2().uordblks;
        state.counters["MB_entries"] = double(after - withPage) / (1024.0 * 1024.0);
        state.counters["bytes_per_entry"] = double(after - withPage) / lines;
        state.counters["MB_with_page"] = double(after - before) / (1024.0 * 1024.0);
    }
}

} // namespace

BENCHMARK(appendAndShowEachLine)
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(AppendsMeasured)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(appendInBursts)
    ->Arg(1000)
    ->Arg(100000)
    ->Iterations(AppendsMeasured / 100)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(memoryOfEntries)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
