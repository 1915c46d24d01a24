// SPDX-License-Identifier: MIT
#include "pages/limit_temperature_page.h"

#include "ui_limit_temperature_page.h"

#include "catalogue/matrix_option.h"
#include "console/command_sender.h"

namespace {

// Items 0 … 33; the last, index 33, shows 10 × 33 − 90 = 240 minutes.
constexpr int BacklightItems = 34;
// The ceiling list runs 30 … 85 °C, which is 56 items, so an item's index is its degrees less
// LowestCeiling.
constexpr int LowestCeiling = 30;
constexpr int HighestCeiling = 85;

// Selects the item, or nothing (the box keeps its text) when the list has no such item.
void selectItem(QComboBox *box, qint64 index)
{
    // A value with no item leaves the current selection as it is, for example the -1 from
    // BacklightItemOfMinutes.
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(int(index));
}

} // namespace

int BacklightMinutesOfItem(int index)
{
    // Indexes 0 … 10 are that many minutes; after that each step is ten minutes, so 11 gives 20
    // and 12 gives 30.
    return index <= 10 ? index : 10 * index - 90;
}

int BacklightItemOfMinutes(int minutes)
{
    // The inverse of BacklightMinutesOfItem: 20 gives 11 and 240 gives 33. 25 also gives 11, so
    // minutes between steps fall to the step below. 250 (item 34) and any negative count give -1.
    const int index = minutes <= 10 ? minutes : minutes / 10 + 9;
    return index >= 0 && index < BacklightItems ? index : -1;
}

LimitTemperaturePage::LimitTemperaturePage(CommandSender &command, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::LimitTemperaturePage>()), command(command)
{
    ui->setupUi(this);
    for (int i = 0; i < BacklightItems; ++i)
        ui->cbBacklightTime->addItem(QString::number(BacklightMinutesOfItem(i)) + QStringLiteral(" minute"));
    for (int degrees = LowestCeiling; degrees <= HighestCeiling; ++degrees)
        ui->cbTemp->addItem(QString::number(degrees) + QStringLiteral(" \u00B0C "));

    connect(ui->btnBellOn, &QPushButton::clicked, this, &LimitTemperaturePage::btnBellOnClick);
    connect(ui->btnBellOff, &QPushButton::clicked, this, &LimitTemperaturePage::btnBellOffClick);
    connect(ui->btnReadBacklightTime, &QPushButton::clicked, this, &LimitTemperaturePage::btnReadBacklightTimeClick);
    connect(ui->btnWriteBacklightTime, &QPushButton::clicked, this, &LimitTemperaturePage::btnWriteBacklightTimeClick);
    connect(ui->btnReadLimitTemp, &QPushButton::clicked, this, &LimitTemperaturePage::btnReadLimitTempClick);
    connect(ui->btnWriteLimitTemp, &QPushButton::clicked, this, &LimitTemperaturePage::btnWriteLimitTempClick);
}

LimitTemperaturePage::~LimitTemperaturePage() = default;

void LimitTemperaturePage::configure(const MatrixOption &option)
{
    // Exactly one of the ceiling box and its tip is visible.
    ui->bsgLimitTemp->setVisible(option.hasLimitTemp);
    ui->bsgLimitTempFail->setVisible(!option.hasLimitTemp);
}

void LimitTemperaturePage::ShowBacklightTime(int minutes)
{
    selectItem(ui->cbBacklightTime, BacklightItemOfMinutes(minutes));
}

void LimitTemperaturePage::ShowLimitTemperature(int degrees)
{
    // Subtracting in 64 bits keeps an extreme degree value from overflowing before selectItem's
    // range check; 30 °C selects item 0.
    selectItem(ui->cbTemp, qint64(degrees) - LowestCeiling);
}

void LimitTemperaturePage::btnBellOnClick()
{
    command.BellOn();
}

void LimitTemperaturePage::btnBellOffClick()
{
    command.BellOff();
}

// The Read buttons show the first item until the reply comes, and keep it if none does.
void LimitTemperaturePage::btnReadBacklightTimeClick()
{
    ui->cbBacklightTime->setCurrentIndex(0);
    command.QueryBacklightTime();
}

void LimitTemperaturePage::btnWriteBacklightTimeClick()
{
    const int index = ui->cbBacklightTime->currentIndex();
    // currentIndex is -1 when nothing is selected, and then no command is sent.
    if (index >= 0)
        command.SetBacklightTime(BacklightMinutesOfItem(index));
}

void LimitTemperaturePage::btnReadLimitTempClick()
{
    ui->cbTemp->setCurrentIndex(0);
    command.QueryLimitTemperature();
}

void LimitTemperaturePage::btnWriteLimitTempClick()
{
    const int index = ui->cbTemp->currentIndex();
    // Item 0 sends 30 °C and item 55 sends 85 °C.
    if (index >= 0)
        command.SetLimitTemperature(LowestCeiling + index);
}
