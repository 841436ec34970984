// The department rows, the operator's scratch rows and the archive field
// statistics computed without a window, cell by cell, on both engines.
#include "frame/frame_fixture.h"
#include "support/commitcount.h"
#include "support/tablerows.h"

#include "platform/db/dberror.h"
#include "stats/deprows.h"
#include "stats/fieldstats.h"
#include "stats/turnover.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The count stops at two: a path with three separators still gives 2, and an empty path gives 0
// like a path of a single part.
TEST(StatDepRows, GetCishuCountsNoFurtherThanTwo)
{
    const struct {
        const char *s;
        int count;
    } cases[] = {{"A", 0}, {"A\\B", 1}, {"A\\B\\C", 2}, {"A\\B\\C\\D", 2}, {"", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(getCishu(u"\\"_s, QString::fromUtf8(c.s)), c.count) << c.s;
}

// Fills departments and employees straight into the tables, then lets the tests call the
// statistics functions on db() without a window. The helpers insert but do not clean up, so a test
// calls each of them at most once and adds further employees under numbers not yet used.
class StatRows : public DataModuleTest {
protected:
    // 总公司 with 技术部 (研发室, 工艺室) and 技术部二, in the order given by 顺序号.
    void addTechnicalDepartments()
    {
        const int root = rootDepartmentId(db());
        // 技术部二 begins with the whole name of 技术部 and stands beside it, not below it. A count that
        // matched department paths by bare prefix would add its staff to 技术部, which the department
        // test would show.
        const int tech = insertDepartment(db(), root, u"技术部"_s, 1);
        insertDepartment(db(), root, u"技术部二"_s, 2);
        insertDepartment(db(), tech, u"研发室"_s, 1);
        insertDepartment(db(), tech, u"工艺室"_s, 2);
        // The 分类号 is what getDep hands back as the staff figure, here 12. The other departments
        // get none, so their staff reads null and not 0.
        db().exec(u"update [部门设置] set [分类号]='12' where [分类名称]='技术部'"_s);
    }
    // The number serves as the name too. Age and job are variants so that an empty QVariant can
    // leave the column null; the sex is a plain string, so a null sex needs an insert of its own.
    void addEmployee(const QString &no, const QString &sex, const QVariant &age, const QVariant &job,
                     const QString &dep = u"总公司"_s)
    {
        db().exec(u"insert into [人事档案] ([编号],[姓名],[性别],[年龄],[职务],[所属部门]) values (?,?,?,?,?,?)"_s,
                  {no, no, sex, age, job, dep});
    }
    // 质检 (男 24, 31, 35; 女 26), 司机 (男 29), 厨师 (女 38, 45).
    void addSevenEmployees()
    {
        // The ages add up to 228, which over seven employees gives the average 32.57, shown as
        // 32.6. 司机 has no woman and 厨师 no man, so both one-sided cases occur.
        addEmployee(u"1"_s, u"男"_s, 24, u"质检"_s);
        addEmployee(u"2"_s, u"男"_s, 31, u"质检"_s);
        addEmployee(u"3"_s, u"男"_s, 35, u"质检"_s);
        addEmployee(u"4"_s, u"女"_s, 26, u"质检"_s);
        addEmployee(u"5"_s, u"男"_s, 29, u"司机"_s);
        addEmployee(u"6"_s, u"女"_s, 38, u"厨师"_s);
        addEmployee(u"7"_s, u"女"_s, 45, u"厨师"_s);
    }
    // Leaves out the staff figure, so that a comparison covers just the paths and their order.
    static QStringList paths(const QList<DepRow> &rows)
    {
        QStringList out;
        for (const DepRow &r : rows)
            out << r.path;
        return out;
    }
};

TEST_P(StatRows, DepartmentRowsFirstLevelAndExpanded)
{
    addTechnicalDepartments();
    // Without expansion the departments directly below the root are returned, and the root itself
    // is not among them. The call also stores its rows in the scratch table under the operator's
    // name, which the read further down relies on.
    const QList<DepRow> first = getDep(db(), u"admin"_s, false);
    EXPECT_EQ(paths(first), (QStringList{u"总公司\\技术部"_s, u"总公司\\技术部二"_s}));
    EXPECT_EQ(first[0].staff, QVariant(12));
    EXPECT_TRUE(first[1].staff.isNull());
    EXPECT_EQ(depNameTable().read(db(), u"admin"_s).size(), 2);

    const QList<DepRow> expanded = getDep(db(), u"admin"_s, true);
    // Children follow their parent before its next sibling, so 研发室 and 工艺室 stand between 技术部 and
    // 技术部二, ordered by 顺序号 within their level.
    EXPECT_EQ(paths(expanded), (QStringList{u"总公司\\技术部"_s, u"总公司\\技术部\\研发室"_s, u"总公司\\技术部\\工艺室"_s,
                                            u"总公司\\技术部二"_s}));
    const QList<QVariantList> stored = depNameTable().read(db(), u"admin"_s);
    // Four and not six: the second call replaced the two rows that the first one had stored for
    // the same operator.
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[1].at(0).toString(), u"总公司\\技术部\\研发室"_s);
    EXPECT_EQ(stored[0].at(1).toInt(), 12);
}

TEST_P(StatRows, NoRootDepartmentGivesNoRowsAndNoError)
{
    // With no root to start from, getDep returns an empty list instead of throwing and leaves no
    // scratch rows for the operator.
    db().exec(u"delete from [部门设置]"_s);
    EXPECT_TRUE(getDep(db(), u"admin"_s, true).isEmpty());
    EXPECT_TRUE(depNameTable().read(db(), u"admin"_s).isEmpty());
}

TEST_P(StatRows, FieldItemCountsPerValueCellByCell)
{
    addSevenEmployees();
    const ArchiveTotals totals = archiveTotals(db());
    EXPECT_EQ(totals.total, 7);
    EXPECT_EQ(totals.average, u"32.6"_s);
    // The total is passed in by the caller and is the denominator of the last column: 质检 has 4 of
    // 7 employees, hence 57.1%.
    const QList<FieldStatRow> rows = fieldStatRows(db(), FieldItem::lookup(db(), u"职务"_s), totals.total);
    // Each row holds the item, the men, the women and all, the two ratios within the row, the
    // three average ages and the share of the total. For 质检 the men average (24+31+35)/3 = 30.0
    // and all four 116/4 = 29.0. An average over nobody is the bare "0", while a ratio of nobody
    // keeps its decimal as "0.0%".
    const QList<FieldStatRow> expected = {
        {u"质检"_s, 3, 1, 4, u"75.0%"_s, u"25.0%"_s, u"30.0"_s, u"26.0"_s, u"29.0"_s, u"57.1%"_s},
        {u"司机"_s, 1, 0, 1, u"100.0%"_s, u"0.0%"_s, u"29.0"_s, u"0"_s, u"29.0"_s, u"14.3%"_s},
        {u"厨师"_s, 0, 2, 2, u"0.0%"_s, u"100.0%"_s, u"0"_s, u"41.5"_s, u"41.5"_s, u"28.6%"_s},
    };
    EXPECT_EQ(rows, expected);

    // An eighth employee without 职务 counts in no row but in the total.
    addEmployee(u"8"_s, u"男"_s, 50, QVariant());
    // The total is now 8, so the shares become 4/8, 1/8 and 2/8. They add up to 87.5%, because the
    // employee without 职务 has no row of his own.
    const QList<FieldStatRow> withNull = fieldStatRows(db(), FieldItem::lookup(db(), u"职务"_s), archiveTotals(db()).total);
    ASSERT_EQ(withNull.size(), 3);
    EXPECT_EQ(withNull[0].item, u"质检"_s);
    EXPECT_EQ(withNull[2].item, u"厨师"_s);
    EXPECT_EQ((QStringList{withNull[0].share, withNull[1].share, withNull[2].share}),
              (QStringList{u"50.0%"_s, u"12.5%"_s, u"25.0%"_s}));
}

TEST_P(StatRows, EmployeesOfNoKnownSexOrAgeCountInTheTotalAndAverageOnly)
{
    addEmployee(u"1"_s, u"男"_s, 24, u"质检"_s);
    addEmployee(u"2"_s, u"女"_s, 26, u"质检"_s);
    // Written out because addEmployee takes the sex as a string and this row needs a real null.
    // Employee 3 has an age but no sex, employee 4 a sex that is neither 男 nor 女 and no age.
    db().exec(u"insert into [人事档案] ([编号],[姓名],[性别],[年龄],[职务]) values ('3','3',null,40,'质检')"_s);
    addEmployee(u"4"_s, u"未知"_s, QVariant(), u"质检"_s);
    addEmployee(u"5"_s, u"男"_s, QVariant(), u"司机"_s);
    const QList<FieldStatRow> rows = fieldStatRows(db(), FieldItem::lookup(db(), u"职务"_s), 5);
    // 质检 counts four people, but its ratios are 1/4 each and do not add up to 100%. Its average
    // takes the three known ages, (24+26+40)/3 = 30.0. The one 司机 counts as a man, yet without an
    // age all his averages are "0".
    const QList<FieldStatRow> expected = {
        {u"质检"_s, 1, 1, 4, u"25.0%"_s, u"25.0%"_s, u"24.0"_s, u"26.0"_s, u"30.0"_s, u"80.0%"_s},
        {u"司机"_s, 1, 0, 1, u"100.0%"_s, u"0.0%"_s, u"0"_s, u"0"_s, u"0"_s, u"20.0%"_s},
    };
    EXPECT_EQ(rows, expected);
}

TEST_P(StatRows, NumberFieldInDescendingValueOrder)
{
    addSevenEmployees();
    const QList<FieldStatRow> rows = fieldStatRows(db(), FieldItem::lookup(db(), u"年龄"_s), 7);
    // The seven ages all differ, so each value makes a row of one employee, the highest age first.
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows.first().item, u"45"_s);
    EXPECT_EQ(rows.last().item, u"24"_s);
    // An unknown item name is refused by the lookup itself, before any statistics are computed.
    EXPECT_THROW(FieldItem::lookup(db(), u"没有的项目"_s), DbError);
}

