// SPDX-License-Identifier: MIT
#include "wire/preset_name.h"

#include <algorithm>

// Checks run in order and only the first failure is reported: a 13-character name with ";" gets
// the length message.
QString PresetNameProblem(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("A preset name cannot be empty.");
    if (name.size() > PresetNameMaxLength)
        return QStringLiteral("A preset name can have at most %1 characters.").arg(PresetNameMaxLength);
    if (name.contains(QLatin1Char(';')) || name.contains(QLatin1Char(',')))
        return QStringLiteral("A preset name cannot contain \";\" or \",\".");
    // 0x20 to 0x7E is printable ASCII from space to tilde; tabs, line ends and accented letters
    // fail.
    const bool printable =
        std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x7E; });
    if (!printable)
        return QStringLiteral("A preset name can hold only letters, digits, blanks and the signs of plain ASCII.");
    return {};
}
