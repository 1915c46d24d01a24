// SPDX-License-Identifier: MIT
#include "ctl/switcher_session.h"

#include "link/link_status.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdlib>

namespace {

// Flags ORed into each output's slot in reports; an output named for both video and audio holds 3.
constexpr int VideoReported = 1;
constexpr int AudioReported = 2;

} // namespace

// The model sends through the sender, and the sender is given the option, this session, the link
// and the send log, so commands and emulator answers come back into Append.
SwitcherSession::SwitcherSession(const MatrixOption &option, int timeoutMs, QObject *parent)
    : QObject(parent), matrixOption(option), timeoutMs(timeoutMs), replies(*this), processor(&replies, this), link(this)
{
    // As the main window wires them: the model sends through the sender,
    // the emulator answers into the reply path.
    replies.model.attach(&sender);
    replies.model.Setup(&matrixOption);
    sender.attach({&matrixOption, this, &link, &sendLog});
    link.setLossReports(false);
    answerTimer.setSingleShot(true);
    // Fires only for an expect(); while open() is still connecting nothing is waiting, and the
    // connect handler below reports instead. A timeoutMs of 2500 prints "2.5 s".
    connect(&answerTimer, &QTimer::timeout, this, [this] {
        if (waiting)
            fail(1, QString("%1: no answer from %2 within %3 s.")
                        .arg(waiting->what, target())
                        .arg(this->timeoutMs / 1000.0));
    });
    // A lost link ends the program with code 1 at any point, waiting or not.
    connect(&link, &SwitcherLink::linkLost, this,
            [this](const QString &report) { fail(1, QString("%1 (%2).").arg(report, target())); });
    resetReports();
}

SwitcherSession::~SwitcherSession() = default;

QString SwitcherSession::target() const
{
    const ConnectOption &c = matrixOption.connect;
    switch (c.mode) {
    case ConnectOption::NET:
        return QString("%1:%2").arg(c.ip).arg(c.netPort);
    case ConnectOption::COM:
        return QString("COM%1").arg(c.comPort);
    default:
        return QStringLiteral("the emulator");
    }
}

void SwitcherSession::open(std::function<void()> ready)
{
    const ConnectOption &c = matrixOption.connect;
    // fail() exits, so nothing below runs after a failed open.
    if (!link.Open(c.mode, c.ip, c.netPort, c.baudRate, c.comPort))
        fail(1, QString("Cannot connect: %1").arg(link.lastOpenError()));
    if (link.linkState() == LinkState::Connected) {
        // Deferred to the event loop, so `ready` runs only after open() returns and app.exec() has
        // started.
        QTimer::singleShot(0, this, std::move(ready));
        return;
    }
    // A TCP connect settles later: up, refused, or given up on.
    answerTimer.start(timeoutMs);
    // Shared so the handler can disconnect itself through the copy it captured.
    auto settled = std::make_shared<QMetaObject::Connection>();
    *settled = connect(&link, &SwitcherLink::linkStateChanged, this, [this, settled, ready](LinkState state) {
        if (state == LinkState::Connected) {
            disconnect(*settled);
            answerTimer.stop();
            ready();
        } else if (state == LinkState::Disconnected && !link.linkProblem().isEmpty()) {
            fail(1, QString("Cannot connect: %1.").arg(link.linkProblem()));
        }
    });
    // Stays connected for later expect() time-outs; a disconnected connection tests false, and the
    // state check also keeps it quiet once the link is up.
    connect(&answerTimer, &QTimer::timeout, this, [this, settled] {
        if (*settled && link.linkState() != LinkState::Connected)
            fail(1, QString("Cannot connect: no answer from %1 within %2 s.").arg(target()).arg(timeoutMs / 1000.0));
    });
}

// Replaces any earlier expectation and restarts the timer; a refusal from before this call is
// dropped.
void SwitcherSession::expect(const QString &what, std::function<bool()> done, std::function<void()> next)
{
    refusal.clear();
    waiting = Expectation{what, std::move(done), std::move(next)};
    answerTimer.start(timeoutMs);
    // The emulator answers at the call, before the wait was set: look at once.
    QTimer::singleShot(0, this, &SwitcherSession::check);
}

// Runs after every read and once after expect(); a refusal ends the program before `done` is
// asked.
void SwitcherSession::check()
{
    if (!waiting)
        return;
    if (!refusal.isEmpty())
        fail(1, QString("%1: the switcher answered \"%2\".").arg(waiting->what, refusal));
    if (!waiting->done())
        return;
    answerTimer.stop();
    // `waiting` is cleared before `next` runs, because `next` may call expect() and set a new wait
    // that a later reset would wipe out.
    const std::function<void()> next = std::move(waiting->next);
    waiting.reset();
    if (next)
        next();
}

// Stdout is flushed first so that earlier output comes before the message; std::exit leaves
// without returning to the event loop.
void SwitcherSession::fail(int code, const QString &message)
{
    QTextStream(stdout).flush();
    QTextStream(stderr) << message << "\n";
    std::exit(code);
}

// Quits the event loop with 0 through the sender's queue, after what is already queued.
void SwitcherSession::finish()
{
    // The waits the switcher needs after the last command are kept, as the console keeps them.
    sender.then([] { QCoreApplication::exit(0); });
}

void SwitcherSession::resetReports()
{
    // A negative output count leaves no slots, so everyOutputReported() then holds at once.
    reports.assign(std::size_t(std::max(matrixOption.outputCount, 0)), 0);
}

bool SwitcherSession::reported(int output, RouteSignal signal) const
{
    // Outputs count from 1; an output outside the model's range was never reported.
    if (output < 1 || output > int(reports.size()))
        return false;
    const int bits = reports[std::size_t(output - 1)];
    switch (signal) {
    case RouteSignal::Video:
        return bits & VideoReported;
    case RouteSignal::Audio:
        return bits & AudioReported;
    default:
        return (bits & VideoReported) && (bits & AudioReported);
    }
}

