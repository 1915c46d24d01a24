// SPDX-License-Identifier: MIT
#include "page_fixtures.h"

#include "pages/date_time_page.h"
#include "pages/limit_temperature_page.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <climits>

namespace {

// The date and time page on a recording command set, with its clock pinned.
struct DatePage : RecordingConsole {
    // The page reads the time only through the clock set in the constructor, so a test that
    // assigns a new value here moves the page's clock from then on; this default is 09:05:03 on 5
    // June 2011.
    QDateTime moment{QDate(2011, 6, 5), QTime(9, 5, 3)};
    // Declared after moment, so moment already exists when the page is built, and the clock lambda
    // installed below can read it.
    DateTimePage page{command};

    DatePage()
    {
        // Installed before any test calls configure, so the calendar and the clock label never see
        // the real system time.
        page.setClock([this] { return moment; });
    }

    // Looks the combo box up by its object name among the page's descendants; the helpers below
    // all go through it.
    QComboBox *box(const char *name) const { return page.findChild<QComboBox *>(name); }
    QString shown(const char *name) const { return box(name)->currentText(); }
    // Year, month, day in that order, matching the QStringList rows the tests compare against.
    QStringList date() const { return {shown("cbxYear"), shown("cbxMonth"), shown("cbxDay")}; }
    QStringList time() const { return {shown("cbxHour"), shown("cbxMinute"), shown("cbxSecond")}; }
    // The text of the last day item, which is the length of the month the day list was last
    // rebuilt for: 31 for January, 28 or 29 for February.
    QString lastDay() const { return box("cbxDay")->itemText(box("cbxDay")->count() - 1); }
    // isVisibleTo(&page) is used because the page is never shown; it reports whether the widget
    // would be visible once the page is.
    bool visible(const char *name) const { return page.findChild<QWidget *>(name)->isVisibleTo(&page); }
};

// Same lookups as DatePage, for the page holding the backlight, buzzer and ceiling temperature
// groups; this page has no clock to pin.
struct SettingsPage : RecordingConsole {
    LimitTemperaturePage page{command};

    QComboBox *box(const char *name) const { return page.findChild<QComboBox *>(name); }
    void click(const char *name) { page.findChild<QPushButton *>(name)->click(); }
    bool visible(const char *name) const { return page.findChild<QWidget *>(name)->isVisibleTo(&page); }
};

// Collects every item text in index order, so a whole list can be compared or joined in one step.
QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

} // namespace

class TestSettingsPages : public QObject {
    Q_OBJECT

private slots:
    // Before any ShowDate or ShowTime, every box sits on item 0 and is disabled, so the user can
    // read the boxes but not pick from them.
    void dateAndTimeBoxesStartOnTheirFirstItems()
    {
        DatePage p;
        QCOMPARE(p.date(), (QStringList{"2000", "01", "01"}));
        QCOMPARE(p.time(), (QStringList{"00", "00", "00"}));
        // 100 items, one per year from 2000 to 2099; a year outside that range has no item to
        // select.
        QCOMPARE(p.box("cbxYear")->count(), 100); // 2000 ... 2099
        QCOMPARE(p.box("cbxYear")->itemText(99), QString("2099"));
        QCOMPARE(items(p.box("cbxMonth")).join(' '), QString("01 02 03 04 05 06 07 08 09 10 11 12"));
        // 31 because the day list starts built for January of 2000.
        QCOMPARE(p.box("cbxDay")->count(), 31);
        QCOMPARE(p.box("cbxHour")->count(), 24);
        QCOMPARE(p.box("cbxMinute")->itemText(59), QString("59"));
        QCOMPARE(p.box("cbxSecond")->count(), 60);
        for (const char *name : {"cbxYear", "cbxMonth", "cbxDay", "cbxHour", "cbxMinute", "cbxSecond"})
            QVERIFY2(!p.box(name)->isEnabled(), name);
    }

    // Each row first shows 9 March 2011 and then the row's date, so a field that keeps its value
    // shows 2011, 03 or 09. The rows show the order ShowDate follows: an unknown year keeps the
    // shown year; a valid month selects the month, rebuilds the day list for that month and
    // selects day 01; a day only replaces that 01 when it exists in the rebuilt list.
    void showDateRebuildsTheDaysOfTheMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("lastDay");

