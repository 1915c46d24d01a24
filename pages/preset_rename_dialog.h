// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class PresetRenameDialog;
}

// "PRESET RENAME": asks for a preset's new name; Enter in the edit presses OK.
class PresetRenameDialog : public QDialog {
    Q_OBJECT
public:
    explicit PresetRenameDialog(QWidget *parent = nullptr);
    ~PresetRenameDialog() override;

    void setName(const QString &name);
    QString name() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::PresetRenameDialog> ui;
};
