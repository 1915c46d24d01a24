#include "views/control_module.h"

// Placeholder: the cross-point grid arrives with the cross-point work.

void TControlModule::PaintCrossPoint(QPainter *, int, int) {}
void TControlModule::MouseDownCrossPoint(int, int, int, int) {}
