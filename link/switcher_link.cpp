#include "link/switcher_link.h"

#include "settings/option_ini.h"
#include "link/reply_sink.h"
#include "settings/serial_ports.h"
#include "base/user_prompt.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

namespace {

enum Mode { Net = 0, Com = 1, Emulate = 2 };

} // namespace

SwitcherLink::SwitcherLink(ReplySink *replies, QObject *parent)
    : QObject(parent),
      ClientSocket1(new QTcpSocket(this)),
      ClientSocket2(new QTcpSocket(this)),
      YbCommDevice1(new QSerialPort(this)),
      replies(replies),
      connectTimer(new QTimer(this))
{
    connectTimer->setSingleShot(true);
    connect(connectTimer, &QTimer::timeout, this, &SwitcherLink::giveUpConnecting);
    YbCommDevice1->setBaudRate(QSerialPort::Baud9600);
    PrepareSwitcherPort(*YbCommDevice1);

    connect(ClientSocket1, &QTcpSocket::readyRead, this, &SwitcherLink::ClientSocket1Read);
    connect(ClientSocket1, &QTcpSocket::connected, this, &SwitcherLink::ClientSocket1Connect);
    connect(ClientSocket1, &QTcpSocket::disconnected, this, &SwitcherLink::ClientSocket1Disconnect);
    connect(ClientSocket1, &QTcpSocket::errorOccurred, this, &SwitcherLink::ClientSocket1Error);
    connect(YbCommDevice1, &QSerialPort::readyRead, this, &SwitcherLink::YbCommDevice1CommNotify);
    connect(YbCommDevice1, &QSerialPort::errorOccurred, this, &SwitcherLink::YbCommDevice1Error);
    connect(ClientSocket2, &QTcpSocket::connected, this, &SwitcherLink::ClientSocket2Connect);
    connect(ClientSocket2, &QTcpSocket::disconnected, this, &SwitcherLink::ClientSocket2Disconnect);
    connect(ClientSocket2, &QTcpSocket::errorOccurred, this, &SwitcherLink::ClientSocket2Error);
    connect(ClientSocket1, &QTcpSocket::stateChanged, this, [this](QAbstractSocket::SocketState state) {
        if (state != QAbstractSocket::HostLookupState && state != QAbstractSocket::ConnectingState)
            connectTimer->stop();
        followLinkState();
    });
}

SwitcherLink::~SwitcherLink()
{
    // Closing on the way out is not news for anybody.
    ClientSocket1->disconnect(this);
    ClientSocket2->disconnect(this);
    YbCommDevice1->disconnect(this);
    ClientSocket1->abort();
    ClientSocket2->abort();
    YbCommDevice1->close();
}

bool SwitcherLink::Open(int mode, const QString &ip, int netPort, int baudRate, int comPort)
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
    const QString device = resolveSerialDevice(comPort);
    YbCommDevice1->setPortName(device);
    openError.clear();
    problem.clear();
    if (IsSerialRate(baudRate))
        YbCommDevice1->setBaudRate(baudRate);

    this->mode = mode;
    switch (mode) {
    case Net:
        closeSerialPort();
        closeSwitcherSocket();
        // A port number that does not fit would reach some other port.
        if (switcherPort == 0) {
            openError = QStringLiteral("%1, TCP port %2: a TCP port is a number from 1 to 65535.").arg(ip).arg(netPort);
            return false;
        }
        connectTimeoutSeconds = OptionIni::connectTimeout();
        ClientSocket1->connectToHost(switcherAddress, switcherPort);
        if (ClientSocket1->state() == QAbstractSocket::HostLookupState
            || ClientSocket1->state() == QAbstractSocket::ConnectingState)
            connectTimer->start(connectTimeoutSeconds * 1000);
        return true;
    case Com:
        closeSwitcherSocket();
        closeSerialPort();
        // Both links are closed at this point, also when the port will not open.
        if (!device.isEmpty() && YbCommDevice1->open(QIODevice::ReadWrite))
            return true;
        openError = describeSerialOpenFailure(comPort, device, YbCommDevice1->error(), YbCommDevice1->errorString(),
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
    case Net:
        // A socket still connecting would keep the bytes and send them in a
        // burst once up; they are dropped, as for a link that is down.
        if (ClientSocket1->state() != QAbstractSocket::ConnectedState)
            return;
        ClientSocket1->write(bytes, count);
        if (ClientSocket2->state() == QAbstractSocket::ConnectedState)
            ClientSocket2->write(bytes, count);
        break;
    case Com:
        if (YbCommDevice1->isOpen())
            YbCommDevice1->write(bytes, count);
        break;
    default:
        break;
    }
}

