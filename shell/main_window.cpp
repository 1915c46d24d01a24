#include "shell/main_window.h"

#include "ui_main_window.h"

#include "base/user_prompt.h"
#include "catalogue/matrix_option.h"
#include "console/command_log.h"
#include "console/daily_log.h"
#include "console/link_session.h"
#include "console/reply_processor.h"
#include "link/link_keeper.h"
#include "link/switcher_link.h"
#include "pages/command_logs_page.h"
#include "pages/cross_point_page.h"
#include "pages/date_time_page.h"
#include "pages/dsvp_status_page.h"
#include "pages/group_line_view_page.h"
#include "pages/keyboard_page.h"
#include "pages/limit_temperature_page.h"
#include "pages/line_view_page.h"
#include "pages/page_layout.h"
#include "pages/page_scroll_area.h"
#include "pages/power_status_page.h"
#include "pages/preset_actions.h"
#include "pages/preset_page.h"
#include "pages/second_device_page.h"
#include "settings/option_ini.h"
#include "settings/settings_save_notice.h"
#include "widgets/link_indicator.h"
#include "widgets/view_repaints.h"

#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(std::make_unique<Ui::MainWindow>())
{
    ui->setupUi(this);
    // Stay on top until configured; the entry then makes it a normal window.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    receiveLog = std::make_unique<CommandLog>();
    sendLog = std::make_unique<CommandLog>();
    const qint64 keep = OptionIni::logKeep();
    receiveLog->setKeep(keep);
    sendLog->setKeep(keep);
    statusGroup = new QButtonGroup(this);
    settingGroup = new QButtonGroup(this);
    controlGroup = new QButtonGroup(this);
    buildPages();
    ui->nbView->setCurrentIndex(int(PageIndex::Logo));

    // The reply processor hands each reply straight to the dispatcher.
    processor = std::make_unique<ReplyProcessor>(&console.dispatcher, receiveLog.get());
    console.dispatcher.attachPages(this);
    console.dispatcher.model.attach(&console.command);
    console.command.attach({nullptr, processor.get(), nullptr, sendLog.get()});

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
    session = new LinkSession(console.command, this);
}

