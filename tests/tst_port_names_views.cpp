// SPDX-License-Identifier: MIT
#include "console_fixtures.h"
#include "fresh_option_ini.h"

#include "console/port_finder.h"
#include "pages/cross_point_page.h"
#include "render/cross_point_geometry.h"
#include "render/cross_point_painter.h"
#include "render/group_line_painter.h"
#include "render/line_layout.h"
#include "render/line_painter.h"
#include "render/group_layout.h"
#include "render/port_text.h"
#include "widgets/cross_point_box.h"

#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Names two inputs (3 and 13) and two outputs (5 and 12); every other port stays unnamed. The
// tests below rely on these ports: output 12 has the longest name, and "Cam 13 wide" holds the
// digit 3.
PortNames someNames()
{
    PortNames names;
    names.setName(PortKind::Input, 3, "Cam 3");
    names.setName(PortKind::Input, 13, "Cam 13 wide");
    names.setName(PortKind::Output, 5, "Projector");
    names.setName(PortKind::Output, 12, "Hall B projector");
    return names;
}

// A model of a 16 x 16 audio-and-video switcher with someNames().
struct NamedModel {
    // Setup runs before setPortNames, so the names are applied to a model that already has its 16
    // inputs and outputs. The int parameter lets data-driven tests pass the signal kind straight
    // from a fetched column.
    NamedModel(int signalKind = MatrixOption::AudioAndVideo)
    {
        option.inputCount = 16;
        option.outputCount = 16;
        option.signalKind = MatrixOption::SignalKind(signalKind);
        model.Setup(&option);
        model.setPortNames(someNames());
    }
    MatrixOption option;
    RoutingModel model;
};

} // namespace

class TestPortNamesViews : public QObject {
    Q_OBJECT
private slots:
    void findOverNumbersAndNames_data();
    void findOverNumbersAndNames();
    void crossingText();
    void crossPointPointedAt_data();
    void crossPointPointedAt();
    void crossPointNamesAndBands();
    void crossPointHeadingsInStepAtTheLastPosition();
    void lineViewNamesInItsHitTest_data();
    void lineViewNamesInItsHitTest();
    void groupViewNamesInItsHitTest();
    void keyboardTooltipsNameThePorts();
    void findBoxGoesToEachMatch();
    void statusBarSaysWhatTheMouseIsOver();
};

void TestPortNamesViews::findOverNumbersAndNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("found");
    // A number matches a port with that exact number, while names match by substring. So "3" finds
    // input 3 and output 3 by number, and input 13 only because "Cam 13 wide" contains a 3. Output
    // 13 has no name and is not found. Results list inputs first, then outputs, each in ascending
    // order.
    QTest::newRow("a number: the input and the output, and names holding it")
        << "3" << "in 3|in 13|out 3";
    QTest::newRow("part of a name, any case") << "PROJ" << "out 5|out 12";
    QTest::newRow("a whole name") << "Hall B projector" << "out 12";
    QTest::newRow("blanks around are dropped") << "  cam 13 " << "in 13";
    QTest::newRow("a number past the ports") << "17" << "";
    QTest::newRow("nothing") << "zebra" << "";
    QTest::newRow("blank text finds nothing") << "   " << "";
}

void TestPortNamesViews::findOverNumbersAndNames()
{
    QFETCH(QString, text);
    QFETCH(QString, found);
    QStringList ports;
    // Each found port is rendered as "in N" or "out N", and the pieces are joined with "|", so an
    // empty result compares equal to an empty string.
    for (const PortRef &port : FindPorts(someNames(), 16, 16, text))
        ports << QStringLiteral("%1 %2").arg(port.kind == PortKind::Input ? "in" : "out").arg(port.number);
    QCOMPARE(ports.join('|'), found);
}

