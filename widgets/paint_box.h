// SPDX-License-Identifier: MIT
#pragma once

#include <QPainter>
#include <QWidget>

// A paint box that leaves drawing and mouse handling to its page: the view is
// drawn through `paint` on every paint event, and the mouse is passed on.
class PaintBox : public QWidget {
    Q_OBJECT
public:
    explicit PaintBox(QWidget *parent = nullptr);

signals:
    void paint(QPainter *canvas);
    // Mouse position in box coordinates; buttons as held after the event.
    void mouseDown(Qt::MouseButtons buttons, QPoint position);
    void mouseMove(Qt::MouseButtons buttons, QPoint position);
    void mouseUp(Qt::MouseButton button, QPoint position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
