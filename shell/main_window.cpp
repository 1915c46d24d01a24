// SPDX-License-Identifier: MIT
#include "shell/main_window.h"
#include "shell/port_find_bar.h"

#include "ui_main_window.h"

#include "base/user_prompt.h"
#include "catalogue/matrix_option.h"
#include "console/command_log.h"
#include "console/daily_log.h"
#include "console/link_session.h"
#include "console/port_names_store.h"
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
#include "pages/port_names_page.h"
#include "pages/power_status_page.h"
#include "pages/preset_actions.h"
#include "pages/preset_page.h"
#include "pages/routing_file_actions.h"
#include "pages/second_device_page.h"
#include "settings/option_ini.h"
#include "settings/settings_profile.h"
#include "settings/settings_save_notice.h"
#include "settings/window_state.h"
#include "widgets/link_indicator.h"
#include "widgets/view_repaints.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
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
    // What the mouse is over in a routing view, in the status bar (put in the bar beside the link below).
    portUnderMouse = new QLabel(ui->statusBar);
    portUnderMouse->setObjectName("lblPortUnderMouse");
    // A long name is cut rather than widening the window.
    portUnderMouse->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Only the logo is in sight at first; the other pages are built when
    // first needed, or in idle time once the window is up.
    registerPages();
    buildPage(PageIndex::Logo);
    ui->nbView->setCurrentIndex(int(PageIndex::Logo));

    // The find box stands over the routing views, and only over them.
    findBar = new PortFindBar(console.dispatcher.model, ui->centralWidget);
    findBar->hide();
    const int notebookAt = ui->mainLayout->indexOf(ui->nbView);
    ui->mainLayout->removeWidget(ui->nbView);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(findBar);
    column->addWidget(ui->nbView, 1);
    ui->mainLayout->insertLayout(notebookAt, column, 1);
    connect(findBar, &PortFindBar::found, this, &MainWindow::findPort);
    // The line views are laid out for the notebook's room, which the find box takes from.
    ui->nbView->installEventFilter(this);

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
    // The link keeps the room it needs; what the mouse is over takes the rest.
    ui->statusBar->addWidget(linkIndicator);
    ui->statusBar->addWidget(portUnderMouse, 1);
    actReconnect = new QAction(tr("Reconnect"), this);
    actReconnect->setObjectName("actReconnect");
    actReconnect->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    actReconnect->setToolTip(tr("Reopen the connection to the switcher (Ctrl+R)"));
    actReconnect->setEnabled(false);
    addAction(actReconnect);
    installShortcuts();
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

