// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The switcher keeps at most this many characters of a preset name.
inline constexpr int PresetNameMaxLength = 12;

// Why the switcher's protocol cannot carry this preset name, as a message for
// the operator; empty when it can. The name travels between "," and ";" of
// "/:NP" + number + "," + name + ";" and comes back in a reply line, so it
// may hold neither of those two signs nor anything but printable ASCII.
QString PresetNameProblem(const QString &name);
