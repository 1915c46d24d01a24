// SPDX-License-Identifier: MIT
#pragma once

#include "settings/option_ini.h"
#include "shell/preset_startup.h"

#include <QStringList>
#include <optional>

class SwitcherLink;

// What the command line asked for. Without a connection option the normal
// start-up runs; with one the console starts straight on that connection.
struct CommandLineChoice {
    std::optional<PresetConnection> connection;
    QString error;                  // non-empty: the arguments were wrong
    QString answer;                 // the help or the version: printed, and nothing starts
    bool helpWithQtOptions = false; // --help-all
    bool listModels = false;
    bool reconnect = false; // --reconnect: reopen a lost link by itself
    QString profile;        // --profile NAME: the settings of profiles/NAME/; empty without
    QString logDir;         // --log-dir: the daily log's folder, over [Log] dir
};

// Parses arguments (the first is the program), after QApplication has taken
// out Qt's own options. Nothing is printed here.
CommandLineChoice ParseCommandLine(const QStringList &arguments);

// True when the arguments ask only for text (help, version, the model list,
// or an error), so that no window system is needed to answer them.
bool AsksOnlyForText(const QStringList &arguments);

// Why the catalogue cannot start what the command line names (no such
// model or series, a name in several series): one line, a wrong argument
// like any other. Empty when it can, or when the arguments start nothing.
QString NamedModelProblem(ModelCatalogue &catalogue, const CommandLineChoice &choice);

// --help-all: prints the help with Qt's own options and ends the program.
[[noreturn]] void ShowHelpWithQtOptions();

// --list-models: a table of the catalogue's rows, one line each, with
// series, model, size and capabilities.
QString ModelList(const QList<CatalogueRow> &rows);

// The seven keys a command-line connection is remembered by: what it names,
// the model as the catalogue spells it, and for the other mode's keys what
// "Option.ini" already holds (empty when nothing).
OptionIni::RememberedConnection RememberedFor(const PresetConnection &connection, const CatalogueRow &row);

// Writes them once the connection is open, so that a plain start next time
// uses it: at once after a successful Open in COM and Emulate mode, and in
// NET mode when the switcher has accepted the TCP connection.
void RememberOnceOpen(SwitcherLink &transport, int mode, const OptionIni::RememberedConnection &connection);
