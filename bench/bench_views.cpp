// SPDX-License-Identifier: MIT
// The three routing views at 16 x 16 and at 256 x 256 (audio and video), each
// on its page, on screen, scrolled to the middle of the drawing.
//
// Goals: a routing reply for a route in sight costs the GUI thread, all told
// (the repaint, its flush to the window, the drawing ahead that follows and
// the pictures handed back), at 256 x 256 at most 1.5 times the same at
// 16 x 16; so does a routing page shown again after another page; a scroll step of the line view costs no more than a repaint of
// what came into sight; a 512-line status burst read at once, or in quick
// reads, repaints each view once; trickling in at 9600 bit/s (7 s) it
// repaints at most five times a second, its first line shows within 250 ms
// and the view never goes 250 ms without showing the lines that came.
//
// The two sizes are measured in turn within each iteration, so that whatever
// else the machine runs weighs on both alike; times are the GUI thread's CPU
// time, and beside them the wall time until a change's pixels are on the
// window.
#include "bench_console.h"
#include "tests/view_fixtures.h"

#include "pages/cross_point_page.h"
#include "pages/group_line_view_page.h"
#include "pages/line_view_page.h"
#include "widgets/line_view_box.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QTimer>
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

    QScrollArea *scroll = nullptr;
    QWidget *box = nullptr;
};

enum View { LineView, CrossPointView, GroupedLineView };
const char *const ViewButtons[] = {"sBtnLine", "sBtnCrossPoints", "sBtnGroup"};
const char *const ViewBoxes[] = {"pbLineView", "pbCrossPoints", "pbLineWithGroup"};

// What one change cost: the GUI thread's CPU time from the change until the
// event loop is idle again (repaints, their flush to the window, drawing
// ahead, pictures handed back), and the wall time until the last paint it
// brought was on the window.
struct Cost {
    double cpuUs = 0;
    double toScreenMs = 0;
};

// A routing page of the whole console on screen (offscreen platform), every
// output routed, scrolled to the middle; changes come as the operator and the
// switcher make them and go through the event loop as they would.
struct ShownPage {
    ShownPage(int ports, View view) : ports(ports), console(ports)
    {
        console.feed(statusBurst(ports), int(statusBurst(ports).size()), false);
        console.show("fcBtnControl");
        console.show(ViewButtons[view]);
        button = ViewButtons[view];
        box = console.form.findChild<QWidget *>(ViewBoxes[view]);
        for (QWidget *up = box->parentWidget(); up && !scroll; up = up->parentWidget())
            scroll = qobject_cast<QScrollArea *>(up);
        if (scroll) {
            scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum() / 2);
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
        }
        box->installEventFilter(&paints);
        untilIdle();
    }

    // An output whose box or column is in sight at the middle of the drawing.
    int outputInSight() const { return ports / 2 + 1; }

    // A routing reply for an output in sight, read from the link.
    Cost routingReply(int k)
    {
        const QByteArray line = QString::asprintf("V:%03d->%03d!\r\n", k % ports + 1, outputInSight()).toLatin1();
        return measure([&] { console.form.replyProcessor().Append(line.constData(), int(line.size())); });
    }

    // Another page, then this one again by its button.
    Cost shownAgain()
    {
        console.show("sBtnPreset");
        untilIdle();
        return measure([&] { console.control(button)->click(); });
    }

    template <class Change>
    Cost measure(Change change)
    {
        QElapsedTimer wall;
        wall.start();
        const double from = bench::threadMicroseconds();
        const int paintsBefore = paints.count;
        change();
        const qint64 lastPaintNs = untilIdle(paintsBefore, wall);
        return {bench::threadMicroseconds() - from, double(lastPaintNs) / 1e6};
    }

    qint64 untilIdle(int paintsBefore = -1, const QElapsedTimer &wall = {})
    {
        // Drawing ahead on the worker hands its slices back to this thread.
        const auto *lineBox = qobject_cast<const LineViewBox *>(box);
        return bench::untilIdle(paints, paintsBefore, wall, [lineBox] { return lineBox && lineBox->drawingAhead(); });
    }

    int ports;
    bench::Console console;
    const char *button = nullptr;
    QWidget *box = nullptr;
    QScrollArea *scroll = nullptr;
    bench::PaintCount paints;
};

