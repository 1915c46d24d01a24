#include "views/control_module.h"

// Placeholder: the grouped line view arrives with the line-view work.

void TControlModule::PaintGroupLineView(QPainter *, int, int) {}
