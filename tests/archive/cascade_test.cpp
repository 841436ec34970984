// The identity cascade: a stored employee's number, name, department and
// job columns carried into every linked table, in one transaction with the
// post.
#include "archive_fixture.h"
#include "linkedrows.h"

#include "archive/employeelinks.h"
#include "archive/employeesave.h"
#include "platform/ui/scriptedprompt.h"

namespace {

const QString kOldDep = QStringLiteral("总公司\\生产部");
const QString kNewDep = QStringLiteral("总公司\\销售部");

TEST(LinkedTables, TheNamedLists)
{
    EXPECT_EQ(EmployeeLinkedTables.size(), 24);
    EXPECT_EQ(JobLinkedTables.size(), 15);
    EXPECT_EQ(EmployeeDeleteTables.size(), 17);
    EXPECT_EQ(EmployeeLinkedTables.first(), QStringLiteral("学习经历"));
    EXPECT_EQ(JobLinkedTables.first(), QStringLiteral("合同管理"));
    // Every job table and every delete table is a linked table.
    for (const QString &t : JobLinkedTables)
        EXPECT_TRUE(EmployeeLinkedTables.contains(t)) << t.toStdString();
    for (const QString &t : EmployeeDeleteTables)
        EXPECT_TRUE(EmployeeLinkedTables.contains(t)) << t.toStdString();
    EXPECT_FALSE(EmployeeDeleteTables.contains(QStringLiteral("职称评定")));
    EXPECT_FALSE(EmployeeDeleteTables.contains(QStringLiteral("工资管理")));
}

class CascadeTest : public ArchiveTest {
protected:
    void prepare() override
    {
        ArchiveTest::prepare();
        insertEmployee(QStringLiteral("1001"), QStringLiteral("张三"), kOldDep);
        insertEmployee(QStringLiteral("1002"), QStringLiteral("李四"), kOldDep);
        // One row of 1001 and one of 1002 in every linked table.
        insertLinkedRows(db(), QStringLiteral("1001"), kOldDep);
        insertLinkedRows(db(), QStringLiteral("1002"), kOldDep);
    }
    // 1001 changed as an operator types it in the record form.
    RecordSet &edit1001(const QString &newNumber)
    {
        RecordSet &rs = openArchive();
        EXPECT_TRUE(rs.locate(QStringLiteral("编号"), QStringLiteral("1001")));
        EXPECT_TRUE(editCurrentEmployee(rs));
        rs.setValue(QStringLiteral("编号"), newNumber);
        rs.setValue(QStringLiteral("姓名"), QStringLiteral("O'Neil"));
        rs.setValue(QStringLiteral("所属部门"), kNewDep);
        rs.setValue(QStringLiteral("职务"), QStringLiteral("经理"));
        rs.setValue(QStringLiteral("职称"), QStringLiteral("工程师"));
        rs.setValue(QStringLiteral("工种"), QStringLiteral("电工"));
        rs.setValue(QStringLiteral("等级"), QStringLiteral("A"));
        rs.setValue(QStringLiteral("身份证号"), QStringLiteral("110101194912310016"));
        return rs;
    }
    SaveOutcome f4(RecordSet &rs) { return saveEmployee(dm, rs, numbering, SaveCommand::Save); }
    int rowsOf(const QString &table, const QString &number)
    {
        return db().scalar(QStringLiteral("select count(*) from [%1] where [员工编号]=?").arg(table), {number}).toInt();
    }
    // Every linked table as the set-up left it.
    void expectUnchanged()
    {
        for (const QString &t : EmployeeLinkedTables) {
            const Rows r = db().query(QStringLiteral("select * from [%1] where [员工编号]='1001'").arg(t));
            ASSERT_EQ(r.size(), 1) << t.toStdString();
            EXPECT_EQ(r.value(0, QStringLiteral("员工姓名")).toString(), QStringLiteral("旧名1001")) << t.toStdString();
            EXPECT_EQ(r.value(0, QStringLiteral("所属部门")).toString(), kOldDep) << t.toStdString();
            if (JobLinkedTables.contains(t)) {
                EXPECT_EQ(r.value(0, QStringLiteral("职务")).toString(), QStringLiteral("旧职务")) << t.toStdString();
            }
        }
        const Rows archived = db().query(QStringLiteral("select [姓名],[所属部门] from [人事档案] where [编号]='1001'"));
        ASSERT_EQ(archived.size(), 1);
        EXPECT_EQ(archived.value(0, QStringLiteral("姓名")).toString(), QStringLiteral("张三"));
        EXPECT_EQ(employeeCount(), 2);
        EXPECT_TRUE(history().isEmpty());
    }

