// SPDX-License-Identifier: MIT
#include "shell/port_find_bar.h"

#include "console/routing_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

PortFindBar::PortFindBar(const RoutingModel &model, QWidget *parent) : QFrame(parent), model(model)
{
    setObjectName("frmFindPort");
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    auto *caption = new QLabel(tr("Find port:"), this);
    findEdit = new QLineEdit(this);
    findEdit->setObjectName("edFindPort");
    findEdit->setPlaceholderText(tr("number or part of a name"));
    findEdit->setToolTip(tr("Find an input or output by number or name; Enter for the next (Ctrl+F)"));
    findEdit->setMaximumWidth(260);
    caption->setBuddy(findEdit);
    result = new QLabel(this);
    result->setObjectName("lblFindResult");
    // The Ignored horizontal policy lets a long result be cut short instead of widening the bar.
    result->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(caption);
    layout->addWidget(findEdit, 1);
    layout->addWidget(result, 2);
    // Enter runs findNext; any typing by the operator clears the result and the tint at once, but
    // leaves lastIndex alone, since findNext restarts at the first match anyway when the text
    // differs from lastText.
    connect(findEdit, &QLineEdit::returnPressed, this, &PortFindBar::findNext);
    connect(findEdit, &QLineEdit::textEdited, this, [this] { showResult(QString(), false); });
}

void PortFindBar::showEvent(QShowEvent *event)
{
    // Its icon is loaded on first show: the bar is hidden until a routing view is.
    findEdit->setClearButtonEnabled(true);
    QFrame::showEvent(event);
}

void PortFindBar::focusFind()
{
    findEdit->setFocus(Qt::ShortcutFocusReason);
    findEdit->selectAll();
}

void PortFindBar::findNext()
{
    const QString text = findEdit->text();
    // The matches are worked out again on every Enter from the model's current names and counts,
    // so a renamed port is found without any refresh.
    const QList<PortRef> ports = FindPorts(model.portNames(), model.inputCount(), model.outputCount(), text);
    if (ports.isEmpty()) {
        lastIndex = -1;
        // Blank text just clears the result, untinted; other text with no match says so, tinted.
        showResult(text.trimmed().isEmpty() ? QString() : tr("no match"), true);
        return;
    }
    // The same text as last time steps to the next match and wraps: with 3 matches, Enter gives
    // indices 0, 1, 2, 0. After a miss lastIndex is -1, so the same text then starts at 0 as well.
    lastIndex = text == lastText ? (lastIndex + 1) % int(ports.size()) : 0;
    lastText = text;
    const PortRef port = ports[lastIndex];
    const QString name = port.kind == PortKind::Input ? QStringLiteral("In ") + model.inputLabel(port.number)
                                                      : QStringLiteral("Out ") + model.outputLabel(port.number);
    // The position shown is 1-based, e.g. "2 of 3: In " followed by the input's label.
    showResult(tr("%1 of %2: %3").arg(lastIndex + 1).arg(ports.size()).arg(name), false);
    emit found(port);
}

void PortFindBar::showResult(const QString &text, bool missed)
{
    result->setText(text);
    // A miss also tints the box itself, where the eye is.
    findEdit->setStyleSheet(missed && !text.isEmpty() ? QStringLiteral("background: #ffd8d8;") : QString());
}