TEST_P(StatRows, DepartmentRowCountsItsPathAndBelowOnly)
{
    addTechnicalDepartments();
    // Two employees sit one level down in 研发室, one directly in 技术部 and one in the similarly named
    // 技术部二, so that each way of belonging to a path is told apart.
    addEmployee(u"1"_s, u"男"_s, 30, u"A"_s, u"总公司\\技术部\\研发室"_s);
    addEmployee(u"2"_s, u"女"_s, 40, u"A"_s, u"总公司\\技术部\\研发室"_s);
    addEmployee(u"3"_s, u"男"_s, 20, u"A"_s, u"总公司\\技术部"_s);
    addEmployee(u"4"_s, u"男"_s, 50, u"A"_s, u"总公司\\技术部二"_s);
    const QList<FieldStatRow> first = departmentStatRows(db(), getDep(db(), u"admin"_s, false), 4);
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].item, u"总公司\\技术部"_s);
    // One direct employee and two from 研发室. Their average is (30+40+20)/3 = 30.0 and their share
    // 3/4, while the employee of 技术部二 stays out.
    EXPECT_EQ(first[0].total, 3);
    EXPECT_EQ(first[0].male, 2);
    EXPECT_EQ(first[0].avg, u"30.0"_s);
    EXPECT_EQ(first[0].share, u"75.0%"_s);
    EXPECT_EQ(first[1].total, 1);

    const QList<FieldStatRow> expanded = departmentStatRows(db(), getDep(db(), u"admin"_s, true), 4);
    QList<int> totals;
    for (const FieldStatRow &r : expanded)
        totals << r.total;
    // Parent rows include their children, so the rows overlap: they add up to 6 for 4 employees
    // and must not be summed into a company total.
    EXPECT_EQ(totals, (QList<int>{3, 2, 0, 1}));
    EXPECT_EQ(expanded[2].avg, u"0"_s);
    // A department without employees shows "0%", unlike the "0.0%" that an item row gives for a
    // sex it lacks.
    EXPECT_EQ(expanded[2].maleRatio, u"0%"_s);
}