void TestPortNamesViews::crossingText()
{
    NamedModel named;
    RoutingModel &model = named.model;
    // With video alone routed, the text ends in "video"; once audio follows, it ends in "AV". The
    // unnamed input 4 shows no name after its number.
    model.RouteVideo(3, 5);
    QCOMPARE(PortText::crossing(model, 3, 5), QString("In 3 Cam 3 → Out 5 Projector: video"));
    model.RouteAudio(3, 5);
    QCOMPARE(PortText::crossing(model, 3, 5), QString("In 3 Cam 3 → Out 5 Projector: AV"));
    QCOMPARE(PortText::crossing(model, 4, 5), QString("In 4 → Out 5 Projector: not routed"));
    // Holding audio from input 4 to output 5 shows up on both crossings: "+audio" where the route
    // would be added and "−audio" on input 3, which would lose its audio.
    model.Select(4, 5, RouteSignal::Audio);
    QCOMPARE(PortText::crossing(model, 4, 5), QString("In 4 → Out 5 Projector: not routed; held: +audio"));
    QCOMPARE(PortText::crossing(model, 3, 5), QString("In 3 Cam 3 → Out 5 Projector: AV; held: −audio"));
}

void TestPortNamesViews::crossPointPointedAt_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("rowNames");
    QTest::addColumn<int>("columnNames");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("output");
    // Each point is tested with no scroll and no name bands unless the row says otherwise. The
    // band rows reuse earlier points shifted by the band sizes: the row name band of input 2 is
    // the heading point moved down by the 60-pixel column band. The moved square is (75,65)
    // shifted by 80 across and 60 down.
    QTest::newRow("square of input 1, output 1") << QPoint(75, 65) << 0 << 0 << 0 << 0 << 1 << 1;
    QTest::newRow("gap between squares") << QPoint(87, 65) << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("row heading of input 2") << QPoint(40, 85) << 0 << 0 << 0 << 0 << 2 << 0;
    QTest::newRow("column heading of output 3") << QPoint(120, 10) << 0 << 0 << 0 << 0 << 0 << 3;
    QTest::newRow("the corner") << QPoint(20, 20) << 0 << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("row name band of input 2") << QPoint(100, 85 + 60) << 0 << 0 << 80 << 60 << 2 << 0;
    QTest::newRow("column name band of output 3") << QPoint(120 + 80, 80) << 0 << 0 << 80 << 60 << 0 << 3;
    QTest::newRow("square moved by both bands") << QPoint(75 + 80, 65 + 60) << 0 << 0 << 80 << 60 << 1 << 1;
    // Scrolled rows pass the scroll offsets as h and v, so the point is given in unscrolled
    // coordinates and the expected port is the first one in sight.
    QTest::newRow("scrolled: heading of the first column in sight") << QPoint(500 + 70, 310) << 500 << 300 << 0 << 0
                                                                     << 0 << 21;
    QTest::newRow("scrolled: heading of the first row in sight") << QPoint(510, 300 + 60) << 500 << 300 << 0 << 0
                                                                 << 13 << 0;
    QTest::newRow("off-cell: the heading over the cell it stands in step with")
        << QPoint(506 + 62, 10) << 506 << 0 << 0 << 0 << 0 << 21;
    QTest::newRow("past the last output") << QPoint(25 * 32 + 75, 10) << 0 << 0 << 0 << 0 << 0 << 0;
}

void TestPortNamesViews::crossPointPointedAt()
{
    QFETCH(QPoint, at);
    QFETCH(int, h);
    QFETCH(int, v);
    QFETCH(int, rowNames);
    QFETCH(int, columnNames);
    QFETCH(int, input);
    QFETCH(int, output);
    // pointedAt reports headings as well as squares: a row heading gives only an input and a
    // column heading only an output. The two counts 16 and 32 and the band sizes are passed in
    // directly, so no painter is needed.
    const crosspoint::Hit hit = crosspoint::pointedAt(at, h, v, 16, 32, {rowNames, columnNames});
    QCOMPARE(hit.input, input);
    QCOMPARE(hit.output, output);
    // A press selects only on a square, never on a heading.
    const crosspoint::Hit press = crosspoint::hitTest(at, h, v, 16, 32, {rowNames, columnNames});
    QCOMPARE(press.found(), input > 0 && output > 0);
}

