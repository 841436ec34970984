#pragma once

#include "groupstatement.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class Db;
class ScratchTable;

// One row of the salary composition: an item, its total over the range and
// its share of the base item's total in per cent (both Null when the range
// holds no sheet rows of the set).
struct CompositionRow {
    QString item;
    QVariant total;
    QVariant percent;
};

struct Composition {
    // The base item's total is 0: no share can be computed, and no rows.
    bool baseIsZero = false;
    QList<CompositionRow> rows;
};

// The totals of every item of `set` in [序号] order over the sheet rows of the
// range, summed in one statement, and each share of `base`'s total rounded to
// two decimals; none when the set has no item `base`. Throws DbError.
std::optional<Composition> salaryComposition(Db &db, const QString &set, const QString &base,
                                             const QString &fromMonth, const QString &toMonth);

// The operator's rows of [工资构成] (工资项目, 总额, 占百分比).
const ScratchTable &compositionTable();
// The operator's rows of [工资构成] in the order they were written.
GroupStatement compositionStatement(const QString &opr);

// Per month of the range, the item's total over the set's sheet rows and the
// number of rows, in month order: 所属月份, 工资项目 (captioned by the item), 人数.
GroupStatement salaryGrowthStatement(const StatAggregate &item, const QString &set, const QString &fromMonth,
                                     const QString &toMonth);

// One row of the merged statistics over sets of different layouts: an item
// of a set and its sheet column 工资n.
struct MergedItem {
    QString set;
    QString item;
    int number = 0;
};
// The operator's rows of [工资汇总表].
const ScratchTable &mergedTable();
// Replaces the operator's rows of [工资汇总表] by a copy of every sheet row
// in the range of each item's set, 金额 the item's column, item after item:
// one run (ScratchRun) of one INSERT … SELECT. Throws DbError.
void fillMergedRows(Db &db, const QString &opr, const QList<MergedItem> &items, const QString &fromMonth,
                    const QString &toMonth);
