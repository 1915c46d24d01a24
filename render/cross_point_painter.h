// SPDX-License-Identifier: MIT
#pragma once

#include "console/routing_model.h"
#include "render/cross_point_geometry.h"

#include <QRegion>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
namespace ViewCanvas {
class NumberTexts;
}

// The cross-point view: paints the model's routes and pending changes as a
// grid of inputs by outputs, and turns a press on a square into a selection
// of the signal chosen for this view.
class CrossPointPainter {
public:
    explicit CrossPointPainter(RoutingModel &model);
    ~CrossPointPainter();

    // Paints what the painter's clip exposes, laid out for scroll position (h, v).
    void Paint(QPainter *canvas, int horizontalPosition, int verticalPosition);
    // The view acts on the press alone.
    void MouseDown(int x, int y, int horizontalPosition, int verticalPosition);

    // Takes the model's port names: the headings make room for them (none
    // when no port has a name) and lay their texts out once.
    void takePortNames();
    crosspoint::NameBands nameBands() const { return bands; }

    // The row and column under the mouse, highlighted; 0 for none. Returns
    // the part of the box to repaint at scroll position (h, v), empty when
    // nothing changed.
    QRegion pointAt(QPoint at, int h, int v);
    QRegion pointNowhere(int h, int v);
    // What the mouse is over, for the tooltip and the status bar: a crossing,
    // a row's input or a column's output with its whole name; empty for nothing.
    QString describeAt(QPoint at, int h, int v) const;
    // A row (input) or column (output) marked for a moment after a find; 0 for none.
    QRegion markPort(int input, int output, int h, int v);

private:
    QRegion highlightArea(crosspoint::Hit ports, int h, int v) const;

    RoutingModel &model;
    // The port numbers, laid out once.
    std::unique_ptr<ViewCanvas::NumberTexts> numberTexts;
    crosspoint::NameBands bands;
    // Each port's name as it fits its heading, index number - 1.
    std::vector<QString> rowNames;
    std::vector<QString> columnNames;
    crosspoint::Hit hovered;
    crosspoint::Hit marked;
};