void MainWindow::registerPages()
{
    RoutingModel &model = console.dispatcher.model;
    CommandSender &command = console.command;
    QStackedWidget *notebook = ui->nbView;
    presetActions = std::make_unique<PresetActions>(model, command);
    routingFiles = std::make_unique<RoutingFileActions>(model);
    routingFiles->setPortNames([&model](PortKind kind, int number) { return model.portNames().name(kind, number); });
    portNamesStore = std::make_unique<PortNamesStore>(model);
    const auto configureOf = [](auto *page) { return [page](const MatrixOption &option) { page->configure(option); }; };

    registerPage(PageIndex::PowerStatus, "Power Status", PageFrame::Scrolled, ui->sBtnPower, statusGroup,
                 [&command, notebook, configureOf, this] {
                     powerStatusPage = new PowerStatusPage(command, notebook);
                     return PageHooks{powerStatusPage, configureOf(powerStatusPage), [this] {
                                          // Only panels of five cases are asked for; single readings come unasked.
                                          if (!option)
                                              return;
                                          if (option->powerPanel == 5)
                                              console.command.QueryVoltage();
                                          if (option->fanPanel == 5)
                                              console.command.QueryFan();
                                          if (option->tempPanel == 5)
                                              console.command.QueryTemperature();
                                      }};
                 });
    registerPage(PageIndex::DsvpStatus, "DSVP Status", PageFrame::Scrolled, ui->sBtnDSVP, statusGroup,
                 [notebook, configureOf, this] {
                     dsvpStatusPage = new DsvpStatusPage(notebook);
                     return PageHooks{dsvpStatusPage, configureOf(dsvpStatusPage), [this] {
                                          if (option && option->hasDSVP)
                                              console.command.QueryDsvp();
                                      }};
                 });
    registerPage(PageIndex::ReceiveSendCode, "Receive Send Code", PageFrame::Scrolled, ui->sBtnCode, statusGroup,
                 [notebook, this] {
                     commandLogsPage = new CommandLogsPage(*receiveLog, *sendLog, notebook);
                     return PageHooks{commandLogsPage};
                 });
    registerPage(PageIndex::DateTime, "Date/Time", PageFrame::Scrolled, ui->sBtnTime, settingGroup,
                 [&command, notebook, configureOf, this] {
                     dateTimePage = new DateTimePage(command, notebook);
                     return PageHooks{dateTimePage, configureOf(dateTimePage), [this] {
                                          if (option && option->hasClock) {
                                              console.command.QueryDate();
                                              console.command.QueryTime();
                                          }
                                      }};
                 });
    registerPage(PageIndex::LimitTemperature, "Limit Temperature", PageFrame::Scrolled, ui->sBtnLimitTemp, settingGroup,
                 [&command, notebook, configureOf, this] {
                     limitTemperaturePage = new LimitTemperaturePage(command, notebook);
                     return PageHooks{limitTemperaturePage, configureOf(limitTemperaturePage), [this] {
                                          if (option && option->hasLimitTemp)
                                              console.command.QueryLimitTemperature();
                                      }};
                 });
    // The routing views scroll their drawings themselves.
    registerViewPage(PageIndex::LineView, "LineView", ui->sBtnLine, lineViewPage, "pbLineView", "btnLVTake");
    registerViewPage(PageIndex::CrossPointView, "CrossPointView", ui->sBtnCrossPoints, crossPointPage, "pbCrossPoints",
                     "btnCPTake");
    registerViewPage(PageIndex::GroupLineView, "GroupLineView", ui->sBtnGroup, groupLineViewPage, "pbLineWithGroup",
                     "btnLGTake");
    registerPage(PageIndex::GlobalPreset, "Global Preset", PageFrame::Scrolled, ui->sBtnPreset, controlGroup,
                 [&model, notebook, configureOf, this] {
                     auto *presetPage = new PresetPage(*presetActions, notebook);
                     // Its buttons are captioned with the switcher's names.
                     connect(&model, &RoutingModel::presetNameChanged, presetPage, &PresetPage::showPresetName);
                     presetPage->attachRoutingFiles(routingFiles.get());
                     return PageHooks{presetPage, configureOf(presetPage)};
                 });
    registerPage(PageIndex::Keyboard, "Keyboard", PageFrame::Scrolled, ui->sBtnKeyBoard, controlGroup,
                 [&model, &command, notebook, configureOf, this] {
                     keyboardPage = new KeyboardPage(model, command, notebook);
                     return PageHooks{keyboardPage, configureOf(keyboardPage)};
                 });
    registerPage(PageIndex::SecondDeviceIp, "Second Device IP", PageFrame::Scrolled, ui->sBtnIpSet, settingGroup,
                 [notebook, this] {
                     secondDevicePage = new SecondDevicePage(notebook);
                     secondDevicePage->attachTransport(transport);
                     return PageHooks{secondDevicePage};
                 });
    registerPage(PageIndex::Logo, "LogoPage", PageFrame::Bare, nullptr, nullptr, [notebook] {
        auto *logoPage = new QWidget(notebook);
        auto *logo = new QLabel(tr("Matrix Console"), logoPage);
        logo->setObjectName("lblLogo");
        logo->setAlignment(Qt::AlignCenter);
        (new QVBoxLayout(logoPage))->addWidget(logo);
        return PageHooks{logoPage};
    });
    registerPage(PageIndex::PortNames, "Port Names", PageFrame::Bare, ui->sBtnPortNames, settingGroup,
                 [&model, notebook, configureOf, this] {
                     auto *portNamesPage = new PortNamesPage(model, *portNamesStore, notebook);
                     return PageHooks{portNamesPage, configureOf(portNamesPage)};
                 });

    // The routing views repaint when the model changes.
    viewRepaints = new ViewRepaints(this);
    connect(&model, &RoutingModel::routesChanged, viewRepaints, &ViewRepaints::request);
}