bool SwitcherLink::canSend() const
{
    return (mode == Net || mode == Com) && linkState() == LinkState::Connected;
}

bool SwitcherLink::Reopen()
{
    return Open(mode, switcherAddress, openedNetPort, openedBaudRate, openedComPort);
}

LinkState SwitcherLink::linkState() const
{
    switch (mode) {
    case Net:
        switch (ClientSocket1->state()) {
        case QAbstractSocket::ConnectedState:
            return LinkState::Connected;
        case QAbstractSocket::HostLookupState:
        case QAbstractSocket::ConnectingState:
            return LinkState::Connecting;
        default:
            return LinkState::Disconnected;
        }
    case Com:
        return YbCommDevice1->isOpen() ? LinkState::Connected : LinkState::Disconnected;
    case Emulate:
        return LinkState::Connected;
    default:
        return LinkState::Disconnected;
    }
}

QString SwitcherLink::linkTarget() const
{
    return LinkTargetText(mode, switcherAddress, openedNetPort, openedComPort, YbCommDevice1->portName(),
                          YbCommDevice1->baudRate());
}

bool SwitcherLink::connectDevice2(const QString &ip, int port)
{
    // A dotted address only: a name would go out to be looked up.
    QHostAddress address;
    if (!address.setAddress(ip) || address.protocol() != QAbstractSocket::IPv4Protocol || port < 0
        || port > 65535)
        return false;
    ClientSocket2->connectToHost(address, quint16(port));
    return true;
}

void SwitcherLink::closeDevice2()
{
    ClientSocket2->disconnectFromHost();
}

bool SwitcherLink::device2Active() const
{
    return ClientSocket2->state() != QAbstractSocket::UnconnectedState;
}

void SwitcherLink::ClientSocket1Read()
{
    deliverAll(ClientSocket1);
}

void SwitcherLink::YbCommDevice1CommNotify()
{
    deliverAll(YbCommDevice1);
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
        if (replies)
            replies->Append(rxBuffer.data(), int(count));
    }
}

void SwitcherLink::ClientSocket1Connect()
{
    switcherConnected = true;
    problem.clear();
}

void SwitcherLink::ClientSocket1Disconnect()
{
    if (!switcherConnected)
        return;
    switcherConnected = false;
    reportLoss(QStringLiteral("Matrix network disconnect"));
}

void SwitcherLink::ClientSocket1Error(QAbstractSocket::SocketError error)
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
    default:
        problem = ClientSocket1->errorString();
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
    ClientSocket1->abort();
}

void SwitcherLink::YbCommDevice1Error(QSerialPort::SerialPortError error)
{
    // A port that went away (adapter unplugged, peer hung up) keeps failing
    // every read and would spin the event loop; like a lost TCP link it
    // stays down, and is reported once.
    if ((error == QSerialPort::ReadError || error == QSerialPort::ResourceError) && YbCommDevice1->isOpen()) {
        closeSerialPort();
        if (mode == Com)
            reportLoss(QStringLiteral("Matrix serial port lost"));
    }
}

void SwitcherLink::reportLoss(const QString &report)
{
    const bool shown = lossReports;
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

void SwitcherLink::ClientSocket2Connect()
{
    emit device2StatusChanged(ClientSocket2->state() == QAbstractSocket::ConnectedState);
}

void SwitcherLink::ClientSocket2Disconnect()
{
    emit device2StatusChanged(false);
}

void SwitcherLink::ClientSocket2Error(QAbstractSocket::SocketError)
{
    emit device2StatusChanged(false);
}

void SwitcherLink::closeSwitcherSocket()
{
    // Our own close is not the switcher going away.
    switcherConnected = false;
    connectTimer->stop();
    ClientSocket1->abort();
}

void SwitcherLink::closeSerialPort()
{
    if (YbCommDevice1->isOpen())
        YbCommDevice1->close();
    followLinkState();
}
