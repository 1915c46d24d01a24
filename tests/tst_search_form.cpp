// SPDX-License-Identifier: MIT
// The device search against switchers on pty pairs mapped as COM numbers,
// the model selection, and the start-up an operator sees on a plain start.
// Long because each case needs its own pty switchers and timed scan; the
// cases share one fixture and belong together.

#include "base/user_prompt.h"
#include "catalogue/catalogue.h"
#include "catalogue/matrix_option.h"
#include "fresh_option_ini.h"
#include "link/model_probe.h"
#include "link/model_query.h"
#include "serial_fixtures.h"
#include "settings/option_ini.h"
#include "setup/device_search_dialog.h"
#include "setup/model_choice_dialog.h"
#include "setup/options_dialog.h"
#include "shell/setup_startup.h"
#include "shell/startup_sequence.h"
#include "widgets/dialog_seam.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int Patience = 30000; // ms; a search here waits a few seconds at most

// Every COM number nothing else was mapped to names a device that is not
// there, so the search never touches the machine's own serial ports.
void leaveOtherPortsEmpty(const QString &dir)
{
    for (int comPort = FirstComPort; comPort <= LastComPort; ++comPort)
        if (OptionIni::comDevicePath(comPort).isEmpty())
            mapComPort(comPort, dir + "/absent");
}

// Shows the search and waits until it has closed.
bool runUntilClosed(QDialog &form)
{
    QSignalSpy finished(&form, &QDialog::finished);
    form.show();
    return finished.wait(Patience) || !finished.isEmpty();
}

// The search's serial devices, one for each COM number.
QList<QSerialPort *> searchPorts(const QDialog &form)
{
    return form.findChildren<QSerialPort *>("ybCOMMatrix");
}

bool allPortsClosed(const QDialog &form)
{
    const QList<QSerialPort *> ports = searchPorts(form);
    return !ports.isEmpty() && std::none_of(ports.begin(), ports.end(), [](QSerialPort *p) { return p->isOpen(); });
}

// Answers only while the search's port on the line is set to `rate` (0: at
// any rate): ptys carry no rate, so the switcher's end asks the console's.
std::function<QByteArray()> answerAt(const DeviceSearchDialog &form, const SerialLine &line, int rate,
                                     const QByteArray &reply)
{
    const QString device = line.pair.a;
    return [&form, device, rate, reply] {
        for (const QSerialPort *port : searchPorts(form))
            if (port->isOpen() && port->portName() == device)
                return rate == 0 || port->baudRate() == rate ? reply : QByteArray();
        return QByteArray();
    };
}

// Counts the tip's changes of colour, each the moment it happens.
class TipBlinks : public QObject {
public:
    explicit TipBlinks(QLabel *tip) : tip(tip), colour(tip->palette().color(QPalette::WindowText))
    {
        tip->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == tip && event->type() == QEvent::PaletteChange) {
            const QColor now = tip->palette().color(QPalette::WindowText);
            if (now != colour)
                ++count;
            colour = now;
        }
        return false;
    }
    QLabel *tip;
    QColor colour;
    int count = 0;
};

QLabel *tipOf(QDialog &form)
{
    return form.findChild<QLabel *>("txtTips");
}

// Series, model, port and rate as the options dialog shows them.
QStringList shownChoice(QDialog &options)
{
    QStringList shown;
    for (int box : {3, 4, 1, 2})
        shown << options.findChild<QComboBox *>(QString("bsSkinComboBox%1").arg(box))->currentText();
    return shown;
}

// Calls act once, the first time the search's tip reads `tip`.
class WhenTipReads : public QObject {
public:
    WhenTipReads(QDialog &form, const QString &tip, std::function<void()> act)
    {
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, this, [this, &form, tip, act] {
            if (tipOf(form)->text() != tip)
                return;
            timer.stop();
            seen = true;
            act();
        });
        timer.start();
    }
    QTimer timer;
    bool seen = false;
};

