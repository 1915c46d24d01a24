// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

struct MatrixOption;
class ReplySink;

// Stands in for the switcher in Emulate mode: each function fabricates the
// reply a switcher gives to one command and feeds it to the reply processor,
// one Append call per reply line. Outside Emulate mode every function does
// nothing. Stateless: routing, presets and settings are not remembered.
struct EmulatorLink {
    const MatrixOption *option = nullptr;
    ReplySink *replies = nullptr;
    // Source of the local time for the date and time replies; empty means
    // the wall clock. Tests pin it to a known day.
    std::function<QDateTime()> clock;
};

void EmulateSwitchVideo(const EmulatorLink &link, int in, int out);
void EmulateSwitchAudio(const EmulatorLink &link, int in, int out);
void EmulateSwitchAV(const EmulatorLink &link, int in, int out);
void EmulateSwitchVideoList(const EmulatorLink &link, int in, const int *outputs, int count);
void EmulateSwitchAudioList(const EmulatorLink &link, int in, const int *outputs, int count);
void EmulateSwitchAVList(const EmulatorLink &link, int in, const int *outputs, int count);
void EmulateInputToAll(const EmulatorLink &link, int in, int outputCount);
void EmulateVideoToAll(const EmulatorLink &link, int in, int outputCount);
void EmulateAudioToAll(const EmulatorLink &link, int in, int outputCount);
void EmulateAllThrough(const EmulatorLink &link);
void EmulateCloseVideoOutput(const EmulatorLink &link, int out);
void EmulateCloseAudioOutput(const EmulatorLink &link, int out);
void EmulateCloseAVOutput(const EmulatorLink &link, int out);
void EmulateAllClose(const EmulatorLink &link);
void EmulateQueryStatus(const EmulatorLink &link);
void EmulateQueryDsvp(const EmulatorLink &link);
void EmulateQueryPresetName(const EmulatorLink &link, int n);
void EmulateQueryPresetNames(const EmulatorLink &link);
void EmulateSavePreset(const EmulatorLink &link, int n);
void EmulateRecallPreset(const EmulatorLink &link, int n);
void EmulateClearPreset(const EmulatorLink &link, int n);
void EmulateLockPanel(const EmulatorLink &link);
void EmulateUnlockPanel(const EmulatorLink &link);
void EmulateBellOff(const EmulatorLink &link);
void EmulateBellOn(const EmulatorLink &link);
void EmulateSetBacklightTime(const EmulatorLink &link, int minutes);
void EmulateQueryBacklightTime(const EmulatorLink &link);
void EmulateUndo(const EmulatorLink &link);
void EmulateQueryTemperature(const EmulatorLink &link);
void EmulateQueryVoltage(const EmulatorLink &link);
void EmulateQueryFan(const EmulatorLink &link);
void EmulateSetLimitTemperature(const EmulatorLink &link, int degrees);
void EmulateQueryLimitTemperature(const EmulatorLink &link);
void EmulateSetDate(const EmulatorLink &link, const QString &dateText);
void EmulateQueryDate(const EmulatorLink &link);
void EmulateSetTime(const EmulatorLink &link, const QString &timeText);
void EmulateQueryTime(const EmulatorLink &link);
// Answers with the preset's name line, as a switcher reports a name.
void EmulateSetPresetName(const EmulatorLink &link, int n, const QString &name);
// A command as the operator typed it ("5V3.", "/*Type;"): answered as the
// operation that sends that text is; a text the emulator does not know gets
// no answer, as a switcher ignores it.
void EmulateCommandText(const EmulatorLink &link, const QString &text);
