#pragma once

#include "scratchtable.h"

#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <QVariant>

// The two department views of the statistics windows, as their items and
// the title of their first grid column name them.
inline const QString kFirstLevelView = QStringLiteral("一级部门");
inline const QString kExpandedView = QStringLiteral("展开部门");

class DepartmentTable;

// The department rows every per-department statistic starts from: the
// departments below the root as paths "<root>\<name>[\<name>...]", with the
// establishment headcount copied from [部门设置].[分类号].
struct DepRow {
    QString path;
    QVariant staff; // 编制人数: [分类号] as a whole number, Null when it is none

    bool operator==(const DepRow &) const = default;
};

// How many times `sub` occurs in `s`, counting no further than 2.
int getCishu(const QString &sub, const QString &s);

// The department rows, read from [部门设置] in one query: the root's children
// in sibling order ([顺序号], then [ID]) when `expand` is false; with
// `expand` every department below the root, each followed by its whole
// subtree before its next sibling. No root department: no rows.
QList<DepRow> departmentRows(Db &db, bool expand);
// The department rows and the rows of `grouping`, read in one statement: one
// round trip on the server instead of two.
std::pair<QList<DepRow>, QList<QVariantList>> departmentRowsWith(Db &db, bool expand, const Db::ReadPart &grouping);

// The scratch table [部门名] (部门名, 编制人数).
const ScratchTable &depNameTable();

// The rows of [部门名] for `rows`, in their order.
QList<QVariantList> depNameValues(const QList<DepRow> &rows);

// Refills the operator's rows of [部门名] with departmentRows() and returns
// them; throws DbError. A statistic that writes rows of its own puts the
// department rows into its run (depNameValues) instead.
QList<DepRow> getDep(Db &db, const QString &opr, bool expand);
// Appends to `rows` every department below `parentId` (whose path is
// `path`), depth first.
void AddData(const DepartmentTable &deps, int parentId, const QString &path, QList<DepRow> &rows);
