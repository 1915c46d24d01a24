// SPDX-License-Identifier: MIT
#include "console/link_session.h"

#include "console/command_sender.h"
#include "console/link_liveness.h"
#include "link/link_keeper.h"
#include "link/switcher_link.h"
#include "settings/option_ini.h"

#include <QPointer>
#include <QTimer>

LinkSession::LinkSession(CommandSender &command, QObject *parent) : QObject(parent), command(command)
{
    startupTimer = new QTimer(this);
    startupTimer->setObjectName("tInite");
    startupTimer->setSingleShot(true);
    startupTimer->setInterval(400);
    connect(startupTimer, &QTimer::timeout, this, &LinkSession::startupTimerFired);
    startupTimer->start();
}

LinkSession::~LinkSession() = default;

void LinkSession::attachTransport(SwitcherLink *transport)
{
    this->transport = transport;
    if (!transport)
        return;
    linkKeeper = std::make_unique<LinkKeeper>(*transport);
    linkKeeper->setAutomatic(automaticReconnect);
    const int seconds = OptionIni::liveness();
    transport->setKeepAliveSeconds(seconds);
    linkLiveness = std::make_unique<LinkLiveness>(*transport, command);
    linkLiveness->setSeconds(seconds);
    connect(transport, &SwitcherLink::linkStateChanged, this, &LinkSession::linkStateChanged);
}

void LinkSession::setAutomaticReconnect(bool on)
{
    automaticReconnect = on;
    if (linkKeeper)
        linkKeeper->setAutomatic(on);
}

void LinkSession::reconnect()
{
    if (linkKeeper)
        linkKeeper->reconnect();
}

void LinkSession::markConfigured()
{
    configuredMark = true;
    if (startupTickDeferred)
        startupTimer->start();
}

void LinkSession::startupTimerFired()
{
    startupTimer->stop();
    // The tick may come inside a message box that configuration shows
    // ("Connect Erro!!"); configuration starts the timer again when it is done.
    if (!configuredMark) {
        startupTickDeferred = true;
        return;
    }
    firstQueriesAsked = true;
    askPresetNamesAndStatus();
}

void LinkSession::linkStateChanged()
{
    // A link that comes up after the first questions (a reopen, or a first
    // connection slower than the start-up timer) is asked them again, so
    // that the views are true; after the notification has returned.
    if (firstQueriesAsked && transport && transport->linkState() == LinkState::Connected)
        QTimer::singleShot(0, this, &LinkSession::askPresetNamesAndStatus);
}

void LinkSession::askPresetNamesAndStatus()
{
    // A link-up while a round is still queued needs no second round: its
    // status question has not left yet.
    if (asking)
        return;
    asking = true;
    command.QueryPresetNames();
    command.Wait(30);
    command.QueryStatus();
    command.then([self = QPointer<LinkSession>(this)] {
        if (self)
            self->asking = false;
    });
}
