/*
 * A modal choice among radio buttons, one for each item, is closed by one of two buttons with the
 * result Yes or No. Either button also records that an answer was given. setItems replaces the
 * buttons and gives each one its item's index as its id, so selectedIndex() reports the chosen
 * index, or -1 when none is chosen.
 */
#include "setup/select_matrix_form.h"

#include "ui_select_matrix_form.h"

#include "widgets/dialog_frame.h"

#include <QButtonGroup>
#include <QRadioButton>

TFrmSelectMatrix::TFrmSelectMatrix(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFrmSelectMatrix>()), choices(new QButtonGroup(this))
{
    ui->setupUi(this);
    FrameFixedDialog(*this);
    connect(ui->btnResearch, &QPushButton::clicked, this, &TFrmSelectMatrix::btnResearchClick);
    connect(ui->btnSkip, &QPushButton::clicked, this, &TFrmSelectMatrix::btnSkipClick);
}

TFrmSelectMatrix::~TFrmSelectMatrix() = default;

void TFrmSelectMatrix::setItems(const QStringList &items, int selected)
{
    // The old buttons are removed and deleted, so the ids start again at 0.
    for (QAbstractButton *button : choices->buttons()) {
        choices->removeButton(button);
        delete button;
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), ui->bsrgSelect);
        button->setObjectName(QStringLiteral("bsrgSelectItem%1").arg(i));
        ui->bsrgSelectItems->addWidget(button);
        choices->addButton(button, int(i));
    }
    selectIndex(selected);
}

int TFrmSelectMatrix::selectedIndex() const
{
    return choices->checkedId();
}

void TFrmSelectMatrix::selectIndex(int index)
{
    // An index with no button leaves the selection unchanged.
    if (QAbstractButton *button = choices->button(index))
        button->setChecked(true);
}

void TFrmSelectMatrix::btnResearchClick()
{
    answered = true;
    done(Yes);
}

void TFrmSelectMatrix::btnSkipClick()
{
    answered = true;
    done(No);
}

void TFrmSelectMatrix::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(*this);
}
