#pragma once

#include "core/command_transport.h"

#include <QObject>

class QSerialPort;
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

    bool Open(int mode, const QString &ip, int netPort, int baudRate, int comPort);
    void Send(const char *bytes, int count) override;

    QTcpSocket *ClientSocket1 = nullptr;
    QTcpSocket *ClientSocket2 = nullptr;
    QSerialPort *YbCommDevice1 = nullptr;

signals:
    // The main window's ShowDevice2Status.
    void device2StatusChanged(bool connected);

private:
    ReplySink *replies;
    int mode = 1;
};
