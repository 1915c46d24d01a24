// SPDX-License-Identifier: MIT
#include "setup/options_dialog.h"

#include "ui_options_dialog.h"

#include "base/string_table.h"
#include "base/user_prompt.h"
#include "link/model_probe.h"
#include "link/model_query.h"
#include "settings/option_ini.h"
#include "settings/serial_ports.h"
#include "widgets/dialog_frame.h"

#include <QSerialPort>
#include <QTcpSocket>
#include <QTimer>

namespace {

// The text is shown when a test finds no switcher and when done() refuses a close.
const QString NotFindDevices = QStringLiteral("Not Find Devices!");
const QString ChooseAModel = QStringLiteral("Choose a model");

// Ticks in one 100 ms tick of the rate search and the network test.
constexpr int TicksPerLongTick = 10;
// The network test waits this long for the connection and for each answer.
constexpr int NetWaitTicks = 10 * TicksPerLongTick;
// The NET test gives up after this many model queries, each with its own wait. The connect wait
// plus five query waits makes six waits of NetWaitTicks (100 ticks), so a switcher that never
// answers is given up after 600 ticks of ModelQueryTickMs.
constexpr int NetQueries = 5;

// "COM12" -> "12": the port box text from its fourth character on.
QString portNumberText(const QString &portItem)
{
    // "COM" is three characters long, so mid(3) leaves only the number. A text with nothing after
    // it gives an empty string, which chosenComPort turns into 0.
    return portItem.mid(3);
}

} // namespace

