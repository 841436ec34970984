#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <climits>
#include <cstdint>

#include <optional>

namespace workbookparts {
class SheetCells;
}

// How far reading a workbook from outside may go. Together they keep what
// a workbook costs within some 100 MB, whatever the file holds: the cells
// (12 bytes each) and their texts (UTF-8, each kept once) stay below that,
// and no part is ever held whole while it is read.
struct WorkbookLimits {
    // The sheet: rows (the header included) and columns an import takes,
    // the sheet size of a .xls workbook; and the cells holding a value.
    int rows = 65536;
    int columns = 256;
    qsizetype cells = 2'000'000;
    // The characters of one cell's text, as Excel itself allows.
    qsizetype cellChars = 32767;
    // All texts the sheet's cells hold together, in UTF-8 bytes; a text
    // several cells share (a shared text of a .xlsx) counts once.
    qint64 textBytes = 48LL * 1024 * 1024;
    // The workbook file, and each zip part of a .xlsx once unpacked (a
    // sheet of as many cells as the cells limit takes is smaller).
    qint64 fileBytes = 64LL * 1024 * 1024;
    qint64 partBytes = 64LL * 1024 * 1024;
    // How many times its packed size a zip part may unpack to, once it
    // has unpacked more than partRatioFrom bytes: the parts of a real
    // workbook pack some ten times, a zip bomb a thousand times.
    int partRatio = 100;
    qint64 partRatioFrom = 1LL * 1024 * 1024;
    // The bytes between two tags of a part (one text, one tag): the XML
    // parser holds such a stretch whole, and a cell of cellChars characters
    // written as character references takes a third of it.
    qint64 stretchBytes = 1LL * 1024 * 1024;
    // Shared texts of a .xlsx; each is at least one cell's text.
    qsizetype sharedStrings = 2'000'000;
    // Cell formats of a workbook (Excel itself keeps some 64,000).
    qsizetype styles = 65536;
    // How deep the elements of a .xlsx part nest (a workbook part needs a
    // dozen levels; the parser keeps every open one), and the files its zip
    // holds (a workbook has a few dozen; the zip library keeps each one's
    // entry before anything is read).
    int elementDepth = 256;
    qint64 zipEntries = 10'000;
    // The bytes of the zip's central directory, which the zip library reads
    // whole on opening: a few dozen entries of a workbook take a few KB,
    // 10,000 of ordinary names a MB.
    qint64 zipDirectoryBytes = 4LL * 1024 * 1024;
};

// The first worksheet of an Excel workbook, read without Excel: a .xls file
// (the BIFF records of its compound file) or a .xlsx file (its zip parts through libzip and
// QXmlStreamReader). Cells come as text the way the imports want them: whole
// numbers without ".0" ("1001"), other numbers as written ("2.5"), dates
// 'yyyy-mm-dd', date-times 'yyyy-mm-dd hh:mm:ss', texts as stored; an empty
// cell is an empty text.
//
// A workbook comes from outside, so reading it is bounded: the file's size,
// each zip part's unpacked size and packing ratio, and the sheet's rows,
// columns and cells, each cell's text. Only cells that hold a value are
// kept, compactly (a position and a text number; the texts back to back in
// UTF-8, a shared text once), so memory grows with the cells read, never
// with how far out they lie; a workbook beyond a limit, or with a part that
// is no well-formed XML, is refused with a message naming the file.
class WorkbookReader {
public:
    using Limits = WorkbookLimits;

    // Opens `path`; nullopt with `error` set to a clear Chinese message when
    // the file cannot be read, is no workbook or lies beyond `limits`.
    static std::optional<WorkbookReader> open(const QString &path, QString *error = nullptr,
                                              const Limits &limits = Limits());
    // A sheet of these cells, row 1 first, as a workbook holding them reads.
    static WorkbookReader fromCells(const QList<QStringList> &rows);

    // The used range: rows and columns from 1 to the last that holds a value
    // (0 for an empty sheet).
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    // The cells that hold a value.
    qsizetype cellCount() const { return m_cells.size(); }
    // The cell at 1-based `row` and `column`; empty outside the used range.
    QString cell(int row, int column) const;
    // Row 1 as read.
    QStringList header() const;
    // Whether the workbook counts its serial day numbers from 1904-01-01
    // rather than from 1900.
    bool date1904() const { return m_date1904; }

    // The filter the open dialogs offer for workbooks.
    static QString fileFilter();

private:
    friend class workbookparts::SheetCells;
    WorkbookReader() = default;

    // A cell holding a value: 1-based row and column, and its text's number.
    struct Cell {
        quint32 row;
        quint32 column;
        quint32 text;
    };
    QString text(quint32 number) const;

    QList<Cell> m_cells;       // by row, then column
    QList<quint32> m_rowStart; // m_cells index of row r's first cell at r - 1; one more at the end
    QByteArray m_texts;        // the texts back to back, UTF-8
    QList<quint32> m_textEnd;  // where text n ends in m_texts (it starts where n - 1 ends)
    int m_rows = 0;
    int m_columns = 0;
    bool m_date1904 = false;
};
