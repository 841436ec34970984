#pragma once

#include "scratchtable.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Db;
class RecordSet;

// The per-employee item cross-tabs: one row per employee and department (and
// job texts) of the records in the operator's scope, with a group of value
// columns per reward or penalty item (奖惩横向统计) or per insurance type
// (保险横向统计), written into the operator's rows of [统计分析奖惩] and read
// back in the order they were written. A row counts only the records that
// carry its identity, so an employee with records in two departments has two
// rows that add up to his total and no record counts twice.

// The value positions 考勤1 .. 考勤60 of [统计分析奖惩].
inline constexpr int kItemCrossValues = 60;
// Column backgrounds (Windows colour values, blue in the high byte): the
// subtotals and the insurance bases, and the grand totals and share sums.
inline constexpr int kItemCrossSubtotalColour = 13039613;
inline constexpr int kItemCrossTotalColour = 16448488;

// One value column: its title with "|" between the levels, its background
// (0: none) and whether it holds money (shown with two decimals) or a count.
struct ItemCrossColumn {
    QString title;
    int colour = 0;
    bool amount = false;

    bool operator==(const ItemCrossColumn &) const = default;
};

// The value columns of a window in order (value column k is 考勤k), the
// items they stand for and the items past the 60 positions.
struct ItemCrossLayout {
    // Reward items (rewards) or insurance types (insurance) with columns.
    QStringList items;
    // Penalty items with columns (rewards only).
    QStringList penalties;
    // Items or types without columns, in layout order.
    QStringList leftOut;
    QList<ItemCrossColumn> columns;

    bool operator==(const ItemCrossLayout &) const = default;
};

// What a run wrote: the layout it used and the operator's rows, each the
// eight identity columns then the layout's value columns, and the keys
// ([sid]) the rows were given, which no later run gives again.
struct ItemCrossRun {
    ItemCrossLayout layout;
    QList<QVariantList> rows;
    qint64 firstKey = 0;
    qint64 lastKey = 0;
};

// A statement with its bound values.
struct ItemCrossStatement {
    QString sql;
    QVariantList binds;
};

class ItemCross {
public:
    enum class Months {
        Current,    // 统计当前月份缴纳: each share once
        Accumulated // 统计累计缴纳: each share times the months of the range it was paid
    };

    ItemCross(Db &db, QString opr, QString scope);

    // [统计分析奖惩] with the identity columns and all 60 value columns.
    static const ScratchTable &table();
    // The identity columns copied from the module records.
    static const QStringList &identityColumns();

    // The items of [奖惩项目] in key order: per reward item 金额 and 次数, the
    // reward subtotals, per penalty item the same, the penalty subtotals and
    // the grand totals; at most 27 items get columns, rewards first.
    ItemCrossLayout rewardLayout() const;
    // The types of [保险类型] in key order: per type 基数, 个人支付 and 单位支付,
    // then the two share sums; at most 19 types get columns.
    ItemCrossLayout insuranceLayout() const;
    // "奖惩项目超过27个…" / "保险类型超过19个…" naming the left-out items; empty
    // when none was left out.
    static QString leftOutMessage(const ItemCrossLayout &layout, bool rewards);

    // The SELECT of the reward rows over fromMonth..toMonth ('yyyy-mm'): one
    // row per distinct combination of the identity columns among the
    // scope's records in the range, ordered by 员工编号 then the others, with
    // the amounts and counts of those records per item (by name, whatever
    // the record's kind), per kind and in all, from one GROUP BY.
    ItemCrossStatement rewardSelect(const ItemCrossLayout &layout, const QString &fromMonth,
                                    const QString &toMonth) const;
    // The SELECT of the insurance rows: one row per distinct combination of
    // the identity columns among the scope's records, per type the record
    // of that combination with the lowest key (base and the two shares, the
    // shares times the months), then the share sums of the types with
    // columns. Accumulated, a record counts the months from
    // the later of its 生效时间 (empty: before `from`) and `from` to `to`, both
    // months included, and none when that start lies after `to`.
    ItemCrossStatement insuranceSelect(const ItemCrossLayout &layout, Months months, const QDate &from,
                                       const QDate &to) const;

    // The runs: the layout read, the operator's rows replaced in one run
    // (ScratchRun) that hands them back as written, opened into `shown`
    // (every column of table(), as its selectSql in key order reads them)
    // when it is given. Throw DbError with the database's message; `shown`
    // stays as it was then.
    ItemCrossRun rewards(const QString &fromMonth, const QString &toMonth, RecordSet *shown = nullptr) const;
    ItemCrossRun insurance(Months months, const QDate &from, const QDate &to, RecordSet *shown = nullptr) const;

    // Whether the operator's rows are still those `run` wrote: it wrote some
    // and no run of either window has replaced them since.
    bool holds(const ItemCrossRun &run) const;
    // 按部门统计: the sums of the value columns `values` (1..60) per 所属部门 of
    // the operator's rows written by `run`, ordered by the path (Null first).
    ItemCrossStatement departmentSummary(const ItemCrossRun &run, const QList<int> &values) const;

private:
    ItemCrossRun run(const ItemCrossLayout &layout, const ItemCrossStatement &select, RecordSet *shown) const;

    Db &m_db;
    QString m_opr;
    QString m_scope;
};

