// SPDX-License-Identifier: MIT
// The cross-point view: geometry, pixels, clicks, pending marks and what it
// paints of a 256 x 256 grid. Long because the pixel checks need their
// fixtures beside them.

#include "page_fixtures.h"

#include "base/user_prompt.h"
#include "catalogue/matrix_option.h"
#include "console/command_sender.h"
#include "console/routing_model.h"
#include "link/switcher_link.h"
#include "pages/cross_point_page.h"
#include "render/cross_point_geometry.h"
#include "render/cross_point_painter.h"
#include "render/line_painter.h"
#include "shell/main_window.h"
#include "widgets/log_view.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPicture>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

// Colours the tests expect inside a square: Red where only audio comes from that input, Lime where
// only video does, and Violet where both do (see routeColours_data). White is both the background
// the images start from and a square's empty interior.
const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);
const QColor Red(255, 0, 0);
const QColor Lime(0, 255, 0);
const QColor Violet(128, 0, 255);

// Stands in for the window, which repaints the three view boxes on every
// change the model tells.
class RecordingHost : public QObject {
public:
    void listenTo(RoutingModel &model)
    {
        connect(&model, &RoutingModel::routesChanged, this, [this] {
            invalidated << QStringList{"pbCrossPoints", "pbLineView", "pbLineWithGroup"};
        });
    }
    QStringList invalidated;
};

// The RouteSignal numbering (0 video, 1 audio, 2 both) differs from MatrixOption::SignalKind,
// where 0 is audio only and 1 is video only (see configureBySignalKind_data).
RouteSignal signalOf(int code)
{
    return static_cast<RouteSignal>(code); // 0 video, 1 audio, 2 both
}

// A model with the cross-point view, sending NET commands to a recorder.
struct Rig : RecordingConsole {
    // The host connects before Setup, so any routesChanged from setup would be recorded;
    // clickOutsideTheGridDoesNothing expects the list to be empty right after construction. The
    // cross-point signal starts as AV, so clicks carry both signals unless a test picks another.
    Rig(int inputs, int outputs, int signalKind = 2)
    {
        option.inputCount = inputs;
        option.outputCount = outputs;
        option.signalKind = MatrixOption::SignalKind(signalKind);
        host.listenTo(model);
        // Commands the model sends go to the recorder from RecordingConsole; tests read them back
        // through sent.texts.
        model.attach(&command);
        model.Setup(&option);
        model.setCrossPointSignal(RouteSignal::AV);
    }

    // Routes as the switcher reports them (0 = closed); the host hears nothing of them.
    void route(int out, int audio, int video)
    {
        // A zero input means closed: route(1, 0, 4) closes audio and routes video from input 4 to
        // output 1.
        audio ? model.RouteAudio(audio, out) : model.CloseAudio(out);
        video ? model.RouteVideo(video, out) : model.CloseVideo(out);
        // Cleared so that a test sees only the invalidations caused by what it does after setting
        // up routes.
        host.invalidated.clear();
    }
    OutputRoutes routesOf(int out) const { return model.routesOf(out); }

    // The whole paint box as painted at scroll position (h, v), optionally
    // only the clipped part.
    QImage render(int h = 0, int v = 0, const QRect &clip = {})
    {
        // The image covers the whole paint box, not just a view of it. A scrolled render therefore
        // keeps paint-box coordinates, and the headings appear shifted by h or v within it.
        QImage image(crosspoint::paintBoxSize(option.inputCount, option.outputCount), QImage::Format_RGB32);
        // Starting white means any pixel Paint leaves alone reads as White, which the clip and
        // scroll tests depend on.
        image.fill(White);
        QPainter painter(&image);
        painter.setPen(QPen(Black, 1));
        painter.setBrush(White);
        if (!clip.isNull())
            painter.setClipRect(clip);
        grid.Paint(&painter, h, v);
        painter.end();
        return image;
    }

    RecordingHost host;
    RoutingModel model;
    CrossPointPainter grid{model};
};

// Both corners are inclusive, so allBlack(img, {70, 64}, {79, 65}) checks a block 10 wide and 2
// high.
bool allBlack(const QImage &image, QPoint from, QPoint to)
{
    for (int x = from.x(); x <= to.x(); ++x)
        for (int y = from.y(); y <= to.y(); ++y)
            if (image.pixelColor(x, y) != Black)
                return false;
    return true;
}

// What is drawn at a square's centre: "plus", "minus" or "none".
QString markAt(const QImage &image, QPoint c)
{
    // A mark is 2 pixels thick around the centre (cx - 1..cx, cy - 1..cy) and 10 long (-5..+4).
    // Each "EndsRight" check makes sure the stroke stops there and is not part of a longer line.
    const int cx = c.x();
    const int cy = c.y();
    const bool bar = allBlack(image, {cx - 5, cy - 1}, {cx + 4, cy});
    const bool barEndsRight = image.pixelColor(cx + 5, cy) != Black && image.pixelColor(cx - 6, cy) != Black;
    const bool stem = allBlack(image, {cx - 1, cy - 5}, {cx, cy + 4});
    // The two pixels beside the stem's top end tell a 2-pixel stem apart from a wider block.
    const bool stemEndsRight = image.pixelColor(cx, cy + 5) != Black && image.pixelColor(cx, cy - 6) != Black &&
                               image.pixelColor(cx + 1, cy - 5) != Black && image.pixelColor(cx - 2, cy - 5) != Black;
    if (bar && barEndsRight && stem && stemEndsRight)
        return "plus";
    // A minus has the bar but no stem: the pixels where the stem's ends would be are not black.
    if (bar && barEndsRight && image.pixelColor(cx, cy - 5) != Black && image.pixelColor(cx, cy + 4) != Black)
        return "minus";
    // None: the centre and the bar's left end are both unpainted. Anything that matches no shape
    // is reported as "garbled", so a comparison shows what went wrong.
    if (image.pixelColor(cx, cy) != Black && image.pixelColor(cx - 5, cy) != Black)
        return "none";
    return "garbled";
}