void TestPortNamesViews::crossPointNamesAndBands()
{
    NamedModel named;
    CrossPointPainter painter(named.model);
    // Before takePortNames the bands stay zero even though the model already has names, so the
    // painter only picks names up when told to.
    QCOMPARE(painter.nameBands(), crosspoint::NameBands{});
    painter.takePortNames();
    const crosspoint::NameBands bands = painter.nameBands();
    QVERIFY(bands.rowNames > 0 && bands.rowNames <= 130);
    QVERIFY(bands.columnNames > bands.rowNames); // "Hall B projector" is the longest
    named.model.RouteVideo(3, 12);
    // squareCentre takes zero-based column and row indexes, so (11, 2) is output 12 against input
    // 3. The heading and name boxes below take one-based port numbers.
    const QPoint square = crosspoint::squareCentre(11, 2, bands);
    QCOMPARE(painter.describeAt(square, 0, 0), QString("In 3 Cam 3 → Out 12 Hall B projector: video"));
    QCOMPARE(painter.describeAt(crosspoint::rowHeadingBox(13, 0, 0, bands).center(), 0, 0), QString("In 13 Cam 13 wide"));
    QCOMPARE(painter.describeAt(crosspoint::columnNameArea(5, 0, 0, bands).center(), 0, 0), QString("Out 5 Projector"));
    // Output 4 has no name, so its heading describes it by number alone.
    QCOMPARE(painter.describeAt(crosspoint::columnHeadingBox(4, 0, 0, bands).center(), 0, 0), QString("Out 4"));

    // Names draw beside the headings; without them nothing of the grid moves.
    QImage named_(crosspoint::paintBoxSize(16, 16, bands), QImage::Format_RGB32);
    named_.fill(Qt::white);
    {
        QPainter canvas(&named_);
        canvas.setPen(Qt::black);
        canvas.setBrush(Qt::white);
        painter.Paint(&canvas, 0, 0);
    }
    // Scans every pixel of input 3's name area for any non-white pixel, which shows that the name
    // was drawn there.
    const QRect nameOfInput3 = crosspoint::rowNameArea(3, 0, 0, bands);
    bool ink = false;
    for (int x = nameOfInput3.left(); x <= nameOfInput3.right(); ++x)
        for (int y = nameOfInput3.top(); y <= nameOfInput3.bottom(); ++y)
            ink = ink || named_.pixelColor(x, y) != QColor(Qt::white);
    QVERIFY(ink);
    // After clearing the names and taking them again, the bands fall back to zero, so the grid
    // returns to where it sits without names.
    named.model.setPortNames({});
    painter.takePortNames();
    QCOMPARE(painter.nameBands(), crosspoint::NameBands{});
}

// At the last position of a long grid the scroll position is not a whole
// number of cells; the column headings still stand over their squares.
void TestPortNamesViews::crossPointHeadingsInStepAtTheLastPosition()
{
    MatrixOption wide;
    wide.inputCount = 16;
    wide.outputCount = 256;
    wide.signalKind = MatrixOption::AudioAndVideo;
    RoutingModel model;
    model.Setup(&wide);
    CrossPointPainter painter(model);
    const int h = 5906; // 6470 wide, 564 in sight: 6 pixels past a whole cell
    QImage image(crosspoint::paintBoxSize(16, 256), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter canvas(&image);
        canvas.setPen(Qt::black);
        canvas.setBrush(Qt::white);
        painter.Paint(&canvas, h, 0);
    }
    // Column 237 (the first whole one in sight) and its heading box share their left edge.
    const int column = crosspoint::firstColumn(h) + 1;
    const int left = crosspoint::square(column, 0).left();
    QCOMPARE(image.pixelColor(left, 25 + 10), QColor(Qt::black)); // heading box's left edge
    QCOMPARE(image.pixelColor(left - 1, 25 + 10), QColor(Qt::white));
    QCOMPARE(image.pixelColor(left, crosspoint::square(column, 0).top() + 5), QColor(Qt::black));
}

