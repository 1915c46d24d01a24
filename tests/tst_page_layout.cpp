// SPDX-License-Identifier: MIT
#include "base/user_prompt.h"
#include "catalogue/matrix_option.h"
#include "pages/line_view_page.h"
#include "pages/page_layout.h"
#include "pages/page_scroll_area.h"
#include "render/line_painter.h"
#include "shell/main_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

namespace {

enum Edge { Left, Top, Height };

// Gets the chosen edge from the first placement for `control`. It returns nullopt both when no
// placement names the control and when that placement leaves the edge unset, so callers cannot
// tell the two cases apart.
std::optional<int> edgeOf(const PageLayout &layout, const QString &control, Edge edge)
{
    // A linear scan where the first match wins; movesOnlyWhatItMust checks that names are unique,
    // so the first match is the only one.
    for (const Placement &p : layout.placements)
        if (p.control == control)
            return edge == Left ? p.left : edge == Top ? p.top : p.height;
    return std::nullopt;
}

// What an operator works: the named buttons, boxes, edits, lists and scroll
// bars of a page (not the parts Qt builds inside them).
bool isControl(const QWidget *widget)
{
    // The name test runs before the type test, so an unnamed or qt_-named child is left out even
    // when it is itself a button or slider.
    const QString name = widget->objectName();
    if (name.isEmpty() || name.startsWith("qt_"))
        return false;
    // Group boxes, labels and plain frames are none of these types, so they are never counted,
    // though the controls inside them are.
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QAbstractSlider *>(widget) ||
           qobject_cast<const QComboBox *>(widget) || qobject_cast<const QLineEdit *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QAbstractItemView *>(widget) ||
           qobject_cast<const QCalendarWidget *>(widget);
}

// The main window configured for a 16 x 16 audio-and-video switcher with
// every panel, in Emulate mode, without its start-up queries.
struct ConfiguredForm {
    // The timer is stopped while still in the constructor, before any show() or qWait lets the
    // event loop run and fire it. findChild returns null if no child has that name.
    ConfiguredForm()
    {
        form.findChild<QTimer *>("tInite")->stop();
        option.matrixName = "VX-1616AV";
        option.inputCount = option.outputCount = 16;
        option.signalKind = MatrixOption::AudioAndVideo;
        option.presetCount = 32;
        option.connect.mode = ConnectOption::Emulate;
        // Every optional panel and flag is switched on here, which gives
        // everyControlCanBeReached_data the pages its rows click through.
        option.powerPanel = option.fanPanel = option.tempPanel = 5;
        option.hasDSVP = option.hasClock = option.hasLimitTemp = true;
        // `option` is declared before `form`, so it is built first and destroyed after `form`;
        // this call passes its address.
        form.ConfigureFromOptions(&option);
        // Pages are built only after the options are applied, so they follow the 16 x 16
        // audio-and-video setup above.
        form.buildAllPages();
    }

    MatrixOption option;
    MainWindow form;
};

} // namespace

// Registers Edge with Qt's meta-type system so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Edge)

class TestPageLayout : public QObject {
    Q_OBJECT

private:
    // A member, so it lives for the whole run; initTestCase installs it and cleanupTestCase
    // removes it again.
    RecordingPrompt prompt;

private slots:
    void initTestCase() { UserPrompt::install(&prompt); }
    void cleanupTestCase() { UserPrompt::install(nullptr); }

    // Worked example for centring: the 615-wide system box at width 733 gets (733 - 615) / 2 = 59,
    // and the 612-wide presets box gets 121 / 2 = 60. The log pair spans 300 + 10 + 300 = 610, so
    // receive gets (733 - 610) / 2 = 61 and send 61 + 310 = 371. At width 1120 the pair starts at
    // 255.
    void placesEachControl_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("control");
        QTest::addColumn<Edge>("edge");
        QTest::addColumn<int>("expected");

