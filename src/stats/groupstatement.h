#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class Db;
class SqlDialect;

// One aggregated column of a grouped statistic: the sum or the average
// (rounded to two decimals) of a source column, captioned by its item.
struct StatAggregate {
    enum class Kind { Sum, Average };
    QString column;  // "工资2"
    QString caption; // the item's name, "岗位工资"
    Kind kind = Kind::Sum;
};

// What a grouped statistic selects: the source rows of a month range,
// grouped by one column or by the picked fields.
struct GroupQuery {
    QString source; // "工资管理"
    // ANDed before the month test, with its bound values ("[工资帐套]=?").
    QString condition;
    QVariantList conditionBinds;
    QStringList groupBy; // columns of the source, never typed text
    bool count = false;  // ",count(*) as 人数" after the grouping columns
    QList<StatAggregate> items;
    QString fromMonth; // 'yyyy-mm'
    QString toMonth;
    bool ordered = true; // order by the grouping columns, Null first
};

// The SELECT of a grouped statistic with its bound values, and the caption
// of each result column in order. The aggregated columns are selected under
// the aliases [项目1], [项目2], ... so that any item name (blanks, quotes,
// Latin letters in either case) captions its column alike on both engines.
struct GroupStatement {
    QString sql;
    QVariantList binds;
    QStringList fields;   // the result's field names
    QStringList captions; // what the grid titles them
    // The schema kind of each computed column (人数 integer, items decimal).
    QHash<QString, QString> kinds;
};

GroupStatement buildGroupStatement(const GroupQuery &query, const SqlDialect &dialect);

// The grouping columns of the salary members' source rows.
const QStringList &salaryGroupingColumns();

// The salary sheet's column of the item with number n: "工资n".
QString salaryItemColumn(int number);

// The items of a salary set in [序号] order, as aggregates of `kind`
// (values bound). Throws DbError.
QList<StatAggregate> salarySetAggregates(Db &db, const QString &set, StatAggregate::Kind kind);
// One item of a set by its name, looked up now; none when the set has no
// such item. Throws DbError.
std::optional<StatAggregate> salaryItemAggregate(Db &db, const QString &set, const QString &item,
                                                 StatAggregate::Kind kind);
// The names of the salary sets in the order they were created.
QStringList salarySetNames(Db &db);
