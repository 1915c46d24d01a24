// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <optional>

class QWidget;

// What the page layout sets on one control; an edge left empty keeps the
// control's own (design) value.
struct Placement {
    QString control; // object name
    QString box;     // object name of the group box holding it; empty for a page's own box
    std::optional<int> left;
    std::optional<int> top;
    std::optional<int> height;

    bool operator==(const Placement &) const = default;
};

struct PageLayout {
    QList<Placement> placements; // in the order they are applied
    int viewHeight = 0;          // the height the line views are given
};

// Where the fixed-layout pages put their boxes in a notebook of the given
// size: the boxes centred (negative lefts when the notebook is narrower), the
// input-frequency and log boxes stretched to its height, the logs side by side.
PageLayout LayOutPages(int width, int height);

// Lays out the fixed-layout controls `page` holds for its current size,
// skipping those it does not hold.
void ApplyPageLayout(QWidget *page);

// The least size at which a fixed-layout page shows each of its boxes whole
// (read from their design places, so before the page is first laid out):
// the widest box with a margin on each side, the lowest with a margin below;
// boxes that stretch to the height need room for a few lines only.
QSize LeastPageSize(const QWidget *page);

// The room the line views have in the notebook.
QSize LineViewSize(const QWidget *notebook);
