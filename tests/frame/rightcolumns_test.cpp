// The one table of right columns: flags, load order, check boxes, and the
// columns of [管理员] on both engines.
#include "frame/operatorstate.h"
#include "frame/rightcolumns.h"
#include "support/dbtest.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

TEST(RightColumns, FiftySevenColumnsFiftyTwoFlags)
{
    const auto columns = rightColumns();
    ASSERT_EQ(columns.size(), 57u);

    // Sets drop duplicates, so their sizes further down show whether a name, load order, check box
    // or grid cell is used twice.
    QSet<QString> names;
    QSet<int> orders;
    QSet<QString> boxes;
    QSet<int> places;
    QStringList unread;
    OperatorState probe;
    for (const RightColumn &c : columns) {
        names.insert(c.name());
        // A column without a flag must also have load order 0 and no check box. It stays out of
        // the sets, which is why they reach 52 and not 57.
        if (!c.flag) {
            unread.append(c.name());
            EXPECT_EQ(c.loadOrder, 0);
            EXPECT_EQ(c.checkBox, nullptr);
            continue;
        }
        orders.insert(c.loadOrder);
        boxes.insert(QString::fromLatin1(c.checkBox));
        // Row and column fold into one number, row 2 column 3 giving 23. With columns limited to 1
        // to 4, two cells can't share a number. 13 rows of 4 make 52 cells, so 52 distinct places
        // fill the whole grid.
        places.insert(c.row * 10 + c.col);
        EXPECT_TRUE(c.row >= 1 && c.row <= 13 && c.col >= 1 && c.col <= 4) << c.column;
        // Each flag is its own member.
        probe.*c.flag = true;
    }
    EXPECT_EQ(names.size(), 57);
    EXPECT_EQ(orders.size(), 52);
    // 52 distinct orders with lowest 1 and highest 52 leave no gap and no repeat.
    EXPECT_EQ(*std::min_element(orders.begin(), orders.end()), 1);
    EXPECT_EQ(*std::max_element(orders.begin(), orders.end()), 52);
    EXPECT_EQ(boxes.size(), 52);
    EXPECT_EQ(places.size(), 52);
    EXPECT_EQ(unread, (QStringList{u"人事录入"_s, u"福利管理"_s, u"福利查询"_s,
                                   u"招聘管理"_s, u"招聘查询"_s}));

    // The loop above set every flag in the table to true, so a flag that clearRights() misses
    // shows up here as still true.
    probe.clearRights();
    for (const RightColumn &c : columns) {
        if (c.flag) {
            EXPECT_FALSE(probe.*c.flag) << c.column;
        }
    }
}

TEST(RightColumns, LoadOrderAsTheLoginReadsThem)
{
    const QStringList expected = u"系统设置 办公助手 添加员工 人事管理 人事查询 调动管理 调动查询 离职管理 离职查询 复职管理 复职查询 合同管理 "
        "合同查询 培训管理 培训查询 奖惩管理 奖惩查询 考核管理 考核查询 证照管理 证照查询 保险管理 保险查询 考勤管理 "
        "考勤查询 工资管理 工资查询 物品管理 物品查询 历史记录 工资设置 工资帐套 招聘设置 人才储备 招聘计划 计划查询 "
        "计划审批 审批查询 招聘初选 初选查询 招聘筛选 筛选查询 正式录用 录用查询 日常考勤 考勤设置 物品领用 领用查询 "
        "物品归还 归还查询 职称评定 打印导出"_s.split(QLatin1Char(' '));
    QStringList actual;
    // Load order differs from table order: 添加员工 is third here but sits at index 31 of
    // rightColumns().
    for (const RightColumn *c : rightsInLoadOrder())
        actual.append(c->name());
    EXPECT_EQ(actual, expected);
}

TEST(RightColumns, FlagsOfSomeColumns)
{
    struct Case {
        const char *column;
        bool OperatorState::*flag;
        const char *box;
    };
    const Case cases[] = {
        {"添加员工", &OperatorState::rightAddYg, "DBCheckBox23"},
        {"证照查询", &OperatorState::rightZzFind, "DBCheckBox31"},
        {"历史记录", &OperatorState::rightHistory, "DBCheckBox20"},
        {"日常考勤", &OperatorState::rightKqRc, "DBCheckBox30"},
        {"打印导出", &OperatorState::rightPrint, "DBCheckBox52"},
    };
    for (const Case &want : cases) {
        const auto columns = rightColumns();
        const auto it = std::find_if(columns.begin(), columns.end(),
                                     [&](const RightColumn &c) { return qstrcmp(c.column, want.column) == 0; });
        // Stops the test before the end iterator would be dereferenced below.
        ASSERT_NE(it, columns.end()) << want.column;
        EXPECT_EQ(it->flag, want.flag) << want.column;
        EXPECT_STREQ(it->checkBox, want.box);
    }
    EXPECT_EQ(rightColumns()[31].name(), u"添加员工"_s);
    // The caption may differ from the column name, as it does here; 系统设置 keeps the same text for
    // both.
    EXPECT_EQ(rightColumns()[31].checkBoxCaption(), u"添加人员"_s);
    EXPECT_EQ(rightColumns()[0].checkBoxCaption(), u"系统设置"_s);
}

class RightColumnsSchema : public DbTest {};

TEST_P(RightColumnsSchema, AreTheRightColumnsOfTheOperatorTable)
{
    // Takes the real columns and removes those that are not rights. List comparison respects
    // order, so rightColumns() must follow the table's column order, and a right added on one side
    // only fails the test.
    QStringList inTable = db().columns(u"管理员"_s);
    for (const char *other : {"用户名", "密码", "部门权限", "一级部门", "sid"})
        inTable.removeAll(QString::fromUtf8(other));
    QStringList inOrder;
    for (const RightColumn &c : rightColumns())
        inOrder.append(c.name());
    EXPECT_EQ(inTable, inOrder);
}

KORVAN_ENGINES(RightColumnsSchema);

} // namespace
