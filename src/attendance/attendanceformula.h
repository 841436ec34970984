#pragma once

// Attendance formulas: an item's formula names other items, which stand for
// the numbered columns of the monthly sheet ([考勤管理].[考勤1] .. [考勤60]).
// The text as typed is kept in [考勤项目].[计算公式], the text with the names
// replaced in [公式]; what runs is always the grammar's re-emission of [公式].

#include "platform/expr/expr.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class Db;

namespace AttendanceFormula {

// The sheet has one column per item number, 考勤1 to 考勤60.
inline constexpr int kItemColumns = 60;

struct Item {
    int number = 0; // [序号]
    QString name;   // [考勤项目]
};

// Every item, by 序号: "select * from [考勤项目] order by [序号]". Throws DbError.
QList<Item> readItems(Db &db);

// What 保存 of an item stores in [公式] for its typed formula `typed`,
// translated inside the save's transaction over the items as they stand
// there, held until it ends (their rows read held, and a save of an item's
// name waits: distinctTextKey), never over the list the editor read when it
// opened; the item being saved counts as `own` (its [sid] `ownKey`, null for
// a new item) as it is about to be stored. Throws expr::ExprError with the
// grammar's message when the text no longer passes (a name another
// workstation renamed or deleted meanwhile), DbError.
QString translateHeld(Db &db, const QString &typed, const Item &own, const QVariant &ownKey);

// The sheet column an item number stands for, "考勤7".
QString columnOf(int number);

// 考勤1 .. 考勤60 stand for themselves; anything else is no sheet column.
std::optional<QString> resolveColumn(const QString &name);

// The grammar's options for an attendance formula; its messages name the
// formula by its item ("公式【迟到】"), or as "考勤公式" without one.
expr::Options options(const QString &itemName = {});

// The typed text with every item name replaced by its column (考勤<序号>):
// one pass, the longest name at each place, quoted text untouched.
QString translateFormula(const QString &text, const QList<Item> &items);

// The SQL a translated formula runs as. Throws expr::ExprError.
QString emitted(const QString &translated, const QString &itemName = {});

// The item names as the grammar translates them: (name, 考勤<序号>).
expr::NameTokens nameTokens(const QList<Item> &items);

// Checks a typed formula as the database would run it, in
// "update [考勤管理] set [测试]=<SQL> where [编号]=0", which changes no row:
// empty when it passes, else the grammar's message (pointing into the typed
// text) or the database's. The translated text is left in `translated`.
QString problem(Db &db, const QString &typed, const QList<Item> &items, const QString &itemName = {},
                QString *translated = nullptr);

} // namespace AttendanceFormula
