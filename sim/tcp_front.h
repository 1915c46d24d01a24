// SPDX-License-Identifier: MIT
#pragma once

#include "sim/device_session.h"
#include "sim/reply_pacer.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

class SwitcherDevice;

// The device on a TCP port: any number of consoles and scripts at once, each
// with its own conversation, all on the one device state.
class TcpFront : public QObject {
public:
    TcpFront(SwitcherDevice &device, const FaultOptions &faults, QObject *parent = nullptr);

    // Port 0 takes any free port; serverPort() tells which.
    bool listen(const QHostAddress &address, quint16 port);
    QString errorString() const { return server.errorString(); }
    QHostAddress serverAddress() const { return server.serverAddress(); }
    quint16 serverPort() const { return server.serverPort(); }
    int connectionCount() const;
    void setTrace(DeviceSession::Trace trace) { this->trace = std::move(trace); }

private:
    void acceptConnections();

    SwitcherDevice &device;
    FaultOptions faults;
    QTcpServer server;
    DeviceSession::Trace trace;
};
