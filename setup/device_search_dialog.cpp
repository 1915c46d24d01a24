// SPDX-License-Identifier: MIT
#include "setup/device_search_dialog.h"

#include "ui_device_search_dialog.h"

#include "base/string_table.h"
#include "catalogue/catalogue.h"
#include "link/model_probe.h"
#include "link/model_query.h"
#include "link/port_scan.h"
#include "settings/option_ini.h"
#include "settings/serial_ports.h"
#include "widgets/dialog_frame.h"

#include <QSerialPort>
#include <QTimer>

namespace {

// The tip alternates between these two colours as queries go out; red is also the colour of a
// failed search.
const QColor TipRed(255, 0, 0);
const QColor TipBlue(0, 0, 255);

QString foundTip(int port, int rate)
{
    return LoadStr(26) + QString::number(port) + LoadStr(27) + QString::number(rate);
}

} // namespace

DeviceSearchDialog::DeviceSearchDialog(ModelCatalogue &catalogue, QWidget *parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::DeviceSearchDialog>()),
      catalogue(catalogue),
      scan(new PortScan(this)),
      probe(new ModelProbe(this)),
      searchTimer(new QTimer(this))
{
    ui->setupUi(this);
    FrameFixedDialog(*this);
    QFont tipFont(QStringLiteral("Arial"));
    tipFont.setPixelSize(20);
    ui->txtTips->setFont(tipFont);
    // This also gives tipColour its first value, which ToggleTipColour compares against.
    setTipColour(TipRed);

    searchTimer->setObjectName(QStringLiteral("Timer2"));
    searchTimer->setInterval(100);

    connect(ui->btnResearch, &QPushButton::clicked, this, &DeviceSearchDialog::btnResearchClick);
    connect(ui->btnSkip, &QPushButton::clicked, this, &DeviceSearchDialog::btnSkipClick);
    connect(ui->btnQuit, &QPushButton::clicked, this, &DeviceSearchDialog::btnQuitClick);
    connect(searchTimer, &QTimer::timeout, this, &DeviceSearchDialog::RunSearch);
    connect(probe, &ModelProbe::answered, this, &DeviceSearchDialog::savedAnswered);
    connect(scan, &PortScan::roundStarted, this, &DeviceSearchDialog::showSearching);
    // The tip blinks once per round of queries, however many ports it asks.
    connect(scan, &PortScan::roundOver, this, &DeviceSearchDialog::ToggleTipColour);
    connect(scan, &PortScan::found, this, &DeviceSearchDialog::scanFound);
    connect(scan, &PortScan::nothingFound, this, &DeviceSearchDialog::searchFailed);

    // The saved port and rate are read once, here; a Research click probes these same values
    // again.
    const OptionIni::Reading once;
    savedBaudText = OptionIni::comBaudrate();
    savedPortText = OptionIni::comPortNo();
    // The first tick comes once the event loop runs, 100 ms later. RunSearch stops the timer, so
    // each start gives exactly one search.
    searchTimer->start();
}

DeviceSearchDialog::~DeviceSearchDialog() = default;

SearchOutcome DeviceSearchDialog::outcome() const
{
    // The brace order follows SearchOutcome's members: result, reply, port, rate.
    return {searchResult, connectString, foundPort, foundBaud};
}

void DeviceSearchDialog::switchPortOff()
{
    stopSearch();
}

void DeviceSearchDialog::RunSearch()
{
    searchTimer->stop();
    stopSearch();
    // The assignments are taken fresh for each search, so a port plugged in before Research is
    // seen.
    assignments = serialPortAssignments();

    // Nothing saved yet ("None" on a first start) is no reason not to search:
    // the saved-settings probe is left out and the scan runs.
    bool portSaved = false;
    bool rateSaved = false;
    // A first start's "None" fails toInt, so portSaved stays false and the scan runs instead.
    const int port = savedPortText.trimmed().toInt(&portSaved);
    const int rate = savedBaudText.trimmed().toInt(&rateSaved);
    if (portSaved && rateSaved && ProbeSaved(rate, port))
        return;
    ScanRates();
}

bool DeviceSearchDialog::ProbeSaved(int rate, int port)
{
    // Recorded first, so a find by this probe reports the saved port and rate; the scan overwrites
    // them only when it finds something.
    foundBaud = rate;
    foundPort = port;
    if (port < FirstComPort || port > LastComPort)
        return false;
    QSerialPort &line = scan->port(port);
    // A rate outside SerialRates leaves the port's current rate as it is.
    if (IsSerialRate(rate))
        line.setBaudRate(rate);
    // A port that does not open gives false, and RunSearch goes on to the scan.
    if (!OpenSwitcherPort(line, deviceFor(port)))
        return false;
    showSearching(port, rate);
    savedLine = &line;
    // The wait depends on the rate; savedAnswered receives the answer, which is empty when none
    // came.
    probe->start(line, SearchWaitTicks(rate));
    return true;
}

