/*
 * Shows a gauge that a 100 ms timer, started in the constructor, raises by 4 per tick up to its
 * maximum. The tick that fills the gauge sets finished, stops the timer and accepts. Until then
 * done() and closeEvent refuse, so accept, reject and closing the window have no effect.
 */
#include "pages/progress_form.h"

#include "ui_progress_form.h"

#include "widgets/dialog_frame.h"

#include <QCloseEvent>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int TickMs = 100;
constexpr int Step = 4;

} // namespace

TProgressForm::TProgressForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TProgressForm>())
{
    ui->setupUi(this);
    FrameFixedDialog(*this);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(TickMs);
    connect(Timer1, &QTimer::timeout, this, &TProgressForm::Timer1Timer);
    Timer1->start();
}

TProgressForm::~TProgressForm() = default;

int TProgressForm::gaugeValue() const
{
    return ui->bsSkinGauge1->value();
}

void TProgressForm::Timer1Timer()
{
    QProgressBar *gauge = ui->bsSkinGauge1;
    gauge->setValue(std::min(gauge->value() + Step, gauge->maximum()));
    if (gauge->value() >= gauge->maximum() && !finished) {
        // finished goes true before accept(), which done() would otherwise refuse.
        finished = true;
        Timer1->stop();
        accept();
    }
}

void TProgressForm::done(int result)
{
    if (finished)
        QDialog::done(result);
}

void TProgressForm::closeEvent(QCloseEvent *event)
{
    if (finished)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void TProgressForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(*this);
}
