// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class PortNamesPage;
}
class PortNamesStore;
class QTableWidget;
class QTableWidgetItem;
class RoutingModel;
struct MatrixOption;
enum class PortKind;

// The operator's names for the switcher's inputs and outputs: a table a
// side, each name saved as soon as it is typed; Import and Export of whole
// CSV files, and Reload of the file as edited outside.
class PortNamesPage : public QWidget {
    Q_OBJECT
public:
    PortNamesPage(RoutingModel &model, PortNamesStore &store, QWidget *parent = nullptr);
    ~PortNamesPage() override;

    // One row a port, once, when the model is set up.
    void configure(const MatrixOption &option);
    // Reads the file again and says which lines it skipped.
    void reload();

private:
    void showNames();
    void nameEdited(QTableWidgetItem *item);
    void btnImportNamesClick();
    void btnExportNamesClick();
    void showNote(const QString &text, bool trouble);

    std::unique_ptr<Ui::PortNamesPage> ui;
    RoutingModel &model;
    PortNamesStore &store;
    bool showing = false; // the tables are being filled, not edited
};
