// SPDX-License-Identifier: MIT
#include "pages/preset_page.h"

#include "ui_preset_page.h"

#include "catalogue/matrix_option.h"
#include "pages/preset_actions.h"
#include "pages/routing_file_actions.h"
#include "widgets/caption_colour.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace {

// Three columns of buttons with their labels, over 11 row tops. The 32 buttons fill ten full rows
// and two places of the eleventh.
const int ButtonLefts[3] = {48, 256, 462};
const int LabelLefts[3] = {16, 218, 428};
const int RowTops[11] = {33, 79, 125, 171, 217, 264, 310, 356, 402, 448, 495};

const QColor Silver(192, 192, 192);
const QColor Black(0, 0, 0);

} // namespace

// k counts from 1: index % 3 gives the column and index / 3 the row. For example, k = 5 gives
// index 4, so column 1 and row 1, which is QRect(256, 79, 139, 36).
QRect presetpage::buttonGeometry(int k)
{
    const int index = k - 1;
    return QRect(ButtonLefts[index % 3], RowTops[index / 3], 139, 36);
}

QRect presetpage::labelGeometry(int k)
{
    const int index = k - 1;
    // The label sits 6 pixels below its button's top, so k = 5 gives QRect(218, 85, 26, 24).
    return QRect(LabelLefts[index % 3], RowTops[index / 3] + 6, 26, 24);
}

PresetPage::PresetPage(PresetActions &presets, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::PresetPage>()), presets(presets)
{
    ui->setupUi(this);

    for (int k = 1; k <= presetpage::ButtonCount; ++k) {
        // The label shows the preset number from 0, while object names use k from 1.
        auto *label = new QLabel(QString::number(k - 1), ui->PresetGroupBox);
        label->setObjectName(QStringLiteral("lblPreset%1").arg(k));
        label->setGeometry(presetpage::labelGeometry(k));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

        auto *button = new QPushButton(QStringLiteral("None"), ui->PresetGroupBox);
        button->setObjectName(QStringLiteral("btnPreset%1").arg(k));
        // The tag lets eventFilter map a press back to its button's k.
        button->setProperty("tag", k);
        button->setGeometry(presetpage::buttonGeometry(k));
        // Each button stays disabled and silver until configure enables the model's presets.
        button->setEnabled(false);
        SetCaptionColour(button, Silver);
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        // The page watches presses so currentPreset follows the last button pressed.
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, k] { PresetsBtPressExecute(k); });
        connect(button, &QWidget::customContextMenuRequested, this,
                [this, k, button](QPoint at) { showPresetMenu(k, button->mapToGlobal(at)); });
        buttons[k - 1] = button;
    }

    // One menu is shared by all buttons; its actions use currentPreset.
    bsSkinPopupMenu1 = new QMenu(this);
    bsSkinPopupMenu1->setObjectName("bsSkinPopupMenu1");
    QAction *Save1 = bsSkinPopupMenu1->addAction(QStringLiteral("Save"));
    Save1->setObjectName("Save1");
    QAction *Clear1 = bsSkinPopupMenu1->addAction(QStringLiteral("Clear"));
    Clear1->setObjectName("Clear1");
    QAction *Rename1 = bsSkinPopupMenu1->addAction(QStringLiteral("Rename"));
    Rename1->setObjectName("Rename1");
    connect(Save1, &QAction::triggered, this, &PresetPage::Save1Click);
    connect(Clear1, &QAction::triggered, this, &PresetPage::Clear1Click);
    connect(Rename1, &QAction::triggered, this, &PresetPage::Rename1Click);

    // Routing files, in the preset box under the last row of presets, one
    // under each column.
    const char *const routingNames[] = {"btnSaveRouting", "btnLoadRouting", "btnCompareRouting"};
    const char *const routingTexts[] = {"Save routing…", "Load routing…", "Compare with file…"};
    for (int i = 0; i < 3; ++i) {
        routingButtons[i] = new QPushButton(QString::fromUtf8(routingTexts[i]), ui->PresetGroupBox);
        routingButtons[i]->setObjectName(routingNames[i]);
        // A top of 541 puts these buttons below the last row, which ends at 495 + 36 = 531.
        routingButtons[i]->setGeometry(ButtonLefts[i], 541, 139, 28);
    }
}

PresetPage::~PresetPage() = default;

void PresetPage::attachRoutingFiles(RoutingFileActions *files)
{
    // Each file action gets the page's top-level window as its parent.
    connect(routingButtons[0], &QPushButton::clicked, this, [this, files] { files->Save(window()); });
    connect(routingButtons[1], &QPushButton::clicked, this, [this, files] { files->Load(window()); });
    connect(routingButtons[2], &QPushButton::clicked, this, [this, files] { files->Compare(window()); });
}

void PresetPage::configure(const MatrixOption &option)
{
    // Presets beyond 32 have no button. Buttons are only enabled here, never disabled again.
    for (int k = 1; k <= std::min(option.presetCount, presetpage::ButtonCount); ++k) {
        buttons[k - 1]->setEnabled(true);
        SetCaptionColour(buttons[k - 1], Black);
    }
}

bool PresetPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // Objects without the tag read as 0 and are ignored; the identity check limits this to the
        // page's own buttons.
        const int k = watched->property("tag").toInt();
        if (k >= 1 && k <= presetpage::ButtonCount && buttons[k - 1] == watched)
            btnPreset1MouseDown(k);
    }
    // The event is passed on, so the button still gets its press and click.
    return QWidget::eventFilter(watched, event);
}

void PresetPage::showPresetName(int index, const QString &name)
{
    if (index >= 0 && index < presetpage::ButtonCount)
        buttons[std::size_t(index)]->setText(name);
}

void PresetPage::btnPreset1MouseDown(int k)
{
    currentPreset = k - 1;
}

void PresetPage::PresetsBtPressExecute(int k)
{
    // A click from the keyboard comes without a mouse press: it recalls the focused button's preset.
    currentPreset = k - 1;
    // k is at least 1 here, so Recall always receives a preset number of 0 or more.
    presets.Recall(currentPreset, window());
}

void PresetPage::showPresetMenu(int k, QPoint at)
{
    // The menu key opens the menu without a mouse press; it acts on the button it was opened on.
    currentPreset = k - 1;
    bsSkinPopupMenu1->popup(at);
}

void PresetPage::Save1Click()
{
    presets.Save(currentPreset, window());
}

void PresetPage::Clear1Click()
{
    presets.Clear(currentPreset, window());
}

void PresetPage::Rename1Click()
{
    const int k = currentPreset + 1;
    // The range check keeps the index into buttons valid.
    if (k < 1 || k > presetpage::ButtonCount)
        return;
    // The button's current caption prefills the rename dialog.
    presets.Rename(currentPreset, buttons[k - 1]->text(), window());
}
