// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/matrix_option.h"

#include <QColor>
#include <QString>

// How the link to the switcher stands, as the status bar shows it.
enum class LinkState { Disconnected, Connecting, Connected };

// Where the console talks to: "NET 10.0.0.20:4001", "COM3 (/dev/ttyUSB0)
// 9600", "Emulate". serialDevice is what COM n stands for, empty when nothing.
QString LinkTargetText(ConnectOption::Mode mode, const QString &ip, int netPort, int comPort,
                       const QString &serialDevice, int baudRate);

// "connected", "connecting", "disconnected"; while an automatic try is
// waiting, "disconnected, next try in N s" (nextTryMs rounded up; -1: none).
QString LinkStateText(LinkState state, qint64 nextTryMs = -1);

// Green, amber, red.
QColor LinkStateColour(LinkState state);

// "12 lines received, 5 commands sent".
QString LinkCountsText(qint64 linesReceived, qint64 commandsSent);
