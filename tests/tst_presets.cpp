// SPDX-License-Identifier: MIT
// Presets on the global page and in the three views' preset boxes: recall,
// save, rename, the wait dialog. Long because the four places share one
// fixture and are checked together.

#include "console_fixtures.h"
#include "page_fixtures.h"

#include "base/user_prompt.h"
#include "catalogue/matrix_option.h"
#include "console/routing_model.h"
#include "pages/preset_actions.h"
#include "pages/preset_number_dialog.h"
#include "pages/preset_page.h"
#include "pages/preset_rename_dialog.h"
#include "pages/preset_wait_dialog.h"
#include "widgets/dialog_seam.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

constexpr int Patience = 10000; // ms; loopback answers far sooner

// Returns true as soon as any output from 1 to outputCount has a pending audio or video change,
// that is, a change held but not yet sent.
bool anyPending(const RoutingModel &model)
{
    for (int number = 1; number <= model.outputCount(); ++number)
        if (model.routesOf(number).pendingAudio || model.routesOf(number).pendingVideo)
            return true;
    return false;
}

// The global preset page on a configured 16 x 16 switcher, sending NET
// commands through the real command set to a recorder.
struct PresetRig : RecordingConsole {
    // The model is attached to the command set before Setup, and the page is configured last, once
    // the model knows the port and preset counts.
    explicit PresetRig(int presetCount = 8)
    {
        option.inputCount = 16;
        option.outputCount = 16;
        option.signalKind = MatrixOption::AudioAndVideo;
        option.presetCount = presetCount;
        model.attach(&command);
        model.Setup(&option);
        page.configure(option);
    }

    // k is the one-based button number; button k stands for preset k-1, so preset(1) recalls
    // preset 0.
    QPushButton *preset(int k) { return page.findChild<QPushButton *>(QStringLiteral("btnPreset%1").arg(k)); }
    QAction *menuItem(const char *name) { return page.findChild<QAction *>(name); }

    // Members are built in declaration order: model before actions, which takes it by reference,
    // and actions before page. Reordering these lines would hand the page or the actions an
    // unbuilt object.
    RoutingModel model;
    PresetActions actions{model, command};
    PresetPage page{actions};
};

// A switcher on loopback that keeps its routes, presets and preset names and
// answers as a switcher does: route echoes, the status as one line per
// output, preset reports and name lines. Commands have no terminator: a "/"
// command ends at ";", every other one at ".".
class PresetSwitcher : public QObject {
public:
    // Seeds names for presets 0 to 7 and listens on loopback on a port the system picks. Each new
    // connection replaces link, so only the latest client is read and answered.
    explicit PresetSwitcher(int outputs) : routes(outputs)
    {
        for (int n = 0; n < 8; ++n)
            names[n] = QStringLiteral("Preset %1").arg(n);
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            link = server.nextPendingConnection();
            connect(link, &QTcpSocket::readyRead, this, &PresetSwitcher::read);
        });
    }

    quint16 port() const { return server.serverPort(); }

    QTcpServer server;
    QPointer<QTcpSocket> link;
    QStringList received;

