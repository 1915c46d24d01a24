#pragma once

#include "settings/serial_ports.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <cstddef>
#include <memory>

class ModelCatalogue;
class ModelProbe;
class QSerialPort;
class QTimer;

namespace Ui {
class DeviceSearchDialog;
}

// What the device search ended with.
struct SearchOutcome {
    enum Result { Found = 0, Skip = 1, Quit = -1 };
    int searchResult = Found;
    QString connectString; // the switcher's answer to the model query; empty when nothing answered
    int foundPort = 0;     // COM number
    int foundBaud = 0;     // bit/s
};

// "SEARCH": looks for a switcher on the serial ports at start-up, first at
// the port and rate "Option.ini" remembers, then on COM1 ... COM16 at each
// rate, and ends found, skipped or quit. The search is a chain of model
// probes, each started by the answer to the one before, so Research, Skip
// and Quit act at once while it searches.
class DeviceSearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit DeviceSearchDialog(ModelCatalogue &catalogue, QWidget *parent = nullptr);
    ~DeviceSearchDialog() override;

    SearchOutcome outcome() const;
    // Closes the search's port, so that the transport can open it.
    void switchPortOff();

    // searchTimer's tick: a search from the saved port and rate on.
    void RunSearch();
    void ToggleTipColour();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // What the probe under way asks for.
    enum class Stage { Idle, Saved, Scan };

    void btnResearchClick();
    void btnSkipClick();
    void btnQuitClick();

    // The port and rate "Option.ini" remembers; false when the port does not
    // open, so that no probe went out.
    bool ProbeSaved(int rate, int port);
    void savedAnswered(const QByteArray &bytes);
    // Every COM number at the rate SearchRateOrder holds at index; past the
    // last rate the search has failed.
    void ScanRate(std::size_t index);
    // The next COM number at this rate that opens; the next rate after COM16.
    void scanNextPort();
    void scanAnswered(const QByteArray &bytes);
    void ask();
    void probeAnswered(const QByteArray &bytes);
    void searchSucceeded();
    void searchFailed();
    // Gives up the probe under way and closes the port.
    void stopSearch();

    bool openPort(int port);
    // The tip while a port is tried, and the device behind its COM number.
    void showSearching(int port, int rate);
    void setTip(const QString &text);
    void setTipColour(const QColor &colour);
    QString deviceFor(int port) const;

    std::unique_ptr<Ui::DeviceSearchDialog> ui;
    ModelCatalogue &catalogue;
    QSerialPort *ybCOMMatrix;
    QTimer *searchTimer;
    ModelProbe *probe;
    QColor tipColour;

    int searchResult = SearchOutcome::Found;
    QString savedBaudText;
    QString savedPortText;
    int foundPort = 0;
    int foundBaud = 0;
    QString connectString;

    QList<SerialPortAssignment> assignments; // what each COM number stands for during one search
    Stage stage = Stage::Idle;
    std::size_t rateIndex = 0; // into SearchRateOrder while scanning
    int scanPort = 0;
    int attempts = 0; // queries made on scanPort
    bool succeeded = false;
};
