#include "office/stock.h"
#include "platform/text/textutil.h"

#include "platform/db/db.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace Stock {

std::optional<double> itemAmount(const QString &price, const QString &quantity)
{
    const auto p = plainNumber(price);
    const auto q = plainNumber(quantity);
    if (!p || !q)
        return std::nullopt;
    return *p * *q;
}

bool keepsStock(Db &db, const QString &itemNumber)
{
    return db.scalar(u"select count(*) from [物品管理] where [物品编号]=? and [计算库存]='是'"_s, {itemNumber},
                     u"读取物品的计算库存"_s)
               .toInt()
        > 0;
}

void move(Db &db, const QString &itemNumber, double quantity, int sign)
{
    db.exec(u"update [物品管理] set [数量]=[数量]+? where [物品编号]=? and [计算库存]='是'"_s,
            {sign * quantity, itemNumber}, u"更新物品库存"_s);
}

} // namespace Stock
