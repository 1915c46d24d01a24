// SPDX-License-Identifier: MIT
// The link to the switcher over TCP, serial ptys and the second device, as
// exact bytes and link states. Long because every mode needs its own peers.

#include "base/user_prompt.h"
#include "console/reply_processor.h"
#include "fresh_option_ini.h"
#include "link/reply_sink.h"
#include "link/switcher_link.h"
#include "reply_recorder.h"
#include "serial_fixtures.h"
#include "settings/serial_ports.h"
#include "tcp_peer.h"

#include <QRegularExpression>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// Upper bound for the QTRY waits; each wait returns as soon as its condition holds.
constexpr int Patience = 10000; // ms; loopback and ptys answer far sooner

constexpr ConnectOption::Mode Net = ConnectOption::NET, Com = ConnectOption::COM, Emulate = ConnectOption::Emulate;

const QByteArray SwitchCommand("5V3.");
// 13 bytes; every piece list in the exchange tests adds up to 13.
const QByteArray SwitchReply("V:005->003!\r\n");

class RecordingSink : public ReplySink {
public:
    // Each call is kept as a separate chunk, so largestChunk can check how much one read handed
    // on.
    void Append(const char *bytes, int count) override { chunks.append(QByteArray(bytes, count)); }

    QByteArray all() const { return chunks.join(); }
    qsizetype largestChunk() const
    {
        // Returns 0 when nothing has arrived.
        qsizetype largest = 0;
        for (const QByteArray &chunk : chunks)
            largest = std::max(largest, chunk.size());
        return largest;
    }

    QByteArrayList chunks;
};

// Writes the reply piece by piece, each piece only after the previous one
// has been handed on, so that every piece is an arrival of its own.
void answerInPieces(QIODevice &line, const RecordingSink &sink, const QList<int> &pieces)
{
    // For example, pieces {3, 5, 1, 4} write "V:0", "05->0", "0" and "3!\r\n". Each write happens
    // only after the sink holds everything sent so far.
    QByteArray sent;
    qsizetype at = 0;
    for (int size : pieces) {
        const QByteArray piece = SwitchReply.mid(at, size);
        at += size;
        sent += piece;
        line.write(piece);
        // On a time-out this returns only from the helper; the failure is still recorded against
        // the test.
        QTRY_COMPARE_WITH_TIMEOUT(sink.all(), sent, Patience);
    }
}

QByteArray patternOf(int size)
{
    // Bytes cycle through 90 printable characters starting at '!'. A chunk that is lost, doubled
    // or out of place changes the content, not only the length.
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char('!' + i % 90);
    return bytes;
}

} // namespace

class TestTransport : public QObject {
    Q_OBJECT

private:
    // emplace destroys the previous test's ini before making a fresh one.
    std::optional<FreshOptionIni> ini;
    // Installed in init and cleared there, so each test counts only its own messages and notices.
    RecordingPrompt prompt;

private slots:
    void init()
    {
        ini.emplace(); // every test starts with no "Option.ini" of its own
        prompt.messages.clear();
        prompt.noticesUp.clear();
        prompt.noticesClosed.clear();
        UserPrompt::install(&prompt);
    }

    // Uninstalls the prompt after every test, even one that failed early.
    void cleanup() { UserPrompt::install(nullptr); }

    // ---- NET mode -------------------------------------------------------

    void netExchange_data()
    {
        QTest::addColumn<QList<int>>("pieces");
        QTest::newRow("reply in one piece") << QList<int>{13};
        QTest::newRow("reply in odd pieces") << QList<int>{3, 5, 1, 4};
        QTest::newRow("CR and LF apart") << QList<int>{12, 1};
        // Thirteen pieces of one byte each.
        QTest::newRow("one byte at a time") << QList<int>(13, 1);
    }

    void netExchange()
    {
        QFETCH(QList<int>, pieces);
        TcpPeer switcher;
        RecordingSink sink;
        SwitcherLink transport(&sink);

        // Open takes the mode, IP, network port, baud rate and COM number, in that order. It
        // returns before the connection is up.
        QVERIFY(transport.Open(Net, "127.0.0.1", switcher.port(), 9600, 1));
        // Waits for the peer to accept before sending, since commands sent while connecting are
        // dropped.
        QTRY_VERIFY_WITH_TIMEOUT(switcher.link, Patience);
        transport.Send(SwitchCommand.constData(), int(SwitchCommand.size()));
        QTRY_COMPARE_WITH_TIMEOUT(switcher.received, SwitchCommand, Patience);

        answerInPieces(*switcher.link, sink, pieces);
        QCOMPARE(sink.all(), SwitchReply);
        QVERIFY(prompt.messages.isEmpty());
    }

