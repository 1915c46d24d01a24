#include "setup/device_search_dialog.h"

#include "ui_device_search_dialog.h"

#include "base/string_table.h"
#include "catalogue/catalogue.h"
#include "link/model_query.h"
#include "settings/option_ini.h"
#include "settings/serial_ports.h"
#include "widgets/dialog_frame.h"

#include <QCoreApplication>
#include <QSerialPort>
#include <QTimer>

namespace {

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
      ybCOMMatrix(new QSerialPort(this)),
      searchTimer(new QTimer(this))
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
    searching = true;
    restartRequested = false;
    assignments = serialPortAssignments();

    // Nothing saved yet ("None" on a first start) is no reason not to search:
    // the saved-settings probe is left out and the scan runs.
    bool portSaved = false;
    bool rateSaved = false;
    const int port = savedPortText.trimmed().toInt(&portSaved);
    const int rate = savedBaudText.trimmed().toInt(&rateSaved);
    bool found = portSaved && rateSaved && ProbeSaved(rate, port);
    for (int scanRate : SearchRateOrder) {
        if (found || searchEnded())
            break;
        found = ScanRate(scanRate);
    }
    searching = false;

    if (found) {
        succeeded = true;
        accept();
        return;
    }
    if (closed || searchResult != SearchOutcome::Found)
        return;
    if (restartRequested) {
        // Research during the search: start over from the saved settings.
        restartRequested = false;
        searchTimer->start();
        return;
    }
    setTipColour(TipRed);
    setTip(LoadStr(28));
    ui->txtDevice->clear();
}

bool DeviceSearchDialog::ProbeSaved(int rate, int port)
{
    foundBaud = rate;
    foundPort = port;
    if (IsSerialRate(rate))
        ybCOMMatrix->setBaudRate(rate);
    const int ticks = SearchWaitTicks(rate);
    if (!openPort(port))
        return false;
    showSearching(port, rate);
    const std::optional<QByteArray> bytes = askModel(ticks);
    ybCOMMatrix->close();
    if (!bytes || bytes->isEmpty())
        return false;
    connectString = TrimmedReply(*bytes);
    if (catalogue.byConnectString(connectString).isEmpty())
        return false;
    setTip(foundTip(port, rate));
    searchResult = SearchOutcome::Found;
    return true;
}

bool DeviceSearchDialog::ScanRate(int rate)
{
    connectString.clear();
    foundBaud = rate;
    ybCOMMatrix->setBaudRate(rate);
    const int ticks = SearchWaitTicks(rate);
    for (int port = FirstComPort; port <= LastComPort; ++port) {
        if (!openPort(port))
            continue;
        showSearching(port, rate);
        QByteArray bytes;
        for (int attempt = 0; attempt < 5 && bytes.isEmpty(); ++attempt) {
            QCoreApplication::processEvents();
            const std::optional<QByteArray> answer = askModel(ticks);
            if (!answer) {
                ybCOMMatrix->close();
                return false;
            }
            bytes = *answer;
        }
        ybCOMMatrix->close();
        if (bytes.isEmpty())
            continue;
        connectString = ScannedReply(bytes);
        // A device whose answer the catalogue does not know is not the
        // switcher; one may still answer on a later port at this rate.
        if (catalogue.byConnectString(connectString).isEmpty())
            continue;
        setTip(foundTip(port, rate));
        OptionIni::setComBaudrate(QString::number(rate));
        OptionIni::setComPortNo(QString::number(port));
        searchResult = SearchOutcome::Found;
        foundPort = port;
        return true;
    }
    return false;
}

void DeviceSearchDialog::ToggleTipColour()
{
    setTipColour(tipColour == TipRed ? TipBlue : TipRed);
}

void DeviceSearchDialog::btnResearchClick()
{
    if (searching)
        restartRequested = true;
    else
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
    closed = true;
    searchTimer->stop();
    QDialog::done(result);
}

void DeviceSearchDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(*this);
}

bool DeviceSearchDialog::searchEnded() const
{
    return closed || searchResult != SearchOutcome::Found || restartRequested;
}

std::optional<QByteArray> DeviceSearchDialog::askModel(int ticks)
{
    const std::optional<QByteArray> answer = AskModel(*ybCOMMatrix, ticks, [this] { return searchEnded(); });
    // The tip blinks once per query.
    if (answer)
        ToggleTipColour();
    return answer;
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
