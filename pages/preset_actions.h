// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QAbstractButton;
class QComboBox;
class QWidget;
class RoutingModel;
class CommandSender;

// What the console does with the switcher's presets, shared by the global
// preset page and the preset boxes of the three routing views. The modal
// dialogs go through the dialog seam.
class PresetActions {
public:
    PresetActions(RoutingModel &model, CommandSender &command) : model(model), command(command) {}

    // The model's preset count; 0 before configuration.
    int presetCount() const;

    // Drops the changes held for Take, recalls the preset and asks for the
    // routing it brings, then waits. A negative number (no preset chosen)
    // sends nothing: no switcher knows preset -1.
    void Recall(int number, QWidget *parent);
    // Saves the routing in force under the number, then waits.
    void Save(int number, QWidget *parent);
    // Erases the preset, then waits; the switcher's report fetches its new name.
    void Clear(int number, QWidget *parent);
    // Asks for a number (PresetNumberDialog, `selected` chosen) and saves under it;
    // waits afterwards only when `wait` is set. Cancel, or no number, sends nothing.
    void SaveAs(int selected, bool wait, QWidget *parent);
    // Asks for a new name (PresetRenameDialog, prefilled with `currentName`), sends
    // it and asks the switcher for the name it kept. A name the protocol
    // cannot carry is refused with a message and nothing is sent.
    void Rename(int number, const QString &currentName, QWidget *parent);

    // The wait dialog, shown modally until its gauge is full.
    static void WaitForSwitcher(QWidget *parent);

    // A view's preset list: "Preset0" … for every preset, the first chosen;
    // Recall and Save as only where there is a preset to act on.
    static void FillPresetList(QComboBox *list, QAbstractButton *recall, QAbstractButton *saveAs, int presetCount);

private:
    // The wait dialog once what is queued so far has left and its waits are over.
    void WaitAfterCommands(QWidget *parent);

    RoutingModel &model;
    CommandSender &command;
};
