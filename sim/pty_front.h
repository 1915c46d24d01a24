// SPDX-License-Identifier: MIT
#pragma once

#include "sim/device_session.h"
#include "sim/reply_pacer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QSocketNotifier;
class SwitcherDevice;

// The device on a pseudo-terminal, as a serial line: the console opens the
// terminal's device (or a symbolic link to it) as a COM port. The simulator
// keeps the terminal's own end open too, so the console can close and open
// the port again. A dropped line is a terminal that goes away: a fresh one
// takes its place and the link follows it.
class PtyFront : public QObject {
public:
    PtyFront(SwitcherDevice &device, const FaultOptions &faults, QObject *parent = nullptr);
    ~PtyFront() override;

    // Opens a terminal and, when link is not empty, points link at it. An
    // existing link is replaced; any other file there is left alone (false).
    bool open(const QString &link = QString());
    QString errorString() const { return error; }
    QString devicePath() const { return device_; }
    QString linkPath() const { return link; }

    void setTrace(DeviceSession::Trace trace);
    // Told the new device path after a dropped line was replaced.
    void onReplaced(std::function<void(const QString &)> replaced) { this->replaced = std::move(replaced); }

private:
    bool openTerminal();
    void closeTerminal();
    bool pointLink();
    void readInput();
    void writeOutput(const QByteArray &bytes);
    void flushOutput();
    void dropLine();
    void replaceTerminal();

    static constexpr int MaxDrainWaitMs = 3000;
    static constexpr int QuietBeforeDropMs = 100;

    SwitcherDevice &device;
    FaultOptions faults;
    int master = -1;
    int slave = -1;
    QString device_;
    QString link;
    QString error;
    QByteArray output;
    QSocketNotifier *readable = nullptr;
    QSocketNotifier *writable = nullptr;
    QPointer<DeviceSession> session;
    QElapsedTimer dropWait;
    QElapsedTimer drainedSince;
    DeviceSession::Trace trace;
    std::function<void(const QString &)> replaced;
};
