// SPDX-License-Identifier: MIT
#include "line_pixels.h"
#include "pages/group_line_view_page.h"
#include "render/group_layout.h"
#include "render/group_line_painter.h"
#include "view_fixtures.h"
#include "widgets/line_view_box.h"
#include "widgets/paint_box.h"

#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// A model set up for one switcher, with the grouped line view on show.
struct GroupModel : SwitcherModel {
    // Defaults to 16 by 16 at a height of 626. The tests pass kind 0 for audio only, 1 for video
    // only and 2 for both, as their names show. The view is shown at the given height before any
    // test draws.
    GroupModel(int signalKind, int inputs = 16, int outputs = 16, int height = 626)
        : SwitcherModel(signalKind, inputs, outputs)
    {
        showView(view, height);
    }

    GroupLayout layout() const
    {
        // Built from the same height and counts the painter uses, so tests can compute positions
        // that match its drawing.
        return GroupLayout::of(view.viewHeight(), option.inputCount, option.outputCount, option.signalKind);
    }

    // Starts from light gray, so any pixel still light gray was not drawn. The offsets go to
    // Paint: render(30, 4) moves followBoxAt by 30 and 4, while the pixels tests read stay at
    // unshifted layout positions.
    QImage render(int horizontal = 0, int vertical = 0)
    {
        QImage image(1000, 700, QImage::Format_RGB32);
        image.fill(Qt::lightGray);
        QPainter painter(&image);
        view.Paint(&painter, horizontal, vertical);
        return image;
    }

    // Initialised from the base class's model, which is built before any member.
    GroupLinePainter view{model};
};

// Whether any pixel of the area is dark, as text is.
bool hasInk(const QImage &image, const QRect &area)
{
    // Both edges are inclusive, since QRect's bottom and right are its last pixels. Returns at the
    // first pixel darker than mid-gray.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

using GroupPage = PageFixture<GroupLineViewPage>;

} // namespace

