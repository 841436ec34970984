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
    // Further grouping columns after `field`, in order (所属月份 after 所属部门).
    QStringList moreFields = {};
    // The name the measure's sum comes under; empty: the measure's own name.
    QString measureAs = {};
};

// "select [<f>](,[<more>]...),count(*) as <count>[,sum([<m>]) as <m>] from
// [<T>] [where [<d>]>=? and [<d>]<=?] group by [<f>](,[<more>]...)", in
// descending order of the first grouped value with Null last on both
// engines, ties in ascending order of the further columns (Null first).
// `groupField` is the name the first grouped column comes under: the column
// itself, or "分组值" when a measure has the same name (the values are read
// by position, the sums keep the name the grid expects).
struct FieldStatStatement {
    QString sql;
    QVariantList binds;
    QString groupField;
    // Every grouped column's name in the result, groupField first.
    QStringList groupFields;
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

// The chart points of a result: (label, value) per row, the label from
// column `labelColumn` and the value from `valueColumn` (by default the
// grouped value and the count), up to the first Null label, which gets no
// point. Repeated labels each keep their point.
QList<std::pair<QString, double>> fieldStatPoints(const FieldStatResult &result, int labelColumn = 0,
                                                  int valueColumn = 1);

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
    QString measureAs = {};    // the measure's sum comes under this name (金额); empty: its own

    // A grouping by several columns under 高级统计分析, charted by the values
    // of `label`.
    struct Combo {
        QString item;       // "按所属部门|所属月份"
        QStringList fields; // 所属部门, 所属月份
        QString label;      // 所属部门
    };
    QList<Combo> combos = {};  // first under 高级统计分析, before the cross-tab items
    // "用户自定义搭配" after the combinations: the columns picked in
    // TfrmfenxiJczdy from these candidates, charted by the first one; empty: none.
    QStringList comboPicker = {};

    // The chart pages, each charting the count or the measure; empty: the
    // bar, pie and line charts of the count.
    struct Chart {
        QString page;      // "统计次数"
        QString name;      // "Chart2"
        QString title;     // "次数统计"
        QString printItem; // "打印统计次数图"
        bool ofMeasure = false;
    };
    QList<Chart> charts = {};
    // After a run every column is fitted to its content and widened by this
    // many pixels; negative: the fixed widths 300, 70 and 100.
    int fitExtra = -1;
    // Without a report 打印报表 prints the grid with no page header of its own;
    // otherwise under the window's header.
    bool plainPrint = false;
};

// The five affairs modules: contracts, training, assessments, certificates
// and insurance.
const QList<FieldStatMember> &moduleStatMembers();
const FieldStatMember *moduleStatMember(const QString &window);
