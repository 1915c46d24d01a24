// SPDX-License-Identifier: MIT
#include "console_fixtures.h"
#include "fresh_option_ini.h"

#include "base/user_prompt.h"
#include "settings/window_state.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>

namespace {

// A console on the emulator, shown and active, so that its keys work.
struct ShownConsole : Console {
    // The console is built on an emulated switcher. The form must be shown and activated before
    // qWaitForWindowActive can succeed.
    ShownConsole() : Console(switcherModel(ConnectOption::Emulate))
    {
        form.show();
        form.activateWindow();
    }
    bool ready() { return QTest::qWaitForWindowActive(&form); }
    QString page() const { return form.notebook()->currentWidget()->objectName(); }
    // Keys go to whichever widget has focus, so a key that moves focus, such as Ctrl+L, changes
    // where the following keys land. With no focus widget they go to the form. The combination is
    // split into key and modifiers for QTest.
    void key(QKeyCombination keys) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, keys.key(), keys.keyboardModifiers()); }
    QString receiveLog() { return form.findChild<LogView *>("ReceiveCommand")->toPlainText(); }
};

} // namespace

class TestKeyboardControl : public QObject {
    Q_OBJECT
private slots:
    // Installed for the whole run, so any prompt the console raises goes to the recorder. It is
    // removed in cleanupTestCase, before the member it points to is destroyed along with the test
    // object.
    void initTestCase() { UserPrompt::install(&prompt); }
    void cleanupTestCase() { UserPrompt::install(nullptr); }

    void pageKeysFollowTheNavigation_data();
    void pageKeysFollowTheNavigation();
    void takeDropAndUndoFromTheKeyboard();
    void commandLineSendsAsTypedWithHistory();
    void windowStateRoundTrips();
    void windowComesBackWhereItWas();
    void windowOffEveryScreenComesBackOnOne();

private:
    RecordingPrompt prompt;
};

void TestKeyboardControl::pageKeysFollowTheNavigation_data()
{
    // Each key is a QKeySequence string, and only its first combination is sent.
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("page");
    QTest::newRow("Ctrl+1: the first button") << QStringList{"Ctrl+1"} << "Power Status";
    QTest::newRow("Ctrl+7: port names, last of the settings")
        << QStringList{"Ctrl+7"} << "Port Names";
    QTest::newRow("Ctrl+9: the cross-point view") << QStringList{"Ctrl+9"} << "CrossPointView";
    QTest::newRow("Ctrl+PgDown: the next one") << QStringList{"Ctrl+9", "Ctrl+PgDown"} << "GroupLineView";
    // PgUp from the first page wraps round to the last page, which is the keyboard page.
    QTest::newRow("Ctrl+PgUp from the first: round to the last") << QStringList{"Ctrl+1", "Ctrl+PgUp"} << "Keyboard";
    QTest::newRow("Ctrl+PgDown from the last: round to the first")
        << QStringList{"Ctrl+1", "Ctrl+PgUp", "Ctrl+PgDown"} << "Power Status";
    // Ctrl+F from the power status page lands on the cross-point view.
    QTest::newRow("Ctrl+F goes to a view to find in") << QStringList{"Ctrl+1", "Ctrl+F"} << "CrossPointView";
    QTest::newRow("Ctrl+L goes to the command line") << QStringList{"Ctrl+L"} << "Keyboard";
}

void TestKeyboardControl::pageKeysFollowTheNavigation()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, page);
    FreshOptionIni ini;
    ShownConsole console;
    QVERIFY(console.ready());
    for (const QString &key : keys)
        console.key(QKeySequence(key)[0]);
    QCOMPARE(console.page(), page);
    // The page's button is the one pressed, in a group that is open.
    for (auto *button : console.form.findChildren<QAbstractButton *>(QRegularExpression("^sBtn")))
        if (button->isChecked() && button->isVisible())
            QCOMPARE(button->property("tag").toInt() - 1, console.form.notebook()->currentIndex());
}

void TestKeyboardControl::takeDropAndUndoFromTheKeyboard()
{
    FreshOptionIni ini;
    ShownConsole console;
    QVERIFY(console.ready());
    RoutingModel &model = console.model();
    // With immediate changes off, Select only marks a pending route. That lets Escape drop it
    // before anything is sent.
    model.setImmediateChanges(false);
    model.Select(5, 3, RouteSignal::Video);
    console.key(Qt::Key_Escape);
    QCOMPARE(model.routesOf(3).pendingVideo, 0);
    QCOMPARE(console.sentCommands(), QStringList{});
    model.Select(5, 3, RouteSignal::Video);
    // Ctrl+Return sends the pending route as input, then V for video, then output: 5V3.
    console.key(Qt::CTRL | Qt::Key_Return);
    QCOMPARE(console.sentCommands(), QStringList{"5V3."});
    QCOMPARE(console.videoOf(3), 5); // the emulator's answer
    console.key(Qt::CTRL | Qt::Key_Z);
    // QTRY_COMPARE is needed because Undo and the Status that follows it are sent later, not
    // within the key click.
    QTRY_COMPARE(console.sentCommands(), QStringList({"5V3.", "Undo.", "Status."}));
}

