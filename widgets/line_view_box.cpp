// SPDX-License-Identifier: MIT
#include "widgets/line_view_box.h"

#include "widgets/kept_pictures.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <climits>

namespace {
// Pen width of the rubber band; boundsOf pads one pixel more than this on every side.
constexpr int BandWidth = 2;
}

// The snapshot a drawing depends on. routesRevision alone decides whether only the routes changed,
// and the other fields together decide the layout.
LineViewState LineViewState::of(const RoutingModel &model, int viewHeight, const ViewControls &controls)
{
    LineViewState state;
    state.routesRevision = model.routesRevision();
    state.option = model.option();
    state.signalKind = model.signalKind();
    state.inputCount = model.inputCount();
    state.outputCount = model.outputCount();
    state.viewHeight = viewHeight;
    state.followTicked = controls.followTicked;
    state.followBox = {controls.followBoxWidth, controls.followBoxHeight};
    state.scrollBox = {controls.scrollBoxWidth, controls.scrollBoxHeight};
    return state;
}

// Compares every field except routesRevision, so a new revision with the same layout redraws only
// the routes and keeps the static picture.
bool LineViewState::sameLayout(const LineViewState &other) const
{
    return option == other.option && signalKind == other.signalKind && inputCount == other.inputCount &&
           outputCount == other.outputCount && viewHeight == other.viewHeight && followTicked == other.followTicked &&
           followBox == other.followBox && scrollBox == other.scrollBox;
}

LineViewBox::LineViewBox(QWidget *parent) : PaintBox(parent)
{
    // The pictures cover every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The worker's finished signal brings the parts drawn ahead back to the GUI thread.
    connect(&worker, &QFutureWatcher<DrawnAhead>::finished, this, &LineViewBox::takeDrawnAhead);
}

LineViewBox::~LineViewBox()
{
    // Removes any kept entry, because its drop callback captures this and must not run after
    // destruction.
    KeptPictures::release(this);
}

QRect LineViewBox::boundsOf(const QLine &line)
{
    // Wide enough for the pen on either side of the line.
    return QRect(line.p1(), line.p2())
        .normalized()
        .adjusted(-BandWidth - 1, -BandWidth - 1, BandWidth + 1, BandWidth + 1);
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
    // Only the band's old and new extents are repainted. Where the picture is current, drawPicture
    // finds nothing to draw there.
    update(damage);
}

void LineViewBox::setMark(const QRegion &boxes)
{
    if (boxes == marked)
        return;
    // One rectangle covers the old and new marks plus the 3-pixel margin that paintEvent fills, so
    // a removed mark is repainted too.
    update(marked.united(boxes).boundingRect().adjusted(-3, -3, 3, 3));
    marked = boxes;
}

void LineViewBox::markForAMoment(const QRegion &boxes)
{
    setMark(boxes);
    // Restarting the timer extends the mark; timerEvent clears it after FindMarkMs.
    markShown.start(FindMarkMs, this);
}

void LineViewBox::routesChanged()
{
    // Keeps the static picture but forgets every drawn part of the route picture. Raising
    // discarded makes results from earlier worker jobs stale.
    pictureCurrent = QRegion();
    ++discarded;
}

void LineViewBox::layoutChanged()
{
    // Unlike routesChanged, this also forces the static picture to be drawn again.
    staticsCurrent = false;
    pictureCurrent = QRegion();
    ++discarded;
}

void LineViewBox::prepare()
{
    // Optional. drawAhead compares discarded before and after this call, so preparing may throw
    // pictures away.
    if (preparation)
        preparation();
}

void LineViewBox::setViewState(const LineViewState &now)
{
    // A first state or any layout difference redraws everything. The same layout with a new routes
    // revision redraws only the routes; otherwise nothing is discarded.
    if (!drawnState || !drawnState->sameLayout(now))
        layoutChanged();
    else if (drawnState->routesRevision != now.routesRevision)
        routesChanged();
    drawnState = now;
}

void LineViewBox::resizeEvent(QResizeEvent *event)
{
    layoutChanged();
    PaintBox::resizeEvent(event);
}

