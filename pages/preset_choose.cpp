/*
 * A modal dialog that lists the preset numbers 0 to count - 1 in a combo box and reports the
 * chosen one as its index. OK accepts, Cancel rejects, and the dialog centres itself on screen
 * each time it is shown.
 */
#include "pages/preset_choose.h"

#include "ui_preset_choose.h"

#include "widgets/dialog_frame.h"

TPresetChoose::TPresetChoose(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TPresetChoose>())
{
    ui->setupUi(this);
    FrameFixedDialog(*this);
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TPresetChoose::~TPresetChoose() = default;

void TPresetChoose::offerNumbers(int count, int selected)
{
    ui->cbPresetNum->clear();
    for (int number = 0; number < count; ++number)
        ui->cbPresetNum->addItem(QString::number(number));
    chooseNumber(selected);
}

int TPresetChoose::chosenNumber() const
{
    // Items are added in order from 0, so the index is the number; -1 when nothing is chosen.
    return ui->cbPresetNum->currentIndex();
}

void TPresetChoose::chooseNumber(int number)
{
    // A number outside the list clears the selection instead of keeping the old one.
    ui->cbPresetNum->setCurrentIndex(number >= 0 && number < ui->cbPresetNum->count() ? number : -1);
}

void TPresetChoose::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(*this);
}
