// SPDX-License-Identifier: MIT
#include "link/model_query.h"

#include <QSerialPort>

#include <algorithm>

// At 9600 the search waits 32 ticks, or 320 ms. 4800 is not a case of its own and gets the default
// of 64.
int SearchWaitTicks(int rate)
{
    switch (rate) {
    case 9600:
        return 32;
    case 19200:
        return 16;
    case 38400:
        return 8;
    case 115200:
        return 4;
    default:
        return 64;
    }
}

// 4800 falls to the default here too and gets 34 ticks.
int TestWaitTicks(int rate)
{
    switch (rate) {
    case 9600:
        return 17;
    case 19200:
        return 8;
    case 38400:
        return 4;
    case 115200:
        return 2;
    default:
        return 34;
    }
}

QString TrimmedReply(const QByteArray &bytes)
{
    // Compared as unsigned, bytes 0 to 32 count as blank, while bytes of 128 and above are kept.
    auto isBlankOrControl = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    qsizetype first = 0;
    qsizetype end = bytes.size();
    while (first < end && isBlankOrControl(bytes.at(first)))
        ++first;
    // Stopping at first leaves an all-blank answer empty.
    while (end > first && isBlankOrControl(bytes.at(end - 1)))
        --end;
    return QString::fromLatin1(bytes.mid(first, end - first));
}

QString ScannedReply(const QByteArray &bytes)
{
    // With fewer than two bytes the result is empty; "AB\r\n" gives "AB". The two dropped bytes
    // are not checked.
    return QString::fromLatin1(bytes.left(std::max<qsizetype>(0, bytes.size() - 2)));
}

bool ReplyFitsModel(const QString &reply, const QString &modelName)
{
    // Every string contains the empty string, so an empty reply is refused first.
    return !reply.isEmpty() && modelName.contains(reply, Qt::CaseSensitive);
}

QString ComDeviceText(int comPort, const QString &device)
{
    return device.isEmpty() ? QStringLiteral("COM%1 names no serial device").arg(comPort)
                            : QStringLiteral("COM%1 is %2").arg(comPort).arg(device);
}

bool OpenSwitcherPort(QSerialPort &port, const QString &device)
{
    // Closing first releases whatever device the port had open, and a failed open leaves the port
    // closed.
    port.close();
    if (device.isEmpty())
        return false;
    port.setPortName(device);
    if (port.open(QIODevice::ReadWrite))
        return true;
    port.close();
    return false;
}

void SendModelQuery(QIODevice &line)
{
    // On a serial port the driver's pending input is cleared; readAll then empties Qt's own buffer
    // on any device.
    if (auto *serial = qobject_cast<QSerialPort *>(&line))
        serial->clear(QSerialPort::Input);
    line.readAll();
    line.write(ModelQuery);
}
