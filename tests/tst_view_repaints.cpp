// SPDX-License-Identifier: MIT
#include "console_fixtures.h"
#include "view_fixtures.h"
#include "widgets/view_repaints.h"

#include <QAbstractButton>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace {

using Change = RoutingModel::Change;

// A widget on screen that counts its paints.
class CountedView : public QWidget {
public:
    CountedView()
    {
        resize(40, 40);
        show();
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// A change that reaches the views at a moment, in milliseconds.
struct Arrival {
    qint64 at;
    Change change;
    bool operator==(const Arrival &) const = default;
};
using Arrivals = QList<Arrival>;

Arrivals replies(qint64 from, qint64 to, qint64 every)
{
    Arrivals list;
    for (qint64 at = from; at <= to; at += every)
        list.append({at, Change::Reply});
    return list;
}

// Arrivals of several sources, in the order they reach the views.
Arrivals inTimeOrder(Arrivals list)
{
    std::stable_sort(list.begin(), list.end(), [](const Arrival &x, const Arrival &y) { return x.at < y.at; });
    return list;
}

// Steps a schedule through the arrivals in simulated time and returns when the
// views repaint. The event loop repaints at each due time, or `lateMs` after
// it when a busy thread wakes the timer late; a change arriving in the same
// millisecond as a repaint comes first.
QList<qint64> simulateRepaints(const Arrivals &arrivals, int lateMs, qint64 until)
{
    RepaintSchedule schedule;
    QList<qint64> repaints;
    const auto repaintBefore = [&](qint64 time) {
        while (const std::optional<qint64> due = schedule.due()) {
            const qint64 at = *due + lateMs;
            if (at >= time)
                return;
            schedule.repainted(at);
            repaints.append(at);
        }
    };
    for (const Arrival &arrival : inTimeOrder(arrivals)) {
        repaintBefore(arrival.at);
        schedule.request(arrival.change, arrival.at);
    }
    repaintBefore(until);
    return repaints;
}

// The first repaint at or after a moment: when a change then shows.
qint64 shownAt(const QList<qint64> &repaints, qint64 at)
{
    const auto it = std::lower_bound(repaints.begin(), repaints.end(), at);
    return it == repaints.end() ? -1 : *it;
}

constexpr int ShowWithinMs = 250;   // a reply's change is on screen by then
constexpr int AnswerWithinMs = 300; // and the switcher's answer to a click

} // namespace

Q_DECLARE_METATYPE(Arrivals)

class TestViewRepaints : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        view = std::make_unique<CountedView>();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QTRY_VERIFY(view->paints > 0);
        view->paints = 0;
        repaints = std::make_unique<ViewRepaints>();
        repaints->addView(view.get());
    }

    void cleanup()
    {
        repaints.reset();
        view.reset();
    }

    // When the views repaint, over simulated time.
    void repaintTimes_data()
    {
        QTest::addColumn<Arrivals>("arrivals");
        QTest::addColumn<int>("lateMs");
        QTest::addColumn<QList<qint64>>("expected");
        const auto reply = [](qint64 at) { return Arrivals{{at, Change::Reply}}; };
        const auto click = [](qint64 at) { return Arrivals{{at, Change::Operator}}; };

        QTest::newRow("a reply alone shows after the lead") << reply(0) << 0 << QList<qint64>{50};
        QTest::newRow("a burst in one read: one repaint")
            << Arrivals(512, {0, Change::Reply}) << 0 << QList<qint64>{50};
        QTest::newRow("a burst in quick reads: one repaint") << replies(0, 45, 5) << 0 << QList<qint64>{50};
        QTest::newRow("a reply just after a repaint waits out the gap")
            << reply(0) + reply(60) << 0 << QList<qint64>{50, 250};
        QTest::newRow("a reply long after a repaint waits only the lead")
            << reply(0) + reply(1000) << 0 << QList<qint64>{50, 1050};
        QTest::newRow("the operator's change shows at once") << click(0) << 0 << QList<qint64>{0};
        QTest::newRow("the operator's change takes waiting replies along")
            << replies(0, 10, 10) + click(20) << 0 << QList<qint64>{20};
        QTest::newRow("the switcher's answer to a click") << click(0) + reply(30) << 0 << QList<qint64>{0, 200};
        QTest::newRow("a click amid a stream shows at once")
            << replies(0, 600, 10) + click(305) << 0 << QList<qint64>{50, 250, 305, 505, 705};
        QTest::newRow("a click never puts off an overdue repaint") << reply(0) + click(60) << 100 << QList<qint64>{150};
        QTest::newRow("a stream repaints every gap, later replies never hold it")
            << replies(0, 1000, 10) << 0 << QList<qint64>{50, 250, 450, 650, 850, 1050};
        QTest::newRow("timers woken late do not add up")
            << replies(0, 600, 10) << 30 << QList<qint64>{80, 310, 540, 770};
    }

    void repaintTimes()
    {
        QFETCH(Arrivals, arrivals);
        QFETCH(int, lateMs);
        QFETCH(QList<qint64>, expected);
        QCOMPARE(simulateRepaints(arrivals, lateMs, 10000), expected);
    }

    // Long streams: every change shows soon, and repaints stay few.
    void streamsStayVisible_data()
    {
        QTest::addColumn<int>("everyMs");
        QTest::addColumn<int>("lengthMs");
        QTest::addColumn<int>("clickEveryMs");
        QTest::addColumn<int>("lateMs");
        // A 13-byte status line every 13.5 ms at 9600 bit/s.
        QTest::newRow("9600 bit/s status trickle") << 14 << 7000 << 0 << 0;
        QTest::newRow("115200 bit/s stream") << 1 << 3000 << 0 << 0;
        QTest::newRow("a line every 190 ms") << 190 << 5000 << 0 << 0;
        QTest::newRow("a line every 240 ms") << 240 << 5000 << 0 << 0;
        QTest::newRow("a click a second amid a trickle") << 14 << 7000 << 1000 << 0;
        QTest::newRow("a click every 150 ms amid a trickle") << 14 << 3000 << 150 << 0;
        QTest::newRow("busy thread, timers 40 ms late") << 14 << 7000 << 1000 << 40;
    }

    void streamsStayVisible()
    {
        QFETCH(int, everyMs);
        QFETCH(int, lengthMs);
        QFETCH(int, clickEveryMs);
        QFETCH(int, lateMs);
        constexpr int AnswerAfterMs = 30;
        const Arrivals stream = replies(0, lengthMs, everyMs);
        Arrivals clicks, answers;
        if (clickEveryMs > 0) {
            clicks = replies(clickEveryMs / 2, lengthMs, clickEveryMs);
            for (Arrival &click : clicks) {
                click.change = Change::Operator;
                answers.append({click.at + AnswerAfterMs, Change::Reply});
            }
        }
        const QList<qint64> times = simulateRepaints(stream + clicks + answers, lateMs, lengthMs + 1000);

        for (const Arrival &reply : stream + answers) {
            const qint64 shown = shownAt(times, reply.at);
            QVERIFY2(shown >= 0 && shown - reply.at <= ShowWithinMs,
                     qPrintable(QString("reply at %1 ms shown at %2 ms").arg(reply.at).arg(shown)));
        }
        for (const Arrival &click : clicks) {
            const qint64 clickShown = shownAt(times, click.at);
            QVERIFY2(clickShown >= 0 && clickShown <= click.at + lateMs,
                     qPrintable(QString("click at %1 ms shown at %2 ms").arg(click.at).arg(clickShown)));
            const qint64 answerShown = shownAt(times, click.at + AnswerAfterMs);
            QVERIFY2(answerShown >= 0 && answerShown - click.at <= AnswerWithinMs,
                     qPrintable(QString("click at %1 ms answered at %2 ms").arg(click.at).arg(answerShown)));
        }
        // At most one repaint per gap for the replies, plus one per click.
        QVERIFY2(times.size() <= lengthMs / RepaintSchedule::MinGapMs + 1 + clicks.size(),
                 qPrintable(QString("%1 repaints").arg(times.size())));
    }

    // The operator's own change shows at once, even amid a stream of replies.
    void operatorChangeShowsAtTheNextTurn_data()
    {
        QTest::addColumn<bool>("repliesComing");
        QTest::newRow("nothing else going on") << false;
        QTest::newRow("while replies keep coming") << true;
    }

    void operatorChangeShowsAtTheNextTurn()
    {
        QFETCH(bool, repliesComing);
        if (repliesComing) {
            repaints->request(Change::Reply);
            repaints->request(Change::Reply);
        }
        repaints->request(Change::Operator);
        repaints->request(Change::Operator);
        QVERIFY(repaints->pending());
        QCOMPARE(view->paints, 0);
        QTRY_COMPARE(view->paints, 1);
        QVERIFY(!repaints->pending());
    }

    // A reply's change waits for the rest of its burst, then shows by itself.
    void replyShowsAfterTheLead()
    {
        repaints->request(Change::Reply);
        QCoreApplication::processEvents();
        QVERIFY(repaints->pending());
        QCOMPARE(view->paints, 0);
        QTRY_COMPARE(view->paints, 1);
        QVERIFY(!repaints->pending());
    }

    void viewsGoneAreSkipped()
    {
        repaints->request(Change::Operator);
        view.reset();
        repaints->flush();
        QVERIFY(!repaints->pending());
    }

    // The console: a whole status burst in one read repaints the view on show once.
    void statusBurstRepaintsTheViewOnce_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::newRow("line view") << "sBtnLine"
                                   << "pbLineView";
        QTest::newRow("cross-point view") << "sBtnCrossPoints"
                                          << "pbCrossPoints";
        QTest::newRow("grouped line view") << "sBtnGroup"
                                           << "pbLineWithGroup";
    }

    void statusBurstRepaintsTheViewOnce()
    {
        QFETCH(QString, button);
        QFETCH(QString, box);
        Console console(switcherModel(ConnectOption::Emulate, 64, 64));
        console.form.resize(1024, 768);
        console.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&console.form));
        console.control("fcBtnControl")->click();
        console.control(button)->click();
        auto *paintBox = console.control<QWidget>(box);
        QTRY_VERIFY(paintBox->isVisible());
        PaintEventCounter paints;
        paintBox->installEventFilter(&paints);
        QTRY_VERIFY(paints.count > 0); // shown
        QTest::qWait(RepaintSchedule::MinGapMs);
        paints.count = 0;

        const QByteArray burst = statusBurst(64);
        console.form.replyProcessor().Append(burst.constData(), int(burst.size()));
        QCOMPARE(console.videoOf(64), (64 * 7) % 64 + 1);
        QCOMPARE(paints.count, 0); // nothing painted while the replies are handled
        QTRY_COMPARE(paints.count, 1);
        QTest::qWait(RepaintSchedule::MinGapMs + RepaintSchedule::LeadMs);
        QCOMPARE(paints.count, 1);
        paintBox->removeEventFilter(&paints);
    }

private:
    std::unique_ptr<CountedView> view;
    std::unique_ptr<ViewRepaints> repaints;
};

QTEST_MAIN(TestViewRepaints)
#include "tst_view_repaints.moc"
