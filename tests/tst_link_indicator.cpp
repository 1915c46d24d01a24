// SPDX-License-Identifier: MIT
// The link to the switcher as the operator sees and handles it: the status
// bar's indicator, Reconnect, automatic reconnect, and commands given while
// the link is down, with the whole console against loopback peers and ptys.

#include "base/user_prompt.h"
#include "console_fixtures.h"
#include "fresh_option_ini.h"
#include "link/link_keeper.h"
#include "serial_fixtures.h"
#include "tcp_peer.h"
#include "widgets/link_indicator.h"
#include "widgets/message_box_prompt.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>

#include <memory>
#include <optional>

namespace {

constexpr int Patience = 20000; // ms; loopback answers far sooner, the machine may be loaded

const QColor Green(0, 160, 0);
const QColor Amber(230, 160, 0);
const QColor Red(210, 0, 0);

MatrixOption netModel(quint16 port)
{
    MatrixOption option = switcherModel(ConnectOption::NET);
    option.connect.netPort = port;
    return option;
}

// A console on a link of its own, with its indicator and Reconnect at hand.
struct LinkedConsole : Console {
    explicit LinkedConsole(const MatrixOption &option) : Console(option) {}

    LinkIndicator &indicator() { return *control<LinkIndicator>("LinkIndicator"); }
    QString state() { return indicator().stateText(); }
    QColor colour() { return indicator().stateColour(); }
    QString model() { return control<QLabel>("lblLinkModel")->text(); }
    QAction *reconnect() { return form.findChild<QAction *>("actReconnect"); }
};

} // namespace

class TestLinkIndicator : public QObject {
    Q_OBJECT

private:
    std::optional<FreshOptionIni> ini;
    RecordingPrompt prompt;

private slots:
    void init()
    {
        ini.emplace();
        prompt.messages.clear();
        prompt.details.clear();
        prompt.noticesUp.clear();
        prompt.noticesClosed.clear();
        UserPrompt::install(&prompt);
    }

    void cleanup() { UserPrompt::install(nullptr); }

    // ---- What the indicator says --------------------------------------

    void stateWords_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<qint64>("nextTryMs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("connected") << int(LinkState::Connected) << qint64(-1) << "connected" << Green;
        QTest::newRow("connecting") << int(LinkState::Connecting) << qint64(-1) << "connecting" << Amber;
        QTest::newRow("disconnected") << int(LinkState::Disconnected) << qint64(-1) << "disconnected" << Red;
        QTest::newRow("a try due in 4 s")
            << int(LinkState::Disconnected) << qint64(4000) << "disconnected, next try in 4 s" << Red;
        QTest::newRow("part of a second counts as one")
            << int(LinkState::Disconnected) << qint64(3001) << "disconnected, next try in 4 s" << Red;
        QTest::newRow("a try due now") << int(LinkState::Disconnected) << qint64(0) << "disconnected, next try in 0 s"
                                       << Red;
    }

    void stateWords()
    {
        QFETCH(int, state);
        QFETCH(qint64, nextTryMs);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QCOMPARE(LinkStateText(LinkState(state), nextTryMs), text);
        QCOMPARE(LinkStateColour(LinkState(state)), colour);
    }

    void countsInWords()
    {
        QCOMPARE(LinkCountsText(0, 0), QString("0 lines received, 0 commands sent"));
        QCOMPARE(LinkCountsText(1, 1), QString("1 line received, 1 command sent"));
        QCOMPARE(LinkCountsText(1200, 35), QString("1200 lines received, 35 commands sent"));
    }

    void retryWaitsDoubleUpToHalfAMinute()
    {
        QList<int> waits;
        for (int failed = 0; failed < 9; ++failed)
            waits << LinkKeeper::RetryDelaySeconds(failed);
        QCOMPARE(waits, (QList<int>{1, 2, 4, 8, 16, 30, 30, 30, 30}));
    }

