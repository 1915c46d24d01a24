// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/matrix_option.h"

#include <QPoint>
#include <QRect>

// Where everything of the grouped line view sits for one view height, port
// count and signal kind. Inputs and outputs are square boxes in columns of
// equal height; beside the outputs stand ten group boxes.
struct GroupLayout {
    static constexpr int Pitch = 48; // column pitch
    static constexpr int RowPitch = 24;
    static constexpr int FirstRowY = 55;
    static constexpr int GroupCount = 10;

    int height = 0;        // the view height the layout was made for
    int rowsAvailable = 0; // rows the height allows; below 1 the view is too low to lay out
    int inputCount = 0;
    int outputCount = 0;
    int inputRows = 0;
    int inputColumns = 0;
    int outputRows = 0;
    int outputColumns = 0;
    int blockRight = 0; // right edge of the first block (its width plus the left margin)
    int bottom = 0;     // bottom edge of the blocks
    int groupPitch = 0;
    int signalKind = 0;

    static GroupLayout of(int viewHeight, int inputCount, int outputCount, int signalKind);

    bool fits() const { return rowsAvailable >= 1; }
    bool hasVideo() const { return signalKind == MatrixOption::VideoOnly || signalKind == MatrixOption::AudioAndVideo; }
    bool hasAudio() const { return signalKind == MatrixOption::AudioOnly || signalKind == MatrixOption::AudioAndVideo; }
    int videoBlockLeft() const { return 5; }
    int audioBlockLeft() const { return signalKind == MatrixOption::AudioAndVideo ? blockRight + 25 : 5; }
    int viewWidth() const { return signalKind == MatrixOption::AudioAndVideo ? 2 * blockRight + 25 : blockRight + 5; }
    // The lowest point drawn: the blocks, and under two blocks the bracket,
    // the "Follow" box and its caption. Below 19 rows the blocks keep a fixed
    // height, so on a low view this is below the view height.
    int drawingBottom() const { return signalKind == MatrixOption::AudioAndVideo ? bottom + 45 : bottom + 5; }

    QRect blockFrame(int left) const;
    QRect inputsFrame(int left) const;
    QRect outputsFrame(int left) const;
    int inputsX(int left) const { return left + 30; }
    int outputsX(int left) const { return left + Pitch * inputColumns + 110; }
    QRect inputBox(int number, int left) const;
    QRect outputBox(int number, int left) const;
    QRect groupBox(int group, int left) const;
    // Route lines join the middle of an input box's right edge and of an output box's left edge.
    QPoint inputLineEnd(int number, int left) const;
    QPoint outputLineEnd(int number, int left) const;

private:
    static QRect boxAt(int x, int column, int row);
};
