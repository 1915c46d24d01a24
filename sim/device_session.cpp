// SPDX-License-Identifier: MIT
#include "sim/device_session.h"

#include "sim/switcher_device.h"

DeviceSession::DeviceSession(SwitcherDevice &device, const FaultOptions &faults,
                             std::function<void(const QByteArray &)> write, std::function<void()> drop, QObject *parent)
    : QObject(parent), device(device), faults(faults), pacer(faults, std::move(write), this), drop(std::move(drop))
{
}

void DeviceSession::receive(QByteArrayView bytes)
{
    // Once the drop has begun, later bytes are thrown away unparsed, so no command past the limit
    // is ever answered.
    if (droppingLine)
        return;
    for (const QByteArray &command : reader.feed(bytes)) {
        const QByteArrayList reply = device.execute(command);
        if (trace)
            trace(command, reply);
        pacer.submit(reply);
        ++handled;
        // With dropAfter 3, the third command is still answered and queued; the early return then
        // leaves any further commands from the same feed unexecuted.
        if (faults.dropAfter > 0 && handled >= faults.dropAfter) {
            // What was answered still goes out; then the line goes dead.
            droppingLine = true;
            pacer.closeWhenDone(drop);
            return;
        }
    }
}
