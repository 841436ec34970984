#pragma once

#include "preparedreport.h"

class DataGrid;
class QWidget;
class RecordSet;
class TfrmYulan;

// How every print reaches the preview: each call asks OutputRight first
// (refused: no preview, nothing printed or written), then creates a TfrmYulan, puts
// the prepared report into it, shows it modally and frees it when it closes,
// so the next print gets a new window and none outlives its print.
namespace PreviewCall {

// Shows a prepared report in a new preview window.
void show(PreparedReport report, QWidget *parent = nullptr, PreviewBanner banner = PreviewBanner::Full);

// 1. The template report/<name>.json over the rows of a record set. Without
//    that file the report is a table of the grid's visible columns (or of
//    the record set's fields when there is no grid) under `fallbackTitle`.
//    A template whose source is "detail" lays out the rows of `detail` (the
//    current plan's jobs) in place of `rows`.
void templateReport(const QString &name, RecordSet &rows, const DataGrid *grid = nullptr,
                    const QString &fallbackTitle = {}, QWidget *parent = nullptr, RecordSet *detail = nullptr);
// 2. A grid's visible columns with a title and a page header, e.g.
//    gridReport(grid, "人事档案报表", printDateHeader()).
void gridReport(const GridSnapshot &grid, const QString &title, const QString &pageHeader, QWidget *parent = nullptr);
//    A grid's visible columns under bands on every page (prepareGridReport),
//    e.g. the salary table in the reduced preview.
void gridReport(const GridSnapshot &grid, const GridBands &bands, QWidget *parent = nullptr,
                PreviewBanner banner = PreviewBanner::Full);
//    A code table's grid under a centred blue page header (prepareHeadedGridReport).
void headedGridReport(const GridSnapshot &grid, const QString &header, QWidget *parent = nullptr);
// 3. Pages the caller built itself.
void pagesReport(ReportDocument pages, QWidget *parent = nullptr);

// The rows a template lays out: `detail` when the template's source is
// "detail" and there is one, else `rows`.
RecordSet &templateSource(const ReportTemplate &tpl, RecordSet &rows, RecordSet *detail);

// The preview window open now, nullptr when none is.
TfrmYulan *window();

} // namespace PreviewCall

// The template named `name`: the file report/<name>.json when it can be
// read, else `fallback`. A file that exists but cannot be read is reported
// through prompt(). `fromFile` tells which of the two it is.
ReportTemplate namedTemplate(const QString &name, const ReportTemplate &fallback, bool *fromFile = nullptr);

// The template a list prints by name, with a table of the grid's visible
// columns (or of the record set's fields) standing in for a missing file.
ReportTemplate listReportTemplate(const QString &name, const RecordSet &rows, const DataGrid *grid,
                                  const QString &fallbackTitle, bool *fromFile = nullptr);