template <class ViewPage>
void MainWindow::registerViewPage(PageIndex index, const char *caption, QAbstractButton *button, ViewPage *&page,
                                  const char *viewBox, const char *takeButton)
{
    registerPage(index, caption, PageFrame::Bare, button, controlGroup, [this, &page, viewBox, takeButton] {
        page = new ViewPage(console.dispatcher.model, ui->nbView);
        viewRepaints->addView(page->template findChild<QWidget *>(viewBox));
        connect(page, &ViewPage::portPointed, portUnderMouse, &QLabel::setText);
        page->attachPresets(presetActions.get());
        page->attachRoutingFiles(routingFiles.get());
        if (auto *take = page->template findChild<QAbstractButton *>(takeButton))
            take->setToolTip(tr("Send the changes held (Ctrl+Return); Esc drops them"));
        // The view takes its follow box, signal choice or grid size, then its preset list.
        return PageHooks{page,
                         [built = page](const MatrixOption &option) {
                             built->configure(option);
                             built->configurePresets(option);
                         },
                         [built = page] { built->enter(); }};
    });
}

void MainWindow::registerPage(PageIndex index, const char *caption, PageFrame frame, QAbstractButton *button,
                              QButtonGroup *group, std::function<PageHooks()> build)
{
    Q_ASSERT(ui->nbView->count() == int(index)); // registered in notebook order
    Q_ASSERT(!button || button->property("tag").toInt() == int(index) + 1);
    // An empty stand-in keeps the page's place and name in the notebook until it is built.
    auto *standIn = new QWidget(ui->nbView);
    standIn->setObjectName(caption);
    ui->nbView->addWidget(standIn);
    if (group)
        group->addButton(button);
    pages[std::size_t(index)] = {caption, frame, button, group, std::move(build), {}};
}

void MainWindow::buildPage(PageIndex index)
{
    RegisteredPage &entry = pages[std::size_t(index)];
    if (!entry.build)
        return;
    const auto build = std::move(entry.build);
    entry.build = nullptr;
    entry.hooks = build();
    QWidget *page = entry.hooks.page;
    if (entry.frame == PageFrame::Scrolled)
        page = new PageScrollArea(page, ui->nbView);
    // Each page's object name is its caption.
    page->setObjectName(entry.caption);
    page->setWindowTitle(entry.caption);
    QWidget *standIn = ui->nbView->widget(int(index));
    ui->nbView->insertWidget(int(index), page);
    ui->nbView->removeWidget(standIn);
    delete standIn;
    if (option && entry.hooks.configure)
        entry.hooks.configure(*option);
    if (index == PageIndex::LineView || index == PageIndex::GroupLineView)
        updateLineViewSizes();
}

void MainWindow::buildAllPages()
{
    for (std::size_t index = 0; index < pages.size(); ++index)
        buildPage(PageIndex(index));
}

void MainWindow::buildNextPageInIdleTime()
{
    for (std::size_t index = 0; index < pages.size(); ++index) {
        if (pages[index].build) {
            buildPage(PageIndex(index));
            QTimer::singleShot(0, this, &MainWindow::buildNextPageInIdleTime);
            return;
        }
    }
}

QStackedWidget *MainWindow::notebook() const
{
    return ui->nbView;
}

