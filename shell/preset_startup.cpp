// SPDX-License-Identifier: MIT
#include "shell/preset_startup.h"

#include "settings/option_ini.h"
#include "catalogue/named_model.h"

namespace {

// A search that shows nothing and reports Skip with an empty connect string, so RunStartupSequence
// looks up no rows, never asks for a model and goes straight to the options step.
class SkippedSearch : public SearchStep {
public:
    explicit SkippedSearch(ModelCatalogue &catalogue) : db(catalogue) {}
    void exec() override {}
    void switchPortOff() override {}
    int searchResult() const override { return Skip; }
    QString connectString() const override { return {}; }
    int foundPort() const override { return 0; }
    int foundBaud() const override { return 0; }
    ModelCatalogue &catalogue() override { return db; }

private:
    ModelCatalogue &db;
};

// Answers 7, which the selection step's contract reads as No; RunStartupSequence asks for a
// selection only after Found, which SkippedSearch never reports.
class NoSelection : public ModelSelectionStep {
public:
    void setItems(const QStringList &, int) override {}
    int exec() override { return 7; }
    int selectedIndex() const override { return 0; }
};

// Hands back the preset connection and row as the texts and flags the options dialog would give.
// quitRequested is always false, so the start-up ends with the options taken or with a refusal.
class KnownOptions : public OptionsStep {
public:
    KnownOptions(const PresetConnection &c, const CatalogueRow &row) : c(c), row(row) {}
    void exec() override {}
    bool quitRequested() const override { return false; }
    bool comSelected() const override { return c.mode == ConnectOption::COM; }
    // In Emulate mode neither this nor comSelected is true, so takeOptions picks Emulate.
    bool netSelected() const override { return c.mode == ConnectOption::NET; }
    QString comPortText() const override { return QString::number(c.comPort); }
    QString baudText() const override { return QString::number(c.baudRate); }
    QString netPortText() const override { return QString::number(c.netPort); }
    QString ipText() const override { return c.ip; }
    QString modelName() const override { return row.name; }
    CatalogueRow modelRow() const override { return row; }

private:
    PresetConnection c;
    CatalogueRow row;
};

// The text is trimmed first: " 3 " gives 3, while "abc" or an empty text gives fallback.
int numberOr(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

PresetConnection SavedConnection()
{
    // Held for the whole function, over all the reads below.
    const OptionIni::Reading once;
    PresetConnection c;
    const int mode = numberOr(OptionIni::lastConnect(), ConnectOption::Emulate);
    // A numeric mode outside the NET to Emulate range, like a non-numeric one, becomes Emulate.
    c.mode = mode >= ConnectOption::NET && mode <= ConnectOption::Emulate ? ConnectOption::Mode(mode)
                                                                          : ConnectOption::Emulate;
    c.comPort = numberOr(OptionIni::comPortNo(), 1);
    c.baudRate = numberOr(OptionIni::comBaudrate(), 9600);
    const QString ip = OptionIni::netIp();
    // The file's Missing marker becomes an empty string, here and for series and model.
    c.ip = ip == OptionIni::Missing ? QString() : ip;
    c.netPort = numberOr(OptionIni::netPort(), 0);
    const QString series = OptionIni::modelSeries();
    const QString model = OptionIni::modelName();
    c.series = series == OptionIni::Missing ? QString() : series;
    c.model = model == OptionIni::Missing ? QString() : model;
    return c;
}

PresetStartupDialogs::PresetStartupDialogs(ModelCatalogue &catalogue, PresetConnection connection)
    : catalogue(catalogue), connection(std::move(connection))
{
}

std::unique_ptr<SearchStep> PresetStartupDialogs::createSearch()
{
    return std::make_unique<SkippedSearch>(catalogue);
}

std::unique_ptr<ModelSelectionStep> PresetStartupDialogs::createModelSelection()
{
    return std::make_unique<NoSelection>();
}

std::optional<CatalogueRow> PresetStartupDialogs::chosenRow() const
{
    // Looked up again on each call from the series and model names the connection carries.
    return FindNamedModel(catalogue, connection.series, connection.model).row;
}

std::unique_ptr<OptionsStep> PresetStartupDialogs::createOptions()
{
    std::optional<CatalogueRow> row = chosenRow();
    if (!row)
        row = catalogue.model(DefaultModel, DefaultSeries);
    return std::make_unique<KnownOptions>(connection, row.value_or(CatalogueRow{}));
}

bool PresetStartupDialogs::rowRefused(const QString &message)
{
    // Keeps the message for refusal() and returns false, so RunStartupSequence returns false
    // instead of asking again.
    refused = message;
    return false;
}
