#pragma once

// 接口数据 of the salary sheet without a window: every item of the open set
// tied to a system interface ([工资帐套项目].[系统接口]) is filled for the
// set's rows of one month from its source, as the items run one after the
// other in 序号 order would leave them: 基本工资 from the archive; the month's
// piece-rate, time-rate and commission wages, rewards (signed) and
// penalties (as positive amounts), summed per employee; the month's
// assessment score (the employee's row with the highest 编号); the personal
// contributions of every row of an insurance type in force, whatever its
// month; the days of the month; the working days and the probation days
// around a confirmation ([员工转正].[转正时间]) in the month. An employee
// without a source row keeps the column's value. The month's rows are
// written once, by one UPDATE of every interface column from every source;
// the day counts around confirmations pass through the scratch rows of
// [工资临时表] that carry the operator's name (so runs of two operators
// never meet), cleared again. The scope plays no part. Only the amounts of
// the employees with a row of the set in the month are gathered, inside the
// run's transaction: another employee's amount, whatever it is, neither
// reaches nor refuses the run. Every amount is taken as the scratch column
// would keep it and stored as the item's column keeps it, rounded half away
// from zero to their decimals on both engines; an amount beyond what they
// hold refuses the run, naming the item and an employee of the set, with
// nothing written.

#include "frame/records/passedby.h"

#include <QDate>
#include <QString>

class Db;

namespace SalaryInterface {

// The days of the month `mm` ("01".."12") of `year` as text; "29" for any
// other month text.
QString getMonthDay(int year, const QString &mm);

// Which weekdays a day count takes, by the interface's suffix.
enum class Week { NoSunday, NoSaturday, Weekdays, EveryDay };

// The days from `from` to `to`, both included, whose weekday the count takes.
int countDays(const QDate &from, const QDate &to, Week week);

// Fills the interface items of `set` in `month` ('yyyy-mm') for the
// operator `operatorName`, in a Transaction of its own. Throws DbError;
// then nothing stays. An amount out of range throws DbError with the
// message "取得工资接口数据失败，没有保存任何数据：工资项目【计件】（计件工资）
// 员工【0001】的金额超出允许的范围（整数部分最多13位）。", the same on both engines.
void run(Db &db, const QString &set, const QString &month, const QString &operatorName);

// What the operator is asked before 接口数据 of `set`'s `month` when the set
// has interface items and members of the set have no row in the month
// (they joined after it was made): the first few of those 人事刷新 of the
// operator's `scope` adds (by number and name) and their count, how many
// others there are (in departments outside the scope, or without one) and
// who adds them. With some the scope adds it offers 人事刷新
// (SalarySheet::addJoiners) first: 是 refreshes and fetches, 否 fetches
// without them, 取消 does nothing; else it asks whether to fetch. Empty when
// there is nothing to ask. Throws DbError.
PassedByQuestion missingRowsQuestion(Db &db, const QString &set, const QString &month, const QString &scope);

} // namespace SalaryInterface
