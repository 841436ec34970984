#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "workbookreader.h"

// Pieces shared by the .xls and .xlsx readers; not part of the reader's
// interface.
namespace workbookparts {

struct ReadFailure;

// Cells as they are read, placed by their 0-based row and column. Only
// non-empty texts are kept, so formatted but empty cells far out cost
// nothing; a value beyond the limits' rows, columns, cells, cell length or
// text bytes is refused. Texts are kept once and numbered, so a text many
// cells share (a shared text) costs its bytes once.
class SheetCells {
public:
    explicit SheetCells(const WorkbookReader::Limits &limits);

    // Keeps `text` for cells to refer to and returns its number; nullopt
    // (with failure() saying why) when the texts would pass the limits'
    // bytes, or when the text is no valid UTF-16 (a surrogate without its
    // pair, which no engine stores as written): `where` names it then
    // ("工作簿中的第3条文字"). The empty text is number 0.
    std::optional<quint32> keep(QStringView text, const QString &where);
    // Places the kept text `number` at the cell; false (with refusal()
    // saying why) when the cell lies beyond the limits. An empty text is
    // dropped.
    bool place(qint64 row, qint64 column, quint32 number);
    // Keeps and places `text`; a text longer than a cell holds, or no
    // valid UTF-16, is refused naming the cell.
    bool put(qint64 row, qint64 column, QStringView text);
    const QString &refusal() const { return m_refusal; }
    // Why the last keep, place or put refused: the workbook is damaged (a
    // text no valid UTF-16) or lies beyond the limits.
    struct ReadFailure failure() const;
    // Refuses the text of the cell as longer than a cell holds.
    void refuseLongText(qint64 row, qint64 column);
    void setDate1904(bool on) { m_book.m_date1904 = on; }
    // Puts the cells in order; false (with failure() saying why) when a
    // cell was given a value twice.
    bool sort();
    // The workbook of the cells placed, in order.
    WorkbookReader take();

private:
    bool fits(qint64 row, qint64 column);
    void refuse(const QString &reason, bool damaged = false);

    WorkbookReader::Limits m_limits;
    WorkbookReader m_book;
    QString m_refusal;
    bool m_damaged = false;
    bool m_inOrder = true;
};

// The A1-style name of a 0-based cell ("B12").
QString cellName(qint64 row, qint64 column);
// The refusal of the 0-based `index`th shared text as longer than a cell holds.
QString longSharedText(qsizetype index, const WorkbookReader::Limits &limits);

// Why a reader gave up: the file is no workbook of its kind (no reason),
// is damaged (a reason), or lies beyond the limits (a reason).
struct ReadFailure {
    enum class Kind { NoWorkbook, Damaged, BeyondLimits };
    Kind kind = Kind::NoWorkbook;
    QString reason;
    // A zip part stopped at a stretch between two tags longer than the
    // limits take; the reader that knows which cell or text it was in says so.
    bool longStretch = false;
};

// A number as the imports want it: whole numbers without ".0", others in
// their shortest round-trip form ("2.5").
QString numberText(double value);

// What a number format shows a number as.
enum class NumberKind { Number, Date, DateTime, Time };

// The kind of a custom format code: a date or time when it holds y, m, d, h
// or s outside quoted text, brackets and escaped characters.
NumberKind formatCodeKind(const QString &code);
// The kind of a built-in format id (14-22, 45-47 and the Chinese 27-36, 50-58).
NumberKind builtinFormatKind(int id);

// A serial day number as 'yyyy-MM-dd', 'yyyy-MM-dd hh:mm:ss' or 'hh:mm:ss';
// `date1904` picks the workbook's 1904 date system. Empty when the serial is
// out of any date's range.
QString serialText(double serial, NumberKind kind, bool date1904);

// The readers: the first worksheet's cells, or nullopt with `failure`
// saying why (the caller names the file).
std::optional<WorkbookReader> readXls(const QString &path, const WorkbookReader::Limits &limits,
                                      ReadFailure *failure);
std::optional<WorkbookReader> readXlsx(const QString &path, const WorkbookReader::Limits &limits,
                                       ReadFailure *failure);

} // namespace workbookparts