MainWindow::~MainWindow()
{
    SettingsSaveNotice::setTeller({});
    receiveLog->setMirror(nullptr);
    sendLog->setMirror(nullptr);
    // The model's listeners and the reply processor must go before the pages they point at.
    console.dispatcher.model.disconnect();
    processor.reset();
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
    RoutingModel &model = console.dispatcher.model;
    CommandSender &command = console.command;
    QStackedWidget *notebook = ui->nbView;
    presetActions = std::make_unique<PresetActions>(model, command);
    const auto configureOf = [](auto *page) { return [page](const MatrixOption &option) { page->configure(option); }; };
    // The view pages take their follow box, signal choice or grid size, then their preset lists.
    const auto configureViewOf = [](auto *page) {
        return [page](const MatrixOption &option) {
            page->configure(option);
            page->configurePresets(option);
        };
    };

    powerStatusPage = new PowerStatusPage(command, notebook);
    registerPage(
        PageIndex::PowerStatus, "Power Status", powerStatusPage, PageFrame::Scrolled,
        {.button = ui->sBtnPower, .group = statusGroup, .configure = configureOf(powerStatusPage), .enter = [this] {
             // Only panels of five cases are asked for; single readings come unasked.
             if (!option)
                 return;
             if (option->powerPanel == 5)
                 console.command.QueryVoltage();
             if (option->fanPanel == 5)
                 console.command.QueryFan();
             if (option->tempPanel == 5)
                 console.command.QueryTemperature();
         }});
    dsvpStatusPage = new DsvpStatusPage(notebook);
    registerPage(
        PageIndex::DsvpStatus, "DSVP Status", dsvpStatusPage, PageFrame::Scrolled,
        {.button = ui->sBtnDSVP, .group = statusGroup, .configure = configureOf(dsvpStatusPage), .enter = [this] {
             if (option && option->hasDSVP)
                 console.command.QueryDsvp();
         }});
    registerPage(PageIndex::ReceiveSendCode, "Receive Send Code", new CommandLogsPage(*receiveLog, *sendLog, notebook),
                 PageFrame::Scrolled, {.button = ui->sBtnCode, .group = statusGroup});
    dateTimePage = new DateTimePage(command, notebook);
    registerPage(
        PageIndex::DateTime, "Date/Time", dateTimePage, PageFrame::Scrolled,
        {.button = ui->sBtnTime, .group = settingGroup, .configure = configureOf(dateTimePage), .enter = [this] {
             if (option && option->hasClock) {
                 console.command.QueryDate();
                 console.command.QueryTime();
             }
         }});
    limitTemperaturePage = new LimitTemperaturePage(command, notebook);
    registerPage(PageIndex::LimitTemperature, "Limit Temperature", limitTemperaturePage, PageFrame::Scrolled,
                 {.button = ui->sBtnLimitTemp,
                  .group = settingGroup,
                  .configure = configureOf(limitTemperaturePage),
                  .enter = [this] {
                      if (option && option->hasLimitTemp)
                          console.command.QueryLimitTemperature();
                  }});
    // The routing views scroll their drawings themselves.
    lineViewPage = new LineViewPage(model, notebook);
    registerPage(PageIndex::LineView, "LineView", lineViewPage, PageFrame::Bare,
                 {.button = ui->sBtnLine,
                  .group = controlGroup,
                  .configure = configureViewOf(lineViewPage),
                  .enter = [page = lineViewPage] { page->enter(); }});
    auto *crossPointPage = new CrossPointPage(model, notebook);
    registerPage(PageIndex::CrossPointView, "CrossPointView", crossPointPage, PageFrame::Bare,
                 {.button = ui->sBtnCrossPoints,
                  .group = controlGroup,
                  .configure = configureViewOf(crossPointPage),
                  .enter = [crossPointPage] { crossPointPage->enter(); }});
    groupLineViewPage = new GroupLineViewPage(model, notebook);
    registerPage(PageIndex::GroupLineView, "GroupLineView", groupLineViewPage, PageFrame::Bare,
                 {.button = ui->sBtnGroup,
                  .group = controlGroup,
                  .configure = configureViewOf(groupLineViewPage),
                  .enter = [page = groupLineViewPage] { page->enter(); }});
    auto *presetPage = new PresetPage(*presetActions, notebook);
    registerPage(PageIndex::GlobalPreset, "Global Preset", presetPage, PageFrame::Scrolled,
                 {.button = ui->sBtnPreset, .group = controlGroup, .configure = configureOf(presetPage)});
    auto *keyboardPage = new KeyboardPage(model, command, notebook);
    registerPage(PageIndex::Keyboard, "Keyboard", keyboardPage, PageFrame::Scrolled,
                 {.button = ui->sBtnKeyBoard, .group = controlGroup, .configure = configureOf(keyboardPage)});
    secondDevicePage = new SecondDevicePage(notebook);
    registerPage(PageIndex::SecondDeviceIp, "Second Device IP", secondDevicePage, PageFrame::Scrolled,
                 {.button = ui->sBtnIpSet, .group = settingGroup});
    auto *logoPage = new QWidget(notebook);
    auto *logo = new QLabel(tr("Matrix Console"), logoPage);
    logo->setObjectName("lblLogo");
    logo->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(logoPage))->addWidget(logo);
    registerPage(PageIndex::Logo, "LogoPage", logoPage, PageFrame::Bare, {});

    viewRepaints = new ViewRepaints(this);
    for (const char *box : {"pbCrossPoints", "pbLineView", "pbLineWithGroup"})
        viewRepaints->addView(notebook->findChild<QWidget *>(box));
    // The routing views repaint when the model changes; the preset page
    // captions its buttons with the switcher's names.
    connect(&model, &RoutingModel::routesChanged, viewRepaints, &ViewRepaints::request);
    connect(&model, &RoutingModel::presetNameChanged, presetPage, &PresetPage::showPresetName);

    lineViewPage->attachPresets(presetActions.get());
    crossPointPage->attachPresets(presetActions.get());
    groupLineViewPage->attachPresets(presetActions.get());
}

