#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

// Drawing with the conventions the routing views are laid out in: text is
// placed by its top-left corner, and a rectangle (x1, y1) - (x2, y2) covers
// x1 .. x2 - 1 and y1 .. y2 - 1, outline included.
namespace ViewCanvas {

inline const QColor Navy{0, 0, 128};
inline const QColor Green{0, 128, 0};

void textOut(QPainter &painter, int x, int y, const QString &text);
// Outline with the painter's pen, interior with its brush.
void rectangle(QPainter &painter, int x1, int y1, int x2, int y2);
void rectangle(QPainter &painter, const QRect &area);
// A one-pixel line that leaves out its end point, so a line ending on a box edge keeps that edge.
void lineTo(QPainter &painter, int x1, int y1, int x2, int y2);

} // namespace ViewCanvas
