// SPDX-License-Identifier: MIT
#include "console/port_finder.h"

// Checks inputs 1..inputCount, then outputs 1..outputCount. A port is kept when its number equals
// the trimmed text read as a whole number, or when its name contains the text without regard to
// case. So "2" finds input 2, output 2 and a port named "Cam 2".
QList<PortRef> FindPorts(const PortNames &names, int inputCount, int outputCount, const QString &text)
{
    const QString wanted = text.trimmed();
    QList<PortRef> found;
    if (wanted.isEmpty())
        return found;
    bool isNumber = false;
    const int number = wanted.toInt(&isNumber);
    for (const auto &[kind, count] : {std::pair(PortKind::Input, inputCount), std::pair(PortKind::Output, outputCount)}) {
        for (int port = 1; port <= count; ++port) {
            if ((isNumber && port == number) || names.name(kind, port).contains(wanted, Qt::CaseInsensitive))
                found.append({kind, port});
        }
    }
    return found;
}
