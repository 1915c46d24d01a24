#include "views/line_view_box.h"

#include <QPaintEvent>
#include <QPainter>

namespace {
constexpr int BandWidth = 2;
}

LineViewBox::LineViewBox(QWidget *parent) : PaintBox(parent)
{
    // The cached picture covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect LineViewBox::boundsOf(const QLine &line)
{
    // Wide enough for the pen on either side of the line.
    return QRect(line.p1(), line.p2()).normalized().adjusted(-BandWidth - 1, -BandWidth - 1, BandWidth + 1,
                                                             BandWidth + 1);
}

void LineViewBox::setBand(std::optional<QLine> band)
{
    if (band == bandLine)
        return;
    QRegion damage;
    if (bandLine)
        damage += boundsOf(*bandLine);
    if (band)
        damage += boundsOf(*band);
    bandLine = band;
    bandDamage += damage;
    update(damage);
}

void LineViewBox::renderView()
{
    const QSize drawnSize = size();
    const qreal ratio = devicePixelRatioF();
    view = QPixmap(drawnSize * ratio);
    view.setDevicePixelRatio(ratio);
    view.fill(palette().color(backgroundRole()));
    {
        QPainter canvas(&view);
        emit paint(&canvas);
    }
    // Painting sizes the box; if the size changed, draw again at the new size.
    viewCurrent = size() == drawnSize;
    if (!viewCurrent)
        update();
}

void LineViewBox::paintEvent(QPaintEvent *event)
{
    const bool bandOnly = viewCurrent && view.deviceIndependentSize().toSize() == size()
                          && (event->region() - bandDamage).isEmpty();
    bandDamage = QRegion();
    if (!bandOnly)
        renderView();

    QPainter painter(this);
    painter.drawPixmap(0, 0, view);
    if (bandLine) {
        // Inverted pixels stay visible on any background.
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.setPen(QPen(Qt::black, BandWidth));
        painter.drawLine(*bandLine);
    }
}
