// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QSerialPort>
#include <QString>
#include <QStringList>

// Which Linux serial device "COM" n stands for. The operator's [Ports]
// mapping in "Option.ini" wins; otherwise COM n is the n-th serial port
// present, USB adapters first, so the numbers stay the same from run to run
// as long as the same hardware is plugged in. docs/SERIAL_PORTS.md explains
// it for operators.

constexpr int FirstComPort = 1;
constexpr int LastComPort = 16;

// The rates the switchers speak, slowest first.
inline const QList<int> SerialRates{4800, 9600, 19200, 38400, 115200};
inline bool IsSerialRate(int rate)
{
    return SerialRates.contains(rate);
}
// Sets a port for a switcher: 8 data bits, no parity, one stop bit, no flow control.
void PrepareSwitcherPort(QSerialPort &port);

// The device path for COM comPort, empty when it names nothing (no mapping
// and fewer ports present, or a number outside COM1 ... COM16).
QString resolveSerialDevice(int comPort);

// What COM n stands for, for dialogs that show the operator the choice.
struct SerialPortAssignment {
    int comPort = 0;
    QString device;             // empty when COM n names nothing
    bool fromOptionIni = false; // mapped by the operator rather than counted
    QString description;        // what the system says about the device, may be empty
};

// COM1 ... COM16 in order, each as resolveSerialDevice would resolve it.
QList<SerialPortAssignment> serialPortAssignments();

// The serial ports present on the system, in COM order.
QStringList presentSerialDevices();

// The COM order of a set of device paths: USB adapters (ttyUSB*, ttyACM*)
// first, then the others, each group by name with numbers compared as
// numbers (ttyS2 before ttyS10).
QStringList orderSerialDevices(QStringList devices);

// Why COM comPort could not be opened, for the operator: what was tried and
// the system's reason, with what to do about it. device is what
// resolveSerialDevice gave (empty: COM n names nothing); accessible tells
// whether this account has read and write rights on the device, which
// separates a missing group membership from a port another program holds.
QString describeSerialOpenFailure(int comPort, const QString &device, QSerialPort::SerialPortError error,
                                  const QString &reason, bool accessible);
