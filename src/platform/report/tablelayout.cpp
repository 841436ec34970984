#include "tablelayout.h"

#include "reportframe.h"
#include "textfit.h"

#include "platform/text/decimaltext.h"
#include "platform/text/formatfloat.h"
#include "platform/text/textutil.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

class TablePainter {
public:
    TablePainter(const TableLayout &table, const QList<TableColumn> &columns, double left)
        : m_table(table)
        , m_columns(columns)
        , m_left(left)
        , m_lineHeight(std::max(table.rowHeight, table.headerFont.lineHeight()))
    {
        QStringList captions;
        for (const TableColumn &c : m_columns)
            captions.append(c.caption);
        m_cells = titleCells(captions, &m_levels);
        m_lefts = {m_left};
        for (const TableColumn &c : m_columns)
            m_lefts.append(m_lefts.last() + c.width);
        fitTitleLevels();
    }

    double headerHeight() const { return m_headerHeight; }

    // A title wider than its column wraps onto further lines: the title
    // lines grow to hold the longest title whole (up to kMaxTitleLines lines).
    void titles(ReportPage &page, double top) const
    {
        for (const TitleCell &t : m_cells) {
            const QRectF cell(m_lefts.at(t.firstColumn), top + levelTop(t.firstLevel),
                              m_lefts.at(t.lastColumn + 1) - m_lefts.at(t.firstColumn),
                              levelTop(t.lastLevel + 1) - levelTop(t.firstLevel));
            const QString text = oneLineText(t.text);
            DrawItem &item = m_table.frames ? page.addCell(cell, text, m_table.headerFont, Qt::AlignCenter, m_table.headerFill)
                                            : page.addText(cell, text, m_table.headerFont, Qt::AlignCenter);
            item.wrap = true;
        }
    }

