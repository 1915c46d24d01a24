// SPDX-License-Identifier: MIT
#pragma once

#include "console/routing_model.h"
#include "render/line_layout.h"
#include "render/view_controls.h"

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <memory>

class QPainter;
namespace ViewCanvas {
class NumberTexts;
}

// The line view: inputs and outputs as columns of boxes, a line for every
// route in force or held. It paints from the model, places its page's
// controls, and turns a drag from box to box (or onto the recycle bin) into
// a selection.
class LinePainter {
public:
    explicit LinePainter(RoutingModel &model);
    ~LinePainter();

    // The room the view has; the layout follows the height. Asks for no repaint.
    void setViewSize(int width, int height);
    int viewWidth() const { return size.width(); }
    int viewHeight() const { return size.height(); }

    // What the page tells the view of its controls, and where the view wants them.
    ViewControls &controls() { return pageControls; }
    const ViewControls &controls() const { return pageControls; }

    // Paints `layers` of what can show in `area` (box coordinates), by
    // default the part the painter is clipped to; places the controls first.
    void Paint(QPainter *canvas, int horizontalPosition, int verticalPosition, int layers = AllLayers,
               const QRect &area = QRect());
    // Sets the controls' outputs for scroll position h, as a paint does.
    void PlaceControls(int horizontalPosition);

    // A drag: press on a box, move, release on another box or the recycle bin.
    void MouseDown(int x, int y, int horizontalPosition, int verticalPosition);
    void MouseMove(int x, int y, int horizontalPosition, int verticalPosition);
    void MouseUp(int x, int y, int horizontalPosition, int verticalPosition);
    // The box the drag started from (number -1 when none), where its line
    // leaves that box, and where the mouse is; (-1, -1) when no drag runs.
    LineHit dragSource() const { return source; }
    QPoint dragAnchor() const { return anchor; }
    QPoint dragEnd() const { return end; }

    // The box at (x, y) of the paint box; refreshes geometry().
    LineHit HitTest(int x, int y);
    // Where a route line meets the box of a hit: the anchor of a drag from it.
    QPoint AnchorOf(const LineHit &hit) const;
    const LineGeometry &geometry() const { return lineGeometry; }
    // What is at (x, y) for the tooltip and the status bar: a box's port with
    // its whole name, or the route a line stands for; empty for nothing.
    QString describeAt(QPoint at) const;
    // The boxes of a port, in each block; empty when the view cannot be laid out.
    QRegion boxesOf(bool input, int number) const;

private:
    LineLayout layout() const;

    RoutingModel &model;
    QSize size{0, 0};
    ViewControls pageControls;
    LineGeometry lineGeometry;
    LineHit source;
    QPoint anchor;
    QPoint end{-1, -1};
    // The port numbers, laid out once.
    std::unique_ptr<ViewCanvas::NumberTexts> numberTexts;
};