private:
    // An input of 0 means the side is off; side() prints OFF for it.
    struct Route {
        int audio = 0;
        int video = 0;
        bool operator==(const Route &) const = default;
    };

    // Appends the new bytes and handles every complete command in the buffer. The terminator
    // depends on the first character: ";" when the buffer starts with "/", otherwise ".". So
    // "Save1./:NP1;" is split into "Save1." and then "/:NP1;". A partial command stays buffered
    // until more bytes arrive.
    void read()
    {
        buffer += QString::fromLatin1(link->readAll());
        for (;;) {
            const qsizetype end = buffer.indexOf(buffer.startsWith('/') ? ';' : '.');
            if (end < 0)
                return;
            handle(buffer.left(end + 1));
            buffer.remove(0, end + 1);
        }
    }

    // Each reply is sent as Latin-1 text ending in CRLF.
    void reply(const QString &line) { link->write(line.toLatin1() + "\r\n"); }
    // nameLine(3) writes "F03:" followed by the name and "!". A number with no stored name gets an
    // empty name.
    void nameLine(int n) { reply(QString::asprintf("F%02d:", n) + names.value(n) + '!'); }
    static QString side(char kind, int input, int output)
    {
        // side('V', 5, 3) gives "V:005->003!"; with input 0 it gives "V:OFF->003!".
        return input ? QString::asprintf("%c:%03d->%03d!", kind, input, output)
                     : QString::asprintf("%c:OFF->%03d!", kind, output);
    }

    void handle(const QString &command)
    {
        // Every complete command is recorded, including ones that match no pattern and get no
        // answer.
        received << command;
        static const QRegularExpression routing("^(\\d+)([VAB])(\\d+)\\.$");
        static const QRegularExpression preset("^(Save|Recall|Clear)(\\d+)\\.$");
        static const QRegularExpression name("^/:NP(\\d+)(?:,(.*))?;$");
        // "5B3." routes input 5 to output 3: B sets both audio and video, A only audio and V only
        // video. The command is echoed back as a route line.
        if (const auto m = routing.match(command); m.hasMatch()) {
            const int in = m.captured(1).toInt(), out = m.captured(3).toInt();
            const char kind = m.captured(2).at(0).toLatin1();
            if (kind != 'V')
                routes[out - 1].audio = in;
            if (kind != 'A')
                routes[out - 1].video = in;
            reply(side(kind, in, out));
        } else if (command == "Status.") {
            // Reports each output with one B line when audio and video come from the same input,
            // otherwise with separate A and V lines.
            for (int out = 1; out <= routes.size(); ++out) {
                const Route &r = routes[out - 1];
                if (r.audio == r.video) {
                    reply(side('B', r.audio, out));
                } else {
                    reply(side('A', r.audio, out));
                    reply(side('V', r.video, out));
                }
            }
        } else if (const auto m = preset.match(command); m.hasMatch()) {
            const int n = m.captured(2).toInt();
            if (m.captured(1) == "Save") {
                presets[n] = routes;
                reply(QStringLiteral("Save To F%1").arg(n));
            } else if (m.captured(1) == "Recall") {
                // Recalling a preset that was never saved, or has been cleared, gives an all-off
                // routing of the same size.
                routes = presets.value(n, QList<Route>(routes.size()));
                reply(QStringLiteral("Recall From F%1").arg(n));
            } else {
                // Clear drops the saved routes and renames the preset "Empty", which the client
                // sees only through a later name query.
                presets.remove(n);
                names[n] = "Empty";
                reply(QStringLiteral("Clear F%1").arg(n));
            }
        } else if (command == "/:NP;") {
            // Answers a bare name query with one line for each stored name in key order.
            for (int n = 0; n < names.size(); ++n)
                nameLine(n);
        } else if (const auto m = name.match(command); m.hasMatch()) {
            // With a name after the comma the command renames the preset; without one it is only a
            // query. Both answer with the preset's current name line.
            const int n = m.captured(1).toInt();
            if (m.hasCaptured(2))
                names[n] = m.captured(2);
            nameLine(n);
        }
    }

    QList<Route> routes;
    QMap<int, QList<Route>> presets;
    QMap<int, QString> names;
    QString buffer;
};

QStringList listItems(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

} // namespace

class TestPresets : public QObject {
    Q_OBJECT

private:
    RecordingPrompt prompt;
    ScriptedDialogs dialogs;

