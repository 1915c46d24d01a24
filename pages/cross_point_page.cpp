// SPDX-License-Identifier: MIT
#include "pages/cross_point_page.h"

#include "ui_cross_point_page.h"

#include "catalogue/matrix_option.h"
#include "render/cross_point_geometry.h"
#include "render/cross_point_painter.h"
#include "render/view_controls.h"
#include "widgets/cross_point_box.h"

#include <QEvent>
#include <QScrollBar>
#include <QTimer>

// The painter is built over the same model the page drives, so the grid draws whatever signal and
// pending routes the radio buttons and Take change in it.
CrossPointPage::CrossPointPage(RoutingModel &model, QWidget *parent)
    : RoutingViewPage(parent),
      ui(std::make_unique<Ui::CrossPointPage>()),
      model(model),
      view(std::make_unique<CrossPointPainter>(model))
{
    ui->setupUi(this);
    // The paint box is handed the painter and the scroll box it sits in; its scroll position is
    // read back later to place headings and port marks.
    ui->pbCrossPoints->attach(view.get(), ui->ScrBoxCrossPoint);

    // One wheel notch or arrow press moves whole cells.
    QScrollBar *horizontal = ui->ScrBoxCrossPoint->horizontalScrollBar();
    QScrollBar *vertical = ui->ScrBoxCrossPoint->verticalScrollBar();
    horizontal->setSingleStep(crosspoint::Cell);
    vertical->setSingleStep(crosspoint::Cell);
    // The headings are drawn relative to the scroll position, so the part in
    // sight must be painted afresh rather than shifted.
    for (QScrollBar *bar : {horizontal, vertical})
        connect(bar, &QScrollBar::valueChanged, ui->pbCrossPoints, qOverload<>(&QWidget::update));
    // Resizes of the scroll box reach this page's eventFilter, which schedules the snap to whole
    // cells.
    ui->ScrBoxCrossPoint->installEventFilter(this);

    connect(ui->crbCPImediateChanges, &QRadioButton::clicked, this, &CrossPointPage::crbLVImediateChangesClick);
    connect(ui->crbCPNotImediateChanges, &QRadioButton::clicked, this, &CrossPointPage::crbLVNotImediateChangesClick);
    connect(ui->crbVideo, &QRadioButton::clicked, this, &CrossPointPage::crbVideoClick);
    connect(ui->crbAudio, &QRadioButton::clicked, this, &CrossPointPage::crbAudioClick);
    connect(ui->crbAV, &QRadioButton::clicked, this, &CrossPointPage::crbAVClick);
    connect(ui->btnCPTake, &QPushButton::clicked, this, &CrossPointPage::btnCPTakeClick);
    setPresetBox(
        {ui->gbCPpreset, ui->cbCPPreset, ui->btnCPRecallPreset, ui->btnCPSavePreset, "btnCPRoutingFile", false});
    // A pointed port is re-emitted as the page's own portPointed signal.
    connect(ui->pbCrossPoints, &CrossPointBox::pointed, this, &CrossPointPage::portPointed);
    // Renamed ports can widen the heading strips, so the box is resized and repainted.
    connect(&model, &RoutingModel::portNamesChanged, this, &CrossPointPage::takePortNames);
}

CrossPointPage::~CrossPointPage() = default;

void CrossPointPage::configure(const MatrixOption &option)
{
    // Kind 0 shows only the audio choice, kind 1 only video, kind 2 all three; any other value
    // leaves the radio buttons and the model's signal as they were.
    switch (option.signalKind) {
    case 0: // audio only
        model.setCrossPointSignal(RouteSignal::Audio);
        ui->crbAudio->setChecked(true);
        for (QWidget *w : {static_cast<QWidget *>(ui->crbVideo), static_cast<QWidget *>(ui->crbAV),
                           static_cast<QWidget *>(ui->shpVideo), static_cast<QWidget *>(ui->shpAV)})
            w->hide();
        break;
    case 1: // video only
        model.setCrossPointSignal(RouteSignal::Video);
        ui->crbVideo->setChecked(true);
        for (QWidget *w : {static_cast<QWidget *>(ui->crbAudio), static_cast<QWidget *>(ui->shpAudio),
                           static_cast<QWidget *>(ui->crbAV), static_cast<QWidget *>(ui->shpAV)})
            w->hide();
        break;
    case 2: // audio and video
        model.setCrossPointSignal(RouteSignal::AV);
        ui->crbAV->setChecked(true);
        for (QWidget *w : {static_cast<QWidget *>(ui->crbAudio), static_cast<QWidget *>(ui->crbVideo),
                           static_cast<QWidget *>(ui->crbAV), static_cast<QWidget *>(ui->shpAudio),
                           static_cast<QWidget *>(ui->shpVideo), static_cast<QWidget *>(ui->shpAV)})
            w->show();
        break;
    default:
        break;
    }

    // The names go to the painter before nameBands is read, so the box size below includes the
    // room those names need.
    view->takePortNames();
    // The size comes from the option's port counts; later renames size from the model's counts
    // instead.
    ui->pbCrossPoints->resize(crosspoint::paintBoxSize(option.inputCount, option.outputCount, view->nameBands()));
}

