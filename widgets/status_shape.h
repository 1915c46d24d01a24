// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QWidget>

// A filled rectangle with a thin black border: the coloured status lamps and
// legend marks of the status pages.
class StatusShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor brushColor READ brushColor WRITE setBrushColor)
public:
    explicit StatusShape(QWidget *parent = nullptr);

    QColor brushColor() const { return colour; }
    void setBrushColor(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor colour{0, 255, 0};
};