    // A line of cells `height` high; `numbers` tells the cells that hold
    // numbers, which print whole however narrow their column (textfit.h).
    // A cell's own line breaks are blanks; a text wider than its column
    // goes on as many lines as it needs, never cut (the table makes the
    // line high enough for them).
    void row(ReportPage &page, double top, double height, const QStringList &texts, const QList<bool> &numbers,
             LineMeasure &measure) const
    {
        double x = m_left;
        for (int i = 0; i < m_columns.size(); ++i) {
            const TableColumn &c = m_columns.at(i);
            const QRectF cell(x, top, c.width, height);
            const Qt::Alignment align = (c.align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
            const bool number = numbers.value(i);
            const QString text = number ? oneLineText(texts.value(i))
                                        : measure.brokenText(oneLineText(texts.value(i)), c.width);
            DrawItem &item = m_table.frames ? page.addCell(cell, text, m_table.bodyFont, align)
                                            : page.addText(cell, text, m_table.bodyFont, align);
            item.number = number;
            x += c.width;
        }
    }

private:
    // The widest a title grows: a title that needs more lines than this in
    // its column ends in "…".
    static constexpr int kMaxTitleLines = 4;

    double levelTop(int level) const
    {
        double y = 0;
        for (int l = 0; l < level; ++l)
            y += m_levelHeights.at(l);
        return y;
    }

    // Each title line is one line high, unless a title on it needs more
    // room to print whole: a title of one level makes its level taller, a
    // title reaching down over several levels the bottom one.
    void fitTitleLevels()
    {
        m_levelHeights = QList<double>(m_levels, m_lineHeight);
        const double most = kMaxTitleLines * m_table.headerFont.lineHeight() + 2 * kTextInsetY;
        const auto needed = [&](const TitleCell &t) {
            const double width = m_lefts.at(t.lastColumn + 1) - m_lefts.at(t.firstColumn);
            return std::min(wrappedBoxHeight(oneLineText(t.text), m_table.headerFont, width), most);
        };
        for (const TitleCell &t : std::as_const(m_cells))
            if (t.firstLevel == t.lastLevel)
                m_levelHeights[t.firstLevel] = std::max(m_levelHeights.at(t.firstLevel), needed(t));
        for (const TitleCell &t : std::as_const(m_cells)) {
            if (t.firstLevel == t.lastLevel)
                continue;
            const double above = levelTop(t.lastLevel) - levelTop(t.firstLevel);
            m_levelHeights[t.lastLevel] = std::max(m_levelHeights.at(t.lastLevel), needed(t) - above);
        }
        m_headerHeight = levelTop(m_levels);
    }

    const TableLayout &m_table;
    const QList<TableColumn> &m_columns;
    double m_left;
    double m_lineHeight;
    int m_levels = 1;
    double m_headerHeight = 0;
    QList<TitleCell> m_cells;
    // The left edges of the columns and the right edge of the last.
    QList<double> m_lefts;
    QList<double> m_levelHeights;
};

QList<int> printedRows(const ReportTemplate &tpl, const ReportData &data)
{
    return tpl.rows == RowRange::None ? QList<int>() : data.rows(tpl.rows == RowRange::Current);
}

GridSnapshot tableGrid(const ReportTemplate &tpl, const ReportData &data, const QList<int> &rows)
{
    GridSnapshot grid;
    grid.title = tpl.title.trimmed();
    QList<ReportField> fields;
    for (const TableColumn &c : tpl.table.columns) {
        fields.append(data.resolveField(c.field));
        grid.columns.append(GridSnapshot::Column{c.caption, c.format, fields.last().numeric,
                                                 qRound(c.width * 96 / kMmPerInch),
                                                 (c.align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter});
    }
    grid.rows.reserve(rows.size());
    for (int r : rows) {
        QVariantList values;
        values.reserve(fields.size());
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const ReportField &f = fields.at(i);
            values.append(f.numeric ? data.fieldValue(r, f)
                                    : QVariant(data.fieldText(r, f, tpl.table.columns.at(i).format)));
        }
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

QList<QList<int>> columnGroupIndexes(const QList<TableColumn> &columns, double width, int keyColumns)
{
    // The key columns repeat only while they leave at least half the page
    // to the columns they name.
    int keys = std::clamp(keyColumns, 0, int(columns.size()));
    const auto keyWidth = [&columns](int count) {
        double w = 0;
        for (int i = 0; i < count; ++i)
            w += columns.at(i).width;
        return w;
    };
    while (keys > 0 && keyWidth(keys) > width / 2 + 1e-6)
        --keys;
    QList<QList<int>> groups(1);
    double used = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const double w = columns.at(i).width;
        if (i >= keys && groups.last().size() > (groups.size() == 1 ? 0 : keys) && used + w > width + 1e-6) {
            groups.append(QList<int>());
            used = 0;
            for (int k = 0; k < keys; ++k) {
                groups.last().append(k);
                used += columns.at(k).width;
            }
        }
        groups.last().append(i);
        used += w;
    }
    return groups;
}

int namingColumns(const QList<TableColumn> &columns)
{
    static const QStringList naming{QStringLiteral("编号"), QStringLiteral("员工编号"), QStringLiteral("姓名"),
                                    QStringLiteral("员工姓名")};
    int keys = 0;
    for (int i = 0; i < std::min<int>(3, columns.size()); ++i)
        if (naming.contains(columns.at(i).field) || naming.contains(columns.at(i).caption))
            keys = i + 1;
    return keys;
}

QList<QList<TableColumn>> columnGroups(const QList<TableColumn> &columns, double width, int keyColumns)
{
    QList<QList<TableColumn>> groups;
    for (const QList<int> &indexes : columnGroupIndexes(columns, width, keyColumns)) {
        groups.append(QList<TableColumn>());
        for (int i : indexes)
            groups.last().append(columns.at(i));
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
        // Added exactly as decimals: a sum of more digits than a double
        // holds prints whole.
        DecimalSum sum;
        for (int r : rows)
            sum.add(data.value(r, column.field));
        return formatDecimal(column.format, sum.text());
    }
    }
    return {};
}

namespace {

// The pages of a table template over rows, laid out for their paper: each
// column as wide as its widest value (footer included) needs to print whole
// on one line, never narrower than the template makes it; a text column
// stops growing at half the page across (unless its template makes it
// wider) and its longer texts (memos, addresses) go on more lines, their
// row growing to hold them. Columns that then do not fit across the
// page continue on further pages, each starting with the key columns.
//
// Where the pages break is worked out first from the heights of the bands
// alone; a page's draw items are made when the page is asked for. Each
// group of columns is laid out on pages of its own; all groups break at the
// same rows, so their pages are then taken in turn: page p shows group
// p % groups, its rows starting on the group's page p / groups.
class TablePages : public PageSource {
public:
    TablePages(const ReportTemplate &tpl, std::shared_ptr<const ReportData> data)
        : m_tpl(tpl)
        , m_data(std::move(data))
        , m_frame(m_tpl)
        , m_rows(printedRows(m_tpl, *m_data))
        , m_measure(m_tpl.table.bodyFont)
    {
        const QList<TableColumn> &columns = m_tpl.table.columns;
        const bool withFooter = std::any_of(columns.begin(), columns.end(),
                                            [](const TableColumn &c) { return c.footer != ColumnFooter::None; });
        m_lines = static_cast<int>(m_rows.size()) + (withFooter ? 1 : 0);
        m_area = m_tpl.page.printable().adjusted(0, 0, 0, -m_frame.footerHeight());
        m_oneLine = std::max(m_tpl.table.rowHeight, m_tpl.table.bodyFont.lineHeight());

        Cells cells;
        for (const TableColumn &c : columns) {
            cells.fields.append(m_data->resolveField(c.field));
            cells.numeric.append(cells.fields.last().numeric);
            const QString footer = withFooter ? columnFooterText(c, *m_data, m_rows) : QString();
            // A grid's footer comes as text: its sums print whole too.
            cells.footers.append(footer);
            cells.numericFooters.append(c.footer == ColumnFooter::Sum || c.footer == ColumnFooter::Count
                                        || (c.footer == ColumnFooter::Text && readsAsNumber(footer)));
        }
        QList<int> wrapping;
        const QList<TableColumn> widened = widenedColumns(cells, wrapping);
        m_heights = lineHeights(cells, widened, wrapping, withFooter);

        const QList<QList<int>> groups =
            columnGroupIndexes(widened, m_tpl.page.printable().width(), m_tpl.table.keyColumns);
        for (const QList<int> &indexes : groups) {
            auto group = std::make_unique<Group>();
            for (int i : indexes)
                group->columns.append(widened.at(i));
            group->painter = std::make_unique<TablePainter>(m_tpl.table, group->columns, m_tpl.page.printable().left());
            for (int i : indexes) {
                group->fields.append(cells.fields.at(i));
                group->numeric.append(cells.numeric.at(i));
                group->numericFooters.append(cells.numericFooters.at(i));
                if (withFooter)
                    group->footerTexts.append(cells.footers.at(i));
            }
            m_groups.push_back(std::move(group));
        }
        paginate();
    }

