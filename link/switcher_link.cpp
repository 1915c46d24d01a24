// SPDX-License-Identifier: MIT
#include "link/switcher_link.h"

#include "base/user_prompt.h"
#include "link/reply_sink.h"
#include "settings/option_ini.h"
#include "settings/serial_ports.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <utility>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

SwitcherLink::SwitcherLink(ReplySink *replies, QObject *parent)
    : QObject(parent),
      switcherSocket(new QTcpSocket(this)),
      secondDeviceSocket(new QTcpSocket(this)),
      serialPort(new QSerialPort(this)),
      replies(replies),
      connectTimer(new QTimer(this))
{
    // Named, so that a test can reach one as a child of the link.
    switcherSocket->setObjectName(QStringLiteral("switcherSocket"));
    secondDeviceSocket->setObjectName(QStringLiteral("secondDeviceSocket"));
    serialPort->setObjectName(QStringLiteral("serialPort"));
    connectTimer->setSingleShot(true);
    connect(connectTimer, &QTimer::timeout, this, &SwitcherLink::giveUpConnecting);
    serialPort->setBaudRate(QSerialPort::Baud9600);
    PrepareSwitcherPort(*serialPort);

    connect(switcherSocket, &QTcpSocket::readyRead, this, &SwitcherLink::readSwitcherSocket);
    connect(switcherSocket, &QTcpSocket::connected, this, &SwitcherLink::switcherSocketConnected);
    connect(switcherSocket, &QTcpSocket::disconnected, this, &SwitcherLink::switcherSocketDisconnected);
    connect(switcherSocket, &QTcpSocket::errorOccurred, this, &SwitcherLink::switcherSocketFailed);
    connect(serialPort, &QSerialPort::readyRead, this, &SwitcherLink::readSerialPort);
    connect(serialPort, &QSerialPort::errorOccurred, this, &SwitcherLink::serialPortFailed);
    connect(secondDeviceSocket, &QTcpSocket::connected, this, &SwitcherLink::secondDeviceConnected);
    connect(secondDeviceSocket, &QTcpSocket::disconnected, this, &SwitcherLink::secondDeviceDisconnected);
    connect(secondDeviceSocket, &QTcpSocket::errorOccurred, this, &SwitcherLink::secondDeviceFailed);
    connect(switcherSocket, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
        if (state != QAbstractSocket::HostLookupState && state != QAbstractSocket::ConnectingState)
            connectTimer->stop();
        followLinkState();
    });
}

SwitcherLink::~SwitcherLink()
{
    // Closing on the way out is not news for anybody.
    switcherSocket->disconnect(this);
    secondDeviceSocket->disconnect(this);
    serialPort->disconnect(this);
    switcherSocket->abort();
    secondDeviceSocket->abort();
    serialPort->close();
}

bool SwitcherLink::Open(ConnectOption::Mode mode, const QString &ip, int netPort, int baudRate, int comPort)
{
    // Whatever happens below, the status bar learns how the link stands
    // afterwards, not the steps on the way.
    opening = true;
    everOpened = true;
    const auto follow = qScopeGuard([this] {
        opening = false;
        followLinkState(true);
    });
    openedNetPort = netPort;
    openedBaudRate = baudRate;
    openedComPort = comPort;
    switcherAddress = ip;
    switcherPort = netPort > 0 && netPort <= 65535 ? quint16(netPort) : 0;
    // Looking the serial ports up takes a while; only a serial link needs it.
    const QString device = mode == ConnectOption::COM ? resolveSerialDevice(comPort) : QString();
    serialPort->setPortName(device);
    openError.clear();
    problem.clear();
    dropPartialLine();
    if (IsSerialRate(baudRate))
        serialPort->setBaudRate(baudRate);

    this->mode = mode;
    switch (mode) {
    case ConnectOption::NET:
        closeSerialPort();
        closeSwitcherSocket();
        // A port number that does not fit would reach some other port.
        if (switcherPort == 0) {
            openError = QStringLiteral("%1, TCP port %2: a TCP port is a number from 1 to 65535.").arg(ip).arg(netPort);
            return false;
        }
        connectTimeoutSeconds = OptionIni::connectTimeout();
        switcherSocket->connectToHost(switcherAddress, switcherPort);
        if (switcherSocket->state() == QAbstractSocket::HostLookupState ||
            switcherSocket->state() == QAbstractSocket::ConnectingState)
            connectTimer->start(connectTimeoutSeconds * 1000);
        return true;
    case ConnectOption::COM:
        closeSwitcherSocket();
        closeSerialPort();
        // Both links are closed at this point, also when the port will not open.
        if (!device.isEmpty() && serialPort->open(QIODevice::ReadWrite)) {
            lastHeard.start();
            return true;
        }
        openError = describeSerialOpenFailure(comPort, device, serialPort->error(), serialPort->errorString(),
                                              QFileInfo(device).isReadable() && QFileInfo(device).isWritable());
        return false;
    default:
        // The emulator answers in-process; a connection left from before would only add noise.
        closeSwitcherSocket();
        closeSerialPort();
        return true;
    }
}

