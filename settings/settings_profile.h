// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Profiles: one set of settings per switcher, so that consoles (and
// matrix-ctl) for several switchers run side by side without sharing them.
// A profile NAME keeps Option.ini, and everything kept beside it, in
// profiles/NAME/ under the folder that holds the default Option.ini.
namespace SettingsProfile {

// Why NAME cannot name a profile (one line); empty when it can. A name is
// 1 to 64 letters, digits, ".", "_" and "-", not starting with ".".
QString problem(const QString &name);
// The folder of profile NAME for settings whose default file is
// defaultOptionIni; creates nothing.
QString folderFor(const QString &name, const QString &defaultOptionIni);
// Points Option.ini at profile NAME's folder, making the folder if needed.
void use(const QString &name);
// The profile in use; empty without one.
QString current();

} // namespace SettingsProfile
