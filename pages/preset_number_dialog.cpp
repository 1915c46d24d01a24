// SPDX-License-Identifier: MIT
#include "pages/preset_number_dialog.h"

#include "ui_preset_number_dialog.h"

#include "widgets/dialog_frame.h"

PresetNumberDialog::PresetNumberDialog(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::PresetNumberDialog>())
{
    ui->setupUi(this);
    FrameFixedDialog(*this);
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

PresetNumberDialog::~PresetNumberDialog() = default;

// Clears the list first, so offering numbers again replaces the earlier ones.
void PresetNumberDialog::offerNumbers(int count, int selected)
{
    ui->cbPresetNum->clear();
    for (int number = 0; number < count; ++number)
        ui->cbPresetNum->addItem(QString::number(number));
    chooseNumber(selected);
}

int PresetNumberDialog::chosenNumber() const
{
    // Items run 0, 1, 2 … in order, so the combo index is the preset number itself; -1 when the
    // list is empty or nothing is chosen.
    return ui->cbPresetNum->currentIndex();
}

void PresetNumberDialog::chooseNumber(int number)
{
    // An out-of-range number, such as 40 in a list of 32, leaves nothing selected rather than the
    // previous choice.
    ui->cbPresetNum->setCurrentIndex(number >= 0 && number < ui->cbPresetNum->count() ? number : -1);
}

void PresetNumberDialog::showEvent(QShowEvent *event)
{
    // The base handling runs first, and the dialog is then centred on every show.
    QDialog::showEvent(event);
    CentreOnScreen(*this);
}
