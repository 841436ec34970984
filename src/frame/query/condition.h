#pragma once

// The condition rows of the query builders and the SQL they make, without
// windows: one row per field, operator and value (`CondRow`), the rows
// joined in the operator's order (`showIf`), the sort entries, and the
// finished where clause with the operator's department scope.

#include "platform/expr/expr.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

enum class FieldKind { Text, Number, Date };

// How a text field compares its value.
enum class DepartmentRule {
    None, // an ordinary text column (主办部门 and 举办部门 too: compared whole)
    Path, // a department path (所属部门, 新部门 ...): the department and everything below it
};

// One row of the condition list ListView1.
struct CondRow {
    QString field; // 查询字段: the field as the operator chose it (title or column)
    QString op;    // 查询方法: "=", "<>", "模糊匹配", ">", ">=", "<", "<="
    QString value; // 查询内容: as entered; a date as 'yyyy-mm-dd'
    QString join;  // 并且或者: "并且" or "或者", how this row joins the next
    QString sql;   // the row's SQL fragment
};

// One entry of the sort list.
struct SortEntry {
    QString column;
    bool descending = false;
};

namespace cond {

extern const QString kAnd;      // "并且"
extern const QString kOr;       // "或者"
extern const QString kLike;     // "模糊匹配"
extern const QString kAscending;  // "升序"
extern const QString kDescending; // "降序"

QStringList textOperators();   // "=", "<>", "模糊匹配"
QStringList numberOperators(); // "=", "<>", ">", ">=", "<", "<="

// A column as the fragments write it: bare when it is a plain name (性别),
// in brackets otherwise.
QString columnRef(const QString &column);

// The fragment of a text condition; the value is quoted by the literal
// helper. = and <> compare the value; 模糊匹配 is like '%v%'. A department
// path column under = covers the department and everything below it
// ("(c='v' or left(c,n)='v\')"), under <> everything else; 模糊匹配 looks
// for the text anywhere in the path.
QString textFragment(const QString &column, const QString &op, const QString &value, DepartmentRule rule);
// A number condition: c + o + v; the value must be a number (isNumber).
QString numberFragment(const QString &column, const QString &op, const QString &value);
// A date condition: c + o + 'yyyy-mm-dd'.
QString dateFragment(const QString &column, const QString &op, const QDate &date);

// Whether a typed value is a number the fragments may carry: digits with at
// most one decimal point, an optional leading minus.
bool isNumber(const QString &value);

// showIf: r1.sql + j1 + r2.sql + ... + rk.sql, ji " and " for 并且 and " or "
// otherwise; the last row's join is not used; no parentheses are added.
QString joinRows(const QList<CondRow> &rows);

// The sort list as ListBox1 shows it: "出生日期", ",编号 desc".
QStringList sortDisplay(const QList<SortEntry> &entries);
// " order by [出生日期],[编号] desc", or empty for no entries.
QString orderBy(const QList<SortEntry> &entries);

// The grammar's options for a condition over the given columns (any name
// when `columns` is empty); names are matched without regard to ASCII case
// and stand for the column as listed.
expr::Options conditionOptions(const QStringList &columns);

// The where clause of the archive and module builders: the operator's
// condition checked and re-emitted by the grammar, in parentheses, and the
// operator's department scope ANDed outside it (decisions 11 and 12):
//   where (<condition>) and ([所属部门]='S' or left([所属部门],N)='S\')
// Throws expr::ExprError when the grammar refuses the condition.
QString scopedWhere(const QString &condition, const QString &depRight, const expr::Options &options);

// The bare condition of the recruitment builder, in parentheses, without
// "where" and without scope. Throws expr::ExprError.
QString bareCondition(const QString &condition, const expr::Options &options);

} // namespace cond
