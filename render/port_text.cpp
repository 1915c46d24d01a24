// SPDX-License-Identifier: MIT
#include "render/port_text.h"

#include "console/routing_model.h"

#include <QStringList>

namespace PortText {

QString input(const RoutingModel &model, int number)
{
    return QStringLiteral("In ") + model.inputLabel(number);
}

QString output(const RoutingModel &model, int number)
{
    return QStringLiteral("Out ") + model.outputLabel(number);
}

QString crossing(const RoutingModel &model, int in, int out)
{
    // The output's routes give, per signal, the input carried now and the one a Take would put
    // there; each is compared with `in`.
    const OutputRoutes routes = model.routesOf(out);
    const bool video = routes.currentVideo == in;
    const bool audio = routes.currentAudio == in;
    // Both signals from this input read "AV"; neither of them reads "not routed".
    const QString now = video && audio ? QStringLiteral("AV")
                        : video        ? QStringLiteral("video")
                        : audio        ? QStringLiteral("audio")
                                       : QStringLiteral("not routed");
    QStringList held;
    // Adds an entry for each signal whose Take would change this crossing; a pending value of 0
    // adds none. E.g. current video 2, pending 3: input 3 gets "+video", input 2 gets the minus
    // entry, and any other input gets nothing.
    const auto heldChange = [&](int pending, int current, const QString &signal) {
        if (!pending)
            return;
        if (pending == in && current != in)
            held.append(QStringLiteral("+") + signal);
        else if (current == in)
            held.append(QStringLiteral("\u2212") + signal); // closed, or replaced by another input
    };
    heldChange(routes.pendingVideo, routes.currentVideo, QStringLiteral("video"));
    heldChange(routes.pendingAudio, routes.currentAudio, QStringLiteral("audio"));
    QString text = input(model, in) + QStringLiteral(" \u2192 ") + output(model, out) + QStringLiteral(": ") + now;
    if (!held.isEmpty())
        text += QStringLiteral("; held: ") + held.join(QLatin1Char(' '));
    return text;
}

} // namespace PortText
