#include "views/control_module.h"

#include "core/matrix_option.h"

// Placeholder bodies: the model arrives with the switching-model work.

void TControlModule::Setup(const MatrixOption *option)
{
    this->option = option;
}

void TControlModule::SetViewSize(int width, int height)
{
    viewWidth = width;
    viewHeight = height;
}

void TControlModule::Paint(QPainter *canvas, int, int)
{
    this->canvas = canvas;
}
void TControlModule::MouseDown(int, int, int, int) {}
void TControlModule::MouseMove(int, int, int, int) {}
void TControlModule::MouseUp(int, int, int, int) {}
void TControlModule::Select(int, int, int) {}
void TControlModule::Commit() {}
void TControlModule::DiscardPending() {}
void TControlModule::RouteVideo(int, int) {}
void TControlModule::RouteAudio(int, int) {}
void TControlModule::RouteAV(int, int) {}
void TControlModule::CloseVideo(int) {}
void TControlModule::CloseAudio(int) {}
void TControlModule::CloseAV(int) {}
void TControlModule::RouteVideoToAll(int) {}
void TControlModule::RouteAudioToAll(int) {}
void TControlModule::RouteAVToAll(int) {}
void TControlModule::ThroughVideo() {}
void TControlModule::ThroughAudio() {}
void TControlModule::ThroughAV() {}
void TControlModule::CloseAllVideo() {}
void TControlModule::CloseAllAudio() {}
void TControlModule::CloseAllAV() {}
void TControlModule::ShowPresetName(int, const QString &) {}
void TControlModule::RequestPresetName(int) {}
void TControlModule::PresetSaved(int) {}
void TControlModule::PresetRecalled(int) {}
void TControlModule::RepaintViews() {}
