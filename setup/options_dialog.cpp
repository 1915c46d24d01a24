#include "setup/options_dialog.h"

#include "ui_options_dialog.h"

#include "base/pause.h"
#include "base/string_table.h"
#include "base/user_prompt.h"
#include "link/model_query.h"
#include "settings/option_ini.h"
#include "settings/serial_ports.h"
#include "widgets/dialog_frame.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSerialPort>
#include <QTcpSocket>

namespace {

const QString NotFindDevices = QStringLiteral("Not Find Devices!");
const QString ChooseAModel = QStringLiteral("Choose a model");

// Pauses in one 100 ms tick of the rate search and the network test.
constexpr int PausesPerLongTick = 10;

// "COM12" -> "12": the port box text from its fourth character on.
QString portNumberText(const QString &portItem)
{
    return portItem.mid(3);
}

} // namespace

OptionsDialog::OptionsDialog(ModelCatalogue &catalogue, QWidget *parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::OptionsDialog>()),
      catalogue(catalogue),
      serialPort(new QSerialPort(this)),
      switcherSocket(new QTcpSocket(this))
{
    ui->setupUi(this);
    FrameFixedDialog(*this);
    serialPort->setObjectName(QStringLiteral("YbCommDevice1"));
    PrepareSwitcherPort(*serialPort);
    serialPort->setBaudRate(115200);
    switcherSocket->setObjectName(QStringLiteral("ClientSocket1"));

    // What each COM number stands for on this machine, beside the numbers.
    for (const SerialPortAssignment &assignment : serialPortAssignments()) {
        const int index = assignment.comPort - 1;
        if (index >= ui->bsSkinComboBox1->count())
            continue;
        QString tip = ComDeviceText(assignment.comPort, assignment.device);
        if (!assignment.description.isEmpty())
            tip += QStringLiteral(" (%1)").arg(assignment.description);
        if (assignment.fromOptionIni)
            tip += QStringLiteral(", mapped in [Ports] of \"%1\"").arg(OptionIni::path());
        ui->bsSkinComboBox1->setItemData(index, assignment.device, Qt::UserRole);
        ui->bsSkinComboBox1->setItemData(index, tip, Qt::ToolTipRole);
    }

    connect(ui->bsSkinCheckRadioBox1, &QRadioButton::clicked, this, &OptionsDialog::comModeChosen);
    connect(ui->bsSkinCheckRadioBox2, &QRadioButton::clicked, this, &OptionsDialog::netModeChosen);
    connect(ui->bsSkinCheckRadioBox3, &QRadioButton::clicked, this, &OptionsDialog::emulateModeChosen);
    connect(ui->bsSkinComboBox3, &QComboBox::activated, this, &OptionsDialog::seriesChosen);
    connect(ui->bsSkinComboBox1, &QComboBox::currentIndexChanged, this, &OptionsDialog::showComDevice);
    connect(ui->bsSkinButton1, &QPushButton::clicked, this, &OptionsDialog::searchRateClicked);
    connect(ui->bsSkinButton6, &QPushButton::clicked, this, &OptionsDialog::applyClicked);
    connect(ui->bsSkinButton7, &QPushButton::clicked, this, &OptionsDialog::okClicked);
    connect(ui->bsSkinButton8, &QPushButton::clicked, this, &OptionsDialog::quitClicked);

    // A missing or garbled mode is no reason to refuse the dialog: it opens
    // as designed, on COM.
    bool modeIsNumber = false;
    lastMode = OptionIni::lastConnect().trimmed().toInt(&modeIsNumber);
    if (!modeIsNumber)
        lastMode = -1;
    modelName = OptionIni::modelName();
    savedSeries = OptionIni::modelSeries();
    FormCreate();
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::FormCreate()
{
    ui->bsSkinComboBox3->addItems(catalogue.series());
    ui->bsSkinComboBox3->setCurrentIndex(-1);

    baudText = OptionIni::comBaudrate();
    comPortText = OptionIni::comPortNo();
    netPortText = OptionIni::netPort();
    ipText = OptionIni::netIp();

    selectText(ui->bsSkinComboBox3, savedSeries);
    FillModels();
    if (!selectText(ui->bsSkinComboBox4, modelName))
        selectModelByReply(modelName);

    ui->Edit1->setText(netPortText);
    ui->Edit2->setText(ipText);

    selectText(ui->bsSkinComboBox1, QStringLiteral("COM") + comPortText);
    showComDevice();

    const int userBaudrate =
        catalogue.userBaudrate(ui->bsSkinComboBox4->currentText(), ui->bsSkinComboBox3->currentText());
    selectText(ui->bsSkinComboBox2, userBaudrate == 0 ? QStringLiteral("9600") : baudText);

    switch (lastMode) {
    case 0:
        netModeChosen();
        ui->bsSkinCheckRadioBox2->setChecked(true);
        break;
    case 2:
        emulateModeChosen();
        ui->bsSkinCheckRadioBox3->setChecked(true);
        break;
    default:
        // 1, and anything else: what is shown (COM) is also what Ok uses.
        comModeChosen();
        ui->bsSkinCheckRadioBox1->setChecked(true);
        break;
    }
}

OptionChoice OptionsDialog::choice() const
{
    OptionChoice c;
    // A dialog that closed without accepted settings counts as quitting.
    c.quitRequested = quitRequested || !accepted;
    c.mode = ui->bsSkinCheckRadioBox1->isChecked()   ? ConnectOption::COM
             : ui->bsSkinCheckRadioBox2->isChecked() ? ConnectOption::NET
                                                     : ConnectOption::Emulate;
    c.comPortText = comPortText;
    c.baudText = baudText;
    c.netPortText = netPortText;
    c.ipText = ipText;
    c.modelName = modelName;
    c.modelRow = modelRow;
    return c;
}

void OptionsDialog::preselectFound(const CatalogueRow &row, int comPort, int baudRate)
{
    if (selectText(ui->bsSkinComboBox3, row.series)) {
        FillModels();
        selectText(ui->bsSkinComboBox4, row.name);
    }
    selectText(ui->bsSkinComboBox1, QStringLiteral("COM%1").arg(comPort));
    selectText(ui->bsSkinComboBox2, QString::number(baudRate));
}

void OptionsDialog::selectModelByReply(const QString &reply)
{
    const QString series = ui->bsSkinComboBox3->currentText();
    for (const CatalogueRow &row : catalogue.byConnectString(reply)) {
        if (!series.isEmpty() && row.series.compare(series, Qt::CaseInsensitive) != 0)
            continue;
        if (series.isEmpty() && !selectText(ui->bsSkinComboBox3, row.series))
            continue;
        FillModels();
        selectText(ui->bsSkinComboBox4, row.name);
        return;
    }
}

void OptionsDialog::FillModels()
{
    const QStringList models = catalogue.models(ui->bsSkinComboBox3->currentText());
    ui->bsSkinComboBox4->clear();
    ui->bsSkinComboBox4->addItems(models);
    ui->bsSkinComboBox4->setCurrentIndex(models.isEmpty() ? -1 : 0);
}

OptionsDialog::DeviceTest OptionsDialog::TestDevice()
{
    testing = true;
    const auto done = qScopeGuard([this] { testing = false; });
    switch (mode) {
    case ConnectOption::COM:
        return testSerial();
    case ConnectOption::NET:
        return testNet();
    case ConnectOption::Emulate:
        break;
    }
    return DeviceTest::Found;
}

OptionsDialog::DeviceTest OptionsDialog::testSerial()
{
    const int port = chosenComPort();
    const int rate = ui->bsSkinComboBox2->currentText().toInt();
    if (IsSerialRate(rate))
        serialPort->setBaudRate(rate);
    const int ticks = TestWaitTicks(rate);
    if (!OpenSwitcherPort(*serialPort, resolveSerialDevice(port)))
        return DeviceTest::NotFound;
    const std::optional<QByteArray> bytes = askModel(ticks);
    serialPort->close();
    return bytes && ReplyFitsModel(TrimmedReply(*bytes), ui->bsSkinComboBox4->currentText()) ? DeviceTest::Found
                                                                                             : DeviceTest::NotFound;
}

OptionsDialog::DeviceTest OptionsDialog::testNet()
{
    const QString portText = ui->Edit1->text();
    bool isNumber = false;
    const int port = portText.trimmed().toInt(&isNumber);
    if (!isNumber || port < 1 || port > 65535) {
        UserPrompt::instance().inform(
            QStringLiteral("\"%1\" is no TCP port: enter the switcher's port number, a whole number from 1 to 65535.")
                .arg(portText));
        return DeviceTest::Invalid;
    }
    switcherSocket->abort();
    switcherSocket->connectToHost(ui->Edit2->text().trimmed(), quint16(port));
    if (!waitUnlessClosed(10 * PausesPerLongTick)) {
        switcherSocket->abort();
        return DeviceTest::NotFound;
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        // An attempt on a link that is not up fails and the next one is made.
        if (switcherSocket->state() == QAbstractSocket::ConnectedState)
            SendModelQuery(*switcherSocket);
        if (!waitUnlessClosed(10 * PausesPerLongTick))
            break;
        const QByteArray bytes = switcherSocket->isOpen() ? switcherSocket->read(ModelReplyChunk) : QByteArray();
        if (ReplyFitsModel(TrimmedReply(bytes), ui->bsSkinComboBox4->currentText())) {
            switcherSocket->abort();
            QCoreApplication::processEvents();
            return DeviceTest::Found;
        }
    }
    switcherSocket->abort();
    return DeviceTest::NotFound;
}

void OptionsDialog::SearchBaudrate()
{
    testing = true;
    const auto done = qScopeGuard([this] { testing = false; });
    ui->bsSkinButton1->setEnabled(false);
    comPortText = portNumberText(ui->bsSkinComboBox1->currentText());
    const QString device = resolveSerialDevice(chosenComPort());
    for (int rate : SearchRateOrder) {
        serialPort->setBaudRate(rate);
        const int ticks = TestWaitTicks(rate);
        if (!OpenSwitcherPort(*serialPort, device))
            continue;
        const std::optional<QByteArray> bytes = askModel(ticks * PausesPerLongTick);
        serialPort->close();
        if (!bytes)
            return;
        // Any answer at all tells the rate, whatever it says.
        if (!bytes->isEmpty()) {
            baudText = QString::number(rate);
            selectText(ui->bsSkinComboBox2, baudText);
            ui->bsSkinButton1->setEnabled(true);
            return;
        }
    }
    UserPrompt::instance().warn(LoadStr(23), LoadStr(22));
    ui->bsSkinButton1->setEnabled(true);
}

void OptionsDialog::done(int result)
{
    switcherSocket->abort();
    // A close that Ok did not ask for counts as quitting.
    if (!okPressed)
        quitRequested = true;
    const bool mayClose = accepted || quitRequested;
    okPressed = !okPressed;
    if (!mayClose) {
        UserPrompt::instance().inform(NotFindDevices);
        return;
    }
    closed = true;
    serialPort->close();
    QDialog::done(result);
}

void OptionsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(*this);
}

