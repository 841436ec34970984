// The employee picker's lists on both engines: search, department filter,
// the per-operator pick list in [选择员工].
#include "query_fixture.h"

#include "frame/deppath.h"
#include "frame/query/picklist.h"

using namespace Qt::StringLiterals;

namespace {

// Tests the employee picker's two lists without a window. found() holds the employees in the
// operator's scope, narrowed by a search or a department, and addCurrent and addAll copy from it
// into the table [选择员工] under the operator's name, which picked() then lists. Both lists have a
// current record, and the add and remove calls for a single employee act on it, so tests set it
// with setRecNo first. The fixture logs in zhang for 公司\销售部, whose scope holds seven employees.
class PickList : public QueryTest {
protected:
    void prepare() override
    {
        insertCompany();
        // A number that contains 0001 and a name that does.
        insertEmployee(db(), Employee{u"10001"_s, u"赵六"_s, u"男"_s, 33, u"公司\\销售部"_s});
        insertEmployee(db(), Employee{u"0101"_s, u"陈0001"_s, u"女"_s, 29, u"公司\\销售部"_s});
        login(u"公司\\销售部"_s, u"销售部"_s, u"zhang"_s);
    }

    // valueAt counts rows from zero and leaves the current record alone, whereas setRecNo counts
    // from one.
    static QStringList column(RecordSet &rs, const char *field)
    {
        QStringList out;
        for (int row = 0; row < rs.recordCount(); ++row)
            out.append(rs.valueAt(row, QString::fromUtf8(field)).toString());
        return out;
    }
    // Counts in the table itself, so a stale picked() list cannot hide a wrong insert or delete.
    int pickRows(const QString &opr)
    {
        return db().scalar(u"select count(*) from [选择员工] where [操作员]=?"_s, {opr}).toInt();
    }
};

TEST_P(PickList, OpeningListsTheWholeScopeInNumberOrder)
{
    EmployeePicks picks(dm);
    picks.open();
    EXPECT_EQ(column(picks.found(), "编号"),
              (QStringList{u"0001"_s, u"0003"_s, u"0004"_s, u"0005"_s,
                           u"0007"_s, u"0101"_s, u"10001"_s}));
    EXPECT_TRUE(picks.picked().isEmpty());
}

TEST_P(PickList, SearchFindsByNumberFirstThenByName)
{
    EmployeePicks picks(dm);
    picks.open();
    // Must show: "0001" finds by number, even though 陈0001's name contains it.
    picks.search(u"0001"_s);
    // 0101 is absent although the name 陈0001 matches: once a number matches, names are not
    // considered.
    EXPECT_EQ(column(picks.found(), "编号"), (QStringList{u"0001"_s, u"10001"_s}));
    // The blanks around the text are dropped, and as no number contains 李 the search goes on to
    // the names.
    picks.search(u" 李 "_s);
    EXPECT_EQ(column(picks.found(), "编号"), (QStringList{u"0001"_s, u"0003"_s}));
    // A quote does not break the statement.
    picks.search(u"O'"_s);
    EXPECT_EQ(column(picks.found(), "姓名"), QStringList{u"O'Hara"_s}) << "O'Neil is outside the scope";
    picks.search(QString());
    EXPECT_EQ(picks.found().recordCount(), 7);
    picks.search(u"无此人"_s);
    EXPECT_TRUE(picks.found().isEmpty());
}

TEST_P(PickList, DepartmentFilterUsesThePathBoundary)
{
    EmployeePicks picks(dm);
    picks.showDepartment(u"公司\\销售部\\华东"_s);
    EXPECT_EQ(column(picks.found(), "编号"), (QStringList{u"0003"_s, u"0004"_s}));
    picks.showScope();
    EXPECT_EQ(picks.found().recordCount(), 7);

    // The same picker object follows the new login, so the scope is read from the operator at the
    // call and not kept from construction.
    login(u"公司"_s, u"公司"_s, u"zhang"_s);
    picks.showDepartment(u"公司\\销售部"_s);
    EXPECT_FALSE(column(picks.found(), "编号").contains(u"0002"_s)) << "公司\\销售部二 is another department";
    EXPECT_EQ(picks.found().recordCount(), 7);

    login(u"公司\\销售部"_s, u"销售部"_s, u"zhang"_s);
    // This path begins with the text of the scope but is a sibling, so it is refused just like
    // 财务部.
    EXPECT_THROW(picks.showDepartment(u"公司\\销售部二"_s), DepOutsideScope);
    EXPECT_THROW(picks.showDepartment(u"公司\\财务部"_s), DepOutsideScope);
}

TEST_P(PickList, PickingTwiceGivesOneRowPerOperator)
{
    EmployeePicks picks(dm);
    picks.open();
    picks.found().setRecNo(2); // 0003
    EXPECT_EQ(picks.addCurrent(), 1);
    // The return value is the number of rows added, zero for an employee already picked.
    EXPECT_EQ(picks.addCurrent(), 0);
    EXPECT_EQ(pickRows(u"zhang"_s), 1);
    ASSERT_EQ(picks.picked().recordCount(), 1);
    EXPECT_EQ(picks.picked().value(u"员工编号"_s).toString(), u"0003"_s);
    EXPECT_EQ(picks.picked().value(u"员工姓名"_s).toString(), u"李红"_s);
    EXPECT_EQ(picks.picked().value(u"所属部门"_s).toString(), u"公司\\销售部\\华东"_s);
    EXPECT_EQ(picks.picked().value(u"职务"_s).toString(), u"职员"_s);
    EXPECT_DOUBLE_EQ(picks.picked().value(u"基本工资"_s).toDouble(), 1041.0);

    // Adding all skips the one already picked.
    EXPECT_EQ(picks.addAll(), 6);
    EXPECT_EQ(pickRows(u"zhang"_s), 7);
    EXPECT_EQ(picks.addAll(), 0);

    // Another operator has a list of its own.
    login(u"公司"_s, u"公司"_s, u"wang"_s);
    EmployeePicks other(dm);
    other.open();
    EXPECT_TRUE(other.picked().isEmpty());
    other.found().setRecNo(1);
    EXPECT_EQ(other.addCurrent(), 1);
    EXPECT_EQ(pickRows(u"wang"_s), 1);
    EXPECT_EQ(pickRows(u"zhang"_s), 7);
    other.removeAll();
    EXPECT_EQ(pickRows(u"wang"_s), 0);
    EXPECT_EQ(pickRows(u"zhang"_s), 7);
}

// Reopened, the pick list holds each employee as the archive holds him now:
// the operator's own rows are brought up to the archive, another operator's
// wait for his own picker, and an employee no longer in the archive keeps
// his last copy.
TEST_P(PickList, ReopenedItHoldsEachEmployeeAsTheArchiveHoldsHimNow)
{
    const QStringList columns = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"职务"_s, u"职称"_s,
                                 u"工种"_s, u"等级"_s, u"身份证号"_s, u"基本工资"_s};
    const auto listed = [&](RecordSet &rs) {
        QStringList out;
        for (int row = 0; row < rs.recordCount(); ++row) {
            QStringList cells;
            for (const QString &c : columns)
                cells << rs.valueAt(row, c).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    };
    EmployeePicks picks(dm);
    picks.open();
    picks.found().setRecNo(2); // 0003
    picks.addCurrent();
    picks.found().setRecNo(1); // 0001
    picks.addCurrent();
    // wang copies 0003 before the archive changes, so his row can later prove that reopening
    // zhang's list leaves it alone.
    login(u"公司"_s, u"公司"_s, u"wang"_s);
    EmployeePicks others(dm);
    others.open();
    others.search(u"0003"_s);
    others.addCurrent();
    login(u"公司\\销售部"_s, u"销售部"_s, u"zhang"_s);

    // The changes come from a second connection, as from another workstation, so the picker learns
    // of them only by reopening.
    std::unique_ptr<Db> other = testDb().connectAgain();
    other->exec(u"update [人事档案] set [姓名]='李红红',[所属部门]='公司\\销售部',[职务]='经理',[职称]='高工',"
                 "[工种]='文员',[等级]='一级',[身份证号]='110101198307150021',[基本工资]=5000 where [编号]='0003'"_s);
    other->exec(u"delete from [人事档案] where [编号]='0001'"_s);
    ASSERT_TRUE(picks.reopenPicked());
    // 0003 comes first because it was picked first; the update does not disturb that order. 0001
    // is gone from the archive and shows its old copy, whose unset fields are empty.
    EXPECT_EQ(listed(picks.picked()),
              (QStringList{u"0003|李红红|公司\\销售部|经理|高工|文员|一级|110101198307150021|5000"_s,
                           u"0001|李明|公司\\销售部|职员|||||1035"_s}));
    EXPECT_EQ(db().scalar(u"select [员工姓名] from [选择员工] where [操作员]='wang'"_s).toString(), u"李红"_s)
        << "another operator's list is his own";
}

TEST_P(PickList, ThePickListSurvivesARestart)
{
    {
        EmployeePicks picks(dm);
        picks.open();
        picks.found().setRecNo(4); // 0005
        picks.addCurrent();
        picks.found().setRecNo(1); // 0001
        picks.addCurrent();
    }
    // The first picker is already destroyed, so what the new one lists can only come from the
    // table.
    testDb().reopen();
    TDataModule1 restarted;
    restarted.use(testDb().db());
    restarted.op.depRight = u"公司\\销售部"_s;
    restarted.op.oprName = u"zhang"_s;
    EmployeePicks picks(restarted);
    picks.open();
    // The order of picking survives as well; by number 0001 would come first.
    EXPECT_EQ(column(picks.picked(), "员工编号"), (QStringList{u"0005"_s, u"0001"_s}));
    EXPECT_EQ(picks.picked().recNo(), 1);
    // dm was set up before the reopening, so it is given the current connection again before the
    // fixture goes on using it.
    dm.use(testDb().db());
}

TEST_P(PickList, RemovingOneAndAll)
{
    EmployeePicks picks(dm);
    picks.open();
    // With nothing picked, both calls report false instead of failing.
    EXPECT_FALSE(picks.removeCurrent());
    EXPECT_FALSE(picks.reopenPicked());
    picks.addAll();
    picks.picked().setRecNo(2);
    // Remembered now, because after the removal the current record is no longer this employee.
    const QString removed = picks.picked().value(u"员工编号"_s).toString();
    EXPECT_TRUE(picks.removeCurrent());
    EXPECT_EQ(pickRows(u"zhang"_s), 6);
    EXPECT_EQ(db().scalar(u"select count(*) from [选择员工] where [员工编号]=?"_s, {removed}).toInt(), 0);
    picks.picked().setRecNo(3);
    EXPECT_TRUE(picks.reopenPicked());
    // Reopening returns to the first record; the position set just above is not kept.
    EXPECT_EQ(picks.picked().recNo(), 1);
    picks.removeAll();
    EXPECT_TRUE(picks.picked().isEmpty());
}

KORVAN_ENGINES(PickList);

} // namespace
