// SPDX-License-Identifier: MIT
#include "pages/group_line_view_page.h"

#include "ui_group_line_view_page.h"

#include "catalogue/matrix_option.h"
#include "render/group_line_painter.h"
#include "widgets/sideways_wheel.h"

#include <QEvent>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

GroupLineViewPage::GroupLineViewPage(RoutingModel &model, QWidget *parent)
    : RoutingViewPage(parent),
      ui(std::make_unique<Ui::GroupLineViewPage>()),
      model(model),
      view(std::make_unique<GroupLinePainter>(model))
{
    ui->setupUi(this);

    // "Follow" is placed in what the scroll box shows, so it lives on the viewport.
    ui->cbLineWithGroup->setParent(ui->ScrBoxLineWithGroup->viewport());
    ui->cbLineWithGroup->hide();
    ui->ScrBoxLineWithGroup->installEventFilter(this);
    scrollSidewaysWithWheel(ui->ScrBoxLineWithGroup);

    ui->pbLineWithGroup->setPreparation([this] { prepareView(); });
    connect(ui->pbLineWithGroup, &LineViewBox::paintStatic, this, &GroupLineViewPage::pbLineWithGroupPaintStatic);
    connect(ui->pbLineWithGroup, &PaintBox::paint, this, &GroupLineViewPage::pbLineWithGroupPaint);
    // Drawing ahead runs on a worker, from a copy of the routes and of the view's layout;
    // a change of the routes is drawn there before the repaint it asks for comes.
    connect(&this->model, &RoutingModel::routesChanged, ui->pbLineWithGroup, &LineViewBox::drawSoon);
    ui->pbLineWithGroup->setRouteDrawing([this]() -> LineViewBox::RouteDrawing {
        const auto routes = std::make_shared<const RoutingModel::Snapshot>(this->model.snapshot());
        return [routes, width = view->viewWidth(), height = view->viewHeight(), controls = view->controls(),
                h = horizontalPosition(), v = verticalPosition()](QPainter *canvas) {
            RoutingModel copy;
            copy.restore(*routes);
            GroupLinePainter painter(copy);
            painter.setViewSize(width, height);
            painter.controls() = controls;
            paintRoutes(painter, canvas, h, v);
        };
    });
    // The grouped view only shows the routes: the mouse only asks what it is over.
    ui->pbLineWithGroup->setMouseTracking(true);
    ui->pbLineWithGroup->installEventFilter(this);
    connect(ui->pbLineWithGroup, &PaintBox::mouseMove, this,
            [this](Qt::MouseButtons, QPoint position) { pointAt(position); });

    // Ticking by configuration changes the drawing too, so follow every change, not only clicks.
    connect(ui->cbLineWithGroup, &QCheckBox::toggled, this, &GroupLineViewPage::cbLineWithGroupClick);
    connect(ui->crbGVImediateChanges, &QRadioButton::clicked, this, &GroupLineViewPage::crbLVImediateChangesClick);
    connect(ui->crbGVNotImediateChanges, &QRadioButton::clicked, this,
            &GroupLineViewPage::crbLVNotImediateChangesClick);
    connect(ui->btnLGTake, &QPushButton::clicked, this, &GroupLineViewPage::btnCPTakeClick);
    setPresetBox(
        {ui->bsSkinGroupBox9, ui->cbLGPreset, ui->btnLGRecallPreset, ui->btnLGSavePreset, "btnLGRoutingFile", false});
}

GroupLineViewPage::~GroupLineViewPage() = default;

// "Follow" starts as the line view's does: ticked where audio and video are switched together.
void GroupLineViewPage::configure(const MatrixOption &option)
{
    ui->cbLineWithGroup->setChecked(option.signalKind == MatrixOption::AudioAndVideo);
}

void GroupLineViewPage::enter()
{
    if (model.immediateChanges())
        ui->crbGVImediateChanges->setChecked(true);
    else
        ui->crbGVNotImediateChanges->setChecked(true);
}

void GroupLineViewPage::setViewSize(int width, int height)
{
    view->setViewSize(width, height);
}

