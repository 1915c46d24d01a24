// SPDX-License-Identifier: MIT
#include "link/link_keeper.h"

#include "base/user_prompt.h"
#include "catalogue/matrix_option.h"
#include "link/switcher_link.h"

#include <algorithm>

LinkKeeper::LinkKeeper(SwitcherLink &transport, QObject *parent) : QObject(parent), transport(transport)
{
    retryTimer.setSingleShot(true);
    connect(&retryTimer, &QTimer::timeout, this, &LinkKeeper::tryAgain);
    // Every state change the transport reports passes through settle, which starts or stops the
    // retry timer to match.
    connect(&transport, &SwitcherLink::linkStateChanged, this, &LinkKeeper::settle);
}

void LinkKeeper::setAutomatic(bool on)
{
    automaticTries = on;
    if (!on)
        retryTimer.stop();
    settle();
}

bool LinkKeeper::canReconnect() const
{
    const int mode = transport.linkMode();
    return transport.wasOpened() && (mode == ConnectOption::NET || mode == ConnectOption::COM);
}

void LinkKeeper::reconnect()
{
    if (!canReconnect())
        return;
    retryTimer.stop();
    // A fresh count, so that if this reopen fails, the next automatic wait starts again at 1 s.
    failedTries = 0;
    reopen();
    if (transport.linkState() == LinkState::Disconnected && !transport.lastOpenError().isEmpty())
        UserPrompt::instance().informDetailed(QStringLiteral("Connect Erro!!"), transport.lastOpenError());
}

qint64 LinkKeeper::nextTryIn() const
{
    return retryTimer.isActive() ? retryTimer.remainingTime() : -1;
}

int LinkKeeper::RetryDelaySeconds(int failedTries)
{
    // For example, 0 failures give 1 s, 3 give 8 s, 4 give 16 s, and 5 or more give 30 s; a
    // negative count is treated as 0.
    return failedTries >= 5 ? 30 : std::min(30, 1 << std::max(0, failedTries));
}

void LinkKeeper::tryAgain()
{
    // The count rises before the try, so a failure here lengthens the wait that settle schedules
    // next.
    ++failedTries;
    reopen();
}

void LinkKeeper::reopen()
{
    // The steps of the reopen are not news; how it ends is.
    reopening = true;
    // State changes signalled during Reopen reach settle but are ignored; the single settle call
    // afterwards acts on the state the reopen ended in.
    transport.Reopen();
    reopening = false;
    settle();
}

void LinkKeeper::settle()
{
    if (reopening)
        return;
    switch (transport.linkState()) {
    case LinkState::Connected:
        failedTries = 0;
        retryTimer.stop();
        break;
    case LinkState::Connecting:
        retryTimer.stop();
        break;
    case LinkState::Disconnected:
        // A timer already counting down is left alone, so repeated Disconnected reports do not
        // push the try back.
        if (automaticTries && canReconnect() && !retryTimer.isActive())
            retryTimer.start(RetryDelaySeconds(failedTries) * 1000);
        break;
    }
    emit retryChanged();
}