    // Answers the number dialog with this choice (or Cancel when negative),
    // the rename dialog with this name, and lets the wait dialog go at once.
    void answerDialogs(int chosenNumber, const QString &typedName = {})
    {
        // The choice and name are captured by value, so the lambda stays valid after answerDialogs
        // returns.
        dialogs.answer = [chosenNumber, typedName](QDialog &dialog) {
            if (auto *numbers = dialog.findChild<QComboBox *>("cbPresetNum")) {
                if (chosenNumber < 0)
                    return int(QDialog::Rejected);
                numbers->setCurrentIndex(chosenNumber);
            }
            if (auto *edit = dialog.findChild<QLineEdit *>("NameEdit"))
                edit->setText(typedName);
            return int(QDialog::Accepted);
        };
    }

private slots:
    // The prompt and dialog seams are installed once for the whole class; init clears the recorded
    // messages and titles before each test.
    void initTestCase()
    {
        UserPrompt::install(&prompt);
        DialogSeam::install(&dialogs);
    }
    void cleanupTestCase()
    {
        DialogSeam::install(nullptr);
        UserPrompt::install(nullptr);
    }
    void init()
    {
        prompt.messages.clear();
        dialogs.titles.clear();
        // By default the number dialog takes its first entry and the rename dialog gets an empty
        // name; tests that need other answers set their own.
        answerDialogs(0);
    }

    void buttonPlaces_data();
    void buttonPlaces();
    void enabledByPresetCount_data();
    void enabledByPresetCount();

    void clickRecallsAfterDroppingHeldChanges();
    void anyMousePressChoosesThePreset();
    void menuSavesAndClears_data();
    void menuSavesAndClears();

    void viewPresetBoxes_data();
    void viewPresetBoxes();
    void modelWithoutPresetsSendsNoPresetCommand();

    void waitDialogRefusesToCloseEarly();
    void waitDialogRunsOutWhileEventsAreHandled();
    void numberDialog();

    void renameDialog();
    void rename_data();
    void rename();
    void renameCancelledSendsNothing();
    void emulatedRenameChangesTheCaption();

    void switcherThatKeepsPresets();
};

void TestPresets::buttonPlaces_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<QRect>("button");
    QTest::addColumn<QRect>("label");

    // k runs across three columns and then down, so k 4 starts the second row. Rows are 46 pixels
    // apart (33, then 79), but the sixth row (k 16) sits at 264 rather than 263. Each label sits 6
    // pixels below its button's top edge.
    QTest::newRow("first: preset 0") << 1 << QRect(48, 33, 139, 36) << QRect(16, 39, 26, 24);
    QTest::newRow("second column") << 2 << QRect(256, 33, 139, 36) << QRect(218, 39, 26, 24);
    QTest::newRow("third column") << 3 << QRect(462, 33, 139, 36) << QRect(428, 39, 26, 24);
    QTest::newRow("second row") << 4 << QRect(48, 79, 139, 36) << QRect(16, 85, 26, 24);
    QTest::newRow("sixth row is one pixel further down") << 16 << QRect(48, 264, 139, 36) << QRect(16, 270, 26, 24);
    QTest::newRow("last row, first") << 31 << QRect(48, 495, 139, 36) << QRect(16, 501, 26, 24);
    QTest::newRow("last row, last") << 32 << QRect(256, 495, 139, 36) << QRect(218, 501, 26, 24);
}

void TestPresets::buttonPlaces()
{
    QFETCH(int, k);
    QFETCH(QRect, button);
    QFETCH(QRect, label);
    // The geometry functions are checked on their own and against the built widgets, so the layout
    // code and the page agree.
    QCOMPARE(presetpage::buttonGeometry(k), button);
    QCOMPARE(presetpage::labelGeometry(k), label);

    PresetRig rig;
    QCOMPARE(rig.preset(k)->geometry(), button);
    // The tag property holds the one-based button number, while the label shows the zero-based
    // preset number.
    QCOMPARE(rig.preset(k)->property("tag").toInt(), k);
    QCOMPARE(rig.preset(k)->parentWidget()->objectName(), QString("PresetGroupBox"));
    auto *number = rig.page.findChild<QLabel *>(QStringLiteral("lblPreset%1").arg(k));
    QCOMPARE(number->geometry(), label);
    QCOMPARE(number->text(), QString::number(k - 1));
}

