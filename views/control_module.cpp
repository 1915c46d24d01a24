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

void TControlModule::Paint(QPainter *canvas, int horizontalPosition, int verticalPosition)
{
    this->canvas = canvas;
    switch (activeView) {
    case 1:
        PaintLineView(canvas, horizontalPosition, verticalPosition);
        break;
    case 2:
        PaintCrossPoint(canvas, horizontalPosition, verticalPosition);
        break;
    case 3:
        PaintGroupLineView(canvas, horizontalPosition, verticalPosition);
        break;
    default:
        break;
    }
}

void TControlModule::MouseDown(int x, int y, int horizontalPosition, int verticalPosition)
{
    if (activeView == 1)
        MouseDownLineView(x, y, horizontalPosition, verticalPosition);
    else if (activeView == 2)
        MouseDownCrossPoint(x, y, horizontalPosition, verticalPosition);
}

// The cross-point view acts on the press alone; the grouped view is display only.
void TControlModule::MouseMove(int x, int y, int horizontalPosition, int verticalPosition)
{
    if (activeView == 1)
        MouseMoveLineView(x, y, horizontalPosition, verticalPosition);
}

void TControlModule::MouseUp(int x, int y, int horizontalPosition, int verticalPosition)
{
    if (activeView == 1)
        MouseUpLineView(x, y, horizontalPosition, verticalPosition);
}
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
