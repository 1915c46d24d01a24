// SPDX-License-Identifier: MIT
#include "pages/power_status_page.h"

#include "ui_power_status_page.h"

#include "base/string_table.h"
#include "catalogue/matrix_option.h"
#include "console/command_sender.h"
#include "widgets/status_shape.h"

#include <QPushButton>

namespace {

const QColor Green(0, 255, 0);
const QColor Red(255, 0, 0);
const QColor Orange(255, 128, 0);
const QColor Yellow(255, 255, 0);
const QColor Silver(192, 192, 192);

constexpr int NotInstalledText = 29;

// Shows the variant of one area that the model's panel kind selects: 5 five
// cases, 1 a single reading, anything else the box that says it is absent.
void showVariant(int panelKind, QWidget *fiveCases, QWidget *singleReading, QWidget *absent)
{
    fiveCases->setVisible(panelKind == 5);
    singleReading->setVisible(panelKind == 1);
    absent->setVisible(panelKind != 5 && panelKind != 1);
}

QColor temperatureColour(float degrees)
{
    if (degrees < 30)
        return Green;
    if (degrees < 40)
        return Orange;
    if (degrees < 50)
        return Yellow;
    return Red;
}

} // namespace

PowerStatusPage::PowerStatusPage(CommandSender &command, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::PowerStatusPage>()), command(command)
{
    ui->setupUi(this);
    power = {{ui->shpRCasePower, ui->shpGCasePower, ui->shpBCasePower, ui->shpHCasePower, ui->shpVCasePower},
             {ui->lblRCasePower, ui->lblGCasePower, ui->lblBCasePower, ui->lblHCasePower, ui->lblVCasePower}};
    fans = {{ui->shpRCaseFan, ui->shpGCaseFan, ui->shpBCaseFan, ui->shpHCaseFan, ui->shpVCaseFan},
            {ui->lblRCaseFan, ui->lblGCaseFan, ui->lblBCaseFan, ui->lblHCaseFan, ui->lblVCaseFan}};
    temperatures = {{ui->shpRCaseTemp, ui->shpGCaseTemp, ui->shpBCaseTemp, ui->shpHCaseTemp, ui->shpVCaseTemp},
                    {ui->lblRCaseTemp, ui->lblGCaseTemp, ui->lblBCaseTemp, ui->lblHCaseTemp, ui->lblVCaseTemp}};

    // Each area's two Refresh buttons share one handler.
    for (QPushButton *b : {ui->btnRefreshPower, ui->bsSkinButton7})
        connect(b, &QPushButton::clicked, this, &PowerStatusPage::btnRefreshPowerClick);
    for (QPushButton *b : {ui->btnRefreshFan, ui->bsSkinButton8})
        connect(b, &QPushButton::clicked, this, &PowerStatusPage::btnRefreshFanClick);
    for (QPushButton *b : {ui->btnRefreshTemp, ui->bsSkinButton1})
        connect(b, &QPushButton::clicked, this, &PowerStatusPage::btnRefreshTempClick);
}

PowerStatusPage::~PowerStatusPage() = default;

void PowerStatusPage::configure(const MatrixOption &option)
{
    showVariant(option.powerPanel, ui->bsgPower, ui->bsgPower1, ui->bsgPower0);
    showVariant(option.fanPanel, ui->bsgFan, ui->bsgFan1, ui->bsgFan0);
    showVariant(option.tempPanel, ui->bsgTemp, ui->bsgTemp1, ui->bsgTemp0);
}

// A reading of exactly 0 means the case is not installed: "Not Install" on a
// silver lamp. Any other reading shows as text, and the lamp takes the colour
// for it, or keeps its own when there is none.
void PowerStatusPage::showCases(const CaseRow &row, const CaseReadings &readings,
                                const std::function<QString(float)> &text,
                                const std::function<std::optional<QColor>(float)> &colour)
{
    for (int c = 0; c < 5; ++c) {
        const float v = readings.values[c];
        if (v == 0) {
            row.labels[c]->setText(LoadStr(NotInstalledText));
            row.shapes[c]->setBrushColor(Silver);
            continue;
        }
        row.labels[c]->setText(text(v));
        if (const std::optional<QColor> lamp = colour(v))
            row.shapes[c]->setBrushColor(*lamp);
    }
}

void PowerStatusPage::ShowVoltages(const CaseReadings &readings)
{
    showCases(
        power, readings, [](float v) { return QString::asprintf("%1.2fVolts", v); },
        [](float v) { return v >= 4.5f && v < 5.0f ? Green : Red; });
}

// A fan's speed leaves its lamp as it was: only a missing fan changes it.
void PowerStatusPage::ShowFanSpeeds(const CaseReadings &readings)
{
    showCases(
        fans, readings, [](float v) { return QString::asprintf("%2.1fKrps", v); },
        [](float) { return std::optional<QColor>(); });
}

void PowerStatusPage::ShowTemperatures(const CaseReadings &readings)
{
    showCases(
        temperatures, readings, [](float v) { return QString::asprintf("%2.1f", v) + QStringLiteral(" \u00B0C"); },
        temperatureColour);
}

void PowerStatusPage::emptyLabels(const CaseRow &row)
{
    for (QLabel *label : row.labels)
        label->clear();
}

// Refresh empties the values first, so a query left unanswered shows as empty.
void PowerStatusPage::btnRefreshPowerClick()
{
    emptyLabels(power);
    command.QueryVoltage();
}

void PowerStatusPage::btnRefreshFanClick()
{
    emptyLabels(fans);
    command.QueryFan();
}

void PowerStatusPage::btnRefreshTempClick()
{
    emptyLabels(temperatures);
    command.QueryTemperature();
}