    // A command handed over before the switcher accepted the connection is
    // dropped, not held back to leave later in a burst.
    void commandsWhileConnectingAreDropped()
    {
        TcpPeer switcher;
        RecordingSink sink;
        SwitcherLink transport(&sink);

        QVERIFY(transport.Open(Net, "127.0.0.1", switcher.port(), 9600, 1));
        // Open has already returned true while the TCP connection is still being made.
        QCOMPARE(transport.linkState(), LinkState::Connecting);
        QVERIFY(!transport.canSend());
        transport.Send("/*Type;", 7);
        QTRY_COMPARE_WITH_TIMEOUT(transport.linkState(), LinkState::Connected, Patience);
        QVERIFY(transport.canSend());
        transport.Send(SwitchCommand.constData(), int(SwitchCommand.size()));
        QTRY_COMPARE_WITH_TIMEOUT(switcher.received, SwitchCommand, Patience);
    }

    // The link's state as the status bar shows it, with every change
    // signalled once: a listener that accepts, then goes away; a reopen.
    void linkStateFollowsConnectLossAndReopen()
    {
        TcpPeer switcher;
        RecordingSink sink;
        SwitcherLink transport(&sink);
        // The spies record every state change and loss, so a duplicate signal would show up in the
        // counts below.
        QSignalSpy states(&transport, &SwitcherLink::linkStateChanged);
        QSignalSpy losses(&transport, &SwitcherLink::linkLost);
        QCOMPARE(transport.linkState(), LinkState::Disconnected);

        QVERIFY(transport.Open(Net, "127.0.0.1", switcher.port(), 9600, 1));
        QCOMPARE(transport.linkTarget(), QString("NET 127.0.0.1:%1").arg(switcher.port()));
        QTRY_COMPARE_WITH_TIMEOUT(transport.linkState(), LinkState::Connected, Patience);
        QTRY_VERIFY_WITH_TIMEOUT(switcher.link, Patience);
        switcher.link->disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(transport.linkState(), LinkState::Disconnected, Patience);
        QTRY_COMPARE_WITH_TIMEOUT(prompt.messages, QStringList{"Matrix network disconnect"}, Patience);
        QCOMPARE(losses.size(), 1);
        QCOMPARE(losses.at(0).at(0).toString(), QString("Matrix network disconnect"));

        // Reopen connects to the target of the last Open, here the same peer.
        QVERIFY(transport.Reopen());
        QTRY_COMPARE_WITH_TIMEOUT(transport.linkState(), LinkState::Connected, Patience);
        transport.Send(SwitchCommand.constData(), int(SwitchCommand.size()));
        QTRY_COMPARE_WITH_TIMEOUT(switcher.received, SwitchCommand, Patience);

        QList<LinkState> seen;
        for (const QVariantList &call : states)
            seen << call.at(0).value<LinkState>();
        // Each change is signalled once: connecting, up and down, then connecting and up again
        // after Reopen.
        QCOMPARE(seen, (QList<LinkState>{LinkState::Connecting, LinkState::Connected, LinkState::Disconnected,
                                         LinkState::Connecting, LinkState::Connected}));
        QCOMPARE(prompt.messages.size(), 1);
        // The loss notice did not outlive the loss.
        QVERIFY(prompt.noticesUp.isEmpty());
        QCOMPARE(prompt.noticesClosed, QStringList{"Matrix network disconnect"});
    }

    // Why a NET link is down, in the status bar's words; none of it is a
    // loss, or a message box, except the switcher closing a link that was up.
    void linkProblemSaysWhyTheLinkIsDown_data()
    {
        QTest::addColumn<QString>("peer");
        // %1 is filled with the port that was actually used.
        QTest::addColumn<QString>("problem"); // %1: the peer's port
        QTest::addColumn<int>("losses");
        QTest::newRow("nobody listens") << "none"
                                        << "127.0.0.1:%1 refused the connection" << 0;
        QTest::newRow("nobody answers within the time-out") << "silent"
                                                            << "no answer from 127.0.0.1:%1 within 1 s" << 0;
        QTest::newRow("the switcher closes the link") << "closing"
                                                      << "127.0.0.1:%1 closed the connection" << 1;
    }

