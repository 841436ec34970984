#pragma once

#include "reportdata.h"
#include "reportdocument.h"
#include "reporttemplate.h"

// Lays a table template out over the rows of `data`: the title on the first
// page, the page header and the column titles on every page, one line per
// row, the footer line (sums, counts, texts) after the last row and the page
// footer at the bottom. Columns that do not fit across the page continue on
// further pages that repeat the same rows, so nothing is cut off.
ReportDocument layoutTable(const ReportTemplate &tpl, const ReportData &data);

// The columns, in order, split into groups that each fit `width`.
QList<QList<TableColumn>> columnGroups(const QList<TableColumn> &columns, double width);

// The footer text of a column over `rows`.
QString columnFooterText(const TableColumn &column, const ReportData &data, const QList<int> &rows);