void CrossPointPage::takePortNames()
{
    view->takePortNames();
    ui->pbCrossPoints->resize(crosspoint::paintBoxSize(model.inputCount(), model.outputCount(), view->nameBands()));
    ui->pbCrossPoints->update();
}

void CrossPointPage::enter()
{
    // setChecked emits no clicked signal, so showing the shared mode here does not write it back
    // to the model.
    if (model.immediateChanges())
        ui->crbCPImediateChanges->setChecked(true);
    else
        ui->crbCPNotImediateChanges->setChecked(true);
}

// The call is queued so that it runs after the scroll box has handled the resize; nothing is
// filtered out, since the base filter decides the return value.
bool CrossPointPage::eventFilter(QObject *watched, QEvent *event)
{
    // After the scroll box has set its new scroll ranges, which run after this filter.
    if (watched == ui->ScrBoxCrossPoint && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &CrossPointPage::ScrBoxCrossPointConstrainedResize, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

// The mode is shared by the three view pages; changing it sends nothing.
void CrossPointPage::crbLVImediateChangesClick()
{
    model.setImmediateChanges(true);
}

void CrossPointPage::crbLVNotImediateChangesClick()
{
    model.setImmediateChanges(false);
}

void CrossPointPage::crbVideoClick()
{
    model.setCrossPointSignal(RouteSignal::Video);
}

void CrossPointPage::crbAudioClick()
{
    model.setCrossPointSignal(RouteSignal::Audio);
}

void CrossPointPage::crbAVClick()
{
    model.setCrossPointSignal(RouteSignal::AV);
}

void CrossPointPage::btnCPTakeClick()
{
    model.Commit();
}

// A resize brings the grid back to whole cells under the headings.
void CrossPointPage::ScrBoxCrossPointConstrainedResize()
{
    ui->pbCrossPoints->update();
    QScrollBar *horizontal = ui->ScrBoxCrossPoint->horizontalScrollBar();
    // Each bar is moved onto a cell boundary, so a partly shown cell is never left at the edge
    // under the headings.
    horizontal->setValue(crosspoint::snapToCell(horizontal->value()));
    QScrollBar *vertical = ui->ScrBoxCrossPoint->verticalScrollBar();
    vertical->setValue(crosspoint::snapToCell(vertical->value()));
}

void CrossPointPage::revealPort(bool input, int number)
{
    // Ports are numbered from 1 up to the model's count; anything outside that range neither
    // scrolls nor marks.
    if (number < 1 || number > (input ? model.inputCount() : model.outputCount()))
        return;
    const crosspoint::NameBands bands = view->nameBands();
    QScrollBar *bar = input ? ui->ScrBoxCrossPoint->verticalScrollBar() : ui->ScrBoxCrossPoint->horizontalScrollBar();
    const QWidget *viewport = ui->ScrBoxCrossPoint->viewport();
    // In sight: right of and below the heading strips.
    const QRect cell = crosspoint::square(input ? 0 : number - 1, input ? number - 1 : 0, bands);
    const int from = bar->value() + (input ? 55 + bands.columnNames : 65 + bands.rowNames);
    const int to = bar->value() + (input ? viewport->height() : viewport->width());
    // Inputs are tested on top and bottom against the vertical range, outputs on left and right
    // against the horizontal one.
    if (input ? cell.top() < from || cell.bottom() >= to : cell.left() < from || cell.right() >= to)
        bar->setValue(crosspoint::Cell * std::max(0, number - 3));
    const QPoint position = ui->pbCrossPoints->scrollPosition();
    // markPort returns the area to repaint; the other kind's number is 0.
    ui->pbCrossPoints->update(view->markPort(input ? number : 0, input ? 0 : number, position.x(), position.y()));
    // The timer is created once and reused; restarting it on each find keeps only the latest mark,
    // and the mark is cleared a set time after the last call.
    if (!markTimer) {
        markTimer = new QTimer(this);
        markTimer->setSingleShot(true);
        markTimer->setInterval(FindMarkMs);
        connect(markTimer, &QTimer::timeout, this, [this] {
            const QPoint at = ui->pbCrossPoints->scrollPosition();
            // Marking port 0, 0 removes the mark, repainting at the scroll position current when
            // the timer fires.
            ui->pbCrossPoints->update(view->markPort(0, 0, at.x(), at.y()));
        });
    }
    markTimer->start();
}