void choose(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Emulate, the given model, Ok: what an operator without hardware does.
int acceptEmulated(QDialog &dialog, const QString &series, const QString &model)
{
    dialog.findChild<QRadioButton *>("bsSkinCheckRadioBox3")->click();
    choose(dialog.findChild<QComboBox *>("bsSkinComboBox3"), series);
    choose(dialog.findChild<QComboBox *>("bsSkinComboBox4"), model);
    dialog.findChild<QPushButton *>("bsSkinButton7")->click();
    return dialog.result();
}

// A switcher on a COM number that answers at one rate only, from its
// `fromQuery`-th query at that rate on.
struct PtySwitcher {
    int comPort = 0;
    int rate = 0;
    int fromQuery = 1;
    QByteArray reply;
};

} // namespace

Q_DECLARE_METATYPE(PtySwitcher)

class TestSearchForm : public QObject {
    Q_OBJECT

private:
    ModelCatalogue catalogue;
    std::optional<FreshOptionIni> ini;
    RecordingPrompt prompt;
    ScriptedDialogs seam;

    std::unique_ptr<SerialLine> line(int comPort)
    {
        auto l = std::make_unique<SerialLine>(ini->dir.path(), comPort);
        if (!l->ready())
            qWarning("COM%d: the pty pair did not come up", comPort);
        return l;
    }

    void saveComSettings(const QString &port, const QString &rate)
    {
        OptionIni::setComPortNo(port);
        OptionIni::setComBaudrate(rate);
    }

private slots:
    void initTestCase()
    {
        if (!haveSocat())
            QSKIP("socat is not installed");
        QVERIFY2(catalogue.open(MATRIX_CATALOGUE_DB), qPrintable(catalogue.error()));
    }

    void init()
    {
        ini.emplace();
        prompt = RecordingPrompt();
        UserPrompt::install(&prompt);
        seam.answer = nullptr;
        seam.titles.clear();
        DialogSeam::install(&seam);
    }

    void cleanup()
    {
        UserPrompt::install(nullptr);
        DialogSeam::install(nullptr);
    }

    // ---- the search ------------------------------------------------------

    void savedSettingsFoundAtOnce_data()
    {
        QTest::addColumn<QByteArray>("stale");
        QTest::newRow("clean line") << QByteArray();
        QTest::newRow("bytes left on the line before the query") << QByteArray("\r\nnoise");
    }

    // One query at the saved port and rate, no scan, nothing written.
    void savedSettingsFoundAtOnce()
    {
        QFETCH(QByteArray, stale);
        auto com3 = line(3);
        leaveOtherPortsEmpty(ini->dir.path());
        saveComSettings("3", "9600");
        if (!stale.isEmpty()) {
            com3->peer.port.write(stale);
            QTRY_COMPARE_WITH_TIMEOUT(com3->waitingAtConsole(), int(stale.size()), Patience);
        }
        const QByteArray before = ini->content();

        DeviceSearchDialog form(catalogue);
        com3->peer.answer = [] { return QByteArray("VX-1616AV\r\n"); };
        QVERIFY(runUntilClosed(form));

        const SearchOutcome outcome = form.outcome();
        QCOMPARE(outcome.searchResult, int(SearchOutcome::Found));
        QCOMPARE(outcome.connectString, QString("VX-1616AV"));
        QCOMPARE(outcome.foundPort, 3);
        QCOMPARE(outcome.foundBaud, 9600);
        QCOMPARE(com3->peer.queries, 1);
        QCOMPARE(tipOf(form)->text(), QString("Find COM3 at baudrate 9600"));
        QCOMPARE(form.findChild<QLabel *>("txtDevice")->text(), "COM3 is " + com3->pair.a);
        QCOMPARE(ini->content(), before);
        QVERIFY(allPortsClosed(form));
    }

