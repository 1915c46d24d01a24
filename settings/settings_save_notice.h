// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <functional>

// Tells the operator, once per run, that the settings file could not be
// written: the first failure says what is wrong (a read-only file, a folder
// in its place), and every write after it would only say it again.
class SettingsSaveNotice {
public:
    using Teller = std::function<void(const QString &message)>;

    // Where the message goes while a window can show it without a box (the
    // main window's status bar); an empty teller gives it back to the
    // UserPrompt seam, which tells it in a box, as before the main window is there.
    static void setTeller(Teller teller);
    // A write of `path` failed for `reason`; told if nothing was told yet.
    static void report(const QString &path, const QString &reason);
    static bool told();
    // Forgets what was told, as a new run would; for tests.
    static void reset();

    // "Settings not saved (REASON): cannot write PATH"; the reason first, so a
    // status bar too narrow for the whole text cuts the path, not the reason.
    static QString message(const QString &path, const QString &reason);
};
