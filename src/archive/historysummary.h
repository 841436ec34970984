#pragma once

#include <QString>

class Db;

// The summaries of the personal-history tables: all rows of one employee in
// [社会关系], [工作经历], [学习经历] or [奖励处分] turned into one text and kept in
// the archive's memo of the same name ([人事档案].[社会关系], ...). The memo
// is derived: it is always rewritten whole from the table.
namespace HistorySummary {

// Whether `table` is one of the four summed-up tables.
bool isSummarised(const QString &table);

// The summary of an employee's rows, in [编号] order: one line per row,
// each ended by a carriage return alone (no line feed); '' when the employee
// has no rows. An empty value (Null) gives an empty text, required ones too.
// Throws DbError.
QString text(Db &db, const QString &table, const QString &employeeNumber);

// Rebuilds and stores the summary of `employeeNumber` for `table`
// (upSummary), holding his archive row before it reads his rows, within the
// caller's transaction if there is one; a table that is not summed up
// changes nothing. Throws DbError.
void rebuild(Db &db, const QString &table, const QString &employeeNumber);

} // namespace HistorySummary