void OptionsDialog::comModeChosen()
{
    ui->bsSkinGroupBox1->show();
    ui->bsSkinGroupBox2->hide();
    mode = ConnectOption::COM;
}

void OptionsDialog::netModeChosen()
{
    ui->bsSkinGroupBox1->hide();
    ui->bsSkinGroupBox2->show();
    mode = ConnectOption::NET;
}

void OptionsDialog::emulateModeChosen()
{
    ui->bsSkinGroupBox1->hide();
    ui->bsSkinGroupBox2->hide();
    mode = ConnectOption::Emulate;
}

void OptionsDialog::seriesChosen()
{
    FillModels();
}

void OptionsDialog::searchRateClicked()
{
    if (!testing)
        SearchBaudrate();
}

void OptionsDialog::applyClicked()
{
    // One test at a time: a second would take the port from under the first.
    if (testing)
        return;
    const DeviceTest result = TestDevice();
    if (closed || result == DeviceTest::Invalid)
        return;
    UserPrompt::instance().inform(result == DeviceTest::Found ? QStringLiteral("Find Devices!") : NotFindDevices);
}

void OptionsDialog::okClicked()
{
    if (testing)
        return;
    // The model is checked before any test, and nothing is remembered of a
    // model the console cannot run with.
    const std::optional<CatalogueRow> row = acceptableModel();
    if (!row)
        return;
    okPressed = true;
    modelName = ui->bsSkinComboBox4->currentText();
    const QString series = ui->bsSkinComboBox3->currentText();
    modelRow = *row;
    const DeviceTest result = mode == ConnectOption::Emulate ? DeviceTest::Found : TestDevice();
    // Quit during the test: nothing is accepted or remembered.
    if (closed)
        return;
    if (result != DeviceTest::Found) {
        accepted = false;
        if (result == DeviceTest::NotFound)
            UserPrompt::instance().inform(NotFindDevices);
        return;
    }
    accepted = true;
    baudText = ui->bsSkinComboBox2->currentText();
    comPortText = portNumberText(ui->bsSkinComboBox1->currentText());
    netPortText = ui->Edit1->text();
    ipText = ui->Edit2->text();
    OptionIni::rememberConnection(
        {baudText, comPortText, netPortText, ipText, series, ui->bsSkinComboBox4->currentText(), mode});
    accept();
}

