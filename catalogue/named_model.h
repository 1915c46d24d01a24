// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/catalogue.h"

#include <optional>

// The catalogue row a start names by model and series, or why there is none.
struct NamedModel {
    std::optional<CatalogueRow> row;
    QString problem; // one line for the operator; empty when the row was found
};

// The model in the series named; with no series, in whichever series holds
// it (a name that several series hold is a problem that lists them). A name
// that is no model's is taken as a switcher's reply to the model query, which
// is what a device search remembers, within the series when one is named.
// Names and series match without regard to case.
NamedModel FindNamedModel(ModelCatalogue &catalogue, const QString &series, const QString &model);
