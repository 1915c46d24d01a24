// SPDX-License-Identifier: MIT
#include "base/user_prompt.h"
#include "catalogue/matrix_option.h"
#include "console/reply_processor.h"
#include "console_fixtures.h"
#include "link/switcher_link.h"
#include "settings/option_ini.h"
#include "settings/settings_profile.h"
#include "settings/settings_save_notice.h"
#include "shell/application_identity.h"
#include "shell/main_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Builds the model most tests start from and then change one field at a time: eight inputs and
// sixteen outputs, audio and video, Emulate mode, five-case power and temperature panels, a
// single-reading fan panel, DSVP and a temperature ceiling but no clock. The panel values decide
// what the status page asks for and which of its boxes show. With 5 the part is queried and shown
// as five cases; with 1 or 0 it is neither queried nor shown that way.
MatrixOption emulatedModel()
{
    MatrixOption option;
    option.matrixName = "VX-0816AV";
    option.inputCount = 8;
    option.outputCount = 16;
    option.signalKind = MatrixOption::AudioAndVideo;
    option.connect.mode = ConnectOption::Emulate;
    option.powerPanel = 5;
    option.fanPanel = 1;
    option.tempPanel = 5;
    option.hasDSVP = true;
    option.hasClock = false;
    option.hasLimitTemp = true;
    option.presetCount = 8;
    return option;
}

// A message box that stays up, running its own event loop, until the test
// lets it go.
class OpenMessagePrompt : public RecordingPrompt {
public:
    // Runs inside informDetailed once the message has been recorded. It works as the body of a box
    // that is still open. When it is empty, the prompt acts as a plain RecordingPrompt.
    std::function<void()> whileOpen;

    // Records the text first, so whileOpen already sees it in messages and details. The call into
    // whileOpen comes after that, so whatever raised the message does not get control back until
    // whileOpen returns, just as a modal box would hold it.
    void informDetailed(const QString &text, const QString &detail) override
    {
        RecordingPrompt::informDetailed(text, detail);
        if (whileOpen)
            whileOpen();
    }
};

// Counts the events that went on to the inherited handling.
} // namespace

class TestMainForm : public QObject {
    Q_OBJECT

private:
    // init reinstalls this prompt and empties its messages and details before each test. Each test
    // therefore compares only the messages it caused itself.
    RecordingPrompt prompt;
    QTemporaryDir dir;

private slots:
    // Points the settings at the temporary folder before any window exists. It then maps COM5
    // under "Ports" to a file name in that folder that nothing creates. The serial rows below
    // expect that path, with "No such file or directory", in the error detail.
    void initTestCase()
    {
        UserPrompt::install(&prompt);
        // COM5 stands for a device that is not there.
        OptionIni::setPath(dir.filePath("Option.ini"));
        ProfileFile(OptionIni::path()).write("Ports", "COM5", dir.filePath("ttyGone"));
    }
    void cleanupTestCase() { UserPrompt::install(nullptr); }
    // Each test starts with the shared prompt installed again, whatever prompt an earlier test
    // left behind.
    void init()
    {
        UserPrompt::install(&prompt);
        prompt.messages.clear();
        prompt.details.clear();
    }

