#pragma once

#include "reportdata.h"
#include "reportdocument.h"
#include "reporttemplate.h"

#include <functional>
#include <memory>

class DataGrid;
class RecordSet;

// A report ready for the preview: its pages, and how to lay it out again on
// other paper (template and grid reports; pages built in code keep theirs).
struct PreparedReport {
    ReportDocument document;
    std::function<ReportDocument(const PageSetup &page)> relayout;
};

// The preview's banner: every button, or the reduced one of the grid
// preview ("预览": 上页, 下页, 停止, 设置, 打印, 关闭).
enum class PreviewBanner { Full, Reduced };

// The template laid out over the data, as a table or as cards.
ReportDocument layoutReport(const ReportTemplate &tpl, const ReportData &data);

// The three ways a report is prepared.
// 1. A template over rows (a record set's, through RecordSetData).
PreparedReport prepareTemplateReport(const ReportTemplate &tpl, std::shared_ptr<const ReportData> data);
// 2. A grid's visible columns under a title, the page header at the right,
//    column titles repeated on every page.
PreparedReport prepareGridReport(const GridSnapshot &grid, const QString &title, const QString &pageHeader);
// A grid print whose title heads every page: `centre` in the middle and
// `right` (lines split at "\n") at the right of each page's header, `footer`
// centred at each page's foot; [Date] and [Page] are expanded as usual.
struct GridBands {
    QString centre;
    QString right;
    QString footer;
};
PreparedReport prepareGridReport(const GridSnapshot &grid, const GridBands &bands);
// A code table's grid print: no title, the page header `header` centred in
// blue bold 宋体 of 16 pixels.
PreparedReport prepareHeadedGridReport(const GridSnapshot &grid, const QString &header);
// 3. Pages the caller built itself, their texts fitted to their boxes.
PreparedReport preparePages(ReportDocument pages);

// The look of printed lists: A4 landscape, a red bold title, the page header
// bold at the right, framed column titles on a grey ground over framed rows,
// page numbers at the foot.
ReportTemplate listTemplate(const QString &title, const QString &pageHeader);
// listTemplate with the grid's visible columns, bound to SnapshotData's fields.
ReportTemplate gridPrintTemplate(const GridSnapshot &grid, const QString &title, const QString &pageHeader);
// listTemplate with a data grid's visible columns bound to their fields, with
// their titles, widths, formats and footers: what a missing template prints.
ReportTemplate dataGridTemplate(const DataGrid &grid, const QString &title);
// listTemplate with every field of the record set but its pictures.
ReportTemplate recordSetTemplate(const RecordSet &rows, const QString &title);
