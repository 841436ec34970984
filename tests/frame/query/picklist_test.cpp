// The employee picker's lists on both engines: search, department filter,
// the per-operator pick list in [选择员工].
#include "query_fixture.h"

#include "frame/deppath.h"
#include "frame/query/picklist.h"

namespace {

class PickList : public QueryTest {
protected:
    void prepare() override
    {
        insertCompany();
        // A number that contains 0001 and a name that does.
        insertEmployee(db(), Employee{QStringLiteral("10001"), QStringLiteral("赵六"), QStringLiteral("男"), 33, QStringLiteral("公司\\销售部")});
        insertEmployee(db(), Employee{QStringLiteral("0101"), QStringLiteral("陈0001"), QStringLiteral("女"), 29, QStringLiteral("公司\\销售部")});
        login(QStringLiteral("公司\\销售部"), QStringLiteral("销售部"), QStringLiteral("zhang"));
    }

    static QStringList column(RecordSet &rs, const char *field)
    {
        QStringList out;
        for (int row = 0; row < rs.recordCount(); ++row)
            out.append(rs.valueAt(row, QString::fromUtf8(field)).toString());
        return out;
    }
    int pickRows(const QString &opr)
    {
        return db().scalar(QStringLiteral("select count(*) from [选择员工] where [操作员]=?"), {opr}).toInt();
    }
};

} // namespace

TEST_P(PickList, OpeningListsTheWholeScopeInNumberOrder)
{
    EmployeePicks picks(dm);
    picks.open();
    EXPECT_EQ(column(picks.found(), "编号"),
              (QStringList{QStringLiteral("0001"), QStringLiteral("0003"), QStringLiteral("0004"), QStringLiteral("0005"),
                           QStringLiteral("0007"), QStringLiteral("0101"), QStringLiteral("10001")}));
    EXPECT_TRUE(picks.picked().isEmpty());
}

TEST_P(PickList, SearchFindsByNumberFirstThenByName)
{
    EmployeePicks picks(dm);
    picks.open();
    // Must show: "0001" finds by number, even though 陈0001's name contains it.
    picks.search(QStringLiteral("0001"));
    EXPECT_EQ(column(picks.found(), "编号"), (QStringList{QStringLiteral("0001"), QStringLiteral("10001")}));
    picks.search(QStringLiteral(" 李 "));
    EXPECT_EQ(column(picks.found(), "编号"), (QStringList{QStringLiteral("0001"), QStringLiteral("0003")}));
    // A quote does not break the statement.
    picks.search(QStringLiteral("O'"));
    EXPECT_EQ(column(picks.found(), "姓名"), QStringList{QStringLiteral("O'Hara")}) << "O'Neil is outside the scope";
    picks.search(QString());
    EXPECT_EQ(picks.found().recordCount(), 7);
    picks.search(QStringLiteral("无此人"));
    EXPECT_TRUE(picks.found().isEmpty());
}

TEST_P(PickList, DepartmentFilterUsesThePathBoundary)
{
    EmployeePicks picks(dm);
    picks.showDepartment(QStringLiteral("公司\\销售部\\华东"));
    EXPECT_EQ(column(picks.found(), "编号"), (QStringList{QStringLiteral("0003"), QStringLiteral("0004")}));
    picks.showScope();
    EXPECT_EQ(picks.found().recordCount(), 7);

    login(QStringLiteral("公司"), QStringLiteral("公司"), QStringLiteral("zhang"));
    picks.showDepartment(QStringLiteral("公司\\销售部"));
    EXPECT_FALSE(column(picks.found(), "编号").contains(QStringLiteral("0002"))) << "公司\\销售部二 is another department";
    EXPECT_EQ(picks.found().recordCount(), 7);

    login(QStringLiteral("公司\\销售部"), QStringLiteral("销售部"), QStringLiteral("zhang"));
    EXPECT_THROW(picks.showDepartment(QStringLiteral("公司\\销售部二")), DepOutsideScope);
    EXPECT_THROW(picks.showDepartment(QStringLiteral("公司\\财务部")), DepOutsideScope);
}

TEST_P(PickList, PickingTwiceGivesOneRowPerOperator)
{
    EmployeePicks picks(dm);
    picks.open();
    picks.found().setRecNo(2); // 0003
    EXPECT_EQ(picks.addCurrent(), 1);
    EXPECT_EQ(picks.addCurrent(), 0);
    EXPECT_EQ(pickRows(QStringLiteral("zhang")), 1);
    ASSERT_EQ(picks.picked().recordCount(), 1);
    EXPECT_EQ(picks.picked().value(QStringLiteral("员工编号")).toString(), QStringLiteral("0003"));
    EXPECT_EQ(picks.picked().value(QStringLiteral("员工姓名")).toString(), QStringLiteral("李红"));
    EXPECT_EQ(picks.picked().value(QStringLiteral("所属部门")).toString(), QStringLiteral("公司\\销售部\\华东"));
    EXPECT_EQ(picks.picked().value(QStringLiteral("职务")).toString(), QStringLiteral("职员"));
    EXPECT_DOUBLE_EQ(picks.picked().value(QStringLiteral("基本工资")).toDouble(), 1041.0);

    // Adding all skips the one already picked.
    EXPECT_EQ(picks.addAll(), 6);
    EXPECT_EQ(pickRows(QStringLiteral("zhang")), 7);
    EXPECT_EQ(picks.addAll(), 0);

    // Another operator has a list of its own.
    login(QStringLiteral("公司"), QStringLiteral("公司"), QStringLiteral("wang"));
    EmployeePicks other(dm);
    other.open();
    EXPECT_TRUE(other.picked().isEmpty());
    other.found().setRecNo(1);
    EXPECT_EQ(other.addCurrent(), 1);
    EXPECT_EQ(pickRows(QStringLiteral("wang")), 1);
    EXPECT_EQ(pickRows(QStringLiteral("zhang")), 7);
    other.removeAll();
    EXPECT_EQ(pickRows(QStringLiteral("wang")), 0);
    EXPECT_EQ(pickRows(QStringLiteral("zhang")), 7);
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
    testDb().reopen();
    TDataModule1 restarted;
    restarted.use(testDb().db());
    restarted.op.depRight = QStringLiteral("公司\\销售部");
    restarted.op.oprName = QStringLiteral("zhang");
    EmployeePicks picks(restarted);
    picks.open();
    EXPECT_EQ(column(picks.picked(), "员工编号"), (QStringList{QStringLiteral("0005"), QStringLiteral("0001")}));
    EXPECT_EQ(picks.picked().recNo(), 1);
    dm.use(testDb().db());
}

TEST_P(PickList, RemovingOneAndAll)
{
    EmployeePicks picks(dm);
    picks.open();
    EXPECT_FALSE(picks.removeCurrent());
    EXPECT_FALSE(picks.reopenPicked());
    picks.addAll();
    picks.picked().setRecNo(2);
    const QString removed = picks.picked().value(QStringLiteral("员工编号")).toString();
    EXPECT_TRUE(picks.removeCurrent());
    EXPECT_EQ(pickRows(QStringLiteral("zhang")), 6);
    EXPECT_EQ(db().scalar(QStringLiteral("select count(*) from [选择员工] where [员工编号]=?"), {removed}).toInt(), 0);
    picks.picked().setRecNo(3);
    EXPECT_TRUE(picks.reopenPicked());
    EXPECT_EQ(picks.picked().recNo(), 1);
    picks.removeAll();
    EXPECT_TRUE(picks.picked().isEmpty());
}

KORVAN_ENGINES(PickList);
