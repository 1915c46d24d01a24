#pragma once

// Serial peers for the tests: socat pty pairs that stand for a serial line,
// the far end's port on them, and the [Ports] mapping that makes a pty a COM
// number.

#include "core/option_ini.h"
#include "core/profile_file.h"
#include "pty_pair.h"

#include <QSerialPort>
#include <QTest>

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
