#pragma once

#include "deprows.h"

#include <QList>
#include <QString>
#include <QVariantList>

class Db;
class SqlDialect;

// The establishment analysis: per department row its headcount
// ([部门设置].[分类号]) against the employees of its path and below, split by
// sex, with the number over and under establishment. Every employee counts,
// whatever the operator's scope.

// One row of [编制分析].
struct EstablishmentRow {
    QString path;     // 部门名称
    int staff = 0;    // 编制人数; no whole number in 分类号 counts as 0
    int actual = 0;   // 实际人数
    int male = 0;     // 男
    int female = 0;   // 女
    int over = 0;     // 超编人数: 实际人数 - 编制人数 when not below it
    int under = 0;    // 缺编人数: 编制人数 - 实际人数 when below it

    bool operator==(const EstablishmentRow &) const = default;
};

// The rows of `deps`, counted by one grouping query on [所属部门] and [性别]
// rolled up per department row. Throws DbError.
QList<EstablishmentRow> establishmentRows(Db &db, const QList<DepRow> &deps);
// The department rows (departmentRows) and their rows, read in one statement.
std::pair<QList<DepRow>, QList<EstablishmentRow>> establishmentStats(Db &db, bool expand);

// The scratch table [编制分析] and a row's values in its column order.
const ScratchTable &establishmentTable();
QVariantList establishmentValues(const EstablishmentRow &row);

// The establishment of exactly `path` per position, by 岗位名称; the path is
// the one bound value.
QString positionStaffSql();
// The employees of `path` and below per 职务 ("岗位名称", "实际人数"), the
// employees without 职务 in one group sorted first on both engines.
QString actualStaffSql(const SqlDialect &dialect, const QString &path);
