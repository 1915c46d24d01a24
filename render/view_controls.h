// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>

// What a paint of a line view draws: what changes only with the layout
// (frames, boxes, numbers, headings), the route lines over it (those one
// pixel wide, those wider), or all. The cross-point view is always painted whole.
enum ViewLayer {
    StaticLayer = 1,
    ThinRouteLayer = 2,
    WideRouteLayer = 4,
    RouteLayer = ThinRouteLayer | WideRouteLayer,
    AllLayers = StaticLayer | RouteLayer
};

// The page controls a line view reads and places. The page fills in the
// first five before painting or handing over a release and applies the rest
// after a paint; the view itself holds no widgets. Positions are in the
// scroll box's visible coordinates.
struct ViewControls {
    int scrollBoxWidth = 0;
    int scrollBoxHeight = 0;
    int followBoxWidth = 17;
    int followBoxHeight = 17;
    bool followTicked = false;
    QPoint followBoxAt;
    bool followBoxShown = false;
    QPoint recycleBinAt;
    int paintBoxWidth = 0;
    int paintBoxHeight = 0;
};

// How long a port found stays marked in a view.
inline constexpr int FindMarkMs = 1500;
