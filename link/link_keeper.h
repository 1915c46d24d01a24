// SPDX-License-Identifier: MIT
#pragma once

#include "link/link_status.h"

#include <QObject>
#include <QTimer>

class SwitcherLink;

// Brings the link to the switcher back: at once when the operator asks
// (Reconnect), and, when switched on, by itself whenever the link is down,
// after 1 s, then 2, 4, 8, 16 and from then on every 30 s, until it is up.
// Tries that fail say nothing (the status bar shows them): only a link that
// was up and went down is told, by the transport, once per loss.
class LinkKeeper : public QObject {
    Q_OBJECT
public:
    explicit LinkKeeper(SwitcherLink &transport, QObject *parent = nullptr);

    void setAutomatic(bool on);
    bool automatic() const { return automaticTries; }

    // Reopens the connection the transport made last (nothing in Emulate
    // mode). A connection that cannot even be started ("Connect Erro!!") is
    // told to the operator.
    void reconnect();
    // Whether there is a link to reopen: NET or COM.
    bool canReconnect() const;

    // Milliseconds until the next automatic try, -1 when none is waiting.
    qint64 nextTryIn() const;
    // Seconds to wait before the next try after that many tries failed.
    static int RetryDelaySeconds(int failedTries);

signals:
    // A try was scheduled, made or dropped.
    void retryChanged();

private:
    void tryAgain();
    void reopen();
    void settle();

    SwitcherLink &transport;
    QTimer retryTimer;
    int failedTries = 0;
    bool automaticTries = false;
    bool reopening = false;
};
