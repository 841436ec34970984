#pragma once

#include "platform/db/recordset.h"

#include <QList>
#include <QString>

#include <functional>

class Db;

// Deleting employees with their rows in the linked tables (EmployeeDeleteTables).
namespace EmployeeDelete {

// Told before each employee of a batch: how many are done, of how many.
using Progress = std::function<void(int done, int total)>;

// deleteElse: the employee's rows of the 17 linked tables, by [员工编号], in
// their order, in one transaction; [职称评定] and the salary tables keep
// theirs. Throws DbError, every table as it was.
void deleteLinked(Db &db, const QString &number);

// 单个删除: the current employee row of `archive`, and the history line
// "【删除员工】" once the row is gone, as one change. Throws DbError with the
// archive as it was.
void deleteCurrent(RecordSet &archive, const std::function<void()> &writeHistory);

// 批量删除: every marked employee of `archive` (marks of rows already gone
// and repeated marks are passed over), with the linked rows first, all in
// one transaction: the linked rows of all of them table by table in the
// order of the tables, then the employee rows, a statement per slice of
// numbers rather than per employee. Throws DbError with every table and the
// archive as they were.
void deleteMarked(RecordSet &archive, const QList<RecordSet::Bookmark> &marks, const Progress &progress = {});

} // namespace EmployeeDelete
