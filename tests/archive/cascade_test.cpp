// The identity cascade: a stored employee's number, name, department and
// job columns carried into every linked table, in one transaction with the
// post.
#include "archive_fixture.h"
#include "linkedrows.h"

#include "archive/employeelinks.h"
#include "archive/employeesave.h"
#include "platform/ui/scriptedprompt.h"

using namespace Qt::StringLiterals;

namespace {

// Full paths from the company down, with one backslash between levels. The new one has to be a
// department in [部门设置], since a save checks a department that was typed.
const QString kOldDep = u"总公司\\生产部"_s;
const QString kNewDep = u"总公司\\销售部"_s;

// Needs no database, so it is a plain TEST. The counts and first entries pin the lists: whoever
// adds or removes a table has to change them here on purpose.
TEST(LinkedTables, TheNamedLists)
{
    EXPECT_EQ(EmployeeLinkedTables.size(), 24);
    EXPECT_EQ(JobLinkedTables.size(), 15);
    EXPECT_EQ(EmployeeDeleteTables.size(), 17);
    EXPECT_EQ(EmployeeLinkedTables.first(), u"学习经历"_s);
    EXPECT_EQ(JobLinkedTables.first(), u"合同管理"_s);
    // Every job table and every delete table is a linked table.
    for (const QString &t : JobLinkedTables)
        EXPECT_TRUE(EmployeeLinkedTables.contains(t)) << t.toStdString();
    for (const QString &t : EmployeeDeleteTables)
        EXPECT_TRUE(EmployeeLinkedTables.contains(t)) << t.toStdString();
    EXPECT_FALSE(EmployeeDeleteTables.contains(u"职称评定"_s));
    EXPECT_FALSE(EmployeeDeleteTables.contains(u"工资管理"_s));
}

// Fixture with two employees who have a row in every linked table. A test edits 1001 through the
// record form, saves with f4() and reads the linked tables back, while 1002 shows whether a
// statement reached too far. The prompt and the numbering state belong to the fixture, so each
// test starts with new ones.
class CascadeTest : public ArchiveTest {
protected:
    void prepare() override
    {
        ArchiveTest::prepare();
        // The linked rows carry names such as 旧名1001, not the archive's 张三, so a row the cascade
        // has rewritten can be told from one it left alone.
        insertEmployee(u"1001"_s, u"张三"_s, kOldDep);
        insertEmployee(u"1002"_s, u"李四"_s, kOldDep);
        // One row of 1001 and one of 1002 in every linked table.
        insertLinkedRows(db(), u"1001"_s, kOldDep);
        insertLinkedRows(db(), u"1002"_s, kOldDep);
    }
    // 1001 changed as an operator types it in the record form.
    RecordSet &edit1001(const QString &newNumber)
    {
        // Leaves the record set in edit state with nothing posted; the caller saves it with f4().
        // Passing "1001" keeps the number and changes the other identity fields.
        RecordSet &rs = openArchive();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has a
        // result.
        EXPECT_TRUE(rs.locate(u"编号"_s, u"1001"_s));
        EXPECT_TRUE(editCurrentEmployee(rs));
        rs.setValue(u"编号"_s, newNumber);
        // The quote in the name has to come through the update of every linked table unharmed.
        rs.setValue(u"姓名"_s, u"O'Neil"_s);
        rs.setValue(u"所属部门"_s, kNewDep);
        rs.setValue(u"职务"_s, u"经理"_s);
        rs.setValue(u"职称"_s, u"工程师"_s);
        rs.setValue(u"工种"_s, u"电工"_s);
        rs.setValue(u"等级"_s, u"A"_s);
        rs.setValue(u"身份证号"_s, u"110101194912310016"_s);
        return rs;
    }
    SaveOutcome f4(RecordSet &rs) { return saveEmployee(dm, rs, numbering, SaveCommand::Save); }
    int rowsOf(const QString &table, const QString &number)
    {
        return db().scalar(u"select count(*) from [%1] where [员工编号]=?"_s.arg(table), {number}).toInt();
    }
    // Every linked table as the set-up left it.
    void expectUnchanged()
    {
        // Checks 1001 only and reads every linked table, so it cannot be used once one of them has
        // been dropped. A failing ASSERT ends this helper, not the test that called it.
        for (const QString &t : EmployeeLinkedTables) {
            const Rows r = db().query(u"select * from [%1] where [员工编号]='1001'"_s.arg(t));
            ASSERT_EQ(r.size(), 1) << t.toStdString();
            EXPECT_EQ(r.value(0, u"员工姓名"_s).toString(), u"旧名1001"_s) << t.toStdString();
            EXPECT_EQ(r.value(0, u"所属部门"_s).toString(), kOldDep) << t.toStdString();
            // The job columns are looked at only in the tables the job statements write to.
            if (JobLinkedTables.contains(t)) {
                EXPECT_EQ(r.value(0, u"职务"_s).toString(), u"旧职务"_s) << t.toStdString();
            }
        }
        const Rows archived = db().query(u"select [姓名],[所属部门] from [人事档案] where [编号]='1001'"_s);
        ASSERT_EQ(archived.size(), 1);
        EXPECT_EQ(archived.value(0, u"姓名"_s).toString(), u"张三"_s);
        // Two employees and an empty history: a save that failed adds no record and logs no
        // success.
        EXPECT_EQ(employeeCount(), 2);
        EXPECT_TRUE(history().isEmpty());
    }