bool SwitcherSession::everyOutputReported() const
{
    const int kind = matrixOption.signalKind;
    // signalKind 0 asks for audio alone (2), 1 for video alone (1), and anything else for both
    // (3).
    const int wanted = (kind == 0 ? 0 : VideoReported) | (kind == 1 ? 0 : AudioReported);
    for (int bits : reports)
        if ((bits & wanted) != wanted)
            return false;
    return true;
}

void SwitcherSession::noteReport(int output, bool video, bool audio)
{
    // The line counts as routing even when its output is out of range and nothing is marked.
    lineIsRouting = true;
    // Output 0 means every output: with 4 outputs it marks 1 to 4; otherwise only the one output
    // is marked.
    for (int out = output ? output : 1; out <= (output ? output : int(reports.size())); ++out) {
        if (out < 1 || out > int(reports.size()))
            return;
        // A model with one signal kind answers in that kind's letter alone.
        reports[std::size_t(out - 1)] |= (video ? VideoReported : 0) | (audio ? AudioReported : 0);
    }
}

void SwitcherSession::noteRefusal(const QString &reply)
{
    // A refusal outside a wait is dropped; check() acts on a kept one after the read.
    if (waiting)
        refusal = reply;
}

void SwitcherSession::Append(const char *bytes, int count)
{
    // The processor's log entry for a line comes before the dispatcher handles it, so the routing
    // flag is known only once the next line begins or the read ends.
    processor.Append(bytes, count);
    flushLine();
    // The lines are emitted before check(), so a script's output for them comes before `next`
    // runs.
    check();
}

void SwitcherSession::appendEntry(qint64, QByteArrayView bytes)
{
    // The previous line is emitted now that its handling, and so its routing flag, is complete.
    flushLine();
    line = bytes.toByteArray();
    // Strips every trailing CR and LF, so "OK\r\n" becomes "OK".
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    lineIsRouting = false;
    haveLine = true;
}

void SwitcherSession::flushLine()
{
    if (!haveLine)
        return;
    haveLine = false;
    emit lineReceived(line, lineIsRouting);
}

// ---- Replies: the dispatcher's work, and what a script waits for ----------

void SwitcherSession::Replies::routeVideo(int input, int output)
{
    ReplyDispatcher::routeVideo(input, output);
    session.noteReport(output, true, false);
}
void SwitcherSession::Replies::routeAudio(int input, int output)
{
    ReplyDispatcher::routeAudio(input, output);
    session.noteReport(output, false, true);
}
void SwitcherSession::Replies::routeAV(int input, int output)
{
    ReplyDispatcher::routeAV(input, output);
    session.noteReport(output, true, true);
}
void SwitcherSession::Replies::closeVideo(int output)
{
    ReplyDispatcher::closeVideo(output);
    session.noteReport(output, true, false);
}
void SwitcherSession::Replies::closeAudio(int output)
{
    ReplyDispatcher::closeAudio(output);
    session.noteReport(output, false, true);
}
void SwitcherSession::Replies::closeAV(int output)
{
    ReplyDispatcher::closeAV(output);
    session.noteReport(output, true, true);
}
void SwitcherSession::Replies::routeVideoToAll(int input)
{
    ReplyDispatcher::routeVideoToAll(input);
    session.noteReport(0, true, false);
}
void SwitcherSession::Replies::routeAudioToAll(int input)
{
    ReplyDispatcher::routeAudioToAll(input);
    session.noteReport(0, false, true);
}
void SwitcherSession::Replies::routeAVToAll(int input)
{
    ReplyDispatcher::routeAVToAll(input);
    session.noteReport(0, true, true);
}
void SwitcherSession::Replies::allVideoThrough()
{
    ReplyDispatcher::allVideoThrough();
    // Marks the line as routing but names no output, so it does not count toward reported().
    session.lineIsRouting = true;
}
void SwitcherSession::Replies::allAudioThrough()
{
    ReplyDispatcher::allAudioThrough();
    session.lineIsRouting = true;
}
void SwitcherSession::Replies::allAVThrough()
{
    ReplyDispatcher::allAVThrough();
    session.lineIsRouting = true;
}
void SwitcherSession::Replies::allVideoClosed()
{
    ReplyDispatcher::allVideoClosed();
    session.noteReport(0, true, false);
}
void SwitcherSession::Replies::allAudioClosed()
{
    ReplyDispatcher::allAudioClosed();
    session.noteReport(0, false, true);
}
void SwitcherSession::Replies::allAVClosed()
{
    ReplyDispatcher::allAVClosed();
    session.noteReport(0, true, true);
}
void SwitcherSession::Replies::presetName(int index, const QString &name)
{
    ReplyDispatcher::presetName(index, name);
    // A later name for the same index replaces the earlier one.
    session.heard.presetNames.insert(index, name);
}
void SwitcherSession::Replies::presetSaved(int index)
{
    ReplyDispatcher::presetSaved(index);
    session.heard.saved = index;
}
void SwitcherSession::Replies::presetRecalled(int index)
{
    ReplyDispatcher::presetRecalled(index);
    session.heard.recalled = index;
}
void SwitcherSession::Replies::presetCleared(int index)
{
    ReplyDispatcher::presetCleared(index);
    session.heard.cleared = index;
}
void SwitcherSession::Replies::temperatures(const CaseReadings &readings)
{
    // Only kept in heard; the newest reading replaces an earlier one.
    session.heard.temperatures = readings;
}
void SwitcherSession::Replies::voltages(const CaseReadings &readings)
{
    session.heard.voltages = readings;
}
