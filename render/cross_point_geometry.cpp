// SPDX-License-Identifier: MIT
#include "render/cross_point_geometry.h"

namespace crosspoint {

namespace {

// Squares are 20 pixels wide, starting 65 pixels (columns) and 55 pixels (rows)
// in, and further by the name bands.
constexpr int SquareSize = 20;
constexpr int GridLeft = 65;
constexpr int GridTop = 55;
// The heading strips: row headings left of x = h + 50, column headings above y = v + 50.
constexpr int StripSize = 50;

int gridLeft(NameBands bands)
{
    // A row-name band moves every square right by its width, and a column-name band moves every
    // square down by its height.
    return GridLeft + bands.rowNames;
}

int gridTop(NameBands bands)
{
    return GridTop + bands.columnNames;
}

// Division rounding toward minus infinity, for spans left of the grid.
int floorDiv(int a, int b)
{
    // b must be positive. For example, floorDiv(-1, 20) = -1, floorDiv(-20, 20) = -1 and
    // floorDiv(-21, 20) = -2, where plain division gives 0, -1 and -1.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

IndexRange meeting(int origin, int from, int to)
{
    // Index k covers origin + Cell*k .. origin + Cell*k + SquareSize - 1.
    const int first = floorDiv(from - origin - SquareSize, Cell) + 1;
    const int last = floorDiv(to - origin, Cell);
    return {first, last};
}

} // namespace

QSize paintBoxSize(int inputCount, int outputCount, NameBands bands)
{
    // Outputs run across as columns and inputs run down as rows. Each band adds its size once, so
    // a 40-pixel row-name band widens the box by 40.
    return {Cell * outputCount + 70 + bands.rowNames, Cell * inputCount + 65 + bands.columnNames};
}

QRect square(int column, int row, NameBands bands)
{
    // With no bands, square 0,0 is (65, 55, 20, 20); a 40-pixel row-name band moves it to (105,
    // 55).
    return {gridLeft(bands) + Cell * column, gridTop(bands) + Cell * row, SquareSize, SquareSize};
}

QPoint squareCentre(int column, int row, NameBands bands)
{
    // The offset of 10 in each direction is half of SquareSize, giving (75, 65) for square 0,0
    // with no bands.
    return square(column, row, bands).topLeft() + QPoint(10, 10);
}

IndexRange columnsMeeting(int from, int to, NameBands bands)
{
    return meeting(gridLeft(bands), from, to);
}

IndexRange rowsMeeting(int from, int to, NameBands bands)
{
    return meeting(gridTop(bands), from, to);
}

// Heading positions move with h and v, not with GridLeft and GridTop. Row headings step down by
// Cell from v + 30 + columnNames; column headings step right by Cell from h + 40 + rowNames.
QPoint rowNumberAt(int index, int h, int v, NameBands bands)
{
    return {h + 10, v + Cell * index + 30 + bands.columnNames};
}

QRect rowHeadingBox(int index, int h, int v, NameBands bands)
{
    return {h + 35, v + Cell * index + 30 + bands.columnNames, SquareSize, SquareSize};
}

QRect rowNameArea(int index, int h, int v, NameBands bands)
{
    return {h + 58, v + Cell * index + 30 + bands.columnNames, bands.rowNames, SquareSize};
}

QPoint columnNumberAt(int index, int h, int v, NameBands bands)
{
    return {h + Cell * index + 40 + bands.rowNames, v + 5};
}

QRect columnHeadingBox(int index, int h, int v, NameBands bands)
{
    return {h + Cell * index + 40 + bands.rowNames, v + 25, SquareSize, SquareSize};
}

QRect columnNameArea(int index, int h, int v, NameBands bands)
{
    return {h + Cell * index + 40 + bands.rowNames, v + 48, SquareSize, bands.columnNames};
}

QPoint inTitleAt(int h, int v, NameBands bands)
{
    return {h + 10, v + 30 + bands.columnNames};
}

QPoint outTitleAt(int h, int v, NameBands bands)
{
    return {h + 35 + bands.rowNames, v + 8};
}

QRect gridFrame(int h, int v, int inputCount, int outputCount, NameBands bands)
{
    // A QRect built from two corners includes the bottom-right point, so the frame is
    // Cell*outputCount + 5 wide and Cell*inputCount + 5 high.
    return QRect(QPoint(h + 60 + bands.rowNames, v + 50 + bands.columnNames),
                 QPoint(h + Cell * outputCount + 64 + bands.rowNames, v + Cell * inputCount + 54 + bands.columnNames));
}

QRect rowHeadingStrip(int h, int v, int inputCount, NameBands bands)
{
    // The strip spans x from h to h + 59 + rowNames, which is 60 + rowNames wide, and has the same
    // height as the grid frame.
    return QRect(QPoint(h, v + StripSize + bands.columnNames),
                 QPoint(h + StripSize + 9 + bands.rowNames, v + Cell * inputCount + 54 + bands.columnNames));
}

QRect columnHeadingStrip(int h, int v, int outputCount, NameBands bands)
{
    // The strip has the grid frame's width and spans y from v to v + 49 + columnNames.
    return QRect(QPoint(h + StripSize + 10 + bands.rowNames, v),
                 QPoint(h + Cell * outputCount + 64 + bands.rowNames, v + StripSize - 1 + bands.columnNames));
}

Hit hitTest(QPoint press, int h, int v, int inputCount, int outputCount, NameBands bands)
{
    const int x = press.x();
    const int y = press.y();
    // The heading strips cover the grid's edge; a press there is meant for them.
    if ((x - h > 0 && x - h < StripSize + bands.rowNames) || (y - v > 0 && y - v < StripSize + bands.columnNames))
        return {};
    const int left = gridLeft(bands);
    const int top = gridTop(bands);
    if (x < Cell * firstColumn(h) + left || x > Cell * outputCount + 90 + bands.rowNames ||
        y < Cell * firstRow(v) + top || y > Cell * inputCount + 80 + bands.columnNames)
        return {};

    Hit hit;
    // Only pixels strictly inside a square count. With left = 65, x = 65 gives column 0 but no
    // output, while x = 66 gives output 1. A press in a gap leaves that port unset, so a hit may
    // carry only one port.
    const int column = (x - left) / Cell;
    if (x > left + Cell * column && x < left + Cell * column + SquareSize)
        hit.output = column + 1;
    const int row = (y - top) / Cell;
    if (y > top + Cell * row && y < top + Cell * row + SquareSize)
        hit.input = row + 1;
    // A port above MaxPort refuses the whole press, not just that port.
    if (hit.output > MaxPort || hit.input > MaxPort)
        return {};
    return hit;
}

Hit pointedAt(QPoint at, int h, int v, int inputCount, int outputCount, NameBands bands)
{
    const int x = at.x();
    const int y = at.y();
    // Headings stand in step with the grid's cells, so a heading's port is
    // the row or column of the cell beside it.
    const int column = floorDiv(x - gridLeft(bands), Cell);
    const int row = floorDiv(y - gridTop(bands), Cell);
    const bool inColumns = column >= firstColumn(h) && column < outputCount;
    const bool inRows = row >= firstRow(v) && row < inputCount;
    const bool onRowStrip = x >= h && x < h + StripSize + 10 + bands.rowNames;
    const bool onColumnStrip = y >= v && y < v + StripSize + bands.columnNames;
    // Where the two strips cross, in the corner, nothing is pointed at.
    if (onRowStrip && onColumnStrip)
        return {};
    if (onRowStrip)
        return inRows ? Hit{row + 1, 0} : Hit{};
    if (onColumnStrip)
        return inColumns ? Hit{0, column + 1} : Hit{};
    if (!inRows || !inColumns)
        return {};
    // Only over a square, not the gap between squares.
    if (!square(column, row, bands).contains(at))
        return {};
    return {row + 1, column + 1};
}

} // namespace crosspoint
