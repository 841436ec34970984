// The department rows, the operator's scratch rows and the archive field
// statistics computed without a window, cell by cell, on both engines.
#include "frame/frame_fixture.h"

#include "platform/db/dberror.h"
#include "stats/deprows.h"
#include "stats/fieldstats.h"

namespace {

using S = QString;

TEST(StatDepRows, GetCishuCountsNoFurtherThanTwo)
{
    const struct {
        const char *s;
        int count;
    } cases[] = {{"A", 0}, {"A\\B", 1}, {"A\\B\\C", 2}, {"A\\B\\C\\D", 2}, {"", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(getCishu(S("\\"), S::fromUtf8(c.s)), c.count) << c.s;
}

class StatRows : public DataModuleTest {
protected:
    // 总公司 with 技术部 (研发室, 工艺室) and 技术部二, in the order given by 顺序号.
    void addTechnicalDepartments()
    {
        const int root = rootDepartmentId(db());
        const int tech = insertDepartment(db(), root, S("技术部"), 1);
        insertDepartment(db(), root, S("技术部二"), 2);
        insertDepartment(db(), tech, S("研发室"), 1);
        insertDepartment(db(), tech, S("工艺室"), 2);
        db().exec(S("update [部门设置] set [分类号]='12' where [分类名称]='技术部'"));
    }
    void addEmployee(const QString &no, const QString &sex, const QVariant &age, const QVariant &job,
                     const QString &dep = S("总公司"))
    {
        db().exec(S("insert into [人事档案] ([编号],[姓名],[性别],[年龄],[职务],[所属部门]) values (?,?,?,?,?,?)"),
                  {no, no, sex, age, job, dep});
    }
    // 质检 (男 24, 31, 35; 女 26), 司机 (男 29), 厨师 (女 38, 45).
    void addSevenEmployees()
    {
        addEmployee(S("1"), S("男"), 24, S("质检"));
        addEmployee(S("2"), S("男"), 31, S("质检"));
        addEmployee(S("3"), S("男"), 35, S("质检"));
        addEmployee(S("4"), S("女"), 26, S("质检"));
        addEmployee(S("5"), S("男"), 29, S("司机"));
        addEmployee(S("6"), S("女"), 38, S("厨师"));
        addEmployee(S("7"), S("女"), 45, S("厨师"));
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
    const QList<DepRow> first = getDep(db(), S("admin"), false);
    EXPECT_EQ(paths(first), (QStringList{S("总公司\\技术部"), S("总公司\\技术部二")}));
    EXPECT_EQ(first[0].staff, QVariant(12));
    EXPECT_TRUE(first[1].staff.isNull());
    EXPECT_EQ(depNameTable().read(db(), S("admin")).size(), 2);

    const QList<DepRow> expanded = getDep(db(), S("admin"), true);
    EXPECT_EQ(paths(expanded), (QStringList{S("总公司\\技术部"), S("总公司\\技术部\\研发室"), S("总公司\\技术部\\工艺室"),
                                            S("总公司\\技术部二")}));
    const QList<QVariantList> stored = depNameTable().read(db(), S("admin"));
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[1].at(0).toString(), S("总公司\\技术部\\研发室"));
    EXPECT_EQ(stored[0].at(1).toInt(), 12);
}

TEST_P(StatRows, NoRootDepartmentGivesNoRowsAndNoError)
{
    db().exec(S("delete from [部门设置]"));
    EXPECT_TRUE(getDep(db(), S("admin"), true).isEmpty());
    EXPECT_TRUE(depNameTable().read(db(), S("admin")).isEmpty());
}

TEST_P(StatRows, FieldItemCountsPerValueCellByCell)
{
    addSevenEmployees();
    const ArchiveTotals totals = archiveTotals(db());
    EXPECT_EQ(totals.total, 7);
    EXPECT_EQ(totals.average, S("32.6"));
    const QList<FieldStatRow> rows = fieldStatRows(db(), FieldItem::lookup(db(), S("职务")), totals.total);
    const QList<FieldStatRow> expected = {
        {S("质检"), 3, 1, 4, S("75.0%"), S("25.0%"), S("30.0"), S("26.0"), S("29.0"), S("57.1%")},
        {S("司机"), 1, 0, 1, S("100.0%"), S("0.0%"), S("29.0"), S("0"), S("29.0"), S("14.3%")},
        {S("厨师"), 0, 2, 2, S("0.0%"), S("100.0%"), S("0"), S("41.5"), S("41.5"), S("28.6%")},
    };
    EXPECT_EQ(rows, expected);

    // An eighth employee without 职务 counts in no row but in the total.
    addEmployee(S("8"), S("男"), 50, QVariant());
    const QList<FieldStatRow> withNull = fieldStatRows(db(), FieldItem::lookup(db(), S("职务")), archiveTotals(db()).total);
    ASSERT_EQ(withNull.size(), 3);
    EXPECT_EQ(withNull[0].item, S("质检"));
    EXPECT_EQ(withNull[2].item, S("厨师"));
    EXPECT_EQ((QStringList{withNull[0].share, withNull[1].share, withNull[2].share}),
              (QStringList{S("50.0%"), S("12.5%"), S("25.0%")}));
}

TEST_P(StatRows, NumberFieldInDescendingValueOrder)
{
    addSevenEmployees();
    const QList<FieldStatRow> rows = fieldStatRows(db(), FieldItem::lookup(db(), S("年龄")), 7);
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows.first().item, S("45"));
    EXPECT_EQ(rows.last().item, S("24"));
    EXPECT_THROW(FieldItem::lookup(db(), S("没有的项目")), DbError);
}

TEST_P(StatRows, DepartmentRowCountsItsPathAndBelowOnly)
{
    addTechnicalDepartments();
    addEmployee(S("1"), S("男"), 30, S("A"), S("总公司\\技术部\\研发室"));
    addEmployee(S("2"), S("女"), 40, S("A"), S("总公司\\技术部\\研发室"));
    addEmployee(S("3"), S("男"), 20, S("A"), S("总公司\\技术部"));
    addEmployee(S("4"), S("男"), 50, S("A"), S("总公司\\技术部二"));
    const QList<FieldStatRow> first = departmentStatRows(db(), getDep(db(), S("admin"), false), 4);
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].item, S("总公司\\技术部"));
    EXPECT_EQ(first[0].total, 3);
    EXPECT_EQ(first[0].male, 2);
    EXPECT_EQ(first[0].avg, S("30.0"));
    EXPECT_EQ(first[0].share, S("75.0%"));
    EXPECT_EQ(first[1].total, 1);

