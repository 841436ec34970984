// The cross-tab engine computed without a window, cell by cell, on both
// engines: department and dictionary rows, value and band categories, the
// archive extras, the limit of 20 columns, quotes in values, a missing
// category table and each operator's scratch rows.
#include "frame/frame_fixture.h"

#include "platform/db/dberror.h"
#include "stats/crosstab.h"
#include "stats/deprows.h"
#include "stats/fieldstats.h"

using namespace Qt::StringLiterals;

namespace {

// Each column must map to the dictionary that supplies its categories, so numbered or repeated
// columns share one: 第一学历 and 第二学历 both give 学历, 外语水平1 and 外语水平3 both give 外语水平. The band flag is
// checked on the mapped table, not on the column.
TEST(CrossTabCategories, TheColumnNamesItsTable)
{
    const struct {
        const char *column;
        const char *table;
        bool band;
    } cases[] = {{"第一学历", "学历", false}, {"第二学历", "学历", false},   {"外语水平1", "外语水平", false},
                 {"外语水平3", "外语水平", false}, {"职称", "职称", false}, {"年龄", "年龄", true},
                 {"总工龄", "总工龄", true},       {"本单位工龄", "本单位工龄", true}};
    for (const auto &c : cases) {
        EXPECT_EQ(crossTabCategoryTable(QString::fromUtf8(c.column)), QString::fromUtf8(c.table)) << c.column;
        EXPECT_EQ(isBandTable(crossTabCategoryTable(QString::fromUtf8(c.column))), c.band) << c.column;
    }
}

// Computes cross-tabs straight from the database, without a window. The helpers insert the
// departments, employees, contracts and dictionary rows a case needs; run() then counts employees
// and moduleRun() counts the rows of a module table.
class CrossTabRows : public DataModuleTest {
protected:
    // Converted with fromLatin1 where it is used, so it has to stay plain Latin-1 text; the
    // operator 王五 below is written as a UTF-16 literal instead.
    static constexpr const char *opr = "admin";

    // The number doubles as the name. Education, age and job are variants so that a case can store
    // Null, which is what a job left out becomes.
    void addEmployee(const QString &no, const QString &dep, const QVariant &education, const QVariant &age,
                     const QVariant &job = QVariant())
    {
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[第一学历],[年龄],[职务]) values (?,?,?,?,?,?)"_s,
                  {no, no, dep, education, age, job});
    }
    // Works only for dictionaries whose value column has the table's own name, since %1 fills both
    // places. The values are bound, so one with a quote such as O'Neil needs no escaping, and
    // their order here is the order the titles are expected in.
    void fill(const QString &table, const QStringList &values)
    {
        for (const QString &v : values)
            db().exec(u"insert into [%1] ([%1]) values (?)"_s.arg(table), {v});
    }
    // Replaces the bands instead of adding to them, so a loop can call it for each case. It leaves
    // the label column unset; a caller that compares titles has to write the labels itself.
    void setBands(const QString &table, const QList<std::pair<int, int>> &bands)
    {
        db().exec(u"delete from [%1]"_s.arg(table));
        for (const auto &[from, to] : bands)
            db().exec(u"insert into [%1] ([bage],[eage]) values (?,?)"_s.arg(table), {from, to});
    }
    // 总公司 with 销售部 (一组), 销售部二 and 技术部 in this order; six employees.
    void addCompany()
    {
        const int root = rootDepartmentId(db());
        const int sales = insertDepartment(db(), root, u"销售部"_s, 1);
        insertDepartment(db(), root, u"销售部二"_s, 2);
        insertDepartment(db(), root, u"技术部"_s, 3);
        insertDepartment(db(), sales, u"一组"_s, 1);
        // 硕士 is not among these values, so employee 3 matches no category, just like employee 4,
        // whose education and age are both Null.
        fill(u"学历"_s, {u"高中"_s, u"大专"_s, u"本科"_s, u"博士"_s});
        addEmployee(u"1"_s, u"总公司\\销售部"_s, u"高中"_s, 20);
        addEmployee(u"2"_s, u"总公司\\销售部\\一组"_s, u"本科"_s, 31);
        addEmployee(u"3"_s, u"总公司\\销售部"_s, u"硕士"_s, 40);
        addEmployee(u"4"_s, u"总公司\\销售部"_s, QVariant(), QVariant());
        addEmployee(u"5"_s, u"总公司\\销售部二"_s, u"博士"_s, 50);
        addEmployee(u"6"_s, u"总公司\\销售部二"_s, u"大专"_s, 25);
    }
    // The department rows of a department view, as the window reads them.
    QList<DepRow> deps(const QString &row, bool expand)
    {
        // Other row fields need no department list and get an empty one.
        return row == u"一级部门"_s || row == u"展开部门"_s ? departmentRows(db(), expand) : QList<DepRow>{};
    }
    CrossTab run(const QString &row, const QString &col, bool expand = false)
    {
        // The last argument is the number of employees that a row's share is taken of: after
        // addCompany() it is 6, so a row of 4 reads 67%.
        return crossTab(db(), CrossTabSpec{.rowField = row, .colField = col}, deps(row, expand), archiveTotals(db()).total);
    }
    CrossTab moduleRun(const QString &row, const QString &col, const QString &table = u"合同管理"_s)
    {
        // Whether to expand follows from the row name here, while run() takes it as a parameter.
        // With archive off there is no share to work out, and the employee total is passed as 0.
        return crossTab(db(), CrossTabSpec{.rowField = row, .colField = col, .tabName = table, .archive = false},
                        deps(row, row == u"展开部门"_s), 0);
    }
    void addContract(const QString &dep, const QVariant &state, const QVariant &title = QVariant())
    {
        // All contracts carry the employee number 1, so a total of 2 for one department shows that
        // contracts are counted, not distinct employees.
        db().exec(u"insert into [合同管理] ([员工编号],[所属部门],[合同状态],[职称]) values ('1',?,?,?)"_s,
                  {dep, state, title});
    }
    static QList<QList<int>> counts(const CrossTab &t)
    {
        QList<QList<int>> out;
        for (const CrossTabRow &r : t.rows)
            out << r.counts;
        return out;
    }
    static QStringList items(const CrossTab &t)
    {
        QStringList out;
        for (const CrossTabRow &r : t.rows)
            out << r.item;
        return out;
    }
};

