// SPDX-License-Identifier: MIT
#include "shell/setup_startup.h"

#include "catalogue/matrix_option.h"
#include "setup/device_search_dialog.h"
#include "setup/model_choice_dialog.h"
#include "setup/options_dialog.h"
#include "widgets/dialog_seam.h"

namespace {

// The outcome is copied from the form only after exec; before that the accessors give a
// default-constructed SearchOutcome.
class SearchDialogStep : public SearchStep {
public:
    explicit SearchDialogStep(ModelCatalogue &catalogue) : db(catalogue), form(catalogue) {}
    void exec() override
    {
        // The seam's return value is not used; what the search found is read from the form.
        DialogSeam::instance().exec(form);
        result = form.outcome();
    }
    // Passed on to the form so that the serial port it searched on is free for the transport.
    void switchPortOff() override { form.switchPortOff(); }
    int searchResult() const override { return result.searchResult; }
    QString connectString() const override { return result.connectString; }
    int foundPort() const override { return result.foundPort; }
    int foundBaud() const override { return result.foundBaud; }
    // The same catalogue the form was built with, so rows looked up later match the search.
    ModelCatalogue &catalogue() override { return db; }

private:
    ModelCatalogue &db;
    DeviceSearchDialog form;
    SearchOutcome result;
};

class SelectionDialogStep : public ModelSelectionStep {
public:
    void setItems(const QStringList &items, int selected) override { form.setItems(items, selected); }
    int exec() override
    {
        const int answer = DialogSeam::instance().exec(form);
        // Any return while the form holds no answer, such as closing the window, becomes
        // QDialog::Rejected. chooseModel reads that as Closed, because it is neither 6 nor 7.
        return form.isAnswered() ? answer : QDialog::Rejected;
    }
    int selectedIndex() const override { return form.selectedIndex(); }

private:
    ModelChoiceDialog form;
};

class OptionsDialogStep : public OptionsStep {
public:
    explicit OptionsDialogStep(ModelCatalogue &catalogue) : form(catalogue) {}
    void exec() override
    {
        DialogSeam::instance().exec(form);
        // Copied after exec; until then the getters give a default-constructed OptionChoice.
        result = form.choice();
    }
    bool quitRequested() const override { return result.quitRequested; }
    bool comSelected() const override { return result.mode == ConnectOption::COM; }
    bool netSelected() const override { return result.mode == ConnectOption::NET; }
    QString comPortText() const override { return result.comPortText; }
    QString baudText() const override { return result.baudText; }
    QString netPortText() const override { return result.netPortText; }
    QString ipText() const override { return result.ipText; }
    QString modelName() const override { return result.modelName; }
    CatalogueRow modelRow() const override { return result.modelRow; }
    // Called before exec, so the form opens on the found model, port and rate.
    void preselectFound(const CatalogueRow &row, int comPort, int baudRate) override
    {
        form.preselectFound(row, comPort, baudRate);
    }

private:
    OptionsDialog form;
    OptionChoice result;
};

} // namespace

SetupStartupDialogs::SetupStartupDialogs(ModelCatalogue &catalogue) : catalogue(catalogue)
{
}

std::unique_ptr<SearchStep> SetupStartupDialogs::createSearch()
{
    return std::make_unique<SearchDialogStep>(catalogue);
}

std::unique_ptr<ModelSelectionStep> SetupStartupDialogs::createModelSelection()
{
    return std::make_unique<SelectionDialogStep>();
}

std::unique_ptr<OptionsStep> SetupStartupDialogs::createOptions()
{
    // Each call makes a new dialog, so after a refusal the operator gets a fresh options dialog on
    // the next turn of the loop.
    return std::make_unique<OptionsDialogStep>(catalogue);
}
