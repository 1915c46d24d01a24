// SPDX-License-Identifier: MIT
#pragma once

#include "console/routing_model.h"
#include "settings/file_replace.h"
#include "settings/port_names.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct MatrixOption;

// The names operators give ports, where they gave one: a function that looks
// the name of input or output `number` up and returns it, empty when the port
// has none. Without one, routing files carry no names.
using PortNameLookup = std::function<QString(PortKind kind, int number)>;

// A routing as a routing file holds it (docs/ROUTING_FILES.md): the switcher
// it was taken from and each output's routes as input numbers, 0 for closed.
struct RoutingSnapshot {
    static constexpr int Format = 1;

    struct Route {
        int output = 0;
        int video = 0;
        int audio = 0;
        QString name; // the output's name; empty when it has none
    };

    QString model;
    QString series;
    int inputs = 0;
    int outputs = 0;
    // Which signals the routes carry, as the catalogue's AV column: 0 audio
    // only, 1 video only, 2 both. A file says it by the keys of its routes.
    int signalKind = 2;
    QString description; // optional
    QString time;        // optional: when the routing was taken, ISO 8601
    QMap<int, QString> inputNames;
    std::vector<Route> routes; // ascending by output, each output once at most
};

// The routing in force in the model, with the names the lookup knows and the
// time of now. Outputs are all listed.
RoutingSnapshot SnapshotOf(const RoutingModel &model, const PortNameLookup &names = {});

// The file's text: one JSON object, a route to a line. `extra` is appended
// as further members (the readings of a status).
QByteArray RoutingFileText(const RoutingSnapshot &snapshot, const QJsonObject &extra = {});
// Writes the file whole or not at all (ReplaceFileContent).
FileWriteResult WriteRoutingFile(const QString &path, const RoutingSnapshot &snapshot);

// What reading a routing file came to: the snapshot, or why there is none,
// naming the line and column of a syntax error or the field at fault.
struct RoutingFileRead {
    std::optional<RoutingSnapshot> snapshot;
    QString problem;
};
RoutingFileRead ParseRoutingFile(const QByteArray &text);
// The same for a file; the problem then begins with the file's path.
RoutingFileRead ReadRoutingFile(const QString &path);

// Why a snapshot cannot be applied to the switcher `option` describes
// (another model, size or signal kind), naming both; empty when it fits.
QString SnapshotMismatch(const RoutingSnapshot &snapshot, const MatrixOption &option);

// An output's signal whose route in force differs from the file's.
struct RouteDifference {
    int output = 0;
    RouteSignal signal = RouteSignal::Video; // Video or Audio
    int live = 0;                            // the input in force, 0 closed
    int file = 0;                            // the file's input, 0 closed
};
// By output, audio before video; only the outputs the file lists.
std::vector<RouteDifference> RoutingDifferences(const RoutingModel &model, const RoutingSnapshot &snapshot);

// Puts the differences into the pending changes in Hold/Verify mode, in
// place of whatever was held, so that Take sends them; sends nothing.
// Returns how many signals differ.
int HoldRoutingFile(RoutingModel &model, const RoutingSnapshot &snapshot);