TEST_P(CrossTabRows, FirstLevelByEducationCellByCell)
{
    addCompany();
    const CrossTab t = run(u"一级部门"_s, u"第一学历"_s);
    EXPECT_EQ(t.titles, (QStringList{u"高中"_s, u"大专"_s, u"本科"_s, u"博士"_s}));
    EXPECT_TRUE(t.leftOut.isEmpty());
    // 硕士 and Null count in 总人数 only; 销售部 never covers 销售部二.
    const QList<CrossTabRow> expected = {
        {u"总公司\\销售部"_s, {1, 0, 1, 0}, 4, u"30.3"_s, u"67%"_s},
        {u"总公司\\销售部二"_s, {0, 1, 0, 1}, 2, u"37.5"_s, u"33%"_s},
        {u"总公司\\技术部"_s, {0, 0, 0, 0}, 0, u"0"_s, u"0%"_s},
    };
    // 销售部 covers employees 1, 3 and 4 and, through 一组, employee 2. Its average is (20 + 31 + 40) /
    // 3 = 30.3, as the Null age is left out of the divisor too. 销售部二 has (50 + 25) / 2 = 37.5 and
    // 2 of 6 employees, 33%. A department without employees gives 0 and 0%, not blanks.
    EXPECT_EQ(t.rows, expected);

    const CrossTab expanded = run(u"展开部门"_s, u"第一学历"_s, true);
    EXPECT_EQ(items(expanded), (QStringList{u"总公司\\销售部"_s, u"总公司\\销售部\\一组"_s, u"总公司\\销售部二"_s,
                                            u"总公司\\技术部"_s}));
    // Employee 2 is counted here and again in the row of 销售部 above it, so expanded rows overlap.
    // One of 6 employees is 17%.
    EXPECT_EQ(expanded.rows[1], (CrossTabRow{u"总公司\\销售部\\一组"_s, {0, 0, 1, 0}, 1, u"31.0"_s, u"17%"_s}));

    // 第二学历 reads the same table.
    EXPECT_EQ(run(u"一级部门"_s, u"第二学历"_s).titles, t.titles);

    // Written into the operator's rows of [统计分析高级]: unused columns Null.
    QList<QVariantList> values;
    for (const CrossTabRow &r : t.rows)
        values << crossTabValues(r, true);
    // A stored row holds the item at 0, the counts at 1 to 20, the total at 21, the average at 22
    // and the share at 23. With four categories, index 5 is the first unused count.
    crossTabTable().replace(db(), QString::fromLatin1(opr), values);
    const QList<QVariantList> stored = crossTabTable().read(db(), QString::fromLatin1(opr));
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0].at(0).toString(), u"总公司\\销售部"_s);
    EXPECT_EQ(stored[0].at(1).toInt(), 1);
    EXPECT_EQ(stored[0].at(3).toInt(), 1);
    EXPECT_TRUE(stored[0].at(5).isNull());
    EXPECT_EQ(stored[0].at(21).toInt(), 4);
    EXPECT_EQ(stored[0].at(22).toString(), u"30.3"_s);
    EXPECT_EQ(stored[1].at(23).toString(), u"33%"_s);
}

