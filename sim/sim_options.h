// SPDX-License-Identifier: MIT
#pragma once

#include "sim/reply_pacer.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

// What the simulator was asked to do on its command line.
struct SimOptions {
    QString model;
    QString series;
    QString catalogue; // empty: where the console looks for it
    bool listModels = false;
    bool help = false;
    bool version = false;
    bool verbose = false;

    bool listen = false;
    QHostAddress host = QHostAddress(QHostAddress::LocalHost);
    quint16 port = 0; // 0: any free port

    bool pty = false;
    QString ptyLink; // empty: no link

    FaultOptions faults;
};

struct ParsedSimOptions {
    SimOptions options;
    QString error; // non-empty: the arguments were wrong
};

// Parses the arguments (the first is the program). Options take their value
// as the next argument or after "="; "--pty" takes a link only as the next
// argument when that does not start with "-".
ParsedSimOptions ParseSimArguments(const QStringList &arguments);

QString SimUsage();
