#pragma once

#include "frame/records/monthtable.h"

#include <QList>
#include <QString>

#include <optional>

class Db;

// The attendance months. A month is the set of rows of [考勤管理] whose
// [所属月份] is its 'yyyy-mm' key; there is no table of months. Its lock is
// the [锁定] value of those rows.
namespace AttendanceMonths {

using Listed = MonthListing;

// The months of [考勤管理].
const MonthTable &table();

// The months, newest first, a locked line before an unlocked one of the same
// month; a row without a lock value counts as unlocked. Every month of the
// table, whatever the operator's scope.
QList<Listed> list(Db &db);

// Creates `month` for the employees of [人事档案] within `scope` (see
// scopeCondition), in [编号] order, with their identity columns copied,
// every item column 0 and unlocked, as one change. Nothing is written when
// the month has a row already (whoever wrote it): nullopt. Otherwise the
// number of rows written; 0 for a scope without employees, whose month then
// does not exist. A month created tells `passedBy` (when given) whom it left
// out, as 人事刷新 names them (AttendanceSheet::refreshPassedBy), read in the
// same change.
std::optional<int> create(Db &db, const QString &month, const QString &scope, QString *passedBy = nullptr);

// Deletes every row of the month, locked or not, whatever the operator's
// scope; the daily records of the month stay. Returns the rows deleted.
int remove(Db &db, const QString &month);

// Locks or unlocks every row of the month; returns the rows set.
int lock(Db &db, const QString &month);
int unlock(Db &db, const QString &month);

} // namespace AttendanceMonths
