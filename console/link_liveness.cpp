// SPDX-License-Identifier: MIT
#include "console/link_liveness.h"

#include "catalogue/matrix_option.h"
#include "console/command_sender.h"
#include "link/model_query.h"
#include "link/switcher_link.h"

#include <QPointer>

#include <algorithm>

// Watches a link for silence with two single-shot timers. follow() runs whenever the link's state
// or the seconds change, and arms the silence timer only for a connected NET or COM link.
// silenceCheck() either arms it again for the rest of the quiet time or starts a round. askModel()
// queues the query and starts the answer wait once the sender gets past it. answerWaitOver() then
// compares the received byte count with the one taken at the question.
LinkLiveness::LinkLiveness(SwitcherLink &transport, CommandSender &command, QObject *parent)
    : QObject(parent), transport(transport), command(command)
{
    silence.setSingleShot(true);
    answer.setSingleShot(true);
    connect(&silence, &QTimer::timeout, this, &LinkLiveness::silenceCheck);
    connect(&answer, &QTimer::timeout, this, &LinkLiveness::answerWaitOver);
    connect(&transport, &SwitcherLink::linkStateChanged, this, &LinkLiveness::follow);
}

void LinkLiveness::setSeconds(int seconds)
{
    // Negative seconds count as 0, so follow() stops the silence timer.
    silenceSeconds = std::max(0, seconds);
    follow();
}

int LinkLiveness::AnswerWaitMs(int mode, int baudRate)
{
    constexpr int OverTcpMs = 1000; // a network has no rate; a second is long for a switcher
    // Over COM the wait is the device search's tick count at this rate times the tick length;
    // every other mode gets the fixed second.
    return mode == ConnectOption::COM ? SearchWaitTicks(baudRate) * ModelQueryTickMs : OverTcpMs;
}

void LinkLiveness::follow()
{
    // Each new link starts with a silence of its own, and a round of the old
    // link is forgotten.
    asking = false;
    answer.stop();
    const int mode = transport.linkMode();
    const bool watched = silenceSeconds > 0 && transport.linkState() == LinkState::Connected &&
                         (mode == ConnectOption::NET || mode == ConnectOption::COM);
    if (!watched) {
        silence.stop();
        return;
    }
    silence.start(silenceSeconds * 1000);
}

void LinkLiveness::silenceCheck()
{
    if (asking || transport.linkState() != LinkState::Connected)
        return;
    const qint64 heard = transport.silentForMs();
    // A negative silentForMs counts as silent for the whole period, so the query goes out now.
    // With 10 s and 4000 ms heard, 6000 ms are left and the timer is armed for them.
    const qint64 quietMs = heard < 0 ? qint64(silenceSeconds) * 1000 : heard;
    const qint64 leftMs = qint64(silenceSeconds) * 1000 - quietMs;
    if (leftMs > 0) {
        silence.start(int(leftMs));
        return;
    }
    askModel();
}

void LinkLiveness::askModel()
{
    asking = true;
    // Any byte counted after this point is taken as life, not only the model's answer.
    bytesAtQuestion = transport.bytesReceived();
    command.QueryModel();
    // The wait starts when the query has left, behind whatever was queued.
    command.then([self = QPointer<LinkLiveness>(this)] {
        // follow() clears asking on a link change, so a callback from an old round starts no wait.
        if (self && self->asking)
            self->answer.start(AnswerWaitMs(self->transport.linkMode(), self->transport.serialConnection().baudRate()));
    });
}

void LinkLiveness::answerWaitOver()
{
    asking = false;
    const qint64 received = transport.bytesReceived();
    // Once anything has been heard since the last loss was told, the next loss is told again.
    if (silenceTold && received != bytesWhenTold)
        silenceTold = false;
    if (received != bytesAtQuestion) {
        silence.start(silenceSeconds * 1000);
        return;
    }
    const bool tell = !silenceTold;
    silenceTold = true;
    bytesWhenTold = received;
    // tell is false for a repeated loss with no byte in between, so the operator hears of it once.
    transport.giveUpSilentLink(tell);
}
