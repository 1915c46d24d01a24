// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class LimitTemperaturePage;
}
class CommandSender;
struct MatrixOption;

// "Limit Temperature": the buzzer, the LCD backlight time and the ceiling temperature.
class LimitTemperaturePage : public QWidget {
    Q_OBJECT
public:
    explicit LimitTemperaturePage(CommandSender &command, QWidget *parent = nullptr);
    ~LimitTemperaturePage() override;

    // Shows the ceiling box, or its tip when the model has none; once, at configuration.
    void configure(const MatrixOption &option);

    void ShowBacklightTime(int minutes);
    void ShowLimitTemperature(int degrees);

private:
    void btnBellOnClick();
    void btnBellOffClick();
    void btnReadBacklightTimeClick();
    void btnWriteBacklightTimeClick();
    void btnReadLimitTempClick();
    void btnWriteLimitTempClick();

    std::unique_ptr<Ui::LimitTemperaturePage> ui;
    CommandSender &command;
};

// The backlight list: one-minute steps up to 10 minutes, then ten-minute
// steps up to 240. Item index to minutes, and minutes to the item that shows
// them (-1 when no item does).
int BacklightMinutesOfItem(int index);
int BacklightItemOfMinutes(int minutes);
