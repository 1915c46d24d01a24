// SPDX-License-Identifier: MIT
#include "base/string_table.h"

#include <QHash>

QString LoadStr(int number)
{
    // The table is built once, on the first call. A number missing from it, such as 14, gives an
    // empty QString through QHash::value.
    static const QHash<int, QString> table = {
        {5, QStringLiteral("Arial")},
        {6, QStringLiteral("IN")},
        {7, QStringLiteral("OUT")},
        {8, QStringLiteral("Follow")},
        {9, QStringLiteral("VIDEO")},
        {10, QStringLiteral("INPUTS")},
        {11, QStringLiteral("OUTPUTS")},
        {12, QStringLiteral("Group ")},
        {13, QStringLiteral("AUDIO")},
        {15, QStringLiteral("Input")},
        {16, QStringLiteral("Horizontal(HZ)")},
        {17, QStringLiteral("Vertical(HZ)")},
        {18, QStringLiteral("Polarity")},
        {19, QStringLiteral("Preset")},
        {21, QStringLiteral("SAVE FILE")},
        {22, QStringLiteral("Not Find")},
        {23, QStringLiteral("Look")},
        {26, QStringLiteral("Find COM")},
        {27, QStringLiteral(" at baudrate ")},
        {28, QStringLiteral("Fail to find any Matrix")},
        {29, QStringLiteral("Not Install")},
        {10001, QStringLiteral("Series:")},
        {10002, QStringLiteral("Model:")},
    };
    return table.value(number);
}
