#pragma once

#include <QWidget>

class QAbstractScrollArea;
class CrossPointPainter;

// The cross-point paint box: paints and takes presses through its view,
// with the scroll positions of the scroll box that holds it.
class CrossPointBox : public QWidget {
    Q_OBJECT
public:
    explicit CrossPointBox(QWidget *parent = nullptr);

    void attach(CrossPointPainter *view, QAbstractScrollArea *scrollBox);
    // The scroll positions the drawing is laid out for (0, 0 when unscrolled).
    QPoint scrollPosition() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // The grid acts on the press alone: moves and releases are taken and dropped.
    void mouseMoveEvent(QMouseEvent *) override {}
    void mouseReleaseEvent(QMouseEvent *) override {}

private:
    CrossPointPainter *view = nullptr;
    QAbstractScrollArea *scrollBox = nullptr;
};
