// SPDX-License-Identifier: MIT
#pragma once

#include "wire/reply_values.h"

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class DateTimePage;
}
class QComboBox;
class CommandSender;
struct MatrixOption;

// "Date/Time": the switcher's clock, read-only, and setting it to the computer's.
class DateTimePage : public QWidget {
    Q_OBJECT
public:
    explicit DateTimePage(CommandSender &command, QWidget *parent = nullptr);
    ~DateTimePage() override;

    // Local time for the calendar, the running clock and Apply; empty means
    // the wall clock. Tests pin it to a known moment.
    void setClock(std::function<QDateTime()> clock);

    // Shows the clock boxes and sets the calendar to today, or the tip when
    // the model has no clock; once, at configuration.
    void configure(const MatrixOption &option);

    void ShowDate(const DateFields &date);
    void ShowTime(const TimeFields &time);

private:
    void btnReadDateClick();
    void btnWriteDateTimeClick();
    void cbxYearChange();
    void dxfClock1Tick();

    // Selects an item the way the operator's box reports it: a selection,
    // even of the item already shown, notifies; an index outside the list
    // selects nothing.
    void selectItem(QComboBox *box, qint64 index);
    QDateTime now() const;

    std::unique_ptr<Ui::DateTimePage> ui;
    CommandSender &command;
    std::function<QDateTime()> clock;
};
