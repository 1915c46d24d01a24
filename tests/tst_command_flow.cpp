// SPDX-License-Identifier: MIT
// The console's one flow of control: commands wait in the sender's queue, never
// on the GUI thread, so the operator's clicks are handled while a series or a
// page's questions are still going out.

#include "base/user_prompt.h"
#include "console/command_sender.h"
#include "console_fixtures.h"
#include "render/cross_point_geometry.h"

#include <QStackedWidget>
#include <QtTest>

class TestCommandFlow : public QObject {
    Q_OBJECT

private:
    RecordingPrompt prompt;

private slots:
    void initTestCase() { UserPrompt::install(&prompt); }
    void cleanupTestCase() { UserPrompt::install(nullptr); }

    // A second navigation click while the first page's questions are still
    // queued ends on the second page, with its button the highlighted one.
    void lastNavigationClickWins_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("sent");

        QTest::newRow("system settings during the clock's questions")
            << "sBtnTime"
            << "sBtnLimitTemp" << int(PageIndex::LimitTemperature) << QStringList{"/:DT;", "/:TM;", "/:LT;"};
        QTest::newRow("second device during the clock's questions")
            << "sBtnTime"
            << "sBtnIpSet" << int(PageIndex::SecondDeviceIp) << QStringList{"/:DT;", "/:TM;"};
        QTest::newRow("the clock after system settings")
            << "sBtnLimitTemp"
            << "sBtnTime" << int(PageIndex::DateTime) << QStringList{"/:LT;", "/:DT;", "/:TM;"};
    }

    void lastNavigationClickWins()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, page);
        QFETCH(QStringList, sent);

        MatrixOption option = switcherModel(ConnectOption::Emulate);
        option.hasClock = true;
        option.hasLimitTemp = true;
        Console console(option);
        const CommandSender &command = console.form.consoleProject().command;
        console.control("fcBtnSetting")->click();
        console.control(first)->click();
        // The date question waits 300 ms before it leaves; the operator does not.
        QTimer::singleShot(100, &console.form, [&] { console.control(second)->click(); });
        QTRY_COMPARE(console.sentCommands(), sent);
        QTRY_VERIFY(command.idle());
        QCOMPARE(console.form.notebook()->currentIndex(), page);
        QVERIFY(console.control(second)->isChecked());
        QVERIFY(!console.control(first)->isChecked());
    }

    // A click on the grid while the keyboard's commands are still going out
    // routes at once; its own command leaves behind them, in order.
    void gridClickDuringAKeyboardSeries_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("series");

        QStringList outputs;
        QStringList routes;
        for (int out = 1; out <= 15; ++out) {
            outputs << QStringLiteral("btnoutput%1").arg(out);
            routes << QStringLiteral("2V%1.").arg(out);
        }
        QTest::newRow("input 2 to fifteen outputs, 10 ms apart")
            << (QStringList{"btninput2"} + outputs + QStringList{"btnVideo", "btnEnter"}) << routes;
        QTest::newRow("all through, then the status 100 ms later")
            << QStringList{"btnthrough"} << QStringList{"All#.", "Status."};
    }

    void gridClickDuringAKeyboardSeries()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, series);

        Console console(switcherModel(ConnectOption::Emulate));
        console.form.resize(893, 648);
        console.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&console.form));
        const CommandSender &command = console.form.consoleProject().command;

        console.click({"fcBtnControl", "sBtnKeyBoard"});
        console.click(keys);
        QVERIFY(!command.idle());
        console.click({"sBtnCrossPoints", "crbCPImediateChanges", "crbVideo"});
        // Input 5, output 16.
        QTest::mouseClick(console.control<QWidget>("pbCrossPoints"), Qt::LeftButton, {},
                          crosspoint::squareCentre(15, 4));
        QCOMPARE(console.videoOf(16), 5);
        QVERIFY(!command.idle());

        QTRY_VERIFY(command.idle());
        QCOMPARE(console.sentCommands(), series + QStringList{"5V16."});
        QCOMPARE(console.videoOf(16), 5);
    }
};

QTEST_MAIN(TestCommandFlow)
#include "tst_command_flow.moc"
