/*
 * Builds the console's main window: a notebook of pages chosen through three button groups, plus
 * the wiring for switcher replies and commands. The reply processor (TDataProcess) turns each
 * received line into internal events sent to this window, and event() passes them to the project's
 * dispatcher, which updates the switching model and the pages. Construction attaches the command
 * sender without options or transport. ConfigureFromOptions later supplies both and opens the
 * connection, and a 400 ms one-shot timer waits for that before sending the startup queries.
 */
#include "core/main_form.h"

#include "ui_main_form.h"

#include "core/command_log.h"
#include "core/data_process.h"
#include "core/events.h"
#include "core/matrix_option.h"
#include "core/pause.h"
#include "core/socket_com.h"
#include "core/user_prompt.h"
#include "pages/command_logs_page.h"
#include "pages/second_device_page.h"
#include "views/cross_point_page.h"
#include "views/group_line_view_page.h"
#include "views/line_view_page.h"

#include <QButtonGroup>
#include <QDeadlineTimer>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Page captions in notebook order; each page's object name is its caption.
const char *const PageCaptions[TMainForm::PageCount] = {
    "Power Status", "DSVP Status", "Receive Send Code", "Date/Time", "Limit Temperature", "LineView",
    "CrossPointView", "GroupLineView", "Global Preset", "Keyboard", "Second Device IP", "LogoPage",
};

// Upper bound on the startup wait for configuration, in milliseconds (100 s).
constexpr int StartupWaitMs = 100000;

// Reads a button's integer "tag" property; a button without one yields 0.
int tagOf(const QObject *button)
{
    return button->property("tag").toInt();
}

} // namespace

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::TMainForm>())
{
    ui->setupUi(this);
    // Stay on top until configured; the entry then makes it a normal window.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    receiveLog = std::make_unique<CommandLog>();
    sendLog = std::make_unique<CommandLog>();
    buildPages();
    keyboardInput = -1;
    ui->nbView->setCurrentIndex(LogoPage);

    // The processor gets this window as a QObject target, so each reply reaches event() through
    // QCoreApplication::sendEvent and is handled before the processor goes on to the next line.
    dataProcess = std::make_unique<TDataProcess>(this, receiveLog.get());
    project.receive.attachPages(this);
    project.receive.model.attach(this, &project.command);
    // Until ConfigureFromOptions runs, the sender is attached with null options and a null
    // transport.
    project.command.attach({nullptr, dataProcess.get(), nullptr, sendLog.get()});

    statusGroup = new QButtonGroup(this);
    for (QAbstractButton *b : {ui->sBtnPower, ui->sBtnDSVP, ui->sBtnCode})
        statusGroup->addButton(static_cast<QAbstractButton *>(b));
    settingGroup = new QButtonGroup(this);
    for (QAbstractButton *b : {ui->sBtnTime, ui->sBtnLimitTemp, ui->sBtnIpSet})
        settingGroup->addButton(b);
    controlGroup = new QButtonGroup(this);
    for (QAbstractButton *b : {ui->sBtnLine, ui->sBtnCrossPoints, ui->sBtnGroup, ui->sBtnPreset, ui->sBtnKeyBoard})
        controlGroup->addButton(b);
    // All three groups share one click handler, which shows the page numbered by the clicked
    // button's tag.
    for (QButtonGroup *group : {statusGroup, settingGroup, controlGroup})
        connect(group, &QButtonGroup::buttonClicked, this, &TMainForm::sBtnDSVPClick);

    connect(ui->fcBtnStatus, &QPushButton::clicked, this, &TMainForm::fcBtnStatusClick);
    connect(ui->fcBtnSetting, &QPushButton::clicked, this, &TMainForm::fcBtnSettingClick);
    connect(ui->fcBtnControl, &QPushButton::clicked, this, &TMainForm::fcBtnControlClick);
    openGroup(ui->fcPanelSetting); // the settings group is open at start

    tInite = new QTimer(this);
    tInite->setObjectName("tInite");
    tInite->setSingleShot(true);
    // The timer fires once, 400 ms after construction, into tIniteTimer.
    tInite->setInterval(400);
    connect(tInite, &QTimer::timeout, this, &TMainForm::tIniteTimer);
    tInite->start();
}

TMainForm::~TMainForm()
{
    // The model's views and the reply processor must go before the pages they point at.
    project.receive.model.attach(nullptr, &project.command);
    // dataProcess wraps this window in an event target, so it is released here while the window is
    // still whole.
    dataProcess.reset();
}

