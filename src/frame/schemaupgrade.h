#pragma once

#include "platform/db/schema.h"

#include <QList>
#include <QString>

class Db;

// The columns and indexes that later versions of the program added to the
// schema, which 升级软件 adds to an older database. Plain database logic,
// shared by the menu command and by the schema tool's join, which accepts a
// database that lacks only these.

// A column that later versions of the program added to a table.
struct UpgradeColumn {
    QString table;
    QString column;
    bool operator==(const UpgradeColumn &) const = default;
};

// The columns the upgrade adds, in its order: [证照管理].[image]; [管理员]
// [一级部门], [打印导出]; [拼音] of [人事档案], [员工复职] and [员工离职];
// [部门设置] [宽度], [高度], [颜色], [形状], [顺序号], [部门文档].
const QList<UpgradeColumn> &upgradeColumns();

// Those of upgradeColumns() the database lacks, found by checkDatabase
// against the shipped schema. A table the database does not have at all is
// left out: the upgrade adds columns, it creates no tables.
QList<UpgradeColumn> missingUpgradeColumns(Db &db);

// The indexes on [所属月份] alone that older databases have on [考勤管理],
// [计件工资档案], [计时工资档案], [提成工资档案] and [考核管理], named as the
// schema names indexes: the (month, employee) index of each of these tables
// serves every lookup by month as well, so the old one only costs writes.
const QList<IndexDef> &replacedIndexes();

// Adds every missing column on its own, typed per engine as the shipped
// schema types it, then sets a Null [部门设置].[顺序号] to 1 (whenever that
// column exists), creates the indexes of the shipped schema the database
// lacks and drops the replaced indexes whose tables have their (month,
// employee) index now, all in one transaction. Returns the columns it added.
// Throws DbError with the database's message and then changes nothing.
QList<UpgradeColumn> upgradeSchemaColumns(Db &db);
