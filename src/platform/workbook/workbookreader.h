#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The first worksheet of an Excel workbook, read without Excel: a .xls file
// (BIFF, through freexl) or a .xlsx file (its zip parts through libzip and
// QXmlStreamReader). Cells come as text the way the imports want them: whole
// numbers without ".0" ("1001"), other numbers as written ("2.5"), dates
// 'yyyy-mm-dd', date-times 'yyyy-mm-dd hh:mm:ss', texts as stored; an empty
// cell is an empty text.
class WorkbookReader {
public:
    // Opens `path`; nullopt with `error` set to a clear Chinese message when
    // the file cannot be read or is no workbook.
    static std::optional<WorkbookReader> open(const QString &path, QString *error = nullptr);
    // A sheet of these cells, row 1 first, as a workbook holding them reads.
    static WorkbookReader fromCells(QList<QStringList> rows);

    // The used range: rows and columns from 1 to the last that holds a value
    // (0 for an empty sheet).
    int rowCount() const;
    int columnCount() const;
    // The cell at 1-based `row` and `column`; empty outside the used range.
    QString cell(int row, int column) const;
    // Row 1 as read.
    QStringList header() const;

    // The filter the open dialogs offer for workbooks.
    static QString fileFilter();

private:
    explicit WorkbookReader(QList<QStringList> rows);
    // Trailing empty rows and columns are not part of the used range.
    void trim();

    QList<QStringList> m_rows;
    int m_columns = 0;
};
