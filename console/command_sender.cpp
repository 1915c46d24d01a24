// SPDX-License-Identifier: MIT
#include "console/command_sender.h"

#include "catalogue/matrix_option.h"
#include "console/emulator.h"
#include "console/log_sink.h"
#include "link/command_transport.h"
#include "link/model_query.h"
#include "wire/preset_name.h"

#include <QByteArray>
#include <QTimer>

#include <cstring>
#include <vector>

namespace {

QString number(int value)
{
    return QString::number(value);
}

// Routing commands: input, signal letter, output, ".".
QString route(int in, char kind, int out)
{
    // For example, route(3, 'V', 5) gives "3V5." and route(0, 'A', 2) gives "0A2.".
    return number(in) + QLatin1Char(kind) + number(out) + QLatin1Char('.');
}

} // namespace

// This is built afresh on each call from the current links.option, links.replies and clock. Each
// command method passes it to its Emulate function before it queues the text.
EmulatorLink CommandSender::emulator() const
{
    return EmulatorLink{links.option, links.replies, clock};
}

// This is the time stamp given to sent-log entries. It uses the injected clock when one is set,
// otherwise the system time.
QDateTime CommandSender::now() const
{
    return clock ? clock() : QDateTime::currentDateTime();
}

namespace {

// This is one tick of Wait(), so Wait(15) holds the queue for 150 ms.
constexpr int TickMs = 10;

} // namespace

CommandSender::CommandSender() = default;
CommandSender::~CommandSender() = default;

// A count of zero or less queues nothing, so the next step is not delayed.
void CommandSender::Wait(int ticks)
{
    if (ticks > 0) {
        Step step;
        step.ticks = ticks;
        enqueue(std::move(step));
    }
}

// The function runs only after every step queued before it has left and every wait before it has
// passed. An empty function is ignored.
void CommandSender::then(std::function<void()> next)
{
    if (!next)
        return;
    Step step;
    step.call = std::move(next);
    enqueue(std::move(step));
}

// The sender is idle only when nothing is queued and no timer wait is running. A wait done through
// pause never leaves `waiting` set.
bool CommandSender::idle() const
{
    return queue.empty() && !waiting;
}

// The step is pumped at once, so a command that has no wait ahead of it leaves inside this very
// call.
void CommandSender::enqueue(Step step)
{
    queue.push_back(std::move(step));
    pump();
}

void CommandSender::pump()
{
    // A step that queues more while the loop runs only appends. The outer loop then sends that
    // step in order, instead of a nested loop running ahead of it.
    if (pumping)
        return;
    pumping = true;
    while (!waiting && !queue.empty()) {
        Step step = std::move(queue.front());
        queue.pop_front();
        if (step.call) {
            // The call may queue more, or run a modal dialog while the queue
            // goes on: the queue is not held meanwhile.
            pumping = false;
            step.call();
            pumping = true;
        } else if (step.ticks > 0) {
            // With a pause function set, the wait is served in place by calling it once per tick.
            // The loop then goes straight on, with no timer and no `waiting`.
            if (pause) {
                for (int i = 0; i < step.ticks; ++i)
                    pause();
                continue;
            }
            // The timer is made on the first timed wait and reused after that. It is single-shot,
            // so each wait step restarts it once.
            if (!waitTimer) {
                waitTimer = std::make_unique<QTimer>();
                waitTimer->setSingleShot(true);
                waitTimer->setTimerType(Qt::PreciseTimer);
                waitTimer->callOnTimeout([this] { waitOver(); });
            }
            // This ends the loop. waitOver() clears the flag and pumps again when the timer fires.
            waiting = true;
            waitTimer->start(step.ticks * TickMs);
        } else {
            // A step with neither a call nor ticks is a command text.
            Leave(step.text);
        }
    }
    pumping = false;
}

void CommandSender::waitOver()
{
    waiting = false;
    pump();
}

void CommandSender::Issue(const QString &text)
{
    // This is recorded when the command is queued, not when it leaves. A command still behind a
    // wait already counts as the last one.
    lastCommand = text;
    Step step;
    step.text = text;
    enqueue(std::move(step));
}

void CommandSender::Leave(const QString &text)
{
    // The text goes out as Latin-1. Any character outside it becomes '?' in both the sent bytes
    // and the log.
    const QByteArray bytes = text.toLatin1();
    const bool sent = Transmit(bytes.constData(), int(bytes.size()));
    // Only commands the link accepted are counted. Unsent ones are still logged, flagged as not
    // sent.
    if (sent)
        ++commandsSent;
    LogSent(text, sent);
}

