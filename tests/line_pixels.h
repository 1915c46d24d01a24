// SPDX-License-Identifier: MIT
#pragma once

// Pixel readings shared by the line-view tests.

#include <QColor>
#include <QImage>
#include <QString>
#include <algorithm>

inline const QColor Navy(0, 0, 128);
inline const QColor Green(0, 128, 0);

// Solid, dashed, dotted or none, from the runs of a colour along a row.
inline QString lineStyle(const QImage &image, int y, int x1, int x2, const QColor &colour)
{
    int coloured = 0;
    int run = 0;
    int longest = 0;
    for (int x = x1; x <= x2; ++x) {
        if (image.pixelColor(x, y) == colour) {
            ++coloured;
            longest = std::max(longest, ++run);
        } else {
            run = 0;
        }
    }
    if (coloured == 0)
        return "none";
    if (coloured == x2 - x1 + 1)
        return "solid";
    return longest >= 3 ? "dashed" : "dotted";
}
