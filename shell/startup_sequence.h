// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/catalogue.h"

#include <QString>
#include <QStringList>
#include <memory>

struct MatrixOption;

// What the start-up needs of the device search dialog.
class SearchStep {
public:
    enum Result { Found = 0, Skip = 1, Quit = -1 };
    virtual ~SearchStep() = default;
    virtual void exec() = 0;
    // Closes the search's serial port so that the transport can open it.
    virtual void switchPortOff() = 0;
    virtual int searchResult() const = 0;
    virtual QString connectString() const = 0;
    virtual int foundPort() const = 0;
    virtual int foundBaud() const = 0;
    // The catalogue the search dialog opened.
    virtual ModelCatalogue &catalogue() = 0;
};

// What the start-up needs of the model selection dialog.
class ModelSelectionStep {
public:
    virtual ~ModelSelectionStep() = default;
    virtual void setItems(const QStringList &items, int selected) = 0;
    // 6 Yes, 7 No, anything else: closed without an answer.
    virtual int exec() = 0;
    virtual int selectedIndex() const = 0;
};

// What the start-up needs of the connection options dialog.
class OptionsStep {
public:
    virtual ~OptionsStep() = default;
    virtual void exec() = 0;
    virtual bool quitRequested() const = 0;
    virtual bool comSelected() const = 0;
    virtual bool netSelected() const = 0;
    virtual QString comPortText() const = 0;
    virtual QString baudText() const = 0;
    virtual QString netPortText() const = 0;
    virtual QString ipText() const = 0;
    virtual QString modelName() const = 0;
    // The chosen model's catalogue row as read, so that a refusal can name
    // its series and the value as stored.
    virtual CatalogueRow modelRow() const = 0;
    // Before exec, when the device search found the switcher but the operator
    // wants the options: start from the first model that answered so, at the
    // port and rate where it answered.
    virtual void preselectFound(const CatalogueRow & /*row*/, int /*comPort*/, int /*baudRate*/) {}
};

// Makes the three dialogs; the application shows real ones, tests stand-ins.
class StartupDialogs {
public:
    virtual ~StartupDialogs() = default;
    virtual std::unique_ptr<SearchStep> createSearch() = 0;
    virtual std::unique_ptr<ModelSelectionStep> createModelSelection() = 0;
    virtual std::unique_ptr<OptionsStep> createOptions() = 0;
    // The model chosen has a catalogue row the console cannot run with;
    // message names the model and the column. True when the operator is to
    // choose again; false ends the start-up. The dialogs tell the operator
    // and let them choose again.
    virtual bool rowRefused(const QString &message);
};

// Learns which switcher to talk to and how; fills option. False when the
// operator quit and the program is to end without a main window. A model
// whose catalogue row is out of bounds is refused and chosen again.
bool RunStartupSequence(MatrixOption &option, StartupDialogs &dialogs);
