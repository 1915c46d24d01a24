// SPDX-License-Identifier: MIT
#include "pages/group_line_view_page.h"
#include "pages/line_view_page.h"
#include "view_fixtures.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

enum class View { Line, Grouped };
enum Way { Up = -1, None = 0, Down = 1 }; // Down: right, or down the page

struct Moved {
    int horizontal;
    int vertical;
    int pageStep;
};

// Turns the wheel one notch over the middle of a page's view, scrolled to the
// middle of its drawing, and tells how far each bar moved.
template <class Page>
Moved turnWheel(const char *scrollName, int pageHeight, int notch, Qt::KeyboardModifiers modifiers)
{
    PageFixture<Page> view(2, 96, 96);
    view.enter();
    view.show(733, pageHeight, 624);
    if (!QTest::qWaitForWindowExposed(&view.page))
        return {};
    auto *scroll = view.page.template findChild<QScrollArea *>(scrollName);
    QScrollBar *horizontal = scroll->horizontalScrollBar();
    QScrollBar *vertical = scroll->verticalScrollBar();
    if (!QTest::qWaitFor([&] { return horizontal->maximum() > 0; }))
        return {};
    horizontal->setValue(horizontal->maximum() / 2);
    vertical->setValue(vertical->maximum() / 2);
    const int h = horizontal->value(), v = vertical->value();

    QWidget *viewport = scroll->viewport();
    const QPointF at = viewport->rect().center();
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
    return {horizontal->value() - h, vertical->value() - v, horizontal->pageStep()};
}

int way(int moved)
{
    return moved > 0 ? Down : moved < 0 ? Up : None;
}

} // namespace

Q_DECLARE_METATYPE(View)

class TestViewWheel : public QObject {
    Q_OBJECT

private slots:
    // The line views are wide, not tall: the wheel scrolls them sideways,
    // Shift+wheel too.
    void wheelScrollsSideways_data()
    {
        QTest::addColumn<View>("view");
        QTest::addColumn<int>("pageHeight"); // 648: the drawing fits the height
        QTest::addColumn<int>("notch");      // a notch away from the operator scrolls up
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("sideways");
        QTest::addColumn<int>("upOrDown");
        for (View view : {View::Line, View::Grouped}) {
            const QString name = view == View::Line ? "line view, " : "grouped line view, ";
            const auto row = [&](const QString &text) -> QTestData & {
                return QTest::newRow(qPrintable(name + text)) << view;
            };
            row("wheel down scrolls right") << 648 << -120 << false << int(Down) << int(None);
            row("wheel up scrolls left") << 648 << 120 << false << int(Up) << int(None);
            row("Shift+wheel down scrolls right") << 648 << -120 << true << int(Down) << int(None);
            row("Shift+wheel up scrolls left") << 648 << 120 << true << int(Up) << int(None);
            // A window lower than the drawing: the wheel keeps its usual way.
            row("too low: wheel down scrolls down") << 400 << -120 << false << int(None) << int(Down);
            row("too low: Shift+wheel down scrolls right") << 400 << -120 << true << int(Down) << int(None);
        }
    }

    void wheelScrollsSideways()
    {
        QFETCH(View, view);
        QFETCH(int, pageHeight);
        QFETCH(int, notch);
        QFETCH(bool, shift);
        QFETCH(int, sideways);
        QFETCH(int, upOrDown);
        const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
        const Moved moved = view == View::Line
                                ? turnWheel<LineViewPage>("ScrBoxLineView", pageHeight, notch, modifiers)
                                : turnWheel<GroupLineViewPage>("ScrBoxLineWithGroup", pageHeight, notch, modifiers);
        QCOMPARE(way(moved.horizontal), sideways);
        QCOMPARE(way(moved.vertical), upOrDown);
        // A few steps, as the plain wheel goes, not a page at a time.
        QVERIFY2(qAbs(moved.horizontal) < moved.pageStep, qPrintable(QString::number(moved.horizontal)));
    }
};

QTEST_MAIN(TestViewWheel)
#include "tst_view_wheel.moc"
