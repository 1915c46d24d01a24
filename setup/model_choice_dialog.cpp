// SPDX-License-Identifier: MIT
#include "setup/model_choice_dialog.h"

#include "ui_model_choice_dialog.h"

#include "widgets/dialog_frame.h"

#include <QButtonGroup>
#include <QRadioButton>

// The button group is parented to the dialog, so Qt deletes it with the dialog, and the radio
// buttons it groups are children of bsrgSelect.
ModelChoiceDialog::ModelChoiceDialog(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::ModelChoiceDialog>()), choices(new QButtonGroup(this))
{
    ui->setupUi(this);
    FrameFixedDialog(*this);
    connect(ui->btnResearch, &QPushButton::clicked, this, &ModelChoiceDialog::btnResearchClick);
    connect(ui->btnSkip, &QPushButton::clicked, this, &ModelChoiceDialog::btnSkipClick);
}

ModelChoiceDialog::~ModelChoiceDialog() = default;

void ModelChoiceDialog::setItems(const QStringList &items, int selected)
{
    // Each old button is taken out of the group and deleted, so a second call replaces the list
    // rather than adding to it, and the ids start again at 0.
    for (QAbstractButton *button : choices->buttons()) {
        choices->removeButton(button);
        delete button;
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), ui->bsrgSelect);
        button->setObjectName(QStringLiteral("bsrgSelectItem%1").arg(i));
        ui->bsrgSelectItems->addWidget(button);
        // The id is the item's index, so checkedId() in selectedIndex() gives the index into
        // items, or -1 while no button is checked.
        choices->addButton(button, int(i));
    }
    selectIndex(selected);
}

int ModelChoiceDialog::selectedIndex() const
{
    return choices->checkedId();
}

void ModelChoiceDialog::selectIndex(int index)
{
    // An index with no button, such as -1 or one past the last item, leaves the selection as it
    // was.
    if (QAbstractButton *button = choices->button(index))
        button->setChecked(true);
}

void ModelChoiceDialog::btnResearchClick()
{
    // answered lets callers of isAnswered() tell a close through either button from a close of the
    // window, which ends as Rejected.
    answered = true;
    done(Yes);
}

void ModelChoiceDialog::btnSkipClick()
{
    answered = true;
    done(No);
}

void ModelChoiceDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(*this);
}
