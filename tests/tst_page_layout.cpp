#include "core/main_form.h"
#include "core/matrix_option.h"
#include "core/user_prompt.h"
#include "pages/page_layout.h"
#include "views/control_module.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>

namespace {

enum Edge { Left, Top, Height };

std::optional<int> edgeOf(const PageLayout &layout, const QString &control, Edge edge)
{
    for (const Placement &p : layout.placements)
        if (p.control == control)
            return edge == Left ? p.left : edge == Top ? p.top : p.height;
    return std::nullopt;
}

} // namespace

Q_DECLARE_METATYPE(Edge)

class TestPageLayout : public QObject {
    Q_OBJECT

private:
    RecordingPrompt prompt;

private slots:
    void initTestCase() { UserPrompt::install(&prompt); }
    void cleanupTestCase() { UserPrompt::install(nullptr); }

    void placesEachControl_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("control");
        QTest::addColumn<Edge>("edge");
        QTest::addColumn<int>("expected");

        QTest::newRow("design size: power box centred") << 733 << 648 << "bsgPower" << Left << 59;
        QTest::newRow("design size: system information, 615 wide") << 733 << 648 << "bsgSystemInformation" << Left << 59;
        QTest::newRow("design size: absent temperature box") << 733 << 648 << "bsgTemp0" << Left << 59;
        QTest::newRow("design size: receive log") << 733 << 648 << "gbReceive" << Left << 61;
        QTest::newRow("design size: send log beside it") << 733 << 648 << "gbSend" << Left << 371;
        QTest::newRow("design size: receive log height") << 733 << 648 << "gbReceive" << Height << 628;
        QTest::newRow("design size: send log height") << 733 << 648 << "gbSend" << Height << 628;
        QTest::newRow("design size: receive memo") << 733 << 648 << "ReceiveCommand" << Height << 548;
        QTest::newRow("design size: send memo") << 733 << 648 << "SendCommand" << Height << 548;
        QTest::newRow("design size: receive memo's bar") << 733 << 648 << "RCScrollBar" << Height << 548;
        QTest::newRow("design size: send memo's bar") << 733 << 648 << "SCScrollBar" << Height << 548;
        QTest::newRow("design size: receive export") << 733 << 648 << "btnRSave" << Top << 594;
        QTest::newRow("design size: receive clear") << 733 << 648 << "btnRClear" << Top << 594;
        QTest::newRow("design size: send export") << 733 << 648 << "btnSSave" << Top << 594;
        QTest::newRow("design size: send clear") << 733 << 648 << "btnSClear" << Top << 594;
        QTest::newRow("design size: frequency box centred") << 733 << 648 << "sgbHV" << Left << 55;
        QTest::newRow("design size: frequency box height") << 733 << 648 << "sgbHV" << Height << 628;
        QTest::newRow("design size: frequency grid height") << 733 << 648 << "StringGridHV" << Height << 588;
        QTest::newRow("design size: date box") << 733 << 648 << "bsgDate" << Left << 59;
        QTest::newRow("design size: ceiling tip") << 733 << 648 << "bsgLimitTempFail" << Left << 59;
        QTest::newRow("design size: presets, 612 wide") << 733 << 648 << "PresetGroupBox" << Left << 60;
        QTest::newRow("W 1120: keyboard") << 1120 << 900 << "KeyboardGroupBox" << Left << 204;
        QTest::newRow("W 1120: second device") << 1120 << 900 << "bsgOtherDeviceIP" << Left << 253;
        QTest::newRow("W 1120: receive log") << 1120 << 900 << "gbReceive" << Left << 255;
        QTest::newRow("H 900: grid") << 1120 << 900 << "StringGridHV" << Height << 840;
        QTest::newRow("H 900: log buttons") << 1120 << 900 << "btnSClear" << Top << 846;
        QTest::newRow("W 600: the power box sticks out") << 600 << 648 << "bsgPower" << Left << -7;
        QTest::newRow("W 601: rounds toward zero") << 601 << 648 << "bsgPower" << Left << -6;
        QTest::newRow("W 500: keyboard rounds toward zero") << 500 << 648 << "KeyboardGroupBox" << Left << -105;
        QTest::newRow("W 600: the log pair sticks out") << 600 << 648 << "gbReceive" << Left << -5;
    }

    void placesEachControl()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, control);
        QFETCH(Edge, edge);
        QFETCH(int, expected);
        const std::optional<int> value = edgeOf(LayOutPages(width, height), control, edge);
        QVERIFY2(value, "the layout does not set that edge");
        QCOMPARE(*value, expected);
    }

    // Boxes keep their design top and width; only what is stretched changes height.
    void movesOnlyWhatItMust()
    {
        const PageLayout layout = LayOutPages(733, 648);
        QCOMPARE(layout.viewHeight, 624);
        for (const Placement &p : layout.placements) {
            QVERIFY2(p.left || p.top || p.height, qPrintable(p.control));
            if (p.control.startsWith("bsg") || p.control.endsWith("GroupBox"))
                QVERIFY2(p.left && !p.top && !p.height, qPrintable(p.control));
        }
        // Every control is placed once.
        QStringList names;
        for (const Placement &p : layout.placements)
            names << p.control;
        names.removeDuplicates();
        QCOMPARE(names.size(), layout.placements.size());
    }

    // A log page with the design's boxes and names is laid out as soon as it is in the notebook.
    void logPageIsLaidOutWhenItIsThere()
    {
        QStackedWidget notebook;
        notebook.resize(733, 648);
        auto *page = new QWidget;
        notebook.addWidget(page);
        QWidget *controls[2][5];
        const char *names[2][5] = {{"gbReceive", "ReceiveCommand", "RCScrollBar", "btnRSave", "btnRClear"},
                                   {"gbSend", "SendCommand", "SCScrollBar", "btnSSave", "btnSClear"}};
        for (int log = 0; log < 2; ++log) {
            auto *box = new QGroupBox(page);
            box->setGeometry(42 + 342 * log, 18, 300, 548);
            controls[log][0] = box;
            controls[log][1] = new QPlainTextEdit(box);
            controls[log][1]->setGeometry(10, 31, 262, 467);
            controls[log][2] = new QWidget(box);
            controls[log][2]->setGeometry(272, 30, 19, 470);
            controls[log][3] = new QPushButton(box);
            controls[log][3]->setGeometry(122, 510, 75, 25);
            controls[log][4] = new QPushButton(box);
            controls[log][4]->setGeometry(210, 510, 75, 25);
            for (int c = 0; c < 5; ++c)
                controls[log][c]->setObjectName(names[log][c]);
        }
        // A memo of that name outside its box is not the log's and stays put.
        auto *stray = new QPlainTextEdit(page);
        stray->setObjectName("SendCommand");
        stray->setGeometry(0, 0, 50, 50);

        TControlModule model;
        ApplyPageLayout(&notebook, model);
        for (int log = 0; log < 2; ++log) {
            QCOMPARE(controls[log][0]->geometry(), QRect(61 + 310 * log, 18, 300, 628));
            QCOMPARE(controls[log][1]->geometry(), QRect(10, 31, 262, 548));
            QCOMPARE(controls[log][2]->geometry(), QRect(272, 30, 19, 548));
            QCOMPARE(controls[log][3]->geometry(), QRect(122, 594, 75, 25));
            QCOMPARE(controls[log][4]->geometry(), QRect(210, 594, 75, 25));
        }
        QCOMPARE(stray->geometry(), QRect(0, 0, 50, 50));
        QCOMPARE(model.viewHeight, 624);
    }

    void mainWindowCentresItsPages_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("design size") << QSize(893, 648);
        QTest::newRow("larger") << QSize(1280, 900);
        QTest::newRow("narrower than the boxes") << QSize(740, 600);
    }

    void mainWindowCentresItsPages()
    {
        QFETCH(QSize, window);
        TMainForm form;
        MatrixOption option;
        option.inputCount = option.outputCount = 16;
        option.signalKind = 2;
        option.connect.mode = ConnectOption::Emulate;
        option.powerPanel = option.fanPanel = option.tempPanel = 5;
        option.hasDSVP = option.hasClock = option.hasLimitTemp = true;
        form.ConfigureFromOptions(&option);
        form.resize(window);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QSize notebook = form.notebook()->size();
        // The status bar takes its height below the notebook.
        QCOMPARE(notebook, window - QSize(160, form.statusBar()->height()));

        const PageLayout layout = LayOutPages(notebook.width(), notebook.height());
        int centred = 0;
        for (const Placement &p : layout.placements) {
            auto *control = form.notebook()->findChild<QWidget *>(p.control);
            if (!control || !p.box.isEmpty() && control->parentWidget()->objectName() != p.box)
                continue;
            // The widths the layout assumes are those of the forms.
            if (p.left) {
                // The two logs are centred as a pair, every other box on its own.
                const bool logBox = p.control == "gbReceive" || p.control == "gbSend";
                if (!logBox)
                    QCOMPARE(control->x(), (notebook.width() - control->width()) / 2);
                QCOMPARE(control->x(), *p.left);
                ++centred;
            }
            if (p.top)
                QCOMPARE(control->y(), *p.top);
            if (p.height)
                QCOMPARE(control->height(), *p.height);
        }
        // At least the status, input-frequency and settings boxes; the other pages' boxes once they exist.
        QVERIFY2(centred >= 18, qPrintable(QString::number(centred)));
        QCOMPARE(form.consoleProject().receive.model.viewHeight, notebook.height() - 24);
    }
};

QTEST_MAIN(TestPageLayout)
#include "tst_page_layout.moc"
