// SPDX-License-Identifier: MIT
#pragma once

#include "catalogue/catalogue.h"
#include "catalogue/matrix_option.h"

#include <QDialog>
#include <cstddef>
#include <memory>
#include <optional>

class ModelProbe;
class QComboBox;
class QSerialPort;
class QTcpSocket;
class QTimer;

namespace Ui {
class OptionsDialog;
}

// What the options dialog was left with.
struct OptionChoice {
    bool quitRequested = false;                    // the program is to end
    ConnectOption::Mode mode = ConnectOption::COM; // the selected radio box
    QString comPortText;                           // "12" for COM12
    QString baudText;
    QString netPortText;
    QString ipText;
    QString modelName;
    CatalogueRow modelRow; // the chosen model as the catalogue holds it
};

// "SETTING": the operator chooses COM, NET or Emulate, the port and rate or
// the address, and the model; Apply tests the choice with the model query,
// "Search for Baudrate" looks for the rate the switcher answers at, and Ok
// tests, remembers the choice in "Option.ini" and closes. A test waits on
// timers, each step started by the one before, so the buttons act at once
// meanwhile: Quit, or a close the dialog accepts, stops the test with it.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    enum class DeviceTest { Found, NotFound, Invalid };

    explicit OptionsDialog(ModelCatalogue &catalogue, QWidget *parent = nullptr);
    ~OptionsDialog() override;

    OptionChoice choice() const;

    // The device search found the switcher: start from the series and model
    // of the catalogue row that answered so, and the port and rate where it
    // answered, whatever rate the model would otherwise suggest.
    void preselectFound(const CatalogueRow &row, int comPort, int baudRate);

    // The model box filled with the series box's models, the first selected.
    void FillModels();
    // A connection test (Apply, Ok) or a rate search is under way.
    bool testing() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void comModeChosen();
    void netModeChosen();
    void emulateModeChosen();
    void seriesChosen();
    void searchRateClicked();
    void applyClicked();
    void okClicked();
    void quitClicked();

    // What the test under way waits for.
    enum class Stage { Idle, SerialTest, NetConnect, NetQuery, RateSearch };
    // Who asked for the test, and so what its result leads to.
    enum class TestFor { Apply, Ok };

    // Sends the model query the chosen way; Invalid when the settings cannot
    // be tried (a TCP port that is no port number), after saying why. The
    // result goes to testEnded, at once when there is nothing to wait for.
    void TestDevice(TestFor purpose);
    void testSerial();
    void serialAnswered(const QByteArray &bytes);
    void testNet();
    void netWaitOver();
    void sendNetQuery();
    void testEnded(DeviceTest result);
    void applyTested(DeviceTest result);
    void okTested(DeviceTest result);
    // Tries the rates in turn on the chosen port; the first that answers is selected.
    void SearchBaudrate();
    // The first rate from index on whose port opens gets the query.
    void searchRateFrom(std::size_t index);
    void rateAnswered(const QByteArray &bytes);
    void probeAnswered(const QByteArray &bytes);
    // Ends the test under way without a result.
    void stopTest();

    int chosenComPort() const;
    void showComDevice();
    // After a device search "name" holds the switcher's reply, not a model
    // name: the first model that answers so, within the preselected series
    // if there is one.
    void selectModelByReply(const QString &reply);
    // The chosen model's row; empty after telling the operator why it cannot be taken.
    std::optional<CatalogueRow> acceptableModel();
    // Selects the first item equal to text; a box without one keeps its
    // selection and false is returned.
    static bool selectText(QComboBox *box, const QString &text);

    std::unique_ptr<Ui::OptionsDialog> ui;
    ModelCatalogue &catalogue;
    QSerialPort *serialPort;
    QTcpSocket *switcherSocket;
    ModelProbe *probe;
    QTimer *netWait;

    QString comPortText;
    QString baudText;
    QString netPortText;
    QString ipText;
    QString savedSeries;
    ConnectOption::Mode mode = ConnectOption::NET;
    int lastMode = 0; // [Matrix] lastconect as read; -1 when it is no number
    QString modelName;
    CatalogueRow modelRow;
    bool accepted = false;
    bool quitRequested = false;
    bool okPressed = false;

    Stage stage = Stage::Idle;
    TestFor testFor = TestFor::Apply;
    QString okSeries;             // the series box when Ok was pressed
    int netQueries = 0;           // model queries of the NET test so far
    std::size_t searchedRate = 0; // into SearchRateOrder during the rate search
    QString searchedDevice;       // the rate search's port
};
