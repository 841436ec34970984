#pragma once

#include "reportdata.h"
#include "reportdocument.h"
#include "reporttemplate.h"

#include <memory>

// Lays a table template out over the rows of `data`, for its paper: the
// title on the first page, the page header and the column titles on every
// page, one line per row (a cell's line breaks printed as blanks, see
// oneLineText), the footer line (sums, counts, texts) after the last row
// and the page footer at the bottom. Every value prints whole: a column is
// as wide as its widest value needs (never narrower than the template makes
// it), a text column up to a limit beyond which its longer texts go on more
// lines of a taller row. Columns that do not fit across the page continue
// on further pages that repeat the same rows, each page starting with the
// table's key columns (TableLayout::keyColumns), so every page names its
// rows. A column title wider than its column wraps onto more lines.
ReportDocument layoutTable(const ReportTemplate &tpl, const ReportData &data);
// The same pages, each laid out when it is asked for (ReportPages): the page
// count and the breaks are known at once, a page's draw items only when it
// is drawn, printed or saved, and its table (ReportDocument::table) only
// when it is saved as a workbook, a text or a web page. The document keeps
// `data`.
ReportDocument layoutTableOnDemand(const ReportTemplate &tpl, std::shared_ptr<const ReportData> data);

// The columns, in order, split into groups that each fit `width`. Every
// group after the first starts again with the first `keyColumns` columns
// (those that tell which row a line is: number and name), so that each page
// of a table too wide for one names its rows; they repeat only while they
// take at most half of `width`, else as many of them as do.
QList<QList<TableColumn>> columnGroups(const QList<TableColumn> &columns, double width, int keyColumns = 0);
// The leading columns of a list of employees' rows that name a row: up to
// and including the last of its first three columns that holds the
// employee's number or name (编号, 员工编号, 姓名, 员工姓名 by field or
// caption); 0 when none of them does. A template file that does not say
// which columns are its key columns has these.
int namingColumns(const QList<TableColumn> &columns);
// The same groups as places in `columns`.
QList<QList<int>> columnGroupIndexes(const QList<TableColumn> &columns, double width, int keyColumns = 0);

// One cell of the column titles. A caption of two or three levels split on
// "|" ("人数|男") prints its upper levels once across the neighbouring columns
// that share them and its last level down to the bottom line, as the grid
// shows it; a caption with fewer levels than the others reaches down too.
struct TitleCell {
    int firstColumn = 0;
    int lastColumn = 0;
    int firstLevel = 0;
    int lastLevel = 0;
    QString text;
    bool operator==(const TitleCell &) const = default;
};
// The title cells of `captions` and the number of title lines they take.
QList<TitleCell> titleCells(const QStringList &captions, int *levelCount = nullptr);

// The footer text of a column over `rows`.
QString columnFooterText(const TableColumn &column, const ReportData &data, const QList<int> &rows);