    void linkProblemSaysWhyTheLinkIsDown()
    {
        QFETCH(QString, peer);
        QFETCH(QString, problem);
        QFETCH(int, losses);
        // A one-second connect time-out keeps the silent row short and explains the "within 1 s"
        // text.
        QVERIFY(ini->write("[NET]\r\nconnect_timeout=1\r\n"));
        SilentPeer silent;
        TcpPeer switcher;
        // Both peers are built in every row, but only the chosen one's port is used. Otherwise the
        // port is one where nobody listens.
        quint16 port = unusedPort();
        if (peer == "silent") {
            QTRY_VERIFY_WITH_TIMEOUT(silent.ready(), Patience);
            port = silent.port();
        } else if (peer == "closing") {
            port = switcher.port();
        }
        RecordingSink sink;
        SwitcherLink transport(&sink);
        QSignalSpy states(&transport, &SwitcherLink::linkStateChanged);
        QSignalSpy lost(&transport, &SwitcherLink::linkLost);

        QVERIFY(transport.Open(Net, "127.0.0.1", port, 9600, 1));
        QCOMPARE(transport.linkState(), LinkState::Connecting);
        QCOMPARE(transport.linkProblem(), QString());
        if (peer == "closing") {
            QTRY_VERIFY_WITH_TIMEOUT(switcher.link, Patience);
            QTRY_COMPARE_WITH_TIMEOUT(transport.linkState(), LinkState::Connected, Patience);
            QCOMPARE(transport.linkProblem(), QString());
            switcher.link->disconnectFromHost();
        }
        QTRY_COMPARE_WITH_TIMEOUT(transport.linkState(), LinkState::Disconnected, Patience);
        QTRY_COMPARE_WITH_TIMEOUT(transport.linkProblem(), problem.arg(port), Patience);
        // Given up for good, not left trying in the background.
        QCOMPARE(transport.switcherConnection().state(), QAbstractSocket::UnconnectedState);
        QList<LinkState> seen;
        for (const QVariantList &call : states)
            seen << call.at(0).value<LinkState>();
        QCOMPARE(seen.first(), LinkState::Connecting);
        QCOMPARE(seen.last(), LinkState::Disconnected);
        // Only the closing row passes through Connected, which gives three states; the other rows
        // have two.
        QCOMPARE(seen.size(), losses ? 3 : 2);
        QCOMPARE(lost.size(), losses);
        QTest::qWait(50); // a message would be on its way by now
        // Only the switcher closing a link that was up gives a message box.
        QCOMPARE(prompt.messages.size(), losses);

        // Opening again forgets the old reason.
        QVERIFY(transport.Reopen());
        // Right after Reopen the old reason is gone.
        QCOMPARE(transport.linkProblem(), QString());
    }

    // With the losses told elsewhere, the transport only signals them.
    void lossWithoutReportsIsOnlySignalled()
    {
        TcpPeer switcher;
        RecordingSink sink;
        SwitcherLink transport(&sink);
        // With loss reports off, a lost link still emits linkLost but shows no message.
        transport.setLossReports(false);
        QSignalSpy losses(&transport, &SwitcherLink::linkLost);
        QVERIFY(transport.Open(Net, "127.0.0.1", switcher.port(), 9600, 1));
        QTRY_VERIFY_WITH_TIMEOUT(switcher.link, Patience);
        QTRY_COMPARE_WITH_TIMEOUT(transport.linkState(), LinkState::Connected, Patience);
        switcher.link->disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(losses.size(), 1, Patience);
        QTest::qWait(50); // a report would be on its way by now
        QVERIFY(prompt.messages.isEmpty());
    }