    void scanFindsTheSwitcherOnALaterPort_data()
    {
        QTest::addColumn<QString>("savedPort");
        QTest::addColumn<QString>("savedRate");
        QTest::addColumn<int>("switcherRate");
        QTest::addColumn<int>("silentQueries");

        // COM1 holds a device that never answers; five queries each rate it is tried at.
        QTest::newRow("first start, nothing saved") << QString() << QString() << 9600 << 5;
        QTest::newRow("saved texts are not numbers") << "COM3"
                                                     << "fast" << 9600 << 5;
        QTest::newRow("saved port is silent") << "1"
                                              << "9600" << 9600 << 6;
        QTest::newRow("switcher answers only at 19200") << QString() << QString() << 19200 << 20;
    }

    void scanFindsTheSwitcherOnALaterPort()
    {
        QFETCH(QString, savedPort);
        QFETCH(QString, savedRate);
        QFETCH(int, switcherRate);
        QFETCH(int, silentQueries);
        auto com1 = line(1);
        auto com3 = line(3);
        leaveOtherPortsEmpty(ini->dir.path());
        if (!savedPort.isNull())
            saveComSettings(savedPort, savedRate);

        DeviceSearchDialog form(catalogue);
        com3->peer.answer = answerAt(form, *com3, switcherRate, "CS-3232AV\r\n");
        QVERIFY(runUntilClosed(form));

        const SearchOutcome outcome = form.outcome();
        QCOMPARE(outcome.searchResult, int(SearchOutcome::Found));
        QCOMPARE(outcome.connectString, QString("CS-3232AV"));
        QCOMPARE(outcome.foundPort, 3);
        QCOMPARE(outcome.foundBaud, switcherRate);
        QCOMPARE(com1->peer.queries, silentQueries);
        QCOMPARE(ini->read("COM", "PortNo"), QString("3"));
        QCOMPARE(ini->read("COM", "baudrate"), QString::number(switcherRate));
        QVERIFY(prompt.messages.isEmpty());
    }

    // A device that answers with a text the catalogue does not know (and
    // with an apostrophe in it) is passed over, not taken for the end of the scan.
    void foreignAnswerOnAnEarlierPortDoesNotHideTheSwitcher()
    {
        auto com1 = line(1);
        auto com2 = line(2);
        leaveOtherPortsEmpty(ini->dir.path());
        DeviceSearchDialog form(catalogue);
        com1->peer.answer = [] { return QByteArray("JOE'S BOX\r\n"); };
        com2->peer.answer = [] { return QByteArray("VX-0808V\r\n"); };
        QVERIFY(runUntilClosed(form));

        const SearchOutcome outcome = form.outcome();
        QCOMPARE(outcome.searchResult, int(SearchOutcome::Found));
        QCOMPARE(outcome.connectString, QString("VX-0808V"));
        QCOMPARE(outcome.foundPort, 2);
        QCOMPARE(outcome.foundBaud, 9600);
        QCOMPARE(com1->peer.queries, 1);
        QCOMPARE(ini->read("COM", "PortNo"), QString("2"));
    }

    void sixteenPortsSideBySide_data()
    {
        QTest::addColumn<QList<PtySwitcher>>("switchers");
        QTest::addColumn<int>("foundPort");
        QTest::addColumn<int>("foundRate");

        QTest::newRow("COM16 at 4800 among 15 silent ports")
            << QList<PtySwitcher>{{16, 4800, 1, "VX-1616AV\r\n"}} << 16 << 4800;
        QTest::newRow("an earlier rate beats a lower port")
            << QList<PtySwitcher>{{1, 4800, 1, "VX-0404A\r\n"}, {9, 115200, 1, "CS-3232AV\r\n"}} << 9 << 115200;
        QTest::newRow("at one rate the lower port wins though it answers later")
            << QList<PtySwitcher>{{5, 38400, 3, "VX-0404A\r\n"}, {12, 38400, 1, "CS-3232AV\r\n"}} << 5 << 38400;
    }

