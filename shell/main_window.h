#pragma once

#include "console/switcher_console.h"
#include "console/status_pages.h"

#include <QMainWindow>
#include <memory>

namespace Ui {
class MainWindow;
}
class QAbstractButton;
class QAction;
class QButtonGroup;
class QStackedWidget;
class QTimer;
class CommandLog;
class CommandLogsPage;
class CrossPointPage;
class DateTimePage;
class DsvpStatusPage;
class GroupLineViewPage;
class LimitTemperaturePage;
class KeyboardPage;
class LinkIndicator;
class LinkSession;
class LineViewPage;
class PowerStatusPage;
class PresetActions;
class PresetPage;
class SecondDevicePage;
class ReplyProcessor;
class SwitcherLink;
class ViewRepaints;
struct MatrixOption;

// The console's one window: navigation, the twelve pages, and the owner of
// the console object, the reply processor and the command logs.
class MainWindow : public QMainWindow, public StatusPages {
    Q_OBJECT
public:
    // Pages of the notebook, in index order.
    enum Page {
        PowerStatusPage, DsvpStatusPage, ReceiveSendCodePage, DateTimePage, LimitTemperaturePage,
        LineViewPageIndex, CrossPointViewPage, GroupLineViewPageIndex, GlobalPresetPage, KeyboardPage,
        SecondDeviceIpPage, LogoPage, PageCount
    };

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The transport the entry created; its Open runs in ConfigureFromOptions.
    void attachTransport(SwitcherLink *transport);
    // Whether a lost or refused link is reopened without the operator.
    void setAutomaticReconnect(bool on);
    void ConfigureFromOptions(const MatrixOption *option);
    bool IsEmulateMode() const;
    void QueryPageOnEntry(int tag);
    bool startupDone() const;

    SwitcherConsole &consoleProject() { return project; }
    ReplyProcessor &replyProcessor() { return *dataProcess; }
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

private:
    void navigationClicked(QAbstractButton *sender);
    void fcBtnStatusClick();
    void fcBtnSettingClick();
    void fcBtnControlClick();

    void buildPages();
    void openGroup(QWidget *panel);
    void reenterGroup(QButtonGroup *group);
    void showPage(int tag);
    // The settings file could not be written: said in the status bar.
    void showSettingsNotSaved(const QString &message);

    std::unique_ptr<Ui::MainWindow> ui;
    const MatrixOption *option = nullptr;
    std::unique_ptr<CommandLog> receiveLog;
    std::unique_ptr<CommandLog> sendLog;
    std::unique_ptr<ReplyProcessor> dataProcess;
    SwitcherConsole project;
    SwitcherLink *transport = nullptr;
    LinkSession *session = nullptr; // the start-up questions and the link's keeping

    ViewRepaints *viewRepaints = nullptr;
    QAction *actReconnect = nullptr;
    LinkIndicator *linkIndicator = nullptr;
    QButtonGroup *statusGroup = nullptr;
    QButtonGroup *settingGroup = nullptr;
    QButtonGroup *controlGroup = nullptr;
    CommandLogsPage *commandLogsPage = nullptr;
    SecondDevicePage *secondDevicePage = nullptr;
    LineViewPage *lineViewPage = nullptr;
    CrossPointPage *crossPointPage = nullptr;
    GroupLineViewPage *groupLineViewPage = nullptr;
    // "::" names the page classes, which share their names with the page indexes.
    ::PowerStatusPage *powerStatusPage = nullptr;
    ::DsvpStatusPage *dsvpStatusPage = nullptr;
    ::DateTimePage *dateTimePage = nullptr;
    ::LimitTemperaturePage *limitTemperaturePage = nullptr;
    std::unique_ptr<PresetActions> presetActions;
    PresetPage *presetPage = nullptr;
    ::KeyboardPage *keyboardPage = nullptr; // the class, not the page index
};