        QTest::newRow("design size: power box centred") << 733 << 648 << "bsgPower" << Left << 59;
        QTest::newRow("design size: system information, 615 wide")
            << 733 << 648 << "bsgSystemInformation" << Left << 59;
        QTest::newRow("design size: absent temperature box") << 733 << 648 << "bsgTemp0" << Left << 59;
        QTest::newRow("design size: receive log") << 733 << 648 << "gbReceive" << Left << 61;
        QTest::newRow("design size: send log beside it") << 733 << 648 << "gbSend" << Left << 371;
        // At height 648 a stretched box is 628 tall and a memo 548. At 900 the grid grows from 588
        // by the same 252 pixels to 840, and the log buttons move from 594 to 846.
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
        // Left edges can go negative. For the log pair, (600 - 610) / 2 = -5, and C++ integer
        // division truncates toward zero, never down.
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
        // LayOutPages depends only on the page size, so these rows need no widgets at all.
        const std::optional<int> value = edgeOf(LayOutPages(width, height), control, edge);
        QVERIFY2(value, "the layout does not set that edge");
        QCOMPARE(*value, expected);
    }

    // Boxes keep their design top and width; only what is stretched changes height.
    void movesOnlyWhatItMust()
    {
        // At design height the views get 648 - 24 = 624. The last check of
        // mainWindowCentresItsPages uses the same 24.
        const PageLayout layout = LayOutPages(733, 648);
        QCOMPARE(layout.viewHeight, 624);
        for (const Placement &p : layout.placements) {
            // The edges are optionals, so this tests whether each one is set. A left of 0 or -7
            // still counts as set, and a placement that sets nothing fails.
            QVERIFY2(p.left || p.top || p.height, qPrintable(p.control));
            // Boxes, named with a bsg prefix or a GroupBox suffix, may only be moved sideways.
            if (p.control.startsWith("bsg") || p.control.endsWith("GroupBox"))
                QVERIFY2(p.left && !p.top && !p.height, qPrintable(p.control));
        }
        // Every control is placed once.
        QStringList names;
        for (const Placement &p : layout.placements)
            names << p.control;
        // Two placements with the same name would shrink the list here, and then the count
        // comparison fails.
        names.removeDuplicates();
        QCOMPARE(names.size(), layout.placements.size());
    }

    // A log page with the design's boxes and names is laid out as soon as it
    // is in the notebook, by the scroll area that holds it.
    void logPageIsLaidOutWhenItIsThere()
    {
        // The notebook gets the design size, and the boxes below use the forms' design geometry:
        // receive at x 42, send 342 further on at 384, both 300 x 548.
        QStackedWidget notebook;
        notebook.resize(733, 648);
        auto *page = new QWidget;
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
        // Its name matches the send memo, but its parent is the page, not gbSend. The unchanged
        // geometry at the end shows that a name only matches inside its box.
        stray->setObjectName("SendCommand");
        stray->setGeometry(0, 0, 50, 50);

        // The test itself moves no widget; any change must come from PageScrollArea once the
        // notebook shows it.
        notebook.addWidget(new PageScrollArea(page));
        notebook.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notebook));
        // QTRY because resizing and placement happen in queued events after the window is exposed.
        // The page fills the 733 x 648 notebook because that size is enough for it.
        QTRY_COMPARE(page->size(), QSize(733, 648));
        for (int log = 0; log < 2; ++log) {
            // The boxes re-centre as a pair, from 342 apart to 310 apart, keep their top of 18 and
            // grow from 548 to 628.
            QCOMPARE(controls[log][0]->geometry(), QRect(61 + 310 * log, 18, 300, 628));
            // Memo and bar both end up 548 tall, though their design heights were 467 and 470.
            // Both buttons drop from 510 to 594.
            QCOMPARE(controls[log][1]->geometry(), QRect(10, 31, 262, 548));
            QCOMPARE(controls[log][2]->geometry(), QRect(272, 30, 19, 548));
            QCOMPARE(controls[log][3]->geometry(), QRect(122, 594, 75, 25));
            QCOMPARE(controls[log][4]->geometry(), QRect(210, 594, 75, 25));
        }
        QCOMPARE(stray->geometry(), QRect(0, 0, 50, 50));

        // The line view gets the same 624 that LayOutPages reports as viewHeight at height 648.
        QCOMPARE(LineViewSize(&notebook).height(), 624);
    }

    void mainWindowCentresItsPages_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("pagesFit");
        // An invalid QSize means the window keeps the size it starts with; the test records that
        // size afterwards.
        QTest::newRow("design size: the window as it starts") << QSize() << true;
        // 893 - 160 leaves the notebook 733 wide, but the status bar takes height from the 648, so
        // the design page no longer fits without scrolling.
        QTest::newRow("893 x 648, the status bar taking its height") << QSize(893, 648) << false;
        QTest::newRow("larger") << QSize(1280, 900) << true;
        // 740 - 160 = 580 is narrower than the 615-wide boxes, so the pages scroll sideways.
        QTest::newRow("narrower than the boxes") << QSize(740, 600) << false;
    }

    void mainWindowCentresItsPages()
    {
        QFETCH(QSize, window);
        QFETCH(bool, pagesFit);
        ConfiguredForm console;
        MainWindow &form = console.form;
        if (window.isValid())
            form.resize(window);
        else
            window = form.size();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QSize notebook = form.notebook()->size();
        // The status bar takes its height below the notebook.
        QCOMPARE(notebook, window - QSize(160, form.statusBar()->height()));

        int centred = 0;
        for (int index = 0; index < form.notebook()->count(); ++index) {
            auto *area = qobject_cast<PageScrollArea *>(form.notebook()->widget(index));
            if (!area)
                continue; // the views and the logo
            // Making the page current lets its scroll area size and lay it out; QTRY then waits
            // for that.
            form.notebook()->setCurrentIndex(index);
            QWidget *page = area->widget();
            // As large as the room, never smaller than the page needs.
            QTRY_COMPARE(page->size(), area->viewport()->size().expandedTo(page->minimumSize()));
            // Only when the page fits can its size equal the notebook's, with no scroll bar taking
            // room.
            if (pagesFit)
                QCOMPARE(page->size(), notebook); // no scroll bar

            // The expected layout is computed for the page's actual size, which may be its minimum
            // rather than the window's room.
            const PageLayout layout = LayOutPages(page->width(), page->height());
            for (const Placement &p : layout.placements) {
                auto *control = page->findChild<QWidget *>(p.control);
                // Skipped: controls that are not on this page, and a name matched outside the box
                // the placement names, like the stray memo in logPageIsLaidOutWhenItIsThere.
                if (!control || (!p.box.isEmpty() && control->parentWidget()->objectName() != p.box))
                    continue;
                // The widths the layout assumes are those of the forms.
                if (p.left) {
                    // The two logs are centred as a pair, every other box on its own.
                    const bool logBox = p.control == "gbReceive" || p.control == "gbSend";
                    // Each other box must sit at (width - its width) / 2 with the same truncation
                    // as the layout. The logs only match their placement, because the pair is
                    // centred as one.
                    if (!logBox)
                        QCOMPARE(control->x(), (page->width() - control->width()) / 2);
                    QCOMPARE(control->x(), *p.left);
                    // The page is never smaller than its minimum size, so this holds even in the
                    // 740-wide row where the room is too narrow.
                    QVERIFY2(control->x() >= 0, qPrintable(p.control)); // nothing out of reach on the left
                    ++centred;
                }
                if (p.top)
                    QCOMPARE(control->y(), *p.top);
                if (p.height)
                    QCOMPARE(control->height(), *p.height);
            }
        }
        // At least the status, input-frequency and settings boxes; the other pages' boxes once they exist.
        QVERIFY2(centred >= 18, qPrintable(QString::number(centred)));
        // The line view's drawing height follows the notebook's height minus the same 24 as
        // viewHeight.
        QCOMPARE(form.findChild<LineViewPage *>()->painter().viewHeight(), notebook.height() - 24);
    }

    // On a small screen every control of every page can still be reached:
    // the fixed-layout pages scroll, and the window keeps room for the views'
    // side panels. An empty size stands for the least the window allows.
    void everyControlCanBeReached_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("page");
        const std::pair<const char *, const char *> pages[] = {
            {"sBtnPower", "Power Status"},          {"sBtnDSVP", "DSVP Status"},
            {"sBtnCode", "Receive Send Code"},      {"sBtnTime", "Date/Time"},
            {"sBtnLimitTemp", "Limit Temperature"}, {"sBtnLine", "LineView"},
            {"sBtnCrossPoints", "CrossPointView"},  {"sBtnGroup", "GroupLineView"},
            {"sBtnPreset", "Global Preset"},        {"sBtnKeyBoard", "Keyboard"},
            {"sBtnIpSet", "Second Device IP"},
        };
        // Every page is tried at 800 x 600 and at the window's minimum size, which gives 22 rows.
        for (const auto &[size, window] : {std::pair("800 x 600", QSize(800, 600)), std::pair("smallest", QSize())})
            for (const auto &[button, page] : pages)
                QTest::addRow("%s: %s", size, page) << window << button << page;
    }

    void everyControlCanBeReached()
    {
        QFETCH(QSize, window);
        QFETCH(QString, button);
        ConfiguredForm console;
        MainWindow &form = console.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The empty size is replaced by the minimum only after show(), and only then is the window
        // resized.
        if (!window.isValid())
            window = form.minimumSize();
        form.resize(window);
        // The resize of a shown window is applied through events, hence QTRY.
        QTRY_COMPARE(form.size(), window);
        // findChild returns null if no button has that name. QTEST then compares the current
        // page's object name with the row's "page" column.
        form.findChild<QAbstractButton *>(button)->click();
        QWidget *page = form.notebook()->currentWidget();
        QTEST(page->objectName(), "page");
        QTRY_COMPARE(page->size(), form.notebook()->size());
        // The fixed wait lets the views paint once, since their boxes are placed only then.
        QTest::qWait(50); // the views place their boxes when they first paint

        int reached = 0;
        for (QWidget *control : page->findChildren<QWidget *>()) {
            // isVisibleTo(page) also drops controls hidden by a hidden ancestor between them and
            // the page.
            if (!isControl(control) || !control->isVisibleTo(page))
                continue;
            const QByteArray name = control->objectName().toLatin1();
            // True when the control's whole rectangle, mapped into `in`'s coordinates, lies inside
            // `in`'s rectangle.
            const auto wholeIn = [](const QWidget *control, QWidget *in) {
                return in->rect().contains(QRect(control->mapTo(in, QPoint()), control->size()));
            };
            QScrollArea *area = nullptr;
            // Finds the nearest QScrollArea between the control and the notebook; the loop stops
            // at the notebook or at the first area found.
            for (QWidget *w = control->parentWidget(); w != form.notebook() && !area; w = w->parentWidget())
                area = qobject_cast<QScrollArea *>(w);
            // A control outside any scroll area cannot be scrolled to, so it must already lie
            // wholly inside the notebook.
            if (!area) {
                QVERIFY2(wholeIn(control, form.notebook()), name.constData());
                ++reached;
                continue;
            }
            // Scrolling only helps if the viewport itself is wholly on screen.
            QVERIFY(wholeIn(area->viewport(), form.notebook()));
            // All of it lies in what the area scrolls through: the page, or a
            // view's drawing, which places its "Follow" box in sight itself.
            QWidget *content = area->widget();
            // The content widget's pos() is its scroll offset, so subtracting it turns viewport
            // coordinates into content coordinates.
            const QPoint inViewport = control->mapTo(area->viewport(), QPoint());
            QVERIFY2(content->rect().contains(QRect(inViewport - content->pos(), control->size())), name.constData());
            // What fits in sight is brought whole into sight.
            const QSize shown = area->viewport()->size();
            // Controls larger than the viewport, or not inside the scrolled content, are only
            // checked for lying within the content.
            if (content->isAncestorOf(control) && control->width() <= shown.width() &&
                control->height() <= shown.height()) {
                // By its rectangle: ensureWidgetVisible() brings only a line
                // edit's cursor into sight.
                const QPoint centre = control->mapTo(content, control->rect().center());
                // The margins reach half a side plus one from the centre, which covers odd sizes.
                // Width 75 has centre x 37 and reaches 37 each way, and 38 covers that; width 76
                // has centre 37 and reaches 38 to the right, and 39 covers that.
                area->ensureVisible(centre.x(), centre.y(), control->width() / 2 + 1, control->height() / 2 + 1);
                QVERIFY2(wholeIn(control, area->viewport()), name.constData());
            }
            ++reached;
        }
        // Guards against a page where the filter passes nothing, which would let the loop succeed
        // without checking anything.
        QVERIFY(reached > 0);
    }
};

// QTEST_MAIN creates the application object these widget tests need before running the slots.
QTEST_MAIN(TestPageLayout)
#include "tst_page_layout.moc"
