// SPDX-License-Identifier: MIT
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

signals:
    // What the mouse is over ("In 3 Cam 3 → Out 5 Projector: video"); empty when nothing.
    void pointed(const QString &text);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // A move highlights the row and column under the mouse; the grid acts on the press alone.
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *) override {}
    void leaveEvent(QEvent *event) override;

private:
    CrossPointPainter *view = nullptr;
    QAbstractScrollArea *scrollBox = nullptr;
};