    const QList<FieldStatRow> expanded = departmentStatRows(db(), getDep(db(), S("admin"), true), 4);
    QList<int> totals;
    for (const FieldStatRow &r : expanded)
        totals << r.total;
    EXPECT_EQ(totals, (QList<int>{3, 2, 0, 1}));
    EXPECT_EQ(expanded[2].avg, S("0"));
    EXPECT_EQ(expanded[2].maleRatio, S("0%"));
}

TEST_P(StatRows, EachOperatorReadsBackOnlyItsOwnRows)
{
    // A second workstation on its own connection.
    std::unique_ptr<Db> other = testDb().connectAgain();
    const FieldStatRow a{S("质检"), 1, 0, 1, S("100.0%"), S("0.0%"), S("30.0"), S("0"), S("30.0"), S("100.0%")};
    FieldStatRow b = a;
    b.item = S("司机");
    statTable().replace(db(), S("张三"), {statValues(a), statValues(a)});
    statTable().replace(*other, S("李四"), {statValues(b)});
    statTable().replace(db(), S("张三"), {statValues(a)});
    const QList<QVariantList> mine = statTable().read(db(), S("张三"));
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine[0].at(0).toString(), S("质检"));
    const QList<QVariantList> theirs = statTable().read(*other, S("李四"));
    ASSERT_EQ(theirs.size(), 1);
    EXPECT_EQ(theirs[0].at(0).toString(), S("司机"));
    EXPECT_EQ(theirs[0].at(9).toString(), S("100.0%"));
}

KORVAN_ENGINES(StatRows);

} // namespace
