#include "tablelayout.h"

#include "reportframe.h"
#include "textfit.h"

#include "platform/text/formatfloat.h"

#include <algorithm>

namespace {

class TablePainter {
public:
    TablePainter(const TableLayout &table, const QList<TableColumn> &columns, double left)
        : m_table(table)
        , m_columns(columns)
        , m_left(left)
        , m_lineHeight(std::max(table.rowHeight, table.headerFont.lineHeight()))
        , m_rowHeight(std::max(table.rowHeight, table.bodyFont.lineHeight()))
    {
        QStringList captions;
        for (const TableColumn &c : m_columns)
            captions.append(c.caption);
        m_cells = titleCells(captions, &m_levels);
        m_headerHeight = m_lineHeight * m_levels;
    }

    double headerHeight() const { return m_headerHeight; }
    double rowHeight() const { return m_rowHeight; }

    void titles(ReportPage &page, double top) const
    {
        QList<double> lefts{m_left};
        for (const TableColumn &c : m_columns)
            lefts.append(lefts.last() + c.width);
        for (const TitleCell &t : m_cells) {
            const QRectF cell(lefts.at(t.firstColumn), top + t.firstLevel * m_lineHeight,
                              lefts.at(t.lastColumn + 1) - lefts.at(t.firstColumn),
                              (t.lastLevel - t.firstLevel + 1) * m_lineHeight);
            const QString text = oneLineText(t.text);
            if (m_table.frames)
                page.addCell(cell, text, m_table.headerFont, Qt::AlignCenter, m_table.headerFill);
            else
                page.addText(cell, text, m_table.headerFont, Qt::AlignCenter);
        }
    }

    // A line of cells; `numbers` tells the cells that hold numbers, which
    // print whole however narrow their column.
    void row(ReportPage &page, double top, const QStringList &texts, const QList<bool> &numbers) const
    {
        line(page, top, m_rowHeight, texts, numbers, m_table.bodyFont, QColor(), false);
    }

private:
    void line(ReportPage &page, double top, double height, const QStringList &texts, const QList<bool> &numbers,
              const FontSpec &font, const QColor &fill, bool centred) const
    {
        double x = m_left;
        for (int i = 0; i < m_columns.size(); ++i) {
            const TableColumn &c = m_columns.at(i);
            const QRectF cell(x, top, c.width, height);
            const Qt::Alignment align = (centred ? Qt::AlignHCenter : (c.align & Qt::AlignHorizontal_Mask)) | Qt::AlignVCenter;
            // Every cell of a line is one line high: its text stays on it.
            const QString text = oneLineText(texts.value(i));
            DrawItem &item =
                m_table.frames ? page.addCell(cell, text, font, align, fill) : page.addText(cell, text, font, align);
            item.number = numbers.value(i);
            x += c.width;
        }
    }