void SwitcherLink::Send(const char *bytes, int count)
{
    if (!bytes || count <= 0)
        return;
    switch (mode) {
    case ConnectOption::NET:
        // A socket still connecting would keep the bytes and send them in a
        // burst once up; they are dropped, as for a link that is down.
        if (switcherSocket->state() != QAbstractSocket::ConnectedState)
            return;
        switcherSocket->write(bytes, count);
        if (secondDeviceSocket->state() == QAbstractSocket::ConnectedState)
            secondDeviceSocket->write(bytes, count);
        break;
    case ConnectOption::COM:
        if (serialPort->isOpen())
            serialPort->write(bytes, count);
        break;
    default:
        break;
    }
}

bool SwitcherLink::canSend() const
{
    return (mode == ConnectOption::NET || mode == ConnectOption::COM) && linkState() == LinkState::Connected;
}

bool SwitcherLink::Reopen()
{
    return Open(mode, switcherAddress, openedNetPort, openedBaudRate, openedComPort);
}

LinkState SwitcherLink::linkState() const
{
    switch (mode) {
    case ConnectOption::NET:
        switch (switcherSocket->state()) {
        case QAbstractSocket::ConnectedState:
            return LinkState::Connected;
        case QAbstractSocket::HostLookupState:
        case QAbstractSocket::ConnectingState:
            return LinkState::Connecting;
        default:
            return LinkState::Disconnected;
        }
    case ConnectOption::COM:
        return serialPort->isOpen() ? LinkState::Connected : LinkState::Disconnected;
    case ConnectOption::Emulate:
        return LinkState::Connected;
    default:
        return LinkState::Disconnected;
    }
}

QString SwitcherLink::linkTarget() const
{
    return LinkTargetText(mode, switcherAddress, openedNetPort, openedComPort, serialPort->portName(),
                          serialPort->baudRate());
}

bool SwitcherLink::connectDevice2(const QString &ip, int port)
{
    // A dotted address only: a name would go out to be looked up.
    QHostAddress address;
    if (!address.setAddress(ip) || address.protocol() != QAbstractSocket::IPv4Protocol || port < 0 || port > 65535)
        return false;
    secondDeviceSocket->connectToHost(address, quint16(port));
    return true;
}

void SwitcherLink::closeDevice2()
{
    secondDeviceSocket->disconnectFromHost();
}

bool SwitcherLink::device2Active() const
{
    return secondDeviceSocket->state() != QAbstractSocket::UnconnectedState;
}

void SwitcherLink::readSwitcherSocket()
{
    deliverAll(switcherSocket);
}

void SwitcherLink::readSerialPort()
{
    deliverAll(serialPort);
}

// One notification may stand for many chunks: read until nothing is left.
void SwitcherLink::deliverAll(QIODevice *device)
{
    // A notification during a reply's own handling leaves its bytes to the
    // loop already running, so they reach the sink in order.
    if (delivering)
        return;
    delivering = true;
    const auto done = qScopeGuard([this] { delivering = false; });
    for (;;) {
        const qint64 count = device->read(rxBuffer.data(), qint64(rxBuffer.size()));
        if (count <= 0)
            break;
        receivedBytes += count;
        lastHeard.start();
        if (replies)
            replies->Append(rxBuffer.data(), int(count));
    }
}

void SwitcherLink::giveUpSilentLink(bool tell)
{
    if (linkState() != LinkState::Connected)
        return;
    switch (mode) {
    case ConnectOption::NET:
        // Our own abort: the loss is told below, with the reason.
        switcherConnected = false;
        problem = NoAnswerReason;
        emit linkProblemChanged(problem);
        closeSwitcherSocket();
        reportLoss(QStringLiteral("Matrix network disconnect"), tell);
        break;
    case ConnectOption::COM:
        problem = NoAnswerReason;
        emit linkProblemChanged(problem);
        closeSerialPort();
        reportLoss(QStringLiteral("Matrix serial port lost"), tell);
        break;
    default:
        break;
    }
}

