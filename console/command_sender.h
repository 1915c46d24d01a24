#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

struct EmulatorLink;
struct MatrixOption;
class ReplySink;
class CommandTransport;
class LogSink;

// The console's only way to talk to the switcher. Each operation lets the
// emulator answer first (Emulate mode only), builds the wire text, hands it to
// the transport (not in Emulate mode) and appends it to the send log.
class CommandSender {
public:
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
    // One wait of the console (events run, then 10 ms); empty means Pause().
    // Tests record the waits instead of sleeping through them.
    void setPause(std::function<void()> pause) { this->pause = std::move(pause); }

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
    // Names preset n; a name the protocol cannot carry (PresetNameProblem) is not sent.
    void SetPresetName(int n, const QString &name);

    // Text of the command built last.
    QString lastCommand;

    // Commands that left (in Emulate mode: that the emulator answered);
    // those dropped because the link was down are not counted.
    qint64 sentCount() const { return commandsSent; }

private:
    EmulatorLink emulator() const;
    QDateTime now() const;
    void wait(int count);

    // Builds, sends and logs one command of the switcher's protocol.
    void Issue(const QString &text);
    // False when the command could not leave: the link is down or there is none.
    bool Transmit(const char *text, int length);
    void LogSent(bool sent = true);

    void SwitchList(char kind, int in, const int *outputs, int count);
    void ToAll(char kind, int in, int outputCount);

    Links links;
    std::function<QDateTime()> clock;
    std::function<void()> pause;
    qint64 commandsSent = 0;
};