void TestKeyboardControl::commandLineSendsAsTypedWithHistory()
{
    FreshOptionIni ini;
    ShownConsole console;
    QVERIFY(console.ready());
    // Ctrl+L moves focus to the command line, but not at once, hence the QTRY_COMPARE that
    // follows.
    console.key(Qt::CTRL | Qt::Key_L);
    auto *line = console.control<QLineEdit>("edCommand");
    QTRY_COMPARE(QApplication::focusWidget(), line);
    QTest::keyClicks(line, "7A2.");
    QTest::keyClick(line, Qt::Key_Return);
    // The text goes out exactly as typed, and the line is then emptied.
    QTRY_COMPARE(console.sentCommands(), QStringList{"7A2."});
    QCOMPARE(console.audioOf(2), 7); // answered by the emulator
    QVERIFY(line->text().isEmpty());
    QTest::keyClicks(line, "/*Type;");
    QTest::keyClick(line, Qt::Key_Return);
    QTRY_COMPARE(console.sentCommands(), QStringList({"7A2.", "/*Type;"}));
    QVERIFY(console.receiveLog().contains("VX-1616AV"));
    // Up walks back through what was sent, Down forward again.
    QTest::keyClick(line, Qt::Key_Up);
    QCOMPARE(line->text(), QString("/*Type;"));
    QTest::keyClick(line, Qt::Key_Up);
    QCOMPARE(line->text(), QString("7A2."));
    QTest::keyClick(line, Qt::Key_Up);
    QCOMPARE(line->text(), QString("7A2."));
    QTest::keyClick(line, Qt::Key_Down);
    QTest::keyClick(line, Qt::Key_Down);
    QCOMPARE(line->text(), QString());
    // What the wire cannot carry is not sent.
    line->setText("5V3 ☺");
    QTest::keyClick(line, Qt::Key_Return);
    // The count is still two, because a line with such a character never reaches the sent list.
    QCOMPARE(console.sentCommands().size(), 2);
}

void TestKeyboardControl::windowStateRoundTrips()
{
    FreshOptionIni ini;
    // The ini starts with another section written with CRLF line ends. After the window state is
    // written, that section reads back unchanged and the file still begins with its exact bytes.
    QVERIFY(ini.write("[Matrix]\r\nname=VX-1616AV\r\n"));
    const WindowState state{QRect(40, 50, 900, 700), true, "CrossPointView"};
    QVERIFY(WriteWindowState(ini.path(), state));
    QCOMPARE(ReadWindowState(ini.path()), state);
    QCOMPARE(ini.read("Matrix", "name"), QString("VX-1616AV"));
    QVERIFY(ini.content().startsWith("[Matrix]\r\nname=VX-1616AV\r\n"));
    // Nothing there, or no numbers: nothing known.
    QVERIFY(ini.write("[Window]\r\nx=left\r\n"));
    QCOMPARE(ReadWindowState(ini.path()), WindowState{});
}

void TestKeyboardControl::windowComesBackWhereItWas()
{
    FreshOptionIni ini;
    QRect where;
    QRect room;
    {
        // Declared inside a block so the console is destroyed after it closes, before a second
        // console reads the saved state.
        ShownConsole console;
        QVERIFY(console.ready());
        // Ctrl+9 selects the cross-point view, which is the page expected to come back.
        console.key(Qt::CTRL | Qt::Key_9);
        room = console.form.screen()->availableGeometry();
        console.form.setGeometry(QRect(room.topLeft() + QPoint(30, 40), QSize(700, 500)));
        where = console.form.normalGeometry();
        console.form.close();
    }
    QCOMPARE(ReadWindowState(ini.path()).page, QString("CrossPointView"));
    Console again(switcherModel(ConnectOption::Emulate));
    again.form.restoreWindowState();
    // As it was, within the screen (the offscreen one is small).
    QCOMPARE(again.form.geometry().topLeft(), where.topLeft());
    // The expected size is the saved size cut to the available screen and then raised to the
    // form's minimum. A 700 by 500 window stays 700 by 500 when the screen has room.
    QCOMPARE(again.form.geometry().size(), where.size().boundedTo(room.size()).expandedTo(again.form.minimumSize()));
    QCOMPARE(again.form.notebook()->currentWidget()->objectName(), QString("CrossPointView"));
}

void TestKeyboardControl::windowOffEveryScreenComesBackOnOne()
{
    FreshOptionIni ini;
    // Placed far to the upper left and 100000 pixels wide, so no screen holds it. The page must
    // still come back.
    QVERIFY(WriteWindowState(ini.path(), {QRect(-30000, -30000, 100000, 800), false, "Keyboard"}));
    Console console(switcherModel(ConnectOption::Emulate));
    console.form.restoreWindowState();
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    // Restoring moves the window so its centre lies on the primary screen, and narrows it to that
    // screen's width.
    QVERIFY(room.contains(console.form.geometry().center()));
    QVERIFY(console.form.width() <= room.width());
    QCOMPARE(console.form.notebook()->currentWidget()->objectName(), QString("Keyboard"));
}

QTEST_MAIN(TestKeyboardControl)
#include "tst_keyboard_control.moc"
