// SPDX-License-Identifier: MIT
#include "base/user_prompt.h"
#include "console/command_log.h"
#include "console/command_sender.h"
#include "console/reply_processor.h"
#include "page_fixtures.h"
#include "pages/command_logs_page.h"
#include "pages/page_layout.h"
#include "widgets/dialog_seam.h"
#include "widgets/log_view.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {

// Drives the command-logs page through its buttons, views and keys, using a LoggingConsole fixture
// that fills its receive and send CommandLog models the way the console does. Each test builds a
// fresh console, while init installs the RecordingPrompt and ScriptedDialogs so the file chooser's
// answers are scripted and error messages are recorded; cleanup removes them again. Export tests
// compare written files byte for byte with exportText or with the fixed Stamp, which holds only
// because the sender's clock is pinned to Moment. Layout, scrolling and selection tests need the
// page shown and exposed first.
const QDateTime Moment(QDate(2011, 3, 9), QTime(14, 5, 3));
// The stamp row text for Moment, two trailing spaces included; send-log rows match it only because
// setClock returns Moment.
const QByteArray Stamp("2011-03-09 14:05:03  ");

// A file that cannot be opened reads back as empty, so a missing export fails the comparison
// instead of the test.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The page with its two logs, fed as the console feeds them: replies through
// the reply processor, commands through the command set (which hands them to
// a recorder here and logs at a pinned moment).
struct LoggingConsole {
    LoggingConsole()
    {
        command.attach({nullptr, nullptr, &sent, &sendLog});
        // Every send-log stamp then equals Stamp, whatever the wall clock says, which keeps
        // expected exports fixed.
        command.setClock([] { return Moment; });
        // A fixed size keeps view heights, and with them the scroll ranges the tests check, the
        // same on each run.
        page.resize(733, 648);
    }

    // The processor splits the bytes into lines and appends each to receiveLog, so
    // "V:005->012!\r\nBell On!\r\n" gives two entries.
    void reply(const QByteArray &bytes) { replies.Append(bytes.constData(), int(bytes.size())); }
    void click(const char *button) { page.findChild<QPushButton *>(button)->click(); }
    LogView *view(const char *name) { return page.findChild<LogView *>(name); }

    // The page on screen with "Status." and "Undo." in the send log: its five
    // rows are the empty first line, then stamp and command twice. Null when
    // the page never showed.
    LogView *showTwoCommands()
    {
        page.show();
        // Exposure can fail where no window system is at hand; the null return lets the caller's
        // QVERIFY report it.
        if (!QTest::qWaitForWindowExposed(&page))
            return nullptr;
        command.QueryStatus();
        command.Undo();
        return view("SendCommand");
    }

    // The logs are declared before replies, command and page, which are handed references or
    // pointers to them, so they are built first and destroyed last.
    CommandLog receiveLog;
    CommandLog sendLog;
    ReplyProcessor replies{nullptr, &receiveLog}; // the replies go nowhere
    SentCommands sent;
    CommandSender command;
    CommandLogsPage page{receiveLog, sendLog};
};

} // namespace

class TestCommandLogsPage : public QObject {
    Q_OBJECT

private:
    RecordingPrompt prompt;
    ScriptedDialogs dialogs;
    // Remade in init, so no file left by one test can satisfy another test's checks, such as the
    // empty-folder check after a cancel.
    std::unique_ptr<QTemporaryDir> dir;

    // One row per log, with its two buttons.
    static void eachLogsButtons()
    {
        QTest::addColumn<QString>("exportButton");
        QTest::addColumn<QString>("clearButton");
        QTest::addColumn<bool>("receiveLog");

        QTest::newRow("receive log") << "btnRSave"
                                     << "btnRClear" << true;
        QTest::newRow("send log") << "btnSSave"
                                  << "btnSClear" << false;
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        prompt.messages.clear();
        // Reassigning drops the previous test's chosen file, titles and filters, which later
        // comparisons count on.
        dialogs = ScriptedDialogs();
        UserPrompt::install(&prompt);
        DialogSeam::install(&dialogs);
    }

