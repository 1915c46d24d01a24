// SPDX-License-Identifier: MIT
// A line view's page shown again copies the pictures it kept while hidden,
// within the budget; past it the views hidden longest ago draw afresh.
#include "pages/group_line_view_page.h"
#include "pages/line_view_page.h"
#include "view_fixtures.h"
#include "widgets/kept_pictures.h"
#include "widgets/line_view_box.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

// Exercises the KeptPictures byte budget directly, and then through line view pages that are
// hidden and shown again.
class KeptPicturesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function and after each data row. setBudget with no argument puts the
    // budget back, so a one-byte budget from one row cannot carry into the next.
    void cleanup() { KeptPictures::setBudget(); }
    void budgetDropsTheOldestFirst();
    void pageShownAgain_data();
    void pageShownAgain();
};

void KeptPicturesTest::budgetDropsTheOldestFirst()
{
    QStringList dropped;
    // Only the addresses matter here. They are the keys that keep and release use, and three
    // separate objects give three separate keys.
    const int first = 0, second = 0, third = 0;
    KeptPictures::setBudget(25);
    KeptPictures::keep(&first, 10, [&] { dropped << "first"; });
    KeptPictures::keep(&second, 10, [&] { dropped << "second"; });
    QCOMPARE(KeptPictures::keptBytes(), 20);
    // Shown again: no longer counted, never dropped.
    KeptPictures::release(&first);
    // After the release only 10 bytes are counted, and 10 more makes 20, which is under 25, so
    // nothing is dropped.
    KeptPictures::keep(&third, 10, [&] { dropped << "third"; });
    QCOMPARE(dropped, QStringList());
    // Keeping first again brings the count to 30 bytes, over the 25 allowed. Of the entries still
    // counted, second was kept longest ago, so its callback runs and the total falls back to 20.
    KeptPictures::keep(&first, 10, [&] { dropped << "first"; });
    QCOMPARE(dropped, QStringList{"second"});
    QCOMPARE(KeptPictures::keptBytes(), 20);
    KeptPictures::release(&first);
    KeptPictures::release(&third);
    QCOMPARE(KeptPictures::keptBytes(), 0);
}

namespace {

// Hides a shown line view's page and shows it again; counts the layout
// drawings this brings and says whether the pixels stayed the same.
template <class Page>
void hideAndShowAgain(int &layoutDrawings, bool &samePixels, std::function<void(SwitcherModel &)> meanwhile)
{
    PageFixture<Page> view(2, 64, 64);
    // 7 and 64 share no factor, so (out*7)%64+1 gives each out a different value from 1 to 64. For
    // example, out 1 gets 8 and out 10 gets 7.
    for (int out = 1; out <= 64; ++out)
        view.route(out, (out * 7) % 64 + 1, 0);
    view.enter();
    view.show(733, 648, 624);
    QVERIFY(QTest::qWaitForWindowExposed(&view.page));
    auto *box = view.page.template findChild<LineViewBox *>();
    const QImage before = box->grab().toImage();
    // The spy is attached only after the first show, so it counts just the paintStatic signals
    // caused by showing the page again.
    QSignalSpy layout(box, &LineViewBox::paintStatic);
    view.page.hide();
    // Runs while the page is hidden, and the fixture itself is handed over as the SwitcherModel.
    meanwhile(view);
    view.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view.page));
    const QImage after = box->grab().toImage();
    layoutDrawings = int(layout.count());
    samePixels = before == after;
}

} // namespace

void KeptPicturesTest::pageShownAgain_data()
{
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<bool>("routeChanged");
    QTest::addColumn<bool>("layoutDrawn");
    QTest::addColumn<bool>("samePixels");
    // A budget of one byte. The rows named "over the budget" expect the layout to be drawn afresh
    // while the pixels still come out the same.
    const qint64 none = 1;
    for (const bool grouped : {false, true}) {
        const char *name = grouped ? "grouped line view" : "line view";
        QTest::addRow("%s, within the budget", name) << grouped << KeptPictures::BudgetBytes << false << false << true;
        QTest::addRow("%s, over the budget", name) << grouped << none << false << true << true;
        QTest::addRow("%s, a route changed while hidden", name)
            << grouped << KeptPictures::BudgetBytes << true << false << false;
    }
}

void KeptPicturesTest::pageShownAgain()
{
    QFETCH(bool, grouped);
    QFETCH(qint64, budget);
    QFETCH(bool, routeChanged);
    QFETCH(bool, layoutDrawn);
    QFETCH(bool, samePixels);
    KeptPictures::setBudget(budget);
    // Changes the first line, which the fixture's loop set to 8, to 40. That row expects different
    // pixels but no fresh layout drawing.
    const auto meanwhile = [routeChanged](SwitcherModel &switcher) {
        if (routeChanged)
            switcher.route(1, 40, 0);
    };
    // Starts at -1 because a failing QVERIFY inside hideAndShowAgain returns only from that
    // helper. The -1 is left behind, and the check below catches it.
    int layoutDrawings = -1;
    bool same = false;
    if (grouped)
        hideAndShowAgain<GroupLineViewPage>(layoutDrawings, same, meanwhile);
    else
        hideAndShowAgain<LineViewPage>(layoutDrawings, same, meanwhile);
    QVERIFY(layoutDrawings >= 0);
    QCOMPARE(layoutDrawings > 0, layoutDrawn);
    QCOMPARE(same, samePixels);
}

QTEST_MAIN(KeptPicturesTest)
#include "tst_kept_pictures.moc"