void TestPresets::enabledByPresetCount_data()
{
    QTest::addColumn<int>("presetCount");
    QTest::addColumn<int>("enabled");

    QTest::newRow("no presets") << 0 << 0;
    QTest::newRow("eight presets") << 8 << 8;
    QTest::newRow("thirty-two presets") << 32 << 32;
    // With 40 presets only the 32 existing buttons can be enabled. Disabled buttons draw their
    // caption in grey 192; enabled ones draw it in black.
    QTest::newRow("more presets than buttons") << 40 << 32;
}

void TestPresets::enabledByPresetCount()
{
    QFETCH(int, presetCount);
    QFETCH(int, enabled);
    PresetRig rig(presetCount);
    for (int k = 1; k <= 32; ++k) {
        QPushButton *button = rig.preset(k);
        QCOMPARE(button->isEnabled(), k <= enabled);
        QCOMPARE(button->text(), QString("None"));
        const QColor caption = button->palette().color(QPalette::Active, QPalette::ButtonText);
        QCOMPARE(caption, k <= enabled ? QColor(0, 0, 0) : QColor(192, 192, 192));
    }
}

void TestPresets::clickRecallsAfterDroppingHeldChanges()
{
    PresetRig rig;
    rig.model.Select(2, 1, RouteSignal::AV); // held in Hold/Verify mode
    QVERIFY(anyPending(rig.model));
    QList<bool> heldAtSend;
    // The hook runs as each command is sent and records whether anything is still held at that
    // moment. Two false values show that held changes were dropped before the first command went
    // out, not afterwards.
    rig.sent.onSend = [&](const QString &) { heldAtSend << anyPending(rig.model); };

    rig.page.show();
    QTest::mouseClick(rig.preset(1), Qt::LeftButton);
    // Button 1 recalls preset 0, a status query follows, and the wait dialog is opened once.
    QCOMPARE(rig.sent.texts, QStringList({"Recall0.", "Status."}));
    QCOMPARE(heldAtSend, QList<bool>({false, false}));
    QCOMPARE(dialogs.titles, QStringList{"WAITING..."});
}

void TestPresets::anyMousePressChoosesThePreset()
{
    PresetRig rig;
    rig.page.show();
    QCOMPARE(rig.page.currentPreset, 0);
    // Right and middle presses only move currentPreset to k-1 and send nothing.
    QTest::mousePress(rig.preset(5), Qt::RightButton);
    QCOMPARE(rig.page.currentPreset, 4);
    QTest::mouseRelease(rig.preset(5), Qt::RightButton);
    QTest::mousePress(rig.preset(7), Qt::MiddleButton);
    QCOMPARE(rig.page.currentPreset, 6);
    QTest::mouseRelease(rig.preset(7), Qt::MiddleButton);
    QVERIFY(rig.sent.texts.isEmpty()); // only a left click recalls

    // A click from the keyboard has no mouse press: it recalls the button's own preset.
    rig.preset(3)->click();
    QCOMPARE(rig.sent.texts, QStringList({"Recall2.", "Status."}));

    const QList<QAction *> items = rig.page.findChild<QMenu *>("bsSkinPopupMenu1")->actions();
    QStringList texts;
    for (QAction *item : items)
        texts << item->text();
    QCOMPARE(texts, QStringList({"Save", "Clear", "Rename"}));
}

void TestPresets::menuSavesAndClears_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("sent");

    // The right press on button 5 chooses preset 4, so the item named "Save1" sends "Save4."; the
    // 1 in the item name is not the preset number.
    QTest::newRow("Save") << "Save1" << QStringList{"Save4."};
    QTest::newRow("Clear") << "Clear1" << QStringList{"Clear4."};
}

void TestPresets::menuSavesAndClears()
{
    QFETCH(QString, item);
    QFETCH(QStringList, sent);
    PresetRig rig;
    rig.page.show();
    rig.model.Select(2, 1, RouteSignal::AV);
    QTest::mousePress(rig.preset(5), Qt::RightButton);
    rig.menuItem(qPrintable(item))->trigger();
    QCOMPARE(rig.sent.texts, sent);
    QCOMPARE(dialogs.titles, QStringList{"WAITING..."});
    QVERIFY(anyPending(rig.model)); // only a recall drops held changes
}

