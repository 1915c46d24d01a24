// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class PresetWaitDialog;
}
class QTimer;

// "WAITING...": a gauge that fills in about 1.3 s while the switcher stores or
// recalls a preset. It refuses to close before the gauge is full; replies keep
// being handled while it is shown.
class PresetWaitDialog : public QDialog {
    Q_OBJECT
public:
    explicit PresetWaitDialog(QWidget *parent = nullptr);
    ~PresetWaitDialog() override;

    bool isFinished() const { return finished; }
    int gaugeValue() const;

    // One tick of gaugeTimer: the gauge grows by 4; when full the dialog closes.
    void gaugeTick();

    // Every way out (OK, Escape, close) is refused until the gauge is full.
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::PresetWaitDialog> ui;
    QTimer *gaugeTimer = nullptr;
    bool finished = false;
};
