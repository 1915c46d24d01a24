#pragma once

#include "console/routing_model.h"

#include <memory>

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

private:
    RoutingModel &model;
    // The port numbers, laid out once.
    std::unique_ptr<ViewCanvas::NumberTexts> numberTexts;
};