// Rows are walked top to bottom, so the result reads input 1 first, e.g. "none plus none none
// minus none".
QString marksInColumn(const QImage &image, int column, int rows)
{
    QStringList marks;
    for (int row = 0; row < rows; ++row)
        marks << markAt(image, crosspoint::squareCentre(column, row));
    return marks.join(' ');
}

// Dark means a grey level below 128, so anti-aliased heading text counts as ink but light edge
// pixels do not.
bool hasInk(const QImage &image, const QRect &area)
{
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

bool contains(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// qFatal stops the run when a control name is wrong, instead of letting a null pointer crash a
// later line.
template <typename T>
T *child(QWidget &parent, const char *name)
{
    T *found = parent.findChild<T *>(name);
    if (!found)
        qFatal("no control %s", name);
    return found;
}

} // namespace

// The tests cover four layers in turn: the geometry functions, the painter driven directly through
// Rig, the CrossPointPage widgets, and the whole main window in Emulate mode.
class TestCrossPointView : public QObject {
    Q_OBJECT

private slots:
    void geometry();
    void columnsMeeting_data();
    void columnsMeeting();
    void hitTest_data();
    void hitTest();

    void clickHoldsTheChange();
    void clickOutsideTheGridDoesNothing();
    void clickInImmediateModeSendsOneCommand();
    void otherViewsIgnoreTheGrid();

    void emptyGridPixels();
    void routeColours_data();
    void routeColours();
    void pendingMarks_data();
    void pendingMarks();
    void headingsStayInSightWhenScrolledSideways();
    void headingsStayInSightWhenScrolledDown();
    void noHeadingPastTheLastPort();
    void clippedPaintMatchesFullPaint_data();
    void clippedPaintMatchesFullPaint();
    void largeGridPaintsOnlyTheExposedPart();

    void configureBySignalKind_data();
    void configureBySignalKind();
    void enterShowsTheSharedMode_data();
    void enterShowsTheSharedMode();
    void pageControlsSetTheModel();
    void scrollStepsAreWholeCells();
    void resizeSnapsTheScrollPositions();
    void paintBoxPaintsAndTakesPresses();

    void clickInEmulateModeRoutesThroughTheReply();
};

void TestCrossPointView::geometry()
{
    using namespace crosspoint;
    // The squares are 20 pixels on a 25-pixel pitch, starting at (65, 55). Square (2, 5) is at x =
    // 65 + 2 * 25 = 115 and y = 55 + 5 * 25 = 180.
    QCOMPARE(square(0, 0), QRect(QPoint(65, 55), QPoint(84, 74)));
    QCOMPARE(squareCentre(0, 0), QPoint(75, 65));
    QCOMPARE(square(2, 5), QRect(115, 180, 20, 20));
    QCOMPARE(squareCentre(2, 5), QPoint(125, 190));
    // Width 65 + 25 * 16 outputs + 5 = 470; height 55 + 25 * 8 inputs + 10 = 265. Columns are
    // outputs and rows are inputs.
    QCOMPARE(paintBoxSize(8, 16), QSize(470, 265));
    QCOMPARE(paintBoxSize(256, 256), QSize(6470, 6465));
    QCOMPARE(firstColumn(49), 1);
    QCOMPARE(firstRow(50), 2);
    // Scroll positions snap down to a multiple of 25: 60 and 74 both give 50, and 75 stays 75.
    QCOMPARE(snapToCell(60), 50);
    QCOMPARE(snapToCell(74), 50);
    QCOMPARE(snapToCell(75), 75);
}

void TestCrossPointView::columnsMeeting_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("exactly the first square") << 65 << 84 << 0 << 0;
    // A pixel range that meets no square gives first greater than last, an empty range that loops
    // over nothing.
    QTest::newRow("the gap after it") << 85 << 89 << 1 << 0;
    QTest::newRow("its last pixel to the next square") << 84 << 90 << 0 << 1;
    // Column 17 spans 65 + 425 = 490..509 and touches x = 500; column 21 spans 590..609 and
    // touches 599.
    QTest::newRow("a view 100 wide scrolled to 500") << 500 << 599 << 17 << 21;
}

void TestCrossPointView::columnsMeeting()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, first);
    QFETCH(int, last);
    const crosspoint::IndexRange range = crosspoint::columnsMeeting(from, to);
    QCOMPARE(range.first, first);
    QCOMPARE(range.last, last);
    // Rows use the same rule, 10 pixels higher.
    const crosspoint::IndexRange rows = crosspoint::rowsMeeting(from - 10, to - 10);
    QCOMPARE(rows.first, first);
    QCOMPARE(rows.last, last);
}

