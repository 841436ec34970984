#pragma once

// 读取数据 of the salary sheet: item values copied into the rows of one
// salary set's month from another month of the same set, or from one item of
// another set's month. Rows are matched by 员工编号: an employee without a
// row in the month copied into is skipped, and a row of that month without a
// source row keeps its values. When an employee has several source rows, the
// one with the highest [编号] counts. A row of an employee the archive holds
// outside the operator's scope is not written. Each copy is one UPDATE in a
// transaction of its own (nested in the caller's when there is one), so a
// refused row leaves the month as it was.

#include <QList>
#include <QString>
#include <QStringList>

class Db;

namespace SalaryCopy {

// Whether `column` names an item column of [工资管理] (工资1 .. 工资60).
bool isItemColumn(const QString &column);

// The columns `columns` (each 工资<序号>) of `set`'s rows of `month` take the
// values of the same columns in `set`'s rows of `sourceMonth`. Returns the
// rows changed; no column changes nothing. Throws DbError (also for a column
// that is not an item column, before any SQL runs).
int fromMonth(Db &db, const QString &scope, const QString &set, const QString &sourceMonth, const QString &month, const QStringList &columns);

// `targetColumn` of `set`'s rows of `month` takes the value of `sourceColumn`
// in `sourceSet`'s rows of `sourceMonth`. Returns the rows changed. Throws
// DbError (also for a column that is not an item column).
int fromSet(Db &db, const QString &scope, const QString &sourceSet, const QString &sourceMonth, const QString &sourceColumn, const QString &set,
            const QString &month, const QString &targetColumn);

// An item of a set as the 读取数据 dialogs showed it: its name and the
// column it was shown with (工资<序号>).
struct ShownItem {
    QString name;
    QString column;
};

// Inside the copy's transaction, before it writes: each of `items` is
// still an item of `set` at its column, its row held until the commit (a
// change of the item waits for the copy). An item another workstation
// renamed, renumbered or deleted since the dialog listed it refuses the copy
// (RowRefused): "工资帐套【<set>】的工资项目【<name>】已被修改或删除，没有读取
// 任何数据，请重新打开【读取数据】选择。" The copy never writes a column the
// operator did not choose by its item.
void requireItems(Db &db, const QString &set, const QList<ShownItem> &items);

// What 读取数据 says after it is done about the rows of `set`'s `month` it
// did not write for `scope` though `sourceSet`'s `sourceMonth` has a row of
// their employee: a line each for those the archive holds outside the scope
// and those it holds without a department, naming the first few and how
// many; empty when there are none. Throws DbError.
QString passedBy(Db &db, const QString &scope, const QString &sourceSet, const QString &sourceMonth, const QString &set,
                 const QString &month);

} // namespace SalaryCopy
