#include "setup/device_search_dialog.h"

#include "ui_device_search_dialog.h"

#include "base/string_table.h"
#include "catalogue/catalogue.h"
#include "link/model_probe.h"
#include "link/model_query.h"
#include "settings/option_ini.h"
#include "settings/serial_ports.h"
#include "widgets/dialog_frame.h"

#include <QSerialPort>
#include <QTimer>

namespace {

const QColor TipRed(255, 0, 0);
const QColor TipBlue(0, 0, 255);

// Queries on one port at one rate before the scan moves on.
constexpr int AttemptsPerPort = 5;

QString foundTip(int port, int rate)
{
    return LoadStr(26) + QString::number(port) + LoadStr(27) + QString::number(rate);
}

} // namespace

DeviceSearchDialog::DeviceSearchDialog(ModelCatalogue &catalogue, QWidget *parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::DeviceSearchDialog>()),
      catalogue(catalogue),
      ybCOMMatrix(new QSerialPort(this)),
      searchTimer(new QTimer(this)),
      probe(new ModelProbe(this))
{
    ui->setupUi(this);
    FrameFixedDialog(*this);
    QFont tipFont(QStringLiteral("Arial"));
    tipFont.setPixelSize(20);
    ui->txtTips->setFont(tipFont);
    setTipColour(TipRed);

    ybCOMMatrix->setObjectName(QStringLiteral("ybCOMMatrix"));
    PrepareSwitcherPort(*ybCOMMatrix);
    ybCOMMatrix->setBaudRate(115200);
    searchTimer->setObjectName(QStringLiteral("Timer2"));
    searchTimer->setInterval(100);

    connect(ui->btnResearch, &QPushButton::clicked, this, &DeviceSearchDialog::btnResearchClick);
    connect(ui->btnSkip, &QPushButton::clicked, this, &DeviceSearchDialog::btnSkipClick);
    connect(ui->btnQuit, &QPushButton::clicked, this, &DeviceSearchDialog::btnQuitClick);
    connect(searchTimer, &QTimer::timeout, this, &DeviceSearchDialog::RunSearch);
    connect(probe, &ModelProbe::answered, this, &DeviceSearchDialog::probeAnswered);

    const OptionIni::Reading once;
    savedBaudText = OptionIni::comBaudrate();
    savedPortText = OptionIni::comPortNo();
    searchTimer->start();
}

DeviceSearchDialog::~DeviceSearchDialog() = default;

SearchOutcome DeviceSearchDialog::outcome() const
{
    return {searchResult, connectString, foundPort, foundBaud};
}

void DeviceSearchDialog::switchPortOff()
{
    ybCOMMatrix->close();
}

void DeviceSearchDialog::RunSearch()
{
    searchTimer->stop();
    stopSearch();
    assignments = serialPortAssignments();

    // Nothing saved yet ("None" on a first start) is no reason not to search:
    // the saved-settings probe is left out and the scan runs.
    bool portSaved = false;
    bool rateSaved = false;
    const int port = savedPortText.trimmed().toInt(&portSaved);
    const int rate = savedBaudText.trimmed().toInt(&rateSaved);
    if (portSaved && rateSaved && ProbeSaved(rate, port))
        return;
    ScanRate(0);
}

bool DeviceSearchDialog::ProbeSaved(int rate, int port)
{
    foundBaud = rate;
    foundPort = port;
    if (IsSerialRate(rate))
        ybCOMMatrix->setBaudRate(rate);
    if (!openPort(port))
        return false;
    showSearching(port, rate);
    stage = Stage::Saved;
    probe->start(*ybCOMMatrix, SearchWaitTicks(rate));
    return true;
}

void DeviceSearchDialog::savedAnswered(const QByteArray &bytes)
{
    ybCOMMatrix->close();
    if (!bytes.isEmpty()) {
        connectString = TrimmedReply(bytes);
        if (!catalogue.byConnectString(connectString).isEmpty()) {
            setTip(foundTip(foundPort, foundBaud));
            searchResult = SearchOutcome::Found;
            searchSucceeded();
            return;
        }
    }
    ScanRate(0);
}

void DeviceSearchDialog::ScanRate(std::size_t index)
{
    rateIndex = index;
    if (rateIndex >= SearchRateOrder.size()) {
        searchFailed();
        return;
    }
    const int rate = SearchRateOrder[rateIndex];
    connectString.clear();
    foundBaud = rate;
    ybCOMMatrix->setBaudRate(rate);
    scanPort = FirstComPort - 1;
    scanNextPort();
}

void DeviceSearchDialog::scanNextPort()
{
    while (++scanPort <= LastComPort) {
        if (!openPort(scanPort))
            continue;
        showSearching(scanPort, foundBaud);
        stage = Stage::Scan;
        attempts = 0;
        ask();
        return;
    }
    ScanRate(rateIndex + 1);
}

void DeviceSearchDialog::ask()
{
    ++attempts;
    probe->start(*ybCOMMatrix, SearchWaitTicks(foundBaud));
}

void DeviceSearchDialog::scanAnswered(const QByteArray &bytes)
{
    if (bytes.isEmpty() && attempts < AttemptsPerPort) {
        ask();
        return;
    }
    ybCOMMatrix->close();
    if (bytes.isEmpty()) {
        scanNextPort();
        return;
    }
    connectString = ScannedReply(bytes);
    // A device whose answer the catalogue does not know is not the
    // switcher; one may still answer on a later port at this rate.
    if (catalogue.byConnectString(connectString).isEmpty()) {
        scanNextPort();
        return;
    }
    setTip(foundTip(scanPort, foundBaud));
    OptionIni::setComBaudrate(QString::number(foundBaud));
    OptionIni::setComPortNo(QString::number(scanPort));
    searchResult = SearchOutcome::Found;
    foundPort = scanPort;
    searchSucceeded();
}

void DeviceSearchDialog::probeAnswered(const QByteArray &bytes)
{
    // The tip blinks once per query.
    ToggleTipColour();
    if (stage == Stage::Saved)
        savedAnswered(bytes);
    else if (stage == Stage::Scan)
        scanAnswered(bytes);
}

void DeviceSearchDialog::searchSucceeded()
{
    stage = Stage::Idle;
    succeeded = true;
    accept();
}

void DeviceSearchDialog::searchFailed()
{
    stage = Stage::Idle;
    setTipColour(TipRed);
    setTip(LoadStr(28));
    ui->txtDevice->clear();
}

void DeviceSearchDialog::stopSearch()
{
    probe->cancel();
    stage = Stage::Idle;
    ybCOMMatrix->close();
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
    done(SearchOutcome::Skip);
}

void DeviceSearchDialog::btnQuitClick()
{
    searchResult = SearchOutcome::Quit;
    reject();
}

void DeviceSearchDialog::done(int result)
{
    // Closed by the window system or Escape in the middle of a search: the
    // operator wants out, not a search result.
    if (!succeeded && searchResult == SearchOutcome::Found)
        searchResult = SearchOutcome::Quit;
    searchTimer->stop();
    stopSearch();
    QDialog::done(result);
}

void DeviceSearchDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(*this);
}

bool DeviceSearchDialog::openPort(int port)
{
    return OpenSwitcherPort(*ybCOMMatrix, deviceFor(port));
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
    for (const SerialPortAssignment &assignment : assignments)
        if (assignment.comPort == port)
            return assignment.device;
    return resolveSerialDevice(port);
}
