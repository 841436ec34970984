#include "workbookreader.h"

#include <algorithm>

WorkbookReader::WorkbookReader(QList<QStringList> rows)
    : m_rows(std::move(rows))
{
    trim();
}

WorkbookReader WorkbookReader::fromCells(QList<QStringList> rows)
{
    return WorkbookReader(std::move(rows));
}

void WorkbookReader::trim()
{
    const auto blank = [](const QStringList &row) {
        return std::all_of(row.cbegin(), row.cend(), [](const QString &c) { return c.isEmpty(); });
    };
    while (!m_rows.isEmpty() && blank(m_rows.last()))
        m_rows.removeLast();
    m_columns = 0;
    for (const QStringList &row : std::as_const(m_rows)) {
        for (int c = static_cast<int>(row.size()); c > m_columns; --c) {
            if (!row.at(c - 1).isEmpty()) {
                m_columns = c;
                break;
            }
        }
    }
}

int WorkbookReader::rowCount() const
{
    return static_cast<int>(m_rows.size());
}

int WorkbookReader::columnCount() const
{
    return m_columns;
}

QString WorkbookReader::cell(int row, int column) const
{
    if (row < 1 || row > rowCount() || column < 1 || column > m_columns)
        return {};
    return m_rows.at(row - 1).value(column - 1);
}

QStringList WorkbookReader::header() const
{
    QStringList out;
    for (int c = 1; c <= m_columns; ++c)
        out.append(cell(1, c));
    return out;
}

QString WorkbookReader::fileFilter()
{
    return QStringLiteral("Excel 文件 (*.xls *.xlsx)");
}
