// SPDX-License-Identifier: MIT
#include "pages/date_time_page.h"

#include "ui_date_time_page.h"

#include "catalogue/matrix_option.h"
#include "console/command_sender.h"

#include <QTimer>

namespace {

constexpr int FirstYear = 2000;
constexpr int LastYear = 2099;

// first ... last, at least two digits each ("00", "2000").
QStringList numberItems(int first, int last)
{
    QStringList items;
    for (int n = first; n <= last; ++n)
        items << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return items;
}

} // namespace

DateTimePage::DateTimePage(CommandSender &command, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::DateTimePage>()), command(command)
{
    ui->setupUi(this);

    ui->cbxYear->addItems(numberItems(FirstYear, LastYear));
    ui->cbxMonth->addItems(numberItems(1, 12));
    ui->cbxDay->addItems(numberItems(1, 31));
    ui->cbxHour->addItems(numberItems(0, 23));
    ui->cbxMinute->addItems(numberItems(0, 59));
    ui->cbxSecond->addItems(numberItems(0, 59));

    // The boxes are disabled: only the program changes them.
    for (QComboBox *box : {ui->cbxYear, ui->cbxMonth})
        connect(box, &QComboBox::currentIndexChanged, this, &DateTimePage::cbxYearChange);
    connect(ui->btnReadDate, &QPushButton::clicked, this, &DateTimePage::btnReadDateClick);
    connect(ui->btnWriteDateTime, &QPushButton::clicked, this, &DateTimePage::btnWriteDateTimeClick);

    auto *clockTimer = new QTimer(this);
    clockTimer->setInterval(1000);
    connect(clockTimer, &QTimer::timeout, this, &DateTimePage::dxfClock1Tick);
    clockTimer->start();
    dxfClock1Tick();
}

DateTimePage::~DateTimePage() = default;

void DateTimePage::setClock(std::function<QDateTime()> clock)
{
    this->clock = std::move(clock);
    dxfClock1Tick();
}

QDateTime DateTimePage::now() const
{
    return clock ? clock() : QDateTime::currentDateTime();
}

void DateTimePage::configure(const MatrixOption &option)
{
    ui->bsgDate->setVisible(option.hasClock);
    ui->bsgDateTime->setVisible(option.hasClock);
    ui->bsgDateTimeFail->setVisible(!option.hasClock);
    if (option.hasClock)
        ui->MonthCalendar1->setSelectedDate(now().date());
}

void DateTimePage::selectItem(QComboBox *box, qint64 index)
{
    if (index < 0 || index >= box->count())
        return;
    if (box->currentIndex() == index) {
        // Qt reports only a change of index; the day list is rebuilt all the same.
        if (box == ui->cbxYear || box == ui->cbxMonth)
            cbxYearChange();
        return;
    }
    box->setCurrentIndex(int(index));
}

// The year and month boxes first: each rebuilds the day list before the day is chosen.
void DateTimePage::ShowDate(const DateFields &date)
{
    selectItem(ui->cbxYear, qint64(date.year) - FirstYear);
    selectItem(ui->cbxMonth, qint64(date.month) - 1);
    selectItem(ui->cbxDay, qint64(date.day) - 1);
}

void DateTimePage::ShowTime(const TimeFields &time)
{
    selectItem(ui->cbxHour, time.hour);
    selectItem(ui->cbxMinute, time.minute);
    selectItem(ui->cbxSecond, time.second);
}

void DateTimePage::cbxYearChange()
{
    const int month = ui->cbxMonth->currentIndex() + 1;
    if (month < 1)
        return;
    // Within the list (2000 ... 2099) a leap year is one divisible by 4.
    const int days = QDate(FirstYear + ui->cbxYear->currentIndex(), month, 1).daysInMonth();
    ui->cbxDay->clear();
    ui->cbxDay->addItems(numberItems(1, days));
    ui->cbxDay->setCurrentIndex(0);
}

// A query left unanswered leaves the boxes on their first items.
void DateTimePage::btnReadDateClick()
{
    for (QComboBox *box : {ui->cbxYear, ui->cbxMonth, ui->cbxDay, ui->cbxHour, ui->cbxMinute, ui->cbxSecond})
        selectItem(box, 0);
    command.QueryDate();
    command.QueryTime();
}

// Sets the switcher's clock to the computer's, then reads it back.
void DateTimePage::btnWriteDateTimeClick()
{
    const QDateTime moment = now();
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Monday is 1 and Sunday 7, as the switcher counts.
    command.SetDate(
        QStringLiteral("%1,%2,%3,%4;").arg(date.year()).arg(date.month()).arg(date.day()).arg(date.dayOfWeek()));
    command.SetTime(QStringLiteral("%1,%2,%3,24;")
                        .arg(time.hour(), 2, 10, QLatin1Char('0'))
                        .arg(time.minute(), 2, 10, QLatin1Char('0'))
                        .arg(time.second(), 2, 10, QLatin1Char('0')));
    command.QueryDate();
    command.QueryTime();
}

void DateTimePage::dxfClock1Tick()
{
    ui->dxfClock1->setText(now().time().toString(QStringLiteral("hh:mm:ss")));
}