void TestPresets::viewPresetBoxes_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("titlesAfterSave");

    // After a save, the line view's titles include the wait dialog, while the cross-point and
    // grouped views show only the chooser.
    QTest::newRow("line view") << "LV"
                               << "bsSkinGroupBox8" << QStringList{"PRESET CHOOSE", "WAITING..."};
    QTest::newRow("cross-point view") << "CP"
                                      << "gbCPpreset" << QStringList{"PRESET CHOOSE"};
    QTest::newRow("grouped line view") << "LG"
                                       << "bsSkinGroupBox9" << QStringList{"PRESET CHOOSE"};
}

void TestPresets::viewPresetBoxes()
{
    QFETCH(QString, prefix);
    QFETCH(QString, box);
    QFETCH(QStringList, titlesAfterSave);
    Console console(switcherModel(ConnectOption::Emulate));
    auto *list = console.control<QComboBox>("cb" + prefix + "Preset");
    QCOMPARE(list->parentWidget()->objectName(), box);
    QCOMPARE(listItems(list),
             QStringList({"Preset0", "Preset1", "Preset2", "Preset3", "Preset4", "Preset5", "Preset6", "Preset7"}));
    QCOMPARE(list->currentIndex(), 0);
    QPushButton *recall = console.control<QPushButton>("btn" + prefix + "RecallPreset");
    QPushButton *saveAs = console.control<QPushButton>("btn" + prefix + "SavePreset");
    QCOMPARE(recall->text(), QString("Recall"));
    QCOMPARE(saveAs->text(), QString("Save as"));

    // Recall drops what is held, then recalls the listed preset.
    list->setCurrentIndex(3);
    console.model().Select(2, 1, RouteSignal::AV);
    recall->click();
    QCOMPARE(console.sentCommands(), QStringList({"Recall3.", "Status."}));
    QVERIFY(!anyPending(console.model()));
    QCOMPARE(dialogs.titles, QStringList{"WAITING..."});

    // Save as offers the plain numbers with the listed one chosen.
    QStringList offered;
    int preselected = -2;
    dialogs.titles.clear();
    dialogs.answer = [&](QDialog &dialog) {
        if (auto *numbers = dialog.findChild<QComboBox *>("cbPresetNum")) {
            offered = listItems(numbers);
            preselected = numbers->currentIndex();
            numbers->setCurrentIndex(5);
        }
        return int(QDialog::Accepted);
    };
    saveAs->click();
    QCOMPARE(offered, QStringList({"0", "1", "2", "3", "4", "5", "6", "7"}));
    QCOMPARE(preselected, 3);
    // The first two sent commands belong to the recall above, so only what follows them is
    // compared. The dialog offered index 3 (the listed preset) and the answer chose 5.
    QCOMPARE(console.sentCommands().mid(2), QStringList{"Save5."});
    QTRY_COMPARE(dialogs.titles, titlesAfterSave); // the wait dialog follows the save's own wait

    // Cancel sends nothing.
    answerDialogs(-1);
    dialogs.titles.clear();
    // The rejected chooser sends nothing, so the count stays at the three commands sent earlier,
    // and the chooser's title is still recorded.
    saveAs->click();
    QCOMPARE(console.sentCommands().size(), 3);
    QCOMPARE(dialogs.titles, QStringList{"PRESET CHOOSE"});
}

