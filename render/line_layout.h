// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>

// Layout cache of the line view, refreshed by every hit test.
struct LineGeometry {
    int rowsPerInputColumn = 0;
    int rowsPerOutputColumn = 0;
    int audioBlockX = 0;
    int outputColumnX = 0;
    int leftMargin = 16;
    int topMargin = 38;
};

// A box of the line view: kind, block and number; kind 0, number -1 for none.
struct LineHit {
    int kind = 0;
    int block = 0;
    int number = -1;
};

// Where everything of the line view sits for one view height, port count and
// signal kind. Ports fill columns of `rows` boxes top to bottom; a switcher
// with audio and video gets a video block and, shifted right by `shift`, an
// audio block.
struct LineLayout {
    static constexpr int ColumnPitch = 47;
    static constexpr int RowPitch = 29;
    static constexpr int FirstInputX = 16;
    static constexpr int FirstRowY = 38;

    int height = 0; // the view height the layout was made for
    int rows = 0;   // ports per column; below 1 the view is too low to lay out
    int inputCount = 0;
    int outputCount = 0;
    int inputColumns = 0;
    int outputColumns = 0;
    int frameRight = 0; // right edge of a block's frame
    int shift = 0;      // offset of the second block from the first
    bool twoBlocks = false;
    bool audioOnly = false;

    static LineLayout of(int viewHeight, int inputCount, int outputCount, int signalKind);

    bool fits() const { return rows >= 1; }
    // 0 for the left block, 1 for the right one; a single block is always the left one.
    int positionOf(int block) const { return twoBlocks && block == 2 ? 1 : 0; }

    // Top-left corner of a port's slot: its number text; the box sits right of it.
    QPoint inputOrigin(int number, int position) const;
    QPoint outputOrigin(int number, int position) const;
    static QRect boxAt(QPoint origin) { return {origin.x() + 18, origin.y(), 25, 25}; }
    // Route lines start at an input box's right edge and end at an output box's left edge.
    QPoint lineStart(int input, int position) const;
    QPoint lineEnd(int output, int position) const;

    // The box under (x, y); kind 0, block 0, number -1 when there is none.
    LineHit hitTest(int x, int y) const;
    // Where a route line meets the box of a hit.
    QPoint anchorOf(const LineHit &hit) const;
    // The numbers a hit test works with, as the model keeps them.
    LineGeometry geometry() const;

private:
    int outputColumnsX() const { return ColumnPitch * inputColumns + 56; }
    int hitSide(int x0, int columns, int count, int x, int y) const;
};
