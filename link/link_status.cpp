// SPDX-License-Identifier: MIT
#include "link/link_status.h"

#include "catalogue/matrix_option.h"

// Any mode other than NET and COM, whatever its value, is shown as "Emulate".
QString LinkTargetText(ConnectOption::Mode mode, const QString &ip, int netPort, int comPort,
                       const QString &serialDevice, int baudRate)
{
    switch (mode) {
    case ConnectOption::NET:
        return QStringLiteral("NET %1:%2").arg(ip).arg(netPort);
    case ConnectOption::COM:
        // Each arg fills the lowest-numbered marker still open, so the port goes into %1, the
        // device into %2 and the rate into %3.
        return QStringLiteral("COM%1 (%2) %3")
            .arg(comPort)
            .arg(serialDevice.isEmpty() ? QStringLiteral("no device") : serialDevice)
            .arg(baudRate);
    default:
        return QStringLiteral("Emulate");
    }
}

QString LinkStateText(LinkState state, qint64 nextTryMs)
{
    switch (state) {
    case LinkState::Connected:
        return QStringLiteral("connected");
    case LinkState::Connecting:
        return QStringLiteral("connecting");
    case LinkState::Disconnected:
        break;
    }
    // Any negative value, not only -1, means no try is waiting.
    if (nextTryMs < 0)
        return QStringLiteral("disconnected");
    // Rounds up: 1 ms and 1000 ms both show 1 s, 1001 ms shows 2 s, and 0 ms shows 0 s.
    return QStringLiteral("disconnected, next try in %1 s").arg((nextTryMs + 999) / 1000);
}

QColor LinkStateColour(LinkState state)
{
    switch (state) {
    case LinkState::Connected:
        return QColor(0, 160, 0);
    case LinkState::Connecting:
        return QColor(230, 160, 0);
    case LinkState::Disconnected:
        break;
    }
    // Disconnected leaves the switch and gets red; so would a value outside the three cases.
    return QColor(210, 0, 0);
}

QString LinkCountsText(qint64 linesReceived, qint64 commandsSent)
{
    // Only exactly 1 takes the singular; 0 reads "0 lines received".
    return QStringLiteral("%1 %2 received, %3 %4 sent")
        .arg(linesReceived)
        .arg(linesReceived == 1 ? QStringLiteral("line") : QStringLiteral("lines"))
        .arg(commandsSent)
        .arg(commandsSent == 1 ? QStringLiteral("command") : QStringLiteral("commands"));
}