void TestCrossPointView::hitTest_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("ports"); // inputs and outputs
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("output");

    // Hits are 1-based (input = row + 1, output = column + 1), and the outline pixels do not
    // count. On the first square, 65 and 55 miss while 66 hits.
    QTest::newRow("centre of input 1, output 1") << QPoint(75, 65) << 0 << 0 << 8 << 1 << 1;
    QTest::newRow("left edge of the square") << QPoint(65, 65) << 0 << 0 << 8 << 0 << 0;
    QTest::newRow("just right of the square") << QPoint(85, 65) << 0 << 0 << 8 << 0 << 0;
    QTest::newRow("first pixel inside the left edge") << QPoint(66, 65) << 0 << 0 << 8 << 1 << 1;
    QTest::newRow("top edge of the square") << QPoint(75, 55) << 0 << 0 << 8 << 0 << 0;
    QTest::newRow("between two rows") << QPoint(75, 77) << 0 << 0 << 8 << 0 << 0;
    // Column (100 - 65) / 25 = 1 gives output 2; row (115 - 55) / 25 = 2 gives input 3.
    QTest::newRow("input 3, output 2") << QPoint(100, 115) << 0 << 0 << 8 << 3 << 2;
    QTest::newRow("on the row headings") << QPoint(30, 65) << 0 << 0 << 8 << 0 << 0;
    QTest::newRow("on the column headings") << QPoint(75, 30) << 0 << 0 << 8 << 0 << 0;
    // At h = 24 the row-heading box lies at h + 35..h + 55 = 59..79. It covers x = 70, so the
    // press goes to the heading, not to the square under it.
    QTest::newRow("row headings cover a square when off-cell") << QPoint(70, 65) << 24 << 0 << 8 << 0 << 0;
    QTest::newRow("column headings cover a square when off-cell") << QPoint(75, 70) << 0 << 24 << 8 << 0 << 0;
    // Press points are in paint-box coordinates, so the square of output 3 stays at 115..134
    // whatever h is. Only columns before firstColumn(h) are hidden.
    QTest::newRow("scrolled two columns: output 3") << QPoint(125, 65) << 50 << 0 << 8 << 1 << 3;
    QTest::newRow("scrolled two columns: left of the first in sight") << QPoint(105, 65) << 50 << 0 << 8 << 0 << 0;
    QTest::newRow("scrolled two rows: input 3") << QPoint(75, 115) << 0 << 50 << 8 << 3 << 1;
    QTest::newRow("one column past the last: left to the model") << QPoint(275, 65) << 0 << 0 << 8 << 1 << 9;
    QTest::newRow("right of the grid") << QPoint(291, 65) << 0 << 0 << 8 << 0 << 0;
    QTest::newRow("below the grid") << QPoint(75, 281) << 0 << 0 << 8 << 0 << 0;
    // x = 25 * 255 + 75 = 6450 is the centre of column 255, the last of 256.
    QTest::newRow("output 256") << QPoint(25 * 255 + 75, 65) << 0 << 0 << 256 << 1 << 256;
    QTest::newRow("output 257 does not exist") << QPoint(25 * 256 + 75, 65) << 0 << 0 << 256 << 0 << 0;
}

void TestCrossPointView::hitTest()
{
    QFETCH(QPoint, press);
    QFETCH(int, h);
    QFETCH(int, v);
    QFETCH(int, ports);
    QFETCH(int, input);
    QFETCH(int, output);
    const crosspoint::Hit hit = crosspoint::hitTest(press, h, v, ports, ports);
    // found() must be false exactly when the row expects input 0; input and output are compared
    // only on a hit.
    QCOMPARE(hit.found(), input > 0);
    if (hit.found()) {
        QCOMPARE(hit.input, input);
        QCOMPARE(hit.output, output);
    }
}

void TestCrossPointView::clickHoldsTheChange()
{
    Rig rig(8, 8);
    rig.model.setCrossPointSignal(RouteSignal::Audio);
    // MouseDown takes the press point followed by the scroll position h, v.
    rig.grid.MouseDown(75, 65, 0, 0);
    QCOMPARE(rig.routesOf(1).pendingAudio, 1);
    QVERIFY(!rig.routesOf(1).pendingVideo);
    // In hold mode a click only records the pending change. It sends nothing, yet all three view
    // boxes are still told to repaint.
    QCOMPARE(rig.host.invalidated.size(), 3);

    // Scrolled two columns right, the square of output 3 is still at 115..134.
    rig.model.setCrossPointSignal(RouteSignal::Video);
    // With h = 50, (125, 115) is column 2 and row 2, that is input 3 to output 3.
    rig.grid.MouseDown(125, 115, 50, 0);
    QCOMPARE(rig.routesOf(3).pendingVideo, 3);
    QVERIFY(rig.sent.texts.isEmpty());
}

void TestCrossPointView::clickOutsideTheGridDoesNothing()
{
    Rig rig(8, 8);
    // These presses land on a square's left edge, the row headings, the column headings, past the
    // columns and below the rows. None may hold a change or cause a repaint.
    for (QPoint press : {QPoint(65, 65), QPoint(30, 65), QPoint(75, 30), QPoint(275, 65), QPoint(75, 280)})
        rig.grid.MouseDown(press.x(), press.y(), 0, 0);
    for (int out = 1; out <= rig.model.outputCount(); ++out)
        QVERIFY(!rig.routesOf(out).pendingAudio && !rig.routesOf(out).pendingVideo);
    QVERIFY(rig.host.invalidated.isEmpty());
}

