// SPDX-License-Identifier: MIT
#pragma once

#include "settings/serial_ports.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <memory>

class ModelCatalogue;
class ModelProbe;
class PortScan;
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
// the port and rate "Option.ini" remembers, then on COM1 ... COM16 at once
// at each rate (PortScan), and ends found, skipped or quit. The search runs
// on the answers of model probes and their timers, so Research, Skip and
// Quit act at once while it searches.
class DeviceSearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit DeviceSearchDialog(ModelCatalogue &catalogue, QWidget *parent = nullptr);
    ~DeviceSearchDialog() override;

    SearchOutcome outcome() const;
    // Closes the search's ports, so that the transport can open the one found.
    void switchPortOff();

    // searchTimer's tick: a search from the saved port and rate on.
    void RunSearch();
    void ToggleTipColour();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnResearchClick();
    void btnSkipClick();
    void btnQuitClick();

    // The port and rate "Option.ini" remembers; false when the port does not
    // open, so that no probe went out.
    bool ProbeSaved(int rate, int port);
    void savedAnswered(const QByteArray &bytes);
    // Every COM number at once, at every rate of SearchRateOrder.
    void ScanRates();
    void scanFound(int port, int rate, const QString &reply);
    void searchSucceeded();
    void searchFailed();
    // Gives up the probes under way and closes the ports.
    void stopSearch();

    // The tip while a port is tried, and the device behind its COM number.
    void showSearching(int port, int rate);
    void setTip(const QString &text);
    void setTipColour(const QColor &colour);
    QString deviceFor(int port) const;

    std::unique_ptr<Ui::DeviceSearchDialog> ui;
    ModelCatalogue &catalogue;
    PortScan *scan;
    ModelProbe *probe; // the saved port's
    QTimer *searchTimer;
    QColor tipColour;

    int searchResult = SearchOutcome::Found;
    QString savedBaudText;
    QString savedPortText;
    int foundPort = 0;
    int foundBaud = 0;
    QString connectString;

    QList<SerialPortAssignment> assignments; // what each COM number stands for during one search
    QSerialPort *savedLine = nullptr;        // the saved port while its probe runs
    bool succeeded = false;
};