TEST_P(StatRows, EachOperatorReadsBackOnlyItsOwnRows)
{
    // A second workstation on its own connection.
    std::unique_ptr<Db> other = testDb().connectAgain();
    const FieldStatRow a{u"质检"_s, 1, 0, 1, u"100.0%"_s, u"0.0%"_s, u"30.0"_s, u"0"_s, u"30.0"_s, u"100.0%"_s};
    FieldStatRow b = a;
    b.item = u"司机"_s;
    // Two rows first and one later for the same operator: the single row read back shows that
    // replace removes the old rows instead of adding to them.
    statTable().replace(db(), u"张三"_s, {statValues(a), statValues(a)});
    statTable().replace(*other, u"李四"_s, {statValues(b)});
    // Runs after the other operator has written, so a delete not limited to 张三 would take the row
    // of 李四 with it.
    statTable().replace(db(), u"张三"_s, {statValues(a)});
    const QList<QVariantList> mine = statTable().read(db(), u"张三"_s);
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine[0].at(0).toString(), u"质检"_s);
    const QList<QVariantList> theirs = statTable().read(*other, u"李四"_s);
    ASSERT_EQ(theirs.size(), 1);
    EXPECT_EQ(theirs[0].at(0).toString(), u"司机"_s);
    EXPECT_EQ(theirs[0].at(9).toString(), u"100.0%"_s);
}