void TestCrossPointView::clickInImmediateModeSendsOneCommand()
{
    Rig rig(8, 8);
    // With immediate changes on, the click turns straight into a command instead of a pending
    // entry.
    rig.model.setImmediateChanges(true);
    rig.model.setCrossPointSignal(RouteSignal::Video);
    rig.grid.MouseDown(100, 115, 0, 0);
    // Command text is input, signal letter, output and a period: input 3, video ("V"), output 2.
    QCOMPARE(rig.sent.texts, QStringList{"3V2."});
    QVERIFY(!rig.routesOf(2).pendingVideo);
    // The route appears only when the switcher reports it.
    QVERIFY(!rig.routesOf(2).currentVideo);
}

// Another view of the same model, pressed and painted where the grid's
// first square would be, neither selects nor paints a square there.
void TestCrossPointView::otherViewsIgnoreTheGrid()
{
    Rig rig(8, 8);
    // The LinePainter shares the Rig's model. Its press and paint at the grid's first square must
    // leave the model and that pixel alone.
    LinePainter other(rig.model);
    other.MouseDown(75, 65, 0, 0);
    QVERIFY(!rig.routesOf(1).pendingVideo);
    QImage image(crosspoint::paintBoxSize(8, 8), QImage::Format_RGB32);
    image.fill(White);
    QPainter painter(&image);
    other.Paint(&painter, 0, 0);
    painter.end();
    QCOMPARE(image.pixelColor(65, 55), White); // nothing painted
}

void TestCrossPointView::emptyGridPixels()
{
    Rig rig(4, 4);
    const QImage image = rig.render();
    // Square of input 1, output 1: (65, 55) to (85, 75), right and bottom edges excluded.
    for (QPoint corner : {QPoint(65, 55), QPoint(84, 55), QPoint(65, 74), QPoint(84, 74)})
        QCOMPARE(image.pixelColor(corner), Black);
    for (QPoint outside : {QPoint(85, 60), QPoint(70, 75), QPoint(64, 60), QPoint(70, 54)})
        QCOMPARE(image.pixelColor(outside), White);
    QCOMPARE(image.pixelColor(75, 65), White); // interior in the background colour
    // Last square, input 4, output 4.
    QCOMPARE(image.pixelColor(140, 130), Black);
    QCOMPARE(image.pixelColor(159, 149), Black);
    QCOMPARE(image.pixelColor(160, 149), White);
    // Frame round the squares: (60, 50) to (165, 155).
    QCOMPARE(image.pixelColor(60, 50), Black);
    QCOMPARE(image.pixelColor(164, 154), Black);
    QCOMPARE(image.pixelColor(164, 155), White);
    // Heading boxes: row 1 at (35, 55) to (55, 75), column 1 at (65, 25) to (85, 45).
    QCOMPARE(image.pixelColor(35, 55), Black);
    QCOMPARE(image.pixelColor(54, 74), Black);
    QCOMPARE(image.pixelColor(55, 74), White);
    QCOMPARE(image.pixelColor(65, 25), Black);
    QCOMPARE(image.pixelColor(84, 44), Black);
    QCOMPARE(image.pixelColor(84, 45), White);
    // Titles and numbers are there.
    QVERIFY(hasInk(image, QRect(10, 30, 20, 14))); // "IN"
    QVERIFY(hasInk(image, QRect(35, 8, 30, 14)));  // "OUT"
    QVERIFY(hasInk(image, QRect(10, 55, 20, 16))); // "1"
    QVERIFY(hasInk(image, QRect(65, 5, 20, 16)));  // "1"
}

void TestCrossPointView::routeColours_data()
{
    QTest::addColumn<int>("audio");
    QTest::addColumn<int>("video");
    QTest::addColumn<QList<QColor>>("rows"); // interior colour of each of the six squares of output 1

    const QList<QColor> blank(6, White);
    // Starts from six white squares and colours the given 0-based rows. with({{3, Lime}, {5,
    // Red}}) marks inputs 4 and 6.
    auto with = [&](std::initializer_list<std::pair<int, QColor>> marks) {
        QList<QColor> rows = blank;
        for (const auto &[row, colour] : marks)
            rows[row] = colour;
        return rows;
    };
    QTest::newRow("both from input 4: one violet square") << 4 << 4 << with({{3, Violet}});
    // Video stays on input 4 (row 3, Lime) and audio moves to input 6 (row 5, Red).
    QTest::newRow("audio moved to input 6: lime and red") << 6 << 4 << with({{3, Lime}, {5, Red}});
    QTest::newRow("audio only") << 2 << 0 << with({{1, Red}});
    QTest::newRow("video only") << 0 << 1 << with({{0, Lime}});
    QTest::newRow("closed") << 0 << 0 << blank;
}

