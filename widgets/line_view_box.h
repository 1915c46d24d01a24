// SPDX-License-Identifier: MIT
#pragma once

#include "console/routing_model.h"
#include "render/view_controls.h"
#include "widgets/paint_box.h"

#include <QBasicTimer>
#include <QFutureWatcher>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <functional>
#include <optional>

// What a line view's drawing depends on, besides its box's own size.
struct LineViewState {
    quint64 routesRevision = 0;
    const MatrixOption *option = nullptr;
    int signalKind = -1;
    int inputCount = 0;
    int outputCount = 0;
    int viewHeight = 0;
    bool followTicked = false;
    QSize followBox;
    QSize scrollBox;

    static LineViewState of(const RoutingModel &model, int viewHeight, const ViewControls &controls);
    bool sameLayout(const LineViewState &other) const;
};

// The paint box of a line view. What it shows is kept in two pictures of the
// whole box: the drawing that changes only with the layout (`paintStatic`),
// and that drawing with the route lines over it (`paint`, called for the
// parts not yet drawn, clipped to them). Scrolling and exposing show what is
// kept and draw only what was never drawn; a change of the routes draws the
// lines again where they show; a change of the layout draws everything.
// While nothing else is waiting, the parts around what shows are drawn ahead,
// a slice at a time, on a worker thread when the page gives the box a way to
// draw the routes from a copy (`setRouteDrawing`), so that a scroll step finds
// them drawn and the GUI thread only draws what shows. Hidden, the box
// keeps its pictures within the budget of `KeptPictures`, so its page comes
// back with a copy of them. The rubber band
// of a drag is drawn over the picture, so moving the mouse never draws the
// view again.
class LineViewBox : public PaintBox {
    Q_OBJECT
public:
    explicit LineViewBox(QWidget *parent = nullptr);
    ~LineViewBox() override;

    // The band from the drag's anchor to the mouse; nothing hides it.
    void setBand(std::optional<QLine> band);
    std::optional<QLine> band() const { return bandLine; }
    // Boxes marked for a moment (a port just found), tinted over the picture.
    void setMark(const QRegion &boxes);
    // The same for FindMarkMs, then the mark goes by itself.
    void markForAMoment(const QRegion &boxes);

    // What was drawn no longer holds: the route lines, or the whole layout.
    // Drawn again when next painted; asks for no repaint by itself.
    void routesChanged();
    void layoutChanged();
    // The same, found by comparing what the view depends on now with what it
    // was when last given.
    void setViewState(const LineViewState &now);
    // Run before anything is drawn: the page places its controls and gives
    // the view's state.
    void setPreparation(std::function<void()> prepare) { preparation = std::move(prepare); }
    // Draws the route lines as `paint` does, on any thread: from a copy of
    // the routes and the layout taken when it was made.
    using RouteDrawing = std::function<void(QPainter *canvas)>;
    // Makes one, for drawing ahead on a worker thread; without it the box
    // draws ahead itself.
    void setRouteDrawing(std::function<RouteDrawing()> take) { routeDrawing = std::move(take); }
    // Whether drawing ahead is still under way (waiting for the event loop or the worker).
    bool drawingAhead() const { return ahead.isActive() || soon.isActive() || workerBusy; }
    // The routes changed: with a worker, what shows and what is around it
    // are drawn there at the next turn of the event loop, so that the
    // repaint the change asks for finds them drawn. Asks for no repaint.
    void drawSoon();

signals:
    // Draws what changes only with the layout, in box coordinates.
    void paintStatic(QPainter *canvas);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    static QRect boundsOf(const QLine &line);
    void prepare();
    // Brings the pictures up to date for `area` (box coordinates).
    void drawPicture(const QRegion &area);
    void drawAhead();
    // A part drawn ahead on the worker: copied in when nothing it was drawn
    // from has changed since.
    void takeDrawnAhead();
    void drawAheadOnWorker(const QRegion &missing);
    void dropPictures();

    QImage statics; // shared with the worker, which copies from it
    bool staticsCurrent = false;
    QPixmap picture;
    QRegion pictureCurrent; // the parts of the picture drawn since the last change
    std::optional<QLine> bandLine;
    QRegion marked;
    std::optional<LineViewState> drawnState;
    std::function<void()> preparation;
    QBasicTimer ahead;
    std::function<RouteDrawing()> routeDrawing;
    QBasicTimer soon;
    QBasicTimer markShown; // ends the mark of markForAMoment
    struct DrawnAhead {
        QRegion part;  // box coordinates
        QImage pixels; // of the whole box; only `part` is drawn
        int discarded = 0;
        QSize boxSize;
    };
    QFutureWatcher<DrawnAhead> worker;
    bool workerBusy = false; // until its slice is taken
    int discarded = 0;       // counts the changes that made drawn parts stale
};
