// SPDX-License-Identifier: MIT
// Routing files in the console: "Save routing…", "Load routing…" and
// "Compare with file…" on the global preset page and in the three views'
// preset boxes; a load holds the differences for Take and sends nothing.

#include "console_fixtures.h"

#include "base/user_prompt.h"
#include "console/routing_file.h"
#include "pages/routing_compare_dialog.h"
#include "widgets/dialog_seam.h"

#include <QAction>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// A 16 x 16 console on the emulator, which answers every switch at once,
// with input n on output n as its routing.
struct RoutedConsole : Console {
    // Hands the console one status reply holding a line per output, for example "B:007->007!\r\n"
    // for output 7, so every output starts with input n on both signals before any test acts.
    RoutedConsole() : Console(switcherModel(ConnectOption::Emulate))
    {
        QByteArray status;
        for (int out = 1; out <= 16; ++out)
            status += QString::asprintf("B:%03d->%03d!\r\n", out, out).toLatin1();
        form.replyProcessor().Append(status.constData(), int(status.size()));
    }

    // Reports whether any of the 16 outputs holds a pending change. A pending value of 0 means
    // nothing is held for that signal.
    bool anyPending()
    {
        for (int out = 1; out <= 16; ++out)
            if (model().routesOf(out).pendingVideo || model().routesOf(out).pendingAudio)
                return true;
        return false;
    }
};

// Builds a format 1 file for a 16 x 16 switcher with an empty series. The route objects are
// spliced in as given, so rows can leave out fields. With an empty series the switcher description
// carries no series word.
QByteArray fileFor(const QString &model, const QByteArray &routes)
{
    return QString(R"({"format": 1, "model": "%1", "series": "", "inputs": 16, "outputs": 16, "routes": [%2]})")
        .arg(model, QString::fromLatin1(routes))
        .toUtf8();
}

} // namespace

class TestRoutingFilePage : public QObject {
    Q_OBJECT

    RecordingPrompt prompt;
    // Records the titles, filters and chosen file of file dialogs and can script a dialog's
    // answer. The seam is installed once for the whole test case.
    ScriptedDialogs dialogs;
    QTemporaryDir folder;

    // Always writes show.json, so refusal details end with that name. QFile closes when it leaves
    // scope, before the console reads the path.
    QString writeFile(const QByteArray &content)
    {
        const QString path = folder.filePath("show.json");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    // Chooses an action of the page's "Routing file" menu, or clicks a preset page button.
    static void choose(RoutedConsole &console, const QString &control)
    {
        // The views' preset boxes offer their routing-file entries as QActions found by object
        // name, while the global preset page has buttons. An action name that matches is
        // triggered; otherwise the button is clicked.
        if (auto *action = console.form.findChild<QAction *>(control))
            action->trigger();
        else
            console.control(control)->click();
    }

private slots:
    void initTestCase()
    {
        // Both seams are installed before any console exists, so no real prompt or file dialog
        // ever blocks a test.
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
        // Runs before each row, because the seam objects live for the whole test case. Clearing
        // answer lets dialogs fall back to their default handling.
        prompt.messages.clear();
        prompt.details.clear();
        dialogs.titles.clear();
        dialogs.answer = {};
    }

    void loadHoldsTheDifferencesAndTakeSendsThem_data();
    void loadHoldsTheDifferencesAndTakeSendsThem();
    void badFileChangesNothing_data();
    void badFileChangesNothing();
    void saveWritesTheRoutingInForce();
    void compareListsTheDifferences();
};

void TestRoutingFilePage::loadHoldsTheDifferencesAndTakeSendsThem_data()
{
    // The load can start from the global page or from any of the three views' preset boxes. Each
    // path must hold the same changes and send nothing.
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("modeBox"); // the page's Hold/Verify box, when the load came from a view
    QTest::newRow("global preset page") << "btnLoadRouting" << QString();
    QTest::newRow("line view's preset box") << "btnLVRoutingFileLoad"
                                            << "crbLVNotImediateChanges";
    QTest::newRow("cross-point view's preset box") << "btnCPRoutingFileLoad"
                                                   << "crbCPNotImediateChanges";
    QTest::newRow("grouped line view's preset box") << "btnLGRoutingFileLoad"
                                                    << "crbGVNotImediateChanges";
}

void TestRoutingFilePage::loadHoldsTheDifferencesAndTakeSendsThem()
{
    QFETCH(QString, load);
    QFETCH(QString, modeBox);
    RoutedConsole console;
    // Immediate mode is switched on first so the test can show that loading turns it off.
    console.model().setImmediateChanges(true);
    // Output 2 differs in both signals. Output 3 keeps audio 3 but closes video. Output 4 matches
    // the live routing. The lower-case model name still fits because models are compared without
    // case.
    dialogs.chosenFile = writeFile(fileFor("vx-1616av", R"({"output": 2, "video": 7, "audio": 7},
        {"output": 3, "video": 0, "audio": 3}, {"output": 4, "video": 4, "audio": 4})"));

    choose(console, load);
    QCOMPARE(dialogs.titles, QStringList{"Load routing"});
    QVERIFY(prompt.messages.isEmpty());
    QVERIFY(console.sentCommands().isEmpty()); // loading sends nothing
    QVERIFY(!console.model().immediateChanges());
    // A load started from a view also checks that view's Hold/Verify button, so the view shows the
    // mode the load set.
    if (!modeBox.isEmpty())
        QVERIFY(console.control<QRadioButton>(modeBox)->isChecked());
    QCOMPARE(console.model().routesOf(2).pendingVideo, 7);
    QCOMPARE(console.model().routesOf(3).pendingVideo, 3); // a close, held
    QCOMPARE(console.model().routesOf(4).pendingVideo, 0); // no difference

    console.click({"btnCPTake"});
    // Output 2's equal pending signals go out as one both-signal command. Output 3's held video
    // equals the route in force, so it goes out as a close. The emulator answers at once, so the
    // checks below see the new routes.
    QCOMPARE(console.sentCommands(), (QStringList{"7B2.", "0V3."}));
    QCOMPARE(console.videoOf(2), 7);
    QCOMPARE(console.videoOf(3), 0);
    QCOMPARE(console.audioOf(3), 3);
    QVERIFY(!console.anyPending());
}

void TestRoutingFilePage::badFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("detail");
    // Each detail ends with the file name and the reason it was refused. Only the end is compared,
    // with endsWith.
    QTest::newRow("not JSON") << QByteArray("{\"format\": 1,,}") << "show.json: line 1, column 15: unterminated object";
    QTest::newRow("a route without output")
        << fileFor("VX-1616AV", R"({"video": 7, "audio": 7})") << "show.json: field \"routes[0].output\": missing";
    QTest::newRow("another model") << fileFor("CS-1616AV", R"({"output": 2, "video": 7, "audio": 7})")
                                   << "show.json: The routing file is for CS-1616AV (16 x 16, video and audio), "
                                      "but this switcher is VX-1616AV (16 x 16, video and audio).";
}

void TestRoutingFilePage::badFileChangesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, detail);
    RoutedConsole console;
    // Held before the load. A refused file must leave it pending, hold nothing of its own and send
    // nothing.
    console.model().Select(9, 1, RouteSignal::AV); // held before, and kept
    dialogs.chosenFile = writeFile(content);
    console.control("btnLoadRouting")->click();
    QCOMPARE(prompt.messages, QStringList{"The routing file was not loaded."});
    QVERIFY2(prompt.details.value(0).endsWith(detail), qPrintable(prompt.details.value(0)));
    QCOMPARE(console.model().routesOf(1).pendingVideo, 9);
    QCOMPARE(console.model().routesOf(2).pendingVideo, 0);
    QVERIFY(console.sentCommands().isEmpty());
}

