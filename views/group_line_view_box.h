#pragma once

#include <QPainter>
#include <QWidget>

// The grouped line view's paint box: the view is drawn through `paint` on
// every paint event.
class GroupLineViewBox : public QWidget {
    Q_OBJECT
public:
    explicit GroupLineViewBox(QWidget *parent = nullptr);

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
