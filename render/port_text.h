// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class RoutingModel;

// How the views name a port or a crossing in tooltips and the status bar.
namespace PortText {

// "In 3 Cam 3", "In 3" without a name.
QString input(const RoutingModel &model, int number);
// "Out 5 Projector".
QString output(const RoutingModel &model, int number);
// "In 3 Cam 3 → Out 5 Projector: video": what the input gives the output now
// (video, audio, AV or not routed), then what Take would change there
// ("; held: +audio", "; held: −video").
QString crossing(const RoutingModel &model, int input, int output);

} // namespace PortText
