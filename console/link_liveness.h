// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTimer>

class CommandSender;
class SwitcherLink;

// Finds a link that looks up but is dead (a switcher that hung, a cable
// pulled behind a network switch): after `seconds` in which the switcher
// sent nothing, the model query "/*Type;" goes out through the command
// queue, and when nothing at all comes back within the wait the link is
// taken down as lost ("no answer from the switcher"), so that the status bar
// goes red and the keeper reconnects by its usual rules. Only NET and COM
// links are watched; Emulate always answers.
class LinkLiveness : public QObject {
    Q_OBJECT
public:
    LinkLiveness(SwitcherLink &transport, CommandSender &command, QObject *parent = nullptr);

    // 0 switches the check off.
    void setSeconds(int seconds);
    int seconds() const { return silenceSeconds; }

    // How long an answer to the query may take once it has left: the device
    // search's wait at a serial rate, a second over TCP.
    static int AnswerWaitMs(int mode, int baudRate);

private:
    void follow();
    void silenceCheck();
    void askModel();
    void answerWaitOver();

    SwitcherLink &transport;
    CommandSender &command;
    QTimer silence; // due when `seconds` have passed since the switcher was last heard
    QTimer answer;  // the query's wait
    int silenceSeconds = 0;
    qint64 bytesAtQuestion = 0;
    // A round begun: the query is queued or its wait is running.
    bool asking = false;
    // A mute switcher's loss was told; the next is told once it answered again.
    bool silenceTold = false;
    qint64 bytesWhenTold = 0;
};