void SwitcherLink::startKeepAlive()
{
    if (keepAliveSeconds <= 0)
        return;
    switcherSocket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    // The system's own timings wait two hours before the first probe.
    const int fd = int(switcherSocket->socketDescriptor());
    const int idle = keepAliveSeconds;
    const int interval = std::max(1, keepAliveSeconds / 3);
    const int probes = 3;
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
}

void SwitcherLink::switcherSocketConnected()
{
    switcherConnected = true;
    problem.clear();
    lastHeard.start();
    startKeepAlive();
}

void SwitcherLink::switcherSocketDisconnected()
{
    // Whole lines that came before the close still count; a line cut off by it does not.
    if (switcherSocket->isOpen())
        deliverAll(switcherSocket);
    dropPartialLine();
    if (!switcherConnected)
        return;
    switcherConnected = false;
    reportLoss(QStringLiteral("Matrix network disconnect"));
}

void SwitcherLink::switcherSocketFailed(QAbstractSocket::SocketError error)
{
    // A switcher that cannot be reached gets no message box, only its reason
    // in the status bar; commands are dropped.
    const QString place = QStringLiteral("%1:%2").arg(switcherAddress).arg(switcherPort);
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        problem = QStringLiteral("%1 refused the connection").arg(place);
        break;
    case QAbstractSocket::RemoteHostClosedError:
        problem = QStringLiteral("%1 closed the connection").arg(place);
        break;
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::NetworkError:
        // Keep-alive found nobody at the far end of a link that was up.
        problem = switcherConnected ? NoAnswerReason : switcherSocket->errorString();
        break;
    default:
        problem = switcherSocket->errorString();
        break;
    }
    emit linkProblemChanged(problem);
}

void SwitcherLink::giveUpConnecting()
{
    if (linkState() != LinkState::Connecting)
        return;
    problem = QStringLiteral("no answer from %1:%2 within %3 s")
                  .arg(switcherAddress)
                  .arg(switcherPort)
                  .arg(connectTimeoutSeconds);
    emit linkProblemChanged(problem);
    // Signals the link down, and so the keeper's next try.
    switcherSocket->abort();
}

void SwitcherLink::serialPortFailed(QSerialPort::SerialPortError error)
{
    // A port that went away (adapter unplugged, peer hung up) keeps failing
    // every read and would spin the event loop; like a lost TCP link it
    // stays down, and is reported once.
    if ((error == QSerialPort::ReadError || error == QSerialPort::ResourceError) && serialPort->isOpen()) {
        closeSerialPort();
        if (mode == ConnectOption::COM)
            reportLoss(QStringLiteral("Matrix serial port lost"));
    }
}

void SwitcherLink::reportLoss(const QString &report, bool tell)
{
    const bool shown = lossReports && tell;
    emit linkLost(report);
    // Shown once the notification has returned: nothing of the prompt's
    // runs inside the socket's or port's signal.
    if (shown) {
        pendingLossNotice = report;
        QTimer::singleShot(0, this, &SwitcherLink::showLossNotice);
    }
}

void SwitcherLink::showLossNotice()
{
    // A link that is back already has nothing left to tell.
    if (pendingLossNotice.isEmpty())
        return;
    shownLossNotice = std::exchange(pendingLossNotice, QString());
    UserPrompt::instance().showNotice(shownLossNotice);
}

void SwitcherLink::closeLossNotice()
{
    pendingLossNotice.clear();
    if (!shownLossNotice.isEmpty())
        UserPrompt::instance().closeNotice(std::exchange(shownLossNotice, QString()));
}

void SwitcherLink::followLinkState(bool afterOpen)
{
    const LinkState state = linkState();
    if (opening || (state == shownState && !afterOpen))
        return;
    shownState = state;
    // A loss message under a working link would be untrue.
    if (state == LinkState::Connected)
        closeLossNotice();
    emit linkStateChanged(state);
}

void SwitcherLink::secondDeviceConnected()
{
    emit device2StatusChanged(secondDeviceSocket->state() == QAbstractSocket::ConnectedState);
}

void SwitcherLink::secondDeviceDisconnected()
{
    emit device2StatusChanged(false);
}

void SwitcherLink::secondDeviceFailed(QAbstractSocket::SocketError)
{
    emit device2StatusChanged(false);
}

void SwitcherLink::closeSwitcherSocket()
{
    // Our own close is not the switcher going away.
    switcherConnected = false;
    connectTimer->stop();
    switcherSocket->abort();
    dropPartialLine();
}

void SwitcherLink::closeSerialPort()
{
    if (serialPort->isOpen())
        serialPort->close();
    dropPartialLine();
    followLinkState();
}

void SwitcherLink::dropPartialLine()
{
    if (replies)
        replies->dropPartialLine();
}
