#pragma once

// 工资计算 without a window: every formula of a salary set evaluated over
// the set's rows of one month, set-based, the income tax looked up in the
// brackets of [个人所得税].
//
// The run, in the order the statements take effect:
//   pass 1  every formula row of every item except the tax item, items in
//           序号 order, an item's rows in [sid] order;
//   tax     the tax item's column from its first formula row's value minus
//           the threshold, through the brackets in ascending order;
//   pass 2  the formula rows that read the tax column;
//   pass 3  every formula row again, as pass 1.
// An item whose 序号 lies outside 1..60 has no column and takes no part.
// In passes 2 and 3 a formula row none of whose inputs (the columns its
// formula and condition read, and its own item's column) was written since
// it last ran is left out: it would write the values it wrote then. A row
// that reads its own column always runs.
// The whole run is one UPDATE that writes each row of the month it changes
// once (a row it leaves as it was is not written at all): every
// step's value is computed once in a derived table from the values the steps
// before it left, a row's condition and the tables it reads choosing where
// it takes effect (elsewhere the value before it stays), so the statement
// gives exactly what running the rows one by one gives.

#include "platform/expr/formularefused.h"
#include "salary/setup/salaryformula.h"

#include <QList>
#include <QString>
#include <QStringList>

class Db;

namespace SalaryCalculation {

// An income-tax bracket as [个人所得税] holds it: amounts in yuan, the rate
// in percent.
struct Bracket {
    double from = 0;
    double to = 0;
    double rate = 0;
    double deduction = 0;
};

// A number as an SQL literal, as the literal helper's sqlNumber writes it.
QString numberLiteral(double value);

// The threshold text as a number: "0" when it is no number.
double thresholdValue(const QString &threshold);

// The value of the tax column `column` (a qualified column, "[工资管理].[工资6]")
// for the taxable amount `taxable` (an SQL expression): what running
//   column=0 where taxable<=0
// and then, for each bracket of `brackets` in the order given (ascending),
//   column=round(taxable*rate/100-deduction, decimals) where from<taxable<=to
// (the last bracket without its upper bound) gives, as one expression; a row
// none of them selects keeps its value.
QString taxValue(const QString &taxable, const QString &column, const QList<Bracket> &brackets, int decimals);

// The statement of 工资计算 of `set`, to run with the set and the month
// bound as ? and ?; empty when the set has no formula rows. Reads the items,
// formula rows and brackets; throws expr::FormulaRefused naming the item of a
// stored formula row the grammar refuses, DbError for a database failure.
QString statement(Db &db, const QString &set, const QString &threshold);

// What the operator is asked before 工资计算 of `set`'s `month` when a
// formula of the set reads attendance items and members of the month have no
// row in that month's attendance sheet (employees who joined after it was
// made): the first few of those the attendance sheet's 人事刷新 of the
// operator's `scope` adds (by number and name) and their count, with how to
// add them (考勤 → 人事刷新); how many others there are, and who adds them
// (the operators of their departments); that their attendance items count
// as 0. Empty when there is nothing to say. Throws like run().
QString missingAttendanceQuestion(Db &db, const QString &set, const QString &month, const QString &scope);

// 工资计算 of `set`'s `month` with the tax threshold text `threshold` ("0"
// when unreadable; a text that is not a number counts as 0). A member
// without a row in the month's attendance sheet reads every attendance item
// as 0 (see missingAttendanceQuestion). Runs in a
// Transaction of its own (it nests inside the caller's). Throws
// expr::FormulaRefused naming the item before anything is written when a
// stored formula row is refused by the grammar; DbError for a database
// failure (nothing stays).
void run(Db &db, const QString &set, const QString &month, const QString &threshold);

// Inside the run's transaction: the tax threshold [系统信息].[起征额] as
// stored now, as text ("0" when Null or when there is no settings row), the
// settings row held until the commit, so that the sheet's 工资计算 takes a
// threshold another workstation saved after the sheet was shown, and a
// threshold saved during the run waits for it.
QString storedThreshold(Db &db);

} // namespace SalaryCalculation
