// SPDX-License-Identifier: MIT
#include "render/group_layout.h"

#include "render/layout_math.h"

#include <algorithm>

GroupLayout GroupLayout::of(int viewHeight, int inputCount, int outputCount, int signalKind)
{
    GroupLayout layout;
    layout.height = viewHeight;
    layout.inputCount = inputCount;
    layout.outputCount = outputCount;
    layout.signalKind = signalKind;
    // Rows fit below a 110-pixel margin at RowPitch each; a view 590 high gives (590 - 110) / 24 =
    // 20 rows.
    layout.rowsAvailable = (viewHeight - 110) / RowPitch;
    // When too low, only the height, counts, kind and rowsAvailable are filled in; every other
    // field stays 0.
    if (!layout.fits())
        return layout;
    // At least one row per side, so that a side without ports divides by nothing.
    layout.inputRows = std::max(1, std::min(layout.rowsAvailable, inputCount));
    layout.inputColumns = ceilDiv(inputCount, layout.inputRows);
    // Outputs never take more rows than inputs, so both sides end at the same height.
    layout.outputRows = std::max(1, std::min(layout.inputRows, outputCount));
    layout.outputColumns = ceilDiv(outputCount, layout.outputRows);
    layout.blockRight = Pitch * (layout.inputColumns + layout.outputColumns) + 274;
    // From 19 rows the blocks grow with the rows (20 rows: 24 * 20 + 65 = 545); below that they
    // keep 497.
    layout.bottom = layout.inputRows >= 19 ? RowPitch * layout.inputRows + 65 : 497;
    // The ten group boxes share the height below 60; with bottom 497 each gets 43 pixels.
    layout.groupPitch = (layout.bottom - 60) / GroupCount;
    return layout;
}

QRect GroupLayout::boxAt(int x, int column, int row)
{
    return {x + Pitch * column, FirstRowY + RowPitch * row, 20, 20};
}

QRect GroupLayout::blockFrame(int left) const
{
    // The corners given are outside the frame, so each is pulled in by one pixel.
    return QRect(QPoint(left, 5), QPoint(left + blockRight - 5, bottom)).adjusted(0, 0, -1, -1);
}

QRect GroupLayout::inputsFrame(int left) const
{
    return QRect(QPoint(left + 5, 30), QPoint(left + Pitch * inputColumns + 35, bottom - 5)).adjusted(0, 0, -1, -1);
}

QRect GroupLayout::outputsFrame(int left) const
{
    return QRect(QPoint(left + Pitch * inputColumns + 85, 30), QPoint(left + blockRight - 10, bottom - 5))
        .adjusted(0, 0, -1, -1);
}

QRect GroupLayout::inputBox(int number, int left) const
{
    // Numbers fill each column top to bottom: with 20 rows, input 21 is column 1, row 0.
    return boxAt(inputsX(left), (number - 1) / inputRows, (number - 1) % inputRows);
}

QRect GroupLayout::outputBox(int number, int left) const
{
    return boxAt(outputsX(left), (number - 1) / outputRows, (number - 1) % outputRows);
}

QRect GroupLayout::groupBox(int group, int left) const
{
    const int x = outputsX(left) + Pitch * outputColumns;
    const int y = FirstRowY + group * groupPitch;
    return {x, y, 149, groupPitch - 10};
}

QPoint GroupLayout::inputLineEnd(int number, int left) const
{
    const QRect box = inputBox(number, left);
    // x plus width is the first pixel past the box; y + 10 is halfway down its 20 pixels.
    return {box.x() + box.width(), box.y() + 10};
}

QPoint GroupLayout::outputLineEnd(int number, int left) const
{
    const QRect box = outputBox(number, left);
    return {box.x(), box.y() + 10};
}
