// SPDX-License-Identifier: MIT
#pragma once

// Names the program to the desktop: its name (the window class and the
// settings folder) and its menu entry. No display name: the platform would
// append it to every window title ("Matrix Console--VX-1616AV — Matrix
// Console", "SETTING — Matrix Console"), and each window carries its own.
void NameApplication();