void reportRatio(benchmark::State &state, double small, double large, double smallMs, double largeMs)
{
    const double n = double(state.iterations());
    state.counters["us_16"] = small / n;
    state.counters["us_256"] = large / n;
    state.counters["ratio_256_to_16"] = small > 0 ? large / small : 0;
    state.counters["to_screen_ms_16"] = smallMs / n;
    state.counters["to_screen_ms_256"] = largeMs / n;
}

// A routing reply changes a route in sight: what it costs the GUI thread all
// told, and how long until its pixels are on the window (the repaint rule's
// lead included).
void routingReplyToScreen(benchmark::State &state)
{
    const auto view = View(state.range(0));
    ShownPage small(Small, view);
    ShownPage large(Large, view);
    double smallTime = 0, largeTime = 0, smallMs = 0, largeMs = 0;
    int k = 0;
    for (auto _ : state) {
        const Cost s = small.routingReply(k);
        const Cost l = large.routingReply(k);
        smallTime += s.cpuUs;
        largeTime += l.cpuUs;
        smallMs += s.toScreenMs;
        largeMs += l.toScreenMs;
        ++k;
    }
    reportRatio(state, smallTime, largeTime, smallMs, largeMs);
}

// The page shown again by its button after another page was on show.
void pageShownAgain(benchmark::State &state)
{
    const auto view = View(state.range(0));
    ShownPage small(Small, view);
    ShownPage large(Large, view);
    double smallTime = 0, largeTime = 0, smallMs = 0, largeMs = 0;
    for (auto _ : state) {
        const Cost s = small.shownAgain();
        const Cost l = large.shownAgain();
        smallTime += s.cpuUs;
        largeTime += l.cpuUs;
        smallMs += s.toScreenMs;
        largeMs += l.toScreenMs;
    }
    reportRatio(state, smallTime, largeTime, smallMs, largeMs);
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
        // A read or a first read of 64 bytes holds the first line whole.
        qint64 firstLineAt = paints.now(), lastLineAt = firstLineAt;
        switch (arrival) {
        case OneRead:
            console.feed(burst, int(burst.size()), false);
            break;
        case ReadPerTurn:
            console.feed(burst, 64, true);
            lastLineAt = paints.now();
            break;
        case Trickle9600: {
            // 960 bytes a second, read ten at a time as they come in.
            constexpr int Piece = 10;
            const qsizetype firstLineEnd = burst.indexOf('\n') + 1;
            for (qsizetype at = 0; at < burst.size(); at += Piece) {
                console.form.replyProcessor().Append(burst.constData() + at,
                                                     int(std::min<qsizetype>(Piece, burst.size() - at)));
                lastLineAt = paints.now();
                if (at < firstLineEnd && at + Piece >= firstLineEnd)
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
        // From the first line handed over to the first paint after it.
        const auto first = std::lower_bound(times.begin(), times.end(), firstLineAt);
        state.counters["first_visible_ms"] = first == times.end() ? -1 : double(*first - firstLineAt);
        if (arrival == Trickle9600) {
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

BENCHMARK(routingReplyToScreen)
    ->ArgName("view")
    ->DenseRange(LineView, GroupedLineView)
    ->Iterations(30)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(pageShownAgain)
    ->ArgName("view")
    ->DenseRange(LineView, GroupedLineView)
    ->Iterations(10)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(lineViewScrollStep)
    ->ArgName("drawn_ahead")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(50)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);
BENCHMARK(statusBurstRepaints)
    ->ArgNames({"view", "arrival"})
    ->ArgsProduct({{0, 1, 2}, {OneRead, ReadPerTurn, Trickle9600}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
