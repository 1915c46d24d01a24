// SPDX-License-Identifier: MIT
#include "settings/serial_ports.h"

#include "settings/option_ini.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <tuple>

namespace {

// Judges by the last path component only: "/dev/ttyACM0" is an adapter and "/dev/ttyS0" is not. A
// link whose own name doesn't start with ttyUSB or ttyACM is not an adapter either, whatever
// device it points to.
bool isUsbAdapter(const QString &device)
{
    const QString name = QFileInfo(device).fileName();
    return name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"));
}

// "/dev/ttyS10" -> ("/dev/ttyS", 10); a name without trailing digits counts as -1.
std::tuple<QString, qlonglong> stemAndNumber(const QString &device)
{
    // Walks back over the trailing digits, so digits ends as the length of the stem; for
    // "/dev/ttyS10" it stops at 9, leaving "/dev/ttyS" and "10".
    qsizetype digits = device.size();
    while (digits > 0 && device.at(digits - 1).isDigit())
        --digits;
    bool ok = false;
    // An empty tail, or more digits than a qlonglong holds, fails the conversion and gives -1, so
    // such a name sorts before the numbered names with the same stem.
    const qlonglong number = device.mid(digits).toLongLong(&ok);
    return {device.left(digits), ok ? number : -1};
}

bool comesBefore(const QString &a, const QString &b)
{
    // A strict weak ordering for std::sort: adapters first, then by stem, then the number as a
    // number, then the full name. Example: "/dev/ttyS10", "/dev/ttyUSB0", "/dev/ttyS2" sort as
    // ttyUSB0, ttyS2, ttyS10.
    const bool usbA = isUsbAdapter(a);
    const bool usbB = isUsbAdapter(b);
    // The two are in different groups: a comes first exactly when it is the adapter.
    if (usbA != usbB)
        return usbA;
    const auto [stemA, numberA] = stemAndNumber(a);
    const auto [stemB, numberB] = stemAndNumber(b);
    // The full name last, so that "ttyS01" and "ttyS1" still have a fixed order.
    return std::tie(stemA, numberA, a) < std::tie(stemB, numberB, b);
}

// Only the system locations are kept for ordering; descriptions are looked up separately where
// they are needed.
QStringList orderedLocations(const QList<QSerialPortInfo> &infos)
{
    QStringList devices;
    for (const QSerialPortInfo &info : infos)
        devices.append(info.systemLocation());
    return orderSerialDevices(devices);
}

bool isComPort(int comPort)
{
    return comPort >= FirstComPort && comPort <= LastComPort;
}

} // namespace

QStringList orderSerialDevices(QStringList devices)
{
    // Because the full name is the last sort key, equal paths end up next to each other, which
    // std::unique needs in order to drop repeats; "ttyS01" and "ttyS1" are different names, and
    // both stay.
    std::sort(devices.begin(), devices.end(), comesBefore);
    devices.erase(std::unique(devices.begin(), devices.end()), devices.end());
    return devices;
}

// Asks the system afresh on each call, so the order follows hardware being plugged in or removed.
QStringList presentSerialDevices()
{
    return orderedLocations(QSerialPortInfo::availablePorts());
}

QString resolveSerialDevice(int comPort)
{
    // Outside COM1 to COM16 nothing is resolved, not even a mapping from the settings.
    if (!isComPort(comPort))
        return {};
    // A mapping wins even when that device is not present now.
    const QString mapped = OptionIni::comDevicePath(comPort);
    if (!mapped.isEmpty())
        return mapped;
    const QStringList present = presentSerialDevices();
    // COM n is the n-th present port, counting from one: with two ports present, COM2 gives the
    // second and COM3 gives an empty string.
    return comPort <= present.size() ? present.at(comPort - 1) : QString();
}