void MainWindow::attachTransport(SwitcherLink *transport)
{
    this->transport = transport;
    if (secondDevicePage)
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

    // 2. Caption; with a profile its name, to tell consoles of several switchers apart.
    const QString profile = SettingsProfile::current();
    setWindowTitle(windowTitle() + "--" + option->matrixName + (profile.isEmpty() ? QString() : " [" + profile + "]"));

    // 3.-15. The switching model, then each page for it.
    console.dispatcher.model.Setup(option);
    // The switcher's port names, from beside Option.ini; lines that cannot be read are told once.
    // Told from the event loop, once the window is up to be seen with it.
    if (const QString skipped = portNamesStore->open(*option, OptionIni::path()); !skipped.isEmpty())
        QTimer::singleShot(0, this, [skipped] {
            UserPrompt::instance().showNotice(QStringLiteral("Port names: lines skipped\n") + skipped);
        });
    for (const RegisteredPage &page : pages)
        if (page.hooks.configure)
            page.hooks.configure(*option);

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

    // The pages not in sight are built once the window has been up a moment,
    // one a turn of the event loop, so that a first visit finds them ready.
    constexpr int IdleBuildAfterMs = 500;
    QTimer::singleShot(IdleBuildAfterMs, this, &MainWindow::buildNextPageInIdleTime);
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
    buildPage(index);
    const int shown = ui->nbView->currentIndex();
    if (shown != int(index) && pages[std::size_t(shown)].hooks.leave)
        pages[std::size_t(shown)].hooks.leave();
    // The entry queries go before the page shows, on every click.
    if (const PageHooks &page = pages[std::size_t(index)].hooks; page.enter)
        page.enter();
    ui->nbView->setCurrentIndex(int(index));
    findBar->setVisible(index == PageIndex::LineView || index == PageIndex::CrossPointView ||
                        index == PageIndex::GroupLineView);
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
    updateLineViewSizes();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->nbView && event->type() == QEvent::Resize)
        updateLineViewSizes();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::updateLineViewSizes()
{
    if (lineViewPage && !lineViewPage->isVisible()) {
        lineViewPage->setGeometry(ui->nbView->contentsRect());
        if (QLayout *layout = lineViewPage->layout()) {
            layout->invalidate();
            layout->activate();
        }
    }
    const QSize viewSize = LineViewSize(ui->nbView);
    if (lineViewPage)
        lineViewPage->setViewSize(viewSize.width(), viewSize.height());
    if (groupLineViewPage)
        groupLineViewPage->setViewSize(viewSize.width(), viewSize.height());
}

void MainWindow::ShowDevice2Status(bool connected)
{
    buildPage(PageIndex::SecondDeviceIp);
    secondDevicePage->ShowDevice2Status(connected);
}

void MainWindow::ShowInputTiming(int input, const DsvpRow &row)
{
    buildPage(PageIndex::DsvpStatus);
    dsvpStatusPage->ShowInputTiming(input, row);
}
void MainWindow::ShowTemperatures(const CaseReadings &readings)
{
    buildPage(PageIndex::PowerStatus);
    powerStatusPage->ShowTemperatures(readings);
}
void MainWindow::ShowVoltages(const CaseReadings &readings)
{
    buildPage(PageIndex::PowerStatus);
    powerStatusPage->ShowVoltages(readings);
}
void MainWindow::ShowFanSpeeds(const CaseReadings &readings)
{
    buildPage(PageIndex::PowerStatus);
    powerStatusPage->ShowFanSpeeds(readings);
}
void MainWindow::ShowBacklightTime(int minutes)
{
    buildPage(PageIndex::LimitTemperature);
    limitTemperaturePage->ShowBacklightTime(minutes);
}
void MainWindow::ShowLimitTemperature(int degrees)
{
    buildPage(PageIndex::LimitTemperature);
    limitTemperaturePage->ShowLimitTemperature(degrees);
}
void MainWindow::ShowDate(const DateFields &date)
{
    buildPage(PageIndex::DateTime);
    dateTimePage->ShowDate(date);
}
void MainWindow::ShowTime(const TimeFields &time)
{
    buildPage(PageIndex::DateTime);
    dateTimePage->ShowTime(time);
}

void MainWindow::goToPage(QAbstractButton *button)
{
    openGroup(button->parentWidget());
    button->click();
}

QList<QAbstractButton *> MainWindow::navigationOrder() const
{
    QList<QAbstractButton *> order;
    for (QWidget *panel : {ui->fcPanelStatus, ui->fcPanelSetting, ui->fcPanelControl}) {
        QLayout *layout = panel->layout();
        for (int i = 0; i < layout->count(); ++i)
            if (auto *button = qobject_cast<QAbstractButton *>(layout->itemAt(i)->widget()))
                order.append(button);
    }
    return order;
}