bool CommandSender::Transmit(const char *text, int length)
{
    // In emulate mode each command counts as sent without any transport.
    if (IsEmulateMode(links.option))
        return true;
    // A command for a link that is down is dropped, not held back to leave
    // later in a burst with whatever follows.
    if (!links.transport || !links.transport->canSend() || length < 0)
        return false;
    // The transport gets its own NUL-terminated copy of the text.
    std::vector<char> buffer(std::size_t(length) + 1, '\0');
    std::memcpy(buffer.data(), text, std::size_t(length));
    links.transport->Send(buffer.data(), length);
    return true;
}

void CommandSender::LogSent(const QString &text, bool sent)
{
    if (!links.sendLog)
        return;
    const qint64 second = now().toSecsSinceEpoch();
    if (sent)
        links.sendLog->appendEntry(second, text.toLatin1());
    else
        links.sendLog->appendUnsentEntry(second, text.toLatin1());
}

void CommandSender::SwitchList(char kind, int in, const int *outputs, int count)
{
    // There is one routing command per output, one tick apart. A null list or a count of zero or
    // less sends nothing.
    if (!outputs)
        return;
    for (int i = 0; i < count; ++i) {
        Issue(route(in, kind, outputs[i]));
        Wait(1);
    }
}

void CommandSender::ToAll(char kind, int in, int outputCount)
{
    // For example, input 3 with kind 'V' and 4 outputs gives the single command "3V1,2,3,4.".
    if (in != 0) {
        QStringList outputs;
        for (int out = 1; out <= outputCount; ++out)
            outputs << number(out);
        Issue(number(in) + QLatin1Char(kind) + outputs.join(QLatin1Char(',')) + QLatin1Char('.'));
        return;
    }
    // A single output needs no spacing: "0V1." is sent alone, with no wait after it.
    if (outputCount == 1) {
        Issue(route(0, kind, 1));
        return;
    }
    // Closing output by output: the switcher takes no list for input 0.
    for (int out = 1; out <= outputCount; ++out) {
        Issue(route(0, kind, out));
        Wait(1);
    }
}

void CommandSender::SwitchVideo(int in, int out)
{
    EmulateSwitchVideo(emulator(), in, out);
    Issue(route(in, 'V', out));
}

void CommandSender::SwitchAudio(int in, int out)
{
    EmulateSwitchAudio(emulator(), in, out);
    Issue(route(in, 'A', out));
}

void CommandSender::SwitchAV(int in, int out)
{
    EmulateSwitchAV(emulator(), in, out);
    Issue(route(in, 'B', out));
}

void CommandSender::SwitchVideoList(int in, const int *outputs, int count)
{
    EmulateSwitchVideoList(emulator(), in, outputs, count);
    SwitchList('V', in, outputs, count);
}

void CommandSender::SwitchAudioList(int in, const int *outputs, int count)
{
    EmulateSwitchAudioList(emulator(), in, outputs, count);
    SwitchList('A', in, outputs, count);
}

void CommandSender::SwitchAVList(int in, const int *outputs, int count)
{
    EmulateSwitchAVList(emulator(), in, outputs, count);
    SwitchList('B', in, outputs, count);
}

void CommandSender::InputToAll(int in, int outputCount)
{
    EmulateInputToAll(emulator(), in, outputCount);
    // Input 0 sends "All$.", the same text AllClose() sends.
    Issue(in != 0 ? number(in) + QStringLiteral("All.") : QStringLiteral("All$."));
}

void CommandSender::VideoToAll(int in, int outputCount)
{
    EmulateVideoToAll(emulator(), in, outputCount);
    ToAll('V', in, outputCount);
}

void CommandSender::AudioToAll(int in, int outputCount)
{
    EmulateAudioToAll(emulator(), in, outputCount);
    ToAll('A', in, outputCount);
}

void CommandSender::AllThrough()
{
    EmulateAllThrough(emulator());
    Issue(QStringLiteral("All#."));
}

void CommandSender::CloseVideoOutput(int out)
{
    EmulateCloseVideoOutput(emulator(), out);
    Issue(route(0, 'V', out));
}

void CommandSender::CloseAudioOutput(int out)
{
    EmulateCloseAudioOutput(emulator(), out);
    Issue(route(0, 'A', out));
}

void CommandSender::CloseAVOutput(int out)
{
    EmulateCloseAVOutput(emulator(), out);
    Issue(route(0, 'B', out));
}

void CommandSender::AllClose()
{
    EmulateAllClose(emulator());
    Issue(QStringLiteral("All$."));
}

void CommandSender::QueryStatus()
{
    EmulateQueryStatus(emulator());
    Issue(QStringLiteral("Status."));
}

void CommandSender::QueryDsvp()
{
    EmulateQueryDsvp(emulator());
    Issue(QStringLiteral("/^LS;"));
}

void CommandSender::QueryPresetName(int n)
{
    EmulateQueryPresetName(emulator(), n);
    Issue(QStringLiteral("/:NP") + number(n) + QLatin1Char(';'));
}

