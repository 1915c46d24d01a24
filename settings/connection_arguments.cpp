// SPDX-License-Identifier: MIT
#include "settings/connection_arguments.h"

#include "settings/serial_ports.h"

#include <QRegularExpression>
#include <QStringList>

QString ConnectionOptionsProblem(const ConnectionOptionsGiven &given)
{
    // Checked in this order, and only the first problem is told: --net with --com and --baud gets
    // the one-mode message, not the --baud one.
    if (given.modes() > 1)
        return QStringLiteral("Choose one of --emulate, --net and --com.");
    // Without a connection they would be dropped without a word.
    if (given.modes() == 0 && (given.series || given.model || given.baud))
        return QStringLiteral("--series, --model and --baud go with one of --emulate, --net and --com.");
    if (given.baud && !given.com)
        return QStringLiteral("--baud goes with --com.");
    if (given.series && !given.model)
        return QStringLiteral("--series names the series of --model: give --model too.");
    // Empty means the options go together.
    return {};
}

QString SerialRateList()
{
    QStringList rates;
    for (int rate : SerialRates)
        rates << QString::number(rate);
    return rates.join(", ");
}

QString ReadNetArgument(const QString &address, CommandLineConnection &connect)
{
    // Split at the last colon; no colon (-1), or one at the very start with no host, leaves ok
    // false and is refused.
    const int colon = int(address.lastIndexOf(':'));
    bool ok = false;
    const int port = colon > 0 ? address.mid(colon + 1).toInt(&ok) : 0;
    // E.g. "sw:23" gives ip "sw" and port 23; "sw:0" and "sw:x" are refused.
    if (!ok || port <= 0 || port > 65535)
        return QString("--net wants HOST:PORT, not \"%1\".").arg(address);
    // connect is written only once the value has passed, so a refused one leaves it as it was.
    connect.mode = ConnectOption::NET;
    connect.ip = address.left(colon);
    connect.netPort = port;
    return {};
}

QString ReadComArguments(const QString &port, const QString &baud, CommandLineConnection &connect)
{
    // "3", "COM3", "com3"
    static const QRegularExpression portForm(QRegularExpression::anchoredPattern("(?:COM)?([0-9]{1,9})"),
                                             QRegularExpression::CaseInsensitiveOption);
    // The whole trimmed text must match; anything else gives 0, which then goes through the same
    // range check.
    const QRegularExpressionMatch number = portForm.match(port.trimmed());
    const int comPort = number.hasMatch() ? number.captured(1).toInt() : 0;
    if (comPort < FirstComPort || comPort > LastComPort)
        return QString("--com wants a port number from %1 to %2 (3 or COM3), not \"%3\".")
            .arg(FirstComPort)
            .arg(LastComPort)
            .arg(port);
    bool rateOk = false;
    const int rate = baud.toInt(&rateOk);
    if (!rateOk || !IsSerialRate(rate))
        return QString("--baud wants one of %1, not \"%2\".").arg(SerialRateList(), baud);
    // Both values pass before connect changes.
    connect.mode = ConnectOption::COM;
    connect.comPort = comPort;
    connect.baudRate = rate;
    return {};
}
