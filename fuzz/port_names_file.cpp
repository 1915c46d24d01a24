// SPDX-License-Identifier: MIT
// The port-names target: an arbitrary CSV file read for a 256 x 256 switcher.

#include "fuzz/targets.h"

#include "settings/port_names_file.h"

namespace {

bool sameNames(const PortNames &a, const PortNames &b)
{
    return a.named(PortKind::Input) == b.named(PortKind::Input) &&
           a.named(PortKind::Output) == b.named(PortKind::Output);
}

} // namespace

bool Fuzz_port_names_file(const uint8_t *data, size_t size)
{
    constexpr int Ports = 256;
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    const PortNamesFile file = PortNamesFile::parse(content, Ports, Ports);

    // Every name read is one a port may have.
    for (const PortKind kind : {PortKind::Input, PortKind::Output})
        for (auto it = file.names().named(kind).cbegin(); it != file.names().named(kind).cend(); ++it)
            if (it.key() < 1 || it.key() > Ports || it.value().isEmpty() || !PortNames::problemOf(it.value()).isEmpty())
                return false;

    // Saving the names read changes no name, whatever else the file holds.
    const PortNamesFile saved = PortNamesFile::parse(file.merged(file.names()), Ports, Ports);
    if (!sameNames(saved.names(), file.names()))
        return false;

    // An export reads back whole, with no line skipped.
    const PortNamesFile exported = PortNamesFile::parse(PortNamesFile::exported(file.names()), Ports, Ports);
    return exported.problems().isEmpty() && sameNames(exported.names(), file.names());
}
