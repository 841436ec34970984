// itemTypeTotals: the register totalled per item type on both engines.
#include "itemregister.h"

#include "support/dbtest.h"

using namespace Qt::StringLiterals;

namespace {

class ItemTypeTotals : public DbTest {};
KORVAN_ENGINES(ItemTypeTotals);

TEST_P(ItemTypeTotals, OneRowPerTypeDescendingWithTheItemsWithoutTypeLast)
{
    insertRegister(db());
    const QList<ItemTypeTotal> expected{
        {u"B"_s, 3, 2.5},
        {u"A"_s, 2, 17},
        {QString(), 5, 9},
    };
    EXPECT_EQ(itemTypeTotals(db()), expected);
}

TEST_P(ItemTypeTotals, SumsTheStoredColumnsWhateverTheStockSetting)
{
    insertRegister(db());
    // 领用 lowers 数量 and leaves 金额 as the item form saved it.
    db().exec(u"update [物品管理] set [数量]=[数量]-2 where [物品编号]='B1'"_s);
    db().exec(u"update [物品管理] set [计算库存]='否'"_s);
    const QList<ItemTypeTotal> totals = itemTypeTotals(db());
    ASSERT_EQ(totals.size(), 3);
    EXPECT_EQ(totals.first(), (ItemTypeTotal{u"B"_s, 1, 2.5}));
}

TEST_P(ItemTypeTotals, AnEmptyRegisterGivesNoRows)
{
    EXPECT_TRUE(itemTypeTotals(db()).isEmpty());
}

} // namespace
