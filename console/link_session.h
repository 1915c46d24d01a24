// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <memory>

class CommandSender;
class LinkKeeper;
class LinkLiveness;
class QTimer;
class SwitcherLink;

// The console's dealings with the link, apart from its window: the start-up
// questions (preset names, then the routing) 400 ms after construction, but
// never before configuration is done; the same questions again whenever the
// link comes up after they first went out; and the LinkKeeper that reopens
// the link on Reconnect and, when switched on, by itself; and the idle check
// that finds a link that looks up but no longer answers ([NET] liveness).
class LinkSession : public QObject {
    Q_OBJECT
public:
    explicit LinkSession(CommandSender &command, QObject *parent = nullptr);
    ~LinkSession() override;

    // The transport the entry created; without one there is nothing to keep.
    void attachTransport(SwitcherLink *transport);
    // Whether a lost or refused link is reopened without the operator.
    void setAutomaticReconnect(bool on);
    // The operator's Reconnect.
    void reconnect();
    LinkKeeper *keeper() const { return linkKeeper.get(); }
    // The idle check, there once a transport is attached.
    LinkLiveness *liveness() const { return linkLiveness.get(); }

    // Configuration is done; a start-up tick that came before it is taken now.
    void markConfigured();
    bool configured() const { return configuredMark; }

private:
    void startupTimerFired();
    void linkStateChanged();
    void askPresetNamesAndStatus();

    CommandSender &command;
    SwitcherLink *transport = nullptr;
    std::unique_ptr<LinkKeeper> linkKeeper;
    std::unique_ptr<LinkLiveness> linkLiveness;
    QTimer *startupTimer = nullptr;
    bool configuredMark = false;
    bool startupTickDeferred = false; // startupTimer ticked before configuration had finished
    bool firstQueriesAsked = false;   // from then on, a link that comes up is asked again
    bool asking = false;              // a round of questions is still in the sender's queue
    bool automaticReconnect = false;
};