QList<SerialPortAssignment> serialPortAssignments()
{
    // One look at the system for all sixteen numbers.
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    const QStringList present = orderedLocations(infos);

    // Finds the system's description of a device, first by exact location and then by resolved
    // path, so a mapped link to a present port still gets its description. The canonical path is
    // empty for a path that does not exist, and the check on it keeps that empty value from
    // matching another empty one.
    auto describe = [&infos](const QString &device) {
        const QString canonical = QFileInfo(device).canonicalFilePath();
        for (const QSerialPortInfo &info : infos) {
            if (info.systemLocation() == device ||
                (!canonical.isEmpty() && QFileInfo(info.systemLocation()).canonicalFilePath() == canonical))
                return info.description();
        }
        return QString();
    };

    const OptionIni::Reading once; // the sixteen mappings from one reading
    QList<SerialPortAssignment> assignments;
    for (int comPort = FirstComPort; comPort <= LastComPort; ++comPort) {
        SerialPortAssignment assignment;
        assignment.comPort = comPort;
        assignment.device = OptionIni::comDevicePath(comPort);
        // fromOptionIni is decided before the counted fallback fills device, so it is true only
        // for mappings from the settings.
        assignment.fromOptionIni = !assignment.device.isEmpty();
        if (!assignment.fromOptionIni && comPort <= present.size())
            assignment.device = present.at(comPort - 1);
        // Numbers that name nothing keep an empty description and skip the lookup.
        if (!assignment.device.isEmpty())
            assignment.description = describe(assignment.device);
        assignments.append(assignment);
    }
    return assignments;
}

QString describeSerialOpenFailure(int comPort, const QString &device, QSerialPort::SerialPortError error,
                                  const QString &reason, bool accessible)
{
    const QString com = QStringLiteral("COM%1").arg(comPort);
    // Example: COM0 and COM17 both get this message, with the range taken from FirstComPort and
    // LastComPort.
    if (!isComPort(comPort))
        return QStringLiteral("%1 is no serial port number: the console knows COM%2 to COM%3.")
            .arg(com)
            .arg(FirstComPort)
            .arg(LastComPort);
    if (device.isEmpty()) {
        // What there is instead, so that the operator can pick a number that works.
        const QStringList present = presentSerialDevices();
        QStringList numbered;
        // Lists at most sixteen entries, since ports beyond LastComPort have no COM number. With
        // the single port "/dev/ttyUSB0" the text ends "lists 1 serial port: COM1 =
        // /dev/ttyUSB0."; with no ports it ends "lists 0 serial ports."
        for (qsizetype i = 0; i < present.size() && i < LastComPort; ++i)
            numbered << QStringLiteral("COM%1 = %2").arg(i + 1).arg(present.at(i));
        return QStringLiteral("%1 names no serial device: it is not mapped in [Ports] of \"%2\", and the system "
                              "lists %3 serial port%4%5")
            .arg(com, OptionIni::path())
            .arg(present.size())
            .arg(present.size() == 1 ? "" : "s")
            .arg(numbered.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + numbered.join(", ") + '.');
    }
    // Asks the settings again, rather than relying on the caller, to tell whether the device came
    // from a mapping or from counting.
    const bool mapped = !OptionIni::comDevicePath(comPort).isEmpty();
    QString text = QStringLiteral("%1 (%2, %3): %4.")
                       .arg(com, device,
                            mapped ? QStringLiteral("mapped in [Ports] of \"%1\"").arg(OptionIni::path())
                                   : QStringLiteral("serial port number %1 of the system").arg(comPort),
                            reason);
    // For a permission failure, accessible tells the two causes apart: with rights present
    // something else holds the port, and without them the account lacks access.
    if (error == QSerialPort::PermissionError) {
        text += accessible ? QStringLiteral("\nAnother program may be holding the port open.")
                           : QStringLiteral("\nYour account may not use serial ports. On Debian they belong to the "
                                            "group \"dialout\": add yourself with \"sudo adduser $USER dialout\", "
                                            "then log out and in again.");
    }
    return text;
}

// Leaves the baud rate as it is; callers set it for the rate they try.
void PrepareSwitcherPort(QSerialPort &port)
{
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
}
