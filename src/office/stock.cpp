#include "office/stock.h"
#include "platform/text/textutil.h"

#include "platform/db/db.h"
#include "platform/db/schema.h"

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
    // The stock as the move left it, read in the same transaction (the row
    // stays the move's until the transaction ends): beyond what the column
    // keeps, the move is refused and the transaction undoes it.
    const int scale = decimalScale(u"物品管理"_s, u"数量"_s);
    const QVariant beyond = db.scalar(u"select count(*) from [物品管理] where [物品编号]=? and [计算库存]='是' and "_s
                                          + db.dialect().outOfRange(u"[数量]"_s, scale),
                                      {itemNumber}, u"读取物品库存"_s);
    if (beyond.toInt() > 0)
        throw OutOfRange(u"库存超出允许的范围（整数部分最多"_s + QString::number(kDecimalPrecision - scale) + u"位）。"_s);
}

OutOfRange::OutOfRange(const QString &message)
    : DbError(u"move the stock"_s, message)
{
}

} // namespace Stock