void TestPortNamesViews::lineViewNamesInItsHitTest_data()
{
    QTest::addColumn<int>("signalKind");
    QTest::newRow("one block") << int(MatrixOption::VideoOnly);
    QTest::newRow("two blocks") << int(MatrixOption::AudioAndVideo);
}

void TestPortNamesViews::lineViewNamesInItsHitTest()
{
    QFETCH(int, signalKind);
    NamedModel named(signalKind);
    LinePainter painter(named.model);
    painter.setViewSize(583, 600);
    // The layout is built from the same height passed to setViewSize, so its box and line
    // positions match what the painter hit-tests.
    const LineLayout layout = LineLayout::of(600, 16, 16, signalKind);
    QCOMPARE(painter.describeAt(LineLayout::boxAt(layout.inputOrigin(3, 0)).center()), QString("In 3 Cam 3"));
    QCOMPARE(painter.describeAt(LineLayout::boxAt(layout.outputOrigin(5, 0)).center()), QString("Out 5 Projector"));
    QCOMPARE(painter.describeAt(LineLayout::boxAt(layout.outputOrigin(6, 0)).center()), QString("Out 6"));
    // A route line: half-way along it.
    named.model.RouteVideo(3, 12);
    // The midpoint between the start of input 3's line and the end of output 12's line lies on the
    // route line. Forty pixels below it nothing is hit, and an empty string comes back.
    const QPoint middle = (layout.lineStart(3, 0) + layout.lineEnd(12, 0)) / 2;
    QCOMPARE(painter.describeAt(middle), QString("In 3 Cam 3 → Out 12 Hall B projector: video"));
    QCOMPARE(painter.describeAt(middle + QPoint(0, 40)), QString());
    // The boxes a find marks: one in each block.
    QCOMPARE(painter.boxesOf(true, 3).rectCount(), signalKind == MatrixOption::AudioAndVideo ? 2 : 1);
    QVERIFY(painter.boxesOf(true, 17).isEmpty());
}

void TestPortNamesViews::groupViewNamesInItsHitTest()
{
    NamedModel named;
    GroupLinePainter painter(named.model);
    painter.setViewSize(583, 624);
    const GroupLayout layout = GroupLayout::of(624, 16, 16, MatrixOption::AudioAndVideo);
    // Input 13 is looked up in the audio block and output 5 in the video block, so both blocks are
    // covered by the hit test.
    const int audio = layout.audioBlockLeft();
    QCOMPARE(painter.describeAt(layout.inputBox(13, audio).center()), QString("In 13 Cam 13 wide"));
    QCOMPARE(painter.describeAt(layout.outputBox(5, layout.videoBlockLeft()).center()), QString("Out 5 Projector"));
    named.model.RouteAudio(13, 5);
    // Audio is routed, so the line is drawn in the audio block, and the midpoint between its two
    // ends describes that route.
    const QPoint middle = (layout.inputLineEnd(13, audio) + layout.outputLineEnd(5, audio)) / 2;
    QCOMPARE(painter.describeAt(middle), QString("In 13 Cam 13 wide → Out 5 Projector: audio"));
    // Output 5 appears in both the audio and the video block, so two rectangles are marked.
    QCOMPARE(painter.boxesOf(false, 5).rectCount(), 2);
}

