// SPDX-License-Identifier: MIT
#pragma once

#include "settings/port_names_file.h"

#include <QString>

class RoutingModel;
struct MatrixOption;

// Keeps the routing model's port names and their file in step: loads the
// switcher's file into the model, saves each change at once (atomically),
// and imports and exports whole files.
class PortNamesStore {
public:
    explicit PortNamesStore(RoutingModel &model) : model(model) {}

    // Chooses the switcher's file (beside Option.ini) and reads it into the model.
    // Returns the unreadable lines, told as "FILE line N: REASON", or empty.
    QString open(const MatrixOption &option, const QString &optionIniPath);
    // Reads the file again, as an operator edited it outside; the same return.
    QString reload();
    const QString &path() const { return filePath; }
    bool isOpen() const { return !filePath.isEmpty(); }

    // Gives a port a name (tidied; empty takes it away) and saves the file.
    FileWriteResult rename(PortKind kind, int number, const QString &name);
    // The names of another file take the place of all names, and are saved.
    // `problems` gets the import file's unreadable lines; false when it could
    // not be read or the names could not be saved (`problems` then says why).
    bool importFrom(const QString &sourcePath, QString &problems);
    // Writes every name to a file of its own.
    FileWriteResult exportTo(const QString &targetPath) const;

private:
    FileWriteResult save(const PortNames &names);

    RoutingModel &model;
    QString filePath;
    PortNamesFile file;
    int inputs = 0;
    int outputs = 0;
};
