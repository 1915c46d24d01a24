// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/matrix_option.h"

#include <QString>

// A connection as a command line names it (--emulate, --net, --com with
// --baud, --series, --model), shared by the console and matrix-ctl so that
// both take and refuse the same words.
struct CommandLineConnection {
    ConnectOption::Mode mode = ConnectOption::Emulate;
    int comPort = 1;
    int baudRate = 9600;
    QString ip;
    int netPort = 0;
    QString series; // empty: whichever series holds the model
    QString model;
};

// Which connection options a command line gives.
struct ConnectionOptionsGiven {
    bool emulate = false;
    bool net = false;
    bool com = false;
    bool baud = false;
    bool series = false;
    bool model = false;
    int modes() const { return int(emulate) + int(net) + int(com); }
};
// The message when the options do not go together (more than one of
// --emulate, --net and --com; --series, --model or --baud without one;
// --baud without --com; --series without --model), or empty.
QString ConnectionOptionsProblem(const ConnectionOptionsGiven &given);

// Each returns the message for a wrong value (naming the option), or empty
// when it fits and `connect` holds it.
// "--net HOST:PORT".
QString ReadNetArgument(const QString &address, CommandLineConnection &connect);
// "--com N" (3 or COM3, any case) with "--baud RATE".
QString ReadComArguments(const QString &port, const QString &baud, CommandLineConnection &connect);
// The serial rates a switcher takes, "4800, 9600, …", for help texts.
QString SerialRateList();
