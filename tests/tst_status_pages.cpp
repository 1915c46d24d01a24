// SPDX-License-Identifier: MIT
#include "page_fixtures.h"

#include "pages/dsvp_status_page.h"
#include "pages/power_status_page.h"
#include "widgets/status_shape.h"

#include <QByteArray>
#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// QColor's own debug text is long; tests compare and print (r, g, b).
struct Rgb {
    int r, g, b;
    // The defaulted comparison compares r, g and b in turn, which is all QCOMPARE needs.
    bool operator==(const Rgb &) const = default;
};

Rgb rgbOf(const QColor &colour)
{
    // Alpha is dropped, so colours compare on red, green and blue only.
    return {colour.red(), colour.green(), colour.blue()};
}

// QTest calls this overload when a comparison of two Rgb fails. It prints, for example, "(255,
// 128, 0)" in a buffer from qstrdup.
char *toString(const Rgb &c)
{
    return qstrdup(QByteArray("(" + QByteArray::number(c.r) + ", " + QByteArray::number(c.g) + ", " +
                              QByteArray::number(c.b) + ")")
                       .constData());
}

// Lets Rgb values, and lists of them, be carried in test data columns.
Q_DECLARE_METATYPE(Rgb)

const Rgb Green{0, 255, 0};
const Rgb Red{255, 0, 0};
const Rgb Orange{255, 128, 0};
const Rgb Yellow{255, 255, 0};
// Silver is the lamp colour of a case shown as "Not Install".
const Rgb Silver{192, 192, 192};

using Texts = QStringList;
using Colours = QList<Rgb>;

namespace {

// The letters of the five cases in reading order. Widget names combine a letter with an area, for
// example lblRCasePower or shpVCaseTemp.
const char *const Cases = "RGBHV";

// The power status page on a recording command set.
struct PowerPage : RecordingConsole {
    // The page sends through the recording console's command set, whose sent texts the refresh
    // test reads.
    PowerStatusPage page{command};

    // Collects the five label texts of one area in R, G, B, H, V order.
    Texts labels(const char *area) const
    {
        Texts texts;
        for (int c = 0; c < 5; ++c)
            texts << page.findChild<QLabel *>(QString("lbl%1Case%2").arg(Cases[c]).arg(area))->text();
        return texts;
    }

    Colours shapes(const char *area) const
    {
        Colours colours;
        for (int c = 0; c < 5; ++c)
            colours << rgbOf(
                page.findChild<StatusShape *>(QString("shp%1Case%2").arg(Cases[c]).arg(area))->brushColor());
        return colours;
    }

    // isVisibleTo(&page) judges visibility within the page, so the page itself never has to be
    // shown on screen.
    bool shown(const QString &box) const { return page.findChild<QWidget *>(box)->isVisibleTo(&page); }
};

CaseReadings readings(float r, float g, float b, float h, float v)
{
    // The five readings are stored in the same R, G, B, H, V order as Cases.
    return CaseReadings{{r, g, b, h, v}};
}

} // namespace

// Lets CaseReadings be carried in a data column.
Q_DECLARE_METATYPE(CaseReadings)

class TestStatusPages : public QObject {
    Q_OBJECT

private slots:
    // Each row: which area's operation, its five readings, then the texts and lamp colours shown.
    void readingsShowTheirTextAndColour_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<CaseReadings>("reading");
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<Colours>("colours");

