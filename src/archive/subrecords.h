#pragma once

#include "frame/records/fieldvalues.h"
#include "frame/shell/modules.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

// The employee's rows in the twelve employee-linked tables that the last
// pages of the record form show: which page shows which table through which
// module window, the query of a page, and the values a row added from the
// form starts with. Plain logic, no windows.
namespace SubRecords {

// One history page of the record form.
struct Page {
    QString title;       // the tab's text, "社会关系"
    QString table;       // "社会关系"
    QString window;      // the module's list window, "TfrmShgx"
    QString addCaption;  // the add form's caption when adding, "添加社会关系"
    QString editCaption; // ... and when changing a row, "修改社会关系"
    // A personnel-affairs table: its rows carry the job columns too.
    bool affairs = false;
    // The module's rights: the page's add, change and delete need its 管理
    // right, its rows one of the two (showsRows).
    ModuleRights rights = {};
};

// The twelve pages in tab order.
const QList<Page> &pages();
// The page with that tab text; nullptr for the other pages of the form.
const Page *pageTitled(const QString &title);
// The page of the module table `table`; nullptr for a table of no page.
const Page *pageOfTable(const QString &table);

// Whether the operator sees the page's rows, wherever they are listed: the
// record form's page and the archive window's lower tab of the same title.
// He does with the module's 管理 right or its 查询 right; without either
// the page stays in place and lists no rows (noRowsSql).
bool showsRows(const OperatorState &op, const Page &page);

// The identity of the employee as typed in the record form.
struct Identity {
    QString number;     // 编号
    QString name;       // 姓名
    QString department; // 所属部门
    QString duty;       // 职务
    QString rank;       // 职称
    QString trade;      // 工种
    QString level;      // 等级
    QString idNumber;   // 身份证号
};

// The columns a page sets itself on a new row, after the identity: the
// starting values of the table's module (`starting`, by table name) for
// `today`; a transfer first takes the archive row's base pay `baseSalary` as
// its 原基本工资. Tables without starting values give none.
FieldValues pageDefaults(const QString &table, const QDate &today, const QVariant &baseSalary,
                         const StartingValuesByTable &starting);

// Every column of a row added from the record form, in the order it is
// set: 员工编号, 员工姓名, then 所属部门 (a transfer: 原部门), then on the
// personnel-affairs tables the job columns (a transfer: 原职务 only), then
// the page's defaults.
FieldValues newRowValues(const Page &page, const Identity &who, const QDate &today, const QVariant &baseSalary,
                         const StartingValuesByTable &starting);

// The employee's rows of a table within the operator's `scope`, the number
// bound: an employee the archive holds by his department there, any other
// number by the rows' own department.
QString employeeRowsSql(const QString &table, const QString &scope);
// A query of no rows, for a list that a row is appended to.
QString emptyListSql(const QString &table);
// A query of the table's columns and no row at all, for a page whose rows
// the operator may not see.
QString noRowsSql(const QString &table);
// The one row with the key [编号].
QString rowByKeySql(const QString &table, qint64 key);

} // namespace SubRecords