void CommandSender::QueryPresetNames()
{
    EmulateQueryPresetNames(emulator());
    Issue(QStringLiteral("/:NP;"));
    // This holds later steps for 150 ms while the names come back.
    Wait(15);
}

void CommandSender::SavePreset(int n)
{
    EmulateSavePreset(emulator(), n);
    Issue(QStringLiteral("Save") + number(n) + QLatin1Char('.'));
    // This holds the queue for 50 ms after saving.
    Wait(5);
}

void CommandSender::RecallPreset(int n)
{
    EmulateRecallPreset(emulator(), n);
    Issue(QStringLiteral("Recall") + number(n) + QLatin1Char('.'));
}

void CommandSender::ClearPreset(int n)
{
    EmulateClearPreset(emulator(), n);
    Issue(QStringLiteral("Clear") + number(n) + QLatin1Char('.'));
    // This holds the queue for 350 ms after clearing, the longest pause after any preset command.
    Wait(35);
}

void CommandSender::LockPanel()
{
    EmulateLockPanel(emulator());
    Issue(QStringLiteral("/%Lock;"));
}

void CommandSender::UnlockPanel()
{
    EmulateUnlockPanel(emulator());
    Issue(QStringLiteral("/%Unlock;"));
}

void CommandSender::BellOff()
{
    EmulateBellOff(emulator());
    Issue(QStringLiteral("/:BellOff;"));
}

void CommandSender::BellOn()
{
    EmulateBellOn(emulator());
    Issue(QStringLiteral("/:BellOn;"));
}

void CommandSender::SetBacklightTime(int minutes)
{
    EmulateSetBacklightTime(emulator(), minutes);
    Issue(QStringLiteral("/%Backlight") + number(minutes) + QLatin1Char(';'));
}

void CommandSender::QueryBacklightTime()
{
    EmulateQueryBacklightTime(emulator());
    Issue(QStringLiteral("/%Backlight;"));
    // This holds the queue for 400 ms.
    Wait(40);
}

void CommandSender::Undo()
{
    EmulateUndo(emulator());
    Issue(QStringLiteral("Undo."));
    // This holds the queue for 60 ms.
    Wait(6);
}

void CommandSender::QueryTemperature()
{
    EmulateQueryTemperature(emulator());
    Issue(QStringLiteral("/^VT;"));
}

void CommandSender::QueryVoltage()
{
    EmulateQueryVoltage(emulator());
    Issue(QStringLiteral("/^VV;"));
}

void CommandSender::QueryFan()
{
    EmulateQueryFan(emulator());
    Issue(QStringLiteral("/^VF;"));
}

void CommandSender::SetLimitTemperature(int degrees)
{
    EmulateSetLimitTemperature(emulator(), degrees);
    Issue(QStringLiteral("/:LT") + number(degrees) + QLatin1Char(';'));
}

void CommandSender::QueryLimitTemperature()
{
    EmulateQueryLimitTemperature(emulator());
    Issue(QStringLiteral("/:LT;"));
}

void CommandSender::SetDate(const QString &dateText)
{
    EmulateSetDate(emulator(), dateText);
    // The date text is appended as given; no ';' is added here, unlike SetTime's cut.
    Issue(QStringLiteral("/:DT") + dateText);
}

void CommandSender::QueryModel()
{
    // No Emulate function is called here, unlike the other commands.
    Issue(QString::fromLatin1(ModelQuery));
}

void CommandSender::QueryDate()
{
    EmulateQueryDate(emulator());
    // Let the answers to earlier queries arrive before the date is asked for.
    Wait(30);
    Issue(QStringLiteral("/:DT;"));
}

void CommandSender::SetTime(const QString &timeText)
{
    EmulateSetTime(emulator(), timeText);
    // "hh,mm,ss,24;" is all the switcher takes.
    Issue(QStringLiteral("/:TM") + timeText.left(12));
}

void CommandSender::QueryTime()
{
    EmulateQueryTime(emulator());
    Issue(QStringLiteral("/:TM;"));
    Wait(20);
}

void CommandSender::SetPresetName(int n, const QString &name)
{
    // A name that PresetNameProblem objects to is dropped without notice: it is neither emulated
    // nor sent.
    if (!PresetNameProblem(name).isEmpty())
        return;
    EmulateSetPresetName(emulator(), n, name);
    Issue(QStringLiteral("/:NP") + number(n) + QLatin1Char(',') + name + QLatin1Char(';'));
}

void CommandSender::SendText(const QString &text)
{
    // Free text typed by the operator is passed to the emulator and sent as it stands, then
    // followed by one tick of 10 ms.
    EmulateCommandText(emulator(), text);
    Issue(text);
    Wait(1);
}
