// SPDX-License-Identifier: MIT
#pragma once

#include "settings/port_names.h"

#include <QList>
#include <QString>

// A port of the switcher: an input or an output and its number.
struct PortRef {
    PortKind kind = PortKind::Input;
    int number = 0;
    bool operator==(const PortRef &other) const = default;
};

// The ports a find box's text names: those whose number it is, and those
// whose name holds it (without regard to case); inputs first, each side by
// number. Blank text finds nothing.
QList<PortRef> FindPorts(const PortNames &names, int inputCount, int outputCount, const QString &text);
