#include "views/control_module.h"

// Placeholder: the line view arrives with the line-view work.

void TControlModule::PaintLineView(QPainter *, int, int) {}
void TControlModule::MouseDownLineView(int, int, int, int) {}
void TControlModule::MouseMoveLineView(int, int, int, int) {}
void TControlModule::MouseUpLineView(int, int, int, int) {}