    // All sixteen ports are asked side by side, and the switcher found is
    // the one a scan of one port after another finds: the first rate any
    // switcher answers at, and at that rate the lowest port.
    void sixteenPortsSideBySide()
    {
        QFETCH(QList<PtySwitcher>, switchers);
        QFETCH(int, foundPort);
        QFETCH(int, foundRate);
        std::vector<std::unique_ptr<SerialLine>> lines;
        for (int comPort = FirstComPort; comPort <= LastComPort; ++comPort)
            lines.push_back(line(comPort));
        DeviceSearchDialog form(catalogue);
        QByteArray expectedReply;
        QList<int> answeringAtFoundRate;
        for (const PtySwitcher &switcher : switchers) {
            SerialLine &at = *lines[std::size_t(switcher.comPort - FirstComPort)];
            auto atRate = answerAt(form, at, switcher.rate, switcher.reply);
            auto asked = std::make_shared<int>(0);
            at.peer.answer = [atRate, asked, from = switcher.fromQuery] {
                const QByteArray reply = atRate();
                return !reply.isEmpty() && ++*asked >= from ? reply : QByteArray();
            };
            if (switcher.comPort == foundPort)
                expectedReply = switcher.reply.chopped(2);
            if (switcher.rate == foundRate)
                answeringAtFoundRate << switcher.comPort;
        }
        QVERIFY(runUntilClosed(form));

        const SearchOutcome outcome = form.outcome();
        QCOMPARE(outcome.searchResult, int(SearchOutcome::Found));
        QCOMPARE(outcome.foundPort, foundPort);
        QCOMPARE(outcome.foundBaud, foundRate);
        QCOMPARE(outcome.connectString, QString(expectedReply));
        QCOMPARE(ini->read("COM", "PortNo"), QString::number(foundPort));
        QCOMPARE(ini->read("COM", "baudrate"), QString::number(foundRate));
        QVERIFY(allPortsClosed(form));
        // Each port below the winner was asked its five queries at every rate
        // up to the winner's: the winner waited for them. None above was
        // asked more.
        const auto rateAt = std::find(SearchRateOrder.begin(), SearchRateOrder.end(), foundRate);
        const int fullQueries = 5 * int(rateAt - SearchRateOrder.begin() + 1);
        for (const auto &l : lines) {
            const QByteArray where = "COM" + QByteArray::number(l->comPort);
            if (l->comPort < foundPort && !answeringAtFoundRate.contains(l->comPort))
                QVERIFY2(l->peer.queries == fullQueries, where + " " + QByteArray::number(l->peer.queries));
            else if (l->comPort > foundPort)
                QVERIFY2(l->peer.queries <= fullQueries, where + " " + QByteArray::number(l->peer.queries));
        }
    }

    // The tip names the lowest port still searching, and blinks once per
    // round of queries however many ports the round asks.
    void tipFollowsTheLowestPortStillSearching()
    {
        auto com1 = line(1);
        auto com2 = line(2);
        auto com3 = line(3);
        leaveOtherPortsEmpty(ini->dir.path());
        DeviceSearchDialog form(catalogue);
        TipBlinks blinks(tipOf(form));
        com1->peer.answer = [] { return QByteArray("JOE'S BOX\r\n"); };
        com3->peer.answer = answerAt(form, *com3, 115200, "CS-3232AV\r\n");
        // COM1 answered at once, so from the second round on COM2 is the lowest port asking.
        WhenTipReads whenOnCom2(form, "Search COM2 at baudrate 9600", [] {});
        QVERIFY(runUntilClosed(form));
        QVERIFY(whenOnCom2.seen);
        QCOMPARE(form.outcome().foundPort, 3);
        QCOMPARE(form.outcome().foundBaud, 115200);
        QCOMPARE(com1->peer.queries, 2);
        QCOMPARE(com2->peer.queries, 10);
        QCOMPARE(com3->peer.queries, 6);
        // Five rounds at 9600 and five at 115200, where COM3 waits for COM2.
        QCOMPARE(blinks.count, 10);
    }