void LineViewBox::hideEvent(QHideEvent *event)
{
    // Kept while the budget allows, so the page comes back with a copy; what
    // changed meanwhile is found by the next paint's view state.
    ahead.stop();
    soon.stop();
    // Width times height times bits per pixel over 8, counting at least 8 bits; for example, 256 x
    // 256 at depth 32 gives 262144 bytes.
    const qint64 pictureBytes = qint64(picture.width()) * picture.height() * std::max(picture.depth(), 8) / 8;
    // Nothing is kept before a static picture has been drawn.
    if (!statics.isNull())
        KeptPictures::keep(this, statics.sizeInBytes() + pictureBytes, [this] { dropPictures(); });
    PaintBox::hideEvent(event);
}

void LineViewBox::showEvent(QShowEvent *event)
{
    // On show again, the pictures leave the budget, so trimming cannot drop pictures that are in
    // use.
    KeptPictures::release(this);
    PaintBox::showEvent(event);
}

void LineViewBox::dropPictures()
{
    statics = QImage();
    picture = QPixmap();
    // Both pictures are marked stale, so the next paint draws them from scratch.
    layoutChanged();
}

void LineViewBox::paintEvent(QPaintEvent *event)
{
    prepare();
    const QSize drawnSize = size();
    // Only the damaged part not yet drawn is drawn. A band or mark change usually finds all of it
    // current.
    drawPicture(event->region());
    // Painting lays out the box; at another size it is drawn again.
    if (size() != drawnSize) {
        layoutChanged();
        update();
    }

    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
    for (const QRect &box : marked)
        painter.fillRect(box.adjusted(-3, -3, 3, 3), QColor(255, 190, 0, 120));
    if (bandLine) {
        // Inverted pixels stay visible on any background.
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        painter.setPen(QPen(Qt::black, BandWidth));
        painter.drawLine(*bandLine);
    }
    // Each paint restarts drawing ahead on a zero-interval timer once pending events are handled.
    if (!ahead.isActive())
        ahead.start(0, this);
}

void LineViewBox::timerEvent(QTimerEvent *event)
{
    // soon, markShown and ahead share this handler; any other timer goes to the base class.
    if (event->timerId() == soon.timerId()) {
        soon.stop();
        drawAhead();
        return;
    }
    if (event->timerId() == markShown.timerId()) {
        markShown.stop();
        setMark({});
        return;
    }
    if (event->timerId() != ahead.timerId()) {
        PaintBox::timerEvent(event);
        return;
    }
    drawAhead();
}

void LineViewBox::drawAhead()
{
    // Around what shows: as far again on every side.
    constexpr int SliceWidth = 128;
    // discarded is compared after prepare to see whether preparing threw pictures away.
    const int before = discarded;
    prepare();
    const QRect shown = visibleRegion().boundingRect();
    // With a worker, a change of the routes is drawn there too.
    if ((discarded != before && !routeDrawing) || !staticsCurrent || !isVisible() || shown.isEmpty()) {
        // Whatever changed repaints what shows, which starts this again.
        ahead.stop();
        return;
    }
    // The region around the shown part, one shown size further on each side, clipped to the box.
    // For example, shown (200, 160) to (299, 239) gives (100, 80) to (399, 319).
    const QRect around =
        shown.adjusted(-shown.width(), -shown.height(), shown.width(), shown.height()).intersected(rect());
    const QRegion missing = QRegion(around) - pictureCurrent;
    if (missing.isEmpty()) {
        ahead.stop();
        return;
    }
    // A worker takes all of the missing region in one job instead of slices.
    if (routeDrawing) {
        drawAheadOnWorker(missing);
        return;
    }
    // The slice nearest to what shows, so the next scroll step finds it drawn.
    QRect nearest;
    int distance = INT_MAX;
    // Finds the Manhattan gap between each missing rectangle and the shown one, which is 0 when
    // they touch or overlap. The first rectangle with the smallest gap wins.
    for (const QRect &part : missing) {
        const int dx = std::max({0, shown.left() - part.right(), part.left() - shown.right()});
        const int dy = std::max({0, shown.top() - part.bottom(), part.top() - shown.bottom()});
        if (dx + dy < distance) {
            distance = dx + dy;
            nearest = part;
        }
    }
    // A wide piece keeps only the SliceWidth columns nearest the view: its right end if it lies
    // left of the view, otherwise its left end. A piece from 0 to 399 on the left keeps 272 to
    // 399.
    if (nearest.width() > SliceWidth) {
        if (nearest.center().x() < shown.center().x())
            nearest.setLeft(nearest.right() - SliceWidth + 1);
        else
            nearest.setWidth(SliceWidth);
    }
    // One slice per tick. The ahead timer is still running and draws the next slice.
    drawPicture(nearest);
}

