/*
 * Drawing helpers that put the routing views' layout rules onto a QPainter: text placed by its
 * top-left corner, rectangles given by exclusive far corners, and lines with flat caps. The
 * helpers that change the pen or brush do so between save and restore, so the caller's painter
 * keeps its state.
 */
#include "views/view_canvas.h"

#include <QFontMetrics>
#include <QPainter>

namespace ViewCanvas {

void textOut(QPainter &painter, int x, int y, const QString &text)
{
    // drawText takes a baseline, so adding the font's ascent puts the top of the text at y.
    painter.drawText(x, y + QFontMetrics(painter.font()).ascent(), text);
}

void rectangle(QPainter &painter, int x1, int y1, int x2, int y2)
{
    // Zero or negative extents draw nothing; for example, (5, 5) - (5, 9) has no width.
    if (x2 <= x1 || y2 <= y1)
        return;
    const QRect area(x1, y1, x2 - x1, y2 - y1);
    if (painter.brush().style() != Qt::NoBrush)
        painter.fillRect(area, painter.brush());
    if (painter.pen().style() == Qt::NoPen)
        return;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // A stroked QRect covers one pixel more than its size on each axis.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.restore();
}

void rectangle(QPainter &painter, const QRect &area)
{
    rectangle(painter, area.x(), area.y(), area.x() + area.width(), area.y() + area.height());
}

void lineTo(QPainter &painter, int x1, int y1, int x2, int y2)
{
    QPen pen = painter.pen();
    pen.setCapStyle(Qt::FlatCap);
    painter.save();
    painter.setPen(pen);
    painter.drawLine(x1, y1, x2, y2);
    painter.restore();
}

} // namespace ViewCanvas
