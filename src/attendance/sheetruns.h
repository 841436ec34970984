#pragma once

// The month-wide runs of the monthly attendance sheet [考勤管理], without a
// window: the summary of the daily records into the entered items (数据汇总),
// the evaluation of the computed items (考勤计算), zeroing (数据清零) and the
// personnel refresh (人事刷新). Each run writes in a Transaction of its own,
// which nests inside one the caller holds, so a failure leaves the month as
// it was. Failures throw DbError with the database's message; nothing is
// shown.

#include "frame/records/passedby.h"
#include "platform/expr/formularefused.h"

#include <QString>

class Db;

namespace AttendanceSheet {

using FormulaRefused = expr::FormulaRefused;

// Whether the month is locked: any of its rows has [锁定] true, as the
// database holds it now.
bool monthLocked(Db &db, const QString &month);

// 数据汇总: one UPDATE sets the column of every entered item (项目类型
// '平时录入项目', 序号 1..60) to the sum of [项目数值] of the month's daily
// records of that employee and item whose [所属部门] lies in `scope`. A
// column changes only for employees with such a record of that item; a sum
// of Null values gives 0. Records naming no entered item are left out.
// Each sum is stored as the column keeps it, rounded half away from zero to
// its decimals on both engines. A sum beyond what the column holds refuses
// the run with nothing written, throwing DbError with the same message on
// both engines: "考勤数据汇总失败，没有保存任何数据：考勤项目【事假】
// 员工【0001】的汇总结果超出允许的范围（整数部分最多15位）。"
void summarise(Db &db, const QString &month, const QString &scope);

// What the operator is asked before 数据汇总 of `month` for `scope` when
// employees have daily records the summary would sum (an entered item's, in
// the scope) but no row in the month: the first few of those 人事刷新 of the
// scope adds (by number and name) and their count, how many others there
// are (outside the scope now, or without a department) and who adds them.
// With some the scope adds, it offers 人事刷新 (addJoiners) first: 是
// refreshes and sums, 否 sums without them, 取消 does nothing; else it asks
// whether to sum. Employees no longer in the archive are not asked about
// (人事刷新 took them out). Empty when there is nothing to ask. Throws DbError.
PassedByQuestion summaryQuestion(Db &db, const QString &month, const QString &scope);

// 考勤计算: the computed items (项目类型 '自动计算项目', 序号 1..60, a formula)
// in 序号 order over every row of the month, whatever the scope. Every
// formula is read by the grammar before anything runs (FormulaRefused); an
// item sees the new value of every item before it. The run is one UPDATE,
// or a few where items read each other's values in a chain longer than one
// statement of the local file can nest; nothing stays of a failed run.
void compute(Db &db, const QString &month);

// 数据清零: 考勤1 .. 考勤60 set to 0 in every row of the month.
void zero(Db &db, const QString &month);

// Removes the month's rows in `scope` ([考勤管理].[所属部门]) whose
// [员工编号] has no row in [人事档案]; employees still employed keep their
// rows wherever they are.
void removeLeavers(Db &db, const QString &month, const QString &scope);

// Adds a row for each employee of [人事档案] in `scope` without a row in the
// month, in [编号] order: identity copied, 考勤1 .. 考勤60 0, unlocked.
void addJoiners(Db &db, const QString &month, const QString &scope);

// What 人事刷新 (or the month's creation, `added` alone) says after it is
// done about whom it passed by for `scope`, a line each kind, naming the
// first few and how many: with `added`, the employees of [人事档案] still
// without a row in the month, outside the scope or without a department;
// with `removed`, the leavers whose rows it kept, outside the scope or
// without a department. Empty when it passed nobody by. Throws DbError.
QString refreshPassedBy(Db &db, const QString &month, const QString &scope, bool removed, bool added);

} // namespace AttendanceSheet
