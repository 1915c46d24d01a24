// SPDX-License-Identifier: MIT
// The keyboard page must not grow with use: an operator presses input keys
// all day, and each press recolours the output keys that input feeds. Goal:
// the heap flat over 50 000 presses (well under a byte a press once warm).
#include "bench_console.h"

#include "console/command_sender.h"
#include "console/routing_model.h"
#include "pages/keyboard_page.h"

#include <QPushButton>

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

constexpr int Ports = 256;
constexpr int InputsPressed = 8;

// A 256 x 256 switcher whose outputs are fed by inputs 1 … 8, some in video
// only, some in audio only, some in both, so that every press recolours keys.
struct RoutedKeyboard {
    RoutedKeyboard()
    {
        option.inputCount = Ports;
        option.outputCount = Ports;
        option.signalKind = MatrixOption::SignalKind(2);
        option.connect.mode = ConnectOption::Emulate;
        model.Setup(&option);
        for (int out = 1; out <= Ports; ++out) {
            const int in = 1 + out % InputsPressed;
            if (out % 3 != 1)
                model.RouteVideo(in, out);
            if (out % 3 != 2)
                model.RouteAudio(out % 5 == 0 ? 1 + (in % InputsPressed) : in, out);
        }
        page.configure(option);
        page.resize(733, 648);
        page.show();
        bench::Console::settle(50);
    }

    void press(int n) { page.findChild<QPushButton *>(QStringLiteral("btninput%1").arg(1 + n % InputsPressed))->click(); }

    MatrixOption option;
    RoutingModel model;
    CommandSender command;
    KeyboardPage page{model, command};
};

// Heap after a warm-up of presses, and its growth over the presses measured.
void heapOverPresses(benchmark::State &state)
{
    const int presses = int(state.range(0));
    for (auto _ : state) {
        RoutedKeyboard keyboard;
        for (int n = 0; n < 1000; ++n)
            keyboard.press(n);
        QCoreApplication::processEvents();
        const size_t before = mallinfo2().uordblks;
        for (int n = 0; n < presses; ++n) {
            keyboard.press(n);
            if (n % 1000 == 999)
                QCoreApplication::processEvents(); // the repaints, as an operator's pace lets them run
        }
        QCoreApplication::processEvents();
        const size_t after = mallinfo2().uordblks;
        const double grown = double(after) - double(before);
        state.counters["KB_grown"] = grown / 1024.0;
        state.counters["bytes_per_press"] = grown / presses;
    }
}

} // namespace

BENCHMARK(heapOverPresses)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
