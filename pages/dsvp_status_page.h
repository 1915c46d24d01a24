// SPDX-License-Identifier: MIT
#pragma once

#include "wire/reply_values.h"

#include <QWidget>
#include <memory>

namespace Ui {
class DsvpStatusPage;
}
struct MatrixOption;

// "DSVP Status": the timing of the signal on each input, one grid row per input.
class DsvpStatusPage : public QWidget {
    Q_OBJECT
public:
    explicit DsvpStatusPage(QWidget *parent = nullptr);
    ~DsvpStatusPage() override;

    // Shows the grid with a row per input, or the tip when the model has no input timing.
    void configure(const MatrixOption &option);

    void ShowInputTiming(int input, const DsvpRow &row);

private:
    // The grid's rows counting its heading row; row k belongs to input k.
    void setGridRows(int rows);

    std::unique_ptr<Ui::DsvpStatusPage> ui;
};
