/*
 * Gives each TMatrixCommand operation a body that ignores its arguments and returns at once.
 * Calling one builds no wire text, leaves lastCommand as it was, and reaches none of the option,
 * reply sink, transport or send log set by attach. The calls may come in any order, before or
 * after attach.
 */
#include "protocol/matrix_command.h"

// Placeholder bodies: the command set arrives with the protocol-core work.

void TMatrixCommand::SwitchVideo(int, int) {}
void TMatrixCommand::SwitchAudio(int, int) {}
void TMatrixCommand::SwitchAV(int, int) {}
// The list forms take an outputs pointer and a count that the body never reads, so a null pointer
// with any count does nothing.
void TMatrixCommand::SwitchVideoList(int, const int *, int) {}
void TMatrixCommand::SwitchAudioList(int, const int *, int) {}
void TMatrixCommand::SwitchAVList(int, const int *, int) {}
void TMatrixCommand::InputToAll(int, int) {}
void TMatrixCommand::VideoToAll(int, int) {}
void TMatrixCommand::AudioToAll(int, int) {}
void TMatrixCommand::AllThrough() {}
void TMatrixCommand::CloseVideoOutput(int) {}
void TMatrixCommand::CloseAudioOutput(int) {}
void TMatrixCommand::CloseAVOutput(int) {}
void TMatrixCommand::AllClose() {}
void TMatrixCommand::QueryStatus() {}
void TMatrixCommand::QueryDsvp() {}
void TMatrixCommand::QueryPresetName(int) {}
void TMatrixCommand::QueryPresetNames() {}
void TMatrixCommand::SavePreset(int) {}
void TMatrixCommand::RecallPreset(int) {}
void TMatrixCommand::ClearPreset(int) {}
void TMatrixCommand::LockPanel() {}
void TMatrixCommand::UnlockPanel() {}
void TMatrixCommand::BellOff() {}
void TMatrixCommand::BellOn() {}
void TMatrixCommand::SetBacklightTime(int) {}
void TMatrixCommand::QueryBacklightTime() {}
void TMatrixCommand::Undo() {}
void TMatrixCommand::QueryTemperature() {}
void TMatrixCommand::QueryVoltage() {}
void TMatrixCommand::QueryFan() {}
void TMatrixCommand::SetLimitTemperature(int) {}
void TMatrixCommand::QueryLimitTemperature() {}
void TMatrixCommand::SetDate(const QString &) {}
void TMatrixCommand::QueryDate() {}
void TMatrixCommand::SetTime(const QString &) {}
void TMatrixCommand::QueryTime() {}
