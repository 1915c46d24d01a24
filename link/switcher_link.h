// SPDX-License-Identifier: MIT
#pragma once

#include "link/command_transport.h"
#include "link/link_status.h"

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>

#include <array>

class QTcpSocket;
class QTimer;
class ReplySink;

// The transport: one connection to the switcher (TCP or serial port, nothing
// in Emulate mode) and an optional second TCP device that gets a copy of
// everything sent in NET mode. Never shown.
class SwitcherLink : public QObject, public CommandTransport {
    Q_OBJECT
public:
    explicit SwitcherLink(ReplySink *replies, QObject *parent = nullptr);
    ~SwitcherLink() override;

    // Starts the connection of the given mode (0 NET, 1 COM, 2 Emulate).
    // NET only starts connecting, so it succeeds even when nobody listens;
    // COM fails when the port cannot be opened, leaving everything closed.
    bool Open(ConnectOption::Mode mode, const QString &ip, int netPort, int baudRate, int comPort);
    // Why the last Open failed: what was tried and the system's reason; empty
    // after an Open that succeeded.
    QString lastOpenError() const { return openError; }
    // Best effort: bytes for a connection that is not up are dropped,
    // also while a TCP connection is still being made.
    void Send(const char *bytes, int count) override;
    bool canSend() const override;

    // Opens again what the last Open opened (closing it first); false as Open.
    bool Reopen();
    // Emulate counts as connected; before any Open the link is down.
    LinkState linkState() const;
    // The last Open's mode and target as the status bar shows them.
    int linkMode() const { return mode; }
    bool wasOpened() const { return everOpened; }
    QString linkTarget() const;
    // Why the link is down, for the status bar: "no answer from
    // 10.0.0.20:4001 within 5 s", "127.0.0.1:4001 refused the connection";
    // empty while the link is up or being opened, or when nothing is known.
    QString linkProblem() const { return problem; }
    // Whether a lost link is told to the operator with a notice, taken down
    // again when the link is back; it is signalled as linkLost either way.
    void setLossReports(bool shown) { lossReports = shown; }

    // Seconds of silence after which the system's TCP keep-alive starts
    // probing a connection, so a switcher gone behind a pulled cable is found
    // even when nobody talks; 0 leaves keep-alive off. For the next connect.
    void setKeepAliveSeconds(int seconds) { keepAliveSeconds = seconds; }
    // Milliseconds since the switcher last sent anything or the link came
    // up, -1 before either; how the idle check knows the link is alive.
    qint64 silentForMs() const { return lastHeard.isValid() ? lastHeard.elapsed() : -1; }
    // Bytes received since the start.
    qint64 bytesReceived() const { return receivedBytes; }
    // The switcher left a question unanswered: the link is taken down as a
    // loss, with the reason NoAnswerReason; the notice is shown only where
    // `tell` is set (a switcher that stays mute is told once, not at every
    // reconnect). Nothing happens while the link is not up.
    void giveUpSilentLink(bool tell);
    static inline const QString NoAnswerReason = QStringLiteral("no answer from the switcher");

    // The second device, driven by its page. Connecting only starts: the
    // outcome arrives as device2StatusChanged. False, with nothing started,
    // when the address is not a dotted IPv4 address or the port not a TCP port.
    bool connectDevice2(const QString &ip, int port);
    void closeDevice2();
    // Connecting or connected.
    bool device2Active() const;

    // The connections as they stand, to read (state, rate) and to watch.
    const QTcpSocket &switcherConnection() const { return *switcherSocket; }
    const QTcpSocket &secondDeviceConnection() const { return *secondDeviceSocket; }
    const QSerialPort &serialConnection() const { return *serialPort; }

    static constexpr int ReadChunk = 1024;

signals:
    // The main window's ShowDevice2Status.
    void device2StatusChanged(bool connected);
    // How the link stands: at each change, and after every Open.
    void linkStateChanged(LinkState state);
    // A link that was up went down; report is the message for the operator.
    void linkLost(const QString &report);
    // linkProblem() has a new text; the system tells why a connect failed
    // only after the link's state has changed.
    void linkProblemChanged(const QString &problem);

private:
    QTcpSocket *switcherSocket = nullptr;
    QTcpSocket *secondDeviceSocket = nullptr;
    QSerialPort *serialPort = nullptr;

    void readSwitcherSocket();
    void switcherSocketConnected();
    void switcherSocketDisconnected();
    void switcherSocketFailed(QAbstractSocket::SocketError error);
    void readSerialPort();
    void serialPortFailed(QSerialPort::SerialPortError error);
    void secondDeviceConnected();
    void secondDeviceDisconnected();
    void secondDeviceFailed(QAbstractSocket::SocketError error);

    void deliverAll(QIODevice *device);
    void closeSwitcherSocket();
    void closeSerialPort();
    void dropPartialLine();
    void giveUpConnecting();
    void reportLoss(const QString &report, bool tell = true);
    void startKeepAlive();
    void showLossNotice();
    void closeLossNotice();
    // Signals the state when it changed, and always once an Open has settled.
    void followLinkState(bool afterOpen = false);

    ReplySink *replies;
    ConnectOption::Mode mode = ConnectOption::COM;
    // The bytes of the last read.
    std::array<char, ReadChunk> rxBuffer{};
    QString switcherAddress;
    QString openError;
    QString problem;
    // A TCP connect nobody answers would wait for the system's own give-up,
    // a minute or two; this ends it sooner.
    QTimer *connectTimer = nullptr;
    int connectTimeoutSeconds = 0;
    int keepAliveSeconds = 0;
    qint64 receivedBytes = 0;
    QElapsedTimer lastHeard; // restarted at each read and when the link comes up
    // The loss waiting to be told, and the one whose notice is up.
    QString pendingLossNotice;
    QString shownLossNotice;
    quint16 switcherPort = 0;
    // What the last Open was given, for Reopen.
    int openedNetPort = 0;
    int openedBaudRate = 0;
    int openedComPort = 0;
    LinkState shownState = LinkState::Disconnected;
    bool lossReports = true;
    bool opening = false;
    bool everOpened = false;
    // Only a connection that was up can be lost; a refused one says nothing.
    bool switcherConnected = false;
    bool delivering = false;
};
