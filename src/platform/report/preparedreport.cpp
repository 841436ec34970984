/*
 * Turns a template with rows, a grid snapshot or finished pages into a PreparedReport, and builds
 * the templates for printed lists. The grid, data grid and record set templates start from
 * listTemplate and add their columns; the grid preparations then go through prepareTemplateReport,
 * which lays out the document and stores the function that lays it out again on other paper.
 * Column fields in a grid template must match the names SnapshotData gives its columns, because
 * the layout finds values by those names.
 */
#include "preparedreport.h"

#include "cardlayout.h"
#include "tablelayout.h"
#include "textfit.h"

#include "platform/db/recordset.h"
#include "platform/ui/datagrid.h"

using namespace Qt::StringLiterals;

namespace {

// Used for record set columns, which have no grid to take a width from.
constexpr double kDefaultColumnWidth = 25; // mm

ColumnFooter footerOf(GridColumn::Footer footer)
{
    // The return after the switch covers a value outside the enumerators, which prints no footer.
    switch (footer) {
    case GridColumn::Footer::None:
        return ColumnFooter::None;
    case GridColumn::Footer::Text:
        return ColumnFooter::Text;
    case GridColumn::Footer::Count:
        return ColumnFooter::Count;
    case GridColumn::Footer::Sum:
        return ColumnFooter::Sum;
    }
    return ColumnFooter::None;
}

Qt::Alignment alignFor(bool numeric)
{
    return numeric ? Qt::AlignRight : Qt::AlignLeft;
}

// What the preview shows: a table's pages are laid out as they are drawn,
// printed or saved, so that a list of thousands of pages holds only the few
// shown; a card report is laid out at once.
ReportDocument layoutForPreview(const ReportTemplate &tpl, const std::shared_ptr<const ReportData> &data)
{
    // The on-demand layout gets the shared pointer itself, since it reads rows after this call has
    // returned; the card layout needs them just during the call.
    return tpl.kind == LayoutKind::Card ? layoutCards(tpl, *data) : layoutTableOnDemand(tpl, data);
}

} // namespace

ReportDocument layoutReport(const ReportTemplate &tpl, const ReportData &data)
{
    // With a plain reference nothing can keep the data alive for later pages, so the table goes
    // through layoutTable instead of the on-demand layout.
    return tpl.kind == LayoutKind::Card ? layoutCards(tpl, data) : layoutTable(tpl, data);
}

PreparedReport prepareTemplateReport(const ReportTemplate &tpl, std::shared_ptr<const ReportData> data)
{
    PreparedReport report;
    report.document = layoutForPreview(tpl, data);
    // The template and the shared pointer are captured by value, so this works after the caller's
    // copies are gone. Each call starts from the original template and replaces the page setup
    // alone, so repeated changes do not build up. Data that itself refers to a RecordSet still
    // needs that record set to outlive the report.
    report.relayout = [tpl, data](const PageSetup &page) {
        ReportTemplate other = tpl;
        other.page = page;
        return layoutForPreview(other, data);
    };
    return report;
}

PreparedReport prepareGridReport(const GridSnapshot &grid, const QString &title, const QString &pageHeader)
{
    // SnapshotData holds its own copy of the snapshot, so the caller may change or drop `grid`
    // while the report is still in use.
    return prepareTemplateReport(gridPrintTemplate(grid, title, pageHeader), std::make_shared<SnapshotData>(grid));
}

PreparedReport prepareGridReport(const GridSnapshot &grid, const GridBands &bands)
{
    ReportTemplate tpl = gridPrintTemplate(grid, {}, {});
    tpl.pageHeader.center = bands.centre;
    tpl.pageHeader.right = bands.right;
    // The whole footer band is replaced, so listTemplate's page number line is gone unless
    // `bands.footer` holds [Page] itself.
    tpl.pageFooter = BandText{{}, bands.footer, {}, FontSpec{u"宋体"_s, 9}};
    return prepareTemplateReport(tpl, std::make_shared<SnapshotData>(grid));
}

PreparedReport prepareHeadedGridReport(const GridSnapshot &grid, const QString &header)
{
    ReportTemplate tpl = gridPrintTemplate(grid, {}, {});
    // Left and right stay empty. The font below is 12 points: 16 / 96 inch is 12 / 72 inch.
    tpl.pageHeader.center = header;
    // 16 pixels at 96 dots per inch.
    tpl.pageHeader.font = FontSpec{u"宋体"_s, 12, true, false, Qt::blue};
    return prepareTemplateReport(tpl, std::make_shared<SnapshotData>(grid));
}