    NumberingState numbering;
    ScriptedPrompt script;
};
KORVAN_ENGINES(CascadeTest);

TEST_P(CascadeTest, EveryLinkedTableExistsWithItsColumns)
{
    for (const QString &t : EmployeeLinkedTables) {
        const QStringList columns = db().columns(t);
        for (const QString &c : {QStringLiteral("员工编号"), QStringLiteral("员工姓名")})
            EXPECT_TRUE(columns.contains(c)) << t.toStdString() << " " << c.toStdString();
    }
}

TEST_P(CascadeTest, RenumberingRewritesEveryLinkedTable)
{
    RecordSet &rs = edit1001(QStringLiteral("1005"));
    EXPECT_EQ(f4(rs), SaveOutcome::Saved);
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("员工资料保存成功！")});
    EXPECT_EQ(history(), QStringList{QStringLiteral("【修改员工资料】|成功")});
    for (const QString &t : EmployeeLinkedTables) {
        EXPECT_EQ(rowsOf(t, QStringLiteral("1001")), 0) << t.toStdString();
        const Rows r = db().query(QStringLiteral("select * from [%1] where [员工编号]='1005'").arg(t));
        ASSERT_EQ(r.size(), 1) << t.toStdString();
        EXPECT_EQ(r.value(0, QStringLiteral("员工姓名")).toString(), QStringLiteral("O'Neil")) << t.toStdString();
        // A transfer row keeps no department of the employee.
        EXPECT_EQ(r.value(0, QStringLiteral("所属部门")).toString(), t == QStringLiteral("员工调动") ? kOldDep : kNewDep)
            << t.toStdString();
        if (JobLinkedTables.contains(t)) {
            EXPECT_EQ(r.value(0, QStringLiteral("职务")).toString(), QStringLiteral("经理")) << t.toStdString();
            EXPECT_EQ(r.value(0, QStringLiteral("职称")).toString(), QStringLiteral("工程师")) << t.toStdString();
            EXPECT_EQ(r.value(0, QStringLiteral("工种")).toString(), QStringLiteral("电工")) << t.toStdString();
            EXPECT_EQ(r.value(0, QStringLiteral("等级")).toString(), QStringLiteral("A")) << t.toStdString();
            EXPECT_EQ(r.value(0, QStringLiteral("身份证号")).toString(), QStringLiteral("110101194912310016")) << t.toStdString();
        }
        // The other employee's rows are untouched.
        const Rows other = db().query(QStringLiteral("select * from [%1] where [员工编号]='1002'").arg(t));
        ASSERT_EQ(other.size(), 1) << t.toStdString();
        EXPECT_EQ(other.value(0, QStringLiteral("员工姓名")).toString(), QStringLiteral("旧名1002"));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("select [姓名] from [人事档案] where [编号]='1005'")).toString(), QStringLiteral("O'Neil"));
    EXPECT_EQ(employeeCount(), 2);
    EXPECT_EQ(counter(), 1);
}

// The form writes the columns it changed; another workstation's change of
// the others stays, and the linked rows take the identity as stored, so the
// archive and every linked row agree after the save.
TEST_P(CascadeTest, TheCascadeCarriesTheIdentityAsStoredNotAsTheFormReadIt)
{
    RecordSet &rs = openArchive();
    ASSERT_TRUE(rs.locate(QStringLiteral("编号"), QStringLiteral("1001")));
    ASSERT_TRUE(editCurrentEmployee(rs));
    rs.setValue(QStringLiteral("姓名"), QStringLiteral("张三丰"));
    testDb().connectAgain()->exec(
        QStringLiteral("update [人事档案] set [所属部门]=?,[职务]='经理' where [编号]='1001'"), {kNewDep});
    EXPECT_EQ(f4(rs), SaveOutcome::Saved);
    for (const QString &t : EmployeeLinkedTables) {
        const Rows r = db().query(QStringLiteral("select * from [%1] where [员工编号]='1001'").arg(t));
        ASSERT_EQ(r.size(), 1) << t.toStdString();
        EXPECT_EQ(r.value(0, QStringLiteral("员工姓名")).toString(), QStringLiteral("张三丰")) << t.toStdString();
        if (t != QStringLiteral("员工调动")) {
            EXPECT_EQ(r.value(0, QStringLiteral("所属部门")).toString(), kNewDep) << t.toStdString();
        }
        if (JobLinkedTables.contains(t)) {
            EXPECT_EQ(r.value(0, QStringLiteral("职务")).toString(), QStringLiteral("经理")) << t.toStdString();
        }
    }
    const Rows archived = db().query(QStringLiteral("select [姓名],[所属部门],[职务] from [人事档案] where [编号]='1001'"));
    EXPECT_EQ(archived.data.at(0), (QVariantList{QStringLiteral("张三丰"), kNewDep, QStringLiteral("经理")}));
}