        QTest::newRow("leap day 2012") << 2012 << 2 << 29 << QStringList{"2012", "02", "29"} << "29";
        // Trace: 2013 is selected, month 02 rebuilds the days to 28 and selects 01, and day 29 has
        // no item, so 01 stays.
        QTest::newRow("29 February 2013 is no day: the month change's 01 stays")
            << 2013 << 2 << 29 << QStringList{"2013", "02", "01"} << "28";
        QTest::newRow("2000 is a leap year") << 2000 << 2 << 29 << QStringList{"2000", "02", "29"} << "29";
        QTest::newRow("a year after 2014") << 2026 << 4 << 30 << QStringList{"2026", "04", "30"} << "30";
        QTest::newRow("31 April is no day") << 2026 << 4 << 31 << QStringList{"2026", "04", "01"} << "30";
        QTest::newRow("last year of the list") << 2099 << 12 << 31 << QStringList{"2099", "12", "31"} << "31";
        // 2100 has no item, so 2011 stays; June then gives 30 days and day 1 selects 01.
        QTest::newRow("year outside the list keeps the year shown")
            << 2100 << 6 << 1 << QStringList{"2011", "06", "01"} << "30";
        QTest::newRow("year before the list") << 1999 << 7 << 4 << QStringList{"2011", "07", "04"} << "31";
        // Month 13 has no item, so March stays and its 31 days stay; day 2 is then selected.
        QTest::newRow("month 13 keeps the month shown") << 2012 << 13 << 2 << QStringList{"2012", "03", "02"} << "31";
        QTest::newRow("day 0 keeps the day the month change chose")
            << 2012 << 5 << 0 << QStringList{"2012", "05", "01"} << "31";
        // None of the three values has an item, so all three fields keep 2011-03-09 and the day
        // list stays at March's 31.
        QTest::newRow("extreme numbers select nothing")
            << INT_MIN << INT_MIN << INT_MAX << QStringList{"2011", "03", "09"} << "31";
    }

    void showDateRebuildsTheDaysOfTheMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QStringList, shown);
        QFETCH(QString, lastDay);
        DatePage p;
        // A known starting date makes the kept fields in the rows predictable.
        p.page.ShowDate({2011, 3, 9});
        p.page.ShowDate({year, month, day});
        QCOMPARE(p.date(), shown);
        QCOMPARE(p.lastDay(), lastDay);
    }

    // The day list is rebuilt, and the day reset, even when the year and
    // month shown do not change.
    void sameMonthAgainStillResetsTheDay()
    {
        // Starts on a valid day of February 2013 so the next call keeps the year and month.
        DatePage p;
        p.page.ShowDate({2013, 2, 5});
        // Same year and month, yet the day falls back to 01 because 29 is not in a 28-day
        // February.
        p.page.ShowDate({2013, 2, 29});
        QCOMPARE(p.date(), (QStringList{"2013", "02", "01"}));
        // A valid day replaces the 01.
        p.page.ShowDate({2013, 2, 28});
        QCOMPARE(p.date(), (QStringList{"2013", "02", "28"}));
        // The year alone changes the length of February.
        p.page.ShowDate({2012, 2, 29});
        // Only the year changes, from 2013 to 2012, and February grows to 29 days.
        QCOMPARE(p.lastDay(), QString("29"));
    }

    // Each field is two-digit and is checked on its own; ShowTime does not rebuild any list.
    void showTimeSelectsEachField_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("morning") << 9 << 5 << 3 << QStringList{"09", "05", "03"};
        QTest::newRow("last second of the day") << 23 << 59 << 59 << QStringList{"23", "59", "59"};
        QTest::newRow("midnight") << 0 << 0 << 0 << QStringList{"00", "00", "00"};
        // Hour 24, minute 60 and second -1 are all outside the lists, so each box keeps what
        // 12:34:56 set.
        QTest::newRow("out of range keeps each field") << 24 << 60 << -1 << QStringList{"12", "34", "56"};
    }

    void showTimeSelectsEachField()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(int, second);
        QFETCH(QStringList, shown);
        DatePage p;
        // A known starting time, so a field that keeps its value shows 12, 34 or 56.
        p.page.ShowTime({12, 34, 56});
        p.page.ShowTime({hour, minute, second});
        QCOMPARE(p.time(), shown);
    }

    // The read button clears what an earlier reply left in the boxes before it queries the device
    // again.
    void refreshResetsTheBoxesThenAsks()
    {
        DatePage p;
        p.page.ShowDate({2012, 2, 29});
        p.page.ShowTime({12, 34, 56});
        p.page.findChild<QPushButton *>("btnReadDate")->click();
        QCOMPARE(p.date(), (QStringList{"2000", "01", "01"}));
        // The day list goes back to 31 days for January, not the 29 of the February shown before.
        QCOMPARE(p.lastDay(), QString("31"));
        QCOMPARE(p.time(), (QStringList{"00", "00", "00"}));
        // Exactly two commands, date first, then time; the boxes are filled later from the
        // device's replies.
        QCOMPARE(p.sent.texts, (QStringList{"/:DT;", "/:TM;"}));
    }

    // The write button sends the date, then the time, then reads both back. The date fields are
    // unpadded and end with the weekday as Monday 1 to Sunday 7, which is the numbering
    // QDate::dayOfWeek uses; the time fields are two digits and end with the fixed field 24.
    void applySendsTheComputersClock_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QStringList>("sent");

        // 5 June 2011 is a Sunday, so the weekday field is 7.
        QTest::newRow("a Sunday morning") << QDateTime(QDate(2011, 6, 5), QTime(9, 5, 3))
                                          << QStringList{"/:DT2011,6,5,7;", "/:TM09,05,03,24;", "/:DT;", "/:TM;"};
        QTest::newRow("a Monday evening") << QDateTime(QDate(2011, 6, 6), QTime(23, 59, 59))
                                          << QStringList{"/:DT2011,6,6,1;", "/:TM23,59,59,24;", "/:DT;", "/:TM;"};
        QTest::newRow("a Saturday at midnight")
            << QDateTime(QDate(2026, 12, 19), QTime(0, 0, 0))
            << QStringList{"/:DT2026,12,19,6;", "/:TM00,00,00,24;", "/:DT;", "/:TM;"};
    }

    void applySendsTheComputersClock()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QStringList, sent);
        DatePage p;
        // Changing the fixture's moment before the click changes what the page sends.
        p.moment = moment;
        p.page.findChild<QPushButton *>("btnWriteDateTime")->click();
        QCOMPARE(p.sent.texts, sent);
    }

    void clockBoxesOrTipByModel_data()
    {
        QTest::addColumn<bool>("hasClock");
        QTest::newRow("with a clock") << true;
        QTest::newRow("without a clock") << false;
    }

    // configure shows either the date and time groups or the tip group, never both, depending on
    // option.hasClock.
    void clockBoxesOrTipByModel()
    {
        QFETCH(bool, hasClock);
        DatePage p;
        p.option.hasClock = hasClock;
        // The option is set on the fixture first because configure reads it when it is called.
        p.page.configure(p.option);
        QCOMPARE(p.visible("bsgDate"), hasClock);
        QCOMPARE(p.visible("bsgDateTime"), hasClock);
        QCOMPARE(p.visible("bsgDateTimeFail"), !hasClock);
        // The calendar selects the date the pinned clock gives at configuration, 5 June 2011.
        if (hasClock)
            QCOMPARE(p.page.findChild<QCalendarWidget *>("MonthCalendar1")->selectedDate(), QDate(2011, 6, 5));
    }

    // The calendar shows the day of configuration; the clock keeps running.
    void clockRunsWhileTheCalendarStays()
    {
        // Configuring with a clock starts the label that shows the time.
        DatePage p;
        p.option.hasClock = true;
        p.page.configure(p.option);
        auto *clock = p.page.findChild<QLabel *>("dxfClock1");
        // The label shows the pinned time as HH:mm:ss right after configure.
        QCOMPARE(clock->text(), QString("09:05:03"));
        p.moment = QDateTime(QDate(2011, 6, 6), QTime(0, 0, 1));
        // The label is refreshed by the page itself, so the test waits up to 10 s for the new
        // moment to appear instead of calling anything.
        QTRY_COMPARE_WITH_TIMEOUT(clock->text(), QString("00:00:01"), 10000);
        // The calendar keeps the configuration day even though the clock has passed midnight into
        // 6 June.
        QCOMPARE(p.page.findChild<QCalendarWidget *>("MonthCalendar1")->selectedDate(), QDate(2011, 6, 5));
    }

    // The list runs 0 to 10 minutes in steps of one (11 items), then 20 to 240 in steps of ten (23
    // items): 34 items.
    void backlightListStepsByOneThenByTen()
    {
        SettingsPage p;
        const QStringList texts = items(p.box("cbBacklightTime"));
        QCOMPARE(texts.size(), 34);
        QCOMPARE(texts.mid(0, 3), (QStringList{"0 minute", "1 minute", "2 minute"}));
        // Items 9 to 12 show where the step changes: 9, 10, then 20 and 30.
        QCOMPARE(texts.mid(9, 4), (QStringList{"9 minute", "10 minute", "20 minute", "30 minute"}));
        QCOMPARE(texts.last(), QString("240 minute"));
        QCOMPARE(p.box("cbBacklightTime")->currentText(), QString("0 minute"));
        // Each item's minutes lead back to that item.
        for (int i = 0; i < 34; ++i) {
            // BacklightMinutesOfItem gives the minutes of an index, and BacklightItemOfMinutes
            // maps them back; e.g. item 12 is 30 minutes, and 30 minutes is item 12.
            QCOMPARE(texts[i], QString::number(BacklightMinutesOfItem(i)) + " minute");
            QCOMPARE(BacklightItemOfMinutes(BacklightMinutesOfItem(i)), i);
        }
    }

    // Minutes between two items select the lower one, e.g. 25 selects 20 and 239 selects 230.
    // Values from 0 to 249 find an item; anything else keeps the item shown before, which the test
    // sets to 30 minutes.
    void showBacklightTimeSelectsItsItem_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("shown");

        QTest::newRow("5") << 5 << "5 minute";
        QTest::newRow("10, last one-minute step") << 10 << "10 minute";
        QTest::newRow("11 shows 10") << 11 << "10 minute";
        QTest::newRow("20") << 20 << "20 minute";
        QTest::newRow("25 shows 20") << 25 << "20 minute";
        QTest::newRow("239 shows 230") << 239 << "230 minute";
        QTest::newRow("240") << 240 << "240 minute";
        QTest::newRow("0") << 0 << "0 minute";
        QTest::newRow("249, the last that has an item") << 249 << "240 minute";
        QTest::newRow("250 keeps the item shown") << 250 << "30 minute";
        QTest::newRow("-1 keeps the item shown") << -1 << "30 minute";
        QTest::newRow("-20 keeps the item shown") << -20 << "30 minute";
        QTest::newRow("largest number keeps the item shown") << INT_MAX << "30 minute";
        QTest::newRow("smallest number keeps the item shown") << INT_MIN << "30 minute";
    }

    void showBacklightTimeSelectsItsItem()
    {
        QFETCH(int, minutes);
        QFETCH(QString, shown);
        SettingsPage p;
        // A known earlier selection, so rows that keep the item show 30 minute.
        p.page.ShowBacklightTime(30);
        p.page.ShowBacklightTime(minutes);
        QCOMPARE(p.box("cbBacklightTime")->currentText(), shown);
    }

    // One item per degree from 30 to 85 inclusive, so 56 items, with 45 at index 15; each text
    // ends with a space after the unit.
    void ceilingListRunsFrom30To85()
    {
        SettingsPage p;
        const QStringList texts = items(p.box("cbTemp"));
        QCOMPARE(texts.size(), 56);
        // The texts carry a trailing space, so a lookup by text has to include it.
        QCOMPARE(texts.first(), QString("30 °C "));
        QCOMPARE(texts[15], QString("45 °C "));
        QCOMPARE(texts.last(), QString("85 °C "));
        QCOMPARE(p.box("cbTemp")->currentText(), QString("30 °C "));
    }

    // Only 30 to 85 select an item; any other value keeps the item shown before, which the test
    // sets to 50.
    void showLimitTemperatureSelectsItsItem_data()
    {
        QTest::addColumn<int>("degrees");
        QTest::addColumn<QString>("shown");

        QTest::newRow("60") << 60 << "60 °C ";
        QTest::newRow("30, the lowest") << 30 << "30 °C ";
        QTest::newRow("85, the highest") << 85 << "85 °C ";
        QTest::newRow("29 keeps the item shown") << 29 << "50 °C ";
        QTest::newRow("86 keeps the item shown") << 86 << "50 °C ";
        QTest::newRow("6, the first digit of a misread reply") << 6 << "50 °C ";
        QTest::newRow("negative keeps the item shown") << -40 << "50 °C ";
        QTest::newRow("smallest number keeps the item shown") << INT_MIN << "50 °C ";
    }

    void showLimitTemperatureSelectsItsItem()
    {
        QFETCH(int, degrees);
        QFETCH(QString, shown);
        SettingsPage p;
        // A known earlier selection, so rows that keep the item show 50 °C.
        p.page.ShowLimitTemperature(50);
        p.page.ShowLimitTemperature(degrees);
        QCOMPARE(p.box("cbTemp")->currentText(), shown);
    }

    // An empty box column marks a button with no list behind it. Write buttons send the selected
    // value: 30 minute gives /%Backlight30;. Read buttons send the query alone and set their list
    // back to item 0, 0 minute or 30 °C, until the reply arrives.
    void buttonsSendTheirCommands_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("shownAfter");

        QTest::newRow("bell on") << ""
                                 << ""
                                 << "btnBellOn"
                                 << "/:BellOn;"
                                 << "";
        QTest::newRow("bell off") << ""
                                  << ""
                                  << "btnBellOff"
                                  << "/:BellOff;"
                                  << "";
        QTest::newRow("backlight 30 minutes") << "cbBacklightTime"
                                              << "30 minute"
                                              << "btnWriteBacklightTime"
                                              << "/%Backlight30;"
                                              << "30 minute";
        QTest::newRow("backlight 7 minutes") << "cbBacklightTime"
                                             << "7 minute"
                                             << "btnWriteBacklightTime"
                                             << "/%Backlight7;"
                                             << "7 minute";
        QTest::newRow("backlight read") << "cbBacklightTime"
                                        << "30 minute"
                                        << "btnReadBacklightTime"
                                        << "/%Backlight;"
                                        << "0 minute";
        QTest::newRow("ceiling 45") << "cbTemp"
                                    << "45 °C "
                                    << "btnWriteLimitTemp"
                                    << "/:LT45;"
                                    << "45 °C ";
        QTest::newRow("ceiling 85") << "cbTemp"
                                    << "85 °C "
                                    << "btnWriteLimitTemp"
                                    << "/:LT85;"
                                    << "85 °C ";
        QTest::newRow("ceiling read") << "cbTemp"
                                      << "45 °C "
                                      << "btnReadLimitTemp"
                                      << "/:LT;"
                                      << "30 °C ";
    }

    void buttonsSendTheirCommands()
    {
        QFETCH(QString, box);
        QFETCH(QString, item);
        QFETCH(QString, button);
        QFETCH(QString, sent);
        QFETCH(QString, shownAfter);
        SettingsPage p;
        // The item is picked by text; the check below guards against a text that findText did not
        // match, which would leave no item selected.
        if (!box.isEmpty()) {
            QComboBox *combo = p.box(qPrintable(box));
            combo->setCurrentIndex(combo->findText(item));
            QCOMPARE(combo->currentText(), item);
        }
        p.click(qPrintable(button));
        // Exactly one command per click, and nothing before it.
        QCOMPARE(p.sent.texts, QStringList{sent});
        if (!box.isEmpty())
            QCOMPARE(p.box(qPrintable(box))->currentText(), shownAfter);
    }

    void ceilingBoxOrTipByModel_data()
    {
        QTest::addColumn<bool>("hasLimitTemp");
        QTest::newRow("with a ceiling temperature") << true;
        QTest::newRow("without a ceiling temperature") << false;
    }

    // configure shows the ceiling group or its tip group depending on option.hasLimitTemp; the
    // buzzer and backlight groups stay visible in both cases.
    void ceilingBoxOrTipByModel()
    {
        QFETCH(bool, hasLimitTemp);
        SettingsPage p;
        p.option.hasLimitTemp = hasLimitTemp;
        p.page.configure(p.option);
        QCOMPARE(p.visible("bsgLimitTemp"), hasLimitTemp);
        QCOMPARE(p.visible("bsgLimitTempFail"), !hasLimitTemp);
        QVERIFY(p.visible("bsgBuzzer"));
        QVERIFY(p.visible("bsgBackLight"));
    }
};

// QTEST_MAIN creates the application object that the page's widgets need.
QTEST_MAIN(TestSettingsPages)
#include "tst_settings_pages.moc"