    const TableLayout &m_table;
    const QList<TableColumn> &m_columns;
    double m_left;
    double m_lineHeight;
    double m_rowHeight;
    int m_levels = 1;
    double m_headerHeight = 0;
    QList<TitleCell> m_cells;
};

QList<int> printedRows(const ReportTemplate &tpl, const ReportData &data)
{
    return tpl.rows == RowRange::None ? QList<int>() : data.rows(tpl.rows == RowRange::Current);
}

GridSnapshot tableGrid(const ReportTemplate &tpl, const ReportData &data, const QList<int> &rows)
{
    GridSnapshot grid;
    grid.title = tpl.title.trimmed();
    for (const TableColumn &c : tpl.table.columns) {
        const bool numeric = data.isNumeric(c.field);
        grid.columns.append(GridSnapshot::Column{c.caption, c.format, numeric, qRound(c.width * 96 / kMmPerInch),
                                                 (c.align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter});
    }
    for (int r : rows) {
        QVariantList values;
        for (const TableColumn &c : tpl.table.columns)
            values.append(data.isNumeric(c.field) ? data.value(r, c.field) : QVariant(data.text(r, c.field, c.format)));
        grid.rows.append(values);
    }
    return grid;
}

} // namespace

QList<TitleCell> titleCells(const QStringList &captions, int *levelCount)
{
    QList<QStringList> levels;
    int depth = 1;
    for (const QString &caption : captions) {
        levels.append(caption.split(QLatin1Char('|')));
        depth = std::max(depth, int(levels.last().size()));
    }
    QList<TitleCell> cells;
    for (int level = 0; level < depth; ++level) {
        for (int c = 0; c < levels.size(); ++c) {
            const QStringList &parts = levels.at(c);
            if (level >= parts.size())
                continue;
            if (level == parts.size() - 1) {
                cells.append(TitleCell{c, c, level, depth - 1, parts.at(level)});
                continue;
            }
            // An upper level spans the following columns with the same levels above it.
            int last = c;
            while (last + 1 < levels.size() && levels.at(last + 1).size() > level + 1
                   && levels.at(last + 1).mid(0, level + 1) == parts.mid(0, level + 1))
                ++last;
            cells.append(TitleCell{c, last, level, level, parts.at(level)});
            c = last;
        }
    }
    if (levelCount)
        *levelCount = depth;
    return cells;
}

QList<QList<TableColumn>> columnGroups(const QList<TableColumn> &columns, double width)
{
    QList<QList<TableColumn>> groups(1);
    double used = 0;
    for (const TableColumn &c : columns) {
        if (!groups.last().isEmpty() && used + c.width > width + 1e-6) {
            groups.append(QList<TableColumn>());
            used = 0;
        }
        groups.last().append(c);
        used += c.width;
    }
    return groups;
}

QString columnFooterText(const TableColumn &column, const ReportData &data, const QList<int> &rows)
{
    switch (column.footer) {
    case ColumnFooter::None:
        return {};
    case ColumnFooter::Text:
        return column.footerText;
    case ColumnFooter::Count:
        return QString::number(rows.size());
    case ColumnFooter::Sum: {
        double sum = 0;
        for (int r : rows)
            sum += data.value(r, column.field).toDouble();
        return formatFloat(column.format, sum);
    }
    }
    return {};
}

ReportDocument layoutTable(const ReportTemplate &tpl, const ReportData &data)
{
    const ReportFrame frame(tpl);
    const QList<int> rows = printedRows(tpl, data);
    const bool withFooter = std::any_of(tpl.table.columns.begin(), tpl.table.columns.end(),
                                        [](const TableColumn &c) { return c.footer != ColumnFooter::None; });

    // Each group of columns is laid out on pages of its own; all groups
    // break at the same rows, so their pages are then taken in turn.
    QList<ReportDocument> parts;
    for (const QList<TableColumn> &group : columnGroups(tpl.table.columns, tpl.page.printable().width())) {
        ReportDocument part;
        part.page = tpl.page;
        const TablePainter table(tpl.table, group, tpl.page.printable().left());
        PageFlow flow(
            part,
            [&](ReportPage &page, int index, double top) {
                top = frame.startPage(page, index == 0, top);
                table.titles(page, top);
                return top + table.headerHeight();
            },
            frame.footerHeight());
        flow.page();
        QList<bool> numericColumns;
        QList<bool> numericFooters;
        for (const TableColumn &c : group) {
            numericColumns.append(data.isNumeric(c.field));
            numericFooters.append(c.footer == ColumnFooter::Sum || c.footer == ColumnFooter::Count);
        }
        for (int r : rows) {
            QStringList texts;
            for (const TableColumn &c : group)
                texts.append(data.text(r, c.field, c.format));
            const double top = flow.place(table.rowHeight());
            table.row(flow.page(), top, texts, numericColumns);
        }
        if (withFooter) {
            QStringList texts;
            for (const TableColumn &c : group)
                texts.append(columnFooterText(c, data, rows));
            const double top = flow.place(table.rowHeight());
            table.row(flow.page(), top, texts, numericFooters);
        }
        parts.append(part);
    }

    ReportDocument doc;
    doc.title = tpl.title.trimmed();
    doc.page = tpl.page;
    const int down = parts.first().pageCount();
    for (int v = 0; v < down; ++v)
        for (const ReportDocument &part : std::as_const(parts))
            doc.pages.append(part.pages.value(v));
    frame.finish(doc);
    doc.table = tableGrid(tpl, data, rows);
    return doc;
}
