// SPDX-License-Identifier: MIT
#include "pages/routing_compare_dialog.h"

#include "ui_routing_compare_dialog.h"

#include <QHeaderView>
#include <QPushButton>

RoutingCompareDialog::RoutingCompareDialog(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::RoutingCompareDialog>())
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

RoutingCompareDialog::~RoutingCompareDialog() = default;

void RoutingCompareDialog::showDifferences(const QString &path, const std::vector<RouteDifference> &differences,
                                           const std::function<QString(PortKind, int)> &describe)
{
    // With no differences the label says the routing equals the file. Otherwise tr's %n fills in
    // the count: 3 differences from a.json read "3 difference(s) from a.json:" in the untranslated
    // text.
    ui->lblCompareFile->setText(differences.empty()
                                    ? tr("The switcher's routing equals %1.").arg(path)
                                    : tr("%n difference(s) from %1:", nullptr, int(differences.size())).arg(path));
    ui->tblDifferences->setRowCount(int(differences.size()));
    // Input number 0 stands for a closed output and is shown as "closed" instead of being passed
    // to describe.
    const auto input = [&](int number) { return number == 0 ? tr("closed") : describe(PortKind::Input, number); };
    int row = 0;
    for (const RouteDifference &d : differences) {
        // Cells run output, signal, live input, file input. For example, output 5, Audio, live 0,
        // file 3 gives describe(Output, 5), "Audio", "closed", describe(Input, 3).
        const QStringList texts{describe(PortKind::Output, d.output),
                                d.signal == RouteSignal::Audio ? tr("Audio") : tr("Video"), input(d.live),
                                input(d.file)};
        for (int column = 0; column < texts.size(); ++column)
            ui->tblDifferences->setItem(row, column, new QTableWidgetItem(texts[column]));
        ++row;
    }
    ui->tblDifferences->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

int RoutingCompareDialog::rowCount() const
{
    return ui->tblDifferences->rowCount();
}

QStringList RoutingCompareDialog::rowTexts(int row) const
{
    QStringList texts;
    // row must be below rowCount(), and every column must hold an item, as showDifferences leaves
    // them.
    for (int column = 0; column < ui->tblDifferences->columnCount(); ++column)
        texts << ui->tblDifferences->item(row, column)->text();
    return texts;
}
