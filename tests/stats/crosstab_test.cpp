// The cross-tab engine computed without a window, cell by cell, on both
// engines: department and dictionary rows, value and band categories, the
// archive extras, the limit of 20 columns, quotes in values, a missing
// category table and each operator's scratch rows.
#include "frame/frame_fixture.h"

#include "platform/db/dberror.h"
#include "stats/crosstab.h"
#include "stats/deprows.h"
#include "stats/fieldstats.h"

namespace {

using S = QString;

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
        EXPECT_EQ(crossTabCategoryTable(S::fromUtf8(c.column)), S::fromUtf8(c.table)) << c.column;
        EXPECT_EQ(isBandTable(crossTabCategoryTable(S::fromUtf8(c.column))), c.band) << c.column;
    }
}

class CrossTabRows : public DataModuleTest {
protected:
    static constexpr const char *opr = "admin";

    void addEmployee(const QString &no, const QString &dep, const QVariant &education, const QVariant &age,
                     const QVariant &job = QVariant())
    {
        db().exec(S("insert into [人事档案] ([编号],[姓名],[所属部门],[第一学历],[年龄],[职务]) values (?,?,?,?,?,?)"),
                  {no, no, dep, education, age, job});
    }
    void fill(const QString &table, const QStringList &values)
    {
        for (const QString &v : values)
            db().exec(S("insert into [%1] ([%1]) values (?)").arg(table), {v});
    }
    void setBands(const QString &table, const QList<std::pair<int, int>> &bands)
    {
        db().exec(S("delete from [%1]").arg(table));
        for (const auto &[from, to] : bands)
            db().exec(S("insert into [%1] ([bage],[eage]) values (?,?)").arg(table), {from, to});
    }
    // 总公司 with 销售部 (一组), 销售部二 and 技术部 in this order; six employees.
    void addCompany()
    {
        const int root = rootDepartmentId(db());
        const int sales = insertDepartment(db(), root, S("销售部"), 1);
        insertDepartment(db(), root, S("销售部二"), 2);
        insertDepartment(db(), root, S("技术部"), 3);
        insertDepartment(db(), sales, S("一组"), 1);
        fill(S("学历"), {S("高中"), S("大专"), S("本科"), S("博士")});
        addEmployee(S("1"), S("总公司\\销售部"), S("高中"), 20);
        addEmployee(S("2"), S("总公司\\销售部\\一组"), S("本科"), 31);
        addEmployee(S("3"), S("总公司\\销售部"), S("硕士"), 40);
        addEmployee(S("4"), S("总公司\\销售部"), QVariant(), QVariant());
        addEmployee(S("5"), S("总公司\\销售部二"), S("博士"), 50);
        addEmployee(S("6"), S("总公司\\销售部二"), S("大专"), 25);
    }
    CrossTab run(const QString &row, const QString &col, bool expand = false)
    {
        if (row == S("一级部门") || row == S("展开部门"))
            getDep(db(), S::fromLatin1(opr), expand);
        return crossTab(db(), CrossTabSpec{.rowField = row, .colField = col}, S::fromLatin1(opr),
                        archiveTotals(db()).total);
    }
    CrossTab moduleRun(const QString &row, const QString &col, const QString &table = S("合同管理"))
    {
        if (row == S("一级部门") || row == S("展开部门"))
            getDep(db(), S::fromLatin1(opr), row == S("展开部门"));
        return crossTab(db(), CrossTabSpec{.rowField = row, .colField = col, .tabName = table, .archive = false},
                        S::fromLatin1(opr), 0);
    }
    void addContract(const QString &dep, const QVariant &state, const QVariant &title = QVariant())
    {
        db().exec(S("insert into [合同管理] ([员工编号],[所属部门],[合同状态],[职称]) values ('1',?,?,?)"),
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
    const CrossTab t = run(S("一级部门"), S("第一学历"));
    EXPECT_EQ(t.titles, (QStringList{S("高中"), S("大专"), S("本科"), S("博士")}));
    EXPECT_TRUE(t.leftOut.isEmpty());
    // 硕士 and Null count in 总人数 only; 销售部 never covers 销售部二.
    const QList<CrossTabRow> expected = {
        {S("总公司\\销售部"), {1, 0, 1, 0}, 4, S("30.3"), S("67%")},
        {S("总公司\\销售部二"), {0, 1, 0, 1}, 2, S("37.5"), S("33%")},
        {S("总公司\\技术部"), {0, 0, 0, 0}, 0, S("0"), S("0%")},
    };
    EXPECT_EQ(t.rows, expected);

    const CrossTab expanded = run(S("展开部门"), S("第一学历"), true);
    EXPECT_EQ(items(expanded), (QStringList{S("总公司\\销售部"), S("总公司\\销售部\\一组"), S("总公司\\销售部二"),
                                            S("总公司\\技术部")}));
    EXPECT_EQ(expanded.rows[1], (CrossTabRow{S("总公司\\销售部\\一组"), {0, 0, 1, 0}, 1, S("31.0"), S("17%")}));

    // 第二学历 reads the same table.
    EXPECT_EQ(run(S("一级部门"), S("第二学历")).titles, t.titles);

    // Written into the operator's rows of [统计分析高级]: unused columns Null.
    QList<QVariantList> values;
    for (const CrossTabRow &r : t.rows)
        values << crossTabValues(r, true);
    crossTabTable().replace(db(), S::fromLatin1(opr), values);
    const QList<QVariantList> stored = crossTabTable().read(db(), S::fromLatin1(opr));
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0].at(0).toString(), S("总公司\\销售部"));
    EXPECT_EQ(stored[0].at(1).toInt(), 1);
    EXPECT_EQ(stored[0].at(3).toInt(), 1);
    EXPECT_TRUE(stored[0].at(5).isNull());
    EXPECT_EQ(stored[0].at(21).toInt(), 4);
    EXPECT_EQ(stored[0].at(22).toString(), S("30.3"));
    EXPECT_EQ(stored[1].at(23).toString(), S("33%"));
}