    // The bar lies below the pages: at the window's own size the notebook
    // keeps its design size, and nothing of the bar reaches into it.
    void statusBarLeavesThePagesTheirDesignSize()
    {
        LinkedConsole console(switcherModel(ConnectOption::Emulate));
        console.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&console.form));
        QStackedWidget *notebook = console.form.notebook();
        QCOMPARE(notebook->size(), QSize(733, 648));
        const QRect pages(notebook->mapTo(&console.form, QPoint(0, 0)), notebook->size());
        const QStatusBar *bar = console.form.statusBar();
        const QRect barRect(bar->mapTo(&console.form, QPoint(0, 0)), bar->size());
        QVERIFY(bar->isVisible());
        QVERIFY(!pages.intersects(barRect));
        QCOMPARE(console.form.size(), QSize(893, 648 + bar->height()));
        QVERIFY(console.indicator().isVisible());
    }

    void emulatorIsAlwaysThere()
    {
        LinkedConsole console(switcherModel(ConnectOption::Emulate));
        QCOMPARE(console.state(), QString("connected"));
        QCOMPARE(console.colour(), Green);
        QCOMPARE(console.indicator().targetText(), QString("Emulate"));
        QCOMPARE(console.model(), QString("VX-1616AV"));
        QVERIFY(!console.reconnect()->isEnabled()); // nothing to reopen

        console.form.consoleProject().command.SwitchVideo(5, 3);
        QTRY_COMPARE_WITH_TIMEOUT(console.indicator().countsText(), QString("1 line received, 1 command sent"),
                                  Patience);
    }

    // ---- NET -------------------------------------------------------------

    // Connect, loss, commands while down, Reconnect: what the operator sees
    // and what reaches the switcher.
    void netLinkThroughConnectLossAndReconnect()
    {
        TcpPeer switcher;
        LinkedConsole console(netModel(switcher.port()));
        QCOMPARE(console.indicator().targetText(), QString("NET 127.0.0.1:%1").arg(switcher.port()));
        QCOMPARE(console.model(), QString("VX-1616AV"));
        QTRY_COMPARE_WITH_TIMEOUT(console.state(), QString("connected"), Patience);
        QCOMPARE(console.colour(), Green);
        QVERIFY(console.reconnect()->isEnabled());
        // The start-up questions go out and an answer comes back.
        QTRY_VERIFY_WITH_TIMEOUT(switcher.received.contains("Status."), Patience);
        switcher.link->write("V:005->003!\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(console.indicator().countsText(), QString("1 line received, 2 commands sent"),
                                  Patience);

        // The switcher goes away.
        switcher.link->disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(console.state(), QString("disconnected"), Patience);
        QCOMPARE(console.colour(), Red);
        QTRY_COMPARE_WITH_TIMEOUT(prompt.messages, QStringList{"Matrix network disconnect"}, Patience);

        // A command now is dropped, and the log says so.
        switcher.received.clear();
        console.form.consoleProject().command.SwitchVideo(7, 2);
        QCOMPARE(console.sentCommands().last(), QString("7V2.  (not sent)"));

        // Reconnect: the same switcher again, asked for its state.
        console.reconnect()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(console.state(), QString("connected"), Patience);
        QTRY_VERIFY_WITH_TIMEOUT(switcher.received.contains("Status."), Patience);
        QVERIFY(switcher.received.contains("/:NP;"));
        QVERIFY(!switcher.received.contains("7V2."));
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY(console.sentCommands().contains("Status."));
    }

    // A start against an address where nothing listens: red, no message,
    // commands marked; once a listener is there, Reconnect brings it up.
    void refusedStartThenReconnectToAListener()
    {
        const quint16 port = unusedPort();
        LinkedConsole console(netModel(port));
        QTRY_COMPARE_WITH_TIMEOUT(console.state(), QString("disconnected"), Patience);
        QCOMPARE(console.colour(), Red);
        // The start-up questions could not leave.
        QTRY_COMPARE_WITH_TIMEOUT(console.sentCommands(), QStringList({"/:NP;  (not sent)", "Status.  (not sent)"}),
                                  Patience);
        console.form.consoleProject().command.SwitchVideo(5, 3);
        QCOMPARE(console.sentCommands().last(), QString("5V3.  (not sent)"));
        QVERIFY(console.indicator().countsText().endsWith("0 commands sent"));

        // Still nobody there: still down, and still no box.
        console.reconnect()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(console.state(), QString("disconnected"), Patience);

        TcpPeer switcher(port); // listening only now, on the port chosen before
        QVERIFY(switcher.listening);
        console.reconnect()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(console.state(), QString("connected"), Patience);
        QTRY_VERIFY_WITH_TIMEOUT(switcher.received.contains("Status."), Patience);
        QVERIFY(!switcher.received.contains("5V3."));
        QVERIFY(prompt.messages.isEmpty());
    }

    void automaticReconnectReachesAListenerThatAppearsLater()
    {
        const quint16 port = unusedPort();
        LinkedConsole console(netModel(port));
        console.form.setAutomaticReconnect(true);
        QTRY_VERIFY_WITH_TIMEOUT(console.state().startsWith("disconnected, next try in"), Patience);

        TcpPeer switcher(port); // listening only now, on the port chosen before
        QVERIFY(switcher.listening);
        QTRY_COMPARE_WITH_TIMEOUT(console.state(), QString("connected"), Patience);
        QTRY_VERIFY_WITH_TIMEOUT(switcher.received.contains("Status."), Patience);
        QVERIFY(prompt.messages.isEmpty());
    }

    // Each loss is told once, however the link comes back, and its notice
    // goes when the link is back; the tries between say nothing.
    void eachLossToldOnceAndClosedOnReturn_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("awayForATry");
        QTest::newRow("back by itself at once") << true << false;
        QTest::newRow("back by itself after a failed try") << true << true;
        QTest::newRow("back on Reconnect") << false << false;
        QTest::newRow("back on the second Reconnect") << false << true;
    }

    void eachLossToldOnceAndClosedOnReturn()
    {
        QFETCH(bool, automatic);
        QFETCH(bool, awayForATry);
        TcpPeer switcher;
        const quint16 port = switcher.port();
        LinkedConsole console(netModel(port));
        console.form.setAutomaticReconnect(automatic);
        QTRY_VERIFY_WITH_TIMEOUT(switcher.link, Patience);
        QTRY_COMPARE_WITH_TIMEOUT(console.state(), QString("connected"), Patience);

        const QString lost = "Matrix network disconnect";
        for (int loss = 1; loss <= 2; ++loss) {
            QPointer<QTcpSocket> before = switcher.link;
            if (awayForATry)
                switcher.server.close();
            before->disconnectFromHost();
            QTRY_COMPARE_WITH_TIMEOUT(prompt.messages.size(), loss, Patience);
            QCOMPARE(prompt.noticesUp, QStringList{lost});
            QVERIFY(console.state().startsWith("disconnected"));
            QCOMPARE(console.indicator().reasonText(), QString("127.0.0.1:%1 closed the connection").arg(port));

            if (awayForATry) {
                QSignalSpy states(&console.transport, &SwitcherLink::linkStateChanged);
                if (!automatic)
                    console.reconnect()->trigger();
                QTRY_VERIFY_WITH_TIMEOUT(states.size() >= 2, Patience); // connecting, then refused
                QCOMPARE(console.transport.linkState(), LinkState::Disconnected);
                QCOMPARE(console.indicator().reasonText(), QString("127.0.0.1:%1 refused the connection").arg(port));
                QCOMPARE(prompt.noticesUp, QStringList{lost}); // still true, still up
                QVERIFY(switcher.server.listen(QHostAddress::LocalHost, port));
            }
            if (!automatic)
                console.reconnect()->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(switcher.link != before, Patience);
            QTRY_COMPARE_WITH_TIMEOUT(console.state(), QString("connected"), Patience);
            QVERIFY(prompt.noticesUp.isEmpty());
            QCOMPARE(prompt.noticesClosed.size(), loss);
            QCOMPARE(console.indicator().reasonText(), QString());
        }
        QCOMPARE(prompt.messages, QStringList({lost, lost}));
    }

    // A switcher that accepted the link and then says nothing: after the
    // silence of [NET] liveness and the query's wait the bar goes red with
    // the reason, and the loss is told once.
    void muteSwitcherGoesRedWithItsReason()
    {
        QVERIFY(ini->write("[NET]\r\nliveness=1\r\n"));
        TcpPeer switcher;
        LinkedConsole console(netModel(switcher.port()));
        QTRY_COMPARE_WITH_TIMEOUT(console.state(), QString("connected"), Patience);
        QTRY_COMPARE_WITH_TIMEOUT(console.state(), QString("disconnected"), Patience);
        QCOMPARE(console.colour(), Red);
        QCOMPARE(console.indicator().reasonText(), QString("no answer from the switcher"));
        QVERIFY(switcher.received.contains("/*Type;"));
        QTRY_COMPARE_WITH_TIMEOUT(prompt.messages, QStringList{"Matrix network disconnect"}, Patience);
    }

    // The real message box for a loss lets the console go on (it is not
    // modal) and is gone once the link is back.
    void lossBoxDoesNotStopTheConsoleAndGoesOnReturn()
    {
        MessageBoxPrompt boxes;
        UserPrompt::install(&boxes);
        TcpPeer switcher;
        LinkedConsole console(netModel(switcher.port()));
        console.form.show();
        QTRY_VERIFY_WITH_TIMEOUT(switcher.link, Patience);
        QTRY_COMPARE_WITH_TIMEOUT(console.state(), QString("connected"), Patience);
        const auto lossBoxes = [] {
            QList<QMessageBox *> shown;
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible())
                    shown << box;
            return shown;
        };

        switcher.link->disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(lossBoxes().size(), 1, Patience);
        QCOMPARE(lossBoxes().first()->text(), QString("Matrix network disconnect"));
        QVERIFY(!QApplication::activeModalWidget());

        console.reconnect()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(console.state(), QString("connected"), Patience);
        QTRY_VERIFY_WITH_TIMEOUT(lossBoxes().isEmpty(), Patience);
        UserPrompt::install(&prompt);
    }

    // Why the link is down stands beside the red state, and the automatic
    // tries go on at their usual waits.
    void downLinkShowsWhyAndTriesOn_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("reason"); // %1: the port
        QTest::newRow("nobody listens") << false << "127.0.0.1:%1 refused the connection";
        QTest::newRow("nobody answers") << true << "no answer from 127.0.0.1:%1 within 1 s";
    }

    void downLinkShowsWhyAndTriesOn()
    {
        QFETCH(bool, silent);
        QFETCH(QString, reason);
        QVERIFY(ini->write("[NET]\r\nconnect_timeout=1\r\n"));
        SilentPeer peer;
        QTRY_VERIFY_WITH_TIMEOUT(peer.ready(), Patience);
        const quint16 port = silent ? peer.port() : unusedPort();
        LinkedConsole console(netModel(port));
        console.form.setAutomaticReconnect(true);
        console.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&console.form));
        const int width = console.form.width();
        QCOMPARE(console.state(), QString("connecting"));
        QCOMPARE(console.indicator().reasonText(), QString());

        QTRY_COMPARE_WITH_TIMEOUT(console.state(), QString("disconnected, next try in 1 s"), Patience);
        QCOMPARE(console.colour(), Red);
        QCOMPARE(console.indicator().reasonText(), reason.arg(port));
        // Shown whole, in the window's own width: the counts give way.
        auto *shown = console.control<QLabel>("lblLinkReason");
        QTRY_VERIFY_WITH_TIMEOUT(shown->isVisible() && shown->width() >= shown->sizeHint().width(), Patience);
        QCOMPARE(console.form.width(), width);
        // The first try fails the same way and the next wait is the usual 2 s.
        QTRY_COMPARE_WITH_TIMEOUT(console.state(), QString("disconnected, next try in 2 s"), Patience);
        QCOMPARE(console.indicator().reasonText(), reason.arg(port));
        QVERIFY(prompt.messages.isEmpty());
    }

    // ---- COM -------------------------------------------------------------

    // The far end of the serial line goes away, comes back, Reconnect.
    void serialLinkLostAndReconnected()
    {
        if (!haveSocat())
            QSKIP("socat is not installed");
        QTemporaryDir dir;
        auto pair = std::make_unique<PtyPair>(dir.path());
        QVERIFY(pair->ready());
        mapComPort(4, pair->a);
        MatrixOption option = switcherModel(ConnectOption::COM);
        option.connect.comPort = 4;
        option.connect.baudRate = 115200;
        LinkedConsole console(option);
        QCOMPARE(console.indicator().targetText(), QString("COM4 (%1) 115200").arg(pair->a));
        QCOMPARE(console.state(), QString("connected"));

        pair->stop();
        QTRY_COMPARE_WITH_TIMEOUT(console.state(), QString("disconnected"), Patience);
        QCOMPARE(console.colour(), Red);
        QTRY_COMPARE_WITH_TIMEOUT(prompt.messages, QStringList{"Matrix serial port lost"}, Patience);
        QCOMPARE(prompt.noticesUp, QStringList{"Matrix serial port lost"});
        console.form.consoleProject().command.BellOn();
        QCOMPARE(console.sentCommands().last(), QString("/:BellOn;  (not sent)"));

        // The port is not there yet: Reconnect says why, as the start does.
        console.reconnect()->trigger();
        QCOMPARE(prompt.messages.last(), QString("Connect Erro!!"));
        QVERIFY2(prompt.details.last().contains(pair->a), qPrintable(prompt.details.last()));

        // Back again.
        QVERIFY(pair->restart());
        SerialPeer switcher(pair->b);
        QVERIFY(switcher.open());
        console.reconnect()->trigger();
        QCOMPARE(console.state(), QString("connected"));
        QTRY_VERIFY_WITH_TIMEOUT(switcher.received.contains("Status."), Patience);
        QCOMPARE(prompt.messages, (QStringList{"Matrix serial port lost", "Connect Erro!!"}));
        // The port is back: its loss notice is not left up.
        QVERIFY(prompt.noticesUp.isEmpty());
        QCOMPARE(prompt.noticesClosed, QStringList{"Matrix serial port lost"});
    }

    // Switched on from the start, automatic reconnect also takes up a serial
    // port that could not be opened at all, once it is there.
    void automaticReconnectAfterAFailedSerialStart()
    {
        if (!haveSocat())
            QSKIP("socat is not installed");
        QTemporaryDir dir;
        PtyPair pair(dir.path());
        QVERIFY(pair.ready());
        pair.stop(); // the adapter is not plugged in yet
        mapComPort(6, pair.a);
        MatrixOption option = switcherModel(ConnectOption::COM);
        option.connect.comPort = 6;
        MainWindow form;
        SwitcherLink transport(&form.replyProcessor());
        form.attachTransport(&transport);
        form.setAutomaticReconnect(true);
        form.ConfigureFromOptions(&option);
        QCOMPARE(prompt.messages, QStringList{"Connect Erro!!"});
        auto *indicator = form.findChild<LinkIndicator *>("LinkIndicator");
        QTRY_VERIFY_WITH_TIMEOUT(indicator->stateText().startsWith("disconnected, next try in"), Patience);

        QVERIFY(pair.restart());
        SerialPeer switcher(pair.b);
        QVERIFY(switcher.open());
        QTRY_COMPARE_WITH_TIMEOUT(indicator->stateText(), QString("connected"), Patience);
        QTRY_VERIFY_WITH_TIMEOUT(switcher.received.contains("Status."), Patience);
        QCOMPARE(prompt.messages, QStringList{"Connect Erro!!"}); // the tries said nothing
    }
};

QTEST_MAIN(TestLinkIndicator)
#include "tst_link_indicator.moc"
