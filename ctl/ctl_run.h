// SPDX-License-Identifier: MIT
#pragma once

#include "ctl/ctl_arguments.h"

class ModelCatalogue;

// Runs one matrix-ctl command under a running QCoreApplication: looks the
// model up, opens the link and starts the command, which ends the program
// with its exit code (through the event loop, or at once on a failure).
// Returns an exit code when it is over before the event loop is needed
// (wrong model, "models"), else nothing.
std::optional<int> StartCtlCommand(const CtlArguments &arguments, ModelCatalogue &catalogue);

// The catalogue's models, one line each: series, model, size, signals, presets.
QString CtlModelList(ModelCatalogue &catalogue);
