#include "itemstats.h"

#include "platform/db/db.h"

using namespace Qt::StringLiterals;

QString itemTypeTotalsSql()
{
    // Null and '' are one group on both engines; '' is the smallest text, so
    // the group without a type comes last in descending order on both.
    return u"select coalesce([物品类型],'') as [物品类型],sum([数量]) as [数量合计],sum([金额]) as [金额合计] "
                          "from [物品管理] group by coalesce([物品类型],'') order by coalesce([物品类型],'') desc"_s;
}

QList<ItemTypeTotal> itemTypeTotals(Db &db)
{
    QList<ItemTypeTotal> totals;
    for (const QVariantList &row : db.query(itemTypeTotalsSql(), {}, u"total the office items by type"_s).data)
        totals << ItemTypeTotal{row.at(0).toString(), row.at(1).toDouble(), row.at(2).toDouble()};
    return totals;
}
