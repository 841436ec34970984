#include "workbookreader.h"

#include "workbookparts.h"

using namespace Qt::StringLiterals;

WorkbookReader WorkbookReader::fromCells(const QList<QStringList> &rows)
{
    workbookparts::SheetCells cells(Limits{.rows = INT_MAX - 1, .columns = INT_MAX - 1, .cells = PTRDIFF_MAX});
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
    return m_cells.value(key(row, column));
}

QStringList WorkbookReader::header() const
{
    QStringList out;
    out.reserve(m_columns);
    for (int c = 1; c <= m_columns; ++c)
        out.append(cell(1, c));
    return out;
}

QString WorkbookReader::fileFilter()
{
    return u"Excel 文件 (*.xls *.xlsx)"_s;
}
