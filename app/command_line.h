#pragma once

#include "app/preset_startup.h"

#include <QStringList>
#include <optional>

// What the command line asked for. Without a connection option the normal
// start-up runs; with one the console starts straight on that connection.
struct CommandLineChoice {
    std::optional<PresetConnection> connection;
    QString error; // non-empty: the arguments were wrong
    bool helpShown = false;
};

// Parses arguments (the first is the program). Help and errors are printed.
CommandLineChoice ParseCommandLine(const QStringList &arguments);