void TestPresets::modelWithoutPresetsSendsNoPresetCommand()
{
    // The last argument gives a preset count of 0, so every preset list is empty with no current
    // index and every preset button is disabled.
    Console console(switcherModel(ConnectOption::Emulate, 16, 16, 0));
    for (const char *prefix : {"LV", "CP", "LG"}) {
        QCOMPARE(console.control<QComboBox>(QString("cb%1Preset").arg(prefix))->count(), 0);
        QCOMPARE(console.control<QComboBox>(QString("cb%1Preset").arg(prefix))->currentIndex(), -1);
        QVERIFY(!console.control<QPushButton>(QString("btn%1RecallPreset").arg(prefix))->isEnabled());
        QVERIFY(!console.control<QPushButton>(QString("btn%1SavePreset").arg(prefix))->isEnabled());
    }
    QVERIFY(!console.control<QPushButton>("btnPreset1")->isEnabled());

    // Even when asked directly, no preset -1 goes out.
    PresetRig rig(0);
    // Recall with -1 opens no dialog, as the titles show. SaveAs still opens the chooser, which
    // sends nothing when no number can be chosen.
    rig.actions.Recall(-1, nullptr);
    rig.actions.SaveAs(-1, true, nullptr); // the empty number list answered with OK
    QVERIFY(rig.sent.texts.isEmpty());
    QCOMPARE(dialogs.titles, QStringList{"PRESET CHOOSE"});
}

void TestPresets::waitDialogRefusesToCloseEarly()
{
    PresetWaitDialog form;
    QCOMPARE(form.windowTitle(), QString("WAITING..."));
    QCOMPARE(form.findChild<QLabel *>("Label1")->text(), QString("Storage the  Data   "));
    QTimer *timer = form.findChild<QTimer *>("Timer1");
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 100);
    timer->stop(); // the test ticks it
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The gauge starts at 50. Twelve ticks bring it to 98, which is 4 per tick, and the thirteenth
    // is capped at 100, which finishes and accepts the dialog.
    QCOMPARE(form.gaugeValue(), 50);

    // Close, reject, Escape and accept are each refused while the gauge is not full, so the dialog
    // stays visible.
    form.close();
    form.reject();
    QTest::keyClick(&form, Qt::Key_Escape);
    form.accept();
    QVERIFY(form.isVisible());

    for (int tick = 1; tick <= 12; ++tick)
        form.gaugeTick();
    QCOMPARE(form.gaugeValue(), 98);
    QVERIFY(!form.isFinished());
    form.close();
    QVERIFY(form.isVisible());

    form.gaugeTick(); // the thirteenth tick fills the gauge
    QCOMPARE(form.gaugeValue(), 100);
    QVERIFY(form.isFinished());
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
}

void TestPresets::waitDialogRunsOutWhileEventsAreHandled()
{
    PresetWaitDialog form;
    bool handledWhileShown = false;
    // The timer fires 200 ms in, while exec is still running the dialog's own event loop. Its flag
    // shows that events are handled while the gauge runs and the dialog is still visible.
    QTimer::singleShot(200, &form, [&] { handledWhileShown = form.isVisible(); });
    QCOMPARE(ModalDialogs().exec(form), int(QDialog::Accepted));
    QVERIFY(form.isFinished());
    QCOMPARE(form.gaugeValue(), 100);
    QVERIFY(handledWhileShown);
}

void TestPresets::numberDialog()
{
    PresetNumberDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("PRESET CHOOSE"));
    QCOMPARE(dialog.findChild<QLabel *>("Label1")->text(), QString("Number:"));
    QCOMPARE(dialog.size(), QSize(287, 144));
    // offerNumbers lists 0 to count-1 and preselects the given number. A number out of range, or
    // an empty list, leaves chosenNumber at -1.
    dialog.offerNumbers(4, 2);
    QCOMPARE(listItems(dialog.findChild<QComboBox *>("cbPresetNum")), QStringList({"0", "1", "2", "3"}));
    QCOMPARE(dialog.chosenNumber(), 2);
    dialog.offerNumbers(4, 9);
    QCOMPARE(dialog.chosenNumber(), -1);
    dialog.offerNumbers(0, 0);
    QCOMPARE(dialog.chosenNumber(), -1);
}

