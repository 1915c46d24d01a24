// SPDX-License-Identifier: MIT
#pragma once

// Peers on loopback for the tests that need a switcher or a second device.

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

// A switcher or second device on loopback: listens on `port` (0: any free
// one), records what arrives on its connections and keeps the latest as
// `link`. Where `answer` is set, it is handed what just arrived, and what it
// gives is written back on that connection.
class TcpPeer {
public:
    explicit TcpPeer(quint16 port = 0)
    {
        listening = server.listen(QHostAddress::LocalHost, port);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            QTcpSocket *socket = server.nextPendingConnection();
            link = socket;
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                const QByteArray bytes = socket->readAll();
                received += bytes;
                if (answer)
                    socket->write(answer(bytes));
            });
        });
    }

    quint16 port() const { return server.serverPort(); }
    QString address() const { return QString("127.0.0.1:%1").arg(port()); }

    QTcpServer server;
    bool listening = false;
    QPointer<QTcpSocket> link;
    QByteArray received;
    std::function<QByteArray(const QByteArray &arrived)> answer;
};

// A port on which nobody listens.
inline quint16 unusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// A listener on loopback that never answers a connect: its queue of
// connections waiting to be accepted holds one, never taken, and is full,
// so the system drops every further connection request unanswered and a
// connect to `port` hangs as it would for a switcher that is switched off.
class SilentPeer {
public:
    SilentPeer()
    {
        server.setListenBacklogSize(0);
        listening = server.listen(QHostAddress::LocalHost);
        server.pauseAccepting();
        filler.connectToHost(QHostAddress::LocalHost, server.serverPort());
    }

    // Once the queue is full.
    bool ready() const { return listening && filler.state() == QAbstractSocket::ConnectedState; }
    quint16 port() const { return server.serverPort(); }

    QTcpServer server;
    QTcpSocket filler;
    bool listening = false;
};
