// SPDX-License-Identifier: MIT
#pragma once

#include "console/routing_file.h"

#include <QDialog>
#include <memory>

namespace Ui {
class RoutingCompareDialog;
}

// "Compare with file": the outputs whose routing in force differs from a
// routing file's, one row per signal: output, signal, live input, file's input.
class RoutingCompareDialog : public QDialog {
    Q_OBJECT
public:
    explicit RoutingCompareDialog(QWidget *parent = nullptr);
    ~RoutingCompareDialog() override;

    // `describe` names an input or output with its name where it has one.
    void showDifferences(const QString &path, const std::vector<RouteDifference> &differences,
                         const std::function<QString(PortKind, int)> &describe);
    int rowCount() const;
    // The texts of a row, for whoever reads the list back.
    QStringList rowTexts(int row) const;

private:
    std::unique_ptr<Ui::RoutingCompareDialog> ui;
};