void LineViewBox::drawSoon()
{
    // Only with a worker drawer and while shown; at most one soon timer runs at a time.
    if (routeDrawing && isVisible() && !soon.isActive())
        soon.start(0, this);
}

void LineViewBox::drawAheadOnWorker(const QRegion &missing)
{
    // One job at a time, all that is missing at once; its end starts the next.
    ahead.stop();
    // Requests made while a job runs are dropped; when the job ends, takeDrawnAhead restarts
    // ahead.
    if (workerBusy)
        return;
    workerBusy = true;
    worker.setFuture(QtConcurrent::run(
        [job = DrawnAhead{missing, QImage(), discarded, size()}, statics = statics, draw = routeDrawing()]() mutable {
            // Drawn on a picture of the whole box, as on the GUI thread, so
            // the lines' pixels are the same; only the part missing is filled.
            QImage canvas(statics.size(), statics.format());
            canvas.setDevicePixelRatio(statics.devicePixelRatio());
            {
                QPainter painter(&canvas);
                const qreal ratio = statics.devicePixelRatio();
                for (const QRect &part : job.part)
                    painter.drawImage(QRectF(part), statics,
                                      QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
                painter.setClipRegion(job.part);
                draw(&painter);
            }
            job.pixels = canvas;
            return job;
        }));
}

void LineViewBox::takeDrawnAhead()
{
    workerBusy = false;
    const DrawnAhead drawn = worker.result();
    // A result is used only if nothing was discarded meanwhile, the size is the same, the statics
    // are current and the box is shown. Only parts not already drawn on the GUI thread are copied.
    if (drawn.discarded == discarded && drawn.boxSize == size() && staticsCurrent && isVisible()) {
        const QRegion fresh = drawn.part - pictureCurrent;
        const qreal ratio = drawn.pixels.devicePixelRatio();
        QPainter canvas(&picture);
        for (const QRect &part : fresh)
            canvas.drawImage(QRectF(part), drawn.pixels,
                             QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
        pictureCurrent += fresh;
    }
    // Restarted even after a stale result, so the missing parts are asked for again.
    if (isVisible() && !ahead.isActive())
        ahead.start(0, this);
}

void LineViewBox::drawPicture(const QRegion &area)
{
    const qreal ratio = devicePixelRatioF();
    const QSize drawnSize = size();
    // A new size or device pixel ratio forces new statics; for example, a 300 x 200 box at ratio 2
    // needs a 600 x 400 image.
    if (statics.size() != drawnSize * ratio || statics.devicePixelRatio() != ratio)
        staticsCurrent = false;
    if (!staticsCurrent) {
        statics = QImage(drawnSize * ratio, QImage::Format_RGB32);
        statics.setDevicePixelRatio(ratio);
        statics.fill(palette().color(backgroundRole()));
        {
            QPainter canvas(&statics);
            canvas.setClipRect(rect());
            emit paintStatic(&canvas);
        }
        // New statics start an empty route picture of the same pixel size, with nothing yet
        // counted as drawn.
        picture = QPixmap(statics.size());
        picture.setDevicePixelRatio(ratio);
        pictureCurrent = QRegion();
        staticsCurrent = true;
    }

    // Only the part of the area inside the box that is not yet current is drawn. Statics are
    // copied under it, with the source scaled by ratio to image pixels, and then paint draws the
    // routes clipped to it.
    const QRegion toDraw = area.intersected(rect()) - pictureCurrent;
    if (toDraw.isEmpty())
        return;
    QPainter canvas(&picture);
    for (const QRect &part : toDraw)
        canvas.drawImage(QRectF(part), statics, QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
    canvas.setClipRegion(toDraw);
    emit paint(&canvas);
    pictureCurrent += toDraw;
}
