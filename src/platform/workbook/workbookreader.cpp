/*
 * Answers cell lookups from a compact sheet: cells sorted by row then column, row offsets into
 * them, and UTF-8 texts back to back. A lookup narrows to the row's slice, searches it by column,
 * then decodes the text by its number.
 */
#include "workbookreader.h"

#include "workbookparts.h"

#include <algorithm>

using namespace Qt::StringLiterals;

WorkbookReader WorkbookReader::fromCells(const QList<QStringList> &rows)
{
    workbookparts::SheetCells cells(Limits{.rows = INT_MAX - 1,
                                          .columns = INT_MAX - 1,
                                          .cells = PTRDIFF_MAX,
                                          .cellChars = PTRDIFF_MAX,
                                          .textBytes = INT_MAX});
    // Goes row by row, left to right, the order lookups need, as sort() is not called here.
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        for (qsizetype c = 0; c < row.size(); ++c)
            cells.put(r, c, row.at(c));
    }
    return cells.take();
}

QString WorkbookReader::cell(int row, int column) const
{
    if (row < 1 || row > m_rows || column < 1 || column > m_columns)
        return {};
    // Row 3 spans m_rowStart[2] up to m_rowStart[3]; an empty row gives first == last.
    const auto first = m_cells.cbegin() + m_rowStart.at(row - 1);
    const auto last = m_cells.cbegin() + m_rowStart.at(row);
    const auto at = std::lower_bound(first, last, quint32(column),
                                     [](const Cell &c, quint32 wanted) { return c.column < wanted; });
    return at != last && at->column == quint32(column) ? text(at->text) : QString();
}

QString WorkbookReader::text(quint32 number) const
{
    // Needs `number` >= 1; cells never refer to text 0, the empty one.
    const quint32 start = m_textEnd.at(number - 1);
    return QString::fromUtf8(m_texts.constData() + start, m_textEnd.at(number) - start);
}

QStringList WorkbookReader::header() const
{
    QStringList out;
    out.reserve(m_columns);
    // Gaps stay as empty strings, so column c sits at index c - 1.
    for (int c = 1; c <= m_columns; ++c)
        out.append(cell(1, c));
    return out;
}

QString WorkbookReader::fileFilter()
{
    return u"Excel 文件 (*.xls *.xlsx)"_s;
}