PreparedReport preparePages(ReportDocument pages)
{
    // `relayout` stays empty here, so a caller must test it before use: calling an empty
    // std::function throws std::bad_function_call.
    PreparedReport report;
    report.document = std::move(pages);
    fitTexts(report.document);
    return report;
}

ReportTemplate listTemplate(const QString &title, const QString &pageHeader)
{
    // No columns are set here; the callers append them and set the key columns.
    ReportTemplate tpl;
    tpl.title = title;
    tpl.titleFont = FontSpec{u"楷体_GB2312"_s, 15, true, false, Qt::red};
    tpl.pageHeader.right = pageHeader;
    tpl.pageHeader.font = FontSpec{u"宋体"_s, 10, true};
    tpl.pageFooter.center = u"第 [Page] 页 / 共 [Pages] 页"_s;
    tpl.pageFooter.font = FontSpec{u"Arial"_s, 10};
    tpl.page.paper = QPageSize::A4;
    tpl.page.orientation = QPageLayout::Landscape;
    // Every grid print: 5 mm at the left, none elsewhere.
    tpl.page.margins = QMarginsF(5, 0, 0, 0);
    tpl.kind = LayoutKind::Table;
    tpl.table.headerFont = FontSpec{u"宋体"_s, 9, true};
    tpl.table.bodyFont = FontSpec{u"宋体"_s, 9};
    tpl.table.headerFill = QColor(0xf0, 0xf0, 0xf0);
    tpl.table.rowHeight = 5.5;
    tpl.table.frames = true;
    return tpl;
}

ReportTemplate gridPrintTemplate(const GridSnapshot &grid, const QString &title, const QString &pageHeader)
{
    ReportTemplate tpl = listTemplate(title, pageHeader);
    tpl.table.keyColumns = grid.keyColumns;
    // The names come from a SnapshotData built on the columns alone, so they equal those of the
    // data printed later. Two columns titled 金额 are bound to 金额 and 金额#2, while both keep 金额 as
    // their printed heading.
    const QStringList fields = SnapshotData(GridSnapshot{{}, grid.columns, {}, {}}).fields();
    for (int c = 0; c < grid.columns.size(); ++c) {
        const GridSnapshot::Column &column = grid.columns.at(c);
        // The footer list may be shorter than the columns; the columns past its end get no footer.
        const bool footer = c < grid.footer.size();
        tpl.table.columns.append(TableColumn{fields.at(c), column.title, pxToMm(column.width),
                                             column.alignment & Qt::AlignHorizontal_Mask, column.format,
                                             footer ? ColumnFooter::Text : ColumnFooter::None,
                                             footer ? grid.footer.at(c) : QString()});
    }
    return tpl;
}

ReportTemplate dataGridTemplate(const DataGrid &grid, const QString &title)
{
    ReportTemplate tpl = listTemplate(title, u"打印日期：[Date]"_s);
    const RecordSet *rows = grid.recordSet();
    // The grid's own methods count columns from 1, while the list from columns() counts from 0,
    // hence `c - 1` below.
    for (int c = 1; c <= grid.columns().size(); ++c) {
        const GridColumn &column = grid.columns().at(c - 1);
        if (!grid.isColumnVisible(c) || column.field.isEmpty())
            continue;
        // Reached after the skip above, so a hidden frozen column is not counted: with 3 frozen
        // columns and the second hidden, keyColumns rises by 2.
        if (c <= grid.frozenColumns())
            ++tpl.table.keyColumns;
        // A grid without a record set has its columns aligned left.
        const bool numeric = rows && rows->isNumericField(column.field);
        tpl.table.columns.append(TableColumn{column.field, grid.columnTitle(c), pxToMm(grid.columnWidth(c)),
                                             alignFor(numeric), grid.columnFormat(c), footerOf(column.footer),
                                             column.footerText});
    }
    return tpl;
}

ReportTemplate recordSetTemplate(const RecordSet &rows, const QString &title)
{
    ReportTemplate tpl = listTemplate(title, u"打印日期：[Date]"_s);
    for (const QString &field : rows.fieldNames()) {
        if (rows.isBlobField(field))
            continue;
        // The field name serves as the heading too.
        tpl.table.columns.append(TableColumn{field, field, kDefaultColumnWidth, alignFor(rows.isNumericField(field)),
                                             QString(), ColumnFooter::None, QString()});
    }
    // Has to follow the loop, as it works from the finished column list.
    tpl.table.keyColumns = namingColumns(tpl.table.columns);
    return tpl;
}
