// SPDX-License-Identifier: MIT
#include "pages/line_view_page.h"

#include "ui_line_view_page.h"

#include "catalogue/matrix_option.h"
#include "render/line_painter.h"
#include "widgets/sideways_wheel.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <memory>

namespace {

// A grey bin with a lid and ribs, the drop target for removing routes.
QPixmap recycleBinPicture()
{
    // The picture is 27 × 32 pixels on a transparent ground, so only the drawn bin covers the view
    // behind it.
    QPixmap picture(27, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(70, 70, 70), 1.2));
    painter.setBrush(QColor(200, 204, 210));
    // The body narrows downward, from x 4 … 23 under the lid to x 6 … 21 at the bottom.
    QPainterPath body;
    body.moveTo(4, 9);
    body.lineTo(23, 9);
    body.lineTo(21, 31);
    body.lineTo(6, 31);
    body.closeSubpath();
    painter.drawPath(body);
    // The lid spans x 2 … 25 and its handle x 10 … 17 above it; three ribs then run down the body.
    painter.drawRect(QRectF(2, 5, 23, 3.5));
    painter.drawRect(QRectF(10, 2, 7, 3));
    for (qreal x : {9.5, 13.5, 17.5})
        painter.drawLine(QPointF(x, 12), QPointF(x, 28));
    return picture;
}

} // namespace

LineViewPage::LineViewPage(RoutingModel &model, QWidget *parent)
    : RoutingViewPage(parent),
      ui(std::make_unique<Ui::LineViewPage>()),
      model(model),
      view(std::make_unique<LinePainter>(model))
{
    // Everything below reaches the designer's children, so setupUi comes first.
    ui->setupUi(this);

    // The recycle bin and "Follow" are placed in what the scroll box shows,
    // so they live on its viewport rather than on the scrolled drawing.
    QWidget *viewport = ui->ScrBoxLineView->viewport();
    ui->imgLVRecycle->setParent(viewport);
    ui->imgLVRecycle->setPixmap(recycleBinPicture());
    ui->imgLVRecycle->show();
    ui->cbLineView->setParent(viewport);
    ui->cbLineView->hide();
    ui->ScrBoxLineView->installEventFilter(this);
    // Tooltips and the status bar say what the mouse is over.
    ui->pbLineView->setMouseTracking(true);
    ui->pbLineView->installEventFilter(this);
    scrollSidewaysWithWheel(ui->ScrBoxLineView);

    // The box calls prepareView before it draws, so the view's controls are measured and placed
    // first.
    ui->pbLineView->setPreparation([this] { prepareView(); });
    connect(ui->pbLineView, &LineViewBox::paintStatic, this, &LineViewPage::pbLineViewPaintStatic);
    connect(ui->pbLineView, &LineViewBox::paint, this, &LineViewPage::pbLineViewPaint);
    // Drawing ahead runs on a worker, from a copy of the routes and of the view's layout;
    // a change of the routes is drawn there before the repaint it asks for comes.
    connect(&this->model, &RoutingModel::routesChanged, ui->pbLineView, &LineViewBox::drawSoon);
    ui->pbLineView->setRouteDrawing([this]() -> LineViewBox::RouteDrawing {
        // The snapshot is taken here, on the page's thread. The drawing closure captures it along
        // with plain copies of the view's size, its controls and the scroll positions, but not
        // this page, so it reads none of the page's live state.
        const auto routes = std::make_shared<const RoutingModel::Snapshot>(this->model.snapshot());
        return [routes, width = view->viewWidth(), height = view->viewHeight(), controls = view->controls(),
                h = horizontalPosition(), v = verticalPosition()](QPainter *canvas) {
            // A private model is restored from the snapshot with its own painter, so the drawing
            // touches neither the page's model nor its view.
            RoutingModel copy;
            copy.restore(*routes);
            LinePainter painter(copy);
            painter.setViewSize(width, height);
            painter.controls() = controls;
            // Only the route layer is drawn here; pbLineViewPaintStatic draws the static layer.
            painter.Paint(canvas, h, v, RouteLayer);
        };
    });
    connect(ui->pbLineView, &LineViewBox::mouseDown, this, &LineViewPage::pbLineViewMouseDown);
    connect(ui->pbLineView, &LineViewBox::mouseMove, this, &LineViewPage::pbLineViewMouseMove);
    connect(ui->pbLineView, &LineViewBox::mouseUp, this, &LineViewPage::pbLineViewMouseUp);
    // Ticking by configuration changes the drawing too, so follow every change, not only clicks.
    connect(ui->cbLineView, &QCheckBox::toggled, this, &LineViewPage::cbLineViewClick);
    connect(ui->crbLVImediateChanges, &QRadioButton::clicked, this, &LineViewPage::crbLVImediateChangesClick);
    connect(ui->crbLVNotImediateChanges, &QRadioButton::clicked, this, &LineViewPage::crbLVNotImediateChangesClick);
    connect(ui->btnLVTake, &QPushButton::clicked, this, &LineViewPage::btnCPTakeClick);
    // Only the line view waits for the switcher after saving.
    setPresetBox(
        {ui->bsSkinGroupBox8, ui->cbLVPreset, ui->btnLVRecallPreset, ui->btnLVSavePreset, "btnLVRoutingFile", true});
}

