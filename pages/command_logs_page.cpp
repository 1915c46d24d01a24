// SPDX-License-Identifier: MIT
#include "pages/command_logs_page.h"

#include "ui_command_logs_page.h"

#include "base/string_table.h"
#include "base/user_prompt.h"
#include "console/command_log.h"
#include "widgets/dialog_seam.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// One entry: "TXT" and the Chinese word for file, for "*.txt".
const QString ExportFilter = QStringLiteral("TXT\u6587\u4EF6(*.txt)");

} // namespace

// The page keeps references to both logs, so each log must outlive it; the views display them and
// the buttons clear or export them.
CommandLogsPage::CommandLogsPage(CommandLog &receiveLog, CommandLog &sendLog, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CommandLogsPage>()), receiveLog(receiveLog), sendLog(sendLog)
{
    ui->setupUi(this);
    // Both views get the same 14-pixel Arial font and black text, set here rather than left to the
    // style.
    QFont memoFont(QStringLiteral("Arial"));
    memoFont.setPixelSize(14);
    for (LogView *view : {ui->ReceiveCommand, ui->SendCommand}) {
        view->setFont(memoFont);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Text, Qt::black);
        view->setPalette(palette);
    }
    ui->ReceiveCommand->setLog(&receiveLog);
    ui->SendCommand->setLog(&sendLog);

    connect(ui->btnRClear, &QPushButton::clicked, this, &CommandLogsPage::btnRClearlick);
    connect(ui->btnSClear, &QPushButton::clicked, this, &CommandLogsPage::btnSClearClick);
    connect(ui->btnRSave, &QPushButton::clicked, this, &CommandLogsPage::btnRSaveClick);
    connect(ui->btnSSave, &QPushButton::clicked, this, &CommandLogsPage::btnSSaveClick);
    for (QPushButton *button : {ui->btnRSave, ui->btnSSave})
        button->setToolTip(tr("Export the log to a text file (Ctrl+S)"));
}

void CommandLogsPage::exportLogInFocus()
{
    // Only focus inside the send box picks the send log; focus anywhere else, or none at all,
    // exports the receive log.
    const QWidget *focus = QApplication::focusWidget();
    if (focus && ui->gbSend->isAncestorOf(focus))
        btnSSaveClick();
    else
        btnRSaveClick();
}

CommandLogsPage::~CommandLogsPage() = default;

void CommandLogsPage::btnRClearlick()
{
    receiveLog.clear();
}

void CommandLogsPage::btnSClearClick()
{
    sendLog.clear();
}

void CommandLogsPage::btnRSaveClick()
{
    exportLog(receiveLog);
}

void CommandLogsPage::btnSSaveClick()
{
    exportLog(sendLog);
}

void CommandLogsPage::exportLog(const CommandLog &log)
{
    // An empty path ends the export with nothing written.
    QString path = DialogSeam::instance().saveFileName(this, LoadStr(21), ExportFilter);
    if (path.isEmpty())
        return;
    // The chooser offers text files only: a name typed without a suffix gets ".txt".
    if (QFileInfo(path).suffix().isEmpty())
        path += path.endsWith(u'.') ? QStringLiteral("txt") : QStringLiteral(".txt");
    // By now "notes" and "notes." have both become "notes.txt", while a name with its own suffix,
    // such as "notes.log", is kept; a non-empty result is the reason the write failed, reported
    // with the path in native separators.
    const QString failure = log.exportTo(path);
    if (!failure.isEmpty())
        UserPrompt::instance().inform(
            QStringLiteral("The log could not be saved to \"%1\": %2").arg(QDir::toNativeSeparators(path), failure));
}
