// The department rows, the operator's scratch rows and the archive field
// statistics computed without a window, cell by cell, on both engines.
#include "frame/frame_fixture.h"

#include "platform/db/dberror.h"
#include "stats/deprows.h"
#include "stats/fieldstats.h"

using namespace Qt::StringLiterals;

namespace {

TEST(StatDepRows, GetCishuCountsNoFurtherThanTwo)
{
    const struct {
        const char *s;
        int count;
    } cases[] = {{"A", 0}, {"A\\B", 1}, {"A\\B\\C", 2}, {"A\\B\\C\\D", 2}, {"", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(getCishu(u"\\"_s, QString::fromUtf8(c.s)), c.count) << c.s;
}

class StatRows : public DataModuleTest {
protected:
    // 总公司 with 技术部 (研发室, 工艺室) and 技术部二, in the order given by 顺序号.
    void addTechnicalDepartments()
    {
        const int root = rootDepartmentId(db());
        const int tech = insertDepartment(db(), root, u"技术部"_s, 1);
        insertDepartment(db(), root, u"技术部二"_s, 2);
        insertDepartment(db(), tech, u"研发室"_s, 1);
        insertDepartment(db(), tech, u"工艺室"_s, 2);
        db().exec(u"update [部门设置] set [分类号]='12' where [分类名称]='技术部'"_s);
    }
    void addEmployee(const QString &no, const QString &sex, const QVariant &age, const QVariant &job,
                     const QString &dep = u"总公司"_s)
    {
        db().exec(u"insert into [人事档案] ([编号],[姓名],[性别],[年龄],[职务],[所属部门]) values (?,?,?,?,?,?)"_s,
                  {no, no, sex, age, job, dep});
    }
    // 质检 (男 24, 31, 35; 女 26), 司机 (男 29), 厨师 (女 38, 45).
    void addSevenEmployees()
    {
        addEmployee(u"1"_s, u"男"_s, 24, u"质检"_s);
        addEmployee(u"2"_s, u"男"_s, 31, u"质检"_s);
        addEmployee(u"3"_s, u"男"_s, 35, u"质检"_s);
        addEmployee(u"4"_s, u"女"_s, 26, u"质检"_s);
        addEmployee(u"5"_s, u"男"_s, 29, u"司机"_s);
        addEmployee(u"6"_s, u"女"_s, 38, u"厨师"_s);
        addEmployee(u"7"_s, u"女"_s, 45, u"厨师"_s);
    }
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
    const QList<DepRow> first = getDep(db(), u"admin"_s, false);
    EXPECT_EQ(paths(first), (QStringList{u"总公司\\技术部"_s, u"总公司\\技术部二"_s}));
    EXPECT_EQ(first[0].staff, QVariant(12));
    EXPECT_TRUE(first[1].staff.isNull());
    EXPECT_EQ(depNameTable().read(db(), u"admin"_s).size(), 2);

    const QList<DepRow> expanded = getDep(db(), u"admin"_s, true);
    EXPECT_EQ(paths(expanded), (QStringList{u"总公司\\技术部"_s, u"总公司\\技术部\\研发室"_s, u"总公司\\技术部\\工艺室"_s,
                                            u"总公司\\技术部二"_s}));
    const QList<QVariantList> stored = depNameTable().read(db(), u"admin"_s);
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[1].at(0).toString(), u"总公司\\技术部\\研发室"_s);
    EXPECT_EQ(stored[0].at(1).toInt(), 12);
}

TEST_P(StatRows, NoRootDepartmentGivesNoRowsAndNoError)
{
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
    const QList<FieldStatRow> rows = fieldStatRows(db(), FieldItem::lookup(db(), u"职务"_s), totals.total);
    const QList<FieldStatRow> expected = {
        {u"质检"_s, 3, 1, 4, u"75.0%"_s, u"25.0%"_s, u"30.0"_s, u"26.0"_s, u"29.0"_s, u"57.1%"_s},
        {u"司机"_s, 1, 0, 1, u"100.0%"_s, u"0.0%"_s, u"29.0"_s, u"0"_s, u"29.0"_s, u"14.3%"_s},
        {u"厨师"_s, 0, 2, 2, u"0.0%"_s, u"100.0%"_s, u"0"_s, u"41.5"_s, u"41.5"_s, u"28.6%"_s},
    };
    EXPECT_EQ(rows, expected);

    // An eighth employee without 职务 counts in no row but in the total.
    addEmployee(u"8"_s, u"男"_s, 50, QVariant());
    const QList<FieldStatRow> withNull = fieldStatRows(db(), FieldItem::lookup(db(), u"职务"_s), archiveTotals(db()).total);
    ASSERT_EQ(withNull.size(), 3);
    EXPECT_EQ(withNull[0].item, u"质检"_s);
    EXPECT_EQ(withNull[2].item, u"厨师"_s);
    EXPECT_EQ((QStringList{withNull[0].share, withNull[1].share, withNull[2].share}),
              (QStringList{u"50.0%"_s, u"12.5%"_s, u"25.0%"_s}));
}

TEST_P(StatRows, NumberFieldInDescendingValueOrder)
{
    addSevenEmployees();
    const QList<FieldStatRow> rows = fieldStatRows(db(), FieldItem::lookup(db(), u"年龄"_s), 7);
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows.first().item, u"45"_s);
    EXPECT_EQ(rows.last().item, u"24"_s);
    EXPECT_THROW(FieldItem::lookup(db(), u"没有的项目"_s), DbError);
}

TEST_P(StatRows, DepartmentRowCountsItsPathAndBelowOnly)
{
    addTechnicalDepartments();
    addEmployee(u"1"_s, u"男"_s, 30, u"A"_s, u"总公司\\技术部\\研发室"_s);
    addEmployee(u"2"_s, u"女"_s, 40, u"A"_s, u"总公司\\技术部\\研发室"_s);
    addEmployee(u"3"_s, u"男"_s, 20, u"A"_s, u"总公司\\技术部"_s);
    addEmployee(u"4"_s, u"男"_s, 50, u"A"_s, u"总公司\\技术部二"_s);
    const QList<FieldStatRow> first = departmentStatRows(db(), getDep(db(), u"admin"_s, false), 4);
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].item, u"总公司\\技术部"_s);
    EXPECT_EQ(first[0].total, 3);
    EXPECT_EQ(first[0].male, 2);
    EXPECT_EQ(first[0].avg, u"30.0"_s);
    EXPECT_EQ(first[0].share, u"75.0%"_s);
    EXPECT_EQ(first[1].total, 1);

    const QList<FieldStatRow> expanded = departmentStatRows(db(), getDep(db(), u"admin"_s, true), 4);
    QList<int> totals;
    for (const FieldStatRow &r : expanded)
        totals << r.total;
    EXPECT_EQ(totals, (QList<int>{3, 2, 0, 1}));
    EXPECT_EQ(expanded[2].avg, u"0"_s);
    EXPECT_EQ(expanded[2].maleRatio, u"0%"_s);
}

TEST_P(StatRows, EachOperatorReadsBackOnlyItsOwnRows)
{
    // A second workstation on its own connection.
    std::unique_ptr<Db> other = testDb().connectAgain();
    const FieldStatRow a{u"质检"_s, 1, 0, 1, u"100.0%"_s, u"0.0%"_s, u"30.0"_s, u"0"_s, u"30.0"_s, u"100.0%"_s};
    FieldStatRow b = a;
    b.item = u"司机"_s;
    statTable().replace(db(), u"张三"_s, {statValues(a), statValues(a)});
    statTable().replace(*other, u"李四"_s, {statValues(b)});
    statTable().replace(db(), u"张三"_s, {statValues(a)});
    const QList<QVariantList> mine = statTable().read(db(), u"张三"_s);
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine[0].at(0).toString(), u"质检"_s);
    const QList<QVariantList> theirs = statTable().read(*other, u"李四"_s);
    ASSERT_EQ(theirs.size(), 1);
    EXPECT_EQ(theirs[0].at(0).toString(), u"司机"_s);
    EXPECT_EQ(theirs[0].at(9).toString(), u"100.0%"_s);
}

KORVAN_ENGINES(StatRows);

} // namespace
