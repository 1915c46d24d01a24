// SPDX-License-Identifier: MIT
#include "pages/preset_actions.h"

#include "base/string_table.h"
#include "base/user_prompt.h"
#include "catalogue/matrix_option.h"
#include "console/command_sender.h"
#include "console/routing_model.h"
#include "pages/preset_number_dialog.h"
#include "pages/preset_rename_dialog.h"
#include "pages/preset_wait_dialog.h"
#include "widgets/dialog_seam.h"
#include "wire/preset_name.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPointer>

// Before configuration the model has no option, so there are no presets.
int PresetActions::presetCount() const
{
    return model.option() ? model.option()->presetCount : 0;
}

void PresetActions::Recall(int number, QWidget *parent)
{
    // A negative number means no preset is chosen.
    if (number < 0)
        return;
    // Held changes would otherwise be mixed into the recalled routing at the next Take.
    model.DiscardPending();
    // The status query lets the model learn the routing the recalled preset brought.
    command.RecallPreset(number);
    command.QueryStatus();
    // Blocks modally until the wait dialog's gauge is full.
    WaitForSwitcher(parent);
}

void PresetActions::Save(int number, QWidget *parent)
{
    if (number < 0)
        return;
    command.SavePreset(number);
    WaitAfterCommands(parent);
}

void PresetActions::Clear(int number, QWidget *parent)
{
    if (number < 0)
        return;
    command.ClearPreset(number);
    WaitAfterCommands(parent);
}

void PresetActions::SaveAs(int selected, bool wait, QWidget *parent)
{
    // The dialog is scoped so that it is gone before any command is sent.
    int chosen = -1;
    {
        PresetNumberDialog dialog(parent);
        dialog.offerNumbers(presetCount(), selected);
        if (DialogSeam::instance().exec(dialog) != QDialog::Accepted)
            return;
        chosen = dialog.chosenNumber();
    }
    // chosenNumber is -1 when the list offered no number, e.g. when the preset count is 0.
    if (chosen < 0)
        return;
    command.SavePreset(chosen);
    if (wait)
        WaitAfterCommands(parent);
}

void PresetActions::Rename(int number, const QString &currentName, QWidget *parent)
{
    if (number < 0)
        return;
    QString name;
    {
        PresetRenameDialog dialog(parent);
        dialog.setName(currentName);
        if (DialogSeam::instance().exec(dialog) != QDialog::Accepted)
            return;
        name = dialog.name();
    }
    // An empty problem text means the protocol can carry the name.
    const QString problem = PresetNameProblem(name);
    if (!problem.isEmpty()) {
        UserPrompt::instance().inform(problem);
        return;
    }
    command.SetPresetName(number, name);
    // Asking back shows the name the switcher actually stored.
    command.QueryPresetName(number);
}

void PresetActions::WaitAfterCommands(QWidget *parent)
{
    // The dialog follows the command's own wait, as it always has.
    command.then([parent = QPointer<QWidget>(parent)] {
        // The QPointer becomes null if the parent is destroyed before the callback runs; the
        // dialog is then skipped.
        if (parent)
            WaitForSwitcher(parent);
    });
}

void PresetActions::WaitForSwitcher(QWidget *parent)
{
    PresetWaitDialog dialog(parent);
    DialogSeam::instance().exec(dialog);
}

void PresetActions::FillPresetList(QComboBox *list, QAbstractButton *recall, QAbstractButton *saveAs, int presetCount)
{
    list->clear();
    // Each item is string 19 of the string table followed by the preset number, counting from 0.
    for (int number = 0; number < presetCount; ++number)
        list->addItem(LoadStr(19) + QString::number(number));
    // With no presets nothing is selected, so no stale choice remains.
    list->setCurrentIndex(presetCount > 0 ? 0 : -1);
    recall->setEnabled(presetCount > 0);
    saveAs->setEnabled(presetCount > 0);
}