    int pageCount() const override { return static_cast<int>(m_pageStarts.size() * m_groups.size()); }

    ReportPage page(int index) const override
    {
        const int across = static_cast<int>(m_groups.size());
        const Group &group = *m_groups.at(index % across);
        const int down = index / across;
        ReportPage page;
        const TablePainter &table = *group.painter;
        double y = start(page, group, down);
        const int last = down + 1 < m_pageStarts.size() ? m_pageStarts.at(down + 1) : m_lines;
        QStringList texts;
        for (int line = m_pageStarts.at(down); line < last; ++line) {
            const double top = y;
            y += lineHeight(line);
            if (line == m_rows.size()) {
                table.row(page, top, lineHeight(line), group.footerTexts, group.numericFooters, m_measure);
                continue;
            }
            texts.clear();
            const int r = m_rows.at(line);
            for (qsizetype c = 0; c < group.fields.size(); ++c)
                texts.append(m_data->fieldText(r, group.fields.at(c), group.columns.at(c).format));
            table.row(page, top, lineHeight(line), texts, group.numeric, m_measure);
        }
        m_frame.finishPage(page, index, pageCount(), m_fitter);
        return page;
    }

    const ReportTemplate &tpl() const { return m_tpl; }
    const ReportData &data() const { return *m_data; }
    const QList<int> &rows() const { return m_rows; }

private:
    struct Group {
        QList<TableColumn> columns;
        std::unique_ptr<TablePainter> painter;
        QList<ReportField> fields;
        QList<bool> numeric;
        QList<bool> numericFooters;
        QStringList footerTexts;
    };

    // What each column holds: its field, whether its values and its
    // footer are numbers, its footer text.
    struct Cells {
        QList<ReportField> fields;
        QList<bool> numeric;
        QStringList footers;
        QList<bool> numericFooters;
    };

    // The template's columns, each widened to its widest value and footer,
    // a number column up to the page across, a text column up to half of
    // it (or its own width when wider). `wrapping` gets the text columns
    // that reached their limit, whose longer texts go on more lines.
    QList<TableColumn> widenedColumns(const Cells &cells, QList<int> &wrapping)
    {
        const double across = m_tpl.page.printable().width();
        QList<TableColumn> widened = m_tpl.table.columns;
        for (qsizetype i = 0; i < widened.size(); ++i) {
            TableColumn &c = widened[i];
            const bool numeric = cells.numeric.at(i);
            const double limit = numeric ? across : std::max(c.width, across / 2);
            const auto widen = [&](const QString &text) {
                if (c.width < limit && !m_measure.fits(text, c.width))
                    c.width = std::min(limit, m_measure.boxWidth(text));
            };
            for (int r : std::as_const(m_rows))
                widen(oneLineText(m_data->fieldText(r, cells.fields.at(i), c.format)));
            const QString &footer = cells.footers.at(i);
            if (!footer.isEmpty()) {
                widen(oneLineText(footer));
                // A sum wider than even a text column's limit: as wide as its
                // smallest legible size needs (textfit.h).
                if (cells.numericFooters.at(i))
                    c.width = std::max(c.width, legibleNumberWidth(footer, m_tpl.table.bodyFont));
            }
            if (!numeric && c.width >= limit - 1e-9)
                wrapping.append(int(i));
        }
        return widened;
    }