        const QString none = "Not Install";
        // A zero reading counts as no case installed: "Not Install" with a silver lamp.
        QTest::newRow("volts: one case installed")
            << "Power" << readings(4.98f, 0, 0, 0, 0) << Texts{"4.98Volts", none, none, none, none}
            << Colours{Green, Silver, Silver, Silver, Silver};
        // Volts are shown with two decimals. Only 4.50 up to but not including 5.00 is green, so
        // 4.49, 5.00 and 12.00 are red.
        QTest::newRow("volts: the pass band is 4.50 up to but not 5.00")
            << "Power" << readings(4.49f, 4.50f, 4.99f, 5.00f, 12.0f)
            << Texts{"4.49Volts", "4.50Volts", "4.99Volts", "5.00Volts", "12.00Volts"}
            << Colours{Red, Green, Green, Red, Red};
        // -4.8 is not zero, so it counts as installed. It falls below the band and is red.
        QTest::newRow("volts: a negative reading fails")
            << "Power" << readings(-4.8f, 4.6f, 4.7f, 4.8f, 4.9f)
            << Texts{"-4.80Volts", "4.60Volts", "4.70Volts", "4.80Volts", "4.90Volts"}
            << Colours{Red, Green, Green, Green, Green};
        // Temperatures have one decimal. Below 30 is green, 30 up to 40 is orange, 40 up to 50 is
        // yellow, and 50 or more is red.
        QTest::newRow("temperatures: band edges") << "Temp" << readings(29.9f, 30, 39.9f, 40, 50)
                                                  << Texts{"29.9 °C", "30.0 °C", "39.9 °C", "40.0 °C", "50.0 °C"}
                                                  << Colours{Green, Orange, Orange, Yellow, Red};
        QTest::newRow("temperatures: each case by its own reading")
            << "Temp" << readings(55, 20, 0, 0, 0) << Texts{"55.0 °C", "20.0 °C", none, none, none}
            << Colours{Red, Green, Silver, Silver, Silver};
        // Only exactly zero means not installed: -5 shows as "-5.0 °C" and is green, while 100 is
        // red.
        QTest::newRow("temperatures: below zero is cool")
            << "Temp" << readings(-5, 49.9f, 100, 31, 1) << Texts{"-5.0 °C", "49.9 °C", "100.0 °C", "31.0 °C", "1.0 °C"}
            << Colours{Green, Yellow, Red, Orange, Green};
        // Fan speeds are shown in Krps with one decimal, so 12.26 becomes "12.3Krps". Zero turns
        // the lamp silver; any other speed leaves it green.
        QTest::newRow("fans: a speed leaves the design green")
            << "Fan" << readings(3.5f, 0, 0.4f, 12.26f, 99) << Texts{"3.5Krps", none, "0.4Krps", "12.3Krps", "99.0Krps"}
            << Colours{Green, Silver, Green, Green, Green};
    }

    void readingsShowTheirTextAndColour()
    {
        QFETCH(QString, area);
        QFETCH(CaseReadings, reading);
        QFETCH(Texts, texts);
        QFETCH(Colours, colours);
        PowerPage p;
        // Any area other than Power or Fan is treated as temperatures.
        if (area == "Power")
            p.page.ShowVoltages(reading);
        else if (area == "Fan")
            p.page.ShowFanSpeeds(reading);
        else
            p.page.ShowTemperatures(reading);
        QCOMPARE(p.labels(qPrintable(area)), texts);
        QCOMPARE(p.shapes(qPrintable(area)), colours);
    }

    // A later reading overwrites text and colour case by case, from any earlier colour.
    void laterReadingsReplaceEarlierOnes()
    {
        PowerPage p;
        p.page.ShowTemperatures(readings(0, 55, 35, 45, 20));
        // Each case takes its text and colour from the second call alone. For example, case R goes
        // from "Not Install"/silver to 20.0 and green.
        p.page.ShowTemperatures(readings(20, 0, 45, 35, 55));
        QCOMPARE(p.labels("Temp"), (Texts{"20.0 °C", "Not Install", "45.0 °C", "35.0 °C", "55.0 °C"}));
        QCOMPARE(p.shapes("Temp"), (Colours{Green, Silver, Yellow, Orange, Red}));
        p.page.ShowVoltages(readings(0, 4.6f, 0, 4.6f, 0));
        // The cases go from silver to green (4.6), from green to silver (0), from silver to red
        // (6), from green to red (4.4), and stay silver (0).
        p.page.ShowVoltages(readings(4.6f, 0, 6, 4.4f, 0));
        QCOMPARE(p.shapes("Power"), (Colours{Green, Silver, Red, Red, Silver}));
    }

    // Fan speeds never colour the lamp: a fan found missing stays silver.
    void fanSpeedLeavesTheLampAsItWas()
    {
        PowerPage p;
        p.page.ShowFanSpeeds(readings(3.5f, 0, 2, 2, 2));
        // Case G was silver after the first call. Its text now reads 2.5Krps, but its lamp is not
        // turned back to green.
        p.page.ShowFanSpeeds(readings(3.5f, 2.5f, 2, 2, 2));
        QCOMPARE(p.labels("Fan"), (Texts{"3.5Krps", "2.5Krps", "2.0Krps", "2.0Krps", "2.0Krps"}));
        QCOMPARE(p.shapes("Fan"), (Colours{Green, Silver, Green, Green, Green}));
    }

    // Every reading lands on the five-case boxes only.
    void singleReadingBoxesKeepTheirDesignText()
    {
        PowerPage p;
        // Panel kind 1 selects the single-reading boxes. They keep their design texts and green
        // lamps even after zero volts and 60 °C.
        p.option.powerPanel = p.option.fanPanel = p.option.tempPanel = 1;
        p.page.configure(p.option);
        p.page.ShowVoltages(readings(0, 0, 0, 0, 0));
        p.page.ShowFanSpeeds(readings(0, 0, 0, 0, 0));
        p.page.ShowTemperatures(readings(60, 60, 60, 60, 60));
        QCOMPARE(p.page.findChild<QLabel *>("lblPower1")->text(), QString("5.00 Volts"));
        QCOMPARE(p.page.findChild<QLabel *>("lblFan1")->text(), QString("5.00 Krps"));
        QCOMPARE(p.page.findChild<QLabel *>("lblTemp1")->text(), QString("5.00 °C"));
        for (const char *shape : {"shpPower1", "shpFan1", "shpTemp1"})
            QCOMPARE(rgbOf(p.page.findChild<StatusShape *>(shape)->brushColor()), Green);
    }

    void panelKindsShowOneVariantPerArea_data()
    {
        QTest::addColumn<int>("power");
        QTest::addColumn<int>("fan");
        QTest::addColumn<int>("temp");
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("5: five cases") << 5 << 5 << 5 << QStringList{"bsgPower", "bsgFan", "bsgTemp"};
        QTest::newRow("1: one reading") << 1 << 1 << 1 << QStringList{"bsgPower1", "bsgFan1", "bsgTemp1"};
        QTest::newRow("0: absent") << 0 << 0 << 0 << QStringList{"bsgPower0", "bsgFan0", "bsgTemp0"};
        // Kinds other than 5 and 1, such as 3, -1 and 2, fall back to the absent box.
        QTest::newRow("other kinds: absent") << 3 << -1 << 2 << QStringList{"bsgPower0", "bsgFan0", "bsgTemp0"};
        QTest::newRow("each area by its own kind, 5 1 0")
            << 5 << 1 << 0 << QStringList{"bsgPower", "bsgFan1", "bsgTemp0"};
        QTest::newRow("each area by its own kind, 0 5 1")
            << 0 << 5 << 1 << QStringList{"bsgPower0", "bsgFan", "bsgTemp1"};
    }

    void panelKindsShowOneVariantPerArea()
    {
        QFETCH(int, power);
        QFETCH(int, fan);
        QFETCH(int, temp);
        QFETCH(QStringList, shown);
        PowerPage p;
        p.option.powerPanel = power;
        p.option.fanPanel = fan;
        p.option.tempPanel = temp;
        p.page.configure(p.option);
        QStringList visible;
        // Visible boxes are collected in area order and then variant order, so the comparison also
        // checks that exactly one box per area is shown.
        for (const char *area : {"Power", "Fan", "Temp"})
            for (const char *variant : {"", "1", "0"})
                if (p.shown(QString("bsg") + area + variant))
                    visible << QString("bsg") + area + variant;
        QCOMPARE(visible, shown);
        // The system information box is shown whatever the panel kinds.
        QVERIFY(p.shown("bsgSystemInformation"));
    }

    void nothingShownBeforeConfiguration()
    {
        PowerPage p;
        // Before configure, no area box of any variant is visible.
        for (const char *box :
             {"bsgPower", "bsgPower1", "bsgPower0", "bsgFan", "bsgFan1", "bsgFan0", "bsgTemp", "bsgTemp1", "bsgTemp0"})
            QVERIFY2(!p.shown(box), box);
    }

    void refreshEmptiesTheValuesThenAsks_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("query");

        // The five-case variants use btnRefresh* buttons. The single-reading variants use
        // bsSkinButton7, 8 and 1, and all send the same query per area.
        QTest::newRow("power, five cases") << "btnRefreshPower"
                                           << "Power"
                                           << "/^VV;";
        QTest::newRow("power, one reading") << "bsSkinButton7"
                                            << "Power"
                                            << "/^VV;";
        QTest::newRow("fans, five cases") << "btnRefreshFan"
                                          << "Fan"
                                          << "/^VF;";
        QTest::newRow("fans, one reading") << "bsSkinButton8"
                                           << "Fan"
                                           << "/^VF;";
        QTest::newRow("temperatures, five cases") << "btnRefreshTemp"
                                                  << "Temp"
                                                  << "/^VT;";
        QTest::newRow("temperatures, one reading") << "bsSkinButton1"
                                                   << "Temp"
                                                   << "/^VT;";
    }

    void refreshEmptiesTheValuesThenAsks()
    {
        QFETCH(QString, button);
        QFETCH(QString, area);
        QFETCH(QString, query);
        PowerPage p;
        // Temperatures are filled first, so the Temp row has lamp colours to keep and the other
        // areas have texts to check.
        p.page.ShowTemperatures(readings(20, 0, 35, 45, 55));
        const Colours before = p.shapes(qPrintable(area));
        p.page.findChild<QPushButton *>(button)->click();
        QCOMPARE(p.sent.texts, QStringList{query});
        // Every label of the refreshed area is emptied until the answer comes.
        QCOMPARE(p.labels(qPrintable(area)), Texts(5, QString()));
        QCOMPARE(p.shapes(qPrintable(area)), before); // the lamps keep their colour
        // Labels of the other two areas keep their text; none of them may be empty.
        for (const QString other : {"Power", "Fan", "Temp"})
            if (other != area)
                QVERIFY(!p.labels(qPrintable(other)).contains(QString()));
    }

    void inputGridHasHeadingsAndInputNumbers()
    {
        MatrixOption option;
        option.hasDSVP = true;
        option.inputCount = 16;
        DsvpStatusPage page;
        auto *grid = page.findChild<QTableWidget *>("StringGridHV");
        // The grid starts with 128 rows. configure resizes it to the input count, with the
        // headings in the header rather than in a row.
        QCOMPARE(grid->rowCount(), 128); // 129 rows with the heading at design
        page.configure(option);
        QCOMPARE(grid->rowCount(), 16); // input count + 1 with the heading
        QCOMPARE(grid->columnCount(), 4);
        const QStringList headings{"Input", "Horizontal(HZ)", "Vertical(HZ)", "Polarity"};
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(grid->horizontalHeaderItem(c)->text(), headings[c]);
            QCOMPARE(grid->columnWidth(c), 142);
        }
        for (int row = 0; row < 16; ++row) {
            // Column 0 numbers the inputs from 1, so row 0 reads "1".
            QCOMPARE(grid->item(row, 0)->text(), QString::number(row + 1));
            QCOMPARE(grid->rowHeight(row), 20);
        }
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(grid->showGrid());
    }

    void inputGridGrowsWithItsNumbers()
    {
        MatrixOption option;
        option.hasDSVP = true;
        // 256 inputs grow the grid beyond its 128 starting rows. Row 128 reads "129" and row 255
        // reads "256".
        option.inputCount = 256;
        DsvpStatusPage page;
        page.configure(option);
        auto *grid = page.findChild<QTableWidget *>("StringGridHV");
        QCOMPARE(grid->rowCount(), 256);
        QCOMPARE(grid->item(255, 0)->text(), QString("256"));
        QCOMPARE(grid->item(128, 0)->text(), QString("129"));
    }

    void gridOrTipByModel_data()
    {
        QTest::addColumn<bool>("hasDSVP");
        QTest::newRow("with input timing") << true;
        QTest::newRow("without input timing") << false;
    }

    void gridOrTipByModel()
    {
        QFETCH(bool, hasDSVP);
        MatrixOption option;
        option.hasDSVP = hasDSVP;
        option.inputCount = 8;
        DsvpStatusPage page;
        page.configure(option);
        // The grid and the tip are shown exclusively, by hasDSVP. The tip text is checked even
        // while it is hidden.
        QCOMPARE(page.findChild<QWidget *>("StringGridHV")->isVisibleTo(&page), hasDSVP);
        auto *tip = page.findChild<QLabel *>("lblTipHV");
        QCOMPARE(tip->isVisibleTo(&page), !hasDSVP);
        QCOMPARE(tip->text(), QString("HV   signal   Frequency   and   polar   is   not   support."));
    }

    void inputTimingFillsItsRow_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<float>("h");
        QTest::addColumn<float>("v");
        QTest::addColumn<int>("polarity");
        QTest::addColumn<QStringList>("texts");

        // Frequencies have two decimals and "Khz", so 135.0 shows as "135.00Khz". The polarity is
        // printed as the integer given, including -2.
        QTest::newRow("first input") << 1 << 31.47f << 59.94f << 1 << QStringList{"1", "31.47Khz", "59.94Khz", "1"};
        QTest::newRow("last input, three-digit frequency")
            << 8 << 135.0f << 85.0f << -2 << QStringList{"8", "135.00Khz", "85.00Khz", "-2"};
        QTest::newRow("no signal") << 4 << 0.0f << 0.0f << 0 << QStringList{"4", "0.00Khz", "0.00Khz", "0"};
    }

    void inputTimingFillsItsRow()
    {
        QFETCH(int, input);
        QFETCH(float, h);
        QFETCH(float, v);
        QFETCH(int, polarity);
        QFETCH(QStringList, texts);
        MatrixOption option;
        option.hasDSVP = true;
        option.inputCount = 8;
        DsvpStatusPage page;
        page.configure(option);
        page.ShowInputTiming(input, DsvpRow{h, v, polarity});
        auto *grid = page.findChild<QTableWidget *>("StringGridHV");
        for (int c = 0; c < 4; ++c)
            QCOMPARE(grid->item(input - 1, c)->text(), texts[c]);
        // A second report for the same input replaces the row's cells.
        page.ShowInputTiming(input, DsvpRow{1, 2, 3}); // overwritten, not added to
        QCOMPARE(grid->item(input - 1, 1)->text(), QString("1.00Khz"));
    }

    void inputTimingOutsideTheGridIsDropped()
    {
        MatrixOption option;
        option.hasDSVP = true;
        option.inputCount = 8;
        DsvpStatusPage page;
        page.configure(option);
        // 0 and -1 fall below input 1, and 9 and 300 lie above input 8. All are dropped without
        // growing the grid.
        for (int input : {0, -1, 9, 300})
            page.ShowInputTiming(input, DsvpRow{31.5f, 60, 1});
        auto *grid = page.findChild<QTableWidget *>("StringGridHV");
        QCOMPARE(grid->rowCount(), 8);
        for (int row = 0; row < 8; ++row)
            for (int c = 1; c < 4; ++c)
                QVERIFY(!grid->item(row, c) || grid->item(row, c)->text().isEmpty());
    }
};

// Builds a full application object, which the widget pages need.
QTEST_MAIN(TestStatusPages)
#include "tst_status_pages.moc"
