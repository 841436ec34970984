#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Pieces shared by the .xls and .xlsx readers; not part of the reader's
// interface.
namespace workbookparts {

// Cells as they are read, placed by their 0-based row and column; the
// readers only place non-empty texts, so formatted but empty cells far out
// cost nothing.
class SheetCells {
public:
    void put(int row, int column, const QString &text);
    QList<QStringList> rows() const { return m_rows; }

private:
    QList<QStringList> m_rows;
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

// The readers: the first worksheet's cells, or nullopt with `error` holding
// the reason (the caller names the file).
std::optional<QList<QStringList>> readXls(const QString &path, QString *error);
std::optional<QList<QStringList>> readXlsx(const QString &path, QString *error);

} // namespace workbookparts
