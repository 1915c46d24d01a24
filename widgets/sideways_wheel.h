// SPDX-License-Identifier: MIT
#pragma once

class QAbstractScrollArea;

// Lets the mouse wheel scroll a view that is wide rather than tall: a vertical
// turn scrolls it sideways when there is nothing to scroll up or down, and
// Shift with the wheel always scrolls it sideways, a step at a time.
void scrollSidewaysWithWheel(QAbstractScrollArea *area);
