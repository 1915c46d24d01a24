// SPDX-License-Identifier: MIT
#pragma once

#include "shell/startup_sequence.h"

// The start-up an operator sees on a plain start: the device search, the
// model selection and the connection options dialog, each shown through the
// dialog seam.
class SetupStartupDialogs : public StartupDialogs {
public:
    explicit SetupStartupDialogs(ModelCatalogue &catalogue);

    std::unique_ptr<SearchStep> createSearch() override;
    std::unique_ptr<ModelSelectionStep> createModelSelection() override;
    std::unique_ptr<OptionsStep> createOptions() override;

private:
    ModelCatalogue &catalogue;
};