void TestCrossPointView::routeColours()
{
    QFETCH(int, audio);
    QFETCH(int, video);
    QFETCH(QList<QColor>, rows);
    // Six inputs give six rows and three outputs give three columns; only output 1's column is
    // checked row by row.
    Rig rig(6, 3);
    rig.route(1, audio, video);
    rig.route(3, 1, 1); // another column, which must not bleed into output 1

    const QImage image = rig.render();
    for (int row = 0; row < 6; ++row) {
        const QRect box = crosspoint::square(0, row);
        // The centre and two inner corners are sampled, so the fill must cover the whole interior
        // inside the outline.
        QCOMPARE(image.pixelColor(box.center()), rows[row]);
        QCOMPARE(image.pixelColor(box.left() + 1, box.top() + 1), rows[row]);
        QCOMPARE(image.pixelColor(box.right() - 1, box.bottom() - 1), rows[row]);
        // Coloured or not, the outline stays black.
        QCOMPARE(image.pixelColor(box.topLeft()), Black);
        QCOMPARE(image.pixelColor(box.bottomRight()), Black);
    }
    // Output 3, routed both from input 1 by the setup above, shows violet in row 0; output 2,
    // never routed, stays white.
    QCOMPARE(image.pixelColor(crosspoint::square(2, 0).center()), Violet);
    QCOMPARE(image.pixelColor(crosspoint::square(1, 0).center()), White);
}

void TestCrossPointView::pendingMarks_data()
{
    QTest::addColumn<int>("audio"); // current routes of output 1
    QTest::addColumn<int>("video");
    QTest::addColumn<int>("input"); // held on output 1
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("marks"); // rows 1..6 of output 1

    // Plus marks the held input and minus marks each current input the change would replace, for
    // the held signal only. Here both signals move from 5 to 2.
    QTest::newRow("another input for AV: plus there, minus at the current")
        << 5 << 5 << 2 << 2 << "none plus none none minus none";
    QTest::newRow("the current input for AV: a single minus") << 5 << 5 << 5 << 2 << "none none none none minus none";
    QTest::newRow("a closed output: plus only") << 0 << 0 << 3 << 2 << "none none plus none none none";
    // Only video moves: plus on input 2, and minus on input 6, the current video input. Audio's
    // input 5 stays unmarked.
    QTest::newRow("video only, split output") << 5 << 6 << 2 << 0 << "none plus none none none minus";
    QTest::newRow("audio only, split output") << 5 << 6 << 2 << 1 << "none plus none none minus none";
    // Audio would move from 5 to 6, so row 5 shows minus. Row 6 shows plus, although video already
    // comes from there.
    QTest::newRow("AV onto the video input of a split output") << 5 << 6 << 6 << 2 << "none none none none minus plus";
}

void TestCrossPointView::pendingMarks()
{
    QFETCH(int, audio);
    QFETCH(int, video);
    QFETCH(int, input);
    QFETCH(int, signal);
    QFETCH(QString, marks);
    Rig rig(6, 2);
    rig.route(1, audio, video);
    // Select holds the change, just as a click does in hold mode.
    rig.model.Select(input, 1, signalOf(signal));

    const QImage image = rig.render();
    QCOMPARE(marksInColumn(image, 0, 6), marks);
    // The second output has no routes and nothing held, so every row must be empty.
    QCOMPARE(marksInColumn(image, 1, 6), QString("none none none none none none"));
}

// Scrolled two columns right: the column headings move with the view and
// show 3 above the leftmost column in sight.
void TestCrossPointView::headingsStayInSightWhenScrolledSideways()
{
    // Four inputs and eight outputs leave room to scroll two columns (h = 50) with columns still
    // in sight.
    Rig rig(4, 8);
    const QImage unscrolled = rig.render(0, 0);
    const QImage scrolled = rig.render(50, 0);

    const QRect numberThree(115, 5, 20, 16);
    QVERIFY(hasInk(scrolled, numberThree));
    // Column 3's number sits above its own column at x = 115 in both images. At h = 50 it is the
    // leftmost heading, and its pixels must differ from those of "1".
    QCOMPARE(scrolled.copy(numberThree), unscrolled.copy(numberThree));
    QVERIFY(scrolled.copy(numberThree) != unscrolled.copy(QRect(65, 5, 20, 16))); // not "1"
    // Heading box of column 3 over its squares; the row headings follow h.
    QCOMPARE(scrolled.pixelColor(115, 25), Black);
    // The row headings follow h: their box starts at 50 + 35 = 85 and is no longer at 35.
    QCOMPARE(scrolled.pixelColor(85, 55), Black);     // row heading box at h + 35
    QCOMPARE(scrolled.pixelColor(35, 55), White);     // not at its unscrolled place
    QVERIFY(hasInk(scrolled, QRect(60, 30, 20, 14))); // "IN" at h + 10
    // Squares left of the first column in sight are not drawn.
    QCOMPARE(scrolled.pixelColor(107, 60), White);
    QCOMPARE(scrolled.pixelColor(109, 74), White);
    QCOMPARE(scrolled.pixelColor(115, 55), Black);
}

