// SPDX-License-Identifier: MIT
// The parts of a line view drawn ahead on the worker thread are the pixels
// the GUI thread draws for them, and a scroll step onto them draws nothing;
// so is a change of the routes, drawn there before its repaint.
#include "pages/group_line_view_page.h"
#include "pages/line_view_page.h"
#include "view_fixtures.h"
#include "widgets/line_view_box.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

class DrawnAheadTest : public QObject {
    Q_OBJECT

private slots:
    void scrollOntoPartsDrawnAhead_data();
    void scrollOntoPartsDrawnAhead();
};

namespace {

constexpr int Ports = 128;
constexpr int Step = 100;

// A shown page, scrolled to `x` before its first paint. With `drawnAhead`,
// it waits for the drawing ahead to end there (after a route changed, with
// `changed`) and then scrolls `Step` on, counting the route drawings that
// step brings; else the change comes before the page is drawn there. The
// box's pixels in sight in the end.
template <class Page>
QImage scrolledView(int x, bool drawnAhead, bool changed, int &routeDrawings)
{
    PageFixture<Page> view(2, Ports, Ports);
    for (int out = 1; out <= Ports; ++out) {
        view.route(out, (out * 7) % Ports + 1, (out * 3) % Ports + 1);
        view.model.RouteAudio((out * 5) % Ports + 1, out);
    }
    view.enter();
    view.show(733, 648, 624);
    auto *box = view.page.template findChild<LineViewBox *>();
    auto *scroll = view.page.template findChild<QScrollArea *>();
    QScrollBar *bar = scroll->horizontalScrollBar();
    if (!QTest::qWaitForWindowExposed(&view.page))
        return {};
    // What the scroll box shows, never the whole box (which would draw it all).
    const auto sight = [&] {
        return QRect(box->mapFrom(scroll->viewport(), QPoint(0, 0)), scroll->viewport()->size()).intersected(box->rect());
    };
    // The first paint lays the box out; the scroll box follows.
    box->grab(sight());
    if (!QTest::qWaitFor([&] { return bar->maximum() >= x + Step; }, 2000))
        return {};
    QCoreApplication::processEvents();
    // Whatever was drawn ahead meanwhile is drawn again where it shows.
    box->routesChanged();
    bar->setValue(x);
    box->grab(sight());
    routeDrawings = 0;
    // An output whose lines show at both positions.
    const auto change = [&] {
        if (changed)
            view.route(Ports / 4, Ports / 2, 0);
    };
    if (drawnAhead) {
        const auto done = [box] { return !box->drawingAhead(); };
        if (!QTest::qWaitFor(done, 5000))
            return {};
        change();
        if (!QTest::qWaitFor(done, 5000))
            return {};
        QSignalSpy drawings(box, &PaintBox::paint);
        bar->setValue(x + Step);
        const QImage pixels = box->grab(sight()).toImage();
        routeDrawings = int(drawings.count());
        return pixels;
    }
    change();
    return box->grab(sight()).toImage();
}

} // namespace

void DrawnAheadTest::scrollOntoPartsDrawnAhead_data()
{
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<bool>("changed");
    QTest::newRow("line view") << false << false;
    QTest::newRow("grouped line view") << true << false;
    QTest::newRow("line view, a route changed") << false << true;
    QTest::newRow("grouped line view, a route changed") << true << true;
}

void DrawnAheadTest::scrollOntoPartsDrawnAhead()
{
    QFETCH(bool, grouped);
    QFETCH(bool, changed);
    int routeDrawings = -1, unused = 0;
    const int x = 300;
    const QImage ahead = grouped ? scrolledView<GroupLineViewPage>(x, true, changed, routeDrawings)
                                 : scrolledView<LineViewPage>(x, true, changed, routeDrawings);
    const QImage direct = grouped ? scrolledView<GroupLineViewPage>(x + Step, false, changed, unused)
                                  : scrolledView<LineViewPage>(x + Step, false, changed, unused);
    QVERIFY(!ahead.isNull());
    QVERIFY(!direct.isNull());
    QCOMPARE(routeDrawings, 0);
    QCOMPARE(ahead.size(), direct.size());
    QVERIFY(ahead == direct);
}

QTEST_MAIN(DrawnAheadTest)
#include "tst_drawn_ahead.moc"
