// SPDX-License-Identifier: MIT
// The three routing views at 16 x 16 and at 256 x 256 (audio and video), each
// on its page, on screen, scrolled to the middle of the drawing.
//
// Goals: one repaint of a view at 256 x 256 costs at most 1.5 times the same
// at 16 x 16; a scroll step of the line view costs no more than a repaint of
// what came into sight; a 512-line status burst read at once, or in quick
// reads, repaints each view once; trickling in at 9600 bit/s (7 s) it
// repaints at most five times a second, its first line shows within 250 ms
// and the view never goes 250 ms without showing the lines that came.
//
// The two sizes are measured in turn within each iteration, so that whatever
// else the machine runs weighs on both alike; times are the thread's CPU time.
#include "bench_console.h"
#include "tests/view_fixtures.h"

#include "pages/cross_point_page.h"
#include "pages/group_line_view_page.h"
#include "pages/line_view_page.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

constexpr int Small = 16;
constexpr int Large = 256;

// A view page on its own model, shown at the size the main window gives it,
// with every output routed and scrolled to the middle.
template <class Page>
struct ShownView : PageFixture<Page> {
    using PageFixture<Page>::option;
    using PageFixture<Page>::model;
    using PageFixture<Page>::page;

    explicit ShownView(int ports) : PageFixture<Page>(2, ports, ports)
    {
        for (int out = 1; out <= ports; ++out) {
            model.RouteVideo((out * 7) % ports + 1, out);
            model.RouteAudio((out * 5) % ports + 1, out);
        }
        this->enter();
        this->show(733, 648, 624);
        bench::Console::settle();
        scroll = page.template findChild<QScrollArea *>();
        box = scroll->widget();
        scrollTo(scroll->horizontalScrollBar()->maximum() / 2, scroll->verticalScrollBar()->maximum() / 2);
    }

    void scrollTo(int h, int v)
    {
        scroll->horizontalScrollBar()->setValue(h);
        scroll->verticalScrollBar()->setValue(v);
        bench::Console::settle(50);
    }

    // A routing reply for an output in sight, then the repaint it asks for.
    double routeChangeAndRepaint(int k)
    {
        const int ports = option.inputCount;
        const double start = bench::threadMicroseconds();
        model.RouteVideo(k % ports + 1, outputInSight());
        box->repaint();
        return bench::threadMicroseconds() - start;
    }

    double exposeRepaint()
    {
        const double start = bench::threadMicroseconds();
        box->repaint();
        return bench::threadMicroseconds() - start;
    }

    // An output whose box or column is in sight at the middle of the drawing.
    int outputInSight() const { return option.outputCount / 2 + 1; }

    QScrollArea *scroll = nullptr;
    QWidget *box = nullptr;
};

void reportRatio(benchmark::State &state, double small, double large)
{
    const double n = double(state.iterations());
    state.counters["us_16"] = small / n;
    state.counters["us_256"] = large / n;
    state.counters["ratio_256_to_16"] = small > 0 ? large / small : 0;
}

// A routing reply changes a route in sight; the view repaints what shows.
template <class Page>
void repaintAfterRouteChange(benchmark::State &state)
{
    ShownView<Page> small(Small);
    ShownView<Page> large(Large);
    double smallTime = 0, largeTime = 0;
    int k = 0;
    for (auto _ : state) {
        smallTime += small.routeChangeAndRepaint(k);
        largeTime += large.routeChangeAndRepaint(k);
        ++k;
    }
    reportRatio(state, smallTime, largeTime);
}

// Nothing changed: the window is uncovered or the page shown again.
template <class Page>
void repaintOnExpose(benchmark::State &state)
{
    ShownView<Page> small(Small);
    ShownView<Page> large(Large);
    double smallTime = 0, largeTime = 0;
    for (auto _ : state) {
        smallTime += small.exposeRepaint();
        largeTime += large.exposeRepaint();
    }
    reportRatio(state, smallTime, largeTime);
}

// The line view at 256 x 256 scrolled one step sideways, against a repaint of
// just the strip that comes into sight with such a step. `drawnAhead`: the
// event loop has been idle since the routes last changed, so the parts around
// what shows are drawn already (the usual case); otherwise the step lands on
// a part never drawn since the change.
void lineViewScrollStep(benchmark::State &state)
{
    const bool drawnAhead = state.range(0) != 0;
    ShownView<LineViewPage> view(Large);
    QScrollBar *bar = view.scroll->horizontalScrollBar();
    const int step = bar->singleStep();
    const int start = bar->maximum() / 4;
    const int end = bar->maximum() * 3 / 4;
    const QRect sight = view.scroll->viewport()->rect();
    const auto routesChanged = [&] {
        view.model.markChanged();
        view.box->repaint();
        // Turns of the event loop without sleeping, which would leave the
        // next step to run on cold caches.
        if (drawnAhead)
            for (int turn = 0; turn < 40; ++turn)
                QCoreApplication::processEvents();
    };
    view.scrollTo(start, bar->maximum() / 2);
    routesChanged();
    double scrollTime = 0, stripTime = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (bar->value() + step > end)
            view.scrollTo(start, bar->value());
        routesChanged();
        state.ResumeTiming();

        // The step and the repaint it brings.
        double begin = bench::threadMicroseconds();
        bar->setValue(bar->value() + step);
        view.box->repaint();
        scrollTime += bench::threadMicroseconds() - begin;

        // The same strip drawn afresh, without the scroll.
        const QRect strip(view.box->mapFrom(view.scroll->viewport(), QPoint(sight.right() - step + 1, 0)),
                          QSize(step, sight.height()));
        state.PauseTiming();
        view.model.markChanged();
        state.ResumeTiming();
        begin = bench::threadMicroseconds();
        view.box->repaint(strip);
        stripTime += bench::threadMicroseconds() - begin;
    }
    const double n = double(state.iterations());
    state.counters["us_scroll_step"] = scrollTime / n;
    state.counters["us_strip_repaint"] = stripTime / n;
    state.counters["ratio_step_to_strip"] = stripTime > 0 ? scrollTime / stripTime : 0;
    state.counters["step_px"] = step;
}