    NumberingState numbering;
    ScriptedPrompt script;
};
KORVAN_ENGINES(CascadeTest);

TEST_P(CascadeTest, EveryLinkedTableExistsWithItsColumns)
{
    // The cascade addresses rows by number and writes the name, so a table without either column
    // would make every save fail.
    for (const QString &t : EmployeeLinkedTables) {
        const QStringList columns = db().columns(t);
        for (const QString &c : {u"员工编号"_s, u"员工姓名"_s})
            EXPECT_TRUE(columns.contains(c)) << t.toStdString() << " " << c.toStdString();
    }
}

TEST_P(CascadeTest, RenumberingRewritesEveryLinkedTable)
{
    RecordSet &rs = edit1001(u"1005"_s);
    EXPECT_EQ(f4(rs), SaveOutcome::Saved);
    EXPECT_EQ(script.texts(), QStringList{u"员工资料保存成功！"_s});
    EXPECT_EQ(history(), QStringList{u"【修改员工资料】|成功"_s});
    for (const QString &t : EmployeeLinkedTables) {
        // No row under the old number and exactly one under the new: the row was moved, not
        // copied.
        EXPECT_EQ(rowsOf(t, u"1001"_s), 0) << t.toStdString();
        const Rows r = db().query(u"select * from [%1] where [员工编号]='1005'"_s.arg(t));
        ASSERT_EQ(r.size(), 1) << t.toStdString();
        EXPECT_EQ(r.value(0, u"员工姓名"_s).toString(), u"O'Neil"_s) << t.toStdString();
        // A transfer row keeps no department of the employee.
        EXPECT_EQ(r.value(0, u"所属部门"_s).toString(), t == u"员工调动"_s ? kOldDep : kNewDep)
            << t.toStdString();
        if (JobLinkedTables.contains(t)) {
            EXPECT_EQ(r.value(0, u"职务"_s).toString(), u"经理"_s) << t.toStdString();
            EXPECT_EQ(r.value(0, u"职称"_s).toString(), u"工程师"_s) << t.toStdString();
            EXPECT_EQ(r.value(0, u"工种"_s).toString(), u"电工"_s) << t.toStdString();
            EXPECT_EQ(r.value(0, u"等级"_s).toString(), u"A"_s) << t.toStdString();
            EXPECT_EQ(r.value(0, u"身份证号"_s).toString(), u"110101194912310016"_s) << t.toStdString();
        }
        // The other employee's rows are untouched.
        const Rows other = db().query(u"select * from [%1] where [员工编号]='1002'"_s.arg(t));
        ASSERT_EQ(other.size(), 1) << t.toStdString();
        EXPECT_EQ(other.value(0, u"员工姓名"_s).toString(), u"旧名1002"_s);
    }
    EXPECT_EQ(db().scalar(u"select [姓名] from [人事档案] where [编号]='1005'"_s).toString(), u"O'Neil"_s);
    EXPECT_EQ(employeeCount(), 2);
    EXPECT_EQ(counter(), 1);
}

// The form writes the columns it changed; another workstation's change of
// the others stays, and the linked rows take the identity as stored, so the
// archive and every linked row agree after the save.
TEST_P(CascadeTest, TheCascadeCarriesTheIdentityAsStoredNotAsTheFormReadIt)
{
    RecordSet &rs = openArchive();
    ASSERT_TRUE(rs.locate(u"编号"_s, u"1001"_s));
    ASSERT_TRUE(editCurrentEmployee(rs));
    rs.setValue(u"姓名"_s, u"张三丰"_s);
    // Written over a second connection after the form has read the record, so the form still holds
    // the old department and job. Done before the edit began, it would prove nothing, as the form
    // would have read the new values.
    testDb().connectAgain()->exec(
        u"update [人事档案] set [所属部门]=?,[职务]='经理' where [编号]='1001'"_s, {kNewDep});
    EXPECT_EQ(f4(rs), SaveOutcome::Saved);
    for (const QString &t : EmployeeLinkedTables) {
        const Rows r = db().query(u"select * from [%1] where [员工编号]='1001'"_s.arg(t));
        ASSERT_EQ(r.size(), 1) << t.toStdString();
        EXPECT_EQ(r.value(0, u"员工姓名"_s).toString(), u"张三丰"_s) << t.toStdString();
        // The transfer table is passed over because the cascade does not write its department.
        if (t != u"员工调动"_s) {
            EXPECT_EQ(r.value(0, u"所属部门"_s).toString(), kNewDep) << t.toStdString();
        }
        if (JobLinkedTables.contains(t)) {
            EXPECT_EQ(r.value(0, u"职务"_s).toString(), u"经理"_s) << t.toStdString();
        }
    }
    // The stored record joins both changes: the name from the form, the department and job from
    // the other connection.
    const Rows archived = db().query(u"select [姓名],[所属部门],[职务] from [人事档案] where [编号]='1001'"_s);
    EXPECT_EQ(archived.data.at(0), (QVariantList{u"张三丰"_s, kNewDep, u"经理"_s}));
}

// A department typed into the form must be one of [部门设置]: a bare name
// would take the employee out of every scope. A department kept as stored
// is not checked again.
TEST_P(CascadeTest, ATypedDepartmentThatIsNoDepartmentIsRefused)
{
    // The number stays 1001, so the department set next is the one thing that can stop the save.
    RecordSet &rs = edit1001(u"1001"_s);
    rs.setValue(u"所属部门"_s, u"销售部"_s);
    EXPECT_EQ(f4(rs), SaveOutcome::MissingDepartment);
    EXPECT_EQ(script.texts(), QStringList{u"【所属部门】“销售部”不是部门设置中的部门，请用【选择部门】选择！"_s});
    // Still in edit state, so the operator can correct the department without typing the rest
    // again.
    EXPECT_EQ(rs.state(), RecordSet::State::Edit);
    expectUnchanged();

    // A department since taken out of the settings, within the scope.
    db().exec(u"update [人事档案] set [所属部门]='总公司\\旧部门' where [编号]='1002'"_s);
    RecordSet &again = openArchive();
    ASSERT_TRUE(again.locate(u"编号"_s, u"1002"_s));
    ASSERT_TRUE(editCurrentEmployee(again));
    // Only the name changes. The unknown department was not typed in this edit, so it must not
    // block the save.
    again.setValue(u"姓名"_s, u"李四四"_s);
    EXPECT_EQ(f4(again), SaveOutcome::Saved);
}

TEST_P(CascadeTest, RenumberingToAUsedNumberChangesNothing)
{
    // 1002 exists in the archive and in every linked table. Had the cascade run, the rows of 1001
    // could no longer be told from those of 1002, so the refusal must leave no trace.
    RecordSet &rs = edit1001(u"1002"_s);
    EXPECT_EQ(f4(rs), SaveOutcome::NumberTaken);
    EXPECT_EQ(script.texts(), QStringList{u"员工编号输入重复！请重新输入！"_s});
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(rs.state(), RecordSet::State::Edit);
    expectUnchanged();
}

TEST_P(CascadeTest, AFailureInTheMiddleOfTheCascadeChangesNothing)
{
    // The 18th identity statement finds no table, after 15 job and 17
    // identity statements have run.
    db().exec(u"drop table [物品领用]"_s);
    RecordSet &rs = edit1001(u"1005"_s);
    EXPECT_EQ(f4(rs), SaveOutcome::Failed);
    ASSERT_EQ(script.shown().size(), 1);
    // The new number is free, so a failure of another kind must not be reported as a duplicate.
    EXPECT_NE(script.last().text, u"员工编号输入重复！请重新输入！"_s) << "the database's own message";
    EXPECT_FALSE(script.last().text.isEmpty());
    EXPECT_EQ(rs.state(), RecordSet::State::Edit);
    // The database is rolled back but the form is not: the number typed by the operator stays for
    // another try.
    EXPECT_EQ(rs.value(u"编号"_s).toString(), u"1005"_s);
    for (const QString &t : EmployeeLinkedTables) {
        // The dropped table cannot be queried, which is also why expectUnchanged() is not used
        // here.
        if (t == u"物品领用"_s)
            continue;
        EXPECT_EQ(rowsOf(t, u"1005"_s), 0) << t.toStdString();
        const Rows r = db().query(u"select * from [%1] where [员工编号]='1001'"_s.arg(t));
        ASSERT_EQ(r.size(), 1) << t.toStdString();
        EXPECT_EQ(r.value(0, u"员工姓名"_s).toString(), u"旧名1001"_s) << t.toStdString();
        if (JobLinkedTables.contains(t)) {
            EXPECT_EQ(r.value(0, u"职务"_s).toString(), u"旧职务"_s) << t.toStdString();
        }
    }
    EXPECT_EQ(db().scalar(u"select [姓名] from [人事档案] where [编号]='1001'"_s).toString(), u"张三"_s);
    EXPECT_TRUE(history().isEmpty());
}

TEST_P(CascadeTest, AFailingPostUndoesTheCascade)
{
    RecordSet &rs = edit1001(u"1005"_s);
    // The number 1005 is free and the department is valid, so the age alone makes the save fail.
    // The linked rows hold nothing of this mistake and would keep the new identity if they were
    // not undone with it.
    rs.setValue(u"年龄"_s, u"abc"_s);
    EXPECT_EQ(f4(rs), SaveOutcome::Failed);
    EXPECT_EQ(script.last().text, u"【年龄】必须输入数字！"_s);
    expectUnchanged();
}

TEST_P(CascadeTest, UpElseOnItsOwnWritesTheIdentity)
{
    // Called without a form or a save. Both numbers are 1002, so the rows keep their number and
    // just take the new identity; the name ends in a quote to test how it is passed on.
    upElse(db(), u"1002"_s, u"1002"_s,
           EmployeeIdentity{u"李四'"_s, kNewDep, u"职"_s, u"称"_s, u"种"_s,
                            u"级"_s, QString()});
    for (const QString &t : EmployeeLinkedTables)
        EXPECT_EQ(db().scalar(u"select [员工姓名] from [%1] where [员工编号]='1002'"_s.arg(t)).toString(),
                  u"李四'"_s)
            << t.toStdString();
    EXPECT_EQ(db().scalar(u"select [职务] from [合同管理] where [员工编号]='1002'"_s).toString(), u"职"_s);
    // The job update is limited by the employee number: the row of 1001 in the same table keeps
    // its old job.
    EXPECT_EQ(db().scalar(u"select [职务] from [合同管理] where [员工编号]='1001'"_s).toString(), u"旧职务"_s);
}

} // namespace
