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

    // Puts the two log boxes where the window's layout wants them (page
    // coordinates). The logs take the height the boxes leave, 80 pixels less
    // than a box, and their buttons stay 15 pixels below them.
    void placeLogBoxes(const QRect &receiveBox, const QRect &sendBox);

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
