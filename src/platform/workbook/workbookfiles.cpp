/*
 * Chooses a workbook reader by a file's first bytes and supplies the parts for building its
 * result. SheetCells gathers texts in one UTF-8 buffer and cells that refer to them by number;
 * take() then orders the cells, indexes them by row and hands the book over. When a SheetCells
 * step refuses its input, the reason is kept for failure(). The remaining functions name cells and
 * turn numbers, format codes and date serials into kinds and text.
 */
#include "workbookparts.h"
#include "workbookreader.h"

#include "platform/text/datetext.h"
#include "platform/text/guardedfile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

// Reading the workbook files themselves. The kind is told by the content:
// a .xls is an OLE2 compound file (D0 CF 11 E0 A1 B1 1A E1), a .xlsx a zip
// ("PK"); a file with the wrong extension still reads, and a text file named
// .xls or .xlsx is refused with a message instead of being parsed.
std::optional<WorkbookReader> WorkbookReader::open(const QString &path, QString *error, const Limits &limits)
{
    const QString shown = QDir::toNativeSeparators(path);
    const auto fail = [&](const QString &message) -> std::optional<WorkbookReader> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile())
        return fail(u"文件【%1】不存在，无法读取！"_s.arg(shown));
    GuardedFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(u"文件【%1】无法打开：%2"_s.arg(shown, file.errorString()));
    const QByteArray head = file.read(8);
    // The signature is all this handle is for; the readers are given the path.
    file.close();
    const auto beyondLimits = [&](const QString &reason) {
        return fail(u"文件【%1】超出了可以导入的范围：%2"_s.arg(shown, reason));
    };
    // Tested before either reader runs, so an oversized file is not parsed. A file of exactly the
    // limit passes.
    if (info.size() > limits.fileBytes)
        return beyondLimits(u"文件大于%1 MB！"_s.arg(limits.fileBytes / (1024 * 1024)));

    static const QByteArray ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    std::optional<WorkbookReader> book;
    workbookparts::ReadFailure failure;
    if (head == ole2)
        book = workbookparts::readXls(path, limits, &failure);
    else if (head.startsWith("PK"))
        book = workbookparts::readXlsx(path, limits, &failure);
    if (book)
        return book;
    switch (failure.kind) {
    case workbookparts::ReadFailure::Kind::BeyondLimits:
        return beyondLimits(failure.reason);
    case workbookparts::ReadFailure::Kind::Damaged:
        return fail(u"文件【%1】不是可读取的 Excel 工作簿：%2"_s.arg(shown, failure.reason));
    case workbookparts::ReadFailure::Kind::NoWorkbook:
        break;
    }
    return fail(u"文件【%1】不是 Excel 工作簿，无法读取！"_s.arg(shown));
}