void TMainForm::buildPages()
{
    // Pages are added in index order, so a page's notebook index is its enum value; indexes
    // without a dedicated class get a plain QWidget.
    for (int index = 0; index < PageCount; ++index) {
        QWidget *page = nullptr;
        switch (index) {
        case LineViewPageIndex:
            page = lineViewPage = new LineViewPage(project.receive.model, ui->nbView);
            break;
        case CrossPointViewPage:
            page = crossPointPage = new CrossPointPage(project.receive.model, ui->nbView);
            break;
        case GroupLineViewPageIndex:
            page = groupLineViewPage = new GroupLineViewPage(project.receive.model, ui->nbView);
            break;
        case ReceiveSendCodePage:
            page = commandLogsPage = new CommandLogsPage(*receiveLog, *sendLog, ui->nbView);
            break;
        case SecondDeviceIpPage:
            page = secondDevicePage = new SecondDevicePage(ui->nbView);
            break;
        default:
            page = new QWidget(ui->nbView);
            break;
        }
        page->setObjectName(PageCaptions[index]);
        page->setWindowTitle(PageCaptions[index]);
        ui->nbView->addWidget(page);
    }

    // The logo page gets a centred label; it is the page on show at start.
    auto *logoLayout = new QVBoxLayout(ui->nbView->widget(LogoPage));
    auto *logo = new QLabel(tr("Matrix Console"), ui->nbView->widget(LogoPage));
    logo->setObjectName("lblLogo");
    logo->setAlignment(Qt::AlignCenter);
    logoLayout->addWidget(logo);
}

QStackedWidget *TMainForm::notebook() const
{
    return ui->nbView;
}

void TMainForm::attachTransport(TSocket_Com *transport)
{
    this->transport = transport;
    // secondDevicePage exists from buildPages on, so this may be called any time after
    // construction; a null transport is passed on and leaves the status signal unconnected.
    secondDevicePage->attachTransport(transport);
    if (transport)
        connect(transport, &TSocket_Com::device2StatusChanged, this, &TMainForm::ShowDevice2Status);
}

// option must not be null, since it is dereferenced throughout; it is kept as a pointer and must
// outlive its use here.
void TMainForm::ConfigureFromOptions(const MatrixOption *option)
{
    // 1. Keep the options.
    this->option = option;
    project.command.attach({option, dataProcess.get(), transport, sendLog.get()});

    // 2. Caption.
    setWindowTitle(windowTitle() + "--" + option->matrixName);

    // 3.-6. Status, input-timing, date/time and ceiling-temperature panels: the status and settings pages.

    // 7. The switching model.
    project.receive.model.Setup(option);

    // 8., 10., 11. Follow box, cross-point signal choice and grid size: the view pages.
    lineViewPage->configure(*option);
    crossPointPage->configure(*option);
    groupLineViewPage->configure(*option);

    // 9., 12.-15. Preset lists and buttons, keyboard buttons: the preset and keyboard pages.

    // 16. Open the connection.
    const ConnectOption &c = option->connect;
    // A missing or failed transport only informs the user; configuration still completes, so the
    // startup queries are sent anyway.
    if (!transport || !transport->Open(c.mode, c.ip, c.netPort, c.baudRate, c.comPort))
        UserPrompt::instance().inform(QStringLiteral("Connect Erro!!"));

    // 17. To the front.
    raise();
    activateWindow();

    // 18. startupDone.
    configured = true;
}

// Forwards the kept options, which are null before ConfigureFromOptions, to the free function.
bool TMainForm::IsEmulateMode() const
{
    return ::IsEmulateMode(option);
}

// Sends the queries a page needs when it is shown. Tags 1, 2, 4 and 5 depend on options and do
// nothing before configuration, while 6 to 8 let the view page refresh itself. Tag 1 queries
// voltage, fans and temperature only for the panels whose setting is 5.
void TMainForm::QueryPageOnEntry(int tag)
{
    TMatrixCommand &command = project.command;
    switch (tag) {
    case 1:
        if (!option)
            break;
        if (option->powerPanel == 5)
            command.QueryVoltage();
        if (option->fanPanel == 5)
            command.QueryFan();
        if (option->tempPanel == 5)
            command.QueryTemperature();
        break;
    case 2:
        if (option && option->hasDSVP)
            command.QueryDsvp();
        break;
    case 4:
        if (option && option->hasClock) {
            command.QueryDate();
            command.QueryTime();
        }
        break;
    case 5:
        if (option && option->hasLimitTemp)
            command.QueryLimitTemperature();
        break;
    case 6:
        lineViewPage->enter();
        break;
    case 7:
        crossPointPage->enter();
        break;
    case 8:
        groupLineViewPage->enter();
        break;
    default:
        break;
    }
}