    // The height of each line (the rows, then the footer line): one line,
    // or as many as a text longer than its `wrapping` column takes. Empty
    // when every line is one line high.
    QList<double> lineHeights(const Cells &cells, const QList<TableColumn> &widened, const QList<int> &wrapping,
                              bool withFooter)
    {
        if (wrapping.isEmpty())
            return {};
        const auto height = [&](const std::function<QString(int)> &text) {
            double h = m_oneLine;
            for (int i : wrapping) {
                const QString t = oneLineText(text(i));
                const double width = widened.at(i).width;
                if (!m_measure.fits(t, width))
                    h = std::max(h, wrappedBoxHeight(m_measure.brokenText(t, width), m_tpl.table.bodyFont, width));
            }
            return h;
        };
        QList<double> heights;
        heights.reserve(m_lines);
        for (int r : std::as_const(m_rows))
            heights.append(height([&](int i) { return m_data->fieldText(r, cells.fields.at(i), widened.at(i).format); }));
        if (withFooter)
            heights.append(height([&](int i) { return cells.numericFooters.at(i) ? QString() : cells.footers.at(i); }));
        if (std::all_of(heights.cbegin(), heights.cend(), [&](double h) { return h == m_oneLine; }))
            return {};
        return heights;
    }

    double lineHeight(int line) const { return m_heights.isEmpty() ? m_oneLine : m_heights.at(line); }

    // What every page of a group starts with: the title on the first, the
    // page header and the column titles. Returns the first free position.
    double start(ReportPage &page, const Group &group, int down) const
    {
        const double top = m_frame.startPage(page, down == 0, m_area.top());
        group.painter->titles(page, top);
        return top + group.painter->headerHeight();
    }

    // Where the rows of the group whose column titles take the most room
    // start on the first page and on the others.
    double rowsStart(int down) const
    {
        double y = 0;
        for (const auto &group : m_groups) {
            ReportPage scratch;
            y = std::max(y, start(scratch, *group, down));
        }
        return y;
    }

    // Lines go down the page while they fit above the page footer below
    // the tallest column titles of any group, so that every group's page
    // holds them; a line taller than the whole page still goes on a fresh
    // page of its own.
    void paginate()
    {
        const double first = rowsStart(0);
        const double other = rowsStart(1);
        m_pageStarts = {0};
        double y = first;
        bool fresh = true;
        for (int line = 0; line < m_lines; ++line) {
            const double height = lineHeight(line);
            if (height > m_area.bottom() - y + 1e-6 && !fresh) {
                m_pageStarts.append(line);
                y = other;
            }
            y += height;
            fresh = false;
        }
    }

    const ReportTemplate m_tpl;
    const std::shared_ptr<const ReportData> m_data;
    const ReportFrame m_frame;
    const QList<int> m_rows;
    // Measures the body's texts: widths when laying out, lines when drawing.
    mutable LineMeasure m_measure;
    int m_lines = 0;
    QRectF m_area;
    std::vector<std::unique_ptr<Group>> m_groups;
    // The first line of each page down; the footer line follows the rows.
    QList<int> m_pageStarts;
    // The height of each line, empty when every line is one line high.
    QList<double> m_heights;
    double m_oneLine = 0;
    mutable TextFitter m_fitter;
};

// The data of a table laid out at once: only used while layoutTable runs.
std::shared_ptr<const ReportData> borrowed(const ReportData &data)
{
    return std::shared_ptr<const ReportData>(std::shared_ptr<void>(), &data);
}

} // namespace

ReportDocument layoutTable(const ReportTemplate &tpl, const ReportData &data)
{
    const TablePages source(tpl, borrowed(data));
    ReportDocument doc;
    doc.title = tpl.title.trimmed();
    doc.page = tpl.page;
    QList<ReportPage> pages;
    pages.reserve(source.pageCount());
    for (int p = 0; p < source.pageCount(); ++p)
        pages.append(source.page(p));
    doc.pages = std::move(pages);
    doc.table = tableGrid(tpl, data, source.rows());
    return doc;
}

ReportDocument layoutTableOnDemand(const ReportTemplate &tpl, std::shared_ptr<const ReportData> data)
{
    auto source = std::make_shared<const TablePages>(tpl, data);
    ReportDocument doc;
    doc.title = tpl.title.trimmed();
    doc.page = tpl.page;
    doc.table = ReportTable([source] { return tableGrid(source->tpl(), source->data(), source->rows()); });
    doc.pages = ReportPages(std::move(source));
    return doc;
}
