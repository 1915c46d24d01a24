// SPDX-License-Identifier: MIT
#pragma once

#include "link/link_status.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class LinkIndicator;
}
class QAction;
class QTimer;
class LinkKeeper;
class SwitcherLink;

// The status bar's picture of the link to the switcher: a lamp and the
// state in words, why it is down, where the console talks to, the model, how many lines
// came in and commands went out, and the Reconnect button.
class LinkIndicator : public QWidget {
    Q_OBJECT
public:
    // Lines received and commands sent so far.
    using Counts = std::function<std::pair<qint64, qint64>()>;

    explicit LinkIndicator(QWidget *parent = nullptr);
    ~LinkIndicator() override;

    // Follows the transport's notifications and the keeper's tries; the
    // counts are read a few times a second, so a burst of replies costs
    // one update.
    void follow(SwitcherLink *transport, LinkKeeper *keeper, Counts counts);
    // The button shows and triggers this action.
    void setReconnectAction(QAction *action);
    void showModel(const QString &model);
    // Reads the transport, the keeper and the counts again.
    void refresh();

    QString stateText() const;
    QColor stateColour() const;
    // Why the link is down, as the transport knows it; empty (and hidden)
    // while it is up or being opened.
    QString reasonText() const;
    QString targetText() const;
    QString countsText() const;

private:
    std::unique_ptr<Ui::LinkIndicator> ui;
    SwitcherLink *transport = nullptr;
    LinkKeeper *keeper = nullptr;
    Counts counts;
    QTimer *refreshTimer = nullptr;
    QColor colour;
};
