// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

class QButtonGroup;

namespace Ui {
class ModelChoiceDialog;
}

// After a successful device search: which of the catalogue's models that
// answer alike the switcher is. "Yes" takes the selected one, "No" goes to
// the connection options; closing it without an answer ends the program.
class ModelChoiceDialog : public QDialog {
    Q_OBJECT
public:
    // The dialog's results besides Rejected (closed without an answer).
    enum Answer { Yes = 6, No = 7 };

    explicit ModelChoiceDialog(QWidget *parent = nullptr);
    ~ModelChoiceDialog() override;

    // One radio button per item in bsrgSelect; selects the one at selected.
    void setItems(const QStringList &items, int selected);
    // The selected item, -1 when none is.
    int selectedIndex() const;
    void selectIndex(int index);
    bool isAnswered() const { return answered; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnResearchClick();
    void btnSkipClick();

    std::unique_ptr<Ui::ModelChoiceDialog> ui;
    QButtonGroup *choices;
    bool answered = false;
};
