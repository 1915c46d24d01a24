// SPDX-License-Identifier: MIT
#pragma once

#include "console/port_finder.h"
#include "console/status_pages.h"
#include "console/switcher_console.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

namespace Ui {
class MainWindow;
}
class QAbstractButton;
class QAction;
class QLabel;
class QButtonGroup;
class QStackedWidget;
class CommandLog;
class CommandLogsPage;
class CrossPointPage;
class KeyboardPage;
class PortFindBar;
class DateTimePage;
class DsvpStatusPage;
class GroupLineViewPage;
class LimitTemperaturePage;
class LinkIndicator;
class LinkSession;
class DailyLog;
class LineViewPage;
class PowerStatusPage;
class PortNamesStore;
class PresetActions;
class RoutingFileActions;
class SecondDevicePage;
class ReplyProcessor;
class SwitcherLink;
class ViewRepaints;
struct MatrixOption;

// Pages of the notebook, in index order; a navigation button's "tag" is its
// page's index + 1.
enum class PageIndex {
    PowerStatus,
    DsvpStatus,
    ReceiveSendCode,
    DateTime,
    LimitTemperature,
    LineView,
    CrossPointView,
    GroupLineView,
    GlobalPreset,
    Keyboard,
    SecondDeviceIp,
    Logo,
    PortNames,
    Count
};

// The console's one window: navigation, the twelve pages, and the owner of
// the console object, the reply processor and the command logs.
class MainWindow : public QMainWindow, public StatusPages {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The transport the entry created; its Open runs in ConfigureFromOptions.
    void attachTransport(SwitcherLink *transport);
    // Whether a lost or refused link is reopened without the operator.
    void setAutomaticReconnect(bool on);
    // Every line of the two logs, also to a file a day in folder, files
    // older than daysKept removed; nothing when folder is empty.
    void startDailyLog(const QString &folder, int daysKept);
    DailyLog *dailyLog() const { return daily.get(); }
    void ConfigureFromOptions(const MatrixOption *option);
    // The pages are built when first shown or needed, and the rest in idle
    // time once the window is up; this builds every page not built yet, now,
    // for a caller that looks controls up by name at once.
    void buildAllPages();
    // Builds the page if it is not built yet, and configures it when the window is.
    void buildPage(PageIndex index);
    bool IsEmulateMode() const;
    bool startupDone() const;
    // Puts the window where it was at the end of the last run, as Option.ini
    // remembers it, on a screen that still exists, and shows its last page.
    void restoreWindowState();

    SwitcherConsole &consoleProject() { return console; }
    ReplyProcessor &replyProcessor() { return *processor; }
    QStackedWidget *notebook() const;

    // StatusPages: what the status and settings pages show.
    void ShowInputTiming(int input, const DsvpRow &row) override;
    void ShowTemperatures(const CaseReadings &readings) override;
    void ShowVoltages(const CaseReadings &readings) override;
    void ShowFanSpeeds(const CaseReadings &readings) override;
    void ShowBacklightTime(int minutes) override;
    void ShowLimitTemperature(int degrees) override;
    void ShowDate(const DateFields &date) override;
    void ShowTime(const TimeFields &time) override;

public slots:
    void ShowDevice2Status(bool connected);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the window knows of a page: its caption and frame, the navigation
    // button that shows it and its button group, how it is built, and what
    // the page does when the window is configured for the model, when it is
    // entered (each time its button is clicked, or its group reopened on it)
    // and when another page is entered.
    struct PageHooks {
        QWidget *page = nullptr;
        std::function<void(const MatrixOption &)> configure;
        std::function<void()> enter;
        std::function<void()> leave;
    };
    // The pages laid out at fixed places scroll in a PageScrollArea when the
    // window is smaller than they are; the views and the logo do not.
    enum class PageFrame { Scrolled, Bare };
    struct RegisteredPage {
        const char *caption = nullptr;
        PageFrame frame = PageFrame::Scrolled;
        QAbstractButton *button = nullptr; // none for the logo
        QButtonGroup *group = nullptr;
        std::function<PageHooks()> build; // makes the page and ties it to the window; emptied once run
        PageHooks hooks;                  // once built
    };

    void registerPages();
    void registerPage(PageIndex index, const char *caption, PageFrame frame, QAbstractButton *button,
                      QButtonGroup *group, std::function<PageHooks()> build);
    // One page not built yet, then again on the next turn of the event loop until all are.
    void buildNextPageInIdleTime();
    // A routing view: built into `page` and tied to the repaints, the mouse's
    // port, presets, routing files and Take's tip.
    template <class ViewPage>
    void registerViewPage(PageIndex index, const char *caption, QAbstractButton *button, ViewPage *&page,
                          const char *viewBox, const char *takeButton);
    void navigationClicked(QAbstractButton *button);
    void fcBtnStatusClick();
    void fcBtnSettingClick();
    void fcBtnControlClick();
    void openGroup(QWidget *panel);
    void reenterGroup(QButtonGroup *group);
    void showPage(PageIndex index);
    // Opens the button's group and shows its page, as a click on it does.
    void goToPage(QAbstractButton *button);
    // The navigation buttons in the order they stand in the bar.
    QList<QAbstractButton *> navigationOrder() const;
    // Window-wide keys: Take, discard, Undo, pages, find, command line, export.
    void installShortcuts();
    void findPort(PortRef port);
    void updateLineViewSizes();
    // The settings file could not be written: said in the status bar.
    void showSettingsNotSaved(const QString &message);

    std::unique_ptr<Ui::MainWindow> ui;
    const MatrixOption *option = nullptr;
    std::unique_ptr<DailyLog> daily; // outlives the logs that mirror into it
    std::unique_ptr<CommandLog> receiveLog;
    std::unique_ptr<CommandLog> sendLog;
    std::unique_ptr<ReplyProcessor> processor;
    SwitcherConsole console;
    SwitcherLink *transport = nullptr;
    LinkSession *session = nullptr; // the start-up questions and the link's keeping

    std::array<RegisteredPage, std::size_t(PageIndex::Count)> pages;
    ViewRepaints *viewRepaints = nullptr;
    QAction *actReconnect = nullptr;
    LinkIndicator *linkIndicator = nullptr;
    QLabel *portUnderMouse = nullptr; // what the mouse is over in a routing view
    PortFindBar *findBar = nullptr;   // over the routing views only
    CrossPointPage *crossPointPage = nullptr;
    KeyboardPage *keyboardPage = nullptr;
    CommandLogsPage *commandLogsPage = nullptr;
    QButtonGroup *statusGroup = nullptr;
    QButtonGroup *settingGroup = nullptr;
    QButtonGroup *controlGroup = nullptr;
    std::unique_ptr<PresetActions> presetActions;
    std::unique_ptr<PortNamesStore> portNamesStore;
    std::unique_ptr<RoutingFileActions> routingFiles;
    // The pages the window talks to beyond their registration: the status
    // and settings pages' replies, the line views' size, the second device.
    PowerStatusPage *powerStatusPage = nullptr;
    DsvpStatusPage *dsvpStatusPage = nullptr;
    DateTimePage *dateTimePage = nullptr;
    LimitTemperaturePage *limitTemperaturePage = nullptr;
    LineViewPage *lineViewPage = nullptr;
    GroupLineViewPage *groupLineViewPage = nullptr;
    SecondDevicePage *secondDevicePage = nullptr;
};
