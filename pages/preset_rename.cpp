/*
 * Runs the preset rename dialog. setName seeds the edit and selects the text, and the
 * PresetNameMaxLength limit cuts any longer name. After OK accepts or Cancel rejects, name()
 * returns the edit's text either way. Every show places the dialog again through CentreOnScreen.
 */
#include "pages/preset_rename.h"

#include "ui_preset_rename.h"

#include "widgets/dialog_frame.h"
#include "wire/preset_name.h"

TPresetRename::TPresetRename(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TPresetRename>())
{
    // OK is the default button, so Enter in the edit presses it.
    ui->setupUi(this);
    FrameFixedDialog(*this);
    ui->NameEdit->setMaxLength(PresetNameMaxLength);
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TPresetRename::~TPresetRename() = default;

void TPresetRename::setName(const QString &name)
{
    ui->NameEdit->setText(name);
    // Selecting all means the first keystroke replaces the seeded name.
    ui->NameEdit->selectAll();
}

QString TPresetRename::name() const
{
    return ui->NameEdit->text();
}

void TPresetRename::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(*this);
}