namespace workbookparts {

SheetCells::SheetCells(const WorkbookReader::Limits &limits)
    : m_limits(limits)
{
    // m_textEnd holds end offsets: text n runs from entry n - 1 to entry n, so this 0 is also
    // where text 1 starts. After keeping "ab" and "c" the entries are 0, 2, 3.
    m_book.m_textEnd.append(0); // text 0: the empty text
}

// Returns the number under which place() finds the text, or nullopt after a refusal. Equal texts
// are not merged: each call with a non-empty text appends it again.
std::optional<quint32> SheetCells::keep(QStringView text, const QString &where)
{
    if (text.isEmpty())
        return 0;
    // toUtf8 would put a replacement character for a lone surrogate and so change the text
    // unnoticed.
    if (!text.isValidUtf16()) {
        refuse(u"%1中有不成对的 UTF-16 代理项，无法按原样保存！"_s.arg(where), true);
        return std::nullopt;
    }
    // The limit counts UTF-8 bytes, not characters: a common Chinese character takes three.
    const QByteArray bytes = text.toUtf8();
    if (m_book.m_texts.size() + bytes.size() > m_limits.textBytes) {
        refuse(u"工作簿中的文字合计多于%1 MB！"_s.arg(m_limits.textBytes / (1024 * 1024)));
        return std::nullopt;
    }
    m_book.m_texts.append(bytes);
    m_book.m_textEnd.append(static_cast<quint32>(m_book.m_texts.size()));
    return static_cast<quint32>(m_book.m_textEnd.size() - 1);
}

// Row and column count from 0 while the limits are counts: with a limit of 100 rows, row 99 still
// fits and row 100 is refused as the 101st.
bool SheetCells::fits(qint64 row, qint64 column)
{
    if (row >= m_limits.rows) {
        refuse(u"工作表的第%1行有数据，最多只能导入%2行！"_s
                        .arg(QString::number(row + 1), QString::number(m_limits.rows)));
        return false;
    }
    if (column >= m_limits.columns) {
        refuse(u"工作表的第%1列有数据，最多只能导入%2列！"_s
                        .arg(QString::number(column + 1), QString::number(m_limits.columns)));
        return false;
    }
    return true;
}

// True means the caller may go on, not that a cell was stored: text 0, an unknown number, an empty
// text or a negative position is skipped. False means a limit was passed and the refusal is set.
bool SheetCells::place(qint64 row, qint64 column, quint32 number)
{
    const QList<quint32> &ends = m_book.m_textEnd;
    // The test for 0 must come first, as ends.at(number - 1) has no entry for it.
    if (number == 0 || qsizetype(number) >= ends.size() || ends.at(number) == ends.at(number - 1) || row < 0
        || column < 0)
        return true;
    if (!fits(row, column))
        return false;
    if (m_book.m_cells.size() >= m_limits.cells) {
        refuse(u"工作表中有数据的单元格多于%1个！"_s.arg(m_limits.cells));
        return false;
    }
    // Cells are stored counting from 1, so the top left cell is row 1, column 1.
    const WorkbookReader::Cell cell{quint32(row + 1), quint32(column + 1), number};
    if (!m_book.m_cells.isEmpty()) {
        const WorkbookReader::Cell &last = m_book.m_cells.constLast();
        // An equal position also counts as out of order, which makes sort() run and find the
        // duplicate.
        if (cell.row < last.row || (cell.row == last.row && cell.column <= last.column))
            m_inOrder = false;
    }
    m_book.m_cells.append(cell);
    return true;
}

bool SheetCells::put(qint64 row, qint64 column, QStringView text)
{
    // Tested ahead of the limits, so an empty cell far outside them does not refuse the sheet.
    if (text.isEmpty() || row < 0 || column < 0)
        return true;
    if (!fits(row, column))
        return false;
    // Checked before keep(), so a text that is too long takes no room in the buffer. The length is
    // in UTF-16 units.
    if (text.size() > m_limits.cellChars) {
        refuseLongText(row, column);
        return false;
    }
    const std::optional<quint32> number = keep(text, u"工作表的单元格"_s + cellName(row, column));
    return number && place(row, column, *number);
}

void SheetCells::refuse(const QString &reason, bool damaged)
{
    // A later refusal replaces an earlier one.
    m_refusal = reason;
    m_damaged = damaged;
}

ReadFailure SheetCells::failure() const
{
    return {m_damaged ? ReadFailure::Kind::Damaged : ReadFailure::Kind::BeyondLimits, m_refusal};
}

void SheetCells::refuseLongText(qint64 row, qint64 column)
{
    refuse(u"工作表的单元格%1中的文字多于%2个字符！"_s.arg(cellName(row, column),
                                                               QString::number(m_limits.cellChars)));
}

// Returns false when two cells share a position. take() does not pass this result on, so a caller
// that must report duplicates calls sort() itself first.
bool SheetCells::sort()
{
    if (m_inOrder)
        return true;
    // Rows or cells out of order are put in order; a cell given two values
    // is damage, as neither can be told to be the right one.
    QList<WorkbookReader::Cell> &cells = m_book.m_cells;
    const auto before = [](const WorkbookReader::Cell &a, const WorkbookReader::Cell &b) {
        return a.row < b.row || (a.row == b.row && a.column < b.column);
    };
    std::stable_sort(cells.begin(), cells.end(), before);
    m_inOrder = true;
    for (qsizetype i = 0; i + 1 < cells.size(); ++i) {
        // Once sorted, a cell that is not before its successor must have the same position.
        if (!before(cells.at(i), cells.at(i + 1))) {
            refuse(u"工作表的单元格%1出现了两次，无法确定它的值！"_s.arg(
                       cellName(cells.at(i).row - 1, cells.at(i).column - 1)),
                   true);
            return false;
        }
    }
    return true;
}

// Moves the book out, so this object is spent afterwards. The cells must be in order first: the
// row count is read from the last cell, and the row index assumes each row's cells lie together.
WorkbookReader SheetCells::take()
{
    QList<WorkbookReader::Cell> &cells = m_book.m_cells;
    sort();
    cells.squeeze();
    m_book.m_texts.squeeze();
    m_book.m_textEnd.squeeze();
    m_book.m_rows = cells.isEmpty() ? 0 : int(cells.constLast().row);
    m_book.m_columns = 0;
    // One entry more than there are rows, so the cells of row r, counted from 0, run from entry r
    // up to entry r + 1. Filling with the cell count sets the closing entry.
    m_book.m_rowStart = QList<quint32>(m_book.m_rows + 1, quint32(cells.size()));
    // Runs backwards so that the last write for a row is its first cell. Cells in rows 1, 1 and 3
    // give 0, 3, 2, 3 here, and the pass below turns the empty row's 3 into 2.
    for (qsizetype i = cells.size() - 1; i >= 0; --i) {
        m_book.m_rowStart[cells.at(i).row - 1] = quint32(i);
        m_book.m_columns = std::max(m_book.m_columns, int(cells.at(i).column));
    }
    // A row without cells starts where the next row does.
    for (qsizetype r = m_book.m_rows - 1; r >= 0; --r)
        m_book.m_rowStart[r] = std::min(m_book.m_rowStart.at(r), m_book.m_rowStart.at(r + 1));
    return std::move(m_book);
}

QString longSharedText(qsizetype index, const WorkbookReader::Limits &limits)
{
    return u"工作簿中的第%1条文字多于%2个字符！"_s.arg(QString::number(index + 1), QString::number(limits.cellChars));
}

QString cellName(qint64 row, qint64 column)
{
    QString letters;
    // Letters have no zero digit, hence the c - 1 in both steps. Column 27 starts with c = 28: 27
    // % 26 gives B, then c = 1 gives A, so the name is AB.
    for (qint64 c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(char16_t(u'A' + (c - 1) % 26)));
    return letters + QString::number(row + 1);
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return {};
    // Whole numbers up to 2^53 are exact in a double: all their digits.
    if (value == std::trunc(value) && std::fabs(value) <= 9007199254740992.0)
        return QString::number(static_cast<qint64>(value));
    // The fewest digits that read back as the same double: 0.1 stays "0.1".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Scans the code for date and time letters, passing over quoted text, brackets and escapes, whose
// letters mean nothing here. An m can be month or minute, so it is only noted and decided at the
// end.
NumberKind formatCodeKind(const QString &code)
{
    bool date = false;
    bool time = false;
    bool month = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i).toLower();
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            // An unclosed quote ends the scan; what was found before it still counts.
            if (end < 0)
                break;
            i = end;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            if (end < 0)
                break;
            // Elapsed hours, minutes or seconds ([h], [mm], [ss]) are times;
            // colours, conditions and locales are not.
            const QString inner = code.mid(i + 1, end - i - 1).toLower();
            // True for one letter repeated: [hh] passes, [Red] does not.
            if (!inner.isEmpty() && (inner.count(inner.at(0)) == inner.size())
                && (inner.at(0) == u'h' || inner.at(0) == u'm' || inner.at(0) == u's'))
                time = true;
            i = end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // an escaped character, a space the width of one, a fill
        } else if (c == u'y' || c == u'd') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        } else if (c == u'm') {
            month = true;
        }
    }
    // An m beside h or s is taken as minutes: "h:mm" is a time, "yyyy-mm" a date, "m/d h:mm" both.
    if (date || (month && !time))
        return time ? NumberKind::DateTime : NumberKind::Date;
    if (time)
        return NumberKind::Time;
    return NumberKind::Number;
}

