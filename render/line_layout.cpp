// SPDX-License-Identifier: MIT
#include "render/line_layout.h"

#include "catalogue/matrix_option.h"
#include "render/layout_math.h"

// rows is the view height less 106, divided by RowPitch. For example, height 400 gives (400 - 106)
// / 29 = 10 rows, and any height below 135 gives 0. When rows is under 1, fits fails and the
// column, frame and shift fields stay zero.
LineLayout LineLayout::of(int viewHeight, int inputCount, int outputCount, int signalKind)
{
    LineLayout layout;
    layout.height = viewHeight;
    layout.inputCount = inputCount;
    layout.outputCount = outputCount;
    layout.twoBlocks = signalKind == MatrixOption::AudioAndVideo;
    layout.audioOnly = signalKind == MatrixOption::AudioOnly;
    layout.rows = (viewHeight - 106) / RowPitch;
    if (!layout.fits())
        return layout;
    // With 10 rows, 23 inputs take ceilDiv(23, 10) = 3 columns.
    layout.inputColumns = ceilDiv(inputCount, layout.rows);
    layout.outputColumns = ceilDiv(outputCount, layout.rows);
    // With 3 input and 2 output columns, frameRight is 47 * 5 + 64 = 299 and shift is 351.
    layout.frameRight = ColumnPitch * (layout.inputColumns + layout.outputColumns) + 64;
    layout.shift = layout.frameRight + 52;
    return layout;
}

QPoint LineLayout::inputOrigin(int number, int position) const
{
    // Numbers run down each column. With 10 rows, port 14 is in column 1, row 3, so its input
    // origin is (16 + 47, 38 + 87) = (63, 125).
    const int column = (number - 1) / rows;
    const int row = (number - 1) % rows;
    return {FirstInputX + ColumnPitch * column + position * shift, FirstRowY + RowPitch * row};
}

QPoint LineLayout::outputOrigin(int number, int position) const
{
    const int column = (number - 1) / rows;
    const int row = (number - 1) % rows;
    return {outputColumnsX() + ColumnPitch * column + position * shift, FirstRowY + RowPitch * row};
}

QPoint LineLayout::lineStart(int input, int position) const
{
    // 43 is the box's right edge (18 + 25) and 12 its middle height; lineEnd's 18 is the box's
    // left edge.
    return inputOrigin(input, position) + QPoint(43, 12);
}

QPoint LineLayout::lineEnd(int output, int position) const
{
    return outputOrigin(output, position) + QPoint(18, 12);
}

// The port number hit on one side whose columns start at x0, or -1.
int LineLayout::hitSide(int x0, int columns, int count, int x, int y) const
{
    // Division and remainder truncate toward zero, so a point just left of
    // or above the first slot gets a negative offset and misses.
    const int column = (x - x0) / ColumnPitch;
    const int dx = (x - x0) % ColumnPitch;
    const int row = (y - FirstRowY) / RowPitch;
    const int dy = (y - FirstRowY) % RowPitch;
    const int number = column * rows + row + 1;
    // The box covers dx 18 to 43 and dy 0 to 25 inclusive. number <= count rejects the empty slots
    // at the bottom of the last column.
    const bool hit = dx >= 18 && dx <= 43 && dy >= 0 && dy <= 25 && column >= 0 && column < columns && row >= 0 &&
                     row < rows && number <= count;
    return hit ? number : -1;
}

// Blocks are tried left to right, inputs before outputs. Kind 1 is an input and kind 2 an output.
// Block is 1 or 2 by position when there are two blocks; a single block is 2 when audioOnly and 1
// otherwise.
LineHit LineLayout::hitTest(int x, int y) const
{
    if (!fits())
        return {};
    const int blocks = twoBlocks ? 2 : 1;
    for (int position = 0; position < blocks; ++position) {
        const int offset = position * shift;
        const int block = twoBlocks ? position + 1 : (audioOnly ? 2 : 1);
        if (int n = hitSide(FirstInputX + offset, inputColumns, inputCount, x, y); n > 0)
            return {1, block, n};
        if (int n = hitSide(outputColumnsX() + offset, outputColumns, outputCount, x, y); n > 0)
            return {2, block, n};
    }
    return {};
}

QPoint LineLayout::anchorOf(const LineHit &hit) const
{
    // Gives a null point when the layout does not fit or the hit has no number.
    if (!fits() || hit.number < 1)
        return {};
    const int position = positionOf(hit.block);
    return hit.kind == 1 ? lineStart(hit.number, position) : lineEnd(hit.number, position);
}

// Both row fields take rows, audioBlockX takes shift, and outputColumnX is 47 per input column
// plus 40.
LineGeometry LineLayout::geometry() const
{
    LineGeometry geometry;
    geometry.rowsPerInputColumn = rows;
    geometry.rowsPerOutputColumn = rows;
    geometry.audioBlockX = shift;
    geometry.outputColumnX = ColumnPitch * inputColumns + 40;
    geometry.leftMargin = FirstInputX;
    geometry.topMargin = FirstRowY;
    return geometry;
}
