#include "console_fixtures.h"
#include "view_fixtures.h"
#include "views/view_repaints.h"

#include <QAbstractButton>
#include <QTest>
#include <QWidget>

namespace {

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

} // namespace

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
            repaints->request(ViewHost::Change::Reply);
            repaints->request(ViewHost::Change::Reply);
        }
        repaints->request(ViewHost::Change::Operator);
        repaints->request(ViewHost::Change::Operator);
        QVERIFY(repaints->pending());
        QCOMPARE(view->paints, 0);
        QTRY_COMPARE(view->paints, 1);
        QVERIFY(!repaints->pending());
    }

    // Replies are held while they keep coming within a frame, then shown once.
    void repliesShowOnceTheyPause()
    {
        repaints->request(ViewHost::Change::Reply);
        repaints->request(ViewHost::Change::Reply); // a burst: more came within the frame
        repaints->frameElapsed();
        QVERIFY(repaints->pending());
        repaints->request(ViewHost::Change::Reply); // still coming
        repaints->frameElapsed();
        QVERIFY(repaints->pending());
        repaints->frameElapsed(); // a frame without replies
        QVERIFY(!repaints->pending());
        QTRY_COMPARE(view->paints, 1);
    }

    void singleReplyShowsAfterAFrame()
    {
        repaints->request(ViewHost::Change::Reply);
        QVERIFY(repaints->pending());
        repaints->frameElapsed();
        QVERIFY(!repaints->pending());
        QTRY_COMPARE(view->paints, 1);
    }

    // A link that never pauses still shows its routes now and then.
    void endlessRepliesStillShow()
    {
        repaints->request(ViewHost::Change::Reply);
        int frames = 0;
        while (repaints->pending() && frames < 10 * ViewRepaints::HoldLimitMs / ViewRepaints::FrameMs) {
            repaints->request(ViewHost::Change::Reply);
            repaints->frameElapsed();
            ++frames;
        }
        QVERIFY(!repaints->pending());
        // Shown in the first frame that reaches the limit.
        QVERIFY(frames * ViewRepaints::FrameMs >= ViewRepaints::HoldLimitMs);
        QVERIFY((frames - 1) * ViewRepaints::FrameMs < ViewRepaints::HoldLimitMs);
    }

    void viewsGoneAreSkipped()
    {
        repaints->request(ViewHost::Change::Operator);
        view.reset();
        repaints->flush();
        QVERIFY(!repaints->pending());
    }

    // The console: a whole status burst in one read repaints the view on show once.
    void statusBurstRepaintsTheViewOnce_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::newRow("line view") << "sBtnLine" << "pbLineView";
        QTest::newRow("cross-point view") << "sBtnCrossPoints" << "pbCrossPoints";
        QTest::newRow("grouped line view") << "sBtnGroup" << "pbLineWithGroup";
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
        QTest::qWait(2 * ViewRepaints::FrameMs);
        paints.count = 0;

        const QByteArray burst = statusBurst(64);
        console.form.replyProcessor().Append(burst.constData(), int(burst.size()));
        QCOMPARE(console.videoOf(64), (64 * 7) % 64 + 1);
        QCOMPARE(paints.count, 0); // nothing painted while the replies are handled
        QTRY_COMPARE(paints.count, 1);
        QTest::qWait(4 * ViewRepaints::FrameMs);
        QCOMPARE(paints.count, 1);
        paintBox->removeEventFilter(&paints);
    }

private:
    std::unique_ptr<CountedView> view;
    std::unique_ptr<ViewRepaints> repaints;
};

QTEST_MAIN(TestViewRepaints)
#include "tst_view_repaints.moc"
