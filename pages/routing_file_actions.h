// SPDX-License-Identifier: MIT
#pragma once

#include "console/routing_file.h"

#include <QString>
#include <functional>

class QToolButton;
class QWidget;
class RoutingModel;

// "Save routing…", "Load routing…" and "Compare with file…": the console's
// routing files (docs/ROUTING_FILES.md), shared by the global preset page and
// the preset boxes of the three routing views. File choosers go through the
// dialog seam, refusals through the prompt seam.
class RoutingFileActions {
public:
    explicit RoutingFileActions(RoutingModel &model) : model(model) {}

    // Where port names come from; without it files carry none.
    void setPortNames(PortNameLookup names) { this->names = std::move(names); }

    // Writes the routing in force to a file the operator chooses.
    void Save(QWidget *parent);
    // Reads a file and holds its differences from the routing in force for
    // Take (Hold/Verify Changes); sends nothing. A file that cannot be read or
    // is for another switcher is refused with a message, and nothing changes.
    // True when the file was taken.
    bool Load(QWidget *parent);
    // Lists the differences between the routing in force and a file's.
    void Compare(QWidget *parent);

    // A button "Routing file" in `box` whose menu holds the three actions;
    // `afterLoad` runs once a file was taken (the page shows the mode).
    QToolButton *addMenuButton(QWidget *box, const QString &objectName, std::function<void()> afterLoad);

    static inline const QString FileFilter = QStringLiteral("Routing files (*.json);;All files (*)");

private:
    // The file the operator chose, read and checked against the switcher;
    // empty after a cancel or a refusal, which has been told.
    std::optional<RoutingSnapshot> chooseFile(QWidget *parent, const QString &title);

    RoutingModel &model;
    PortNameLookup names;
    QString chosenPath; // of the file chooseFile read last
};