void MainWindow::installShortcuts()
{
    RoutingModel &model = console.dispatcher.model;
    const auto shortcut = [this](const QKeySequence &keys, const char *name, auto action) {
        auto *act = new QAction(this);
        act->setObjectName(name);
        act->setShortcut(keys);
        act->setShortcutContext(Qt::WindowShortcut);
        addAction(act);
        connect(act, &QAction::triggered, this, action);
        return act;
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), "actTake", [&model] { model.Commit(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), "actTakeKeypad", [&model] { model.Commit(); });
    shortcut(QKeySequence(Qt::Key_Escape), "actDiscard", [&model] { model.DiscardPending(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), "actUndo", [this] {
        console.command.Undo();
        console.command.QueryStatus();
    });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), "actFind", [this] {
        // Finding is done on a routing view: the grid when none is on show.
        if (!findBar->isVisible())
            goToPage(ui->sBtnCrossPoints);
        findBar->focusFind();
    });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_L), "actCommandLine", [this] {
        goToPage(ui->sBtnKeyBoard);
        keyboardPage->focusCommandLine();
    });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), "actExportLog", [this] {
        if (ui->nbView->currentIndex() == int(PageIndex::ReceiveSendCode))
            commandLogsPage->exportLogInFocus();
    });
    // Pages: Ctrl+1 ... Ctrl+9 in the order of the navigation, Ctrl+PgUp and
    // Ctrl+PgDown to the one before and after the page on show.
    const QList<QAbstractButton *> order = navigationOrder();
    for (int i = 0; i < std::min<int>(9, int(order.size())); ++i) {
        QAbstractButton *button = order[i];
        const QKeySequence keys(Qt::CTRL | Qt::Key(Qt::Key_1 + i));
        shortcut(keys, "", [this, button] { goToPage(button); });
        button->setToolTip(QStringLiteral("%1 (%2)").arg(button->text(), keys.toString(QKeySequence::NativeText)));
    }
    const auto step = [this](int by) {
        const QList<QAbstractButton *> buttons = navigationOrder();
        const qsizetype count = buttons.size();
        qsizetype at = -1;
        for (qsizetype i = 0; i < count; ++i)
            if (buttons[i]->property("tag").toInt() - 1 == ui->nbView->currentIndex())
                at = i;
        goToPage(buttons[at < 0 ? (by > 0 ? 0 : count - 1) : (at + by + count) % count]);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), "actNextPage", [step] { step(1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), "actPreviousPage", [step] { step(-1); });
}

void MainWindow::findPort(PortRef port)
{
    const bool input = port.kind == PortKind::Input;
    switch (PageIndex(ui->nbView->currentIndex())) {
    case PageIndex::LineView:
        lineViewPage->revealPort(input, port.number);
        break;
    case PageIndex::CrossPointView:
        crossPointPage->revealPort(input, port.number);
        break;
    case PageIndex::GroupLineView:
        groupLineViewPage->revealPort(input, port.number);
        break;
    default:
        break;
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Only a configured window is worth coming back to.
    if (startupDone()) {
        WindowState state;
        state.geometry = normalGeometry();
        state.maximized = isMaximized();
        state.page = ui->nbView->currentWidget()->objectName();
        if (const FileWriteResult written = WriteWindowState(OptionIni::path(), state); !written)
            SettingsSaveNotice::report(OptionIni::path(), written.reason);
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::restoreWindowState()
{
    const WindowState state = ReadWindowState(OptionIni::path());
    if (state.geometry.isValid()) {
        // On a screen that still exists; else where the window would have opened.
        QRect frame = state.geometry;
        const QScreen *screen = QGuiApplication::screenAt(frame.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRect room = screen->availableGeometry();
            frame.setSize(frame.size().boundedTo(room.size()));
            if (!room.contains(frame.center()))
                frame.moveCenter(room.center());
        }
        setGeometry(frame);
    }
    if (state.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    for (const RegisteredPage &page : pages)
        if (page.button && page.caption == state.page)
            goToPage(page.button);
}
