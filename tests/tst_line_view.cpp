// SPDX-License-Identifier: MIT
// The line view: its layout, pixels, drags, Follow box and paint caching.
// Long because the pixel checks need their fixtures beside them.

#include "line_pixels.h"
#include "pages/line_view_page.h"
#include "render/line_layout.h"
#include "render/line_painter.h"
#include "shell/main_window.h"
#include "view_fixtures.h"
#include "widgets/line_view_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

// A model set up for one switcher, with the line view on show.
struct LineModel : SwitcherModel {
    // Builds the switcher model with the given signal kind and counts, then shows the painter at
    // the given height; the defaults of 16 inputs, 16 outputs and 600 pixels are the geometry most
    // pixel checks below assume.
    LineModel(int signalKind, int inputs = 16, int outputs = 16, int height = 600)
        : SwitcherModel(signalKind, inputs, outputs)
    {
        // Runs in the body, after the base and the view member are both built, so the painter
        // exists when it is shown.
        showView(view, height);
    }

    LineLayout layout() const
    {
        // Built from the same height, counts and signal kind the painter reads, so coordinates a
        // test computes here land on what the painter draws and hit-tests.
        return LineLayout::of(view.viewHeight(), option.inputCount, option.outputCount, option.signalKind);
    }

    QImage render(int width = 900, int height = 700)
    {
        // The default 900 by 700 canvas holds a two-block drawing at 600 high, whose second frame
        // ends at x 368 and whose frames end at y 538.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Paints at scroll offset (0, 0), so image pixels are view coordinates; the painter ends
        // when it goes out of scope, before the image is returned.
        QPainter painter(&image);
        view.Paint(&painter, 0, 0);
        return image;
    }

    // Every pending reference as "output signal input", outputs ascending, audio first.
    QStringList pending() const
    {
        // Walks outputs 1 up to the model's output count and, within each output, audio before
        // video, giving the order the expected lists use, e.g. "8 audio 7" before "8 video 7"; a
        // pending value of zero counts as nothing held and is skipped.
        QStringList held;
        for (int number = 1; number <= model.outputCount(); ++number) {
            const OutputRoutes output = model.routesOf(number);
            if (output.pendingAudio)
                held << QString("%1 audio %2").arg(number).arg(output.pendingAudio);
            if (output.pendingVideo)
                held << QString("%1 video %2").arg(number).arg(output.pendingVideo);
        }
        return held;
    }

    // Both signals of an output from one input, as the switcher reports it.
    void routeBoth(int output, int input) { model.RouteAV(input, output); }

    // A member with a default initialiser, so it is built after the SwitcherModel base, whose
    // model it takes, and before the constructor body calls showView on it.
    LinePainter view{model};
};

// Where a test presses: the middle of a box, or the recycle bin.
QPoint boxCentre(const LineLayout &layout, const QString &where)
{
    // "in 3@1": input 3 of block 1.
    const QStringList parts = where.split(QRegularExpression("[ @]"));
    // For "in 3@1" the split gives "in", "3" and "1": the box number is 3 and the block, 1, goes
    // through positionOf to pick the block's place in the layout.
    const int number = parts[1].toInt();
    const int position = layout.positionOf(parts[2].toInt());
    // Only "in" selects the input column; any other first word, "out" included, is taken as an
    // output.
    const QPoint origin =
        parts[0] == "in" ? layout.inputOrigin(number, position) : layout.outputOrigin(number, position);
    // Worked example at 600 high: "in 1@1" has the box QRect(34, 38, 25, 25), whose centre is ((34
    // + 58) / 2, (38 + 62) / 2) = (46, 50), the same point the hit tests press.
    return LineLayout::boxAt(origin).center();
}

using LinePage = PageFixture<LineViewPage>;

} // namespace

