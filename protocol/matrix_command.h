#pragma once

#include <QString>

struct MatrixOption;
class ReplySink;
class CommandTransport;
class LogSink;

// The console's only way to talk to the switcher. Each operation lets the
// emulator answer first (Emulate mode only), builds the wire text, hands it to
// the transport (not in Emulate mode) and appends it to the send log.
class TMatrixCommand {
public:
    // What the command set needs of the console; set once by the main window.
    struct Links {
        const MatrixOption *option = nullptr;
        ReplySink *replies = nullptr;       // where the emulator feeds its answers
        CommandTransport *transport = nullptr;
        LogSink *sendLog = nullptr;
    };

    void attach(const Links &links) { this->links = links; }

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

    // Text of the command built last.
    QString lastCommand;

private:
    Links links;
};
