// SPDX-License-Identifier: MIT
#pragma once

#include <QMap>
#include <QString>

// Which side of the switcher a port is on.
enum class PortKind { Input, Output };

// The names an operator gave a switcher's inputs and outputs. A port
// without a name has the empty name; numbers count from 1.
class PortNames {
public:
    // Characters (code points, not UTF-16 units) a name may have.
    static constexpr int MaxLength = 32;

    QString name(PortKind kind, int number) const { return side(kind).value(number); }
    // "3 Cam 3", or "3" for a port without a name.
    QString label(PortKind kind, int number) const;
    // An empty name takes the name away.
    void setName(PortKind kind, int number, const QString &name);
    // The named ports of a side, by number.
    const QMap<int, QString> &named(PortKind kind) const { return side(kind); }
    bool isEmpty() const { return inputs.isEmpty() && outputs.isEmpty(); }

    // Why `name` cannot be a port's name, or empty when it can: too long, or
    // holding a control character (a line break would break every heading).
    static QString problemOf(const QString &name);
    // A name as an operator typed it: blanks at either end dropped, cut to MaxLength.
    static QString tidied(const QString &name);

    bool operator==(const PortNames &other) const = default;

private:
    const QMap<int, QString> &side(PortKind kind) const { return kind == PortKind::Input ? inputs : outputs; }
    QMap<int, QString> inputs;
    QMap<int, QString> outputs;
};
