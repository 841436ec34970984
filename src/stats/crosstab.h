#pragma once

#include "deprows.h"
#include "scratchtable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Db;

// The cross-tab: rows (department rows or the values of a dictionary field)
// against the values of one category column, counted in one table. Every
// record counts, whatever the operator's department scope.

// The scratch table [统计分析高级] holds 字段1 to 字段20: no more category
// columns than these.
constexpr int kCrossTabColumns = 20;

struct CrossTabSpec {
    // "一级部门", "展开部门" (the department rows given to the run, as
    // departmentRows reads them) or a field whose values come from the
    // dictionary table named like it.
    QString rowField;
    // The category column of the counted table.
    QString colField;
    // The counted table.
    QString tabName = QStringLiteral("人事档案");
    // The archive's extras: 平均年龄 ("0.0") and 百分比 (whole, with "%").
    bool archive = true;
};

struct CrossTabRow {
    QString item;       // 项目名称
    QList<int> counts;  // 字段1.. in category order, one per column title
    int total = 0;      // 总人数: every record of the row
    QString average;    // 平均年龄 (archive)
    QString share;      // 百分比 (archive)

    bool operator==(const CrossTabRow &) const = default;
};

struct CrossTab {
    QStringList titles;  // the category values that got a column, at most 20
    QStringList leftOut; // the category values past the 20th, counted in 总人数 only
    QList<CrossTabRow> rows;
};

// The table the category values come from: 学历 for 第一学历 and 第二学历,
// 外语水平 for 外语水平1..3, else the table named like the column.
QString crossTabCategoryTable(const QString &colField);
// [年龄], [总工龄] and [本单位工龄] hold bands (bage to eage, both inclusive).
bool isBandTable(const QString &table);

// The run: row values in key order (department rows in the order written),
// a Null row value giving no row; category values in key order, bands by
// bage. One grouping query over the row key and the category (bands as one
// CASE sum each, so overlapping bands count a record twice); department rows
// roll up the per-path groups by the path boundary; values are matched
// exactly, never written into SQL. Throws DbError (a missing table names it).
// `deps` are the rows of a department view (none for a field).
CrossTab crossTab(Db &db, const CrossTabSpec &spec, const QList<DepRow> &deps, int employeeTotal);

// [统计分析高级] (项目名称, 字段1..字段20, 总人数, 平均年龄, 百分比) and a row's
// values in that order; unused 字段 columns and the module's extras stay Null.
const ScratchTable &crossTabTable();
QVariantList crossTabValues(const CrossTabRow &row, bool archive);

// The notice after a run with more than 20 category values.
QString crossTabLeftOutMessage(const QStringList &leftOut);