    // The notebook holds thirteen pages whose object names are the captions, in this order, and it
    // starts on the logo page with no navigation button pressed. The control panel's layout is
    // walked item by item, so the expected list checks both which buttons are there and the order
    // they stand in.
    void startsOnTheLogoWithItsNamedPages()
    {
        MainWindow form;
        const QStringList captions{"Power Status",      "DSVP Status", "Receive Send Code", "Date/Time",
                                   "Limit Temperature", "LineView",    "CrossPointView",    "GroupLineView",
                                   "Global Preset",     "Keyboard",    "Second Device IP",  "LogoPage",
                                   "Port Names"};
        QCOMPARE(form.notebook()->count(), captions.size());
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(form.notebook()->widget(i)->objectName(), captions[i]);
        QCOMPARE(form.notebook()->currentIndex(), int(PageIndex::Logo));
        QCOMPARE(form.windowTitle(), QString("Matrix Console"));
        for (auto *button : form.findChildren<QAbstractButton *>(QRegularExpression("^sBtn")))
            QVERIFY2(!button->isChecked(), qPrintable(button->objectName()));
        // The control group offers every view, the grouped one included, in the navigation's order.
        QStringList controlButtons;
        QLayout *controlPanel = form.findChild<QWidget *>("fcPanelControl")->layout();
        for (int i = 0; i < controlPanel->count(); ++i) {
            QWidget *button = controlPanel->itemAt(i)->widget();
            QVERIFY2(!button->isHidden(), qPrintable(button->objectName()));
            controlButtons << button->objectName();
        }
        QCOMPARE(controlButtons,
                 QStringList({"sBtnLine", "sBtnCrossPoints", "sBtnGroup", "sBtnPreset", "sBtnKeyBoard"}));
    }

    // The window manager shows the title the console sets and nothing more:
    // Qt appends the application's display name to a window title unless none
    // is set or the title ends with it already.
    void titleIsTheConsolesOwn()
    {
        // NameApplication changes the application name for the whole process. The guard puts the
        // old name back when the test ends, so later tests see the usual name.
        const QString programName = QCoreApplication::applicationName();
        const auto restore = qScopeGuard([&] { QCoreApplication::setApplicationName(programName); });
        NameApplication();
        MainWindow form;
        QCOMPARE(form.windowTitle(), QString("Matrix Console"));
        const MatrixOption option = emulatedModel();
        form.ConfigureFromOptions(&option);
        const QString title = form.windowTitle();
        QCOMPARE(title, QString("Matrix Console--VX-0816AV"));
        // Qt returns the application name as the display name when no display name is set. If the
        // two are equal, nothing would be appended. Otherwise the title must already end with the
        // display name.
        const QString displayName = QGuiApplication::applicationDisplayName();
        const bool displayNameSet = displayName != QCoreApplication::applicationName();
        QVERIFY2(!displayNameSet || title.endsWith(displayName),
                 qPrintable(title + QString::fromUtf8(" \u2014 ") + displayName));
    }

    // The transport is attached before configuring. buildAllPages runs afterwards, so the checks
    // below prove that pages built after configuration still take it. For an audio-and-video model
    // that means a grid of 470 by 265, the two line-view boxes ticked, and a cross-point signal of
    // 2.
    void configurationTakesTheOptions()
    {
        MainWindow form;
        SwitcherLink transport(&form.replyProcessor());
        form.attachTransport(&transport);
        const MatrixOption option = emulatedModel();
        form.ConfigureFromOptions(&option);
        form.buildAllPages(); // pages built after the configuration take it too
        QCOMPARE(form.windowTitle(), QString("Matrix Console--VX-0816AV"));
        QVERIFY(form.IsEmulateMode());
        QVERIFY(form.startupDone());
        const RoutingModel &model = form.consoleProject().dispatcher.model;
        QCOMPARE(model.inputCount(), 8);
        QCOMPARE(model.outputCount(), 16);
        // The view pages took their steps: grid size and "Follow" for an audio-and-video switcher.
        QCOMPARE(form.findChild<QWidget *>("pbCrossPoints")->size(), QSize(470, 265));
        QVERIFY(form.findChild<QCheckBox *>("cbLineView")->isChecked());
        QVERIFY(form.findChild<QCheckBox *>("cbLineWithGroup")->isChecked());
        QCOMPARE(int(model.crossPointSignal()), 2);
        QVERIFY(prompt.messages.isEmpty());
    }