TEST_P(CrossTabRows, BandsCountBothEndsOverlapsTwiceAndGapsNobody)
{
    fill(S("职务"), {S("质检")});
    for (int age : {20, 29, 30, 45})
        addEmployee(S::number(age), S("总公司"), QVariant(), age, S("质检"));
    const struct {
        QList<std::pair<int, int>> bands;
        QStringList titles;
        QList<int> counts;
    } cases[] = {
        {{{30, 39}, {20, 29}}, {S("20-29"), S("30-39")}, {2, 1}},
        {{{20, 30}, {30, 40}}, {S("20-30"), S("30-40")}, {3, 1}},
        {{{20, 25}, {35, 40}}, {S("20-25"), S("35-40")}, {1, 0}},
        {{}, {}, {}},
    };
    for (const auto &c : cases) {
        setBands(S("年龄"), c.bands);
        db().exec(S("update [年龄] set [年龄]=cast([bage] as text)||'-'||cast([eage] as text)"));
        const CrossTab t = run(S("职务"), S("年龄"));
        EXPECT_EQ(t.titles, c.titles);
        ASSERT_EQ(t.rows.size(), 1);
        EXPECT_EQ(t.rows[0].counts, c.counts) << c.titles.join(S(",")).toStdString();
        EXPECT_EQ(t.rows[0].total, 4);
        EXPECT_EQ(t.rows[0].average, S("31.0"));
        EXPECT_EQ(t.rows[0].share, S("100%"));
    }
}