void MainWindow::registerPage(PageIndex index, const char *caption, QWidget *page, PageFrame frame,
                              RegisteredPage entry)
{
    Q_ASSERT(ui->nbView->count() == int(index)); // registered in notebook order
    Q_ASSERT(!entry.button || entry.button->property("tag").toInt() == int(index) + 1);
    if (frame == PageFrame::Scrolled)
        page = new PageScrollArea(page, ui->nbView);
    // Each page's object name is its caption.
    page->setObjectName(caption);
    page->setWindowTitle(caption);
    ui->nbView->addWidget(page);
    if (entry.group)
        entry.group->addButton(entry.button);
    pages[std::size_t(index)] = std::move(entry);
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

void MainWindow::startDailyLog(const QString &folder, int daysKept)
{
    if (folder.isEmpty())
        return;
    daily = std::make_unique<DailyLog>(folder, daysKept);
    receiveLog->setMirror(&daily->received());
    sendLog->setMirror(&daily->sent());
    connect(daily.get(), &DailyLog::writeFailed, this,
            [](const QString &message) { UserPrompt::instance().showNotice(message); });
}

void MainWindow::ConfigureFromOptions(const MatrixOption *option)
{
    // 1. Keep the options.
    this->option = option;
    console.command.attach({option, processor.get(), transport, sendLog.get()});

    // 2. Caption.
    setWindowTitle(windowTitle() + "--" + option->matrixName);

    // 3.-15. The switching model, then each page for it.
    console.dispatcher.model.Setup(option);
    for (const RegisteredPage &page : pages)
        if (page.configure)
            page.configure(*option);

    // 16. Open the connection.
    const ConnectOption &c = option->connect;
    if (!transport)
        UserPrompt::instance().informDetailed(QStringLiteral("Connect Erro!!"),
                                              QStringLiteral("There is no transport to open."));
    else if (!transport->Open(c.mode, c.ip, c.netPort, c.baudRate, c.comPort))
        UserPrompt::instance().informDetailed(QStringLiteral("Connect Erro!!"), transport->lastOpenError());

    LinkKeeper *linkKeeper = session->keeper();
    linkIndicator->follow(transport, linkKeeper,
                          [this] { return std::pair(processor->lineCount(), console.command.sentCount()); });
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

void MainWindow::showPage(PageIndex index)
{
    const int shown = ui->nbView->currentIndex();
    if (shown != int(index) && pages[std::size_t(shown)].leave)
        pages[std::size_t(shown)].leave();
    // The entry queries go before the page shows, on every click.
    if (const RegisteredPage &page = pages[std::size_t(index)]; page.enter)
        page.enter();
    ui->nbView->setCurrentIndex(int(index));
}

void MainWindow::navigationClicked(QAbstractButton *button)
{
    for (std::size_t index = 0; index < pages.size(); ++index) {
        if (pages[index].button == button) {
            showPage(PageIndex(index));
            return;
        }
    }
}

void MainWindow::openGroup(QWidget *panel)
{
    for (QWidget *p : {ui->fcPanelStatus, ui->fcPanelSetting, ui->fcPanelControl})
        p->setVisible(p == panel);
}

// Reopening a group returns to the page last chosen in it, with its entry queries.
void MainWindow::reenterGroup(QButtonGroup *group)
{
    if (QAbstractButton *button = group->checkedButton())
        navigationClicked(button);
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

void MainWindow::ShowInputTiming(int input, const DsvpRow &row)
{
    dsvpStatusPage->ShowInputTiming(input, row);
}
void MainWindow::ShowTemperatures(const CaseReadings &readings)
{
    powerStatusPage->ShowTemperatures(readings);
}
void MainWindow::ShowVoltages(const CaseReadings &readings)
{
    powerStatusPage->ShowVoltages(readings);
}
void MainWindow::ShowFanSpeeds(const CaseReadings &readings)
{
    powerStatusPage->ShowFanSpeeds(readings);
}
void MainWindow::ShowBacklightTime(int minutes)
{
    limitTemperaturePage->ShowBacklightTime(minutes);
}
void MainWindow::ShowLimitTemperature(int degrees)
{
    limitTemperaturePage->ShowLimitTemperature(degrees);
}
void MainWindow::ShowDate(const DateFields &date)
{
    dateTimePage->ShowDate(date);
}
void MainWindow::ShowTime(const TimeFields &time)
{
    dateTimePage->ShowTime(time);
}
