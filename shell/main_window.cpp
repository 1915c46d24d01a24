#include "shell/main_window.h"

#include "ui_main_window.h"

#include "console/command_log.h"
#include "console/link_session.h"
#include "console/reply_processor.h"
#include "widgets/link_indicator.h"
#include "link/link_keeper.h"
#include "catalogue/matrix_option.h"
#include "base/pause.h"
#include "settings/settings_save_notice.h"
#include "link/switcher_link.h"
#include "base/user_prompt.h"
#include "pages/date_time_page.h"
#include "pages/dsvp_status_page.h"
#include "pages/limit_temperature_page.h"
#include "pages/page_layout.h"
#include "pages/page_scroll_area.h"
#include "pages/power_status_page.h"
#include "pages/keyboard_page.h"
#include "pages/preset_actions.h"
#include "pages/preset_page.h"
#include "pages/command_logs_page.h"
#include "pages/second_device_page.h"
#include "pages/cross_point_page.h"
#include "pages/group_line_view_page.h"
#include "pages/line_view_page.h"
#include "widgets/view_repaints.h"

#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Page captions in notebook order; each page's object name is its caption.
const char *const PageCaptions[MainWindow::PageCount] = {
    "Power Status", "DSVP Status", "Receive Send Code", "Date/Time", "Limit Temperature", "LineView",
    "CrossPointView", "GroupLineView", "Global Preset", "Keyboard", "Second Device IP", "LogoPage",
};

bool hasFixedLayout(MainWindow::Page page)
{
    switch (page) {
    case MainWindow::LineViewPageIndex:
    case MainWindow::CrossPointViewPage:
    case MainWindow::GroupLineViewPageIndex:
    case MainWindow::LogoPage:
        return false;
    default:
        return true;
    }
}

int tagOf(const QObject *button)
{
    return button->property("tag").toInt();
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>())
{
    ui->setupUi(this);
    // Stay on top until configured; the entry then makes it a normal window.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    receiveLog = std::make_unique<CommandLog>();
    sendLog = std::make_unique<CommandLog>();
    buildPages();
    ui->nbView->setCurrentIndex(LogoPage);

    // The reply processor hands each reply straight to the dispatcher.
    dataProcess = std::make_unique<ReplyProcessor>(&project.receive, receiveLog.get());
    project.receive.attachPages(this);
    project.receive.model.attach(&project.command);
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
    for (QButtonGroup *group : {statusGroup, settingGroup, controlGroup})
        connect(group, &QButtonGroup::buttonClicked, this, &MainWindow::navigationClicked);

    connect(ui->fcBtnStatus, &QPushButton::clicked, this, &MainWindow::fcBtnStatusClick);
    connect(ui->fcBtnSetting, &QPushButton::clicked, this, &MainWindow::fcBtnSettingClick);
    connect(ui->fcBtnControl, &QPushButton::clicked, this, &MainWindow::fcBtnControlClick);
    openGroup(ui->fcPanelSetting); // the settings group is open at start

    // The link's state under the pages; the window grows by the bar's
    // height, so the pages keep the notebook's design size.
    linkIndicator = new LinkIndicator(ui->statusBar);
    ui->statusBar->addWidget(linkIndicator, 1);
    actReconnect = new QAction(tr("Reconnect"), this);
    actReconnect->setObjectName("actReconnect");
    actReconnect->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    actReconnect->setToolTip(tr("Reopen the connection to the switcher (Ctrl+R)"));
    actReconnect->setEnabled(false);
    addAction(actReconnect);
    linkIndicator->setReconnectAction(actReconnect);
    connect(actReconnect, &QAction::triggered, this, [this] { session->reconnect(); });
    resize(width(), height() + ui->statusBar->sizeHint().height());
    // While the window is up, a settings file that cannot be written is told
    // in the bar, for the rest of the run: it comes from connecting, and a box
    // would stop the operator for what is no fault of the link.
    SettingsSaveNotice::setTeller([this](const QString &message) { showSettingsNotSaved(message); });

    // The start-up questions and the link's keeping; its start-up timer runs from here.
    session = new LinkSession(project.command, this);
}