bool GroupLineViewPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->ScrBoxLineWithGroup && event->type() == QEvent::Resize)
        ScrBoxLineWithGroupConstrainedResize();
    if (watched == ui->pbLineWithGroup && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString text = view->describeAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, ui->pbLineWithGroup);
        return true;
    }
    if (watched == ui->pbLineWithGroup && event->type() == QEvent::Leave)
        pointAt({-1, -1});
    return QWidget::eventFilter(watched, event);
}

void GroupLineViewPage::pointAt(QPoint position)
{
    const QString text = position.x() < 0 ? QString() : view->describeAt(position);
    if (text == pointedText)
        return;
    pointedText = text;
    emit portPointed(text);
}

int GroupLineViewPage::horizontalPosition() const
{
    return ui->ScrBoxLineWithGroup->horizontalScrollBar()->value();
}

int GroupLineViewPage::verticalPosition() const
{
    return ui->ScrBoxLineWithGroup->verticalScrollBar()->value();
}

void GroupLineViewPage::describeControls()
{
    ViewControls &controls = view->controls();
    controls.scrollBoxWidth = ui->ScrBoxLineWithGroup->width();
    controls.scrollBoxHeight = ui->ScrBoxLineWithGroup->height();
    controls.followBoxWidth = ui->cbLineWithGroup->width();
    controls.followBoxHeight = ui->cbLineWithGroup->height();
    controls.followTicked = ui->cbLineWithGroup->isChecked();
}

void GroupLineViewPage::prepareView()
{
    describeControls();
    view->PlaceControls(horizontalPosition(), verticalPosition());
    placeControls();
    ui->pbLineWithGroup->setViewState(LineViewState::of(model, view->viewHeight(), view->controls()));
}

void GroupLineViewPage::pbLineWithGroupPaintStatic(QPainter *canvas)
{
    describeControls();
    view->Paint(canvas, horizontalPosition(), verticalPosition(), StaticLayer);
    placeControls();
}

void GroupLineViewPage::pbLineWithGroupPaint(QPainter *canvas)
{
    paintRoutes(*view, canvas, horizontalPosition(), verticalPosition());
}

void GroupLineViewPage::paintRoutes(GroupLinePainter &view, QPainter *canvas, int horizontalPosition,
                                    int verticalPosition)
{
    view.Paint(canvas, horizontalPosition, verticalPosition, ThinRouteLayer);
    // A route in force is a line two pixels wide, which the toolkit draws a
    // pixel differently where a clip cuts it. Those that reach the part being
    // drawn are drawn whole instead: what they add beyond it is what is there
    // already, a block's one colour on the pixels its lines cover.
    const QRect area = canvas->clipBoundingRect().toAlignedRect();
    canvas->setClipping(false);
    view.Paint(canvas, horizontalPosition, verticalPosition, WideRouteLayer, area);
}

void GroupLineViewPage::placeControls()
{
    const ViewControls &controls = view->controls();
    // Never empty: an empty box gets no paint, so it could never be laid out again.
    ui->pbLineWithGroup->resize(std::max(controls.paintBoxWidth, 1), std::max(controls.paintBoxHeight, 1));
    ui->cbLineWithGroup->move(controls.followBoxAt);
    ui->cbLineWithGroup->setVisible(controls.followBoxShown);
}

void GroupLineViewPage::cbLineWithGroupClick()
{
    ui->pbLineWithGroup->update();
}

void GroupLineViewPage::ScrBoxLineWithGroupConstrainedResize()
{
    ui->pbLineWithGroup->update();
}

void GroupLineViewPage::crbLVImediateChangesClick()
{
    model.setImmediateChanges(true);
}

void GroupLineViewPage::crbLVNotImediateChangesClick()
{
    model.setImmediateChanges(false);
}

void GroupLineViewPage::btnCPTakeClick()
{
    model.Commit();
}

void GroupLineViewPage::revealPort(bool input, int number)
{
    const QRegion boxes = view->boxesOf(input, number);
    if (boxes.isEmpty())
        return;
    const QRect first = *boxes.begin();
    ui->ScrBoxLineWithGroup->ensureVisible(first.center().x(), first.center().y(), first.width() / 2 + 60,
                                           first.height() / 2 + 40);
    ui->pbLineWithGroup->markForAMoment(boxes);
}