void TestCrossPointView::headingsStayInSightWhenScrolledDown()
{
    Rig rig(8, 4);
    // Input 1 to output 1 makes square (0, 0) violet. Scrolled to v = 50 that row is hidden, so no
    // violet pixel may remain.
    rig.route(1, 1, 1); // row 0 is out of sight once scrolled down: no violet there
    const QImage unscrolled = rig.render(0, 0);
    const QImage scrolled = rig.render(0, 50);

    const QRect numberThree(10, 105, 24, 16);
    QVERIFY(hasInk(scrolled, numberThree));
    QCOMPARE(scrolled.copy(numberThree), unscrolled.copy(numberThree));
    QVERIFY(scrolled.copy(numberThree) != unscrolled.copy(QRect(10, 55, 24, 16)));
    // The column headings follow v: their box top is at 50 + 25 = 75.
    QCOMPARE(scrolled.pixelColor(65, 75), Black);  // column heading box at v + 25
    // Row 1 ends at y = 99 and row 2 starts at 105; only rows from firstRow(50) = 2 are drawn.
    QCOMPARE(scrolled.pixelColor(75, 99), White);  // square of row 1 not drawn
    QCOMPARE(scrolled.pixelColor(75, 105), Black); // square of row 2 is
    QCOMPARE(unscrolled.pixelColor(75, 65), Violet);
    QVERIFY(!contains(scrolled, Violet));
}

// Scrolled down, the row headings run out at the last input rather than
// numbering rows that do not exist.
void TestCrossPointView::noHeadingPastTheLastPort()
{
    Rig rig(8, 8);
    const QImage scrolled = rig.render(0, 50); // rows 3..8 in sight, then 9 would follow
    // Row 8, a 0-based index, would start at 55 + 25 * 8 = 255. The same value is written here as
    // scroll 50 plus seven rows plus 30.
    const int ninthRowTop = 50 + 25 * 7 + 30;  // where a ninth heading would sit
    QCOMPARE(ninthRowTop, 255);
    QCOMPARE(scrolled.pixelColor(35, ninthRowTop), White);
    QVERIFY(!hasInk(scrolled, QRect(10, ninthRowTop, 24, scrolled.height() - ninthRowTop)));
    // The eighth input's heading box starts 25 pixels higher, at 230.
    QCOMPARE(scrolled.pixelColor(35, ninthRowTop - 25), Black); // the eighth is there
}

void TestCrossPointView::clippedPaintMatchesFullPaint_data()
{
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("v");
    QTest::addColumn<QRect>("clip");
    QTest::newRow("inside the grid") << 300 << 200 << QRect(420, 330, 200, 150);
    QTest::newRow("across both heading strips") << 300 << 200 << QRect(290, 190, 400, 140);
    QTest::newRow("a strip exposed by scrolling down") << 0 << 575 << QRect(0, 1150, 600, 25);
    QTest::newRow("a strip exposed by scrolling right") << 700 << 0 << QRect(1250, 0, 25, 640);
    QTest::newRow("off-cell scroll position") << 310 << 190 << QRect(300, 180, 300, 300);
}

void TestCrossPointView::clippedPaintMatchesFullPaint()
{
    QFETCH(int, h);
    QFETCH(int, v);
    QFETCH(QRect, clip);
    Rig rig(64, 64);
    // Routes and held changes on 64 x 64 put colours and marks in most squares, so a clipped paint
    // has something to get wrong.
    for (int out = 1; out <= 64; ++out)
        rig.route(out, (out * 7) % 64 + 1, (out * 5) % 64 + 1);
    for (int out = 1; out <= 64; out += 3)
        rig.model.Select((out * 11) % 64 + 1, out, signalOf(out % 3));

    const QImage full = rig.render(h, v);
    const QImage clipped = rig.render(h, v, clip);

    QCOMPARE(clipped.copy(clip), full.copy(clip));
    // Nothing lands outside the clip.
    QImage outside = clipped;
    // Painting the clip white and comparing with a blank image shows that no pixel outside the
    // clip was touched.
    QPainter(&outside).fillRect(clip, White);
    QImage blank(outside.size(), outside.format());
    blank.fill(White);
    QVERIFY(outside == blank);
}

// A 256 x 256 switcher: painting the part in sight records a small fraction of
// what painting every square does.
void TestCrossPointView::largeGridPaintsOnlyTheExposedPart()
{
    Rig rig(256, 256);
    for (int out = 1; out <= 256; ++out)
        rig.route(out, out, 257 - out);

    QPicture whole;
    {
        QPainter painter(&whole);
        // The clip covers the whole box. The recording then holds every square's commands, since
        // QPicture records what is issued, not what the clip keeps.
        painter.setClipRect(QRect(QPoint(0, 0), crosspoint::paintBoxSize(256, 256)));
        rig.grid.Paint(&painter, 3000, 2500);
    }
    QPicture inSight;
    {
        QPainter painter(&inSight);
        // 583 x 648 at (3000, 2500) is what a view of that size shows at that scroll position.
        painter.setClipRect(QRect(3000, 2500, 583, 648));
        rig.grid.Paint(&painter, 3000, 2500);
    }
    // Passes only if Paint reads the painter's clip and skips squares outside it, making the
    // recording less than a twentieth of the full one.
    QVERIFY2(inSight.size() * 20 < whole.size(),
             qPrintable(QString("%1 bytes in sight, %2 for everything").arg(inSight.size()).arg(whole.size())));
}

void TestCrossPointView::configureBySignalKind_data()
{
    QTest::addColumn<int>("signalKind");
    QTest::addColumn<int>("crossPointSignal");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("audio only") << 0 << 1 << "crbAudio" << QStringList{"crbAudio", "shpAudio"};
    QTest::newRow("video only") << 1 << 0 << "crbVideo" << QStringList{"crbVideo", "shpVideo"};
    QTest::newRow("audio and video") << 2 << 2 << "crbAV"
                                     << QStringList{"crbAudio", "shpAudio", "crbVideo", "shpVideo", "crbAV", "shpAV"};
}

