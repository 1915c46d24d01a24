// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Rows of cells as plain text in columns, each as wide as its widest cell
// and two blanks apart, a line a row: for tables printed on a terminal.
QString TextTable(const QList<QStringList> &rows);