// Two operators' rows of [部门名] and [统计分析]: 张三 with 旧部 and 质检,
// 李四 with 他部.
class ScratchRuns : public StatRows {
protected:
    void prepare() override
    {
        // replace only notes what is to be written; the tables change when write is called. 李四
        // gets his row through the table's own replace, which writes at once.
        ScratchRun first(db(), u"张三"_s);
        first.replace(depNameTable(), {{u"总公司\\旧部"_s, 3}});
        first.replace(statTable(), {statValues(quality)});
        first.write();
        depNameTable().replace(db(), u"李四"_s, {{u"总公司\\他部"_s, QVariant()}});
    }
    // Columns are joined with "|" and a null reads "<null>". Ordering by sid shows the rows in the
    // order in which they were written.
    QStringList depNames(const QString &opr)
    {
        return tableRows(db(), u"部门名"_s, {u"部门名"_s, u"编制人数"_s}, u"where [opr]=? order by [sid]"_s, {opr});
    }
    QStringList statItems(const QString &opr)
    {
        return tableRows(db(), u"统计分析"_s, {u"项目名称"_s, u"总人数"_s}, u"where [opr]=? order by [sid]"_s, {opr});
    }

    // The two rows differ in item and total, so the text of statItems tells which run wrote the
    // table.
    const FieldStatRow quality{u"质检"_s, 1, 0, 1, u"100.0%"_s, u"0.0%"_s, u"30.0"_s, u"0"_s, u"30.0"_s, u"100.0%"_s};
    const FieldStatRow driver{u"司机"_s, 2, 1, 3, u"66.7%"_s, u"33.3%"_s, u"30.0"_s, u"28.0"_s, u"29.3"_s, u"75.0%"_s};
};

TEST_P(ScratchRuns, ARunReplacesItsTablesInOneCommitAndHandsBackTheShownRowsAsStored)
{
    // Made before the run, so that it counts the run's commits: both replaced tables and the read
    // back must share a single one.
    const CommitCount commits(db());
    ScratchRun run(db(), u"张三"_s);
    run.replace(depNameTable(), {{u"总公司\\技术部"_s, 12}, {u"总公司\\技术部二"_s, QVariant()}});
    run.replace(statTable(), {statValues(driver), statValues(quality)});
    const Rows shown = run.writeAndRead(statTable());
    EXPECT_EQ(commits.count(), 1);

    EXPECT_EQ(depNames(u"张三"_s), (QStringList{u"总公司\\技术部|12"_s, u"总公司\\技术部二|<null>"_s}));
    EXPECT_EQ(statItems(u"张三"_s), (QStringList{u"司机|3"_s, u"质检|1"_s}));
    // The other operator's rows stay as they were.
    EXPECT_EQ(depNames(u"李四"_s), (QStringList{u"总公司\\他部|<null>"_s}));
    // What the window shows is what the table holds, every column, in key order.
    const Rows stored = db().query(statTable().selectSql(u"[sid]"_s), {u"张三"_s});
    // The rows handed back by the run are held against a separate select of the same table,
    // columns and data alike.
    EXPECT_EQ(shown.columns, stored.columns);
    EXPECT_EQ(shown.data, stored.data);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.value(0, u"平均年龄"_s).toString(), u"29.3"_s);
    EXPECT_LT(shown.value(0, u"sid"_s).toLongLong(), shown.value(1, u"sid"_s).toLongLong());
    EXPECT_EQ(shown.value(1, u"opr"_s).toString(), u"张三"_s);

    // No rows: the columns all the same.
    ScratchRun none(db(), u"张三"_s);
    // An empty list is a replacement too: it clears the operator's earlier rows.
    none.replace(statTable(), {});
    const Rows empty = none.writeAndRead(statTable());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.columns, stored.columns);
    EXPECT_TRUE(statItems(u"张三"_s).isEmpty());
}