// Tells the kind from the format's id alone, with no code to scan; an id outside the listed ranges
// counts as a plain number.
NumberKind builtinFormatKind(int id)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 58))
        return NumberKind::Date;
    if (id == 22)
        return NumberKind::DateTime;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47))
        return NumberKind::Time;
    return NumberKind::Number;
}

QString serialText(double serial, NumberKind kind, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466.0)
        return {};
    // Rounded to whole seconds before the split, so that day and time agree: 1.75 gives 151200
    // seconds, which is day 1 and 64800 seconds, or 18:00:00.
    const qint64 seconds = std::llround(serial * 86400.0);
    const qint64 days = seconds / 86400;
    const qint64 rest = seconds % 86400;
    // The day of the rounded serial: 23:59:59.9 belongs to the next day.
    QDate date;
    // Without date1904, day 0 gets a fixed date instead of going through serialDate.
    if (days > 0 || date1904)
        date = DateText::serialDate(static_cast<double>(days), date1904).value_or(QDate());
    else
        date = QDate(1899, 12, 30);
    if (!date.isValid())
        return {};
    const QTime time = QTime(0, 0).addSecs(static_cast<int>(rest));
    switch (kind) {
    case NumberKind::Date:
        return date.toString(u"yyyy-MM-dd"_s);
    case NumberKind::Time:
        // A time below one day stands alone: 0.5 gives "12:00:00". From day 1 on the date is
        // written too, so the whole days are not lost.
        if (days == 0)
            return time.toString(u"hh:mm:ss"_s);
        [[fallthrough]];
    case NumberKind::DateTime:
        return date.toString(u"yyyy-MM-dd "_s) + time.toString(u"hh:mm:ss"_s);
    case NumberKind::Number:
        break;
    }
    return numberText(serial);
}

} // namespace workbookparts