TEST_P(CrossTabRows, BandsCountBothEndsOverlapsTwiceAndGapsNobody)
{
    fill(u"职务"_s, {u"质检"_s});
    // The average expected in every case is (20 + 29 + 30 + 45) / 4 = 31.0, whatever the bands
    // are.
    for (int age : {20, 29, 30, 45})
        addEmployee(QString::number(age), u"总公司"_s, QVariant(), age, u"质检"_s);
    // The first case gives its bands in reverse, and the titles still come out by their start. In
    // the second, age 30 falls in both 20-30 and 30-40, giving 3 and 1. In the third, 29 and 30
    // lie in the gap and 45 above both bands, leaving 1 and 0. The last has no bands and so no
    // columns.
    const struct {
        QList<std::pair<int, int>> bands;
        QStringList titles;
        QList<int> counts;
    } cases[] = {
        {{{30, 39}, {20, 29}}, {u"20-29"_s, u"30-39"_s}, {2, 1}},
        {{{20, 30}, {30, 40}}, {u"20-30"_s, u"30-40"_s}, {3, 1}},
        {{{20, 25}, {35, 40}}, {u"20-25"_s, u"35-40"_s}, {1, 0}},
        {{}, {}, {}},
    };
    for (const auto &c : cases) {
        setBands(u"年龄"_s, c.bands);
        // Builds the label from the two bounds, 20 and 29 giving 20-29, because setBands() stores
        // the bounds alone.
        db().exec(u"update [年龄] set [年龄]=cast([bage] as text)||'-'||cast([eage] as text)"_s);
        const CrossTab t = run(u"职务"_s, u"年龄"_s);
        EXPECT_EQ(t.titles, c.titles);
        ASSERT_EQ(t.rows.size(), 1);
        EXPECT_EQ(t.rows[0].counts, c.counts) << c.titles.join(u","_s).toStdString();
        // The total does not come from adding up the counts: it stays 4 where the counts add up to
        // 1 and where there are none.
        EXPECT_EQ(t.rows[0].total, 4);
        EXPECT_EQ(t.rows[0].average, u"31.0"_s);
        EXPECT_EQ(t.rows[0].share, u"100%"_s);
    }
}

TEST_P(CrossTabRows, ModuleContractsByStateAndByTitle)
{
    const int root = rootDepartmentId(db());
    // The last argument is Null here instead of a number, and the rows are still expected in the
    // order of insertion.
    for (const char *dep : {"一部", "二部", "三部"})
        insertDepartment(db(), root, QString::fromUtf8(dep), QVariant());
    addContract(u"总公司\\一部"_s, u"试用"_s, u"工程师"_s);
    addContract(u"总公司\\一部"_s, u"生效"_s, u"工程师"_s);
    addContract(u"总公司\\二部"_s, u"解除"_s, u"技师"_s);
    addContract(u"总公司\\二部"_s, u"到期"_s, u"技师"_s);
    addContract(u"总公司\\三部"_s, u"生效"_s);
    const CrossTab t = moduleRun(u"一级部门"_s, u"合同状态"_s);
    // The test inserts none of these three: [合同状态] already holds them, so values added by other
    // cases come fourth and later.
    EXPECT_EQ(t.titles, (QStringList{u"试用"_s, u"生效"_s, u"解除"_s}));
    EXPECT_EQ(items(t), (QStringList{u"总公司\\一部"_s, u"总公司\\二部"_s, u"总公司\\三部"_s}));
    EXPECT_EQ(counts(t), (QList<QList<int>>{{1, 1, 0}, {0, 0, 1}, {0, 1, 0}}));
    // 到期 is no category: it counts in the total only; no extras in a module.
    EXPECT_EQ(t.rows[1].total, 2);
    EXPECT_TRUE(t.rows[1].average.isEmpty());
    const QVariantList values = crossTabValues(t.rows[1], false);
    EXPECT_TRUE(values.at(22).isNull());
    EXPECT_TRUE(values.at(23).isNull());

    // One row per [职称] row in key order; a Null row is skipped and the rest follow.
    db().exec(u"insert into [职称] ([职称]) values ('工程师')"_s);
    db().exec(u"insert into [职称] ([职称]) values (null)"_s);
    db().exec(u"insert into [职称] ([职称]) values ('技师')"_s);
    // The contract of 三部 has a Null title and belongs to neither row. 技师 has one contract 解除 and
    // one 到期, hence the counts 0, 0, 1 with a total of 2.
    const CrossTab byTitle = moduleRun(u"职称"_s, u"合同状态"_s);
    EXPECT_EQ(items(byTitle), (QStringList{u"工程师"_s, u"技师"_s}));
    EXPECT_EQ(counts(byTitle), (QList<QList<int>>{{1, 1, 0}, {0, 0, 1}}));
    EXPECT_EQ(byTitle.rows[1].total, 2);
}

