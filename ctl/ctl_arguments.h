// SPDX-License-Identifier: MIT
#pragma once

#include "settings/connection_arguments.h"

#include "catalogue/matrix_option.h"
#include "console/routing_model.h"

#include <QStringList>
#include <optional>

// How matrix-ctl reaches the switcher: as the console's command line names it,
// or as a profile's (or the plain) Option.ini remembers it.
using CtlConnection = CommandLineConnection;

// What the command line asks matrix-ctl to do. Exit codes: 0 done, 1 the
// switcher refused or did not answer in time, 2 usage or a bad file.
struct CtlArguments {
    QString error;  // non-empty: wrong arguments (exit code 2)
    QString answer; // --help or --version: printed, nothing else done

    // The sub-command and its operands: "status", "route 3 1 2", ...
    QStringList words;
    // Given on the command line; otherwise taken from Option.ini (ConnectionFromSettings).
    std::optional<CtlConnection> connection;
    QString profile;                   // --profile NAME
    int timeoutMs = 5000;              // --timeout SECONDS, for each answer
    bool json = false;                 // status --json
    bool dryRun = false;               // snapshot apply --dry-run
    std::optional<RouteSignal> signal; // route and close: --video, --audio, --av
    int intervalMs = 2000;             // watch --interval SECONDS
};

// Parses arguments (the first is the program). Nothing is printed here.
CtlArguments ParseCtlArguments(const QStringList &arguments);

// The connection Option.ini remembers (the profile's, when one is in use);
// empty, with `problem` saying so, when it remembers none.
std::optional<CtlConnection> ConnectionFromSettings(QString &problem);