void TestCrossPointView::configureBySignalKind()
{
    QFETCH(int, signalKind);
    QFETCH(int, crossPointSignal);
    QFETCH(QString, checked);
    QFETCH(QStringList, shown);
    Rig rig(8, 16, signalKind);
    // Set to a value none of the three radio buttons stands for, so the check below shows that
    // configure chose the signal itself.
    rig.model.setCrossPointSignal(static_cast<RouteSignal>(-1)); // none of the three
    CrossPointPage page(rig.model);

    page.configure(rig.option);

    // Audio-only matrices select Audio (1), video-only select Video (0), and audio-and-video
    // matrices select AV (2).
    QCOMPARE(int(rig.model.crossPointSignal()), crossPointSignal);
    for (const char *name : {"crbAudio", "crbVideo", "crbAV"})
        QCOMPARE(child<QRadioButton>(page, name)->isChecked(), checked == name);
    for (const char *name : {"crbAudio", "shpAudio", "crbVideo", "shpVideo", "crbAV", "shpAV"})
        QCOMPARE(!child<QWidget>(page, name)->isHidden(), shown.contains(name));
    // The paint box is sized by paintBoxSize(8, 16): 470 x 265.
    QCOMPARE(child<QWidget>(page, "pbCrossPoints")->size(), QSize(470, 265));
}

void TestCrossPointView::enterShowsTheSharedMode_data()
{
    QTest::addColumn<bool>("immediate");
    QTest::newRow("Immediate Changes") << true;
    QTest::newRow("Hold/Verify Changes") << false;
}

void TestCrossPointView::enterShowsTheSharedMode()
{
    QFETCH(bool, immediate);
    Rig rig(4, 4);
    CrossPointPage page(rig.model);
    page.configure(rig.option);
    rig.model.setImmediateChanges(immediate);

    // enter shows the shared immediate/hold mode from the model without sending any command.
    page.enter();

    QCOMPARE(child<QRadioButton>(page, "crbCPImediateChanges")->isChecked(), immediate);
    QCOMPARE(child<QRadioButton>(page, "crbCPNotImediateChanges")->isChecked(), !immediate);
    QVERIFY(rig.sent.texts.isEmpty());
}

void TestCrossPointView::pageControlsSetTheModel()
{
    Rig rig(8, 8);
    CrossPointPage page(rig.model);
    page.configure(rig.option);
    page.enter();
    QCOMPARE(child<QAbstractButton>(page, "crbCPImediateChanges")->text(), QString("Immediate Changes"));
    QCOMPARE(child<QAbstractButton>(page, "crbCPNotImediateChanges")->text(), QString("Hold/Verify Changes"));
    QCOMPARE(child<QAbstractButton>(page, "btnCPTake")->text(), QString("Take"));
    QCOMPARE(child<QAbstractButton>(page, "crbAudio")->text(), QString("Audio"));
    QCOMPARE(child<QAbstractButton>(page, "crbVideo")->text(), QString("Video"));
    QCOMPARE(child<QAbstractButton>(page, "crbAV")->text(), QString("AV"));

    child<QAbstractButton>(page, "crbAudio")->click();
    QCOMPARE(int(rig.model.crossPointSignal()), 1);
    child<QAbstractButton>(page, "crbVideo")->click();
    QCOMPARE(int(rig.model.crossPointSignal()), 0);
    child<QAbstractButton>(page, "crbAV")->click();
    QCOMPARE(int(rig.model.crossPointSignal()), 2);

    // A held AV change of input 3 to output 2, sent later by Take.
    rig.model.Select(3, 2, RouteSignal::AV);
    child<QAbstractButton>(page, "crbCPImediateChanges")->click();
    QVERIFY(rig.model.immediateChanges());
    QVERIFY(rig.sent.texts.isEmpty()); // the mode alone sends nothing
    child<QAbstractButton>(page, "crbCPNotImediateChanges")->click();
    QVERIFY(!rig.model.immediateChanges());

    child<QAbstractButton>(page, "btnCPTake")->click();
    // "B" marks both signals. Take sends the held change once and clears it, so the second Take
    // has nothing left to send.
    QCOMPARE(rig.sent.texts, QStringList{"3B2."});
    child<QAbstractButton>(page, "btnCPTake")->click(); // nothing left to send
    QCOMPARE(rig.sent.texts.size(), 1);
}

void TestCrossPointView::scrollStepsAreWholeCells()
{
    Rig rig(64, 64);
    CrossPointPage page(rig.model);
    page.configure(rig.option);
    page.resize(733, 648);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *scrollBox = child<QScrollArea>(page, "ScrBoxCrossPoint");
    // One arrow step scrolls exactly one 25-pixel cell.
    QCOMPARE(scrollBox->horizontalScrollBar()->singleStep(), 25);
    QCOMPARE(scrollBox->verticalScrollBar()->singleStep(), 25);
    // 64 columns make the box 65 + 1600 + 5 = 1670 wide, wider than the 733-pixel page, so the bar
    // can move.
    QVERIFY(scrollBox->horizontalScrollBar()->maximum() > 0);
}