// A department typed into the form must be one of [部门设置]: a bare name
// would take the employee out of every scope. A department kept as stored
// is not checked again.
TEST_P(CascadeTest, ATypedDepartmentThatIsNoDepartmentIsRefused)
{
    RecordSet &rs = edit1001(QStringLiteral("1001"));
    rs.setValue(QStringLiteral("所属部门"), QStringLiteral("销售部"));
    EXPECT_EQ(f4(rs), SaveOutcome::MissingDepartment);
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("【所属部门】“销售部”不是部门设置中的部门，请用【选择部门】选择！")});
    EXPECT_EQ(rs.state(), RecordSet::State::Edit);
    expectUnchanged();

    db().exec(QStringLiteral("update [人事档案] set [所属部门]='旧部门' where [编号]='1002'"));
    RecordSet &again = openArchive();
    ASSERT_TRUE(again.locate(QStringLiteral("编号"), QStringLiteral("1002")));
    ASSERT_TRUE(editCurrentEmployee(again));
    again.setValue(QStringLiteral("姓名"), QStringLiteral("李四四"));
    EXPECT_EQ(f4(again), SaveOutcome::Saved);
}

TEST_P(CascadeTest, RenumberingToAUsedNumberChangesNothing)
{
    RecordSet &rs = edit1001(QStringLiteral("1002"));
    EXPECT_EQ(f4(rs), SaveOutcome::NumberTaken);
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("员工编号输入重复！请重新输入！")});
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(rs.state(), RecordSet::State::Edit);
    expectUnchanged();
}

TEST_P(CascadeTest, AFailureInTheMiddleOfTheCascadeChangesNothing)
{
    // The 18th identity statement finds no table, after 15 job and 17
    // identity statements have run.
    db().exec(QStringLiteral("drop table [物品领用]"));
    RecordSet &rs = edit1001(QStringLiteral("1005"));
    EXPECT_EQ(f4(rs), SaveOutcome::Failed);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_NE(script.last().text, QStringLiteral("员工编号输入重复！请重新输入！")) << "the database's own message";
    EXPECT_FALSE(script.last().text.isEmpty());
    EXPECT_EQ(rs.state(), RecordSet::State::Edit);
    EXPECT_EQ(rs.value(QStringLiteral("编号")).toString(), QStringLiteral("1005"));
    for (const QString &t : EmployeeLinkedTables) {
        if (t == QStringLiteral("物品领用"))
            continue;
        EXPECT_EQ(rowsOf(t, QStringLiteral("1005")), 0) << t.toStdString();
        const Rows r = db().query(QStringLiteral("select * from [%1] where [员工编号]='1001'").arg(t));
        ASSERT_EQ(r.size(), 1) << t.toStdString();
        EXPECT_EQ(r.value(0, QStringLiteral("员工姓名")).toString(), QStringLiteral("旧名1001")) << t.toStdString();
        if (JobLinkedTables.contains(t)) {
            EXPECT_EQ(r.value(0, QStringLiteral("职务")).toString(), QStringLiteral("旧职务")) << t.toStdString();
        }
    }
    EXPECT_EQ(db().scalar(QStringLiteral("select [姓名] from [人事档案] where [编号]='1001'")).toString(), QStringLiteral("张三"));
    EXPECT_TRUE(history().isEmpty());
}

TEST_P(CascadeTest, AFailingPostUndoesTheCascade)
{
    RecordSet &rs = edit1001(QStringLiteral("1005"));
    rs.setValue(QStringLiteral("年龄"), QStringLiteral("abc"));
    EXPECT_EQ(f4(rs), SaveOutcome::Failed);
    EXPECT_EQ(script.last().text, QStringLiteral("【年龄】必须输入数字！"));
    expectUnchanged();
}

TEST_P(CascadeTest, UpElseOnItsOwnWritesTheIdentity)
{
    upElse(db(), QStringLiteral("1002"), QStringLiteral("1002"),
           EmployeeIdentity{QStringLiteral("李四'"), kNewDep, QStringLiteral("职"), QStringLiteral("称"), QStringLiteral("种"),
                            QStringLiteral("级"), QString()});
    for (const QString &t : EmployeeLinkedTables)
        EXPECT_EQ(db().scalar(QStringLiteral("select [员工姓名] from [%1] where [员工编号]='1002'").arg(t)).toString(),
                  QStringLiteral("李四'"))
            << t.toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("select [职务] from [合同管理] where [员工编号]='1002'")).toString(), QStringLiteral("职"));
    EXPECT_EQ(db().scalar(QStringLiteral("select [职务] from [合同管理] where [员工编号]='1001'")).toString(), QStringLiteral("旧职务"));
}

} // namespace