    void cleanup()
    {
        // Uninstalled so nothing outside a test reaches this object's prompt or dialogs after the
        // test ends.
        UserPrompt::install(nullptr);
        DialogSeam::install(nullptr);
    }

    void sendLogExportAfterOneCommand()
    {
        LoggingConsole console;
        console.command.SwitchVideo(5, 3);
        dialogs.chosenFile = dir->filePath("sent.txt");
        console.click("btnSSave");
        // The empty first line, the stamp, the command: three lines, each CR LF, no byte-order mark.
        QCOMPARE(contentsOf(dialogs.chosenFile), "\r\n" + Stamp + "\r\n5V3.\r\n");
        QCOMPARE(dialogs.titles, QStringList{"SAVE FILE"});
        // The filter string is compared exactly as given; only text files are offered.
        QCOMPARE(dialogs.filters, QStringList{QStringLiteral("TXT\u6587\u4EF6(*.txt)")});
        QVERIFY(prompt.messages.isEmpty());
    }

    void eachExportButtonWritesItsOwnLog_data() { eachLogsButtons(); }

    void eachExportButtonWritesItsOwnLog()
    {
        QFETCH(QString, exportButton);
        QFETCH(bool, receiveLog);
        LoggingConsole console;
        console.reply("V:005->012!\r\nBell On!\r\n");
        console.command.QueryStatus();
        dialogs.chosenFile = dir->filePath("log.txt");
        console.click(qPrintable(exportButton));
        const QByteArray file = contentsOf(dialogs.chosenFile);
        QCOMPARE(file, receiveLog ? console.receiveLog.exportText() : console.sendLog.exportText());
        // Receive log: the empty first line plus two entries of stamp and text makes 5 lines; send
        // log: the first line, a stamp and "Status." makes 3.
        QCOMPARE(file.count("\r\n"), receiveLog ? 5 : 3);
        QVERIFY(file.contains(receiveLog ? "\r\nV:005->012!\r\n" : "\r\nStatus.\r\n"));
    }

