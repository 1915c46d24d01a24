#pragma once

#include "settings/serial_ports.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <memory>
#include <optional>

class ModelCatalogue;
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
// rate, and ends found, skipped or quit. It waits on the GUI thread through
// pauses, so Research, Skip and Quit work while it searches.
class DeviceSearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit DeviceSearchDialog(ModelCatalogue &catalogue, QWidget *parent = nullptr);
    ~DeviceSearchDialog() override;

    SearchOutcome outcome() const;
    // Closes the search's port, so that the transport can open it.
    void switchPortOff();

    // searchTimer's tick.
    void RunSearch();
    // The port and rate "Option.ini" remembers; true when a switcher of the
    // catalogue answers there.
    bool ProbeSaved(int rate, int port);
    // Every COM number at one rate; true at the first switcher of the catalogue.
    bool ScanRate(int rate);
    void ToggleTipColour();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnResearchClick();
    void btnSkipClick();
    void btnQuitClick();

    // A search under way ends at its next wait: Skip or Quit was pressed,
    // Research asked to start over, or the dialog was closed.
    bool searchEnded() const;
    // One model query on the open port, waiting ticks; nothing when the search ended meanwhile.
    std::optional<QByteArray> askModel(int ticks);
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
    QColor tipColour;

    int searchResult = SearchOutcome::Found;
    QString savedBaudText;
    QString savedPortText;
    int foundPort = 0;
    int foundBaud = 0;
    QString connectString;

    QList<SerialPortAssignment> assignments; // what each COM number stands for during one search
    bool searching = false;
    bool restartRequested = false;
    bool succeeded = false;
    bool closed = false;
};