TEST_P(ScratchRuns, AFailedRunKeepsThePreviousRowsOfEveryTable)
{
    ScratchRun run(db(), u"张三"_s);
    // This first table is valid by itself; the second one fails. The row 新部 must therefore vanish
    // with the failure, leaving 旧部 in place.
    run.replace(depNameTable(), {{u"总公司\\新部"_s, 1}});
    run.replaceFrom(statTable(),
                    u"select [项目名称],[男],[女],[总人数],[男比例],[女比例],[男平均],[女平均],[平均年龄],[百分比],? "
                    "from [没有的表]"_s,
                    {u"张三"_s});
    // The missing table is noticed when the run is written, not when replaceFrom is called, which
    // is why the throw is expected here.
    EXPECT_THROW(run.writeAndRead(statTable()), DbError);
    EXPECT_EQ(depNames(u"张三"_s), (QStringList{u"总公司\\旧部|3"_s}));
    EXPECT_EQ(statItems(u"张三"_s), (QStringList{u"质检|1"_s}));
    // The connection goes on: the next run is written.
    statTable().replace(db(), u"张三"_s, {statValues(driver)});
    EXPECT_EQ(statItems(u"张三"_s), (QStringList{u"司机|3"_s}));
}

TEST_P(ScratchRuns, InsideACallersTransactionARunIsPartOfItAndAFailedOneIsUndoneAlone)
{
    {
        Transaction tx(db());
        depNameTable().replace(db(), u"张三"_s, {{u"总公司\\一部"_s, 1}});
        // The failure must undo its own work and nothing else: the replace before it has to
        // survive and the one after it has to go through on the same transaction.
        EXPECT_THROW(statTable().replaceFrom(db(), u"张三"_s, u"select * from [没有的表]"_s, {}), DbError);
        statTable().replace(db(), u"张三"_s, {statValues(driver)});
        // Not committed: the transaction is undone as it ends.
    }
    EXPECT_EQ(depNames(u"张三"_s), (QStringList{u"总公司\\旧部|3"_s}));
    {
        Transaction tx(db());
        depNameTable().replace(db(), u"张三"_s, {{u"总公司\\一部"_s, 1}});
        EXPECT_THROW(statTable().replaceFrom(db(), u"张三"_s, u"select * from [没有的表]"_s, {}), DbError);
        statTable().replace(db(), u"张三"_s, {statValues(driver)});
        tx.commit();
    }
    // With the commit, both the row written before the failure and the one written after it are
    // kept.
    EXPECT_EQ(depNames(u"张三"_s), (QStringList{u"总公司\\一部|1"_s}));
    EXPECT_EQ(statItems(u"张三"_s), (QStringList{u"司机|3"_s}));
}

TEST_P(ScratchRuns, ComputedColumnsReadTheRowsValuesOnBothEngines)
{
    // A ScratchValue pairs a column with an SQL expression over the other columns of its row. The
    // first row gives 2*100/8 = 25, the company row 3*100/10 = 30 and, for 离职率, 2+0.5 = 2.5.
    const ScratchValue sum{u"新进率"_s, u"[入职人数]*100/[月初人数]"_s};
    const ScratchValue text{u"离职率"_s, u"[离职人数]+0.5"_s};
    ScratchRun run(db(), u"张三"_s);
    run.replace(turnoverTable(), {{u"总公司\\一部"_s, 8.0, 2.0, 0.0, 1.0, 0.0, 0.0, 9.0},
                                  {kCompanyRow, 10.0, 3.0, 0.0, 2.0, 0.0, 0.0, 11.0}},
                {sum, text});
    const Rows shown = run.writeAndRead(turnoverTable());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_DOUBLE_EQ(shown.value(0, u"新进率"_s).toDouble(), 25.0);
    EXPECT_DOUBLE_EQ(shown.value(1, u"新进率"_s).toDouble(), 30.0);
    EXPECT_DOUBLE_EQ(shown.value(1, u"离职率"_s).toDouble(), 2.5);
    EXPECT_EQ(shown.value(1, u"所属部门"_s).toString(), kCompanyRow);

    // A value that has no JSON form is bound as it is, the computed columns
    // then filled by the engine all the same.
    ScratchRun bound(db(), u"张三"_s);
    // The infinite figure is 入职人数, which enters no expression here; 离职率 is computed from the 1.0
    // as 1.5.
    bound.replace(turnoverTable(), {{kCompanyRow, 4.0, std::numeric_limits<double>::infinity(), 0.0, 1.0, 0.0, 0.0, 5.0}},
                  {text});
    const Rows again = bound.writeAndRead(turnoverTable());
    ASSERT_EQ(again.size(), 1);
    EXPECT_DOUBLE_EQ(again.value(0, u"离职率"_s).toDouble(), 1.5);
    EXPECT_EQ(again.data, db().query(turnoverTable().selectSql(u"[编号]"_s), {u"张三"_s}).data);
}

KORVAN_ENGINES(StatRows);
// The derived fixture needs its own line: parameters given to StatRows do not carry over to the
// tests of ScratchRuns.
KORVAN_ENGINES(ScratchRuns);

} // namespace
