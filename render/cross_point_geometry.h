// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Layout of the cross-point grid: one column per output, one row per input,
// Cell pixels apart, with the column headings above and the row headings to
// the left. Rectangles are QRects holding exactly the pixels that are drawn.
namespace crosspoint {

inline constexpr int Cell = 25;
// The switcher protocol numbers ports up to this.
inline constexpr int MaxPort = 256;

// Room for the port names beside the row headings and under the column
// headings, in pixels; none (the plain layout) when no port has a name.
struct NameBands {
    int rowNames = 0;
    int columnNames = 0;
    bool operator==(const NameBands &other) const = default;
};

// Inclusive range of 0-based indices; empty when first > last.
struct IndexRange {
    int first = 0;
    int last = -1;
    bool isEmpty() const { return first > last; }
};

// The first column and row in sight at scroll position (h, v).
constexpr int firstColumn(int h)
{
    return h / Cell;
}
constexpr int firstRow(int v)
{
    return v / Cell;
}

// Scroll positions snap back to whole cells.
constexpr int snapToCell(int position)
{
    return position / Cell * Cell;
}

QSize paintBoxSize(int inputCount, int outputCount, NameBands bands = {});

// The square where 0-based column (output - 1) meets row (input - 1), and its centre.
QRect square(int column, int row, NameBands bands = {});
QPoint squareCentre(int column, int row, NameBands bands = {});

// Columns / rows whose squares reach into the pixel span [from, to].
IndexRange columnsMeeting(int from, int to, NameBands bands = {});
IndexRange rowsMeeting(int from, int to, NameBands bands = {});

// Headings, placed relative to the scroll position so that they stay in sight.
// index counts the headings in sight from 1.
QPoint rowNumberAt(int index, int h, int v, NameBands bands = {});
QRect rowHeadingBox(int index, int h, int v, NameBands bands = {});
QPoint columnNumberAt(int index, int h, int v, NameBands bands = {});
QRect columnHeadingBox(int index, int h, int v, NameBands bands = {});
// Where a row's or a column's name goes: right of its heading box, or
// under it (the text then runs upwards).
QRect rowNameArea(int index, int h, int v, NameBands bands);
QRect columnNameArea(int index, int h, int v, NameBands bands);
QPoint inTitleAt(int h, int v, NameBands bands = {});
QPoint outTitleAt(int h, int v, NameBands bands = {});
// The frame around all squares.
QRect gridFrame(int h, int v, int inputCount, int outputCount, NameBands bands = {});
// The strips the headings stand in at scroll position (h, v): along the left
// edge and along the top edge of what is in sight.
QRect rowHeadingStrip(int h, int v, int inputCount, NameBands bands = {});
QRect columnHeadingStrip(int h, int v, int outputCount, NameBands bands = {});

// Which input and output a press at (x, y) asks for; 0 where none.
struct Hit {
    int input = 0;
    int output = 0;
    bool found() const { return input > 0 && output > 0; }
};
Hit hitTest(QPoint press, int h, int v, int inputCount, int outputCount, NameBands bands = {});

// What the mouse is over: a square (input and output), a row heading (input
// only) or a column heading (output only); 0 where none.
Hit pointedAt(QPoint at, int h, int v, int inputCount, int outputCount, NameBands bands = {});

} // namespace crosspoint