// Every helper object is parented to the dialog, so Qt deletes them with it. The catalogue is held
// by reference, so it must outlive the dialog.
OptionsDialog::OptionsDialog(ModelCatalogue &catalogue, QWidget *parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::OptionsDialog>()),
      catalogue(catalogue),
      serialPort(new QSerialPort(this)),
      switcherSocket(new QTcpSocket(this)),
      probe(new ModelProbe(this)),
      netWait(new QTimer(this))
{
    ui->setupUi(this);
    FrameFixedDialog(*this);
    serialPort->setObjectName(QStringLiteral("YbCommDevice1"));
    PrepareSwitcherPort(*serialPort);
    // testSerial keeps this rate when the rate box holds no serial rate, and the rate search sets
    // its own rate before each open.
    serialPort->setBaudRate(115200);
    switcherSocket->setObjectName(QStringLiteral("ClientSocket1"));
    // The timer is single-shot because each wait is started by the step before it. A stop in
    // stopTest() therefore ends the whole chain.
    netWait->setSingleShot(true);
    netWait->setTimerType(Qt::PreciseTimer);
    connect(netWait, &QTimer::timeout, this, &OptionsDialog::netWaitOver);
    connect(probe, &ModelProbe::answered, this, &OptionsDialog::probeAnswered);

    // What each COM number stands for on this machine, beside the numbers.
    for (const SerialPortAssignment &assignment : serialPortAssignments()) {
        // Item i of the port box is taken to be COM(i+1), so COM3 is item 2. An assignment past
        // the box's last item is skipped.
        const int index = assignment.comPort - 1;
        if (index >= ui->bsSkinComboBox1->count())
            continue;
        QString tip = ComDeviceText(assignment.comPort, assignment.device);
        if (!assignment.description.isEmpty())
            tip += QStringLiteral(" (%1)").arg(assignment.description);
        if (assignment.fromOptionIni)
            tip += QStringLiteral(", mapped in [Ports] of \"%1\"").arg(OptionIni::path());
        // The device stored under UserRole is what showComDevice() reads back for the label beside
        // the box.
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
    const OptionIni::Reading once; // every key below, and the rows' devices, from one reading
    bool modeIsNumber = false;
    // An empty or non-numeric value sets lastMode to -1, and FormCreate's switch then opens on
    // COM.
    lastMode = OptionIni::lastConnect().trimmed().toInt(&modeIsNumber);
    if (!modeIsNumber)
        lastMode = -1;
    // These are read before FormCreate(), which selects from them.
    modelName = OptionIni::modelName();
    savedSeries = OptionIni::modelSeries();
    FormCreate();
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::FormCreate()
{
    ui->bsSkinComboBox3->addItems(catalogue.series());
    // The series box starts with nothing selected. If the saved series is not in the list, it
    // stays that way and FillModels() is asked for the models of an empty series name.
    ui->bsSkinComboBox3->setCurrentIndex(-1);

    baudText = OptionIni::comBaudrate();
    comPortText = OptionIni::comPortNo();
    netPortText = OptionIni::netPort();
    ipText = OptionIni::netIp();

    selectText(ui->bsSkinComboBox3, savedSeries);
    FillModels();
    // If the saved name is no model of the selected series, it is tried as a switcher reply
    // instead.
    if (!selectText(ui->bsSkinComboBox4, modelName))
        selectModelByReply(modelName);

    ui->Edit1->setText(netPortText);
    ui->Edit2->setText(ipText);

    // A saved "12" becomes "COM12". A port the box does not list leaves the box on its own
    // selection.
    selectText(ui->bsSkinComboBox1, QStringLiteral("COM") + comPortText);
    showComDevice();

    const int userBaudrate =
        catalogue.userBaudrate(ui->bsSkinComboBox4->currentText(), ui->bsSkinComboBox3->currentText());
    // A model whose catalogue rate choice is 0 always starts at 9600. Otherwise the saved rate is
    // shown, if the box lists it.
    selectText(ui->bsSkinComboBox2, userBaudrate == 0 ? QStringLiteral("9600") : baudText);

    // The mode handlers are called directly because setChecked() does not emit clicked, so
    // checking the radio box alone would leave mode and the group boxes unchanged.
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
    // The mode is read from the radio boxes. The click handlers and FormCreate keep mode in step
    // with them.
    c.mode = ui->bsSkinCheckRadioBox1->isChecked()   ? ConnectOption::COM
             : ui->bsSkinCheckRadioBox2->isChecked() ? ConnectOption::NET
                                                     : ConnectOption::Emulate;
    // These texts are the ones held at the last successful Ok, a rate search or the start. They
    // are not the boxes' current contents.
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
    // The model is chosen only when the row's series is in the series box. Otherwise the model box
    // keeps what FormCreate selected.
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
    // With a series selected, rows of other series are skipped. With none selected, the first row
    // whose series the box lists is taken, and selecting that series happens in the same check.
    for (const CatalogueRow &row : catalogue.byConnectString(reply)) {
        if (!series.isEmpty() && row.series.compare(series, Qt::CaseInsensitive) != 0)
            continue;
        if (series.isEmpty() && !selectText(ui->bsSkinComboBox3, row.series))
            continue;
        // The model box is refilled for the series just matched before the row's name is looked up
        // in it.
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
    // An empty series leaves no model selected, and acceptableModel() then answers "Choose a
    // model".
    ui->bsSkinComboBox4->setCurrentIndex(models.isEmpty() ? -1 : 0);
}

bool OptionsDialog::testing() const
{
    return stage != Stage::Idle;
}

void OptionsDialog::TestDevice(TestFor purpose)
{
    testFor = purpose;
    switch (mode) {
    case ConnectOption::COM:
        testSerial();
        return;
    case ConnectOption::NET:
        testNet();
        return;
    case ConnectOption::Emulate:
        break;
    }
    // Emulate has nothing to test, so it counts as found at once, before TestDevice returns.
    testEnded(DeviceTest::Found);
}

void OptionsDialog::testSerial()
{
    const int port = chosenComPort();
    const int rate = ui->bsSkinComboBox2->currentText().toInt();
    // A rate the box holds that is no serial rate leaves the port at whatever rate it had last.
    if (IsSerialRate(rate))
        serialPort->setBaudRate(rate);
    // A port that does not open ends the test with NotFound before TestDevice returns, so the
    // stage stays Idle.
    if (!OpenSwitcherPort(*serialPort, resolveSerialDevice(port))) {
        testEnded(DeviceTest::NotFound);
        return;
    }
    // The stage is set before the probe starts, so that probeAnswered() sends its reply to
    // serialAnswered().
    stage = Stage::SerialTest;
    probe->start(*serialPort, TestWaitTicks(rate));
}

void OptionsDialog::serialAnswered(const QByteArray &bytes)
{
    // The port is closed before the result is handled, so a later test or rate search finds it
    // free.
    serialPort->close();
    // Unlike the rate search, the reply must fit the selected model. An answer from another model
    // counts as NotFound.
    testEnded(ReplyFitsModel(TrimmedReply(bytes), ui->bsSkinComboBox4->currentText()) ? DeviceTest::Found
                                                                                      : DeviceTest::NotFound);
}

void OptionsDialog::testNet()
{
    const QString portText = ui->Edit1->text();
    bool isNumber = false;
    const int port = portText.trimmed().toInt(&isNumber);
    // For example, "0", "70000" or "abc" is refused here, before any connection is tried.
    if (!isNumber || port < 1 || port > 65535) {
        UserPrompt::instance().inform(
            QStringLiteral("\"%1\" is no TCP port: enter the switcher's port number, a whole number from 1 to 65535.")
                .arg(portText));
        testEnded(DeviceTest::Invalid);
        return;
    }
    // The abort drops any link left over from an earlier test, so that connectToHost() starts from
    // an unconnected socket.
    switcherSocket->abort();
    switcherSocket->connectToHost(ui->Edit2->text().trimmed(), quint16(port));
    stage = Stage::NetConnect;
    netQueries = 0;
    // When this wait runs out, netWaitOver() sends the first query whether or not the connection
    // has come up.
    netWait->start(NetWaitTicks * ModelQueryTickMs);
}

void OptionsDialog::sendNetQuery()
{
    // The count also includes queries that were skipped because the link was not up, so an address
    // that never connects still ends after NetQueries waits.
    ++netQueries;
    // A query on a link that is not up fails and the next one is made.
    if (switcherSocket->state() == QAbstractSocket::ConnectedState)
        SendModelQuery(*switcherSocket);
    stage = Stage::NetQuery;
    netWait->start(NetWaitTicks * ModelQueryTickMs);
}

void OptionsDialog::netWaitOver()
{
    // The first expiry only ends the connect wait. No reply is read yet.
    if (stage == Stage::NetConnect) {
        sendNetQuery();
        return;
    }
    // An expiry in any stage other than the two NET stages is ignored.
    if (stage != Stage::NetQuery)
        return;
    // Up to ModelReplyChunk bytes that arrived during the wait are read. A socket that is not open
    // gives an empty reply.
    const QByteArray bytes = switcherSocket->isOpen() ? switcherSocket->read(ModelReplyChunk) : QByteArray();
    if (ReplyFitsModel(TrimmedReply(bytes), ui->bsSkinComboBox4->currentText())) {
        switcherSocket->abort();
        testEnded(DeviceTest::Found);
        return;
    }
    // netQueries is 1 after the first query, so the fifth reply that does not fit ends the test
    // with NotFound.
    if (netQueries < NetQueries) {
        sendNetQuery();
        return;
    }
    switcherSocket->abort();
    testEnded(DeviceTest::NotFound);
}

void OptionsDialog::testEnded(DeviceTest result)
{
    // The stage is Idle before the handler runs, so testing() no longer blocks a new Apply, and
    // okTested() can close the dialog.
    stage = Stage::Idle;
    if (testFor == TestFor::Ok)
        okTested(result);
    else
        applyTested(result);
}

void OptionsDialog::SearchBaudrate()
{
    // The button stays disabled until a rate answers or every rate has been tried.
    ui->bsSkinButton1->setEnabled(false);
    // The port is recorded when the search starts, so choice() reports the searched port even
    // without Ok.
    comPortText = portNumberText(ui->bsSkinComboBox1->currentText());
    searchedDevice = resolveSerialDevice(chosenComPort());
    searchRateFrom(0);
}

void OptionsDialog::searchRateFrom(std::size_t index)
{
    // searchedRate is the loop variable itself, so rateAnswered() can go on from searchedRate + 1
    // after a silent rate.
    for (searchedRate = index; searchedRate < SearchRateOrder.size(); ++searchedRate) {
        const int rate = SearchRateOrder[searchedRate];
        serialPort->setBaudRate(rate);
        if (!OpenSwitcherPort(*serialPort, searchedDevice))
            continue;
        stage = Stage::RateSearch;
        // The rate search waits ten times as long as a normal test at the same rate.
        probe->start(*serialPort, TestWaitTicks(rate) * TicksPerLongTick);
        return;
    }
    // The loop reached its end without a port opening or a rate answering, so the operator is
    // warned and the button is enabled again.
    stage = Stage::Idle;
    UserPrompt::instance().warn(LoadStr(23), LoadStr(22));
    ui->bsSkinButton1->setEnabled(true);
}

void OptionsDialog::rateAnswered(const QByteArray &bytes)
{
    serialPort->close();
    // Any answer at all tells the rate, whatever it says.
    if (bytes.isEmpty()) {
        // A silent rate moves on to the next one. This makes the search a chain of probe answers,
        // not a loop that blocks.
        searchRateFrom(searchedRate + 1);
        return;
    }
    stage = Stage::Idle;
    // Only the rate box and baudText change. The model box is left as it was.
    baudText = QString::number(SearchRateOrder[searchedRate]);
    selectText(ui->bsSkinComboBox2, baudText);
    ui->bsSkinButton1->setEnabled(true);
}

void OptionsDialog::probeAnswered(const QByteArray &bytes)
{
    // An answer that arrives in any other stage, such as Idle after stopTest(), is dropped.
    if (stage == Stage::SerialTest)
        serialAnswered(bytes);
    else if (stage == Stage::RateSearch)
        rateAnswered(bytes);
}

void OptionsDialog::stopTest()
{
    probe->cancel();
    netWait->stop();
    stage = Stage::Idle;
}

void OptionsDialog::done(int result)
{
    // The socket is aborted on every close attempt, including one that is refused.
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
    // The test is stopped and the port closed only on a close that goes ahead, so no probe answer
    // or timer reaches the closed dialog.
    stopTest();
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
    // activated is emitted only when the operator chooses, so FormCreate and preselectFound() call
    // FillModels() themselves after selecting a series.
    FillModels();
}

void OptionsDialog::searchRateClicked()
{
    // While a test runs, the search button does nothing, because both would use the same serial
    // port.
    if (!testing())
        SearchBaudrate();
}

void OptionsDialog::applyClicked()
{
    // One test at a time: a second would take the port from under the first.
    if (!testing())
        TestDevice(TestFor::Apply);
}

void OptionsDialog::applyTested(DeviceTest result)
{
    // An Invalid result was already explained by testNet, so nothing more is said.
    if (result == DeviceTest::Invalid)
        return;
    UserPrompt::instance().inform(result == DeviceTest::Found ? QStringLiteral("Find Devices!") : NotFindDevices);
}

void OptionsDialog::okClicked()
{
    if (testing())
        return;
    // The model is checked before any test, and nothing is remembered of a
    // model the console cannot run with.
    const std::optional<CatalogueRow> row = acceptableModel();
    if (!row)
        return;
    // okPressed is set before the test, so that done() can tell that Ok asked for the close.
    okPressed = true;
    // The model and series are taken now. The port, rate and address texts are taken only when the
    // test succeeds.
    modelName = ui->bsSkinComboBox4->currentText();
    okSeries = ui->bsSkinComboBox3->currentText();
    modelRow = *row;
    if (mode == ConnectOption::Emulate)
        okTested(DeviceTest::Found);
    else
        TestDevice(TestFor::Ok);
}

void OptionsDialog::okTested(DeviceTest result)
{
    // A failed test leaves the dialog open with accepted false, so a close is refused once, as
    // traced in done().
    if (result != DeviceTest::Found) {
        accepted = false;
        if (result == DeviceTest::NotFound)
            UserPrompt::instance().inform(NotFindDevices);
        return;
    }
    accepted = true;
    // The boxes' texts become the held texts and are written to Option.ini before accept() closes
    // the dialog through done().
    baudText = ui->bsSkinComboBox2->currentText();
    comPortText = portNumberText(ui->bsSkinComboBox1->currentText());
    netPortText = ui->Edit1->text();
    ipText = ui->Edit2->text();
    OptionIni::rememberConnection(
        {baudText, comPortText, netPortText, ipText, okSeries, ui->bsSkinComboBox4->currentText(), mode});
    accept();
}

void OptionsDialog::quitClicked()
{
    quitRequested = true;
    // Setting accepted lets done() close the dialog, and choice() still reports quitting through
    // quitRequested.
    accepted = true;
    reject();
}

std::optional<CatalogueRow> OptionsDialog::acceptableModel()
{
    const QString model = ui->bsSkinComboBox4->currentText();
    // An empty model name is refused without asking the catalogue.
    const std::optional<CatalogueRow> row =
        model.isEmpty() ? std::nullopt : catalogue.model(model, ui->bsSkinComboBox3->currentText());
    if (!row) {
        UserPrompt::instance().inform(ChooseAModel);
        return std::nullopt;
    }
    // An empty problem text means the row can be used.
    const QString problem = CatalogueRowProblem(*row);
    if (!problem.isEmpty()) {
        UserPrompt::instance().inform(problem);
        return std::nullopt;
    }
    return row;
}

int OptionsDialog::chosenComPort() const
{
    // "COM12" gives 12, and box text with no number after "COM" gives 0.
    return portNumberText(ui->bsSkinComboBox1->currentText()).toInt();
}

void OptionsDialog::showComDevice()
{
    const int index = ui->bsSkinComboBox1->currentIndex();
    // Ports without an assignment, and index -1, have no UserRole data, so ComDeviceText gets an
    // empty device.
    const QString text = ComDeviceText(chosenComPort(), ui->bsSkinComboBox1->itemData(index, Qt::UserRole).toString());
    ui->lblComDevice->setText(text);
    // A long device path may not fit beside the box.
    ui->lblComDevice->setToolTip(text);
}

bool OptionsDialog::selectText(QComboBox *box, const QString &text)
{
    // The match is exact and case-sensitive, so "com3" does not select "COM3".
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}
