#pragma once

// The office-item register of the statistics tests.
#include "platform/db/db.h"
#include "stats/itemstats.h"

#include <ostream>

#include <QString>

// Items A1 (type A, 数量 5, 金额 11), A2 (A, -3, 6), B1 (B, 3, 2.5), N1 (no
// type, 4, 8) and E1 (empty type, 1, 1); A2 and N1 keep no stock.
inline void insertRegister(Db &db)
{
    const struct {
        const char *no;
        const char *type;
        double quantity;
        double amount;
        const char *stock;
    } items[] = {
        {"A1", "A", 5, 11, "是"}, {"A2", "A", -3, 6, "否"}, {"B1", "B", 3, 2.5, "是"},
        {"N1", "", 4, 8, "否"},   {"E1", "", 1, 1, "是"},
    };
    for (const auto &i : items)
        db.exec(QStringLiteral("insert into [物品管理] ([物品编号],[物品名称],[物品类型],[数量],[金额],[计算库存]) "
                               "values (?,?,?,?,?,?)"),
                {QString::fromLatin1(i.no), QString::fromLatin1(i.no), QString::fromLatin1(i.type), i.quantity, i.amount,
                 QString::fromUtf8(i.stock)});
    db.exec(QStringLiteral("update [物品管理] set [物品类型]=null where [物品编号]='N1'"));
}

inline void PrintTo(const ItemTypeTotal &t, std::ostream *os)
{
    *os << '{' << t.type.toStdString() << ", " << t.quantity << ", " << t.amount << '}';
}