TEST_P(CrossTabRows, ModuleContractsByStateAndByTitle)
{
    const int root = rootDepartmentId(db());
    for (const char *dep : {"一部", "二部", "三部"})
        insertDepartment(db(), root, S::fromUtf8(dep), QVariant());
    addContract(S("总公司\\一部"), S("试用"), S("工程师"));
    addContract(S("总公司\\一部"), S("生效"), S("工程师"));
    addContract(S("总公司\\二部"), S("解除"), S("技师"));
    addContract(S("总公司\\二部"), S("到期"), S("技师"));
    addContract(S("总公司\\三部"), S("生效"));
    const CrossTab t = moduleRun(S("一级部门"), S("合同状态"));
    EXPECT_EQ(t.titles, (QStringList{S("试用"), S("生效"), S("解除")}));
    EXPECT_EQ(items(t), (QStringList{S("总公司\\一部"), S("总公司\\二部"), S("总公司\\三部")}));
    EXPECT_EQ(counts(t), (QList<QList<int>>{{1, 1, 0}, {0, 0, 1}, {0, 1, 0}}));
    // 到期 is no category: it counts in the total only; no extras in a module.
    EXPECT_EQ(t.rows[1].total, 2);
    EXPECT_TRUE(t.rows[1].average.isEmpty());
    const QVariantList values = crossTabValues(t.rows[1], false);
    EXPECT_TRUE(values.at(22).isNull());
    EXPECT_TRUE(values.at(23).isNull());

    // One row per [职称] row in key order; a Null row is skipped and the rest follow.
    db().exec(S("insert into [职称] ([职称]) values ('工程师')"));
    db().exec(S("insert into [职称] ([职称]) values (null)"));
    db().exec(S("insert into [职称] ([职称]) values ('技师')"));
    const CrossTab byTitle = moduleRun(S("职称"), S("合同状态"));
    EXPECT_EQ(items(byTitle), (QStringList{S("工程师"), S("技师")}));
    EXPECT_EQ(counts(byTitle), (QList<QList<int>>{{1, 1, 0}, {0, 0, 1}}));
    EXPECT_EQ(byTitle.rows[1].total, 2);
}

TEST_P(CrossTabRows, PastTwentyCategoriesTheRestCountInTheTotalOnly)
{
    insertDepartment(db(), rootDepartmentId(db()), S("一部"), 1);
    QStringList more{S("O'Neil")};
    for (int i = 5; i <= 22; ++i)
        more << S("状态%1").arg(i);
    fill(S("合同状态"), more);
    addContract(S("总公司\\一部"), S("O'Neil"));
    addContract(S("总公司\\一部"), S("状态20"));
    addContract(S("总公司\\一部"), S("状态21"));
    addContract(S("总公司\\一部"), S("状态22"));
    const CrossTab t = moduleRun(S("一级部门"), S("合同状态"));
    ASSERT_EQ(t.titles.size(), 20);
    EXPECT_EQ(t.titles.at(3), S("O'Neil"));
    EXPECT_EQ(t.titles.last(), S("状态20"));
    EXPECT_EQ(t.leftOut, (QStringList{S("状态21"), S("状态22")}));
    ASSERT_EQ(t.rows.size(), 1);
    ASSERT_EQ(t.rows[0].counts.size(), 20);
    EXPECT_EQ(t.rows[0].counts.at(3), 1);
    EXPECT_EQ(t.rows[0].counts.at(19), 1);
    EXPECT_EQ(t.rows[0].total, 4);
    EXPECT_EQ(crossTabLeftOutMessage(t.leftOut), S("分类超过20个，以下分类未单独列出，其数量只计入合计：状态21、状态22"));

    // A row value with a quote counts as well.
    db().exec(S("update [合同管理] set [职称]='O''Neil'"));
    fill(S("职称"), {S("O'Neil")});
    EXPECT_EQ(moduleRun(S("职称"), S("合同状态")).rows.value(0).total, 4);
}

TEST_P(CrossTabRows, AMissingCategoryTableOrABadNameFails)
{
    insertDepartment(db(), rootDepartmentId(db()), S("一部"), 1);
    db().exec(S("drop table [合同状态]"));
    EXPECT_THROW(moduleRun(S("一级部门"), S("合同状态")), DbError);
    EXPECT_THROW(moduleRun(S("一级部门"), S("职称 or 1=1")), DbError);
}

TEST_P(CrossTabRows, EachOperatorKeepsItsOwnRows)
{
    addCompany();
    const CrossTab t = run(S("一级部门"), S("第一学历"));
    crossTabTable().replace(db(), S("admin"), {crossTabValues(t.rows[0], true)});
    crossTabTable().replace(db(), S("王五"), {crossTabValues(t.rows[1], true), crossTabValues(t.rows[2], true)});
    crossTabTable().replace(db(), S("admin"), {crossTabValues(t.rows[2], true)});
    const QList<QVariantList> mine = crossTabTable().read(db(), S("admin"));
    const QList<QVariantList> theirs = crossTabTable().read(db(), S("王五"));
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine[0].at(0).toString(), S("总公司\\技术部"));
    ASSERT_EQ(theirs.size(), 2);
    EXPECT_EQ(theirs[0].at(0).toString(), S("总公司\\销售部二"));
}

KORVAN_ENGINES(CrossTabRows);

} // namespace