    // The chooser offers text files: a name typed without a suffix is given ".txt".
    void exportNameGetsTheTextSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no suffix: .txt added") << "sent"
                                               << "sent.txt";
        QTest::newRow("ending in a dot: txt added") << "sent."
                                                    << "sent.txt";
        QTest::newRow("a dotted folder, no suffix: .txt added") << "v1.2/sent"
                                                                << "v1.2/sent.txt";
        QTest::newRow(".txt kept") << "sent.txt"
                                   << "sent.txt";
        QTest::newRow("another suffix kept as is") << "sent.log"
                                                   << "sent.log";
    }

    void exportNameGetsTheTextSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        LoggingConsole console;
        console.command.SwitchVideo(5, 3);
        // The folder must exist for the "v1.2/sent" row, whose dot belongs to the folder and must
        // not count as the name's suffix.
        QVERIFY(QDir(dir->path()).mkpath("v1.2"));
        dialogs.chosenFile = dir->filePath(typed);
        console.click("btnSSave");
        QCOMPARE(contentsOf(dir->filePath(written)), console.sendLog.exportText());
        // Nothing under the name as typed, when that is another.
        QCOMPARE(QFileInfo::exists(dir->filePath(typed)), typed == written);
        QVERIFY(prompt.messages.isEmpty());
    }

    void cancelledExportWritesNothing()
    {
        LoggingConsole console;
        console.command.QueryStatus();
        // With no name chosen the chooser still opens once, but nothing is written or reported.
        dialogs.chosenFile.clear();
        console.click("btnSSave");
        QCOMPARE(dialogs.titles.size(), 1);
        QVERIFY(QDir(dir->path()).isEmpty());
        QVERIFY(prompt.messages.isEmpty());
    }

    void exportThatCannotBeWrittenIsReported()
    {
        LoggingConsole console;
        console.command.QueryStatus();
        const QByteArray before = console.sendLog.exportText();
        QFile plain(dir->filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        dialogs.chosenFile = dir->filePath("plain/sent.txt"); // its folder is a file

        console.click("btnSSave");
        QCOMPARE(prompt.messages.size(), 1);
        // The message must name the path and also give a reason: at least 30 characters more than
        // the path alone.
        QVERIFY2(prompt.messages[0].contains(dialogs.chosenFile), qPrintable(prompt.messages[0]));
        QVERIFY2(prompt.messages[0].size() > dialogs.chosenFile.size() + 30, qPrintable(prompt.messages[0]));
        // A failed write leaves the log unchanged.
        QCOMPARE(console.sendLog.exportText(), before);
    }

    void clearEmptiesOneLogOnly_data() { eachLogsButtons(); }

    void clearEmptiesOneLogOnly()
    {
        QFETCH(QString, clearButton);
        QFETCH(bool, receiveLog);
        LoggingConsole console;
        console.reply("Bell On!\r\n");
        console.command.QueryStatus();
        console.click(qPrintable(clearButton));
        CommandLog &cleared = receiveLog ? console.receiveLog : console.sendLog;
        CommandLog &kept = receiveLog ? console.sendLog : console.receiveLog;
        QCOMPARE(cleared.rowCount(), 0);
        // The kept log holds its empty first line, a stamp and a text; the cleared one has no rows
        // at all, its first line included.
        QCOMPARE(kept.rowCount(), 3);
    }

    // The window's layout at its design size: boxes 628 high, logs 548, buttons at 594.
    void logBoxesTakeTheLayoutsPlaces()
    {
        LoggingConsole console;
        ApplyPageLayout(&console.page);
        for (const char *name : {"gbReceive", "gbSend"})
            QCOMPARE(console.page.findChild<QGroupBox *>(name)->height(), 628);
        QCOMPARE(console.page.findChild<QGroupBox *>("gbReceive")->x(), 61);
        QCOMPARE(console.page.findChild<QGroupBox *>("gbSend")->x(), 371);
        for (const char *name : {"ReceiveCommand", "SendCommand"})
            QCOMPARE(console.view(name)->geometry(), QRect(10, 31, 281, 548));
        for (const char *name : {"btnRSave", "btnRClear", "btnSSave", "btnSClear"})
            QCOMPARE(console.page.findChild<QPushButton *>(name)->y(), 594);
    }

    void viewShowsTheEndAfterEveryAppend()
    {
        LoggingConsole console;
        console.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&console.page));
        LogView *view = console.view("SendCommand");
        QScrollBar *bar = view->verticalScrollBar();
        auto endInSight = [&] {
            // Here the range is in pixels: rows times row height less the viewport height, with
            // the value at that maximum.
            return bar->maximum() == console.sendLog.rowCount() * view->rowHeight() - view->viewport()->height() &&
                   bar->value() == bar->maximum();
        };
        for (int i = 0; i < 100; ++i)
            console.command.QueryStatus();
        // Polled, since the view scrolls after the append rather than during it.
        QTRY_VERIFY(endInSight()); // the view catches up on its own within a frame
        QVERIFY(bar->maximum() > 0);

        bar->setValue(0); // the operator scrolled up
        console.command.QueryStatus();
        // A new append brings the view back to the end even though the operator had scrolled away.
        QTRY_VERIFY(endInSight());

        // Emptied, nothing is left to scroll.
        console.click("btnSClear");
        // Checked without waiting: the clear's reset must empty the range at once.
        QCOMPARE(bar->maximum(), 0);
    }

    // A full log says at its top how many older lines it no longer holds.
    void fullLogSaysSoAtTheTop()
    {
        LoggingConsole console;
        // With a cap of five and twelve replies the notice below must count seven dropped lines,
        // so five entries remain.
        console.receiveLog.setKeep(5);
        console.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&console.page));
        for (int n = 0; n < 12; ++n)
            console.reply("Bell On!\r\n");
        LogView *view = console.view("ReceiveCommand");
        // The view takes in the appended rows now rather than on its next frame.
        view->showNewRows();
        QCOMPARE(view->toPlainText().section('\n', 0, 0), CommandLog::droppedNotice(7));
        // All rows fit in the view, so the top pixel already lies on the notice row.
        QCOMPARE(view->indexAt(QPoint(5, 1)).row(), 0);
        view->verticalScrollBar()->setValue(0);
        QCOMPARE(view->indexAt(QPoint(5, 1)).data().toString(), CommandLog::droppedNotice(7));
    }

    // Rows times row height outgrows an int long before the rows do: the
    // bar then counts rows, and the end, the start and a row between are
    // each brought into sight.
    void scrollRangeStaysAnIntForAHugeLog()
    {
        LoggingConsole console;
        console.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&console.page));
        LogView *view = console.view("ReceiveCommand");
        QFont huge = view->font();
        huge.setPixelSize(4000);
        view->setFont(huge);
        const int h = view->rowHeight();
        // Enough entries that the rows, about twice the entries, times h exceed INT_MAX; were h
        // 4000, that is 268 435 plus 1000 entries.
        const int entries = int(std::numeric_limits<int>::max() / h / 2) + 1000;
        for (int n = 0; n < entries; ++n)
            console.receiveLog.appendEntry(Moment.toSecsSinceEpoch(), "Bell On!\r\n");
        view->showNewRows();
        // Confirms the pixel range would overflow an int, so the bar must be counting rows.
        QVERIFY(qint64(console.receiveLog.rowCount()) * h > std::numeric_limits<int>::max());
        QScrollBar *bar = view->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
        // The rows are taller than the view: in sight is what can be asked.
        const QRect room = view->viewport()->rect();
        auto inSight = [&](int row) {
            const QModelIndex index = console.receiveLog.index(row);
            // Both tests are needed because one row can be taller than the viewport: its rectangle
            // must overlap the viewport and the centre pixel must map back to it.
            return view->visualRect(index).intersects(room) && view->indexAt(room.center()) == index;
        };
        // Right after showNewRows the view sits at the end, so the bottom pixel lies on the last
        // row.
        QCOMPARE(view->indexAt(QPoint(5, room.bottom())).row(), console.receiveLog.rowCount() - 1);
        for (int row : {0, console.receiveLog.rowCount() / 2, console.receiveLog.rowCount() - 1}) {
            view->scrollTo(console.receiveLog.index(row), QAbstractItemView::PositionAtCenter);
            QVERIFY2(inSight(row), qPrintable(QString::number(row)));
        }
    }

    void rowsSelectedWithTheMouseAreCopied()
    {
        LoggingConsole console;
        LogView *view = console.showTwoCommands();
        QVERIFY(view);
        auto centreOf = [&](int row) { return view->visualRect(console.sendLog.index(row)).center(); };

        // A click on row 3, the second stamp, and a shift-click on row 4, "Undo.", select the two;
        // the copy joins their texts with LF and no trailing line end.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOf(3));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, centreOf(4));
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(Stamp + "\nUndo."));

        // Dragging past the last line selects up to it.
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, centreOf(2));
        QTest::mouseMove(view->viewport(), QPoint(20, view->viewport()->height() - 2));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(20, view->viewport()->height() - 2));
        QCOMPARE(view->selectedText(), QString::fromLatin1("Status.\n" + Stamp + "\nUndo."));
    }

    void rowsSelectedWithTheKeyboardAreCopied()
    {
        LoggingConsole console;
        LogView *view = console.showTwoCommands();
        QVERIFY(view);
        view->setFocus();

        // Select-all copies all five rows, so the text starts with the LF left by the empty first
        // row.
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString::fromLatin1("\n" + Stamp + "\nStatus.\n" + Stamp + "\nUndo."));

        // Home goes to row 0, Down to the stamp on row 1, and Shift+Down extends the selection to
        // "Status." on row 2.
        QTest::keyClick(view, Qt::Key_Home);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(Stamp + "\nStatus."));
    }
};

// A full application object is needed, since the page shows widgets and the tests use the
// clipboard.
QTEST_MAIN(TestCommandLogsPage)
#include "tst_command_logs_page.moc"
