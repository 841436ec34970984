#pragma once

// Setting fields of many employees at once: the assignments the batch modify
// builder TfrmUpdate collects, their SET text, the checks a value passes when
// it is added, and the UPDATE of [人事档案] that carries the values bound.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Db;

namespace BatchModify {

enum class Kind { Text, Number, Date };

// One assignment of the pending list.
struct Assignment {
    QString title;  // 字段名称: the field as the operator chose it
    QString column; // the [人事档案] column it names
    Kind kind = Kind::Text;
    // Text as typed; a number as typed (without surrounding blanks); a date
    // as 'yyyy-mm-dd'.
    QString value;

    bool operator==(const Assignment &) const = default;
};

// The builder's three field lists: the 标题名 of the [人事档案界面] rows with
// 查询依据 of the types 文本 (never the row whose 列名 is 编号, so that the
// employee number is never changed in a batch), 数字 and 日期, in [编号]
// order.
struct Fields {
    QStringList text;
    QStringList number;
    QStringList date;
};
Fields fieldLists(Db &db);

// The column of a title picked in a field list (looked up trimmed in
// [人事档案界面]), or nullopt when no row has that title or its 列名 is not a
// column of [人事档案].
std::optional<QString> columnOfTitle(Db &db, const QString &title);

// Why the value cannot be assigned, naming the field by its title:
//   "【基本工资】必须输入数字！"               a number that is not one
//   "【姓名】的内容超过 50 个字符，不能保存！" a text longer than its column
//   "【姓名】含有不能保存的控制字符！"
//   "【调入时间】不是正确的日期！"
// nullopt when it can. An empty value is the caller's to refuse.
std::optional<QString> valueProblem(const Assignment &assignment);

// The assignment as the pending list's sql column shows it, the column
// without brackets: 性别='男' (the text quoted by the literal helper),
// 基本工资=3000, 调入时间='2008-01-01' (the date between two dateQuote).
QString setItem(const Assignment &assignment, const QString &dateQuote);
// The items joined by "," in list order: 性别='男',基本工资=3000.
QString setList(const QList<Assignment> &assignments, const QString &dateQuote);

// Runs "update [人事档案] set [c1]=?,[c2]=?,... " + where, the values bound
// (numbers as doubles, dates as 'yyyy-mm-dd' text, an empty number or date
// as Null), in one transaction, and returns the number of rows changed. A
// field assigned more than once takes its last value in list order. The
// where clause is the caller's: whereDep(depRight), or the archive query
// builder's lastWhere. A column that is not one of [人事档案] (or is 编号), a
// value with a valueProblem, or an empty where clause throws DbError before
// any statement runs; a refusal of the database throws DbError and changes
// nothing. A 所属部门 assigned must be a department within the operator's
// `scope`, checked inside the update's transaction as the record form checks
// it (requireDepartmentInScope): else RowRefused and nothing changes. No
// assignments change nothing.
int apply(Db &db, const QList<Assignment> &assignments, const QString &where, const QString &scope);

} // namespace BatchModify
