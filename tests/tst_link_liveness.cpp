// SPDX-License-Identifier: MIT
// The idle check and TCP keep-alive: a link that looks up but whose
// switcher no longer answers goes down, with its reason, told once; a
// switcher that answers keeps its link.

#include "base/user_prompt.h"
#include "console/command_sender.h"
#include "console/link_liveness.h"
#include "console/log_sink.h"
#include "console/reply_processor.h"
#include "fresh_option_ini.h"
#include "link/switcher_link.h"
#include "serial_fixtures.h"
#include "tcp_peer.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {

constexpr int Patience = 10000; // ms
constexpr int Silence = 1;      // s, the check's setting in these tests

const QByteArray Query("/*Type;");
const QByteArray ModelAnswer("VX-1616AV\r\n");

// The console's side of one link: transport, queue, logs and the check.
struct WatchedLink {
    WatchedLink()
    {
        command.attach({nullptr, &processor, &transport, &sendLog});
        transport.setKeepAliveSeconds(Silence);
        liveness.setSeconds(Silence);
    }

    StringLogSink receiveLog, sendLog;
    ReplyProcessor processor{nullptr, &receiveLog};
    SwitcherLink transport{&processor};
    CommandSender command;
    LinkLiveness liveness{transport, command};
};

} // namespace

class TestLinkLiveness : public QObject {
    Q_OBJECT

private:
    std::optional<FreshOptionIni> ini;
    RecordingPrompt prompt;

private slots:
    void init()
    {
        ini.emplace();
        prompt = RecordingPrompt();
        UserPrompt::install(&prompt);
    }
    void cleanup() { UserPrompt::install(nullptr); }