TEST_P(CrossTabRows, PastTwentyCategoriesTheRestCountInTheTotalOnly)
{
    insertDepartment(db(), rootDepartmentId(db()), u"一部"_s, 1);
    QStringList more{u"O'Neil"_s};
    // With the three states already there, O'Neil comes fourth and 状态5 to 状态22 take places 5 to
    // 22. 状态20 is therefore the last to get a column, at index 19, and two are left over.
    for (int i = 5; i <= 22; ++i)
        more << u"状态%1"_s.arg(i);
    fill(u"合同状态"_s, more);
    addContract(u"总公司\\一部"_s, u"O'Neil"_s);
    addContract(u"总公司\\一部"_s, u"状态20"_s);
    addContract(u"总公司\\一部"_s, u"状态21"_s);
    addContract(u"总公司\\一部"_s, u"状态22"_s);
    const CrossTab t = moduleRun(u"一级部门"_s, u"合同状态"_s);
    ASSERT_EQ(t.titles.size(), 20);
    EXPECT_EQ(t.titles.at(3), u"O'Neil"_s);
    EXPECT_EQ(t.titles.last(), u"状态20"_s);
    EXPECT_EQ(t.leftOut, (QStringList{u"状态21"_s, u"状态22"_s}));
    ASSERT_EQ(t.rows.size(), 1);
    ASSERT_EQ(t.rows[0].counts.size(), 20);
    EXPECT_EQ(t.rows[0].counts.at(3), 1);
    EXPECT_EQ(t.rows[0].counts.at(19), 1);
    // Two of the four contracts are in columns 3 and 19; the other two have the states left out
    // and show up here alone.
    EXPECT_EQ(t.rows[0].total, 4);
    EXPECT_EQ(crossTabLeftOutMessage(t.leftOut), u"分类超过20个，以下分类未单独列出，其数量只计入合计：状态21、状态22"_s);

    // A row value with a quote counts as well.
    db().exec(u"update [合同管理] set [职称]='O''Neil'"_s);
    fill(u"职称"_s, {u"O'Neil"_s});
    // All four contracts now carry the quoted title, so its single row has to find all of them.
    EXPECT_EQ(moduleRun(u"职称"_s, u"合同状态"_s).rows.value(0).total, 4);
}

TEST_P(CrossTabRows, AMissingCategoryTableOrABadNameFails)
{
    insertDepartment(db(), rootDepartmentId(db()), u"一部"_s, 1);
    db().exec(u"drop table [合同状态]"_s);
    EXPECT_THROW(moduleRun(u"一级部门"_s, u"合同状态"_s), DbError);
    // 职称 is a real column, but the text after it makes the whole string no column name, and that
    // must fail instead of being counted. The table dropped above belongs to the other column and
    // plays no part here.
    EXPECT_THROW(moduleRun(u"一级部门"_s, u"职称 or 1=1"_s), DbError);
}

TEST_P(CrossTabRows, EachOperatorKeepsItsOwnRows)
{
    addCompany();
    const CrossTab t = run(u"一级部门"_s, u"第一学历"_s);
    crossTabTable().replace(db(), u"admin"_s, {crossTabValues(t.rows[0], true)});
    crossTabTable().replace(db(), u"王五"_s, {crossTabValues(t.rows[1], true), crossTabValues(t.rows[2], true)});
    // The second write for admin must replace that operator's first row without touching the two
    // rows of 王五 written in between.
    crossTabTable().replace(db(), u"admin"_s, {crossTabValues(t.rows[2], true)});
    const QList<QVariantList> mine = crossTabTable().read(db(), u"admin"_s);
    const QList<QVariantList> theirs = crossTabTable().read(db(), u"王五"_s);
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine[0].at(0).toString(), u"总公司\\技术部"_s);
    ASSERT_EQ(theirs.size(), 2);
    EXPECT_EQ(theirs[0].at(0).toString(), u"总公司\\销售部二"_s);
}

KORVAN_ENGINES(CrossTabRows);

} // namespace
