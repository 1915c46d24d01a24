#include "core/data_process.h"
#include "core/events.h"
#include "core/main_form.h"
#include "core/matrix_option.h"
#include "core/socket_com.h"
#include "core/user_prompt.h"
#include "pages/log_view.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

MatrixOption emulatedModel()
{
    MatrixOption option;
    option.matrixName = "VX-0816AV";
    option.inputCount = 8;
    option.outputCount = 16;
    option.signalKind = 2;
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

// The commands of the send log, without their time stamps.
QStringList sentCommands(TMainForm &form)
{
    const QString log = form.findChild<LogView *>("SendCommand")->toPlainText();
    static const QRegularExpression stamp("^\\d+-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  $");
    QStringList commands;
    for (const QString &line : log.split('\n', Qt::SkipEmptyParts))
        if (!stamp.match(line).hasMatch())
            commands << line;
    return commands;
}

// Counts the events that went on to the inherited handling.
class ObservedMainForm : public TMainForm {
public:
    QList<int> passedOn;

protected:
    void customEvent(QEvent *event) override { passedOn << int(event->type()); }
};

} // namespace

class TestMainForm : public QObject {
    Q_OBJECT

private:
    RecordingPrompt prompt;

private slots:
    void initTestCase() { UserPrompt::install(&prompt); }
    void cleanupTestCase() { UserPrompt::install(nullptr); }
    void init() { prompt.messages.clear(); }

    void startsOnTheLogoWithTwelveNamedPages()
    {
        TMainForm form;
        const QStringList captions{"Power Status", "DSVP Status", "Receive Send Code", "Date/Time",
                                   "Limit Temperature", "LineView", "CrossPointView", "GroupLineView",
                                   "Global Preset", "Keyboard", "Second Device IP", "LogoPage"};
        QCOMPARE(form.notebook()->count(), captions.size());
        for (int i = 0; i < captions.size(); ++i)
            QCOMPARE(form.notebook()->widget(i)->objectName(), captions[i]);
        QCOMPARE(form.notebook()->currentIndex(), int(TMainForm::LogoPage));
        QCOMPARE(form.windowTitle(), QString("Matrix Console"));
        for (auto *button : form.findChildren<QAbstractButton *>(QRegularExpression("^sBtn")))
            QVERIFY2(!button->isChecked(), qPrintable(button->objectName()));
        QVERIFY(form.findChild<QWidget *>("sBtnGroup")->isHidden());
    }

    void configurationTakesTheOptions()
    {
        TMainForm form;
        TSocket_Com transport(&form.replyProcessor());
        form.attachTransport(&transport);
        const MatrixOption option = emulatedModel();
        form.ConfigureFromOptions(&option);
        QCOMPARE(form.windowTitle(), QString("Matrix Console--VX-0816AV"));
        QVERIFY(form.IsEmulateMode());
        QVERIFY(form.startupDone());
        const TControlModule &model = form.consoleProject().receive.model;
        QCOMPARE(int(model.matrix.inputs.size()), 8);
        QCOMPARE(int(model.matrix.outputs.size()), 16);
        // The view pages took their steps: grid size and "Follow" for an audio-and-video switcher.
        QCOMPARE(form.findChild<QWidget *>("pbCrossPoints")->size(), QSize(470, 265));
        QVERIFY(form.findChild<QCheckBox *>("cbLineView")->isChecked());
        QCOMPARE(model.crossPointSignal, 2);
        QVERIFY(prompt.messages.isEmpty());
    }

