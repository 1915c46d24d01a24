// SPDX-License-Identifier: MIT
#include "sim/tcp_front.h"

#include <QTcpSocket>

TcpFront::TcpFront(SwitcherDevice &device, const FaultOptions &faults, QObject *parent)
    : QObject(parent), device(device), faults(faults)
{
    connect(&server, &QTcpServer::newConnection, this, &TcpFront::acceptConnections);
}

bool TcpFront::listen(const QHostAddress &address, quint16 port)
{
    return server.listen(address, port);
}

int TcpFront::connectionCount() const
{
    // Accepted sockets are children of the server until deleted, so a client counts from
    // acceptance until its deleteLater runs.
    return int(server.findChildren<QTcpSocket *>().size());
}

void TcpFront::acceptConnections()
{
    // One newConnection signal can stand for several waiting clients, so the loop takes
    // connections until none is pending.
    while (QTcpSocket *socket = server.nextPendingConnection()) {
        // Small replies should leave at once, and a chunk as its own segment.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto write = [socket](const QByteArray &bytes) {
            // A late answer for a client that has gone goes nowhere.
            if (socket->state() != QAbstractSocket::ConnectedState)
                return;
            socket->write(bytes);
            socket->flush();
        };
        auto drop = [socket] { socket->disconnectFromHost(); };
        // Each client gets its own session, while every session drives the one shared device.
        auto *session = new DeviceSession(device, faults, write, drop, socket);
        if (trace)
            session->setTrace(trace);
        connect(socket, &QTcpSocket::readyRead, session, [socket, session] { session->receive(socket->readAll()); });
        // Freeing the socket once it disconnects takes it out of connectionCount().
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}
