// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class PresetNumberDialog;
}

// "PRESET CHOOSE": picks the preset number a routing is saved under.
class PresetNumberDialog : public QDialog {
    Q_OBJECT
public:
    explicit PresetNumberDialog(QWidget *parent = nullptr);
    ~PresetNumberDialog() override;

    // Offers the numbers 0 … count - 1 and selects one (-1: none).
    void offerNumbers(int count, int selected);
    // The number chosen, -1 when none is.
    int chosenNumber() const;
    void chooseNumber(int number);

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::PresetNumberDialog> ui;
};