    void nothingAnswersAndResearchFindsTheSwitcherPluggedInSince()
    {
        leaveOtherPortsEmpty(ini->dir.path());
        DeviceSearchDialog form(catalogue);
        QSignalSpy finished(&form, &QDialog::finished);
        form.show();
        QTRY_COMPARE_WITH_TIMEOUT(tipOf(form)->text(), QString("Fail to find any Matrix"), Patience);
        QCOMPARE(tipOf(form)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(finished.isEmpty());

        // The operator connects the switcher to COM4 and asks again.
        auto com4 = std::make_unique<SerialLine>(ini->dir.path(), 4);
        QVERIFY(com4->ready());
        com4->peer.answer = [] { return QByteArray("CS-6464V\r\n"); };
        form.findChild<QPushButton *>("btnResearch")->click();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, Patience);
        QCOMPARE(form.outcome().foundPort, 4);
        QCOMPARE(form.outcome().connectString, QString("CS-6464V"));
    }

    // Research in the middle of a scan starts over: the switcher that began
    // answering on COM1 during the third rate is found at the first rate,
    // with the first round of queries, not on from where the scan stood.
    void researchDuringTheScanStartsOver()
    {
        auto com1 = line(1);
        auto com2 = line(2);
        leaveOtherPortsEmpty(ini->dir.path());
        DeviceSearchDialog form(catalogue);
        int com2Queries = 0;
        // (The tip reads COM1 at 115200 before the search begins.)
        WhenTipReads whenAt38400(form, "Search COM1 at baudrate 38400", [&] {
            com1->peer.answer = [] { return QByteArray("VX-0404A\r\n"); };
            com2Queries = com2->peer.queries;
            form.findChild<QPushButton *>("btnResearch")->click();
        });
        QVERIFY(runUntilClosed(form));
        QVERIFY(whenAt38400.seen);
        QVERIFY(com2Queries >= 10);
        QCOMPARE(form.outcome().searchResult, int(SearchOutcome::Found));
        QCOMPARE(form.outcome().foundPort, 1);
        QCOMPARE(form.outcome().foundBaud, 9600);
        // The query in hand at the click, and the new search's first round.
        QVERIFY(com2->peer.queries <= com2Queries + 2);
    }

