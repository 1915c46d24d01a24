// SPDX-License-Identifier: MIT
// The routing-file target: arbitrary bytes read as a routing file.

#include "fuzz/targets.h"

#include "console/routing_file.h"

namespace {

bool sameRoutes(const std::vector<RoutingSnapshot::Route> &a, const std::vector<RoutingSnapshot::Route> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].output != b[i].output || a[i].video != b[i].video || a[i].audio != b[i].audio ||
            a[i].name != b[i].name)
            return false;
    return true;
}

bool sameSnapshot(const RoutingSnapshot &a, const RoutingSnapshot &b)
{
    return a.model == b.model && a.series == b.series && a.inputs == b.inputs && a.outputs == b.outputs &&
           a.signalKind == b.signalKind && a.description == b.description && a.time == b.time &&
           a.inputNames == b.inputNames && sameRoutes(a.routes, b.routes);
}

} // namespace

bool Fuzz_routing_file(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    const RoutingFileRead read = ParseRoutingFile(text);
    // Either a snapshot or a reason, never both, never neither.
    if (read.snapshot.has_value() == !read.problem.isEmpty())
        return false;
    if (!read.snapshot)
        return true;
    // Every route names an output of the switcher and inputs it has.
    const RoutingSnapshot &snapshot = *read.snapshot;
    for (const RoutingSnapshot::Route &route : snapshot.routes)
        if (route.output < 1 || route.output > snapshot.outputs || route.video < 0 || route.audio < 0 ||
            route.video > snapshot.inputs || route.audio > snapshot.inputs)
            return false;
    // What is read is written back as the same routing.
    const RoutingFileRead again = ParseRoutingFile(RoutingFileText(snapshot));
    return again.snapshot && sameSnapshot(*again.snapshot, snapshot);
}