void DeviceSearchDialog::savedAnswered(const QByteArray &bytes)
{
    // The tip blinks once per query.
    ToggleTipColour();
    // The line is the scan's own QSerialPort for this number, so it is closed here before the scan
    // may open it again.
    savedLine->close();
    savedLine = nullptr;
    if (!bytes.isEmpty()) {
        connectString = TrimmedReply(bytes);
        // A reply the catalogue does not know counts as no switcher, and the scan follows. A find
        // on this path does not write the settings, which already hold this port and rate.
        if (!catalogue.byConnectString(connectString).isEmpty()) {
            setTip(foundTip(foundPort, foundBaud));
            searchResult = SearchOutcome::Found;
            searchSucceeded();
            return;
        }
    }
    ScanRates();
}

void DeviceSearchDialog::ScanRates()
{
    // Clears a reply from the saved probe that matched nothing, so outcome() does not report it.
    connectString.clear();
    // A device whose answer the catalogue does not know is not the switcher;
    // one may still answer on a later port at the same rate.
    scan->start(assignments, [this](const QString &reply) { return !catalogue.byConnectString(reply).isEmpty(); });
}

void DeviceSearchDialog::scanFound(int port, int rate, const QString &reply)
{
    connectString = reply;
    setTip(foundTip(port, rate));
    // Saved so that the next start probes this port and rate first.
    OptionIni::setComBaudrate(QString::number(rate));
    OptionIni::setComPortNo(QString::number(port));
    searchResult = SearchOutcome::Found;
    foundPort = port;
    foundBaud = rate;
    searchSucceeded();
}

void DeviceSearchDialog::searchSucceeded()
{
    // Set before accept(), which goes through done(); without it, done() would turn the result
    // into Quit.
    succeeded = true;
    accept();
}

void DeviceSearchDialog::searchFailed()
{
    // The dialog stays open, so the operator can still choose Research, Skip or Quit.
    setTipColour(TipRed);
    setTip(LoadStr(28));
    ui->txtDevice->clear();
}

void DeviceSearchDialog::stopSearch()
{
    // Runs at the start of each search and on every close: the saved probe and its line are
    // dropped before the scan is stopped.
    probe->cancel();
    savedLine = nullptr;
    scan->stop();
}

void DeviceSearchDialog::ToggleTipColour()
{
    setTipColour(tipColour == TipRed ? TipBlue : TipRed);
}

void DeviceSearchDialog::btnResearchClick()
{
    // During a search too: it starts over from the saved settings.
    stopSearch();
    searchTimer->start();
}

void DeviceSearchDialog::btnSkipClick()
{
    searchResult = SearchOutcome::Skip;
    // Skip is 1, the same value as QDialog::Accepted that a find returns, so exec() alone cannot
    // tell a skip from a find; callers read outcome().
    done(SearchOutcome::Skip);
}

void DeviceSearchDialog::btnQuitClick()
{
    searchResult = SearchOutcome::Quit;
    // reject() also goes through done(), which keeps Quit as it is.
    reject();
}

void DeviceSearchDialog::done(int result)
{
    // Closed by the window system or Escape in the middle of a search: the
    // operator wants out, not a search result.
    if (!succeeded && searchResult == SearchOutcome::Found)
        searchResult = SearchOutcome::Quit;
    // Every way out stops the timer and closes the search's ports.
    searchTimer->stop();
    stopSearch();
    QDialog::done(result);
}

void DeviceSearchDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs after the base handler, so the dialog is centred every time it is shown.
    CentreOnScreen(*this);
}

void DeviceSearchDialog::showSearching(int port, int rate)
{
    setTip(QStringLiteral("Search COM%1 at baudrate %2").arg(port).arg(rate));
    ui->txtDevice->setText(ComDeviceText(port, deviceFor(port)));
}

void DeviceSearchDialog::setTip(const QString &text)
{
    ui->txtTips->setText(text);
}

void DeviceSearchDialog::setTipColour(const QColor &colour)
{
    tipColour = colour;
    QPalette palette = ui->txtTips->palette();
    palette.setColor(QPalette::WindowText, colour);
    ui->txtTips->setPalette(palette);
}

QString DeviceSearchDialog::deviceFor(int port) const
{
    // Prefers this search's assignments; before the first RunSearch, or for a number not among
    // them, it resolves the number from the settings and the present ports.
    for (const SerialPortAssignment &assignment : assignments)
        if (assignment.comPort == port)
            return assignment.device;
    return resolveSerialDevice(port);
}