    // Each row gives a connect mode, a COM number, whether a transport is attached, and the pieces
    // that must appear, ignoring case, in the first detail. Every row sets TCP port 70000, but
    // only the NET row reads it, because 70000 is above 65535.
    void connectionThatCannotOpenIsReported_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("comPort");
        QTest::addColumn<bool>("withTransport");
        QTest::addColumn<QStringList>("detailHas");

        QTest::newRow("no transport at all") << int(ConnectOption::COM) << 1 << false << QStringList{"no transport"};
        QTest::newRow("serial device that is not there")
            << int(ConnectOption::COM) << 5 << true
            << QStringList{"COM5", dir.filePath("ttyGone"), "No such file or directory"};
        // COM17 is one past the accepted range, and the detail names both the port and the range
        // COM1 to COM16.
        QTest::newRow("COM number beyond COM16")
            << int(ConnectOption::COM) << 17 << true << QStringList{"COM17", "COM1 to COM16"};
        QTest::newRow("TCP port that is no port")
            << int(ConnectOption::NET) << 1 << true << QStringList{"127.0.0.1", "70000", "1 to 65535"};
    }

    // Each row fails to open and must give exactly one "Connect Erro!!". The window must still
    // count as configured afterwards, so a failed connection never leaves the start-up unfinished.
    void connectionThatCannotOpenIsReported()
    {
        QFETCH(int, mode);
        QFETCH(int, comPort);
        QFETCH(bool, withTransport);
        QFETCH(QStringList, detailHas);
        MainWindow form;
        SwitcherLink transport(&form.replyProcessor());
        // In the first row no transport is attached, and the detail then has to say "no
        // transport".
        if (withTransport)
            form.attachTransport(&transport);
        MatrixOption option = emulatedModel();
        option.connect.mode = ConnectOption::Mode(mode);
        option.connect.comPort = comPort;
        option.connect.ip = "127.0.0.1";
        option.connect.netPort = 70000;
        form.ConfigureFromOptions(&option);
        QCOMPARE(prompt.messages, QStringList{"Connect Erro!!"});
        // value(0) returns an empty string when no detail was recorded. The check then fails and
        // prints that empty text instead of reading past the end of the list.
        for (const QString &part : detailHas)
            QVERIFY2(prompt.details.value(0).contains(part, Qt::CaseInsensitive), qPrintable(prompt.details.value(0)));
        QVERIFY(form.startupDone());
    }

    // The start-up timer ticks while "Connect Erro!!" is up. The tick must not
    // wait inside the box for the configuration it interrupted: the box
    // closes, configuration ends, and only then go the first queries.
    void failedConnectionLeavesAUsableWindowAtOnce()
    {
        MainWindow form;
        SwitcherLink transport(&form.replyProcessor());
        form.attachTransport(&transport);
        MatrixOption option = emulatedModel();
        option.connect.mode = ConnectOption::COM;
        option.connect.comPort = 5;

        // tInite is the start-up timer. Its timeout is what sends the first queries.
        auto *startupTimer = form.findChild<QTimer *>("tInite");
        bool tickHandled = false; // connected after the window's own handler, so set once that returned
        connect(startupTimer, &QTimer::timeout, this, [&] { tickHandled = true; });
        OpenMessagePrompt box;
        // These start with values the test would reject. If whileOpen never ran, the checks after
        // configuration fail instead of passing by default.
        bool configuredWhileOpen = true;
        QStringList sentWhileOpen{"not checked"};
        box.whileOpen = [&] {
            // QTRY turns the event loop while ConfigureFromOptions is still on the stack inside
            // the prompt, so the start-up timer can fire there. The wait is 30 s so that a loaded
            // machine still gets its tick.
            QTRY_VERIFY_WITH_TIMEOUT(tickHandled, 30000);
            configuredWhileOpen = form.startupDone();
            sentWhileOpen = sentCommands(form);
        };
        UserPrompt::install(&box);
        form.ConfigureFromOptions(&option); // returns once the box is acknowledged
        // Puts the shared prompt back before the checks, so a failing check does not leave the
        // local box installed.
        UserPrompt::install(&prompt);

        QVERIFY(tickHandled);
        // While the box was up, configuration had not finished. The tick that arrived then had to
        // send nothing, which is what sentWhileOpen shows.
        QVERIFY(!configuredWhileOpen);
        QCOMPARE(sentWhileOpen, QStringList{});
        QCOMPARE(box.messages, QStringList{"Connect Erro!!"});
        QVERIFY(box.details.value(0).contains(dir.filePath("ttyGone")));
        QVERIFY(form.startupDone());
        // Right after configuration returns the log is still empty. The first queries go out only
        // on a later tick.
        QCOMPARE(sentCommands(form), QStringList{});
        // Configured, the window asks its first questions after all; with
        // the port closed they cannot leave, and the log says so.
        QTRY_COMPARE_WITH_TIMEOUT(sentCommands(form), QStringList({"/:NP;  (not sent)", "Status.  (not sent)"}), 30000);
    }

    // The tag is the page number counted from 1, and the notebook index is tag minus 1. No button
    // here has tag 12, which would be index 11, the logo page; Port Names has tag 13 and so index
    // 12.
    void navigationButtonsCarryTheirPage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("tag");

        QTest::newRow("System Status") << "sBtnPower" << 1;
        QTest::newRow("DSVP Status") << "sBtnDSVP" << 2;
        QTest::newRow("Receive/Send Code") << "sBtnCode" << 3;
        QTest::newRow("Date/Time Settings") << "sBtnTime" << 4;
        QTest::newRow("System Settings") << "sBtnLimitTemp" << 5;
        QTest::newRow("Line view") << "sBtnLine" << 6;
        QTest::newRow("CrossPoints view") << "sBtnCrossPoints" << 7;
        QTest::newRow("Line view with group") << "sBtnGroup" << 8;
        QTest::newRow("Global presets") << "sBtnPreset" << 9;
        QTest::newRow("Keyboard") << "sBtnKeyBoard" << 10;
        QTest::newRow("Device2 IP Settings") << "sBtnIpSet" << 11;
        QTest::newRow("Port Names") << "sBtnPortNames" << 13;
    }

    void navigationButtonsCarryTheirPage()
    {
        QFETCH(QString, button);
        QFETCH(int, tag);
        MainWindow form;
        auto *b = form.findChild<QAbstractButton *>(button);
        QVERIFY(b);
        QCOMPARE(b->property("tag").toInt(), tag);
        b->click();
        QCOMPARE(form.notebook()->currentIndex(), tag - 1);
        // A pressed navigation button stays pressed when it is clicked again; a second click does
        // not undo the choice.
        b->click(); // a second click does not raise it
        QVERIFY(b->isChecked());
    }

    // Power and Code share a group, so pressing Code releases Power. Time belongs to another group
    // and stays pressed next to Code.
    void oneButtonPressedPerGroup()
    {
        MainWindow form;
        auto *power = form.findChild<QAbstractButton *>("sBtnPower");
        auto *code = form.findChild<QAbstractButton *>("sBtnCode");
        auto *time = form.findChild<QAbstractButton *>("sBtnTime");
        power->click();
        code->click();
        time->click();
        QVERIFY(!power->isChecked());
        QVERIFY(code->isChecked());
        QVERIFY(time->isChecked()); // other group, pressed as well
    }

    // Opening a group's header takes the notebook back to the page last chosen in that group. A
    // group where nothing has been chosen yet leaves the page as it is. Only the panel of the
    // group opened last is visible.
    void reopeningAGroupReturnsToItsPage()
    {
        MainWindow form;
        auto header = [&](const char *name) { form.findChild<QPushButton *>(name)->click(); };
        header("fcBtnStatus"); // nothing chosen in it yet: the page stays
        QCOMPARE(form.notebook()->currentIndex(), int(PageIndex::Logo));
        header("fcBtnSetting");
        form.findChild<QAbstractButton *>("sBtnIpSet")->click();
        header("fcBtnControl");
        form.findChild<QAbstractButton *>("sBtnKeyBoard")->click();
        QCOMPARE(form.notebook()->currentIndex(), int(PageIndex::Keyboard));
        header("fcBtnSetting");
        QCOMPARE(form.notebook()->currentIndex(), int(PageIndex::SecondDeviceIp));
        QVERIFY(form.findChild<QWidget *>("fcPanelSetting")->isVisibleTo(&form));
        QVERIFY(!form.findChild<QWidget *>("fcPanelControl")->isVisibleTo(&form));
    }

    // Only the logo is built at start; a page is built configured when it is
    // first shown or a reply needs it, and the rest once the window is up.
    void pagesAreBuiltWhenFirstNeeded()
    {
        // The timer is stopped so that no start-up queries build pages as their replies arrive.
        // Configuring alone must leave every page except the logo unbuilt.
        MainWindow form;
        form.findChild<QTimer *>("tInite")->stop();
        const MatrixOption option = emulatedModel();
        form.ConfigureFromOptions(&option);
        for (const char *control : {"pbCrossPoints", "btninput1", "lblRCasePower", "SendCommand", "cbTemp"})
            QVERIFY2(!form.findChild<QWidget *>(control), control);

        form.findChild<QAbstractButton *>("sBtnKeyBoard")->click();
        QCOMPARE(form.notebook()->currentWidget()->objectName(), QString("Keyboard"));
        QVERIFY(form.findChild<QWidget *>("btninput8"));
        // The keyboard page is built with sixteen input buttons and, once configured, enables only
        // as many as the model has inputs: eight.
        QVERIFY(!form.findChild<QWidget *>("btninput9")->isEnabled()); // configured for eight inputs
        // A ceiling-temperature reply builds the settings page it fills, so cbTemp exists
        // afterwards. The current page does not change.
        form.consoleProject().dispatcher.limitTemperature(60);
        QCOMPARE(form.findChild<QComboBox *>("cbTemp")->currentText(), QString("60 °C "));
        QCOMPARE(form.notebook()->currentWidget()->objectName(), QString("Keyboard")); // a reply does not show its page

        // Showing the window builds the pages that are still missing, which is why the checks
        // wait. Once that is done the notebook holds one widget for each PageIndex value.
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(form.findChild<QWidget *>("pbLineWithGroup"), 5000);
        QTRY_VERIFY(form.findChild<QWidget *>("SendCommand"));
        QCOMPARE(form.notebook()->count(), int(PageIndex::Count));
        QVERIFY(form.findChild<QCheckBox *>("cbLineWithGroup")->isChecked()); // built configured
    }

    // The reply says that output 5 now takes video from input 3. Fed in through the reply
    // processor, it has to reach the routing model's entry for output 5.
    void routingReplyChangesTheModel()
    {
        MainWindow form;
        const MatrixOption option = emulatedModel();
        form.ConfigureFromOptions(&option);
        const QByteArray reply = "V:003->005!\r\n";
        form.replyProcessor().Append(reply.constData(), int(reply.size()));
        const OutputRoutes out = form.consoleProject().dispatcher.model.routesOf(5);
        QVERIFY(out.currentVideo);
        QCOMPARE(out.currentVideo, 3);
    }

    // These rows use the unchanged model. The power page asks for voltages and temperatures, which
    // have five cases, but not for the single-reading fan. The log, time and keyboard pages ask
    // for nothing, since the model has no clock.
    void pageEntrySendsItsQueries_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("sent");

        QTest::newRow("status with five-case power and temperature") << "sBtnPower" << QStringList{"/^VV;", "/^VT;"};
        QTest::newRow("input timing") << "sBtnDSVP" << QStringList{"/^LS;"};
        QTest::newRow("logs") << "sBtnCode" << QStringList{};
        QTest::newRow("date and time without a clock") << "sBtnTime" << QStringList{};
        QTest::newRow("ceiling temperature") << "sBtnLimitTemp" << QStringList{"/:LT;"};
        QTest::newRow("keyboard") << "sBtnKeyBoard" << QStringList{};
    }

    void pageEntrySendsItsQueries()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, sent);
        MainWindow form;
        form.findChild<QTimer *>("tInite")->stop(); // keep the start-up queries out of the log
        const MatrixOption option = emulatedModel();
        form.ConfigureFromOptions(&option);
        form.findChild<QAbstractButton *>(button)->click();
        QCOMPARE(sentCommands(form), sent);
    }

    // With a clock, entering the time page asks for the date first and then the time. QTRY lets
    // the second query come on a later turn of the event loop.
    void clockPageAsksDateThenTime()
    {
        MainWindow form;
        form.findChild<QTimer *>("tInite")->stop(); // keep the start-up queries out of the log
        MatrixOption option = emulatedModel();
        option.hasClock = true;
        form.ConfigureFromOptions(&option);
        form.findChild<QAbstractButton *>("sBtnTime")->click();
        QTRY_COMPARE(sentCommands(form), QStringList({"/:DT;", "/:TM;"}));
    }

    // Only a panel value of 5 makes the status page ask for that part. The queries go out in the
    // order voltage, fan, temperature.
    void statusPageEntryFollowsThePanelKinds_data()
    {
        QTest::addColumn<int>("power");
        QTest::addColumn<int>("fan");
        QTest::addColumn<int>("temp");
        QTest::addColumn<QStringList>("sent");

        QTest::newRow("five cases everywhere") << 5 << 5 << 5 << QStringList{"/^VV;", "/^VF;", "/^VT;"};
        QTest::newRow("single readings ask nothing") << 1 << 1 << 1 << QStringList{};
        QTest::newRow("absent parts ask nothing") << 0 << 0 << 0 << QStringList{};
        QTest::newRow("only the fans have five cases") << 1 << 5 << 0 << QStringList{"/^VF;"};
    }

    void statusPageEntryFollowsThePanelKinds()
    {
        QFETCH(int, power);
        QFETCH(int, fan);
        QFETCH(int, temp);
        QFETCH(QStringList, sent);
        MainWindow form;
        form.findChild<QTimer *>("tInite")->stop(); // keep the start-up queries out of the log
        MatrixOption option = emulatedModel();
        option.powerPanel = power;
        option.fanPanel = fan;
        option.tempPanel = temp;
        // DSVP and the ceiling are switched off, so entering their pages must add nothing to the
        // log compared below.
        option.hasDSVP = false;
        option.hasLimitTemp = false;
        form.ConfigureFromOptions(&option);
        form.findChild<QAbstractButton *>("sBtnPower")->click();
        QCOMPARE(sentCommands(form), sent);
        // Nor do pages of parts the model lacks.
        form.findChild<QAbstractButton *>("sBtnDSVP")->click();
        form.findChild<QAbstractButton *>("sBtnLimitTemp")->click();
        QCOMPARE(sentCommands(form), sent);
    }

    // buildAllPages runs first so that every box exists for findChild. For each part, 5 shows the
    // plain box, 1 the box ending in "1" and 0 the box ending in "0". The DSVP grid shows without
    // its tip. A model without a clock shows the failure box, and the ceiling shows its own box.
    // The grid has one row per input, eight in all.
    void configurationShowsThePanelsTheModelHas()
    {
        MainWindow form;
        MatrixOption option = emulatedModel(); // power 5, fans 1, temperatures 5, DSVP, no clock, ceiling
        option.tempPanel = 0;
        form.buildAllPages();
        form.ConfigureFromOptions(&option);
        QStringList shown;
        for (const char *box : {"bsgPower", "bsgPower1", "bsgPower0", "bsgFan", "bsgFan1", "bsgFan0", "bsgTemp",
                                "bsgTemp1", "bsgTemp0", "StringGridHV", "lblTipHV", "bsgDate", "bsgDateTime",
                                "bsgDateTimeFail", "bsgLimitTemp", "bsgLimitTempFail"})
            if (!form.findChild<QWidget *>(box)->isHidden())
                shown << box;
        QCOMPARE(shown,
                 (QStringList{"bsgPower", "bsgFan1", "bsgTemp0", "StringGridHV", "bsgDateTimeFail", "bsgLimitTemp"}));
        QCOMPARE(form.findChild<QTableWidget *>("StringGridHV")->rowCount(), 8);
    }

    // Every status and settings reply the window's dispatcher takes lands on its page.
    void statusRepliesReachThePages()
    {
        MainWindow form;
        const MatrixOption option = emulatedModel();
        form.ConfigureFromOptions(&option);
        ReplyHandler &replies = form.consoleProject().dispatcher;
        auto text = [&](const char *label) { return form.findChild<QLabel *>(label)->text(); };
        auto item = [&](const char *box) { return form.findChild<QComboBox *>(box)->currentText(); };

        const CaseReadings volts{{4.75f, 0, 0, 0, 0}};
        replies.voltages(volts);
        QCOMPARE(text("lblRCasePower"), QString("4.75Volts"));
        const CaseReadings fans{{0, 3.5f, 0, 0, 0}};
        replies.fanSpeeds(fans);
        QCOMPARE(text("lblGCaseFan"), QString("3.5Krps"));
        const CaseReadings degrees{{0, 0, 36.5f, 0, 0}};
        replies.temperatures(degrees);
        QCOMPARE(text("lblBCaseTemp"), QString("36.5 °C"));
        const DsvpRow timing{31.47f, 59.94f, 1};
        replies.inputTiming(2, timing);
        // Input 2's timing lands in row index 1, so row index 0 belongs to input 1.
        QCOMPARE(form.findChild<QTableWidget *>("StringGridHV")->item(1, 1)->text(), QString("31.47Khz"));
        replies.backlightTime(30);
        QCOMPARE(item("cbBacklightTime"), QString("30 minute"));
        replies.limitTemperature(60);
        QCOMPARE(item("cbTemp"), QString("60 °C "));
        const DateFields date{2012, 2, 29};
        replies.date(date);
        QCOMPARE(item("cbxDay"), QString("29"));
        const TimeFields time{9, 5, 3};
        replies.time(time);
        // Minute 5 is shown with two digits, as "05".
        QCOMPARE(item("cbxMinute"), QString("05"));
    }

    // In Emulate mode the emulator's answers come back through the reply path.
    void emulatedSwitcherFillsThePowerStatus()
    {
        // The emulator answers the power-page queries through the normal reply path. Only the R
        // case reports a value; the other cases show "Not Install". The fan is a single reading,
        // so its value comes without any query.
        MainWindow form;
        form.findChild<QTimer *>("tInite")->stop();
        const MatrixOption option = emulatedModel(); // five-case power and temperatures
        form.ConfigureFromOptions(&option);
        form.findChild<QAbstractButton *>("sBtnPower")->click();
        auto text = [&](const QString &label) { return form.findChild<QLabel *>(label)->text(); };
        QCOMPARE(text("lblRCasePower"), QString("4.98Volts"));
        for (const char *c : {"G", "B", "H", "V"})
            QCOMPARE(text(QString("lbl%1CasePower").arg(c)), QString("Not Install"));
        for (const char *c : {"R", "G", "B", "H", "V"})
            QCOMPARE(text(QString("lbl%1CaseTemp").arg(c)), QString("Not Install"));
        QCOMPARE(text("lblRCaseFan"), QString("5.00 Krps")); // single-reading fan: nothing asked
    }

    void emulatedSwitcherShowsTheComputersClock()
    {
        MainWindow form;
        form.findChild<QTimer *>("tInite")->stop();
        // The command side's clock is replaced with a fixed time, so the emulator's date and time
        // answers can be compared exactly. Month, minute and second come back with two digits.
        form.consoleProject().command.setClock([] { return QDateTime(QDate(2026, 2, 14), QTime(17, 8, 9)); });
        MatrixOption option = emulatedModel();
        option.hasClock = true;
        form.ConfigureFromOptions(&option);
        form.findChild<QAbstractButton *>("sBtnTime")->click();
        QStringList shown;
        for (const char *box : {"cbxYear", "cbxMonth", "cbxDay", "cbxHour", "cbxMinute", "cbxSecond"})
            shown << form.findChild<QComboBox *>(box)->currentText();
        QCOMPARE(shown, (QStringList{"2026", "02", "14", "17", "08", "09"}));
    }

    // While the window is up, a settings file that cannot be written is told
    // once, in the status bar beside the link, not in a box.
    void unsavedSettingsAreToldInTheStatusBar()
    {
        // A folder is created where Option.ini should be, so every write to it fails. reset clears
        // the notice's record of earlier failures, so that this test sees its own. Two writes fail
        // here, but the status bar must carry a single label. The path is set back before the
        // checks, so later tests write to a real file.
        MainWindow form;
        const QString folderInPlace = dir.filePath("folder-in-place/Option.ini");
        QVERIFY(QDir().mkpath(folderInPlace));
        OptionIni::setPath(folderInPlace);
        SettingsSaveNotice::reset();
        OptionIni::setDevice2Ip("10.0.0.3");
        OptionIni::setModelName("VX-0816AV");
        OptionIni::setPath(dir.filePath("Option.ini"));

        const auto notes = form.statusBar()->findChildren<QLabel *>("lblSettingsNotSaved");
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes[0]->text(), "Settings not saved (a folder stands in its place): cannot write " + folderInPlace);
        QVERIFY(!form.statusBar()->findChild<QWidget *>("LinkIndicator")->isHidden());
        QCOMPARE(prompt.messages, QStringList{});
    }

    // The first queries wait for the configuration, however late it comes.
    void startupTimerNeverSendsBeforeConfiguration()
    {
        // Configuration is held back for one second by a single-shot timer on the window. The log
        // taken just before it is configured must be empty. The queries that follow in Emulate
        // mode are logged without the "not sent" mark.
        MainWindow form;
        const MatrixOption option = emulatedModel();
        QStringList sentBeforeConfiguration{"not checked"};
        QTimer::singleShot(1000, &form, [&] {
            sentBeforeConfiguration = sentCommands(form);
            form.ConfigureFromOptions(&option);
        });
        QTRY_COMPARE_WITH_TIMEOUT(sentCommands(form), QStringList({"/:NP;", "Status."}), 10000);
        QCOMPARE(sentBeforeConfiguration, QStringList{});
    }

    // Last: a profile stays chosen for the rest of the process, as in the program.
    void profileNameEndsTheTitle()
    {
        // SettingsProfile::use stays in force for the rest of the process, which is why this test
        // runs last. The guard only puts the settings path back. The profile adds " [studio-b]" to
        // the title, and its folder, found under the default path, is removed at the end.
        const QString before = OptionIni::path();
        QTemporaryDir folder;
        OptionIni::setPath(folder.filePath("Option.ini"));
        const auto restore = qScopeGuard([&] { OptionIni::setPath(before); });
        SettingsProfile::use("studio-b");
        MainWindow form;
        const MatrixOption option = emulatedModel();
        form.ConfigureFromOptions(&option);
        QCOMPARE(form.windowTitle(), QString("Matrix Console--VX-0816AV [studio-b]"));
        QDir(SettingsProfile::folderFor("studio-b", OptionIni::defaultPath())).removeRecursively();
    }
};

QTEST_MAIN(TestMainForm)
#include "tst_main_form.moc"