    void linkTargetNamesModeAndPlace_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("netPort");
        QTest::addColumn<int>("comPort");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("text");
        // NET text ignores the COM number and rate. COM text is "COM<n> (<device>) <rate>", with
        // "no device" when the device is empty. Emulate names nothing else.
        QTest::newRow("NET") << int(Net) << "10.0.0.20" << 4001 << 1 << "" << 9600 << "NET 10.0.0.20:4001";
        QTest::newRow("COM with its device")
            << int(Com) << "" << 0 << 3 << "/dev/ttyUSB0" << 9600 << "COM3 (/dev/ttyUSB0) 9600";
        QTest::newRow("COM that names no device")
            << int(Com) << "" << 0 << 12 << "" << 115200 << "COM12 (no device) 115200";
        QTest::newRow("Emulate") << int(Emulate) << "10.0.0.20" << 4001 << 3 << "/dev/ttyS0" << 9600 << "Emulate";
    }

    void linkTargetNamesModeAndPlace()
    {
        QFETCH(int, mode);
        QFETCH(QString, ip);
        QFETCH(int, netPort);
        QFETCH(int, comPort);
        QFETCH(QString, device);
        QFETCH(int, rate);
        QFETCH(QString, text);
        QCOMPARE(LinkTargetText(ConnectOption::Mode(mode), ip, netPort, comPort, device, rate), text);
    }

    void switcherClosingTheConnectionIsReported()
    {
        TcpPeer switcher;
        RecordingSink sink;
        SwitcherLink transport(&sink);
        QVERIFY(transport.Open(Net, "127.0.0.1", switcher.port(), 9600, 1));
        QTRY_COMPARE_WITH_TIMEOUT(transport.switcherConnection().state(), QAbstractSocket::ConnectedState, Patience);

        // What the switcher said last still arrives.
        switcher.link->write(SwitchReply);
        switcher.link->disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(prompt.messages, QStringList{"Matrix network disconnect"}, Patience);
        QCOMPARE(sink.all(), SwitchReply);

        // The link stays down; later commands are dropped without a word.
        QTest::failOnWarning(QRegularExpression(".*"));
        transport.Send(SwitchCommand.constData(), int(SwitchCommand.size()));
        QCOMPARE(prompt.messages.size(), 1);
    }

    void switcherNotListeningIsSilent()
    {
        RecordingSink sink;
        SwitcherLink transport(&sink);
        // Spies on the socket itself to learn when the refused connection has failed.
        QSignalSpy errors(&transport.switcherConnection(), &QAbstractSocket::errorOccurred);

        QVERIFY(transport.Open(Net, "127.0.0.1", unusedPort(), 9600, 1));
        QTRY_VERIFY_WITH_TIMEOUT(!errors.isEmpty(), Patience);
        QCOMPARE(transport.switcherConnection().state(), QAbstractSocket::UnconnectedState);

        QTest::failOnWarning(QRegularExpression(".*"));
        transport.Send(SwitchCommand.constData(), int(SwitchCommand.size()));
        QVERIFY(prompt.messages.isEmpty());
        // A refused connection delivers no bytes and produces no message.
        QVERIFY(sink.chunks.isEmpty());
    }

    void netPortOutsideTheTcpRangeFails_data()
    {
        QTest::addColumn<int>("netPort");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -1;
        // 65616 would be 80 if cut to 16 bits. Open must refuse it rather than connect to port 80.
        QTest::newRow("above 65535 (would wrap to another port)") << 65536 + 80;
    }

    void netPortOutsideTheTcpRangeFails()
    {
        QFETCH(int, netPort);
        RecordingSink sink;
        SwitcherLink transport(&sink);

        // Open fails without trying to connect.
        QVERIFY(!transport.Open(Net, "127.0.0.1", netPort, 9600, 1));
        QCOMPARE(transport.switcherConnection().state(), QAbstractSocket::UnconnectedState);
    }

    void closingTheTransportIsNotADisconnectReport()
    {
        TcpPeer switcher;
        RecordingSink sink;
        {
            // The transport is destroyed while still connected. The braces end its life before the
            // check.
            SwitcherLink transport(&sink);
            QVERIFY(transport.Open(Net, "127.0.0.1", switcher.port(), 9600, 1));
            QTRY_COMPARE_WITH_TIMEOUT(transport.switcherConnection().state(), QAbstractSocket::ConnectedState,
                                      Patience);
        }
        QVERIFY(prompt.messages.isEmpty());
    }

    // ---- Receiving in bounded chunks -------------------------------------

    void largeReplyArrivesWholeInBoundedChunks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("size");
        // The sizes step from one read chunk up to many, with 200000 bytes arriving in one write.
        QTest::newRow("NET, exactly one chunk") << int(Net) << 1024;
        QTest::newRow("NET, one byte over a chunk") << int(Net) << 1025;
        QTest::newRow("NET, 5000 bytes at once") << int(Net) << 5000;
        QTest::newRow("NET, 200000 bytes at once") << int(Net) << 200000;
        QTest::newRow("COM, 5000 bytes at once") << int(Com) << 5000;
    }

    void largeReplyArrivesWholeInBoundedChunks()
    {
        QFETCH(int, mode);
        QFETCH(int, size);
        const QByteArray reply = patternOf(size);
        RecordingSink sink;
        SwitcherLink transport(&sink);

        if (mode == Net) {
            // The peer lives only inside this branch, and every wait on it finishes there.
            TcpPeer switcher;
            QVERIFY(transport.Open(Net, "127.0.0.1", switcher.port(), 9600, 1));
            QTRY_VERIFY_WITH_TIMEOUT(switcher.link, Patience);
            switcher.link->write(reply);
            QTRY_COMPARE_WITH_TIMEOUT(sink.all().size(), reply.size(), Patience);
        } else {
            if (!haveSocat())
                QSKIP("socat is not installed");
            QTemporaryDir dir;
            PtyPair pair(dir.path());
            QVERIFY(pair.ready());
            // COM1 is mapped to one end of the pty pair; the peer plays the switcher on the other
            // end.
            mapComPort(1, pair.a);
            SerialPeer switcher(pair.b);
            QVERIFY(switcher.open());
            QVERIFY(transport.Open(Com, "", 0, 115200, 1));
            switcher.port.write(reply);
            QTRY_COMPARE_WITH_TIMEOUT(sink.all().size(), reply.size(), Patience);
        }
        QCOMPARE(sink.all(), reply);
        // However large the reply, no single Append hands on more than ReadChunk bytes.
        QVERIFY(sink.largestChunk() <= SwitcherLink::ReadChunk);
    }

    // ---- Second device ----------------------------------------------------

    void netModeCopiesCommandsToTheSecondDevice()
    {
        TcpPeer switcher, device2;
        RecordingSink sink;
        SwitcherLink transport(&sink);
        QSignalSpy status(&transport, &SwitcherLink::device2StatusChanged);
        // The second device is connected before the switcher link is opened. Its status signal
        // reports true once it is up.
        QVERIFY(transport.connectDevice2("127.0.0.1", device2.port()));
        QTRY_COMPARE_WITH_TIMEOUT(status.size(), 1, Patience);
        QCOMPARE(status.at(0).at(0).toBool(), true);

        QVERIFY(transport.Open(Net, "127.0.0.1", switcher.port(), 9600, 1));
        QTRY_COMPARE_WITH_TIMEOUT(transport.linkState(), LinkState::Connected, Patience);
        transport.Send(SwitchCommand.constData(), int(SwitchCommand.size()));
        transport.Send("/:TM;", 5);
        QTRY_COMPARE_WITH_TIMEOUT(switcher.received, SwitchCommand + "/:TM;", Patience);
        // Both peers receive the same bytes in the same order.
        QTRY_COMPARE_WITH_TIMEOUT(device2.received, SwitchCommand + "/:TM;", Patience);
    }

    void secondDeviceGetsNothingOutsideNetMode_data()
    {
        QTest::addColumn<int>("mode");
        // -1 means Open is never called.
        QTest::newRow("before any Open (COM mode, port closed)") << -1;
        QTest::newRow("COM mode") << int(Com);
        QTest::newRow("Emulate mode") << int(Emulate);
    }

    void secondDeviceGetsNothingOutsideNetMode()
    {
        QFETCH(int, mode);
        if (mode == Com && !haveSocat())
            QSKIP("socat is not installed");
        TcpPeer device2;
        RecordingSink sink;
        SwitcherLink transport(&sink);
        QVERIFY(transport.connectDevice2("127.0.0.1", device2.port()));
        QTRY_COMPARE_WITH_TIMEOUT(transport.secondDeviceConnection().state(), QAbstractSocket::ConnectedState,
                                  Patience);

        QTemporaryDir dir;
        std::unique_ptr<PtyPair> pair;
        std::unique_ptr<SerialPeer> switcher;
        if (mode == Com) {
            pair = std::make_unique<PtyPair>(dir.path());
            QVERIFY(pair->ready());
            mapComPort(2, pair->a);
            switcher = std::make_unique<SerialPeer>(pair->b);
            QVERIFY(switcher->open());
        }
        if (mode >= 0)
            QVERIFY(transport.Open(ConnectOption::Mode(mode), "127.0.0.1", device2.port(), 9600, 2));

        transport.Send(SwitchCommand.constData(), int(SwitchCommand.size()));
        if (switcher)
            QTRY_COMPARE_WITH_TIMEOUT(switcher->received, SwitchCommand, Patience);

        // TCP keeps order: had the command gone to the second device, it
        // would arrive before this marker.
        transport.findChild<QTcpSocket *>("secondDeviceSocket")->write("#");
        QTRY_VERIFY_WITH_TIMEOUT(!device2.received.isEmpty(), Patience);
        QCOMPARE(device2.received, QByteArray("#"));
    }

    // Only a dotted IPv4 address and a TCP port start a connection; a name
    // would go out to be looked up.
    void secondDeviceNeedsADottedAddressAndATcpPort_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("starts");

        // unusedPort is enough for loopback: a connection can start even though nobody listens.
        QTest::newRow("loopback address") << "127.0.0.1" << int(unusedPort()) << true;
        QTest::newRow("host name") << "localhost" << int(unusedPort()) << false;
        QTest::newRow("IPv6 address") << "::1" << int(unusedPort()) << false;
        QTest::newRow("five parts") << "127.0.0.1.1" << int(unusedPort()) << false;
        QTest::newRow("part above 255") << "127.0.0.300" << int(unusedPort()) << false;
        QTest::newRow("empty address") << "" << int(unusedPort()) << false;
        QTest::newRow("port above 65535") << "127.0.0.1" << 70000 << false;
        QTest::newRow("negative port") << "127.0.0.1" << -1 << false;
    }

    void secondDeviceNeedsADottedAddressAndATcpPort()
    {
        QFETCH(QString, ip);
        QFETCH(int, port);
        QFETCH(bool, starts);
        // No sink is needed, since only whether a connection starts is checked.
        SwitcherLink transport(nullptr);
        QCOMPARE(transport.connectDevice2(ip, port), starts);
        QCOMPARE(transport.device2Active(), starts);
    }

    void secondDeviceConnectsAndCloses()
    {
        TcpPeer device2;
        SwitcherLink transport(nullptr);
        QSignalSpy status(&transport, &SwitcherLink::device2StatusChanged);
        QVERIFY(transport.connectDevice2("127.0.0.1", device2.port()));
        QTRY_COMPARE_WITH_TIMEOUT(status.size(), 1, Patience);
        // takeFirst empties the spy, so the next wait sees only the signal from closing.
        QCOMPARE(status.takeFirst().at(0).toBool(), true);
        QVERIFY(transport.device2Active());

        transport.closeDevice2();
        QTRY_VERIFY_WITH_TIMEOUT(!status.isEmpty(), Patience);
        QCOMPARE(status.takeFirst().at(0).toBool(), false);
        QVERIFY(!transport.device2Active());
        // The peer either never kept its end or sees it disconnected.
        QTRY_VERIFY_WITH_TIMEOUT(!device2.link || device2.link->state() != QAbstractSocket::ConnectedState, Patience);
    }

    void secondDeviceRefusingIsReportedAsDown()
    {
        RecordingSink sink;
        SwitcherLink transport(&sink);
        QSignalSpy status(&transport, &SwitcherLink::device2StatusChanged);

        QVERIFY(transport.connectDevice2("127.0.0.1", unusedPort()));
        QTRY_VERIFY_WITH_TIMEOUT(!status.isEmpty(), Patience);
        // A refused connection may signal more than once, but only as down, and never with a
        // message.
        for (const QVariantList &call : status)
            QCOMPARE(call.at(0).toBool(), false);
        QVERIFY(prompt.messages.isEmpty());
    }

    void secondDeviceLosingTheLinkIsReportedAsDown_data()
    {
        QTest::addColumn<bool>("deviceCloses");
        QTest::newRow("the device closes the link") << true;
        QTest::newRow("the operator closes the link") << false;
    }

    void secondDeviceLosingTheLinkIsReportedAsDown()
    {
        QFETCH(bool, deviceCloses);
        TcpPeer device2;
        RecordingSink sink;
        SwitcherLink transport(&sink);
        QSignalSpy status(&transport, &SwitcherLink::device2StatusChanged);
        QVERIFY(transport.connectDevice2("127.0.0.1", device2.port()));
        QTRY_COMPARE_WITH_TIMEOUT(status.size(), 1, Patience);
        QCOMPARE(status.takeFirst().at(0).toBool(), true);
        QTRY_VERIFY_WITH_TIMEOUT(device2.link, Patience);

        // Both ways of losing the link are reported only as down, with no message.
        if (deviceCloses)
            device2.link->disconnectFromHost();
        else
            transport.closeDevice2();
        QTRY_VERIFY_WITH_TIMEOUT(!status.isEmpty(), Patience);
        for (const QVariantList &call : status)
            QCOMPARE(call.at(0).toBool(), false);
        // The socket ends unconnected in both cases.
        QTRY_COMPARE_WITH_TIMEOUT(transport.secondDeviceConnection().state(), QAbstractSocket::UnconnectedState,
                                  Patience);
        QVERIFY(prompt.messages.isEmpty());
    }

    // ---- COM mode ---------------------------------------------------------

    void serialPortStartsAt9600Bit8N1()
    {
        RecordingSink sink;
        SwitcherLink transport(&sink);
        // These are the port settings before any Open: 9600 bit/s, 8 data bits, no parity, one
        // stop bit, no flow control.
        const QSerialPort &port = transport.serialConnection();
        QCOMPARE(port.baudRate(), 9600);
        QCOMPARE(port.dataBits(), QSerialPort::Data8);
        QCOMPARE(port.parity(), QSerialPort::NoParity);
        QCOMPARE(port.stopBits(), QSerialPort::OneStop);
        QCOMPARE(port.flowControl(), QSerialPort::NoFlowControl);
        QVERIFY(!port.isOpen());
        QCOMPARE(transport.switcherConnection().state(), QAbstractSocket::UnconnectedState);
    }

    void baudRateChoice_data()
    {
        QTest::addColumn<QList<int>>("requested");
        QTest::addColumn<int>("expected");
        QTest::newRow("4800") << QList<int>{4800} << 4800;
        // 4800, 9600, 19200, 38400 and 115200 are taken. 57600 and 0 leave the rate as it was:
        // 9600 at start, or the rate chosen before.
        QTest::newRow("9600 after another rate") << QList<int>{19200, 9600} << 9600;
        QTest::newRow("19200") << QList<int>{19200} << 19200;
        QTest::newRow("38400") << QList<int>{38400} << 38400;
        QTest::newRow("115200") << QList<int>{115200} << 115200;
        QTest::newRow("57600 keeps the starting rate") << QList<int>{57600} << 9600;
        QTest::newRow("57600 keeps the rate chosen before") << QList<int>{38400, 57600} << 38400;
        QTest::newRow("zero keeps the rate chosen before") << QList<int>{115200, 0} << 115200;
    }

    void baudRateChoice()
    {
        QFETCH(QList<int>, requested);
        QFETCH(int, expected);
        RecordingSink sink;
        SwitcherLink transport(&sink);
        for (int rate : requested)
            QVERIFY(transport.Open(Emulate, "127.0.0.1", 5000, rate, 1));
        QCOMPARE(transport.serialConnection().baudRate(), expected);
    }

    void serialExchange_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<QList<int>>("pieces");
        QTest::newRow("9600 bit/s, reply in odd pieces") << 9600 << QList<int>{3, 5, 1, 4};
        QTest::newRow("115200 bit/s, reply in odd pieces") << 115200 << QList<int>{3, 5, 1, 4};
        QTest::newRow("115200 bit/s, reply in one piece") << 115200 << QList<int>{13};
    }

    void serialExchange()
    {
        QFETCH(int, rate);
        QFETCH(QList<int>, pieces);
        if (!haveSocat())
            QSKIP("socat is not installed");
        QTemporaryDir dir;
        PtyPair pair(dir.path());
        QVERIFY(pair.ready());
        // COM5 is mapped to one pty end; the IP and network port given to Open are ignored in COM
        // mode.
        mapComPort(5, pair.a);
        SerialPeer switcher(pair.b);
        QVERIFY(switcher.open());
        RecordingSink sink;
        SwitcherLink transport(&sink);

        QVERIFY(transport.Open(Com, "127.0.0.1", 5000, rate, 5));
        QVERIFY(transport.serialConnection().isOpen());
        QCOMPARE(transport.serialConnection().baudRate(), rate);
        // A COM link makes no TCP connection.
        QCOMPARE(transport.switcherConnection().state(), QAbstractSocket::UnconnectedState);

        transport.Send(SwitchCommand.constData(), int(SwitchCommand.size()));
        QTRY_COMPARE_WITH_TIMEOUT(switcher.received, SwitchCommand, Patience);
        answerInPieces(switcher.port, sink, pieces);
        QCOMPARE(sink.all(), SwitchReply);
    }

    void serialPortThatCannotBeOpenedFails_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("mapped to a missing device") << "missing";
        QTest::newRow("held by another program") << "held";
        QTest::newRow("COM number below COM1") << "zero";
        // COM numbers outside 1 to 16 fail without any mapping.
        QTest::newRow("COM number above COM16") << "seventeen";
    }

    void serialPortThatCannotBeOpenedFails()
    {
        QFETCH(QString, cause);
        if (cause == "held" && !haveSocat())
            QSKIP("socat is not installed");
        QTemporaryDir dir;
        std::unique_ptr<PtyPair> pair;
        std::unique_ptr<SerialPeer> holder;
        int comPort = 1;
        if (cause == "missing") {
            // Mapped to a path in the temporary directory that is never created.
            mapComPort(1, dir.filePath("ttyGone"));
        } else if (cause == "held") {
            pair = std::make_unique<PtyPair>(dir.path());
            QVERIFY(pair->ready());
            mapComPort(1, pair->a);
            // The holder opens the same end the transport would use.
            holder = std::make_unique<SerialPeer>(pair->a);
            QVERIFY(holder->open());
        } else {
            comPort = cause == "zero" ? 0 : 17;
        }

        // A NET connection from before is closed as well, without a report.
        TcpPeer switcher;
        RecordingSink sink;
        SwitcherLink transport(&sink);
        // A NET link is made first, to show that a failed COM Open drops it as well.
        QVERIFY(transport.Open(Net, "127.0.0.1", switcher.port(), 9600, 1));
        QTRY_COMPARE_WITH_TIMEOUT(transport.switcherConnection().state(), QAbstractSocket::ConnectedState, Patience);

        QVERIFY(!transport.Open(Com, "127.0.0.1", switcher.port(), 9600, comPort));
        QVERIFY(!transport.serialConnection().isOpen());
        QCOMPARE(transport.switcherConnection().state(), QAbstractSocket::UnconnectedState);
        // Any warning from here on fails the test; Send on the closed link must say nothing.
        QTest::failOnWarning(QRegularExpression(".*"));
        transport.Send(SwitchCommand.constData(), int(SwitchCommand.size()));
        QVERIFY(prompt.messages.isEmpty());
    }

    void unmappedComPortBeyondThePortsPresentFails()
    {
        // The first COM number past the serial devices present, with no mapping made for it.
        const int comPort = int(presentSerialDevices().size()) + 1;
        if (comPort > LastComPort)
            QSKIP("this machine has a serial port for every COM number");
        RecordingSink sink;
        SwitcherLink transport(&sink);
        QVERIFY(!transport.Open(Com, "127.0.0.1", 5000, 9600, comPort));
        QVERIFY(!transport.serialConnection().isOpen());
    }

    // The far end of the line goes away (an adapter pulled out): the port
    // is closed, the link shown down, and the operator told once.
    void serialPeerHangingUpLeavesThePortClosed()
    {
        if (!haveSocat())
            QSKIP("socat is not installed");
        QTemporaryDir dir;
        PtyPair pair(dir.path());
        QVERIFY(pair.ready());
        mapComPort(1, pair.a);
        RecordingSink sink;
        SwitcherLink transport(&sink);
        QSignalSpy states(&transport, &SwitcherLink::linkStateChanged);
        // No peer holds the far end. A serial Open is Connected at once, with no Connecting state.
        QVERIFY(transport.Open(Com, "", 0, 9600, 1));
        QCOMPARE(transport.linkState(), LinkState::Connected);
        QCOMPARE(transport.linkTarget(), QString("COM1 (%1) 9600").arg(pair.a));

        // Stopping the pair removes the device under the open port.
        pair.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!transport.serialConnection().isOpen(), Patience);
        QCOMPARE(transport.linkState(), LinkState::Disconnected);
        QTRY_COMPARE_WITH_TIMEOUT(prompt.messages, QStringList{"Matrix serial port lost"}, Patience);
        QTest::failOnWarning(QRegularExpression(".*"));
        QVERIFY(!transport.canSend());
        transport.Send(SwitchCommand.constData(), int(SwitchCommand.size()));
        QTest::qWait(50);
        QCOMPARE(prompt.messages, QStringList{"Matrix serial port lost"});
        // Two state changes: Connected when opened, then Disconnected after the hang-up.
        QCOMPARE(states.size(), 2); // connected, then down
    }

    // ---- A line cut off by the link --------------------------------------

    // The switcher sends half a reply, the link goes down or is opened anew,
    // and the next connection starts with the rest of some other line: the
    // two halves are never joined into a reply the switcher never made.
    void partialLineDiesWithTheLink_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cut");
        QTest::newRow("TCP, the switcher closes mid-line") << "tcp" << "peer closes";
        QTest::newRow("TCP, Reconnect mid-line") << "tcp" << "reopen";
        QTest::newRow("serial, Reconnect mid-line") << "pty" << "reopen";
        QTest::newRow("serial, the line goes away mid-line") << "pty" << "peer closes";
    }

    void partialLineDiesWithTheLink()
    {
        QFETCH(QString, kind);
        QFETCH(QString, cut);
        if (kind == "pty" && !haveSocat())
            QSKIP("socat is not installed");
        StringLogSink log;
        ReplyRecorder recorder;
        // The processor parses what the link hands on. It turns replies into calls on the recorder
        // and writes each line to the log.
        ReplyProcessor processor(&recorder, &log);
        SwitcherLink transport(&processor);
        // Loss reports are off, so the cut raises no message while the link goes down.
        transport.setLossReports(false);

        TcpPeer tcp;
        QTemporaryDir dir;
        std::unique_ptr<PtyPair> pair;
        std::unique_ptr<SerialPeer> serial;
        // The switcher's end of the link as it stands now.
        std::function<QIODevice *()> far;
        if (kind == "tcp") {
            QVERIFY(transport.Open(Net, "127.0.0.1", tcp.port(), 9600, 1));
            QTRY_VERIFY_WITH_TIMEOUT(tcp.link && transport.linkState() == LinkState::Connected, Patience);
            far = [&] { return static_cast<QIODevice *>(tcp.link.data()); };
        } else {
            pair = std::make_unique<PtyPair>(dir.path());
            QVERIFY(pair->ready());
            mapComPort(2, pair->a);
            serial = std::make_unique<SerialPeer>(pair->b);
            QVERIFY(serial->open());
            QVERIFY(transport.Open(Com, "", 0, 9600, 2));
            far = [&] { return static_cast<QIODevice *>(&serial->port); };
        }

        QIODevice *before = far();
        // One whole line, then "V:00", the start of another line that never ends.
        before->write("V:005->003!\r\nV:00");
        QTRY_COMPARE_WITH_TIMEOUT(recorder.calls(), QStringList{"routeVideo(5,3)"}, Patience);
        QTest::qWait(50); // the half line is in too

        if (cut == "peer closes") {
            if (kind == "tcp") {
                tcp.link->disconnectFromHost();
            } else {
                serial->port.close();
                // The pty pair is restarted so the transport can reopen on the same device path.
                QVERIFY(pair->restart());
            }
            QTRY_COMPARE_WITH_TIMEOUT(transport.linkState(), LinkState::Disconnected, Patience);
            if (kind == "pty") {
                serial = std::make_unique<SerialPeer>(pair->b);
                QVERIFY(serial->open());
            }
        }
        // In the "reopen" rows the link is reopened without first going down.
        QVERIFY(transport.Reopen());
        QTRY_COMPARE_WITH_TIMEOUT(transport.linkState(), LinkState::Connected, Patience);
        if (kind == "tcp")
            QTRY_VERIFY_WITH_TIMEOUT(tcp.link && tcp.link != before, Patience);

        // Joined to the earlier "V:00", the first line would read "V:007->009!". Only the later
        // whole line may be parsed.
        far()->write("7->009!\r\nV:002->004!\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(log.text().contains("V:002->004!"), Patience);
        QCOMPARE(recorder.calls(), (QStringList{"routeVideo(5,3)", "routeVideo(2,4)"}));
        // The joined line must appear neither as a call nor in the log.
        QVERIFY2(!log.text().contains("V:007->009!"), qPrintable(log.text()));
    }

    // ---- Emulate mode -----------------------------------------------------

    void emulateOpensNothing()
    {
        // A serial port that would open, when socat can provide one.
        QTemporaryDir dir;
        std::unique_ptr<PtyPair> pair;
        // A pty is mapped when socat is present, so COM1 could open if Emulate tried it.
        if (haveSocat()) {
            pair = std::make_unique<PtyPair>(dir.path());
            QVERIFY(pair->ready());
            mapComPort(1, pair->a);
        }
        TcpPeer switcher;
        RecordingSink sink;
        SwitcherLink transport(&sink);

        QVERIFY(transport.Open(Emulate, "127.0.0.1", switcher.port(), 9600, 1));
        QCOMPARE(transport.switcherConnection().state(), QAbstractSocket::UnconnectedState);
        QVERIFY(!transport.serialConnection().isOpen());
        QTest::failOnWarning(QRegularExpression(".*"));
        transport.Send(SwitchCommand.constData(), int(SwitchCommand.size()));
        // The switcher peer saw no connection attempt at all.
        QVERIFY(!switcher.server.hasPendingConnections());
        QVERIFY(!switcher.link);
    }
};

QTEST_GUILESS_MAIN(TestTransport)
#include "tst_transport.moc"
