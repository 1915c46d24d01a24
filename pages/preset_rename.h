#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TPresetRename;
}

// "PRESET RENAME": asks for a preset's new name; Enter in the edit presses OK.
class TPresetRename : public QDialog {
    Q_OBJECT
public:
    explicit TPresetRename(QWidget *parent = nullptr);
    ~TPresetRename() override;

    void setName(const QString &name);
    QString name() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TPresetRename> ui;
};