    void liveness_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("answers");
        QTest::newRow("TCP, a switcher that stopped answering") << "tcp" << false;
        QTest::newRow("TCP, a switcher that answers the query") << "tcp" << true;
        QTest::newRow("serial, a switcher that stopped answering") << "pty" << false;
        QTest::newRow("serial, a switcher that answers the query") << "pty" << true;
    }

    // After a second of silence the model query goes out; a switcher that
    // says nothing to it is shown down with the reason, and its loss told.
    void liveness()
    {
        QFETCH(QString, kind);
        QFETCH(bool, answers);
        if (kind == "pty" && !haveSocat())
            QSKIP("socat is not installed");
        WatchedLink link;
        TcpPeer tcp;
        QTemporaryDir dir;
        std::unique_ptr<SerialLine> serial;
        std::function<int()> queries;
        if (kind == "tcp") {
            tcp.answer = [answers](const QByteArray &arrived) {
                return answers && arrived.contains(Query) ? ModelAnswer : QByteArray();
            };
            QVERIFY(link.transport.Open(ConnectOption::NET, "127.0.0.1", tcp.port(), 9600, 1));
            queries = [&] { return int(tcp.received.count(Query)); };
        } else {
            serial = std::make_unique<SerialLine>(dir.path(), 3);
            QVERIFY(serial->ready());
            serial->peer.answer = [answers] { return answers ? ModelAnswer : QByteArray(); };
            QVERIFY(link.transport.Open(ConnectOption::COM, "", 0, 9600, 3));
            queries = [&] { return serial->peer.queries; };
        }
        QTRY_COMPARE_WITH_TIMEOUT(link.transport.linkState(), LinkState::Connected, Patience);
        QElapsedTimer up;
        up.start();

        // Nothing is asked before the silence is over.
        QTest::qWait(Silence * 1000 - 300);
        QCOMPARE(queries(), 0);
        QCOMPARE(link.transport.linkState(), LinkState::Connected);

        if (answers) {
            // Three rounds of question and answer, the link up all along.
            QTRY_VERIFY_WITH_TIMEOUT(queries() >= 3, Patience);
            QCOMPARE(link.transport.linkState(), LinkState::Connected);
            QVERIFY(link.receiveLog.text().contains("VX-1616AV"));
            QVERIFY(prompt.messages.isEmpty());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(link.transport.linkState(), LinkState::Disconnected, Patience);
        qInfo("down %lld ms after the link came up (silence %d s, answer wait %d ms)", up.elapsed(), Silence,
              LinkLiveness::AnswerWaitMs(link.transport.linkMode(), 9600));
        QCOMPARE(queries(), 1);
        QCOMPARE(link.transport.linkProblem(), QString("no answer from the switcher"));
        QVERIFY(link.sendLog.text().contains("/*Type;"));
        const QString loss = kind == "tcp" ? "Matrix network disconnect" : "Matrix serial port lost";
        QTRY_COMPARE_WITH_TIMEOUT(prompt.messages, QStringList{loss}, Patience);
    }

    // A switcher that stays mute is told once, not at every reconnect; once
    // it has answered again, its next silence is news again.
    void muteSwitcherIsToldOnce()
    {
        WatchedLink link;
        TcpPeer tcp;
        bool answering = false;
        tcp.answer = [&](const QByteArray &arrived) {
            return answering && arrived.contains(Query) ? ModelAnswer : QByteArray();
        };
        QVERIFY(link.transport.Open(ConnectOption::NET, "127.0.0.1", tcp.port(), 9600, 1));
        for (int round = 0; round < 2; ++round) {
            if (round > 0)
                QVERIFY(link.transport.Reopen());
            QTRY_COMPARE_WITH_TIMEOUT(link.transport.linkState(), LinkState::Connected, Patience);
            QTRY_COMPARE_WITH_TIMEOUT(link.transport.linkState(), LinkState::Disconnected, Patience);
        }
        QTest::qWait(50);
        QCOMPARE(prompt.messages, QStringList{"Matrix network disconnect"});

        // It answers once, then falls silent: told again.
        answering = true;
        QVERIFY(link.transport.Reopen());
        QTRY_COMPARE_WITH_TIMEOUT(link.transport.linkState(), LinkState::Connected, Patience);
        QTRY_VERIFY_WITH_TIMEOUT(link.receiveLog.text().contains("VX-1616AV"), Patience);
        answering = false;
        QTRY_COMPARE_WITH_TIMEOUT(link.transport.linkState(), LinkState::Disconnected, Patience);
        QTRY_COMPARE_WITH_TIMEOUT(prompt.messages.size(), 2, Patience);
    }

    // Switched off, a quiet link is left alone and its socket keeps the
    // system's keep-alive setting; switched on, keep-alive probes after the
    // same silence.
    void offAndKeepAlive_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::newRow("check off") << 0;
        QTest::newRow("check after one second") << 1;
    }

    void offAndKeepAlive()
    {
        QFETCH(int, seconds);
        WatchedLink link;
        link.transport.setKeepAliveSeconds(seconds);
        link.liveness.setSeconds(seconds);
        TcpPeer tcp;
        QVERIFY(link.transport.Open(ConnectOption::NET, "127.0.0.1", tcp.port(), 9600, 1));
        QTRY_COMPARE_WITH_TIMEOUT(link.transport.linkState(), LinkState::Connected, Patience);
        const int fd = int(link.transport.switcherConnection().socketDescriptor());
        int keepAlive = -1, idle = -1;
        socklen_t size = sizeof keepAlive;
        QCOMPARE(::getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &keepAlive, &size), 0);
        QCOMPARE(keepAlive != 0, seconds > 0);
        if (seconds > 0) {
            size = sizeof idle;
            QCOMPARE(::getsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, &size), 0);
            QCOMPARE(idle, seconds);
            return;
        }
        QTest::qWait(2500);
        QVERIFY(tcp.received.isEmpty());
        QCOMPARE(link.transport.linkState(), LinkState::Connected);
    }
};

QTEST_GUILESS_MAIN(TestLinkLiveness)
#include "tst_link_liveness.moc"