MainWindow::~MainWindow()
{
    SettingsSaveNotice::setTeller({});
    // The model's listeners and the reply processor must go before the pages they point at.
    project.receive.model.disconnect();
    dataProcess.reset();
}

void MainWindow::showSettingsNotSaved(const QString &message)
{
    auto *note = new QLabel(message, ui->statusBar);
    note->setObjectName("lblSettingsNotSaved");
    note->setToolTip(message);
    note->setStyleSheet(QStringLiteral("color: #b00000;"));
    // A long path is cut rather than widening the window.
    note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ui->statusBar->addPermanentWidget(note, 1);
}

void MainWindow::buildPages()
{
    presetActions = std::make_unique<PresetActions>(project.receive.model, project.command);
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
        case PowerStatusPage:
            page = powerStatusPage = new ::PowerStatusPage(project.command, ui->nbView);
            break;
        case DsvpStatusPage:
            page = dsvpStatusPage = new ::DsvpStatusPage(ui->nbView);
            break;
        case DateTimePage:
            page = dateTimePage = new ::DateTimePage(project.command, ui->nbView);
            break;
        case LimitTemperaturePage:
            page = limitTemperaturePage = new ::LimitTemperaturePage(project.command, ui->nbView);
            break;
        case GlobalPresetPage:
            page = presetPage = new PresetPage(*presetActions, ui->nbView);
            break;
        case KeyboardPage:
            page = keyboardPage = new ::KeyboardPage(project.receive.model, project.command, ui->nbView);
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
        // The pages laid out at fixed places scroll when the window is smaller
        // than they are; the views scroll on their own.
        if (hasFixedLayout(Page(index)))
            page = new PageScrollArea(page, ui->nbView);
        page->setObjectName(PageCaptions[index]);
        page->setWindowTitle(PageCaptions[index]);
        ui->nbView->addWidget(page);
    }
    viewRepaints = new ViewRepaints(this);
    for (const char *box : {"pbCrossPoints", "pbLineView", "pbLineWithGroup"})
        viewRepaints->addView(ui->nbView->findChild<QWidget *>(box));
    // The routing views repaint when the model changes; the preset page
    // captions its buttons with the switcher's names.
    RoutingModel &model = project.receive.model;
    connect(&model, &RoutingModel::routesChanged, viewRepaints, &ViewRepaints::request);
    connect(&model, &RoutingModel::presetNameChanged, presetPage, &PresetPage::showPresetName);

    lineViewPage->attachPresets(presetActions.get());
    crossPointPage->attachPresets(presetActions.get());
    groupLineViewPage->attachPresets(presetActions.get());

    auto *logoLayout = new QVBoxLayout(ui->nbView->widget(LogoPage));
    auto *logo = new QLabel(tr("Matrix Console"), ui->nbView->widget(LogoPage));
    logo->setObjectName("lblLogo");
    logo->setAlignment(Qt::AlignCenter);
    logoLayout->addWidget(logo);
}

QStackedWidget *MainWindow::notebook() const
{
    return ui->nbView;
}

void MainWindow::attachTransport(SwitcherLink *transport)
{
    this->transport = transport;
    secondDevicePage->attachTransport(transport);
    session->attachTransport(transport);
    if (!transport)
        return;
    connect(transport, &SwitcherLink::device2StatusChanged, this, &MainWindow::ShowDevice2Status);
}

void MainWindow::setAutomaticReconnect(bool on)
{
    session->setAutomaticReconnect(on);
}