// Tags count from 1 and pages from 0: tag 6 runs lineViewPage->enter() and shows index 5,
// "LineView". The queries go out before the page turns.
void TMainForm::showPage(int tag)
{
    QueryPageOnEntry(tag);
    ui->nbView->setCurrentIndex(tag - 1);
}

void TMainForm::sBtnDSVPClick(QAbstractButton *sender)
{
    showPage(tagOf(sender));
}

void TMainForm::openGroup(QWidget *panel)
{
    // Only the given panel stays visible; the other two are hidden.
    for (QWidget *p : {ui->fcPanelStatus, ui->fcPanelSetting, ui->fcPanelControl})
        p->setVisible(p == panel);
}

// Reopening a group returns to the page last chosen in it, with its entry queries.
void TMainForm::reenterGroup(QButtonGroup *group)
{
    // If no button is checked, nothing is shown or queried.
    for (QAbstractButton *button : group->buttons()) {
        if (button->isChecked()) {
            showPage(tagOf(button));
            return;
        }
    }
}

void TMainForm::fcBtnStatusClick()
{
    openGroup(ui->fcPanelStatus);
    reenterGroup(statusGroup);
}

void TMainForm::fcBtnSettingClick()
{
    openGroup(ui->fcPanelSetting);
    reenterGroup(settingGroup);
}

void TMainForm::fcBtnControlClick()
{
    openGroup(ui->fcPanelControl);
    reenterGroup(controlGroup);
}

void TMainForm::tIniteTimer()
{
    // Pause lets pending events run, so the configuration can arrive inside this loop; after 100 s
    // the queries are sent even without it.
    tInite->stop();
    QDeadlineTimer deadline(StartupWaitMs);
    while (!configured && !deadline.hasExpired())
        Pause();
    // Preset names are asked first, and the Pauses give their replies a chance to be handled
    // before the status query goes out.
    project.command.QueryPresetNames();
    Pauses(30);
    project.command.QueryStatus();
}

bool TMainForm::event(QEvent *event)
{
    const int number = static_cast<int>(event->type());
    // Internal events use types 1125 to 1323; they are consumed here and never reach QMainWindow.
    // An event in that range that is not an InternalEvent is dispatched with zero parameters.
    if (IsInternalEvent(number)) {
        const auto *internal = dynamic_cast<const InternalEvent *>(event);
        project.Dispatch(number, internal ? internal->wParam : 0, internal ? internal->lParam : 0);
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // On the first show this runs before the notebook is laid out, and a page
    // not on show is never laid out: lay both out now, so the sizes read below are current.
    if (QLayout *layout = centralWidget()->layout())
        layout->activate();
    if (QLayout *layout = ui->nbView->layout())
        layout->activate();
    if (lineViewPage && !lineViewPage->isVisible()) {
        lineViewPage->setGeometry(ui->nbView->contentsRect());
        if (QLayout *layout = lineViewPage->layout()) {
            layout->invalidate();
            layout->activate();
        }
    }
    // The line views lay themselves out in the room their scroll box has.
    const auto *lineScroll = findChild<QScrollArea *>("ScrBoxLineView");
    // The model gets the scroll box width, or the notebook width if there is no scroll box, and
    // the notebook height less 24: a 600-pixel notebook gives 576.
    project.receive.model.SetViewSize(lineScroll ? lineScroll->width() : ui->nbView->width(),
                                      ui->nbView->height() - 24);
}

void TMainForm::ShowDevice2Status(bool connected)
{
    secondDevicePage->ShowDevice2Status(connected);
}

void TMainForm::ShowInputTiming(int, const DsvpRow &) {}
void TMainForm::ShowTemperatures(const CaseReadings &) {}
void TMainForm::ShowVoltages(const CaseReadings &) {}
void TMainForm::ShowFanSpeeds(const CaseReadings &) {}
void TMainForm::ShowBacklightTime(int) {}
void TMainForm::ShowLimitTemperature(int) {}
void TMainForm::ShowDate(const DateFields &) {}
void TMainForm::ShowTime(const TimeFields &) {}

void TMainForm::invalidatePaintBox(const QString &objectName)
{
    // Every routing reply asks for the three boxes; look each up in the widget tree once.
    auto known = paintBoxes.find(objectName);
    if (known == paintBoxes.end())
        known = paintBoxes.insert(objectName, findChild<QWidget *>(objectName));
    if (QWidget *box = known.value())
        box->update();
}

bool TMainForm::setControlCaption(const QString &objectName, const QString &caption)
{
    // Returns false, changing nothing, when no button with that object name exists.
    auto *button = findChild<QAbstractButton *>(objectName);
    if (!button)
        return false;
    button->setText(caption);
    return true;
}
