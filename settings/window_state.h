// SPDX-License-Identifier: MIT
#pragma once

#include "settings/file_replace.h"

#include <QRect>
#include <QString>

// Where the main window was and what it showed, kept in Option.ini's
// [Window] section (x, y, width, height, maximized, page) for the next start.
struct WindowState {
    QRect geometry;         // the normal (not maximised) frame; null when unknown
    bool maximized = false;
    QString page;           // the caption of the page on show; empty for none

    bool operator==(const WindowState &other) const = default;
};

// Reads [Window] of the profile file at `iniPath`; what is missing or not a
// number stays unknown.
WindowState ReadWindowState(const QString &iniPath);
// Writes every [Window] key in one replacement of the file, so that it
// holds the old state or the new one, never a mixture.
FileWriteResult WriteWindowState(const QString &iniPath, const WindowState &state);