void TestPresets::renameDialog()
{
    PresetRenameDialog dialog;
    QCOMPARE(dialog.windowTitle(), QString("PRESET RENAME"));
    QCOMPARE(dialog.findChild<QLabel *>("Label1")->text(), QString("New Name:  "));
    auto *edit = dialog.findChild<QLineEdit *>("NameEdit");
    QCOMPARE(edit->maxLength(), 12);
    dialog.setName("Preset 3");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    edit->setFocus();
    // Typing replaces the prefilled name, and the 12-character limit cuts the 17 typed characters
    // to "Studio A and". Return accepts and hides the dialog.
    QTest::keyClicks(edit, "Studio A and more");
    QCOMPARE(dialog.name(), QString("Studio A and")); // typing replaced the prefilled name; twelve at most
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestPresets::rename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("message"); // a word the message holds; empty: none shown

    // A valid name is sent as a rename followed by a query for the same preset. Twelve characters
    // are allowed. Semicolons, commas, empty or blank-only names and anything outside printable
    // ASCII send nothing and raise exactly one message holding the given word.
    QTest::newRow("a name") << "Studio A" << QStringList{"/:NP2,Studio A;", "/:NP2;"} << "";
    QTest::newRow("twelve characters") << "Evening News" << QStringList{"/:NP2,Evening News;", "/:NP2;"} << "";
    QTest::newRow("semicolon") << "Stage;1" << QStringList{} << ";";
    QTest::newRow("comma") << "Stage,1" << QStringList{} << ",";
    QTest::newRow("empty") << "" << QStringList{} << "empty";
    QTest::newRow("blanks only") << "   " << QStringList{} << "empty";
    QTest::newRow("accented letter") << QString::fromUtf8("Caf\u00e9") << QStringList{} << "ASCII";
    QTest::newRow("control character") << "Stage\t1" << QStringList{} << "ASCII";
}

void TestPresets::rename()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, sent);
    QFETCH(QString, message);
    PresetRig rig;
    rig.page.show();
    // The rename dialog is prefilled from the button caption; button 3 stands for preset 2, hence
    // "/:NP2".
    rig.preset(3)->setText("Preset 2");
    QString prefilled;
    dialogs.answer = [&](QDialog &dialog) {
        auto *edit = dialog.findChild<QLineEdit *>("NameEdit");
        prefilled = edit->text();
        edit->setText(typed);
        return int(QDialog::Accepted);
    };
    QTest::mousePress(rig.preset(3), Qt::RightButton);
    rig.menuItem("Rename1")->trigger();
    QCOMPARE(dialogs.titles, QStringList{"PRESET RENAME"});
    QCOMPARE(prefilled, QString("Preset 2"));
    QCOMPARE(rig.sent.texts, sent);
    if (message.isEmpty()) {
        QCOMPARE(prompt.messages, QStringList{});
    } else {
        QCOMPARE(prompt.messages.size(), 1);
        QVERIFY2(prompt.messages.first().contains(message), qPrintable(prompt.messages.first()));
    }
}

void TestPresets::renameCancelledSendsNothing()
{
    PresetRig rig;
    // The name is typed and then rejected, so neither a command nor a validation message may
    // follow.
    dialogs.answer = [](QDialog &dialog) {
        dialog.findChild<QLineEdit *>("NameEdit")->setText("Studio A");
        return int(QDialog::Rejected);
    };
    rig.page.show();
    QTest::mousePress(rig.preset(1), Qt::RightButton);
    rig.menuItem("Rename1")->trigger();
    QVERIFY(rig.sent.texts.isEmpty());
    QVERIFY(prompt.messages.isEmpty());
}

void TestPresets::emulatedRenameChangesTheCaption()
{
    Console console(switcherModel(ConnectOption::Emulate));
    console.form.show();
    answerDialogs(0, "Studio A");
    QPushButton *preset = console.control<QPushButton>("btnPreset1");
    QTest::mousePress(preset, Qt::RightButton);
    console.control<QAction>("Rename1")->trigger();
    // In emulation the rename and the follow-up query for preset 0 are sent, and the caption takes
    // the new name from the answer.
    QCOMPARE(preset->text(), QString("Studio A"));
    QCOMPARE(console.sentCommands(), QStringList({"/:NP0,Studio A;", "/:NP0;"}));
}

