// SPDX-License-Identifier: MIT
#include "pages/preset_wait_dialog.h"

#include "ui_preset_wait_dialog.h"

#include "widgets/dialog_frame.h"

#include <QCloseEvent>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int TickMs = 100;
// Each TickMs tick adds Step, capped at the gauge's maximum. A gauge from 0 to maximum M is full
// after ceil(M/4) ticks: for example, M = 40 gives 10 ticks, or 1 s.
constexpr int Step = 4;

} // namespace

PresetWaitDialog::PresetWaitDialog(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::PresetWaitDialog>())
{
    ui->setupUi(this);
    FrameFixedDialog(*this);
    gaugeTimer = new QTimer(this);
    gaugeTimer->setObjectName("Timer1");
    gaugeTimer->setInterval(TickMs);
    connect(gaugeTimer, &QTimer::timeout, this, &PresetWaitDialog::gaugeTick);
    // The timer runs from construction, not from the first show.
    gaugeTimer->start();
}

PresetWaitDialog::~PresetWaitDialog() = default;

int PresetWaitDialog::gaugeValue() const
{
    return ui->bsSkinGauge1->value();
}

void PresetWaitDialog::gaugeTick()
{
    QProgressBar *gauge = ui->bsSkinGauge1;
    gauge->setValue(std::min(gauge->value() + Step, gauge->maximum()));
    if (gauge->value() >= gauge->maximum() && !finished) {
        // finished is set before accept() because the overridden done() refuses while it is false.
        finished = true;
        gaugeTimer->stop();
        accept();
    }
}

void PresetWaitDialog::done(int result)
{
    if (finished)
        QDialog::done(result);
}

void PresetWaitDialog::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open, so the title bar's close does nothing until the
    // gauge is full.
    if (finished)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void PresetWaitDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(*this);
}
