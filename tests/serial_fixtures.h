// SPDX-License-Identifier: MIT
#pragma once

// Serial peers for the tests: socat pty pairs that stand for a serial line,
// the far end's port on them, and the [Ports] mapping that makes a pty a COM
// number.

#include "pty_pair.h"
#include "settings/option_ini.h"
#include "settings/profile_file.h"

#include <QFile>
#include <QSerialPort>
#include <QTest>

#include <sys/ioctl.h>

#include <functional>

// The switcher's end of a serial line.
class SerialPeer {
public:
    explicit SerialPeer(const QString &device) : port(device)
    {
        QObject::connect(&port, &QSerialPort::readyRead, &port, [this] { received += port.readAll(); });
    }
    bool open() { return port.open(QIODevice::ReadWrite); }

    QSerialPort port;
    QByteArray received;
};

// A switcher's end that answers each model query "/*Type;" with what
// `answer` gives (nothing: it stays silent). Ptys carry no rate, so a test
// that wants a switcher fixed to one rate lets `answer` look at the rate the
// console's port is set to.
class ModelQueryPeer {
public:
    explicit ModelQueryPeer(const QString &device) : port(device)
    {
        QObject::connect(&port, &QSerialPort::readyRead, &port, [this] { readQueries(); });
    }
    bool open() { return port.open(QIODevice::ReadWrite); }

    std::function<QByteArray()> answer;
    int queries = 0;
    QSerialPort port;

private:
    void readQueries()
    {
        pending += port.readAll();
        static const QByteArray query("/*Type;");
        for (qsizetype at = pending.indexOf(query); at >= 0; at = pending.indexOf(query)) {
            pending.remove(0, at + query.size());
            ++queries;
            const QByteArray reply = answer ? answer() : QByteArray();
            if (!reply.isEmpty())
                port.write(reply);
        }
    }

    QByteArray pending;
};

inline void mapComPort(int comPort, const QString &device)
{
    ProfileFile(OptionIni::path()).write("Ports", QString("COM%1").arg(comPort), device);
}

// COM n on a pty pair, with the switcher's end answering model queries.
class SerialLine {
public:
    SerialLine(const QString &dir, int comPort)
        : comPort(comPort), pair(dir, QString("com%1").arg(comPort), QString("peer%1").arg(comPort)), peer(pair.b)
    {
    }
    // The pair up, the switcher's end open, and the COM number mapped to the console's end.
    bool ready()
    {
        if (!pair.ready() || !peer.open())
            return false;
        mapComPort(comPort, pair.a);
        return true;
    }
    // Bytes waiting at the console's end, not yet read by anybody.
    int waitingAtConsole() const
    {
        QFile end(pair.a);
        int count = 0;
        if (end.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            ::ioctl(end.handle(), FIONREAD, &count);
        return count;
    }

    int comPort;
    PtyPair pair;
    ModelQueryPeer peer;
};
