#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

class Db;
class SqlDialect;

// The counts of a table's rows per value of one column, shown as they come
// from one grouping query: the simple statistics of the affairs modules and
// the leaver analysis. Every row counts; no department scope applies.

// One grouping: the table, the grouped column, the count's name, an optional
// summed measure, and an optional date column limited to a bound range
// (both ends inclusive).
struct FieldStatQuery {
    QString table;
    QString field;
    QString countField = QStringLiteral("数量");
    QString measure = {};
    QString rangeColumn = {};
    QDate from = {};
    QDate to = {};
};

// "select [<f>],count(*) as <count>[,sum([<m>]) as <m>] from [<T>]
// [where [<d>]>=? and [<d>]<=?] group by [<f>]", in descending order of the
// grouped value with Null last on both engines. `groupField` is the name the
// grouped column comes under: the column itself, or "分组值" when a measure
// has the same name (the values are read by position, the sums keep the name
// the grid expects).
struct FieldStatStatement {
    QString sql;
    QVariantList binds;
    QString groupField;
};
// Throws DbError when a name is not a plain column name.
FieldStatStatement fieldStatStatement(const FieldStatQuery &query, const SqlDialect &dialect);

// The rows of a grouping, each [group value, count(, measure)].
struct FieldStatResult {
    QStringList fields;
    QList<QVariantList> rows;
};
FieldStatResult runFieldStat(Db &db, const FieldStatStatement &statement);

// A grouped value as a chart label: dates 'yyyy-MM-dd', numbers in plain
// decimal form, texts as they are; a Null value has no label (nullopt).
std::optional<QString> fieldStatLabel(const QVariant &value);

// The chart points of a result: (label, count) per row up to the first Null
// value, which gets no point.
QList<std::pair<QString, double>> fieldStatPoints(const FieldStatResult &result);

// What one statistics window of this kind counts and offers.
struct FieldStatMember {
    QString window;            // registry name, objectName "frm" + the rest
    QString caption;
    QString table;
    QString countField = QStringLiteral("数量");
    QStringList titles = {};   // grid titles after column 0
    QString measure = {};      // summed beside the count (培训费用)
    QString firstTitle = {};   // column 0's title before the first run
    QString simpleRoot = QStringLiteral("简单统计分析");
    QStringList simple = {};   // children of simpleRoot, in order
    QStringList crossItems = {};    // "按一级部门|<column>" / "按展开部门|<column>", in order
    QStringList pickerColumns = {}; // the picker's category columns
    QString report = {};       // template base name printed by 打印报表; empty: the grid print
    QString printHeader = {};
    QString rangeColumn = {};  // the date column of a range (the leavers)
};

// The five affairs modules: contracts, training, assessments, certificates
// and insurance.
const QList<FieldStatMember> &moduleStatMembers();
const FieldStatMember *moduleStatMember(const QString &window);