// Each *_data slot fills a table whose named columns the matching slot reads with QFETCH or checks
// with QTEST, once per row.
class TestLineView : public QObject {
    Q_OBJECT

private slots:
    // The expected rows agree with (height − 106) / 29, truncated toward zero: 600 gives 17, 300
    // gives 6, 135 gives 1, 134 gives 0 and 0 gives −3. Columns are the count divided by the rows,
    // rounded up: at 300 high, 16 inputs over 6 rows take 3 columns and 8 outputs take 2. In each
    // row that fits, shift is frameRight + 52, and every extra column adds 47 to frameRight (158,
    // 299, 393). Once rows fall below one, columns, frame and shift are all zero.
    void layoutQuantities_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("inputs");
        QTest::addColumn<int>("outputs");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("inputColumns");
        QTest::addColumn<int>("outputColumns");
        QTest::addColumn<int>("frameRight");
        QTest::addColumn<int>("shift");
        QTest::newRow("600 high, 16 x 16") << 600 << 16 << 16 << 17 << 1 << 1 << 158 << 210;
        QTest::newRow("300 high, 16 inputs in three columns") << 300 << 16 << 8 << 6 << 3 << 2 << 299 << 351;
        QTest::newRow("lowest height with one row") << 135 << 4 << 3 << 1 << 4 << 3 << 393 << 445;
        QTest::newRow("one pixel lower than a row needs") << 134 << 4 << 3 << 0 << 0 << 0 << 0 << 0;
        QTest::newRow("no height at all") << 0 << 4 << 3 << -3 << 0 << 0 << 0 << 0;
    }
    // The signal kind is fixed at 1, so shift is read from a one-block layout.
    void layoutQuantities()
    {
        QFETCH(int, height);
        QFETCH(int, inputs);
        QFETCH(int, outputs);
        const auto layout = LineLayout::of(height, inputs, outputs, 1);
        QTEST(layout.rows, "rows");
        QTEST(layout.inputColumns, "inputColumns");
        QTEST(layout.outputColumns, "outputColumns");
        QTEST(layout.frameRight, "frameRight");
        QTEST(layout.shift, "shift");
        // fits() must follow the row count alone, so a negative count, as at height 0, also counts
        // as not fitting.
        QCOMPARE(layout.fits(), layout.rows >= 1);
    }

    // Boxes are 25 pixels square. An input's line starts at its box's right edge (34 + 25 = 59),
    // an output's line ends at its box's left edge, and both sit 12 below the box top (38 + 12 =
    // 50). Each further column moves 47 to the right: input 7 heads column 1 at 34 + 47 = 81, and
    // output 1 moves from 121 to 215 when three input columns stand before it. With two blocks the
    // audio block is shifted by 210 (34 → 244); audio alone, kind 0, keeps block 2 at the left.
    void portPositions_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("signalKind");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QPoint>("lineEnd");
        QTest::newRow("600 high: input 1") << 600 << 1 << "in 1@1" << QRect(34, 38, 25, 25) << QPoint(59, 50);
        QTest::newRow("600 high: output 1") << 600 << 1 << "out 1@1" << QRect(121, 38, 25, 25) << QPoint(121, 50);
        QTest::newRow("600 high: input 16, last row")
            << 600 << 1 << "in 16@1" << QRect(34, 473, 25, 25) << QPoint(59, 485);
        QTest::newRow("300 high: input 7 heads column 1")
            << 300 << 1 << "in 7@1" << QRect(81, 38, 25, 25) << QPoint(106, 50);
        QTest::newRow("300 high: output 1 right of three input columns")
            << 300 << 1 << "out 1@1" << QRect(215, 38, 25, 25) << QPoint(215, 50);
        QTest::newRow("two blocks: audio input 1 shifted by 210")
            << 600 << 2 << "in 1@2" << QRect(244, 38, 25, 25) << QPoint(269, 50);
        QTest::newRow("two blocks: audio output 1")
            << 600 << 2 << "out 1@2" << QRect(331, 38, 25, 25) << QPoint(331, 50);
        QTest::newRow("audio only: the one block is not shifted")
            << 600 << 0 << "in 1@2" << QRect(34, 38, 25, 25) << QPoint(59, 50);
    }
    // Checks three views of one port against each other: the box, the line end drawn for it, and
    // anchorOf for the LineHit naming it, where kind 1 is an input and kind 2 an output, followed
    // by block and number.
    void portPositions()
    {
        QFETCH(int, height);
        QFETCH(int, signalKind);
        QFETCH(QString, port);
        QFETCH(QRect, box);
        QFETCH(QPoint, lineEnd);
        const auto layout = LineLayout::of(height, 16, 16, signalKind);
        const QStringList parts = port.split(QRegularExpression("[ @]"));
        const bool input = parts[0] == "in";
        const int number = parts[1].toInt();
        const int position = layout.positionOf(parts[2].toInt());
        const QPoint origin = input ? layout.inputOrigin(number, position) : layout.outputOrigin(number, position);
        QCOMPARE(LineLayout::boxAt(origin), box);
        QCOMPARE(input ? layout.lineStart(number, position) : layout.lineEnd(number, position), lineEnd);
        const LineHit hit{input ? 1 : 2, parts[2].toInt(), number};
        QCOMPARE(layout.anchorOf(hit), lineEnd);
    }

    // A miss is kind 0, block 0 and number −1. A hit covers one pixel past the box's right and
    // bottom edge: QRect(34, 38, 25, 25) ends at 58 and 62, yet (59, 63) hits, while (33, 50) and
    // (46, 64) miss. At 300 high a column holds 6 rows, so column 2 has six slots for inputs 13 to
    // 16; its slots 17 and 18 are empty and must miss. Input 16 lies in column 2 (x 34 + 94 + 12 =
    // 140), row 3 (y 38 + 3 × 29 + 12 = 137).
    void hitTest_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("signalKind");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("number");
        QTest::newRow("video only: middle of input 1") << 600 << 1 << QPoint(46, 50) << 1 << 1 << 1;
        QTest::newRow("top-left corner of input 1") << 600 << 1 << QPoint(34, 38) << 1 << 1 << 1;
        QTest::newRow("one past the box's right and bottom edge still hits")
            << 600 << 1 << QPoint(59, 63) << 1 << 1 << 1;
        QTest::newRow("the number text left of the box misses") << 600 << 1 << QPoint(33, 50) << 0 << 0 << -1;
        QTest::newRow("the gap below a box misses") << 600 << 1 << QPoint(46, 64) << 0 << 0 << -1;
        QTest::newRow("left of the first column misses") << 600 << 1 << QPoint(5, 50) << 0 << 0 << -1;
        QTest::newRow("above the first row misses") << 600 << 1 << QPoint(46, 30) << 0 << 0 << -1;
        QTest::newRow("input 17 does not exist") << 600 << 1 << QPoint(46, 514) << 0 << 0 << -1;
        QTest::newRow("output 16") << 600 << 1 << QPoint(133, 485) << 2 << 1 << 16;
        QTest::newRow("audio only: block 2") << 600 << 0 << QPoint(133, 50) << 2 << 2 << 1;
        QTest::newRow("two blocks: video output 2") << 600 << 2 << QPoint(133, 79) << 2 << 1 << 2;
        QTest::newRow("two blocks: audio input 3") << 600 << 2 << QPoint(256, 108) << 1 << 2 << 3;
        QTest::newRow("two blocks: audio output 16") << 600 << 2 << QPoint(343, 485) << 2 << 2 << 16;
        QTest::newRow("300 high: input 7 in column 1") << 300 << 1 << QPoint(93, 50) << 1 << 1 << 7;
        QTest::newRow("300 high: input 16, last of column 2") << 300 << 1 << QPoint(140, 137) << 1 << 1 << 16;
        QTest::newRow("300 high: empty slot 17 is no hit") << 300 << 1 << QPoint(140, 166) << 0 << 0 << -1;
        QTest::newRow("300 high: empty slot 18 is no hit") << 300 << 1 << QPoint(140, 195) << 0 << 0 << -1;
        QTest::newRow("too low: nothing is hit") << 134 << 1 << QPoint(46, 50) << 0 << 0 << -1;
    }
    void hitTest()
    {
        QFETCH(int, height);
        QFETCH(int, signalKind);
        QFETCH(QPoint, point);
        // The model is rebuilt at each row's height, so the too-low row tests a view with no rows
        // at all.
        LineModel line(signalKind, 16, 16, height);
        const LineHit hit = line.view.HitTest(point.x(), point.y());
        QTEST(hit.kind, "kind");
        QTEST(hit.block, "block");
        QTEST(hit.number, "number");
    }

    // One hit test, even at (0, 0) where nothing is hit, leaves the geometry it used readable
    // through geometry().
    void hitTestKeepsTheGeometry()
    {
        // Two blocks, 16 inputs and 8 outputs at 300 high: 6 rows per column give 3 input and 2
        // output columns.
        LineModel line(2, 16, 8, 300);
        line.view.HitTest(0, 0);
        const LineGeometry &geometry = line.view.geometry();
        QCOMPARE(geometry.rowsPerInputColumn, 6);
        QCOMPARE(geometry.rowsPerOutputColumn, 6);
        // 47 × 5 + 116 = 351, the same shift layoutQuantities expects for 300 high with 16 inputs
        // and 8 outputs.
        QCOMPARE(geometry.audioBlockX, 47 * (3 + 2) + 116);
        QCOMPARE(geometry.outputColumnX, 47 * 3 + 40);
        QCOMPARE(geometry.leftMargin, 16);
        QCOMPARE(geometry.topMargin, 38);
    }

    // Input 1 to output 1 runs along rows 50 and 51; the style tells what the route is.
    void routeLines_data()
    {
        // current and pending are the inputs in force and held for output 1, 0 meaning none. A
        // held input equal to the one in force marks the route for removal (dotted); a different
        // held input shows the old line dotted and the new one dashed.
        QTest::addColumn<int>("signalKind");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("pending");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("video route in force: solid navy") << 1 << 1 << 0 << "solid" << Navy;
        QTest::newRow("video route held: dashed navy") << 1 << 0 << 1 << "dashed" << Navy;
        QTest::newRow("video route to be removed: dotted navy") << 1 << 1 << 1 << "dotted" << Navy;
        QTest::newRow("video route to be replaced: dotted navy") << 1 << 1 << 2 << "dotted" << Navy;
        QTest::newRow("video replacement held: dashed navy") << 1 << 2 << 1 << "dashed" << Navy;
        QTest::newRow("audio route in force: solid green") << 0 << 1 << 0 << "solid" << Green;
        QTest::newRow("audio route held: dashed green") << 0 << 0 << 1 << "dashed" << Green;
        QTest::newRow("audio route to be removed: dotted green") << 0 << 1 << 1 << "dotted" << Green;
        QTest::newRow("no route: nothing") << 1 << 0 << 0 << "none" << Navy;
    }
    void routeLines()
    {
        QFETCH(int, signalKind);
        QFETCH(int, current);
        QFETCH(int, pending);
        QFETCH(QColor, colour);
        LineModel line(signalKind);
        // Both checked lines leave input 1, so only that route's style is read at rows 50 and 51;
        // the other input, 2, runs elsewhere.
        line.route(1, current, pending);
        const QImage image = line.render();
        // Between input 1's box (ends at 58) and output 1's box (starts at 121),
        // clear of a slanting line from input 2.
        QTEST(lineStyle(image, 50, 60, 105, colour), "style");
        // Rows 50 and 51 carry the line while 49 and 52 stay clear, so a route line is exactly two
        // pixels thick.
        QTEST(lineStyle(image, 51, 60, 105, colour), "style");
        QCOMPARE(lineStyle(image, 49, 60, 105, colour), QString("none"));
        QCOMPARE(lineStyle(image, 52, 60, 105, colour), QString("none"));
        // A line ending on a box leaves the box's edge black.
        QCOMPARE(image.pixelColor(121, 50), QColor(Qt::black));
        // Input 2's line slants from y 79 up to output 1 at y 50 and so crosses row 65 somewhere
        // between x 60 and 120.
        if (current && pending && current != pending) // the other route runs slantwise from input 2
            QVERIFY(lineStyle(image, 65, 60, 120, colour) != "none");
    }

    // One video block: the frame is outlined from (8, 8) to (158, 538), input 1's box is outlined
    // with a white inside, and no Follow box is shown.
    void singleBlockDrawing()
    {
        LineModel line(1);
        const QImage image = line.render();
        // Frame (8, 8) - (158, 538), outline included, right and bottom edge exclusive.
        QCOMPARE(image.pixelColor(8, 100), QColor(Qt::black));
        QCOMPARE(image.pixelColor(157, 100), QColor(Qt::black));
        QCOMPARE(image.pixelColor(158, 100), QColor(Qt::white));
        QCOMPARE(image.pixelColor(100, 537), QColor(Qt::black));
        // Input 1's box (34, 38) - (59, 63).
        QCOMPARE(image.pixelColor(34, 50), QColor(Qt::black));
        QCOMPARE(image.pixelColor(58, 50), QColor(Qt::black));
        QCOMPARE(image.pixelColor(46, 62), QColor(Qt::black));
        QCOMPARE(image.pixelColor(46, 50), QColor(Qt::white));
        const auto &controls = line.view.controls();
        QCOMPARE(controls.paintBoxWidth, 583);
        QCOMPARE(controls.paintBoxHeight, 600);
        // The recycle bin sits near the paint box's bottom-right corner, 35 in from the right edge
        // of 583.
        QCOMPARE(controls.recycleBinAt, QPoint(548, 568));
        QVERIFY(!controls.followBoxShown);
    }

    void twoBlockDrawing_data()
    {
        QTest::addColumn<bool>("follow");
        QTest::newRow("Follow ticked") << true;
        QTest::newRow("Follow cleared") << false;
    }
    // Two blocks with a route on both signals: video is drawn navy on the left, audio green 210
    // pixels further right, and the bracket joining the frames is drawn only while Follow is
    // ticked.
    void twoBlockDrawing()
    {
        QFETCH(bool, follow);
        LineModel line(2);
        auto &controls = line.view.controls();
        // A scroll box narrower than the drawing; the paint box width checked below is still 2 ×
        // 158 + 60 = 376.
        controls.scrollBoxWidth = 300;
        controls.followTicked = follow;
        line.routeBoth(1, 1);
        const QImage image = line.render();
        // Video in the left block, audio 210 pixels to the right.
        QCOMPARE(lineStyle(image, 50, 60, 120, Navy), QString("solid"));
        // The audio line is checked on row 51 and the navy check on row 50 of the audio block, so
        // the right block must carry no video line at all.
        QCOMPARE(lineStyle(image, 51, 270, 330, Green), QString("solid"));
        QCOMPARE(lineStyle(image, 50, 270, 330, Navy), QString("none"));
        // Second frame (218, 8) - (368, 538).
        QCOMPARE(image.pixelColor(218, 100), QColor(Qt::black));
        QCOMPARE(image.pixelColor(367, 100), QColor(Qt::black));
        // The bracket hangs from the middle of both frames' bottom edges.
        const int bracketY = 538 + 17 / 2;
        QCOMPARE(image.pixelColor(83, 540) == QColor(Qt::black), follow);
        QCOMPARE(image.pixelColor(150, bracketY) == QColor(Qt::black), follow);
        QCOMPARE(image.pixelColor(293, 540) == QColor(Qt::black), follow);
        // The Follow box is placed and shown whether or not Follow is ticked: 158 + 30 − 8 = 180
        // across, on the frames' bottom edge.
        QCOMPARE(controls.followBoxAt, QPoint(158 + 30 - 8, 538));
        QVERIFY(controls.followBoxShown);
        QCOMPARE(controls.paintBoxWidth, 2 * 158 + 60);
        QCOMPARE(controls.paintBoxHeight, 600);
    }

    // Paint's second argument is the horizontal scroll; the Follow box moves left by the same 40,
    // from 180 to 140, so it stays put in the visible area.
    void followBoxTracksTheScrollPosition()
    {
        LineModel line(2);
        QImage image(900, 700, QImage::Format_RGB32);
        QPainter painter(&image);
        line.view.Paint(&painter, 40, 0);
        QCOMPARE(line.view.controls().followBoxAt, QPoint(180 - 40, 538));
    }

    // The drag's release rules, with these routes in force: outputs 1 and 3
    // take audio and video from input 2, output 5 video from 4 and audio from 6.
    void release_data()
    {
        // A close shows up as a held reference equal to the input in force: output 3 fed by input
        // 2 gives "3 video 2". An input dropped on the bin closes every output it feeds, here 1
        // and 3. A drop between two inputs, two outputs, onto empty space or into the other block
        // holds nothing. With Follow ticked, a drag in either block holds both signals.
        QTest::addColumn<int>("signalKind");
        QTest::addColumn<bool>("follow");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("scroll");
        QTest::addColumn<QStringList>("pending");
        QTest::newRow("video only: input 3 to output 5") << 1 << false << "in 3@1"
                                                         << "out 5@1" << 0 << QStringList{"5 video 3"};
        QTest::newRow("video only: output 5 to input 3") << 1 << false << "out 5@1"
                                                         << "in 3@1" << 0 << QStringList{"5 video 3"};
        QTest::newRow("video only: input onto input does nothing") << 1 << false << "in 3@1"
                                                                   << "in 4@1" << 0 << QStringList{};
        QTest::newRow("video only: output onto output does nothing") << 1 << false << "out 5@1"
                                                                     << "out 6@1" << 0 << QStringList{};
        QTest::newRow("video only: drop on no box does nothing") << 1 << false << "in 3@1"
                                                                 << "space" << 0 << QStringList{};
        QTest::newRow("video only: output 3 onto the bin closes its video") << 1 << false << "out 3@1"
                                                                            << "bin" << 0 << QStringList{"3 video 2"};
        QTest::newRow("video only: input 2 onto the bin closes what it feeds")
            << 1 << false << "in 2@1"
            << "bin" << 0 << QStringList{"1 video 2", "3 video 2"};
        QTest::newRow("video only: the bin stays in sight while scrolled") << 1 << false << "out 3@1"
                                                                           << "bin" << 120 << QStringList{"3 video 2"};
        QTest::newRow("audio only: input 6 to output 1 selects audio") << 0 << false << "in 6@2"
                                                                       << "out 1@2" << 0 << QStringList{"1 audio 6"};
        QTest::newRow("audio only: output 3 onto the bin closes its audio") << 0 << false << "out 3@2"
                                                                            << "bin" << 0 << QStringList{"3 audio 2"};
        QTest::newRow("two blocks: the left block changes video only") << 2 << false << "in 7@1"
                                                                       << "out 8@1" << 0 << QStringList{"8 video 7"};
        QTest::newRow("two blocks: the right block changes audio only") << 2 << false << "out 8@2"
                                                                        << "in 7@2" << 0 << QStringList{"8 audio 7"};
        QTest::newRow("two blocks: a drop in the other block does nothing") << 2 << false << "in 7@1"
                                                                            << "out 8@2" << 0 << QStringList{};
        QTest::newRow("two blocks: right output 3 onto the bin closes audio") << 2 << false << "out 3@2"
                                                                              << "bin" << 0 << QStringList{"3 audio 2"};
        QTest::newRow("Follow: a drag changes both signals") << 2 << true << "in 7@1"
                                                             << "out 8@1" << 0 << QStringList{"8 audio 7", "8 video 7"};
        QTest::newRow("Follow: so does a drag in the right block")
            << 2 << true << "in 7@2"
            << "out 8@2" << 0 << QStringList{"8 audio 7", "8 video 7"};
        QTest::newRow("Follow: a drop in the other block still does nothing") << 2 << true << "out 8@2"
                                                                              << "in 7@1" << 0 << QStringList{};
        QTest::newRow("Follow: output 3 onto the bin closes both")
            << 2 << true << "out 3@1"
            << "bin" << 0 << QStringList{"3 audio 2", "3 video 2"};
        QTest::newRow("Follow: input 2 onto the bin closes both wherever it feeds")
            << 2 << true << "in 2@2"
            << "bin" << 0 << QStringList{"1 audio 2", "1 video 2", "3 audio 2", "3 video 2"};
    }
    void release()
    {
        QFETCH(int, signalKind);
        QFETCH(bool, follow);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, scroll);
        LineModel line(signalKind);
        // Outputs 1 and 3 take both signals from input 2, and output 5 takes video from 4 and
        // audio from 6, so closes and replacements have routes to act on.
        for (int output : {1, 3})
            line.routeBoth(output, 2);
        line.model.RouteVideo(4, 5);
        line.model.RouteAudio(6, 5);
        line.view.controls().followTicked = follow;
        // The recycle bin's place is read only after a paint has set it.
        line.render(); // places the recycle bin

        const LineLayout layout = line.layout();
        const QPoint start = boxCentre(layout, from);
        QPoint end;
        // The bin keeps its place in the visible area, so the point that reaches it moves right by
        // the scroll in the coordinates the mouse methods take; 16 in from its corner lands inside
        // its image.
        if (to == "bin")
            end = line.view.controls().recycleBinAt + QPoint(16 + scroll, 16);
        else if (to == "space")
            end = QPoint(450, 300);
        else
            end = boxCentre(layout, to);

        // The press must pick a source whose anchor is the same point the layout gives for that
        // port; the move only records where the band ends.
        line.view.MouseDown(start.x(), start.y(), scroll, 0);
        QVERIFY(line.view.dragSource().number > 0);
        QCOMPARE(line.view.dragAnchor(), layout.anchorOf(line.view.dragSource()));
        line.view.MouseMove(end.x(), end.y(), scroll, 0);
        QCOMPARE(line.view.dragEnd(), end);
        line.view.MouseUp(end.x(), end.y(), scroll, 0);

        // After the release the held references are checked, and the drag state is reset to no end
        // point, kind 0 and number −1.
        QTEST(line.pending(), "pending");
        QCOMPARE(line.view.dragEnd(), QPoint(-1, -1));
        QCOMPARE(line.view.dragSource().kind, 0);
        QCOMPARE(line.view.dragSource().number, -1);
    }

    // A press away from every box starts nothing: no source, a later move records no end, and a
    // release over output 1 at (133, 50) holds no route.
    void pressOnNoBoxStartsNoDrag()
    {
        LineModel line(1);
        line.render();
        line.view.MouseDown(300, 300, 0, 0);
        QCOMPARE(line.view.dragSource().number, -1);
        line.view.MouseMove(46, 50, 0, 0);
        QCOMPARE(line.view.dragEnd(), QPoint(-1, -1));
        line.view.MouseUp(133, 50, 0, 0);
        QVERIFY(line.pending().isEmpty());
    }

    // Heights at and below 134, the last with no row, down to a negative one.
    void tooLowWindow_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("one pixel short of a row") << 134;
        QTest::newRow("rows would be zero") << 106;
        QTest::newRow("rows would be negative") << 40;
        QTest::newRow("no height") << 0;
        QTest::newRow("negative height") << -30;
    }
    void tooLowWindow()
    {
        QFETCH(int, height);
        // Every signal kind: audio only, video only and both; a routed output must draw no line,
        // show no Follow box, keep the paint height from going negative, and ignore a press at
        // input 1's usual centre.
        for (int kind : {0, 1, 2}) {
            LineModel line(kind, 16, 16, height);
            line.routeBoth(1, 1);
            const QImage image = line.render();
            QCOMPARE(lineStyle(image, 50, 60, 120, Navy), QString("none"));
            QCOMPARE(lineStyle(image, 50, 60, 120, Green), QString("none"));
            QVERIFY(!line.view.controls().followBoxShown);
            QVERIFY(line.view.controls().paintBoxHeight >= 0);
            line.view.MouseDown(46, 50, 0, 0);
            QCOMPARE(line.view.dragSource().number, -1);
            QCOMPARE(line.view.HitTest(46, 50).kind, 0);
        }
    }

    // The page, shown, with real mouse events on its paint box.
    void pageDragSelectsAndLeavesNoBand()
    {
        // Unlike the painter tests above, this goes through the page and its paint box widget with
        // real mouse events.
        LinePage view(1);
        view.enter();
        auto *box = view.page.findChild<LineViewBox *>("pbLineView");
        QVERIFY(box);
        // The model's changes repaint the box, as the main window has it.
        QObject::connect(&view.model, &RoutingModel::routesChanged, box, [box] { box->update(); });
        const LinePainter &painter = view.page.painter();
        QSignalSpy renders(box, &LineViewBox::paint);
        // The box is then expected to come out 583 by 624, the recycle label at (548, 592) and the
        // Follow box hidden, since a single block has no Follow.
        view.show(733, 648, 624);
        QVERIFY(QTest::qWaitForWindowExposed(&view.page));
        QTRY_VERIFY(renders.count() > 0);
        QTRY_COMPARE(box->size(), QSize(583, 624));
        QCOMPARE(view.page.findChild<QLabel *>("imgLVRecycle")->pos(), QPoint(583 - 35, 648 - 56));
        QVERIFY(view.page.findChild<QCheckBox *>("cbLineView")->isHidden());

        const LineLayout layout = LineLayout::of(624, 16, 16, 1);
        const QPoint input1 = boxCentre(layout, "in 1@1");
        const QPoint output2 = boxCentre(layout, "out 2@1");
        // The midpoint of the band between input 1's line start and output 2's centre; its
        // background colour is taken before any drag.
        const QPoint middle = (layout.lineStart(1, 0) + output2) / 2;
        const QColor background = box->grab().toImage().pixelColor(middle);

        // A right-button press starts nothing.
        QTest::mousePress(box, Qt::RightButton, {}, input1);
        // A right-button press must leave no drag source and no band.
        QVERIFY(painter.dragSource().number <= 0);
        QVERIFY(!box->band());
        QTest::mouseRelease(box, Qt::RightButton, {}, input1);

        // paints counts every paint event on the box, while renders counts only paint signals,
        // which stand for drawing the routes.
        PaintEventCounter paints;
        box->installEventFilter(&paints);
        QCoreApplication::processEvents();
        // Events from showing and the right-button press are flushed first, so both counters start
        // from nothing at the left-button press.
        renders.clear();
        paints.count = 0;

        QTest::mousePress(box, Qt::LeftButton, {}, input1);
        QCOMPARE(painter.dragSource().kind, 1);
        QCOMPARE(painter.dragSource().number, 1);
        // The first move ends the band off the straight path, at middle + (0, 20); the second ends
        // it on output 2.
        QTest::mouseMove(box, middle + QPoint(0, 20));
        QTest::mouseMove(box, output2);
        QCOMPARE(box->band(), std::optional<QLine>(QLine(layout.lineStart(1, 0), output2)));
        QTRY_VERIFY(paints.count > 0);
        // Moving repaints the band only; the routes are not drawn again.
        QCOMPARE(renders.count(), 0);
        QVERIFY(box->grab().toImage().pixelColor(middle) != background);

        QTest::mouseRelease(box, Qt::LeftButton, {}, output2);
        // The drop holds input 1 for output 2's video, and both the drag end and the band are
        // cleared.
        QCOMPARE(view.model.routesOf(2).pendingVideo, 1);
        QCOMPARE(painter.dragEnd(), QPoint(-1, -1));
        QVERIFY(!box->band());
        // The selection repaints the view: the routes are drawn again, the band is gone.
        QTRY_VERIFY(renders.count() > 0);
        const QImage after = box->grab().toImage();
        // The first band's end point, off the held route's path, is back to background; the
        // midpoint is not rechecked, since the held route now runs through it.
        QCOMPARE(after.pixelColor(middle + QPoint(0, 20)), background);
        // The held route shows dashed from input 1's box towards output 2.
        QVERIFY(after.pixelColor(layout.lineStart(1, 0) + QPoint(2, 0)) == Navy ||
                after.pixelColor(layout.lineStart(1, 0) + QPoint(2, 1)) == Navy);
    }

    // configure ticks Follow for two blocks and clears it for video only; the two radio buttons
    // mirror the model's immediate-changes flag on enter and write it back when clicked.
    void pageFollowsTheModesAndTheSignalKind()
    {
        LinePage view(2, 8, 8);
        auto *follow = view.page.findChild<QCheckBox *>("cbLineView");
        auto *immediate = view.page.findChild<QRadioButton *>("crbLVImediateChanges");
        auto *hold = view.page.findChild<QRadioButton *>("crbLVNotImediateChanges");
        view.page.configure(view.option);
        QVERIFY(follow->isChecked());
        view.option.signalKind = MatrixOption::VideoOnly;
        view.page.configure(view.option);
        QVERIFY(!follow->isChecked());

        view.model.setImmediateChanges(true);
        view.page.enter();
        QVERIFY(immediate->isChecked());
        QVERIFY(!hold->isChecked());
        hold->click();
        QVERIFY(!view.model.immediateChanges());
        immediate->click();
        QVERIFY(view.model.immediateChanges());
        view.model.setImmediateChanges(false);
        view.page.enter();
        QVERIFY(hold->isChecked());
    }

    // At a box height of 96 there is no row: a press at input 1's usual centre starts no drag, no
    // band is drawn, and Follow stays hidden though there are two blocks.
    void pageSurvivesATooLowWindow()
    {
        LinePage view(2);
        view.enter();
        view.show(733, 120, 96);
        QVERIFY(QTest::qWaitForWindowExposed(&view.page));
        auto *box = view.page.findChild<LineViewBox *>("pbLineView");
        QSignalSpy renders(box, &LineViewBox::paint);
        QTRY_VERIFY(renders.count() > 0);
        QTest::mousePress(box, Qt::LeftButton, {}, QPoint(46, 50));
        QCOMPARE(view.page.painter().dragSource().number, -1);
        QVERIFY(!box->band());
        QVERIFY(view.page.findChild<QCheckBox *>("cbLineView")->isHidden());
    }

    // A window squeezed to nothing, then opened up again: the view comes back.
    void pageRecoversFromNoHeight()
    {
        // A height of zero shrinks the box to at most one pixel; setting the view size and
        // resizing the page must bring it back to 624.
        LinePage view(1);
        view.enter();
        view.show(733, 648, 0);
        QVERIFY(QTest::qWaitForWindowExposed(&view.page));
        auto *box = view.page.findChild<LineViewBox *>("pbLineView");
        QTRY_VERIFY(box->height() <= 1);

        view.page.setViewSize(583, 624);
        view.page.resize(740, 648);
        QTRY_COMPARE(box->height(), 624);
    }

    // Painting only a part draws exactly what a whole paint draws there: the
    // lines and boxes that miss the part are left out, nothing else changes.
    void clippedPaintMatchesFullPaint_data()
    {
        // Clips sit in the video lines, on a one-pixel column, in the audio block's corner, across
        // both blocks with the Follow bracket, and in single-block drawings.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRect>("clip");
        QTest::newRow("two blocks, a strip across the video lines") << 2 << QRect(300, 0, 20, 624);
        QTest::newRow("two blocks, a column one pixel wide") << 2 << QRect(611, 0, 1, 624);
        QTest::newRow("two blocks, the audio block's corner") << 2 << QRect(1300, 400, 250, 230);
        QTest::newRow("two blocks, across both blocks and Follow") << 2 << QRect(700, 450, 500, 180);
        QTest::newRow("audio only, the middle") << 0 << QRect(250, 100, 333, 300);
        QTest::newRow("video only, along the top") << 1 << QRect(0, 0, 900, 60);
    }

    void clippedPaintMatchesFullPaint()
    {
        QFETCH(int, kind);
        QFETCH(QRect, clip);
        // 64 inputs and outputs at 624 high give many columns and crossing lines, and Follow is
        // ticked only when there are two blocks to join.
        LineModel line(kind, 64, 64, 624);
        line.view.controls().followTicked = kind == 2;
        routeEveryOutput(line);
        const QSize size(2000, 700);

        const QImage full = wholeDrawing(line.view, size, Qt::white);
        const QImage clipped = clippedDrawing(line.view, size, Qt::white, clip);

        // Inside the clip the two drawings match pixel for pixel; outside it, the clipped drawing,
        // once its clip area is painted white, must equal an all-white image, so nothing is drawn
        // beyond the clip.
        QCOMPARE(clipped.copy(clip), full.copy(clip));
        QImage outside = clipped;
        QPainter(&outside).fillRect(clip, Qt::white);
        QImage blank(size, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(outside == blank);
    }

    // The box keeps what it drew and draws only what is missing; whatever it
    // went through, it shows what one whole paint of the view shows.
    void boxShowsTheWholeDrawingAfterScrollsAndChanges_data()
    {
        // followToggled clears Follow midway through the scrolls and route changes.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("followToggled");
        QTest::newRow("two blocks") << 2 << false;
        QTest::newRow("two blocks, Follow cleared on the way") << 2 << true;
        QTest::newRow("video only") << 1 << false;
    }

    void boxShowsTheWholeDrawingAfterScrollsAndChanges()
    {
        QFETCH(int, kind);
        QFETCH(bool, followToggled);
        // 96 inputs and outputs make the box wider than the scroll area's viewport, which the wait
        // below checks before any scrolling.
        LinePage view(kind, 96, 96);
        routeEveryOutput(view);
        view.enter();
        view.show(733, 648, 624);
        QVERIFY(QTest::qWaitForWindowExposed(&view.page));
        auto *box = view.page.findChild<LineViewBox *>("pbLineView");
        auto *scroll = view.page.findChild<QScrollArea *>("ScrBoxLineView");
        QTRY_VERIFY(box->width() > scroll->viewport()->width());

        // Routes change while the box shows another part, then Follow may toggle and two more
        // scrolls bring back parts drawn before and after the change.
        scrollInSteps(scroll, 400, 0);
        // Routes change while the view shows another part; the box is told as
        // the main window tells it.
        routeEveryOutput(view, 11);
        view.model.Select(5, 40, RouteSignal::Video); // ends with markChanged, as every change does
        box->update();
        QCoreApplication::processEvents();
        if (followToggled)
            view.page.findChild<QCheckBox *>("cbLineView")->click();
        scrollInSteps(scroll, 1100, 0);
        scrollInSteps(scroll, 700, 0);

        const int h = scroll->horizontalScrollBar()->value();
        // The expected image is one whole paint at the scroll bar's final value, on the box's own
        // background colour, so parts kept from earlier paints must match what a fresh paint
        // draws.
        const QImage expected =
            wholeDrawing(view.page.painter(), box->size(), box->palette().color(box->backgroundRole()), h);
        QVERIFY(shownBy(box) == expected);
    }

    // The main window sizes the line views from the scroll box even while
    // another page is on show.
    void mainWindowGivesTheScrollBoxWidth()
    {
        // The timer is stopped before the window is shown, and the line view page is built by hand
        // instead of in idle time.
        MainWindow form;
        form.findChild<QTimer *>("tInite")->stop();
        form.resize(1000, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.buildPage(PageIndex::LineView); // as the window does in idle time, when it is up
        const LinePainter &view = form.findChild<LineViewPage *>()->painter();
        QStackedWidget *notebook = form.notebook();
        // The line view page is not the one on show, yet its painter must take its size from the
        // notebook: 24 less in height and 150 less in width.
        QVERIFY(notebook->currentIndex() != int(PageIndex::LineView));
        QTRY_COMPARE(view.viewHeight(), notebook->height() - 24);
        QCOMPARE(view.viewWidth(), notebook->width() - 150);

        // After a resize the painter's size follows the notebook again.
        form.resize(1200, 760);
        QTRY_COMPARE(view.viewHeight(), notebook->height() - 24);
        QCOMPARE(view.viewWidth(), notebook->width() - 150);
    }
};

// QTEST_MAIN supplies main and the application object; the moc include is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestLineView)
#include "tst_line_view.moc"