    void skipOrQuitDuringTheScan_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::newRow("Skip") << "btnSkip" << int(SearchOutcome::Skip);
        QTest::newRow("Quit") << "btnQuit" << int(SearchOutcome::Quit);
        QTest::newRow("window closed") << QString() << int(SearchOutcome::Quit);
    }

    void skipOrQuitDuringTheScan()
    {
        QFETCH(QString, action);
        QFETCH(int, result);
        auto com1 = line(1);
        auto com2 = line(2);
        leaveOtherPortsEmpty(ini->dir.path());
        DeviceSearchDialog form(catalogue);
        int com1Queries = 0;
        int com2Queries = 0;
        // (The tip reads COM1 at 115200 before the search begins.)
        WhenTipReads whenAt38400(form, "Search COM1 at baudrate 38400", [&] {
            com1Queries = com1->peer.queries;
            com2Queries = com2->peer.queries;
            if (action.isEmpty())
                form.close();
            else
                form.findChild<QPushButton *>(action)->click();
        });
        QVERIFY(runUntilClosed(form));
        QVERIFY(whenAt38400.seen);
        QCOMPARE(form.outcome().searchResult, result);
        // Both ports were asked side by side, five times at 9600 and at 115200 ...
        QVERIFY(com1Queries >= 10);
        QVERIFY(com2Queries >= 10);
        // ... and the search ended at once: at most the query in hand at the
        // click came after it, and nothing more was asked anywhere.
        QTest::qWait(2 * SearchWaitTicks(38400) * ModelQueryTickMs);
        QVERIFY(com1->peer.queries <= com1Queries + 1);
        QVERIFY(com2->peer.queries <= com2Queries + 1);
        QCOMPARE(tipOf(form)->text(), QString("Search COM1 at baudrate 38400"));
        QVERIFY(allPortsClosed(form));
        QCOMPARE(ini->read("COM", "PortNo"), QString("None"));
    }

    // Research in the middle of the scan goes back to the saved port and
    // rate first, not on from where the scan stood nor to the scan at once.
    void researchDuringTheScanProbesTheSavedPortAgain()
    {
        auto com2 = line(2);
        auto com3 = line(3);
        leaveOtherPortsEmpty(ini->dir.path());
        saveComSettings("3", "19200");
        DeviceSearchDialog form(catalogue);
        WhenTipReads whenOnCom2(form, "Search COM2 at baudrate 9600", [&] {
            com3->peer.answer = answerAt(form, *com3, 19200, "VX-1616AV\r\n");
            form.findChild<QPushButton *>("btnResearch")->click();
        });
        QVERIFY(runUntilClosed(form));
        QVERIFY(whenOnCom2.seen);
        QCOMPARE(form.outcome().searchResult, int(SearchOutcome::Found));
        QCOMPARE(form.outcome().foundPort, 3);
        QCOMPARE(form.outcome().foundBaud, 19200);
        QCOMPARE(form.outcome().connectString, QString("VX-1616AV"));
        // The saved probe before the scan, the scan's first round (COM1 names
        // nothing, so COM2 and COM3 are asked together; that query may not
        // have left before the click) and the saved probe after Research.
        QVERIFY(com3->peer.queries >= 2 && com3->peer.queries <= 3);
        QVERIFY(com2->peer.queries <= 1);
    }

    void skipOrQuitStopsTheQueryAtOnce_data() { skipOrQuitDuringTheScan_data(); }

    // Skip, Quit or a close while a query waits for its answer: the dialog is
    // done within the click, its probe stopped, and nothing follows later:
    // no answer taken, no blink, no further query.
    void skipOrQuitStopsTheQueryAtOnce()
    {
        QFETCH(QString, action);
        QFETCH(int, result);
        auto com1 = line(1);
        leaveOtherPortsEmpty(ini->dir.path());
        DeviceSearchDialog form(catalogue);
        const QList<ModelProbe *> probes = form.findChildren<ModelProbe *>();
        QVERIFY(!probes.isEmpty());
        std::vector<std::unique_ptr<QSignalSpy>> answers;
        for (ModelProbe *probe : probes)
            answers.push_back(std::make_unique<QSignalSpy>(probe, &ModelProbe::answered));
        const auto anyRunning = [&] {
            return std::any_of(probes.begin(), probes.end(), [](ModelProbe *probe) { return probe->isRunning(); });
        };
        QSignalSpy finished(&form, &QDialog::finished);
        bool queryWaited = false;
        bool doneWithinTheClick = false;
        bool probeStopped = false;
        QColor tipColour;
        WhenTipReads whenOnCom1(form, "Search COM1 at baudrate 9600", [&] {
            queryWaited = anyRunning();
            if (action.isEmpty())
                form.close();
            else
                form.findChild<QPushButton *>(action)->click();
            doneWithinTheClick = finished.size() == 1;
            probeStopped = !anyRunning();
            tipColour = tipOf(form)->palette().color(QPalette::WindowText);
        });
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(whenOnCom1.seen, Patience);
        QVERIFY(queryWaited);
        QVERIFY(doneWithinTheClick);
        QVERIFY(probeStopped);
        QCOMPARE(form.outcome().searchResult, result);
        QVERIFY(allPortsClosed(form));

        // Twice the query's wait.
        QTest::qWait(2 * SearchWaitTicks(9600) * ModelQueryTickMs);
        for (const auto &answered : answers)
            QVERIFY(answered->isEmpty());
        // The query in hand may not even have left before the click.
        QVERIFY(com1->peer.queries <= 1);
        QCOMPARE(tipOf(form)->palette().color(QPalette::WindowText), tipColour);
        QCOMPARE(finished.size(), 1);
    }

    void tipBlinksOncePerQuery()
    {
        DeviceSearchDialog form(catalogue);
        QLabel *tip = tipOf(form);
        QCOMPARE(tip->text(), QString("Search COM1 at baudrate 115200"));
        QCOMPARE(tip->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        form.ToggleTipColour();
        QCOMPARE(tip->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        form.ToggleTipColour();
        QCOMPARE(tip->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(tip->font().pixelSize(), 20);
        QCOMPARE(form.windowTitle(), QString("SEARCH"));
    }

    // ---- the start-up through the real dialogs ---------------------------

    void foundSwitcherOffersItsModels_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("powerPanel");

        const QStringList withOptions{"SEARCH", "SELECT MATRIX", "SETTING"};
        QTest::newRow("Yes on the first model")
            << "Yes" << true << QStringList{"SEARCH", "SELECT MATRIX"} << int(ConnectOption::COM) << 5;
        QTest::newRow("Yes on the second model")
            << "Yes second" << true << QStringList{"SEARCH", "SELECT MATRIX"} << int(ConnectOption::COM) << 1;
        QTest::newRow("No leads to the options") << "No" << true << withOptions << int(ConnectOption::Emulate) << 5;
        QTest::newRow("closed without an answer")
            << "close" << false << QStringList{"SEARCH", "SELECT MATRIX"} << 0 << 0;
    }

    void foundSwitcherOffersItsModels()
    {
        QFETCH(QString, answer);
        QFETCH(bool, started);
        QFETCH(QStringList, shown);
        QFETCH(int, mode);
        QFETCH(int, powerPanel);
        auto com2 = line(2);
        com2->peer.answer = [] { return QByteArray("VX-1616AV\r\n"); };
        leaveOtherPortsEmpty(ini->dir.path());
        saveComSettings("2", "38400");

        QStringList offered;
        int preselected = -1;
        QStringList optionsOpenedOn;
        seam.answer = [&](QDialog &dialog) {
            if (dialog.windowTitle() == "SEARCH") {
                runUntilClosed(dialog);
                return dialog.result();
            }
            if (dialog.windowTitle() == "SETTING") {
                optionsOpenedOn = shownChoice(dialog);
                return acceptEmulated(dialog, "Castra", "CS-3232AV");
            }
            auto &selection = static_cast<ModelChoiceDialog &>(dialog);
            for (QRadioButton *item : selection.findChild<QGroupBox *>("bsrgSelect")->findChildren<QRadioButton *>())
                offered << item->text();
            preselected = selection.selectedIndex();
            if (answer == "close") {
                selection.close();
            } else {
                if (answer == "Yes second")
                    selection.findChild<QGroupBox *>("bsrgSelect")->findChildren<QRadioButton *>().at(1)->click();
                selection.findChild<QPushButton *>(answer == "No" ? "btnSkip" : "btnResearch")->click();
            }
            return selection.result();
        };

        SetupStartupDialogs dialogs(catalogue);
        MatrixOption option;
        QCOMPARE(RunStartupSequence(option, dialogs), started);
        QCOMPARE(seam.titles, shown);
        QCOMPARE(offered, QStringList({"Series:Vertex Model:VX-1616AV", "Series:Vertex Model:VX-1616AV-R"}));
        QCOMPARE(preselected, 0);
        if (!started)
            return;
        QCOMPARE(option.connect.mode, mode);
        QCOMPARE(option.powerPanel, powerPanel);
        if (mode == ConnectOption::COM) {
            QCOMPARE(option.matrixName, QString("VX-1616AV"));
            QCOMPARE(option.connect.comPort, 2);
            QCOMPARE(option.connect.baudRate, 38400);
            QCOMPARE(ini->read("Matrix", "name"), QString("VX-1616AV"));
            QCOMPARE(ini->read("Matrix", "type"), QString("Vertex"));
            // The next start's options dialog (say the switcher is off by
            // then) opens on the model and where it was found.
            OptionsDialog next(catalogue);
            QCOMPARE(shownChoice(next), QStringList({"Vertex", "VX-1616AV", "COM2", "38400"}));
        } else {
            // No: the options open on the first model that answered so.
            QCOMPARE(optionsOpenedOn, QStringList({"Vertex", "VX-1616AV", "COM2", "38400"}));
            QCOMPARE(option.matrixName, QString("CS-3232AV"));
            QCOMPARE(option.inputCount, 32);
            QCOMPARE(ini->read("Matrix", "name"), QString("CS-3232AV"));
        }
    }

    // The scan finds a model that would open at 9600, at 19200; No: the
    // options dialog shows the rate the switcher answered at.
    void noAfterTheScanKeepsTheFoundRate()
    {
        QVERIFY(ini->write("[Matrix]\nlastconect=1\nname=CS-3232AV\ntype=Castra\n"));
        auto com4 = line(4);
        leaveOtherPortsEmpty(ini->dir.path());
        QStringList optionsOpenedOn;
        seam.answer = [&](QDialog &dialog) {
            if (dialog.windowTitle() == "SEARCH") {
                com4->peer.answer = answerAt(static_cast<DeviceSearchDialog &>(dialog), *com4, 19200, "VX-0404A\r\n");
                runUntilClosed(dialog);
                return dialog.result();
            }
            if (dialog.windowTitle() == "SETTING") {
                optionsOpenedOn = shownChoice(dialog);
                dialog.findChild<QPushButton *>("bsSkinButton8")->click();
                return dialog.result();
            }
            dialog.findChild<QPushButton *>("btnSkip")->click();
            return dialog.result();
        };

        SetupStartupDialogs dialogs(catalogue);
        MatrixOption option;
        QVERIFY(!RunStartupSequence(option, dialogs));
        QCOMPARE(seam.titles, QStringList({"SEARCH", "SELECT MATRIX", "SETTING"}));
        QCOMPARE(optionsOpenedOn, QStringList({"Vertex", "VX-0404A", "COM4", "19200"}));
    }

    void skipOrQuitWithoutHardware_data()
    {
        QTest::addColumn<QString>("searchButton");
        QTest::addColumn<bool>("quitOptions");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("Skip, then Emulate and Ok") << "btnSkip" << false << true << QStringList{"SEARCH", "SETTING"};
        QTest::newRow("Skip, then Quit") << "btnSkip" << true << false << QStringList{"SEARCH", "SETTING"};
        QTest::newRow("Quit in the search") << "btnQuit" << false << false << QStringList{"SEARCH"};
    }

    // As a new user would: no switcher anywhere, so the search fails; what
    // the options dialog accepted is preselected on the next start.
    void skipOrQuitWithoutHardware()
    {
        QFETCH(QString, searchButton);
        QFETCH(bool, quitOptions);
        QFETCH(bool, started);
        QFETCH(QStringList, shown);
        leaveOtherPortsEmpty(ini->dir.path());
        seam.answer = [&](QDialog &dialog) -> int {
            if (dialog.windowTitle() == "SEARCH") {
                dialog.show();
                if (!QTest::qWaitFor([&] { return tipOf(dialog)->text() == "Fail to find any Matrix"; }, Patience))
                    return int(QDialog::Rejected);
                dialog.findChild<QPushButton *>(searchButton)->click();
                return dialog.result();
            }
            if (quitOptions) {
                dialog.findChild<QPushButton *>("bsSkinButton8")->click();
                return dialog.result();
            }
            return acceptEmulated(dialog, "Castra", "CS-256256AV");
        };

        SetupStartupDialogs dialogs(catalogue);
        MatrixOption option;
        QCOMPARE(RunStartupSequence(option, dialogs), started);
        QCOMPARE(seam.titles, shown);
        if (!started) {
            QCOMPARE(ini->read("Matrix", "lastconect"), QString("None"));
            return;
        }
        QCOMPARE(option.connect.mode, int(ConnectOption::Emulate));
        QCOMPARE(option.matrixName, QString("CS-256256AV"));
        QCOMPARE(option.inputCount, 256);
        QVERIFY(option.hasClock);

        OptionsDialog next(catalogue);
        QVERIFY(next.findChild<QRadioButton *>("bsSkinCheckRadioBox3")->isChecked());
        QCOMPARE(next.findChild<QComboBox *>("bsSkinComboBox3")->currentText(), QString("Castra"));
        QCOMPARE(next.findChild<QComboBox *>("bsSkinComboBox4")->currentText(), QString("CS-256256AV"));
    }
};

QTEST_MAIN(TestSearchForm)
#include "tst_search_form.moc"
