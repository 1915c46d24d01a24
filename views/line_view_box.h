#pragma once

#include "views/paint_box.h"

#include <QLine>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <optional>

// The line view's paint box. The routes are drawn through `paint` into a
// cached picture; the rubber band of a drag is drawn over that picture, so
// moving the mouse repaints only the band's old and new extent and never
// draws the routes again. Any other update draws them again.
class LineViewBox : public PaintBox {
    Q_OBJECT
public:
    explicit LineViewBox(QWidget *parent = nullptr);

    // The band from the drag's anchor to the mouse; nothing hides it.
    void setBand(std::optional<QLine> band);
    std::optional<QLine> band() const { return bandLine; }

protected:
    // `paint` draws on the cached picture, in box coordinates.
    void paintEvent(QPaintEvent *event) override;

private:
    void renderView();
    static QRect boundsOf(const QLine &line);

    QPixmap view;
    bool viewCurrent = false;
    std::optional<QLine> bandLine;
    QRegion bandDamage; // asked for by band changes alone since the last paint
};