    void connectionThatCannotOpenIsReported()
    {
        TMainForm form;
        MatrixOption option = emulatedModel();
        option.connect.mode = ConnectOption::COM;
        form.ConfigureFromOptions(&option); // no transport at all
        QCOMPARE(prompt.messages, QStringList{"Connect Erro!!"});
        QVERIFY(form.startupDone());
    }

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
    }

    void navigationButtonsCarryTheirPage()
    {
        QFETCH(QString, button);
        QFETCH(int, tag);
        TMainForm form;
        auto *b = form.findChild<QAbstractButton *>(button);
        QVERIFY(b);
        QCOMPARE(b->property("tag").toInt(), tag);
        b->click();
        QCOMPARE(form.notebook()->currentIndex(), tag - 1);
        b->click(); // a second click does not raise it
        QVERIFY(b->isChecked());
    }

    void oneButtonPressedPerGroup()
    {
        TMainForm form;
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

    void reopeningAGroupReturnsToItsPage()
    {
        TMainForm form;
        auto header = [&](const char *name) { form.findChild<QPushButton *>(name)->click(); };
        header("fcBtnStatus"); // nothing chosen in it yet: the page stays
        QCOMPARE(form.notebook()->currentIndex(), int(TMainForm::LogoPage));
        header("fcBtnSetting");
        form.findChild<QAbstractButton *>("sBtnIpSet")->click();
        header("fcBtnControl");
        form.findChild<QAbstractButton *>("sBtnKeyBoard")->click();
        QCOMPARE(form.notebook()->currentIndex(), int(TMainForm::KeyboardPage));
        header("fcBtnSetting");
        QCOMPARE(form.notebook()->currentIndex(), int(TMainForm::SecondDeviceIpPage));
        QVERIFY(form.findChild<QWidget *>("fcPanelSetting")->isVisibleTo(&form));
        QVERIFY(!form.findChild<QWidget *>("fcPanelControl")->isVisibleTo(&form));
    }

    void internalEventsReachTheDispatcher_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("routed");

        QTest::newRow("1124, below the range") << 1124 << false;
        QTest::newRow("1125, first") << 1125 << true;
        QTest::newRow("1189, never raised") << 1189 << true;
        QTest::newRow("1323, last") << 1323 << true;
        QTest::newRow("1324, above the range") << 1324 << false;
    }

    void internalEventsReachTheDispatcher()
    {
        QFETCH(int, number);
        QFETCH(bool, routed);
        ObservedMainForm form;
        InternalEvent event(number, 0, 0);
        QCoreApplication::sendEvent(&form, &event);
        QCOMPARE(form.passedOn, routed ? QList<int>{} : QList<int>{number});
    }

    void routingReplyChangesTheModel()
    {
        TMainForm form;
        const MatrixOption option = emulatedModel();
        form.ConfigureFromOptions(&option);
        RaiseEvent(&form, EV_ROUTE_VIDEO, 3, 5);
        const TMatrixOutput &out = *form.consoleProject().receive.model.matrix.outputs[4];
        QVERIFY(out.currentVideo);
        QCOMPARE(out.currentVideo->number, 3);
    }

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
        TMainForm form;
        form.findChild<QTimer *>("tInite")->stop(); // keep the start-up queries out of the log
        const MatrixOption option = emulatedModel();
        form.ConfigureFromOptions(&option);
        form.findChild<QAbstractButton *>(button)->click();
        QCOMPARE(sentCommands(form), sent);
    }

    void clockPageAsksDateThenTime()
    {
        TMainForm form;
        form.findChild<QTimer *>("tInite")->stop(); // keep the start-up queries out of the log
        MatrixOption option = emulatedModel();
        option.hasClock = true;
        form.ConfigureFromOptions(&option);
        form.findChild<QAbstractButton *>("sBtnTime")->click();
        QCOMPARE(sentCommands(form), QStringList({"/:DT;", "/:TM;"}));
    }

    // The first queries wait for the configuration, however late it comes.
    void startupTimerNeverSendsBeforeConfiguration()
    {
        TMainForm form;
        const MatrixOption option = emulatedModel();
        QStringList sentBeforeConfiguration{"not checked"};
        QTimer::singleShot(1000, &form, [&] {
            sentBeforeConfiguration = sentCommands(form);
            form.ConfigureFromOptions(&option);
        });
        QTRY_COMPARE_WITH_TIMEOUT(sentCommands(form), QStringList({"/:NP;", "Status."}), 10000);
        QCOMPARE(sentBeforeConfiguration, QStringList{});
    }
};

QTEST_MAIN(TestMainForm)
#include "tst_main_form.moc"