class TestGroupLineView : public QObject {
    Q_OBJECT

private slots:
    void layoutQuantities_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("inputs");
        QTest::addColumn<int>("outputs");
        QTest::addColumn<int>("inputRows");
        QTest::addColumn<int>("inputColumns");
        QTest::addColumn<int>("outputRows");
        QTest::addColumn<int>("outputColumns");
        QTest::addColumn<int>("blockRight");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("groupPitch");
        // Rows 1 to 3 share the height of 626. The 32-input row needs 21 rows a column, which
        // pushes the bottom from 497 to 569.
        QTest::newRow("626 high, 16 x 16") << 626 << 16 << 16 << 16 << 1 << 16 << 1 << 370 << 497 << 43;
        QTest::newRow("626 high, 8 inputs in one column, outputs in two")
            << 626 << 8 << 16 << 8 << 1 << 8 << 2 << 418 << 497 << 43;
        QTest::newRow("626 high, 32 inputs in two columns of 21")
            << 626 << 32 << 32 << 21 << 2 << 21 << 2 << 466 << 569 << 50;
        // 134 is the lowest height giving one row (tooLowWindow's 133 is one short). The four
        // inputs then go in four columns.
        QTest::newRow("lowest height with one row") << 134 << 4 << 2 << 1 << 4 << 1 << 2 << 562 << 497 << 43;
    }
    void layoutQuantities()
    {
        QFETCH(int, height);
        QFETCH(int, inputs);
        QFETCH(int, outputs);
        const auto layout = GroupLayout::of(height, inputs, outputs, 1);
        // The quantities below mean nothing unless the layout fits.
        QVERIFY(layout.fits());
        QTEST(layout.inputRows, "inputRows");
        QTEST(layout.inputColumns, "inputColumns");
        QTEST(layout.outputRows, "outputRows");
        QTEST(layout.outputColumns, "outputColumns");
        QTEST(layout.blockRight, "blockRight");
        QTEST(layout.bottom, "bottom");
        QTEST(layout.groupPitch, "groupPitch");
    }

    void positions_data()
    {
        QTest::addColumn<int>("inputs");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QRect>("area");
        // Boxes are 20 by 20 on a 24-pixel step: input 16 sits at 55 + 15 × 24 = 415, input 8 at
        // 223 and input 21 at 535. Column 2 starts 48 to the right, at 83.
        QTest::newRow("16 x 16: input 1") << 16 << "in 1" << QRect(35, 55, 20, 20);
        QTest::newRow("16 x 16: input 16") << 16 << "in 16" << QRect(35, 415, 20, 20);
        QTest::newRow("16 x 16: output 1") << 16 << "out 1" << QRect(163, 55, 20, 20);
        // Groups are 0-based and 43 apart: group 9 sits at 55 + 9 × 43 = 442. A group box runs
        // from 211 to 360, 149 wide.
        QTest::newRow("16 x 16: group 1") << 16 << "group 0" << QRect(211, 55, 149, 33);
        QTest::newRow("16 x 16: group 10") << 16 << "group 9" << QRect(211, 442, 149, 33);
        QTest::newRow("8 inputs: input 8 closes the column") << 8 << "in 8" << QRect(35, 223, 20, 20);
        QTest::newRow("32 inputs: input 21 closes column 1") << 32 << "in 21" << QRect(35, 535, 20, 20);
        QTest::newRow("32 inputs: input 22 heads column 2") << 32 << "in 22" << QRect(83, 55, 20, 20);
    }
    void positions()
    {
        QFETCH(int, inputs);
        QFETCH(QString, item);
        const auto layout = GroupLayout::of(626, inputs, 16, 1);
        // Items read "kind number". The second argument to each box function is the block's left
        // edge: 5 for the first block.
        const QStringList parts = item.split(' ');
        const int number = parts[1].toInt();
        QRect area;
        if (parts[0] == "in")
            area = layout.inputBox(number, 5);
        else if (parts[0] == "out")
            area = layout.outputBox(number, 5);
        else
            area = layout.groupBox(number, 5);
        QTEST(area, "area");
    }

    void lineEnds()
    {
        const auto layout = GroupLayout::of(626, 16, 16, 2);
        // Input 16's line leaves its box's right side (35 + 20 = 55) at its middle (415 + 10 =
        // 425) and meets output 16's box at x 163.
        QCOMPARE(layout.inputLineEnd(16, 5), QPoint(55, 425));
        QCOMPARE(layout.outputLineEnd(16, 5), QPoint(163, 425));
        QCOMPARE(layout.audioBlockLeft(), 395);
        // The audio block starts at 395, so its input line end is 395 + 50 = 445, the same 50 past
        // the left edge as 55 is past 5.
        QCOMPARE(layout.inputLineEnd(1, layout.audioBlockLeft()), QPoint(445, 65));
        // Two blocks each 370 wide plus 25 give 765, the paint box width the page tests expect.
        QCOMPARE(layout.viewWidth(), 2 * 370 + 25);
    }

    // Input 16 to output 16 runs along row 425, doubled one row up.
    void routeLines_data()
    {
        QTest::addColumn<int>("signalKind");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("pending");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QColor>("colour");
        // current and pending are inputs for output 16. A route in force is solid, a held one
        // dashed, and one about to go dotted. With current 15 and pending 16, the line along row
        // 425 is the pending one from input 16, so it is dashed.
        QTest::newRow("video in force: solid navy") << 1 << 16 << 0 << "solid" << Navy;
        QTest::newRow("video held: dashed navy") << 1 << 0 << 16 << "dashed" << Navy;
        QTest::newRow("video to be removed: dotted navy") << 1 << 16 << 16 << "dotted" << Navy;
        QTest::newRow("video to be replaced: dotted navy") << 1 << 16 << 15 << "dotted" << Navy;
        QTest::newRow("video replacement held: dashed navy") << 1 << 15 << 16 << "dashed" << Navy;
        QTest::newRow("audio in force: solid green") << 0 << 16 << 0 << "solid" << Green;
        QTest::newRow("audio held: dashed green") << 0 << 0 << 16 << "dashed" << Green;
    }
    void routeLines()
    {
        QFETCH(int, signalKind);
        QFETCH(int, current);
        QFETCH(int, pending);
        QFETCH(QColor, colour);
        GroupModel group(signalKind);
        group.route(16, current, pending);
        const QImage image = group.render();
        // Lines are two pixels thick. Rows 425 and 424 carry the style, rows 423 and 426 are
        // empty, and x 56 to 140 lies between the input end at 55 and output box 163.
        QTEST(lineStyle(image, 425, 56, 140, colour), "style");
        QTEST(lineStyle(image, 424, 56, 140, colour), "style");
        QCOMPARE(lineStyle(image, 423, 56, 140, colour), QString("none"));
        QCOMPARE(lineStyle(image, 426, 56, 140, colour), QString("none"));
    }

    void videoOnlyDrawing()
    {
        GroupModel group(1, 8);
        const QImage image = group.render();
        // Block frame (5, 5) - (418, 497), white inside.
        QCOMPARE(image.pixelColor(5, 300), QColor(Qt::black));
        // The frame's right column is 417 because blockRight 418 is exclusive, and 418 itself
        // stays the background.
        QCOMPARE(image.pixelColor(417, 300), QColor(Qt::black));
        QCOMPARE(image.pixelColor(418, 300), QColor(Qt::lightGray));
        QCOMPARE(image.pixelColor(100, 496), QColor(Qt::black));
        QCOMPARE(image.pixelColor(60, 300), QColor(Qt::white));
        // Input 8 is the last box of its column; row numbers run 1 to 8 beside it.
        QCOMPARE(image.pixelColor(35, 223), QColor(Qt::black));
        // 247 = 223 + 24 is where a ninth box would start, and it is empty.
        QCOMPARE(image.pixelColor(35, 247), QColor(Qt::white));
        QVERIFY(hasInk(image, QRect(15, 55 + 24 * 7, 15, 14)));
        QVERIFY(!hasInk(image, QRect(15, 55 + 24 * 8, 15, 14)));
        // Group 1's box (259, 55) - (408, 88) and its caption over the top edge.
        QCOMPARE(image.pixelColor(259, 70), QColor(Qt::black));
        QCOMPARE(image.pixelColor(407, 70), QColor(Qt::black));
        QVERIFY(hasInk(image, QRect(259 + 54, 50, 40, 12)));

        const auto &controls = group.view.controls();
        // blockRight plus a 5-pixel margin. The hidden follow box is parked at x = -50.
        QCOMPARE(controls.paintBoxWidth, 418 + 5);
        QCOMPARE(controls.paintBoxHeight, 626);
        QVERIFY(!controls.followBoxShown);
        QCOMPARE(controls.followBoxAt.x(), -50);
    }

    void audioOnlyDrawsOneBlockAndNoBracket()
    {
        GroupModel group(0);
        group.model.RouteAudio(1, 1);
        group.model.RouteVideo(2, 1);
        const QImage image = group.render();
        // Row 65 is input 1's middle (55 + 10). Input 2's video row 89 shows no navy, because an
        // audio-only view draws no video.
        QCOMPARE(lineStyle(image, 65, 56, 162, Green), QString("solid"));
        QCOMPARE(lineStyle(image, 89, 56, 100, Navy), QString("none"));
        // Nothing under the block, and nothing right of it.
        QCOMPARE(lineStyle(image, 497 + 14, 0, 999, Green), QString("none"));
        QCOMPARE(image.pixelColor(395, 100), QColor(Qt::lightGray));
        // The caption is centred over the block from 5 to 370, around x 187.
        QVERIFY(hasInk(image, QRect(5 + 365 / 2 - 20, 10, 40, 14))); // "Audio"
        const auto &controls = group.view.controls();
        QCOMPARE(controls.followBoxAt.x(), -50);
        QVERIFY(!controls.followBoxShown);
        // 370 plus the 5-pixel margin.
        QCOMPARE(controls.paintBoxWidth, 375);
    }

    // "Follow" ties the two blocks as in the line view: ticked, a green
    // bracket under both; cleared, none. Its caption stays either way.
    void followTiesTheBlocks_data()
    {
        QTest::addColumn<bool>("follow");
        QTest::newRow("Follow ticked: a bracket under both blocks") << true;
        QTest::newRow("Follow cleared: no bracket") << false;
    }
    void followTiesTheBlocks()
    {
        QFETCH(bool, follow);
        GroupModel group(2);
        group.view.controls().followTicked = follow;
        group.model.RouteAV(16, 16);
        const QImage image = group.render(30, 4);
        // Video on the left, audio in the block at 395.
        QCOMPARE(lineStyle(image, 425, 56, 162, Navy), QString("solid"));
        // The audio line runs from just right of 445 in the block at 395, and only in green.
        QCOMPARE(lineStyle(image, 425, 446, 552, Green), QString("solid"));
        QCOMPARE(lineStyle(image, 425, 446, 552, Navy), QString("none"));
        // The green bracket: sides from the blocks' bottom down, and a bottom edge.
        const QColor bracket = follow ? Green : QColor(Qt::lightGray);
        QCOMPARE(image.pixelColor(182, 505), bracket);
        QCOMPARE(image.pixelColor(182 + 364, 505), bracket);
        QCOMPARE(image.pixelColor(300, 511), bracket);
        // Between the bracket's sides at row 505 the background is white only when the bracket is
        // drawn.
        QCOMPARE(image.pixelColor(300, 505), follow ? QColor(Qt::white) : QColor(Qt::lightGray));
        QCOMPARE(image.pixelColor(182, 490), QColor(Qt::white));
        QVERIFY(hasInk(image, QRect(370 - 3, 497 + 25, 40, 14))); // "Follow"
        const auto &controls = group.view.controls();
        // The box sits 7 right of the first block's right edge and 5 below the bottom, minus the
        // offsets: (347, 498).
        QCOMPARE(controls.followBoxAt, QPoint(370 + 7 - 30, 497 + 5 - 4));
        QVERIFY(controls.followBoxShown);
        QCOMPARE(controls.paintBoxWidth, 765);
    }

    // Below 19 rows the blocks keep their height, so on a low view the box
    // grows to all that is drawn, "Follow" included, and scrolls.
    void boxHoldsTheWholeDrawing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("boxHeight");
        QTest::newRow("two blocks, 626 high: the view's height") << 2 << 626 << 626;
        // Too low for the 497-high blocks, so the box reaches the Follow caption at 497 + 45.
        // Without the second block it stops at the frame, 497 + 5.
        QTest::newRow("two blocks, 400 high: down to the Follow caption") << 2 << 400 << 497 + 45;
        QTest::newRow("video only, 400 high: down to the block's frame") << 1 << 400 << 497 + 5;
    }
    void boxHoldsTheWholeDrawing()
    {
        QFETCH(int, kind);
        QFETCH(int, height);
        GroupModel group(kind, 16, 16, height);
        const QImage image = group.render();
        const auto &controls = group.view.controls();
        QTEST(controls.paintBoxHeight, "boxHeight");
        // Nothing is drawn below the box.
        for (int y = controls.paintBoxHeight; y < image.height(); ++y)
            QCOMPARE(lineStyle(image, y, 0, image.width() - 1, Qt::lightGray), QString("solid"));
        if (controls.followBoxShown)
            QVERIFY(controls.followBoxAt.y() + controls.followBoxHeight <= controls.paintBoxHeight);
    }

    void tooLowWindow_data()
    {
        QTest::addColumn<int>("height");
        // Every height here is below the 134 that gives one row.
        QTest::newRow("one pixel short of a row") << 133;
        QTest::newRow("rows would be zero") << 110;
        QTest::newRow("no height") << 0;
        QTest::newRow("negative height") << -20;
    }
    void tooLowWindow()
    {
        QFETCH(int, height);
        // Each kind must draw no route line and show no follow box, and keep a non-negative box
        // height even at -20.
        for (int kind : {0, 1, 2}) {
            GroupModel group(kind, 16, 16, height);
            group.model.RouteAV(1, 1);
            const QImage image = group.render();
            QCOMPARE(lineStyle(image, 65, 56, 162, Navy), QString("none"));
            QCOMPARE(lineStyle(image, 65, 56, 162, Green), QString("none"));
            QVERIFY(!group.view.controls().followBoxShown);
            QVERIFY(group.view.controls().paintBoxHeight >= 0);
        }
    }

    // A window squeezed to nothing, then opened up again: the view comes back.
    void pageRecoversFromNoHeight()
    {
        GroupPage view(2);
        view.enter();
        // A view height of 0 collapses the box to at most one pixel. The size is then restored
        // with setViewSize and a resize.
        view.show(733, 650, 0);
        QVERIFY(QTest::qWaitForWindowExposed(&view.page));
        auto *box = view.page.findChild<PaintBox *>("pbLineWithGroup");
        QTRY_VERIFY(box->height() <= 1);

        view.page.setViewSize(583, 626);
        view.page.resize(740, 650);
        QTRY_COMPARE(box->size(), QSize(765, 626));
    }

    // Told to draw only what reaches a part, the view draws exactly what a
    // whole paint draws there. (Not clipped: the toolkit draws a two-pixel
    // line a pixel differently where a clip cuts it.)
    void partPaintMatchesFullPaint_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRect>("area");
        QTest::newRow("two blocks, a strip across the video lines") << 2 << QRect(420, 0, 20, 626);
        QTest::newRow("two blocks, a column one pixel wide") << 2 << QRect(333, 0, 1, 626);
        QTest::newRow("two blocks, across the bracket and Follow") << 2 << QRect(500, 450, 600, 176);
        QTest::newRow("audio only, the middle") << 0 << QRect(200, 100, 400, 300);
        QTest::newRow("video only, the group boxes") << 1 << QRect(700, 40, 300, 500);
    }

    void partPaintMatchesFullPaint()
    {
        QFETCH(int, kind);
        QFETCH(QRect, area);
        // 64 by 64 with every output routed gives a dense drawing. 2200 by 700 holds the whole of
        // it.
        GroupModel group(kind, 64, 64, 626);
        routeEveryOutput(group);
        const QSize size(2200, 700);

        const QImage full = wholeDrawing(group.view, size, Qt::lightGray);
        const QImage part = drawingFor(group.view, size, Qt::lightGray, area);
        // Only the asked-for area must match. The inequality shows the part paint really skipped
        // something.
        QCOMPARE(part.copy(area), full.copy(area));
        // Less than everything was drawn.
        QVERIFY(part != full);
    }

    // The box keeps what it drew and draws only what is missing; whatever it
    // went through, and wherever it is scrolled, it shows what one whole paint
    // of the view shows (so a dashed line keeps its pattern when scrolled).
    void boxShowsTheWholeDrawingAfterScrollsAndChanges()
    {
        // 96 by 96 makes the box wider than the scroll viewport, so scrolling is real.
        GroupPage view(2, 96, 96);
        routeEveryOutput(view);
        view.enter();
        view.show(733, 650, 626);
        QVERIFY(QTest::qWaitForWindowExposed(&view.page));
        auto *box = view.page.findChild<LineViewBox *>("pbLineWithGroup");
        auto *scroll = view.page.findChild<QScrollArea *>("ScrBoxLineWithGroup");
        QTRY_VERIFY(box->width() > scroll->viewport()->width());

        scrollInSteps(scroll, 500, 0);
        // Routes change while the view shows another part; the box is told as
        // the main window tells it.
        routeEveryOutput(view, 13);
        view.model.markChanged();
        box->update();
        QCoreApplication::processEvents();
        scrollInSteps(scroll, 1200, 0);
        scrollInSteps(scroll, 800, 0);

        const int h = scroll->horizontalScrollBar()->value();
        // Compared with one whole paint at the final scroll value h, taken from the box's own
        // background colour.
        const QImage expected =
            wholeDrawing(view.page.painter(), box->size(), box->palette().color(box->backgroundRole()), h);
        QVERIFY(shownBy(box) == expected);
    }

    // The page's "Follow" box starts as the line view's does, and ticking it
    // draws the view again with or without the bracket.
    void pageFollowBoxTiesTheBlocks()
    {
        GroupPage view(2);
        auto *follow = view.page.findChild<QCheckBox *>("cbLineWithGroup");
        // VideoOnly leaves Follow unticked, while AudioAndVideo ticks it.
        view.option.signalKind = MatrixOption::VideoOnly;
        view.page.configure(view.option);
        QVERIFY(!follow->isChecked());
        view.option.signalKind = MatrixOption::AudioAndVideo;
        view.page.configure(view.option);
        QVERIFY(follow->isChecked());

        view.page.enter();
        view.show(733, 650, 626);
        QVERIFY(QTest::qWaitForWindowExposed(&view.page));
        auto *box = view.page.findChild<LineViewBox *>("pbLineWithGroup");
        QTRY_COMPARE(box->size(), QSize(765, 626));
        QTRY_VERIFY(follow->isVisible());
        const QColor background = box->palette().color(box->backgroundRole());
        // (182, 511) is on the bracket's bottom edge, so its colour shows whether the bracket is
        // drawn.
        QCOMPARE(shownBy(box).pixelColor(182, 511), Green);

        follow->click();
        QTRY_COMPARE(shownBy(box).pixelColor(182, 511), background);
        QVERIFY(shownBy(box) == wholeDrawing(view.page.painter(), box->size(), background));
        follow->click();
        QTRY_COMPARE(shownBy(box).pixelColor(182, 511), Green);
    }

    void pageShowsTheViewAndIgnoresTheMouse()
    {
        GroupPage view(2);
        view.page.configure(view.option);
        // Set before enter, so the checked radio button shows the page reading the model's mode.
        view.model.setImmediateChanges(true);
        view.page.enter();
        QVERIFY(view.page.findChild<QRadioButton *>("crbGVImediateChanges")->isChecked());
        view.show(733, 650, 626);
        QVERIFY(QTest::qWaitForWindowExposed(&view.page));
        auto *box = view.page.findChild<PaintBox *>("pbLineWithGroup");
        QVERIFY(box);
        QTRY_COMPARE(box->size(), QSize(765, 626));
        auto *follow = view.page.findChild<QCheckBox *>("cbLineWithGroup");
        QTRY_VERIFY(follow->isVisible());
        // (377, 502) is 370 + 7, 497 + 5: followBoxAt with no scroll offset.
        QCOMPARE(follow->pos(), QPoint(377, 502));

        // Pressing and dragging from input 1 to output 1 changes nothing.
        const auto layout = GroupLayout::of(626, 16, 16, 2);
        QTest::mousePress(box, Qt::LeftButton, {}, layout.inputBox(1, 5).center());
        QTest::mouseMove(box, layout.outputBox(1, 5).center());
        QTest::mouseRelease(box, Qt::LeftButton, {}, layout.outputBox(1, 5).center());
        // No output got a pending route from the drag.
        for (int out = 1; out <= view.model.outputCount(); ++out)
            QVERIFY(!view.model.routesOf(out).pendingAudio && !view.model.routesOf(out).pendingVideo);

        // The modes and Take act on the shared model.
        view.page.findChild<QRadioButton *>("crbGVNotImediateChanges")->click();
        QVERIFY(!view.model.immediateChanges());
        // Selects a pending video route for output 1, which Take then clears.
        view.model.Select(3, 1, RouteSignal::Video);
        view.page.findChild<QPushButton *>("btnLGTake")->click();
        QVERIFY(!view.model.routesOf(1).pendingVideo);
    }
};

// A full main, unlike the engine test, since the page tests show real widgets.
QTEST_MAIN(TestGroupLineView)
#include "tst_group_line_view.moc"
