// SPDX-License-Identifier: MIT
#pragma once

#include "wire/reply_values.h"

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class PowerStatusPage;
}
class QLabel;
class StatusShape;
class CommandSender;
struct MatrixOption;

// "Power Status": the system information box and the power, fan and
// temperature areas, each shown in the one variant the model supports.
class PowerStatusPage : public QWidget {
    Q_OBJECT
public:
    explicit PowerStatusPage(CommandSender &command, QWidget *parent = nullptr);
    ~PowerStatusPage() override;

    // Shows one variant per area by the model's panel kinds; once, at configuration.
    void configure(const MatrixOption &option);

    void ShowVoltages(const CaseReadings &readings);
    void ShowFanSpeeds(const CaseReadings &readings);
    void ShowTemperatures(const CaseReadings &readings);

private:
    // The shape and value label of the R, G, B, H and V cases of one five-case box.
    struct CaseRow {
        std::array<StatusShape *, 5> shapes;
        std::array<QLabel *, 5> labels;
    };

    void btnRefreshPowerClick();
    void btnRefreshFanClick();
    void btnRefreshTempClick();

    static void showCases(const CaseRow &row, const CaseReadings &readings, const std::function<QString(float)> &text,
                          const std::function<std::optional<QColor>(float)> &colour);
    static void emptyLabels(const CaseRow &row);

    std::unique_ptr<Ui::PowerStatusPage> ui;
    CommandSender &command;
    CaseRow power;
    CaseRow fans;
    CaseRow temperatures;
};
