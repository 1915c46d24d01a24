// SPDX-License-Identifier: MIT
// matrix-switcher-sim: a switcher of the model catalogue on TCP and on a
// pseudo-terminal, for rehearsing without hardware and for tests.

#include "catalogue/catalogue.h"
#include "sim/pty_front.h"
#include "sim/sim_options.h"
#include "sim/switcher_device.h"
#include "sim/tcp_front.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Adds the line end and flushes at once, so each message shows up promptly even when the stream is
// a pipe.
void Print(FILE *stream, const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
    std::fflush(stream);
}

// SIGINT and SIGTERM end the event loop, so the pty link is removed on the way out.
int signalPipe[2] = {-1, -1};

// Only writes one byte to the socket pair; the notifier on the other end turns it into a quit
// inside the event loop. A failed write is ignored.
void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

void QuitOnSignals(QCoreApplication &app)
{
    // If the socket pair cannot be made, no handler is installed and both signals keep their
    // default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

// av 0 is audio only, 1 video only, and any other value both, the same mapping the device uses for
// its signal kinds.
QString SignalKinds(int av)
{
    return av == 0   ? QStringLiteral("audio only")
           : av == 1 ? QStringLiteral("video only")
                     : QStringLiteral("audio and video");
}

// One line per model, series padded to 8 and name to 14 columns (negative widths pad on the
// right); a name whose row lookup yields nothing is skipped.
void ListModels(ModelCatalogue &catalogue)
{
    for (const QString &series : catalogue.series())
        for (const QString &name : catalogue.models(series))
            if (const std::optional<CatalogueRow> row = catalogue.model(name, series))
                Print(stdout, QStringLiteral("%1 %2  %3 x %4, %5, %6 presets")
                                  .arg(series, -8)
                                  .arg(name, -14)
                                  .arg(row->input)
                                  .arg(row->output)
                                  .arg(SignalKinds(row->av))
                                  .arg(row->preset));
}

// The model by name, in the series given or in the only series that has it.
std::optional<CatalogueRow> FindModel(ModelCatalogue &catalogue, const SimOptions &options, QString &error)
{
    // An empty --series searches every series; otherwise only the named one can match.
    QStringList seriesWithIt;
    for (const QString &series : catalogue.series())
        if ((options.series.isEmpty() || series == options.series) && catalogue.models(series).contains(options.model))
            seriesWithIt << series;
    if (seriesWithIt.isEmpty()) {
        error = options.series.isEmpty()
                    ? QStringLiteral("The catalogue has no model \"%1\" (--list-models shows them).").arg(options.model)
                    : QStringLiteral("The catalogue has no model \"%1\" in series \"%2\" (--list-models shows them).")
                          .arg(options.model, options.series);
        return std::nullopt;
    }
    // A name found in two series without --series is ambiguous, and the error lists both so the
    // user can pick one.
    if (seriesWithIt.size() > 1) {
        error = QStringLiteral("\"%1\" is in the series %2: choose one with --series.")
                    .arg(options.model, seriesWithIt.join(QStringLiteral(", ")));
        return std::nullopt;
    }
    return catalogue.model(options.model, seriesWithIt.first());
}

void PrintTrace(const QByteArray &command, const QByteArrayList &reply)
{
    Print(stdout, QStringLiteral("< ") + QString::fromLatin1(command));
    for (const QByteArray &line : reply)
        Print(stdout, QStringLiteral("> ") + QString::fromLatin1(line).trimmed());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("matrix-switcher-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MATRIX_VERSION));

    // Help and version are checked before the error. Parsing stops at the first bad option, so
    // "--help --bogus" prints help, but "--bogus --help" reports the error.
    const ParsedSimOptions parsed = ParseSimArguments(QCoreApplication::arguments());
    const SimOptions &options = parsed.options;
    if (options.help) {
        Print(stdout, SimUsage());
        return 0;
    }
    if (options.version) {
        Print(stdout, QStringLiteral("matrix-switcher-sim %1").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    if (!parsed.error.isEmpty()) {
        Print(stderr, parsed.error + QStringLiteral("\nTry matrix-switcher-sim --help."));
        // Exit status 2 marks bad arguments; later failures exit with 1.
        return 2;
    }

    ModelCatalogue catalogue;
    // Without --catalogue, open() is called with no path.
    if (!(options.catalogue.isEmpty() ? catalogue.open() : catalogue.open(options.catalogue))) {
        Print(stderr, catalogue.error());
        return 1;
    }
    if (options.listModels) {
        ListModels(catalogue);
        return 0;
    }
    QString error;
    const std::optional<CatalogueRow> row = FindModel(catalogue, options, error);
    // CatalogueRowProblem runs only on a found row; its result replaces the still empty error, so
    // either kind of problem ends the program below.
    if (row)
        error = CatalogueRowProblem(*row); // a device that size could not be built
    if (!error.isEmpty()) {
        Print(stderr, error);
        return 1;
    }

    SwitcherDevice device(*row);
    const CatalogueRow &model = device.model();
    Print(stdout, QStringLiteral("Playing %1 (%2): %3 inputs x %4 outputs, %5, %6 presets; answers \"%7\" to /*Type;")
                      .arg(model.name, model.series)
                      .arg(model.input)
                      .arg(model.output)
                      .arg(SignalKinds(model.av))
                      .arg(device.presetCount())
                      .arg(model.connectString));

    // Installed before any front opens, so a signal ends app.exec() normally and the fronts'
    // destructors run. A signal that comes before the loop starts leaves its byte waiting and
    // quits as soon as the loop runs.
    QuitOnSignals(app);
    // Declared after device, so both fronts are destroyed before the device they refer to.
    std::unique_ptr<TcpFront> tcp;
    std::unique_ptr<PtyFront> pty;
    if (options.listen) {
        tcp = std::make_unique<TcpFront>(device, options.faults);
        if (!tcp->listen(options.host, options.port)) {
            Print(stderr, QStringLiteral("Cannot listen on %1:%2: %3")
                              .arg(options.host.toString())
                              .arg(options.port)
                              .arg(tcp->errorString()));
            return 1;
        }
        if (options.verbose)
            tcp->setTrace(PrintTrace);
        // Reports the port actually bound, which matters when port 0 lets the system choose one.
        Print(stdout, QStringLiteral("Listening on %1:%2").arg(tcp->serverAddress().toString()).arg(tcp->serverPort()));
    }
    if (options.pty) {
        pty = std::make_unique<PtyFront>(device, options.faults);
        if (!pty->open(options.ptyLink)) {
            Print(stderr, pty->errorString());
            return 1;
        }
        if (options.verbose)
            pty->setTrace(PrintTrace);
        // Copied once, because the callback below prints only the new device path.
        const QString link = pty->linkPath();
        // Called each time a dropped line has been replaced by a fresh terminal.
        pty->onReplaced([link](const QString &path) {
            Print(stdout, QStringLiteral("Line dropped; new pseudo-terminal: %1").arg(path));
        });
        Print(stdout, QStringLiteral("Pseudo-terminal: %1").arg(pty->devicePath()));
        if (!link.isEmpty())
            Print(stdout,
                  QStringLiteral("Linked as %1 (for the console, map a COM port to it in Option.ini: [Ports] COM9=%1)")
                      .arg(link));
    }
    // Runs until a signal quits the loop.
    return app.exec();
}
