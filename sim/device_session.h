// SPDX-License-Identifier: MIT
#pragma once

#include "sim/command_reader.h"
#include "sim/reply_pacer.h"

#include <QObject>

#include <functional>

class SwitcherDevice;

// One console's conversation with the device: its bytes cut into commands,
// each command answered through the pacer, and the line dropped after the
// number of commands the fault options say.
class DeviceSession : public QObject {
public:
    using Trace = std::function<void(const QByteArray &command, const QByteArrayList &reply)>;

    DeviceSession(SwitcherDevice &device, const FaultOptions &faults, std::function<void(const QByteArray &)> write,
                  std::function<void()> drop, QObject *parent = nullptr);

    void receive(QByteArrayView bytes);
    void setTrace(Trace trace) { this->trace = std::move(trace); }
    int commandsHandled() const { return handled; }
    bool dropping() const { return droppingLine; }

private:
    SwitcherDevice &device;
    FaultOptions faults;
    CommandReader reader;
    ReplyPacer pacer;
    std::function<void()> drop;
    Trace trace;
    int handled = 0;
    bool droppingLine = false;
};