void TestPresets::switcherThatKeepsPresets()
{
    PresetSwitcher switcher(16);
    MatrixOption option = switcherModel(ConnectOption::NET);
    option.connect.netPort = switcher.port();
    Console console(option);
    console.form.show();
    // The Console connects to the loopback switcher through the NET connection using the server's
    // chosen port. The first wait is for the connection itself.
    QTRY_VERIFY_WITH_TIMEOUT(switcher.link, Patience);

    // The start-up queries fill the captions from the switcher's names.
    QTRY_COMPARE_WITH_TIMEOUT(console.control<QPushButton>("btnPreset8")->text(), QString("Preset 7"), Patience);
    QTRY_COMPARE_WITH_TIMEOUT(switcher.received, QStringList({"/:NP;", "Status."}), Patience);

    // Route from the keyboard, save as preset 1.
    console.click({"btninput5", "btnoutput3", "btnAV", "btnEnter"});
    QTRY_COMPARE_WITH_TIMEOUT(console.videoOf(3), 5, Patience);
    QTest::mousePress(console.control<QPushButton>("btnPreset2"), Qt::RightButton);
    console.control<QAction>("Save1")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(switcher.received.last(), QString("Save1."), Patience);

    // Change the route, hold another change, then recall: the views follow the switcher.
    console.click({"btninput6", "btnoutput3", "btnAV", "btnEnter"});
    QTRY_COMPARE_WITH_TIMEOUT(console.audioOf(3), 6, Patience);
    // A held change to output 4 is added before the recall. After the recall it must be gone, and
    // output 4's video must stay off, as the saved routing had it.
    console.model().Select(9, 4, RouteSignal::AV);
    QTest::mouseClick(console.control<QPushButton>("btnPreset2"), Qt::LeftButton);
    QVERIFY(!anyPending(console.model()));
    QTRY_COMPARE_WITH_TIMEOUT(console.audioOf(3), 5, Patience);
    QCOMPARE(console.videoOf(3), 5);
    QCOMPARE(console.videoOf(4), 0);
    // Each recall is followed by a status query, whose answer moves the views back to input 5 on
    // output 3.
    QCOMPARE(switcher.received.mid(switcher.received.indexOf("Recall1.")), QStringList({"Recall1.", "Status."}));

    // Clear it: the switcher's report fetches the preset's new name.
    QTest::mousePress(console.control<QPushButton>("btnPreset2"), Qt::RightButton);
    console.control<QAction>("Clear1")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(console.control<QPushButton>("btnPreset2")->text(), QString("Empty"), Patience);
    // The switcher's "Clear F1" report leads to a name query for preset 1, whose answer sets the
    // caption to "Empty".
    QCOMPARE(switcher.received.mid(switcher.received.indexOf("Clear1.")), QStringList({"Clear1.", "/:NP1;"}));

    // Recalling the cleared preset brings the empty routing it now holds.
    QTest::mouseClick(console.control<QPushButton>("btnPreset2"), Qt::LeftButton);
    // Preset 1 now holds no routes, so the switcher answers with an all-off routing and output 3
    // loses its video.
    QTRY_COMPARE_WITH_TIMEOUT(console.videoOf(3), 0, Patience);

    // Rename preset 2.
    answerDialogs(0, "Studio A");
    QTest::mousePress(console.control<QPushButton>("btnPreset3"), Qt::RightButton);
    console.control<QAction>("Rename1")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(console.control<QPushButton>("btnPreset3")->text(), QString("Studio A"), Patience);
    QTRY_COMPARE_WITH_TIMEOUT(switcher.received.mid(switcher.received.indexOf("/:NP2,Studio A;")),
                              QStringList({"/:NP2,Studio A;", "/:NP2;"}), Patience);
}

QTEST_MAIN(TestPresets)
#include "tst_presets.moc"