// Records when a widget paints, in milliseconds of a clock started with it.
class PaintTimes : public QObject {
public:
    PaintTimes() { clock.start(); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            times.append(clock.elapsed());
        return false;
    }
    qint64 now() const { return clock.elapsed(); }
    QElapsedTimer clock;
    QList<qint64> times;
};

enum Arrival { OneRead, ReadPerTurn, Trickle9600 };
const char *const ViewButtons[] = {"sBtnLine", "sBtnCrossPoints", "sBtnGroup"};
const char *const ViewBoxes[] = {"pbLineView", "pbCrossPoints", "pbLineWithGroup"};

// A 512-line status burst with its view on screen; counts the view's
// repaints, and for the trickle when its changes become visible.
void statusBurstRepaints(benchmark::State &state)
{
    const int view = int(state.range(0));
    const auto arrival = Arrival(state.range(1));
    bench::Console console(Large);
    console.show("fcBtnControl");
    console.show(ViewButtons[view]);
    QWidget *box = console.form.findChild<QWidget *>(ViewBoxes[view]);
    PaintTimes paints;
    box->installEventFilter(&paints);
    int shift = 0;
    for (auto _ : state) {
        const QByteArray burst = statusBurst(Large, ++shift);
        bench::Console::settle(300);
        paints.times.clear();
        QElapsedTimer took;
        took.start();
        const double busyFrom = bench::threadMicroseconds();
        qint64 firstLineAt = -1, lastLineAt = -1;
        switch (arrival) {
        case OneRead:
            console.feed(burst, int(burst.size()), false);
            break;
        case ReadPerTurn:
            console.feed(burst, 64, true);
            break;
        case Trickle9600: {
            // 960 bytes a second, read ten at a time as they come in.
            constexpr int Piece = 10;
            const qsizetype firstLineEnd = burst.indexOf('\n') + 1;
            for (qsizetype at = 0; at < burst.size(); at += Piece) {
                console.form.replyProcessor().Append(burst.constData() + at,
                                                     int(std::min<qsizetype>(Piece, burst.size() - at)));
                lastLineAt = paints.now();
                if (firstLineAt < 0 && at + Piece >= firstLineEnd)
                    firstLineAt = lastLineAt;
                const qint64 due = (at + Piece) * 1000 / 960;
                if (took.elapsed() < due)
                    bench::Console::settle(int(due - took.elapsed()));
            }
            break;
        }
        }
        const double seconds = double(took.elapsed()) / 1000.0;
        bench::Console::settle(300);
        const QList<qint64> &times = paints.times;
        state.counters["repaints"] = double(times.size());
        state.counters["burst_s"] = seconds;
        // What the burst and its repaints cost the GUI thread, all told.
        state.counters["gui_busy_ms"] = (bench::threadMicroseconds() - busyFrom) / 1000.0;
        if (arrival == Trickle9600) {
            // From the first line handed over to the first paint after it.
            const auto first = std::lower_bound(times.begin(), times.end(), firstLineAt);
            state.counters["first_visible_ms"] = first == times.end() ? -1 : double(*first - firstLineAt);
            // From one paint to the next while lines kept coming, the one
            // that shows the last line included.
            qint64 longest = first == times.end() ? -1 : 0;
            for (auto it = first; it != times.end() && std::next(it) != times.end() && *it < lastLineAt; ++it)
                longest = std::max(longest, *std::next(it) - *it);
            if (!times.isEmpty() && times.last() < lastLineAt)
                longest = -1; // the last lines never showed
            state.counters["longest_gap_ms"] = double(longest);
            // The steady rate: repaints per second from the first to the last.
            state.counters["repaints_per_s"] =
                times.size() > 1 ? double(times.size() - 1) * 1000.0 / double(times.last() - times.first()) : 0;
        }
    }
    box->removeEventFilter(&paints);
}

} // namespace

BENCHMARK_TEMPLATE(repaintAfterRouteChange, LineViewPage)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(repaintAfterRouteChange, CrossPointPage)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(repaintAfterRouteChange, GroupLineViewPage)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(repaintOnExpose, LineViewPage)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(repaintOnExpose, CrossPointPage)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(repaintOnExpose, GroupLineViewPage)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(lineViewScrollStep)
    ->ArgName("drawn_ahead")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(statusBurstRepaints)
    ->ArgNames({"view", "arrival"})
    ->ArgsProduct({{0, 1, 2}, {OneRead, ReadPerTurn, Trickle9600}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
