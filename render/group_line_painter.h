#pragma once

#include "console/routing_model.h"
#include "render/view_controls.h"

#include <QRect>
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

private:
    const RoutingModel &model;
    QSize size{0, 0};
    ViewControls pageControls;
    // The port numbers, laid out once.
    std::unique_ptr<ViewCanvas::NumberTexts> numberTexts;
};
