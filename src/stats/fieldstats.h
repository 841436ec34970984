#pragma once

#include "deprows.h"

#include <QList>
#include <QString>

class Db;

// The archive's counts per value of one field, split by sex, with shares and
// average ages: the rows of [统计分析]. Every employee of [人事档案] counts;
// no department scope applies.

// The employee total and the total average age, "0.0" ("0" with no age).
struct ArchiveTotals {
    int total = 0;
    QString average = QStringLiteral("0");
};
ArchiveTotals archiveTotals(Db &db);

// One row of [统计分析].
struct FieldStatRow {
    QString item;       // 项目名称
    int male = 0;       // 男
    int female = 0;     // 女
    int total = 0;      // 总人数
    QString maleRatio;  // 男比例
    QString femaleRatio;// 女比例
    QString maleAvg;    // 男平均
    QString femaleAvg;  // 女平均
    QString avg;        // 平均年龄
    QString share;      // 百分比

    bool operator==(const FieldStatRow &) const = default;
};

// What a simple item of the analysis tree counts by.
struct FieldItem {
    enum class Kind { FirstLevel, Expanded, Field };
    Kind kind = Kind::Field;
    QString column;     // the [人事档案] column of a field item
    QString type;       // 文本, 数字 or 日期

    // "一级部门", "展开部门", or the field whose [人事档案界面].[标题名] is
    // `item`; throws DbError when the item names no field of [人事档案].
    static FieldItem lookup(Db &db, const QString &item);
};

// The rows of a field item: one per distinct value, in descending order
// (numbers and dates by value, texts by code point), employees without a
// value counting in no row. One grouping query.
QList<FieldStatRow> fieldStatRows(Db &db, const FieldItem &item, int employeeTotal);

// The rows of department rows: each counts the employees whose [所属部门] is
// its path or lies below it, rolled up from one grouping query per path.
QList<FieldStatRow> departmentStatRows(Db &db, const QList<DepRow> &deps, int employeeTotal);
// The department rows (departmentRows) and their rows as departmentStatRows
// counts them, read in one statement.
struct DepartmentStats {
    QList<DepRow> deps;
    QList<FieldStatRow> rows;
};
DepartmentStats departmentStats(Db &db, bool expand, int employeeTotal);

// The scratch table [统计分析] and a row's values in its column order.
const ScratchTable &statTable();
QVariantList statValues(const FieldStatRow &row);
