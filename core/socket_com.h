#pragma once

#include "core/command_transport.h"

#include <QAbstractSocket>
#include <QObject>
#include <QSerialPort>

#include <array>

class QTcpSocket;
class ReplySink;

// The transport: one connection to the switcher (TCP or serial port, nothing
// in Emulate mode) and an optional second TCP device that gets a copy of
// everything sent in NET mode. Never shown.
class TSocket_Com : public QObject, public CommandTransport {
    Q_OBJECT
public:
    explicit TSocket_Com(ReplySink *replies, QObject *parent = nullptr);
    ~TSocket_Com() override;

    // Starts the connection of the given mode (0 NET, 1 COM, 2 Emulate).
    // NET only starts connecting, so it succeeds even when nobody listens;
    // COM fails when the port cannot be opened, leaving everything closed.
    bool Open(int mode, const QString &ip, int netPort, int baudRate, int comPort);
    // Why the last Open failed: what was tried and the system's reason; empty
    // after an Open that succeeded.
    QString lastOpenError() const { return openError; }
    // Best effort: bytes for a connection that is not up are dropped.
    void Send(const char *bytes, int count) override;

    // The second device, driven by its page. Connecting only starts: the
    // outcome arrives as device2StatusChanged. False, with nothing started,
    // when the address is not a dotted IPv4 address or the port not a TCP port.
    bool connectDevice2(const QString &ip, int port);
    void closeDevice2();
    // Connecting or connected.
    bool device2Active() const;

    QTcpSocket *ClientSocket1 = nullptr;
    QTcpSocket *ClientSocket2 = nullptr;
    QSerialPort *YbCommDevice1 = nullptr;

    static constexpr int ReadChunk = 1024;

signals:
    // The main window's ShowDevice2Status.
    void device2StatusChanged(bool connected);

private:
    void ClientSocket1Read();
    void ClientSocket1Connect();
    void ClientSocket1Disconnect();
    void ClientSocket1Error(QAbstractSocket::SocketError error);
    void YbCommDevice1CommNotify();
    void YbCommDevice1Error(QSerialPort::SerialPortError error);
    void ClientSocket2Connect();
    void ClientSocket2Disconnect();
    void ClientSocket2Error(QAbstractSocket::SocketError error);

    void deliverAll(QIODevice *device);
    void closeSwitcherSocket();
    void closeSerialPort();

    ReplySink *replies;
    int mode = 1;
    // The bytes of the last read.
    std::array<char, ReadChunk> rxBuffer{};
    QString switcherAddress;
    QString openError;
    quint16 switcherPort = 0;
    // Only a connection that was up can be lost; a refused one says nothing.
    bool switcherConnected = false;
    bool delivering = false;
};
