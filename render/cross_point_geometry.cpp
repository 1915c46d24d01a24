#include "render/cross_point_geometry.h"

namespace crosspoint {

namespace {

// Squares are 20 pixels wide, starting 65 pixels (columns) and 55 pixels (rows) in.
constexpr int SquareSize = 20;
constexpr int GridLeft = 65;
constexpr int GridTop = 55;

// Division rounding toward minus infinity, for spans left of the grid.
int floorDiv(int a, int b)
{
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

QSize paintBoxSize(int inputCount, int outputCount)
{
    return {Cell * outputCount + 70, Cell * inputCount + 65};
}

QRect square(int column, int row)
{
    return {GridLeft + Cell * column, GridTop + Cell * row, SquareSize, SquareSize};
}

QPoint squareCentre(int column, int row)
{
    return {GridLeft + Cell * column + 10, GridTop + Cell * row + 10};
}

IndexRange columnsMeeting(int from, int to)
{
    return meeting(GridLeft, from, to);
}

IndexRange rowsMeeting(int from, int to)
{
    return meeting(GridTop, from, to);
}

QPoint rowNumberAt(int index, int h, int v)
{
    return {h + 10, v + Cell * index + 30};
}

QRect rowHeadingBox(int index, int h, int v)
{
    return {h + 35, v + Cell * index + 30, SquareSize, SquareSize};
}

QPoint columnNumberAt(int index, int h, int v)
{
    return {h + Cell * index + 40, v + 5};
}

QRect columnHeadingBox(int index, int h, int v)
{
    return {h + Cell * index + 40, v + 25, SquareSize, SquareSize};
}

QPoint inTitleAt(int h, int v)
{
    return {h + 10, v + 30};
}

QPoint outTitleAt(int h, int v)
{
    return {h + 35, v + 8};
}

QRect gridFrame(int h, int v, int inputCount, int outputCount)
{
    return QRect(QPoint(h + 60, v + 50), QPoint(h + Cell * outputCount + 64, v + Cell * inputCount + 54));
}

Hit hitTest(QPoint press, int h, int v, int inputCount, int outputCount)
{
    const int x = press.x();
    const int y = press.y();
    // The heading strips cover the grid's edge; a press there is meant for them.
    if ((x - h > 0 && x - h < 50) || (y - v > 0 && y - v < 50))
        return {};
    if (x < Cell * firstColumn(h) + GridLeft || x > Cell * outputCount + 90 || y < Cell * firstRow(v) + GridTop ||
        y > Cell * inputCount + 80)
        return {};

    Hit hit;
    const int column = (x - GridLeft) / Cell;
    if (x > GridLeft + Cell * column && x < GridLeft + Cell * column + SquareSize)
        hit.output = column + 1;
    const int row = (y - GridTop) / Cell;
    if (y > GridTop + Cell * row && y < GridTop + Cell * row + SquareSize)
        hit.input = row + 1;
    if (hit.output > MaxPort || hit.input > MaxPort)
        return {};
    return hit;
}

} // namespace crosspoint
