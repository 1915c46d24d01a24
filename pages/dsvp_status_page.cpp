// SPDX-License-Identifier: MIT
#include "pages/dsvp_status_page.h"

#include "ui_dsvp_status_page.h"

#include "base/string_table.h"
#include "catalogue/matrix_option.h"

#include <QHeaderView>

namespace {

constexpr int GridColumns = 4;
constexpr int DesignGridRows = 129;
constexpr int FirstHeadingText = 15; // "Input", "Horizontal(HZ)", "Vertical(HZ)", "Polarity"

} // namespace

DsvpStatusPage::DsvpStatusPage(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::DsvpStatusPage>())
{
    ui->setupUi(this);
    QTableWidget *grid = ui->StringGridHV;
    grid->setColumnCount(GridColumns);
    // The grid's heading row is the table's header, so it stays in sight while the inputs scroll.
    QStringList headings;
    for (int c = 0; c < GridColumns; ++c)
        headings << LoadStr(FirstHeadingText + c);
    grid->setHorizontalHeaderLabels(headings);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setFixedHeight(grid->verticalHeader()->defaultSectionSize());
    setGridRows(DesignGridRows);
}

DsvpStatusPage::~DsvpStatusPage() = default;

void DsvpStatusPage::configure(const MatrixOption &option)
{
    if (option.hasDSVP)
        setGridRows(option.inputCount + 1);
    ui->StringGridHV->setVisible(option.hasDSVP);
    ui->lblTipHV->setVisible(!option.hasDSVP);
}

// Rows that appear carry their input number in the first column.
void DsvpStatusPage::setGridRows(int rows)
{
    QTableWidget *grid = ui->StringGridHV;
    const int before = grid->rowCount();
    grid->setRowCount(std::max(rows - 1, 0));
    for (int row = before; row < grid->rowCount(); ++row)
        grid->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
}

void DsvpStatusPage::ShowInputTiming(int input, const DsvpRow &row)
{
    QTableWidget *grid = ui->StringGridHV;
    // An input the grid has no row for has nowhere to show.
    if (input < 1 || input > grid->rowCount())
        return;
    const QString texts[] = {QString::asprintf("%3.2fKhz", row.hKHz), QString::asprintf("%3.2fKhz", row.vKHz),
                             QString::asprintf("%d", row.polarity)};
    for (int c = 1; c < GridColumns; ++c) {
        if (QTableWidgetItem *item = grid->item(input - 1, c))
            item->setText(texts[c - 1]);
        else
            grid->setItem(input - 1, c, new QTableWidgetItem(texts[c - 1]));
    }
}