void TestRoutingFilePage::saveWritesTheRoutingInForce()
{
    RoutedConsole console;
    // A name without an extension gets ".json" added, and the file is read back under that name.
    dialogs.chosenFile = folder.filePath("saved"); // the extension is added
    // Saving from the cross-point view's menu action and, further down, from the global page's
    // button must both write the routing in force.
    console.form.findChild<QAction *>("btnCPRoutingFileSave")->trigger();
    QCOMPARE(dialogs.titles, QStringList{"Save routing"});
    QCOMPARE(dialogs.filters.last(), "Routing files (*.json);;All files (*)");
    const RoutingFileRead read = ReadRoutingFile(folder.filePath("saved.json"));
    QVERIFY2(read.snapshot, qPrintable(read.problem));
    QCOMPARE(read.snapshot->model, "VX-1616AV");
    // The saved file equals the live routing: input n on output n for all 16 outputs.
    QVERIFY(RoutingDifferences(console.model(), *read.snapshot).empty());

    // The operator's port names go into the file.
    PortNames names;
    names.setName(PortKind::Input, 3, "Cam 3");
    names.setName(PortKind::Output, 5, "Hall B projector");
    // Names set on the model are written into the file. Output 5's name is at index 4; outputs
    // without a name get an empty name.
    console.model().setPortNames(names);
    dialogs.chosenFile = folder.filePath("named.json");
    console.control("btnSaveRouting")->click();
    const RoutingFileRead named = ReadRoutingFile(folder.filePath("named.json"));
    QVERIFY2(named.snapshot, qPrintable(named.problem));
    QCOMPARE(named.snapshot->inputNames.value(3), "Cam 3");
    QCOMPARE(named.snapshot->routes.at(4).name, "Hall B projector");
    QVERIFY(named.snapshot->routes.at(0).name.isEmpty());

    // An unwritable path gives the "not saved" prompt instead of failing silently.
    dialogs.chosenFile = folder.filePath("no/such/folder/x.json");
    prompt.messages.clear();
    console.control("btnSaveRouting")->click();
    QCOMPARE(prompt.messages, QStringList{"The routing was not saved."});
}

void TestRoutingFilePage::compareListsTheDifferences()
{
    RoutedConsole console;
    // Live routing is 5/5 on output 5. The file closes its video, takes audio from 2 and names the
    // output "Stage".
    dialogs.chosenFile = writeFile(fileFor("VX-1616AV", R"({"output": 5, "video": 0, "audio": 2, "name": "Stage"})"));
    QList<QStringList> rows;
    // The scripted answer reads every row of the compare dialog and rejects it. The seam passes a
    // plain QDialog, hence the static_cast.
    dialogs.answer = [&rows](QDialog &dialog) {
        auto &compare = static_cast<RoutingCompareDialog &>(dialog);
        for (int row = 0; row < compare.rowCount(); ++row)
            rows << compare.rowTexts(row);
        return int(QDialog::Rejected);
    };
    console.control("btnCompareRouting")->click();
    // Each row reads output (with the file's name), signal, live input, file input. Audio comes
    // before video, and input 0 is shown as "closed".
    QCOMPARE(rows, (QList<QStringList>{{"5 (Stage)", "Audio", "5", "2"}, {"5 (Stage)", "Video", "5", "closed"}}));
    QVERIFY(!console.anyPending()); // comparing holds nothing
}

QTEST_MAIN(TestRoutingFilePage)
#include "tst_routing_file_page.moc"