void OptionsDialog::quitClicked()
{
    quitRequested = true;
    accepted = true;
    reject();
}

std::optional<CatalogueRow> OptionsDialog::acceptableModel()
{
    const QString model = ui->bsSkinComboBox4->currentText();
    const std::optional<CatalogueRow> row =
        model.isEmpty() ? std::nullopt : catalogue.model(model, ui->bsSkinComboBox3->currentText());
    if (!row) {
        UserPrompt::instance().inform(ChooseAModel);
        return std::nullopt;
    }
    const QString problem = CatalogueRowProblem(*row);
    if (!problem.isEmpty()) {
        UserPrompt::instance().inform(problem);
        return std::nullopt;
    }
    return row;
}

int OptionsDialog::chosenComPort() const
{
    return portNumberText(ui->bsSkinComboBox1->currentText()).toInt();
}

void OptionsDialog::showComDevice()
{
    const int index = ui->bsSkinComboBox1->currentIndex();
    const QString text = ComDeviceText(chosenComPort(), ui->bsSkinComboBox1->itemData(index, Qt::UserRole).toString());
    ui->lblComDevice->setText(text);
    // A long device path may not fit beside the box.
    ui->lblComDevice->setToolTip(text);
}

bool OptionsDialog::waitUnlessClosed(int pauses)
{
    return PausesUnless(pauses, [this] { return closed; });
}

std::optional<QByteArray> OptionsDialog::askModel(int pauses)
{
    return AskModel(*serialPort, pauses, [this] { return closed; });
}

bool OptionsDialog::selectText(QComboBox *box, const QString &text)
{
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}