void MainWindow::ConfigureFromOptions(const MatrixOption *option)
{
    // 1. Keep the options.
    this->option = option;
    project.command.attach({option, dataProcess.get(), transport, sendLog.get()});

    // 2. Caption.
    setWindowTitle(windowTitle() + "--" + option->matrixName);

    // 3.-6. Status, input-timing, date/time and ceiling-temperature panels: the status and settings pages.
    powerStatusPage->configure(*option);
    dsvpStatusPage->configure(*option);
    dateTimePage->configure(*option);
    limitTemperaturePage->configure(*option);

    // 7. The switching model.
    project.receive.model.Setup(option);

    // 8., 10., 11. Follow box, cross-point signal choice and grid size: the view pages.
    lineViewPage->configure(*option);
    crossPointPage->configure(*option);
    groupLineViewPage->configure(*option);

    // 9., 12.-15. Preset lists and buttons, keyboard buttons: the preset and keyboard pages.
    lineViewPage->configurePresets(*option);
    crossPointPage->configurePresets(*option);
    groupLineViewPage->configurePresets(*option);
    presetPage->configure(*option);
    keyboardPage->configure(*option);

    // 16. Open the connection.
    const ConnectOption &c = option->connect;
    if (!transport)
        UserPrompt::instance().informDetailed(QStringLiteral("Connect Erro!!"),
                                              QStringLiteral("There is no transport to open."));
    else if (!transport->Open(c.mode, c.ip, c.netPort, c.baudRate, c.comPort))
        UserPrompt::instance().informDetailed(QStringLiteral("Connect Erro!!"), transport->lastOpenError());

    LinkKeeper *linkKeeper = session->keeper();
    linkIndicator->follow(transport, linkKeeper, [this] {
        return std::pair(dataProcess->lineCount(), project.command.sentCount());
    });
    linkIndicator->showModel(option->matrixName);
    actReconnect->setEnabled(linkKeeper && linkKeeper->canReconnect());

    // 17. To the front.
    raise();
    activateWindow();

    // 18. startupDone; a start-up tick that came before it is taken now.
    session->markConfigured();
}

bool MainWindow::startupDone() const
{
    return session->configured();
}

bool MainWindow::IsEmulateMode() const
{
    return ::IsEmulateMode(option);
}

void MainWindow::QueryPageOnEntry(int tag)
{
    CommandSender &command = project.command;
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

void MainWindow::showPage(int tag)
{
    QueryPageOnEntry(tag);
    ui->nbView->setCurrentIndex(tag - 1);
}

void MainWindow::navigationClicked(QAbstractButton *sender)
{
    showPage(tagOf(sender));
}

void MainWindow::openGroup(QWidget *panel)
{
    for (QWidget *p : {ui->fcPanelStatus, ui->fcPanelSetting, ui->fcPanelControl})
        p->setVisible(p == panel);
}

// Reopening a group returns to the page last chosen in it, with its entry queries.
void MainWindow::reenterGroup(QButtonGroup *group)
{
    for (QAbstractButton *button : group->buttons()) {
        if (button->isChecked()) {
            showPage(tagOf(button));
            return;
        }
    }
}

void MainWindow::fcBtnStatusClick()
{
    openGroup(ui->fcPanelStatus);
    reenterGroup(statusGroup);
}

void MainWindow::fcBtnSettingClick()
{
    openGroup(ui->fcPanelSetting);
    reenterGroup(settingGroup);
}

void MainWindow::fcBtnControlClick()
{
    openGroup(ui->fcPanelControl);
    reenterGroup(controlGroup);
}

void MainWindow::resizeEvent(QResizeEvent *event)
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
    const QSize viewSize = LineViewSize(ui->nbView);
    lineViewPage->setViewSize(viewSize.width(), viewSize.height());
    groupLineViewPage->setViewSize(viewSize.width(), viewSize.height());
}

void MainWindow::ShowDevice2Status(bool connected)
{
    secondDevicePage->ShowDevice2Status(connected);
}

void MainWindow::ShowInputTiming(int input, const DsvpRow &row) { dsvpStatusPage->ShowInputTiming(input, row); }
void MainWindow::ShowTemperatures(const CaseReadings &readings) { powerStatusPage->ShowTemperatures(readings); }
void MainWindow::ShowVoltages(const CaseReadings &readings) { powerStatusPage->ShowVoltages(readings); }
void MainWindow::ShowFanSpeeds(const CaseReadings &readings) { powerStatusPage->ShowFanSpeeds(readings); }
void MainWindow::ShowBacklightTime(int minutes) { limitTemperaturePage->ShowBacklightTime(minutes); }
void MainWindow::ShowLimitTemperature(int degrees) { limitTemperaturePage->ShowLimitTemperature(degrees); }
void MainWindow::ShowDate(const DateFields &date) { dateTimePage->ShowDate(date); }
void MainWindow::ShowTime(const TimeFields &time) { dateTimePage->ShowTime(time); }