LineViewPage::~LineViewPage() = default;

void LineViewPage::configure(const MatrixOption &option)
{
    // The Follow box starts ticked only for models that switch audio and video; the toggle
    // repaints through cbLineViewClick.
    ui->cbLineView->setChecked(option.signalKind == MatrixOption::AudioAndVideo);
}

void LineViewPage::enter()
{
    // The radio buttons mirror the model's change mode each time the page is shown.
    if (model.immediateChanges())
        ui->crbLVImediateChanges->setChecked(true);
    else
        ui->crbLVNotImediateChanges->setChecked(true);
}

void LineViewPage::setViewSize(int width, int height)
{
    view->setViewSize(width, height);
}

bool LineViewPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->ScrBoxLineView && event->type() == QEvent::Resize)
        ScrBoxLineViewConstrainedResize();
    if (watched == ui->pbLineView && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString text = view->describeAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, ui->pbLineView);
        // The tooltip is handled entirely here, and the event goes no further; an empty text hides
        // any tip already shown.
        return true;
    }
    if (watched == ui->pbLineView && event->type() == QEvent::Leave)
        pointAt({-1, -1});
    return QWidget::eventFilter(watched, event);
}

void LineViewPage::pointAt(QPoint position)
{
    const QString text = position.x() < 0 ? QString() : view->describeAt(position);
    // The text is emitted only when it changes, so moving within one port's box emits nothing; an
    // empty text means nothing is pointed at.
    if (text == pointedText)
        return;
    pointedText = text;
    emit portPointed(text);
}

int LineViewPage::horizontalPosition() const
{
    return ui->ScrBoxLineView->horizontalScrollBar()->value();
}

int LineViewPage::verticalPosition() const
{
    return ui->ScrBoxLineView->verticalScrollBar()->value();
}

void LineViewPage::describeControls()
{
    ViewControls &controls = view->controls();
    // This is refreshed before the static paint, before preparing the view, and before a press or
    // release, so the view works from the controls as they stand.
    controls.scrollBoxWidth = ui->ScrBoxLineView->width();
    controls.scrollBoxHeight = ui->ScrBoxLineView->height();
    controls.followBoxWidth = ui->cbLineView->width();
    controls.followBoxHeight = ui->cbLineView->height();
    controls.followTicked = ui->cbLineView->isChecked();
}

void LineViewPage::showBand()
{
    // A band shows only while the view has a drag source (number above 0) and a drag end other
    // than (-1, -1); it runs from the anchor to that end.
    const bool dragging = view->dragSource().number > 0 && view->dragEnd() != QPoint(-1, -1);
    ui->pbLineView->setBand(dragging ? std::optional<QLine>(QLine(view->dragAnchor(), view->dragEnd())) : std::nullopt);
}

