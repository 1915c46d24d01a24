#pragma once

#include <QWidget>

class QAbstractScrollArea;
class TControlModule;

// The cross-point paint box: paints and takes presses through the model,
// with the scroll positions of the scroll box that holds it.
class CrossPointBox : public QWidget {
    Q_OBJECT
public:
    explicit CrossPointBox(QWidget *parent = nullptr);

    void attach(TControlModule *model, QAbstractScrollArea *scrollBox);
    // The scroll positions the drawing is laid out for (0, 0 when unscrolled).
    QPoint scrollPosition() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TControlModule *model = nullptr;
    QAbstractScrollArea *scrollBox = nullptr;
};
