#pragma once

// Peers on loopback for the tests that need a switcher or a second device.

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A switcher or second device on loopback: accepts one connection and
// records what arrives on it.
class TcpPeer {
public:
    TcpPeer()
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            link = server.nextPendingConnection();
            QObject::connect(link, &QTcpSocket::readyRead, link, [this] { received += link->readAll(); });
        });
    }

    quint16 port() const { return server.serverPort(); }

    QTcpServer server;
    QPointer<QTcpSocket> link;
    QByteArray received;
};

// A port on which nobody listens.
inline quint16 unusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}
