// SPDX-License-Identifier: MIT
// Repainting the part of the cross-point grid in sight should cost the same
// for a 16 x 16 and a 256 x 256 switcher.
#include "bench_console.h"
#include "tests/view_fixtures.h"

#include "render/cross_point_painter.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int ViewHeight = 648;

void paintInSight(benchmark::State &state)
{
    const int ports = int(state.range(0));
    SwitcherModel switcher(2, ports, ports);
    RoutingModel &model = switcher.model;
    CrossPointPainter grid(model);
    for (int out = 1; out <= ports; ++out)
        model.RouteAV(out, out);

    // Scrolled to the middle, as far as the grid allows.
    const int h = ports > 16 ? ports / 2 * 25 : 0;
    const int v = ports > 16 ? ports / 2 * 25 : 0;
    QImage image(ViewWidth, ViewHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.translate(-h, -v); // the viewport's view of the paint box
        painter.setClipRect(QRect(h, v, ViewWidth, ViewHeight));
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        grid.Paint(&painter, h, v);
    }
}

} // namespace

BENCHMARK(paintInSight)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
