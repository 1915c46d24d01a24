// SPDX-License-Identifier: MIT
#include "pages/preset_rename_dialog.h"

#include "ui_preset_rename_dialog.h"

#include "widgets/dialog_frame.h"
#include "wire/preset_name.h"

// The edit holds at most PresetNameMaxLength characters. OK accepts and Cancel rejects, and name()
// keeps the edit's text whichever was pressed.
PresetRenameDialog::PresetRenameDialog(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::PresetRenameDialog>())
{
    // OK is the default button, so Enter in the edit presses it.
    ui->setupUi(this);
    FrameFixedDialog(*this);
    ui->NameEdit->setMaxLength(PresetNameMaxLength);
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

PresetRenameDialog::~PresetRenameDialog() = default;

void PresetRenameDialog::setName(const QString &name)
{
    ui->NameEdit->setText(name);
    // Selecting the seeded text lets the first keystroke replace it rather than append to it.
    ui->NameEdit->selectAll();
}

QString PresetRenameDialog::name() const
{
    return ui->NameEdit->text();
}

void PresetRenameDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs on every show, after the base handler, so a reopened dialog is placed again.
    CentreOnScreen(*this);
}