void TestPortNamesViews::keyboardTooltipsNameThePorts()
{
    FreshOptionIni ini;
    Console console(switcherModel(ConnectOption::Emulate));
    // Names are set after the Console is built, so the button tooltips must follow a later change.
    // The caption keeps only the number, while the tooltip adds the name. Input 4 is unnamed and
    // gets an empty tooltip.
    console.model().setPortNames(someNames());
    QCOMPARE(console.control("btninput3")->toolTip(), QString("3 Cam 3"));
    QCOMPARE(console.control("btninput3")->text(), QString("3"));
    QCOMPARE(console.control("btnoutput12")->toolTip(), QString("12 Hall B projector"));
    QCOMPARE(console.control("btninput4")->toolTip(), QString());
}

void TestPortNamesViews::findBoxGoesToEachMatch()
{
    FreshOptionIni ini;
    // A 256-port switcher with names only on input 200 and output 180 makes the grid wide enough
    // to need scrolling to each match.
    MatrixOption option = switcherModel(ConnectOption::Emulate, 256, 256);
    Console console(option);
    PortNames names;
    names.setName(PortKind::Input, 200, "Studio A");
    names.setName(PortKind::Output, 180, "Studio A monitor");
    console.model().setPortNames(names);
    console.form.resize(900, 700);
    console.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&console.form));
    auto *find = console.form.findChild<QLineEdit *>("edFindPort");
    QVERIFY(find);
    // The find box is hidden until the cross-point page is opened.
    QVERIFY(!find->isVisible());
    console.click({"fcBtnControl", "sBtnCrossPoints"});
    QVERIFY(find->isVisible());
    QTest::qWait(20); // the page lays out its scroll box
    auto *scroll = console.form.findChild<QScrollArea *>("ScrBoxCrossPoint");
    auto *result = console.form.findChild<QLabel *>("lblFindResult");

    // The search ignores case. Each Return moves to the next match, inputs before outputs, and
    // after the last match it wraps back to "1 of 2". The scroll checks only require the matched
    // row or column to be brought well past the start, somewhere between cell 150 and the port's
    // own place.
    find->setText("studio a");
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(result->text(), QString("1 of 2: In 200 Studio A"));
    const int v = scroll->verticalScrollBar()->value();
    QVERIFY2(v > 25 * 150 && v <= 25 * 199, qPrintable(QString::number(v)));
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(result->text(), QString("2 of 2: Out 180 Studio A monitor"));
    const int h = scroll->horizontalScrollBar()->value();
    QVERIFY2(h > 25 * 150 && h <= 25 * 179, qPrintable(QString::number(h)));
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(result->text(), QString("1 of 2: In 200 Studio A"));

    find->setText("nowhere");
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(result->text(), QString("no match"));
    // On the log page there is nothing to find in: the box goes.
    console.click({"fcBtnStatus", "sBtnCode"});
    QVERIFY(!find->isVisible());
}

void TestPortNamesViews::statusBarSaysWhatTheMouseIsOver()
{
    FreshOptionIni ini;
    Console console(switcherModel(ConnectOption::Emulate));
    console.model().setPortNames(someNames());
    console.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&console.form));
    console.click({"fcBtnControl", "sBtnCrossPoints"});
    auto *grid = console.control<CrossPointBox>("pbCrossPoints");
    auto *status = console.control<QLabel>("lblPortUnderMouse");
    auto *page = console.form.findChild<CrossPointPage *>();
    // The bands come from the page's own painter, so the square's centre accounts for whatever
    // names the page is showing.
    const crosspoint::NameBands bands = page->painter().nameBands();
    console.model().RouteAV(3, 5);
    // Index (4, 2) is output 5 against input 3. The status label updates after the mouse-move
    // event is handled, hence the retrying compare.
    QTest::mouseMove(grid, crosspoint::squareCentre(4, 2, bands));
    QTRY_COMPARE(status->text(), QString("In 3 Cam 3 → Out 5 Projector: AV"));
}

QTEST_MAIN(TestPortNamesViews)
#include "tst_port_names_views.moc"