void LineViewPage::prepareView()
{
    describeControls();
    // The order matters. The view lays out the controls from the fresh sizes and the horizontal
    // scroll, the page then moves its widgets to match, and only then does the box get the view
    // state.
    view->PlaceControls(horizontalPosition());
    placeControls();
    ui->pbLineView->setViewState(LineViewState::of(model, view->viewHeight(), view->controls()));
}

void LineViewPage::pbLineViewPaintStatic(QPainter *canvas)
{
    describeControls();
    view->Paint(canvas, horizontalPosition(), verticalPosition(), StaticLayer);
    // Widgets are placed again after the static paint, from the controls as the paint left them.
    placeControls();
}

void LineViewPage::pbLineViewPaint(QPainter *canvas)
{
    view->Paint(canvas, horizontalPosition(), verticalPosition(), RouteLayer);
}

void LineViewPage::placeControls()
{
    const ViewControls &controls = view->controls();
    // Never empty: an empty box gets no paint, so it could never be laid out again.
    ui->pbLineView->resize(std::max(controls.paintBoxWidth, 1), std::max(controls.paintBoxHeight, 1));
    ui->imgLVRecycle->move(controls.recycleBinAt);
    ui->cbLineView->move(controls.followBoxAt);
    ui->cbLineView->setVisible(controls.followBoxShown);
}

void LineViewPage::pbLineViewMouseDown(Qt::MouseButtons buttons, QPoint position)
{
    // Only the left button starts a drag.
    if (!(buttons & Qt::LeftButton))
        return;
    describeControls();
    view->MouseDown(position.x(), position.y(), horizontalPosition(), verticalPosition());
    showBand();
}

void LineViewPage::pbLineViewMouseMove(Qt::MouseButtons, QPoint position)
{
    // With no drag under way, a move only updates what the mouse points at.
    if (view->dragSource().number <= 0) {
        pointAt(position);
        return;
    }
    view->MouseMove(position.x(), position.y(), horizontalPosition(), verticalPosition());
    showBand();
}

void LineViewPage::pbLineViewMouseUp(Qt::MouseButton, QPoint position)
{
    // A release with no drag in progress is ignored.
    if (view->dragSource().number <= 0)
        return;
    // The release always ends the drag; the band goes before a selection can repaint.
    ui->pbLineView->setBand(std::nullopt);
    describeControls();
    view->MouseUp(position.x(), position.y(), horizontalPosition(), verticalPosition());
    // The band returns only if the view still reports a drag after MouseUp.
    showBand();
}

void LineViewPage::cbLineViewClick()
{
    // This only repaints; the Follow state reaches the view through describeControls when the box
    // next paints.
    ui->pbLineView->update();
}

void LineViewPage::ScrBoxLineViewConstrainedResize()
{
    ui->pbLineView->update();
}

void LineViewPage::crbLVImediateChangesClick()
{
    model.setImmediateChanges(true);
}

void LineViewPage::crbLVNotImediateChangesClick()
{
    model.setImmediateChanges(false);
}

void LineViewPage::btnCPTakeClick()
{
    // Take calls the model's Commit whichever change mode is chosen.
    model.Commit();
}

void LineViewPage::revealPort(bool input, int number)
{
    const QRegion boxes = view->boxesOf(input, number);
    // A port with no box in the view is left alone, with no scrolling and no mark.
    if (boxes.isEmpty())
        return;
    const QRect first = *boxes.begin();
    // This scrolls to the first box's centre, keeping a margin of half the box's size plus 60 × 40
    // pixels; a 40 × 20 box keeps 80 pixels clear left and right and 50 above and below.
    ui->ScrBoxLineView->ensureVisible(first.center().x(), first.center().y(), first.width() / 2 + 60,
                                      first.height() / 2 + 40);
    // The mark covers every box of the port, not only the first.
    ui->pbLineView->markForAMoment(boxes);
}
