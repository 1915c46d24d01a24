// SPDX-License-Identifier: MIT
#include "widgets/link_indicator.h"

#include "ui_link_indicator.h"

#include "link/link_keeper.h"
#include "link/switcher_link.h"

#include <QTimer>

namespace {

// Often enough for the eye and for a countdown in seconds.
constexpr int RefreshInterval = 250; // ms

} // namespace

// Calls refresh once before any follow, so the labels start from the Disconnected state, with no
// next try passed to LinkStateText.
LinkIndicator::LinkIndicator(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::LinkIndicator>())
{
    ui->setupUi(this);
    ui->lblLinkReason->hide(); // until there is a reason
    refreshTimer = new QTimer(this);
    refreshTimer->setInterval(RefreshInterval);
    connect(refreshTimer, &QTimer::timeout, this, &LinkIndicator::refresh);
    refresh();
}

LinkIndicator::~LinkIndicator() = default;

void LinkIndicator::follow(SwitcherLink *transport, LinkKeeper *keeper, Counts counts)
{
    this->transport = transport;
    this->keeper = keeper;
    this->counts = std::move(counts);
    // A null transport or keeper gets no connections, and refresh then reads it as absent:
    // Disconnected, no reason and no target.
    if (transport) {
        connect(transport, &SwitcherLink::linkStateChanged, this, &LinkIndicator::refresh);
        connect(transport, &SwitcherLink::linkProblemChanged, this, &LinkIndicator::refresh);
    }
    if (keeper)
        connect(keeper, &LinkKeeper::retryChanged, this, &LinkIndicator::refresh);
    // The timer drives the reads of counts, which have no signal, and keeps the keeper's next-try
    // text moving between its retryChanged signals.
    refreshTimer->start();
    refresh();
}

void LinkIndicator::setReconnectAction(QAction *action)
{
    ui->btnReconnect->setDefaultAction(action);
}

void LinkIndicator::showModel(const QString &model)
{
    ui->lblLinkModel->setText(model);
}

void LinkIndicator::refresh()
{
    const LinkState state = transport ? transport->linkState() : LinkState::Disconnected;
    const QString text = LinkStateText(state, keeper ? keeper->nextTryIn() : -1);
    // Unchanged texts are not set again: a label that is set repaints.
    if (ui->lblLinkState->text() != text)
        ui->lblLinkState->setText(text);
    const QColor now = LinkStateColour(state);
    // The last colour applied is kept, so the three style sheets are set again only when the
    // state's colour differs from it.
    if (now != colour) {
        colour = now;
        ui->lblLinkLamp->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;").arg(colour.name()));
        ui->lblLinkState->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(colour.name()));
        ui->lblLinkReason->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    }
    // A reason is shown only while Disconnected; in any other state it is empty, which hides the
    // label below.
    const QString reason = transport && state == LinkState::Disconnected ? transport->linkProblem() : QString();
    if (ui->lblLinkReason->text() != reason) {
        ui->lblLinkReason->setText(reason);
        ui->lblLinkReason->setVisible(!reason.isEmpty());
    }
    const QString target = transport ? transport->linkTarget() : QString();
    if (ui->lblLinkTarget->text() != target)
        ui->lblLinkTarget->setText(target);
    // An empty Counts is never called; the counts label then keeps whatever text it had.
    if (counts) {
        const auto [lines, commands] = counts();
        const QString shown = LinkCountsText(lines, commands);
        // The same text also becomes the tooltip, set only when the text changes.
        if (ui->lblLinkCounts->text() != shown) {
            ui->lblLinkCounts->setText(shown);
            ui->lblLinkCounts->setToolTip(shown);
        }
    }
}

QString LinkIndicator::stateText() const
{
    return ui->lblLinkState->text();
}

QString LinkIndicator::reasonText() const
{
    return ui->lblLinkReason->text();
}

// Returns the colour refresh last applied, not a fresh reading of the transport.
QColor LinkIndicator::stateColour() const
{
    return colour;
}

QString LinkIndicator::targetText() const
{
    return ui->lblLinkTarget->text();
}

QString LinkIndicator::countsText() const
{
    return ui->lblLinkCounts->text();
}
