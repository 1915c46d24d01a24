// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

struct EmulatorLink;
struct MatrixOption;
class ReplySink;
class CommandTransport;
class LogSink;
class QTimer;

// The console's only way to talk to the switcher. Each operation lets the
// emulator answer first (Emulate mode only), builds the wire text and puts it
// in one queue with the waits the switcher needs around it. The queue goes
// out in order: a command leaves at once when nothing is waiting, otherwise
// when the waits before it are over, on a timer. Leaving means the transport
// takes it (not in Emulate mode) and the send log gets it. Callers never wait:
// they return at once, and whatever they queue goes behind what is queued.
class CommandSender {
public:
    CommandSender();
    ~CommandSender();
    CommandSender(const CommandSender &) = delete;
    CommandSender &operator=(const CommandSender &) = delete;

    // What the command set needs of the console; set once by the main window.
    struct Links {
        const MatrixOption *option = nullptr;
        ReplySink *replies = nullptr; // where the emulator feeds its answers
        CommandTransport *transport = nullptr;
        LogSink *sendLog = nullptr;
    };

    void attach(const Links &links) { this->links = links; }

    // Local time for the log stamps and the emulator's date and time replies;
    // empty means the wall clock. Tests pin it to a known moment.
    void setClock(std::function<QDateTime()> clock) { this->clock = std::move(clock); }
    // Tests step through the waits instead of timing them: each 10 ms tick of
    // a wait calls pause, and the queue goes on at once. Empty means real time.
    void setPause(std::function<void()> pause) { this->pause = std::move(pause); }

    // Queues a wait of ticks x 10 ms, so that what is queued next leaves later.
    void Wait(int ticks);
    // Queues a call: next runs once everything queued before it has left and
    // its waits are over (at once when the queue is empty). What it queues
    // goes behind whatever was queued after it.
    void then(std::function<void()> next);
    // Nothing queued and no wait running.
    bool idle() const;

    void SwitchVideo(int in, int out);
    void SwitchAudio(int in, int out);
    void SwitchAV(int in, int out);
    void SwitchVideoList(int in, const int *outputs, int count);
    void SwitchAudioList(int in, const int *outputs, int count);
    void SwitchAVList(int in, const int *outputs, int count);
    void InputToAll(int in, int outputCount);
    void VideoToAll(int in, int outputCount);
    void AudioToAll(int in, int outputCount);
    void AllThrough();
    void CloseVideoOutput(int out);
    void CloseAudioOutput(int out);
    void CloseAVOutput(int out);
    void AllClose();
    void QueryStatus();
    void QueryDsvp();
    void QueryPresetName(int n);
    void QueryPresetNames();
    void SavePreset(int n);
    void RecallPreset(int n);
    void ClearPreset(int n);
    void LockPanel();
    void UnlockPanel();
    void BellOff();
    void BellOn();
    void SetBacklightTime(int minutes);
    void QueryBacklightTime();
    void Undo();
    void QueryTemperature();
    void QueryVoltage();
    void QueryFan();
    void SetLimitTemperature(int degrees);
    void QueryLimitTemperature();
    void SetDate(const QString &dateText);
    void QueryDate();
    void SetTime(const QString &timeText);
    void QueryTime();
    // The model query "/*Type;": any answer shows the switcher is still there.
    void QueryModel();
    // Names preset n; a name the protocol cannot carry (PresetNameProblem) is not sent.
    void SetPresetName(int n, const QString &name);
    // A command the operator typed in the switcher's own syntax ("5V3.",
    // "/*Type;"), sent as it stands; in Emulate mode the emulator answers
    // the commands it knows.
    void SendText(const QString &text);

    // Text of the command built last (it may still be waiting in the queue).
    QString lastCommand;

    // Commands that left (in Emulate mode: that the emulator answered);
    // those dropped because the link was down are not counted.
    qint64 sentCount() const { return commandsSent; }

private:
    // One entry of the queue: a command's text, a wait, or a call.
    struct Step {
        QString text;
        int ticks = 0;
        std::function<void()> call;
    };

    EmulatorLink emulator() const;
    QDateTime now() const;
    void enqueue(Step step);
    // Runs the queue until it is empty or a wait starts.
    void pump();
    void waitOver();

    // Queues one command of the switcher's protocol.
    void Issue(const QString &text);
    // Sends and logs one command now.
    void Leave(const QString &text);
    // False when the command could not leave: the link is down or there is none.
    bool Transmit(const char *text, int length);
    void LogSent(const QString &text, bool sent);

    void SwitchList(char kind, int in, const int *outputs, int count);
    void ToAll(char kind, int in, int outputCount);

    Links links;
    std::function<QDateTime()> clock;
    std::function<void()> pause;
    qint64 commandsSent = 0;

    std::deque<Step> queue;
    std::unique_ptr<QTimer> waitTimer;
    bool waiting = false; // a wait is running on waitTimer
    bool pumping = false; // pump is on the stack; a nested call leaves the work to it
};
