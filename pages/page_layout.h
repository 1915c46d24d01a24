#pragma once

#include <QList>
#include <QString>
#include <optional>

class QWidget;
class TControlModule;

// What the page layout sets on one control; an edge left empty keeps the
// control's own (design) value.
struct Placement {
    QString control;  // object name
    QString box;      // object name of the group box holding it; empty for a page's own box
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

// Lays the notebook's pages out for its current size, skipping controls it
// does not hold, then tells the model the room the line views have.
void ApplyPageLayout(QWidget *notebook, TControlModule &model);