void TestCrossPointView::resizeSnapsTheScrollPositions()
{
    Rig rig(64, 64);
    CrossPointPage page(rig.model);
    page.configure(rig.option);
    page.resize(733, 648);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *scrollBox = child<QScrollArea>(page, "ScrBoxCrossPoint");
    scrollBox->horizontalScrollBar()->setValue(60);
    scrollBox->verticalScrollBar()->setValue(37);

    page.resize(700, 600);
    // After a resize both positions snap down to whole cells as snapToCell does: 60 becomes 50 and
    // 37 becomes 25. QTRY waits in case the snap happens after the resize event.
    QTRY_COMPARE(scrollBox->horizontalScrollBar()->value(), 50);
    QCOMPARE(scrollBox->verticalScrollBar()->value(), 25);
}

void TestCrossPointView::paintBoxPaintsAndTakesPresses()
{
    Rig rig(16, 16);
    CrossPointPage page(rig.model);
    page.configure(rig.option);
    page.enter();
    page.resize(400, 300); // smaller than the grid, so it scrolls
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *box = child<QWidget>(page, "pbCrossPoints");
    auto *scrollBox = child<QScrollArea>(page, "ScrBoxCrossPoint");

    rig.route(1, 4, 4);
    const QImage painted = box->grab().toImage();
    // Square (0, 3) is input 4, routed both ways to output 1, so it is violet. Its outline corner
    // at (65, 55) is still black.
    QCOMPARE(painted.pixelColor(crosspoint::square(0, 3).center()), Violet);
    QCOMPARE(painted.pixelColor(65, 55), Black);

    // A press on the box is a press on the grid; scrolled, the same square
    // is still at the same place of the box.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(75, 65));
    // The Rig's cross-point signal is AV; a left-button press at (75, 65) holds input 1 for output
    // 1's video.
    QCOMPARE(rig.routesOf(1).pendingVideo, 1);
    scrollBox->horizontalScrollBar()->setValue(50);
    // Widget and paint-box coordinates agree, so at h = 50 the point (125, 90) is column 2 and row
    // 1: input 2, output 3. The right-button press holds its audio.
    QTest::mouseClick(box, Qt::RightButton, {}, QPoint(125, 90));
    QCOMPARE(rig.routesOf(3).pendingAudio, 2);
    // The column headings follow the scroll position.
    const QImage scrolled = box->grab().toImage();
    // The widget paints over its own palette background, not over the White fill used by render.
    const QColor background = box->palette().color(box->backgroundRole());
    QCOMPARE(scrolled.pixelColor(115, 25), Black);
    // At h = 50 column 1's heading box is no longer drawn at x = 65.
    QCOMPARE(scrolled.pixelColor(65, 25), background);
    QCOMPARE(scrolled.pixelColor(crosspoint::square(2, 0).center()), background); // empty squares too
}

// The whole path in Emulate mode: a press on the grid sends the command once,
// logs it, and the emulator's reply sets the route the grid then shows.
void TestCrossPointView::clickInEmulateModeRoutesThroughTheReply()
{
    // The recording prompt catches any dialog the window raises. It is removed only after the
    // window is gone.
    RecordingPrompt prompt;
    UserPrompt::install(&prompt);
    MatrixOption option;
    option.matrixName = "VX-0816AV";
    option.inputCount = 8;
    option.outputCount = 16;
    option.signalKind = MatrixOption::AudioAndVideo;
    option.connect.mode = ConnectOption::Emulate;
    option.presetCount = 8;
    {
        MainWindow form;
        // Stopping this timer keeps its start-up output out of the send log, so the log holds just
        // the click's command.
        form.findChild<QTimer *>("tInite")->stop(); // keep the start-up queries out of the log
        form.attachTransport(nullptr);
        form.ConfigureFromOptions(&option);
        form.resize(893, 648);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        child<QAbstractButton>(form, "sBtnCrossPoints")->click();
        child<QAbstractButton>(form, "crbCPImediateChanges")->click();
        child<QAbstractButton>(form, "crbVideo")->click();
        auto *box = child<QWidget>(form, "pbCrossPoints");
        QVERIFY(box->isVisible());

        // Input 5, output 3.
        QTest::mouseClick(box, Qt::LeftButton, {}, crosspoint::squareCentre(2, 4));

        form.buildPage(PageIndex::ReceiveSendCode); // where the logs are shown
        const QString sent = child<LogView>(form, "SendCommand")->toPlainText();
        QCOMPARE(sent.count("5V3."), 1);
        // The command appears exactly once, on a line of its own after its time-stamp line.
        QCOMPARE(sent.split('\n', Qt::SkipEmptyParts).size(), 2); // time stamp and command
        QVERIFY(child<LogView>(form, "ReceiveCommand")->toPlainText().contains("V:005->003!"));
        const RoutingModel &model = form.consoleProject().dispatcher.model;
        // The reply sets only the video route and clears the pending one. The square turns lime
        // (video only) because the reply arrived, not because of the click.
        QCOMPARE(model.routesOf(3).currentVideo, 5);
        QVERIFY(!model.routesOf(3).currentAudio);
        QVERIFY(!model.routesOf(3).pendingVideo);
        QCOMPARE(box->grab().toImage().pixelColor(crosspoint::square(2, 4).center()), Lime);
    }
    UserPrompt::install(nullptr);
}

QTEST_MAIN(TestCrossPointView)
#include "tst_cross_point_view.moc"
