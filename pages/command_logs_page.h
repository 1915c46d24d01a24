// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class CommandLogsPage;
}
class CommandLog;

// "Receive Send Code": the log of received reply lines and the log of sent
// commands side by side, each with its Export and Clear buttons.
class CommandLogsPage : public QWidget {
    Q_OBJECT
public:
    CommandLogsPage(CommandLog &receiveLog, CommandLog &sendLog, QWidget *parent = nullptr);
    ~CommandLogsPage() override;

    // Export (Ctrl+S): the send log when its box has the keyboard, else the receive log.
    void exportLogInFocus();

private:
    void btnRClearlick();
    void btnSClearClick();
    void btnRSaveClick();
    void btnSSaveClick();

    // Asks for a file and writes the log to it; a file that cannot be
    // written is reported and the log stays as it was.
    void exportLog(const CommandLog &log);

    std::unique_ptr<Ui::CommandLogsPage> ui;
    CommandLog &receiveLog;
    CommandLog &sendLog;
};
