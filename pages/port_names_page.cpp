// SPDX-License-Identifier: MIT
#include "pages/port_names_page.h"

#include "ui_port_names_page.h"

#include "catalogue/matrix_option.h"
#include "console/port_names_store.h"
#include "console/routing_model.h"
#include "widgets/dialog_seam.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

// The filter offered by both Import and Export: CSV files first, with any file as the fallback.
const QString CsvFilter = QStringLiteral("CSV files (*.csv);;All files (*)");

// Rebuilds a table from nothing for `rows` ports: a number column counting from 1 and an empty
// name cell per row, which showNames fills later; row r always stands for port r + 1.
void prepareTable(QTableWidget *table, int rows)
{
    table->clear();
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("Name")});
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        auto *number = new QTableWidgetItem(QString::number(row + 1));
        // Enabled only, so neither selectable nor editable: typed edits can only reach column 1.
        number->setFlags(Qt::ItemIsEnabled);
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, 0, number);
        // The name item must exist here, because showNames writes only into items it finds.
        table->setItem(row, 1, new QTableWidgetItem());
    }
}

} // namespace

PortNamesPage::PortNamesPage(RoutingModel &model, PortNamesStore &store, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::PortNamesPage>()), model(model), store(store)
{
    ui->setupUi(this);
    // No rows yet; configure gives each table one row per port once the model is known.
    prepareTable(ui->tblInputNames, 0);
    prepareTable(ui->tblOutputNames, 0);
    connect(ui->tblInputNames, &QTableWidget::itemChanged, this, &PortNamesPage::nameEdited);
    connect(ui->tblOutputNames, &QTableWidget::itemChanged, this, &PortNamesPage::nameEdited);
    connect(ui->btnImportNames, &QPushButton::clicked, this, &PortNamesPage::btnImportNamesClick);
    connect(ui->btnExportNames, &QPushButton::clicked, this, &PortNamesPage::btnExportNamesClick);
    connect(ui->btnReloadNames, &QPushButton::clicked, this, &PortNamesPage::reload);
    // Every change to the model's names, whether from an edit, Reload or Import, refreshes both
    // tables.
    connect(&model, &RoutingModel::portNamesChanged, this, &PortNamesPage::showNames);
}

PortNamesPage::~PortNamesPage() = default;

void PortNamesPage::configure(const MatrixOption &option)
{
    // The flag makes nameEdited ignore any item changes while the tables are being rebuilt.
    showing = true;
    prepareTable(ui->tblInputNames, option.inputCount);
    prepareTable(ui->tblOutputNames, option.outputCount);
    showing = false;
    showNames();
}

void PortNamesPage::showNames()
{
    // The label falls back to a notice when no file is open, while the tooltip always carries the
    // store's path.
    ui->lblPortNamesFile->setText(store.isOpen() ? store.path() : QStringLiteral("No switcher configured"));
    ui->lblPortNamesFile->setToolTip(store.path());
    // setText on an item emits itemChanged; with the flag set, nameEdited does not save the shown
    // names back.
    showing = true;
    const PortNames &names = model.portNames();
    for (const auto &[table, kind] : {std::pair(ui->tblInputNames, PortKind::Input),
                                      std::pair(ui->tblOutputNames, PortKind::Output)}) {
        // Rows without a name item are skipped rather than given a new one.
        for (int row = 0; row < table->rowCount(); ++row)
            if (QTableWidgetItem *item = table->item(row, 1))
                item->setText(names.name(kind, row + 1));
    }
    showing = false;
}

void PortNamesPage::nameEdited(QTableWidgetItem *item)
{
    // Edits made while filling, and changes to the number column, are not the operator's typing.
    if (showing || item->column() != 1)
        return;
    const PortKind kind = item->tableWidget() == ui->tblInputNames ? PortKind::Input : PortKind::Output;
    const int number = item->row() + 1;
    const QString typed = item->text();
    // The store saves the name, and the model then holds the name actually kept, which may differ
    // from what was typed.
    const FileWriteResult saved = store.rename(kind, number, typed);
    const QString kept = model.portNames().name(kind, number);
    // The cell is corrected to the kept name under the flag, so the correction does not start
    // another rename.
    if (kept != typed) {
        showing = true;
        item->setText(kept);
        showing = false;
    }
    // A failed write is reported first. Otherwise a kept name that differs from the typed one with
    // its outer spaces removed is reported as refused. For example, typing " Cam 1 " and keeping
    // "Cam 1" clears the note.
    if (!saved)
        showNote(QStringLiteral("Port names not saved (%1): cannot write %2").arg(saved.reason, store.path()), true);
    else if (kept != typed.trimmed())
        showNote(QStringLiteral("A name has at most %1 characters and no control characters.").arg(PortNames::MaxLength),
                 true);
    else
        showNote(QString(), false);
}

void PortNamesPage::reload()
{
    // The store returns a text listing the lines it skipped, empty when there were none.
    const QString problems = store.reload();
    showNames();
    showNote(problems.isEmpty() ? QStringLiteral("Read %1").arg(store.path())
                                : QStringLiteral("Lines skipped:\n") + problems,
             !problems.isEmpty());
}

void PortNamesPage::btnImportNamesClick()
{
    // An empty path means the dialog was cancelled.
    const QString source = DialogSeam::instance().openFileName(this, QStringLiteral("Import port names"), CsvFilter);
    if (source.isEmpty())
        return;
    QString problems;
    const bool imported = store.importFrom(source, problems);
    // The tables are refreshed even on failure, so they show whatever the model now holds.
    showNames();
    if (!imported)
        showNote(problems, true);
    else
        showNote(problems.isEmpty() ? QStringLiteral("Imported %1").arg(source)
                                    : QStringLiteral("Imported %1; lines skipped:\n%2").arg(source, problems),
                 !problems.isEmpty());
}

void PortNamesPage::btnExportNamesClick()
{
    const QString target = DialogSeam::instance().saveFileName(this, QStringLiteral("Export port names"), CsvFilter);
    if (target.isEmpty())
        return;
    // The result tests as true on success and carries a reason when the write fails.
    const FileWriteResult written = store.exportTo(target);
    showNote(written ? QStringLiteral("Exported to %1").arg(target)
                     : QStringLiteral("Not exported (%1): cannot write %2").arg(written.reason, target),
             !written);
}

void PortNamesPage::showNote(const QString &text, bool trouble)
{
    ui->lblPortNamesNote->setText(text);
    // Trouble is shown in red; an empty style sheet restores the label's own colour.
    ui->lblPortNamesNote->setStyleSheet(trouble ? QStringLiteral("color: #b00000;") : QString());
}
