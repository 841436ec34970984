#pragma once

#include <QList>
#include <QString>

class Db;

// 物品分类统计: the office-item register [物品管理] totalled per item type.
// Every item counts (the register has no department scope), whatever its
// 计算库存; items without a type (Null or empty) form one group with an
// empty type, which sorts last as the types go in descending order. The
// sums are those of the stored columns: [数量] is the stock on hand as 领用
// and 归还 moved it, [金额] the amount as the item form last saved it.
struct ItemTypeTotal {
    QString type;
    double quantity = 0; // 数量合计; 0 when no item of the type has a quantity
    double amount = 0;   // 金额合计

    bool operator==(const ItemTypeTotal &) const = default;
};

// The grouping query: 物品类型, 数量合计, 金额合计, one row per type.
QString itemTypeTotalsSql();

// Runs itemTypeTotalsSql(); throws DbError.
QList<ItemTypeTotal> itemTypeTotals(Db &db);
