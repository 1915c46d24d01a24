// SPDX-License-Identifier: MIT
#pragma once

#include "console/routing_model.h"
#include "render/view_controls.h"

#include <QRect>
#include <QRegion>
#include <QSize>
#include <memory>

class QPainter;
namespace ViewCanvas {
class NumberTexts;
}

// The grouped line view: the ports in groups of columns, a line for every
// route in force or held. It only shows the routes; it takes no mouse.
class GroupLinePainter {
public:
    explicit GroupLinePainter(const RoutingModel &model);
    ~GroupLinePainter();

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
    // Sets the controls' outputs for scroll position (h, v), as a paint does.
    void PlaceControls(int horizontalPosition, int verticalPosition);
    // What is at `at` for the tooltip and the status bar: a box's port with
    // its whole name, or the route a line stands for; empty for nothing.
    QString describeAt(QPoint at) const;
    // The boxes of a port, in each block; empty when the view cannot be laid out.
    QRegion boxesOf(bool input, int number) const;

private:
    const RoutingModel &model;
    QSize size{0, 0};
    ViewControls pageControls;
    // The port numbers, laid out once.
    std::unique_ptr<ViewCanvas::NumberTexts> numberTexts;
};
