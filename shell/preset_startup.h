// SPDX-License-Identifier: MIT
#pragma once

#include "settings/connection_arguments.h"

#include "catalogue/matrix_option.h"
#include "shell/startup_sequence.h"

// Start-up steps that need no operator: the search is skipped and the options
// are already known, from the command line or from "Option.ini". They stand
// in for the set-up dialogs where those are not wanted.
using PresetConnection = CommandLineConnection;

// The model the console starts with when nothing else is known, and the
// command line's when it names neither a model nor a series.
inline const QString DefaultSeries = QStringLiteral("Vertex");
inline const QString DefaultModel = QStringLiteral("VX-1616AV");

// What "Option.ini" remembers; a missing or non-numeric mode means Emulate.
PresetConnection SavedConnection();

class PresetStartupDialogs : public StartupDialogs {
public:
    PresetStartupDialogs(ModelCatalogue &catalogue, PresetConnection connection);

    std::unique_ptr<SearchStep> createSearch() override;
    std::unique_ptr<ModelSelectionStep> createModelSelection() override;
    std::unique_ptr<OptionsStep> createOptions() override;
    // Nobody is there to choose again: the start-up ends, and refusal() says why.
    bool rowRefused(const QString &message) override;
    QString refusal() const { return refused; }

    // The catalogue row the options step will hand over (FindNamedModel);
    // empty when the catalogue has none for the model and series named.
    std::optional<CatalogueRow> chosenRow() const;

private:
    ModelCatalogue &catalogue;
    PresetConnection connection;
    QString refused;
};
