// SPDX-License-Identifier: MIT
// How long the device search takes against sixteen serial lines, each a
// socat pty pair mapped as COM1 ... COM16: with nothing answering anywhere
// (the saved port and every port at every rate), and with a switcher on
// COM16 that answers only at 4800 bit/s, the last rate. The time is the
// wall time from the dialog's show to its end, as the operator waits it.

#include "bench_console.h"
#include "catalogue/catalogue.h"
#include "setup/device_search_dialog.h"
#include "tests/fresh_option_ini.h"
#include "tests/serial_fixtures.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int Patience = 120000; // ms; the old search took 106 s

// Sixteen silent serial lines in an "Option.ini" of their own that saves
// COM1 at 4800, so that the search's saved probe waits its longest too.
struct SixteenLines {
    SixteenLines()
    {
        for (int comPort = FirstComPort; comPort <= LastComPort; ++comPort) {
            lines.push_back(std::make_unique<SerialLine>(ini.dir.path(), comPort));
            ok = lines.back()->ready() && ok;
        }
        OptionIni::setComPortNo("1");
        OptionIni::setComBaudrate("4800");
    }

    FreshOptionIni ini;
    std::vector<std::unique_ptr<SerialLine>> lines;
    bool ok = true;
};

// Runs the event loop until `done` holds, looking every millisecond.
bool runUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer look;
    look.setInterval(1);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(Patience, &loop, &QEventLoop::quit);
    look.start();
    loop.exec();
    return done();
}

// One search from show to its end; false when it did not end as expected.
bool timeSearch(benchmark::State &state, ModelCatalogue &catalogue, const SixteenLines &ptys, bool switcherOnCom16)
{
    DeviceSearchDialog form(catalogue);
    if (switcherOnCom16) {
        SerialLine &com16 = *ptys.lines.back();
        const QString device = com16.pair.a;
        com16.peer.answer = [&form, device] {
            for (const QSerialPort *port : form.findChildren<QSerialPort *>("ybCOMMatrix"))
                if (port->isOpen() && port->portName() == device && port->baudRate() == 4800)
                    return QByteArray("VX-1616AV\r\n");
            return QByteArray();
        };
    }
    const auto *tip = form.findChild<QLabel *>("txtTips");
    bool finished = false;
    QObject::connect(&form, &QDialog::finished, [&finished] { finished = true; });
    QElapsedTimer clock;
    clock.start();
    form.show();
    const bool ended = runUntil([&] { return finished || tip->text() == "Fail to find any Matrix"; });
    state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    for (const auto &line : ptys.lines)
        line->peer.answer = nullptr;
    const SearchOutcome outcome = form.outcome();
    return ended && (switcherOnCom16 ? finished && outcome.foundPort == 16 && outcome.foundBaud == 4800 : !finished);
}

void deviceSearch(benchmark::State &state)
{
    const bool switcherOnCom16 = state.range(0) == 1;
    ModelCatalogue catalogue;
    SixteenLines ptys;
    if (!catalogue.open(MATRIX_CATALOGUE_DB) || !ptys.ok) {
        state.SkipWithError("no catalogue or no socat ptys");
        return;
    }
    for (auto _ : state)
        if (!timeSearch(state, catalogue, ptys, switcherOnCom16)) {
            state.SkipWithError("the search did not end as expected");
            return;
        }
}

} // namespace

// 0: nothing answers anywhere; 1: a switcher on COM16 at 4800 bit/s.
BENCHMARK(deviceSearch)
    ->ArgName("com16_at_4800")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return bench::runBenchmarks(argc, argv);
}
