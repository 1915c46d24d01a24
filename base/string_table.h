// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Texts the console loads by number (fonts, titles, list prefixes, tips).
// An unknown number gives an empty text.
QString LoadStr(int number);
