// A new or changed employee saved through the rules, without a
// window: defaults, required fields, the counter, duplicates, history.
#include "archive_fixture.h"

#include "archive/employeesave.h"
#include "archive/numbering.h"
#include "platform/ui/scriptedprompt.h"

using namespace Qt::StringLiterals;

namespace {

// Runs the save rules for an employee record against a real database on each engine, with the
// window replaced by a scripted prompt and today's date by a fixed clock. A test fills a row
// through newEmployee, saves it through f4 or f3, then compares the returned outcome, the last
// message, the state of the record set, the counter and the history. The numbering state lives as
// long as the fixture, so what one save leaves in it affects the next save of the same test. An
// answer has to be scripted before the save that asks the question.
class EmployeeSaveTest : public ArchiveTest {
protected:
    void prepare() override
    {
        ArchiveTest::prepare();
        // Entry dates and years of age or service are expected as literals, so they hold only
        // while today is 2024-05-06.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
    }
    void TearDown() override
    {
        // Undone in the reverse order of prepare: the clock goes first, while the base fixture is
        // still whole.
        clock.reset();
        ArchiveTest::TearDown();
    }
    // A new row filled as an operator types it.
    RecordSet &newEmployee(const QString &number, const QString &name, const QString &department)
    {
        // The caller gets a reference to the record set openArchive hands out, not a copy, so
        // repeated saves and edits in a test act on one and the same row.
        RecordSet &rs = openArchive();
        appendNewEmployee(rs);
        rs.setValue(u"编号"_s, number);
        rs.setValue(u"姓名"_s, name);
        rs.setValue(u"所属部门"_s, department);
        return rs;
    }
    // Both helpers pass the same numbering object, and only the command differs: Save leaves the
    // stored row in browse state, SaveAndContinue goes on to a fresh row.
    SaveOutcome f4(RecordSet &rs) { return saveEmployee(dm, rs, numbering, SaveCommand::Save); }
    SaveOutcome f3(RecordSet &rs) { return saveEmployee(dm, rs, numbering, SaveCommand::SaveAndContinue); }
    // Checks the untouched state of a fresh row, so it must run before a test types anything into
    // it. F3 has to reach exactly the same state as a plain append.
    void expectDefaults(const RecordSet &rs)
    {
        EXPECT_EQ(rs.state(), RecordSet::State::Insert);
        EXPECT_EQ(rs.value(u"外籍人士"_s).toString(), u"否"_s);
        EXPECT_EQ(rs.value(u"录入日期"_s).toString(), u"2024-05-06"_s);
        EXPECT_EQ(rs.value(u"在职类别"_s).toString(), u"在职"_s);
        for (const char *zero : {"年龄", "总工龄", "本单位工龄", "基本工资"})
            EXPECT_EQ(rs.value(QString::fromUtf8(zero)).toDouble(), 0.0) << zero;
        EXPECT_EQ(rs.value(u"密码"_s).toString(), u"24617"_s);
        // The number stays null rather than blank: the defaults do not reserve one, and the caller
        // fills it in.
        EXPECT_TRUE(rs.value(u"编号"_s).isNull());
    }

    std::unique_ptr<FixedClock> clock;
    // Carries two facts between saves: automatic, the number last offered by the numbering, and
    // gapFilled, which holds the counter still. Tests set both by hand, since no window does it
    // here.
    NumberingState numbering;
    ScriptedPrompt script;
};
KORVAN_ENGINES(EmployeeSaveTest);

TEST_P(EmployeeSaveTest, NewEmployeeDefaults)
{
    RecordSet &rs = openArchive();
    appendNewEmployee(rs);
    expectDefaults(rs);
    // In the documented order.
    RecordSet plain(db());
    // No employee has the number 0, so the set opens empty and the row appended below is the only
    // one that can send changes.
    plain.open(u"select * from [人事档案] where [编号]='0'"_s);
    QStringList order;
    // On each change the fields that have just stopped being null are noted once, so the list ends
    // up in the order in which they were first filled.
    QObject::connect(&plain, &RecordSet::rowChanged, [&] {
        for (const QString &f : {u"外籍人士"_s, u"录入日期"_s, u"在职类别"_s, u"年龄"_s,
                                 u"总工龄"_s, u"本单位工龄"_s, u"基本工资"_s, u"密码"_s})
            if (!plain.value(f).isNull() && !order.contains(f))
                order << f;
    });
    // Append and defaults are called separately here, after the connection is made, so that the
    // listener sees every default arrive.
    plain.append();
    setNewEmployeeDefaults(plain);
    EXPECT_EQ(order, (QStringList{u"外籍人士"_s, u"录入日期"_s, u"在职类别"_s, u"年龄"_s,
                                  u"总工龄"_s, u"本单位工龄"_s, u"基本工资"_s, u"密码"_s}));
}

TEST_P(EmployeeSaveTest, RequiredFieldsInTheirOrder)
{
    setNumbering(6, 7, u"A"_s);
    // The number is a single space, not empty: a blank number counts as missing. All three fields
    // are wanting, yet each save reports only the first one, and the same row is then completed
    // step by step.
    RecordSet &rs = newEmployee(u" "_s, QString(), QString());
    EXPECT_EQ(f4(rs), SaveOutcome::MissingNumber);
    EXPECT_EQ(script.last().text, u"请输入员工编号！"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    rs.setValue(u"编号"_s, u"A00007"_s);
    EXPECT_EQ(f4(rs), SaveOutcome::MissingName);
    EXPECT_EQ(script.last().text, u"请输入员工姓名！"_s);
    rs.setValue(u"姓名"_s, u"张三"_s);
    EXPECT_EQ(f4(rs), SaveOutcome::MissingDepartment);
    EXPECT_EQ(script.last().text, u"请选择所属部门！"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    // Nothing written: no employee, no history, the counter as it was.
    EXPECT_EQ(employeeCount(), 0);
    EXPECT_TRUE(history().isEmpty());
    // Still 7, so the required fields are checked before the counter is advanced.
    EXPECT_EQ(counter(), 7);
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
}

TEST_P(EmployeeSaveTest, F4StoresANewEmployee)
{
    setNumbering(6, 7, u"A"_s);
    // The apostrophe would end a text literal in SQL, so this name shows that the value reaches
    // the table intact. The department is a path with one backslash between its levels.
    RecordSet &rs = newEmployee(u"A00007"_s, u"O'Neil"_s, u"总公司\\生产部"_s);
    EXPECT_EQ(f4(rs), SaveOutcome::Saved);
    EXPECT_EQ(script.texts(), QStringList{u"员工资料保存成功！"_s});
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
    // The saved number A00007 used up 7, so the counter now holds the next one to give out.
    EXPECT_EQ(counter(), 8);
    EXPECT_EQ(history(), QStringList{u"【添加新员工】|成功"_s});
    const Rows stored = db().query(u"select * from [人事档案]"_s);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.value(0, u"姓名"_s).toString(), u"O'Neil"_s);
    EXPECT_EQ(stored.value(0, u"密码"_s).toString(), u"24617"_s);
    EXPECT_EQ(stored.value(0, u"录入日期"_s).toString(), u"2024-05-06"_s);
    // F4 on the stored, browsed row does nothing.
    script.clear();
    EXPECT_EQ(f4(rs), SaveOutcome::Nothing);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(EmployeeSaveTest, F3StartsTheNextEmployee)
{
    RecordSet &rs = newEmployee(u"000001"_s, u"张三"_s, u"总公司\\生产部"_s);
    EXPECT_EQ(f3(rs), SaveOutcome::Saved);
    EXPECT_TRUE(script.shown().isEmpty()) << "F3 shows no message";
    EXPECT_EQ(employeeCount(), 1);
    // One stored employee plus the new row that F3 has appended but not yet written, which is why
    // employeeCount still says 1.
    EXPECT_EQ(rs.recordCount(), 2);
    expectDefaults(rs);
    EXPECT_EQ(counter(), 2);
    // F3 on a browsed row starts a new one without saving anything.
    rs.cancel();
    // After the cancel the set stands on the stored row in browse state, the case in which F3 has
    // nothing to save.
    rs.first();
    EXPECT_EQ(f3(rs), SaveOutcome::FreshRow);
    expectDefaults(rs);
    EXPECT_EQ(history().size(), 1);
}

TEST_P(EmployeeSaveTest, GapNumberKeepsTheCounter)
{
    // With 1, 2 and 4 in use and the counter at 5, the lowest free number is 3, so getBuNum yields
    // A00003 while the counter already points past it.
    setNumbering(6, 5, u"A"_s);
    for (const char *no : {"A00001", "A00002", "A00004"})
        insertEmployee(QString::fromLatin1(no), u"员工"_s + QString::fromLatin1(no));
    RecordSet &rs = newEmployee(Numbering::getBuNum(db()), u"新人"_s, u"总公司"_s);
    EXPECT_EQ(rs.value(u"编号"_s).toString(), u"A00003"_s);
    // Set by hand after taking the gap number. Without it the save would move the counter on to 6,
    // although number 5 has not been given out.
    numbering.gapFilled = true;
    EXPECT_EQ(f3(rs), SaveOutcome::Saved);
    EXPECT_EQ(counter(), 5);
    // The flag stays: the next typed number does not advance the counter either.
    rs.setValue(u"编号"_s, u"X1"_s);
    rs.setValue(u"姓名"_s, u"再一个"_s);
    rs.setValue(u"所属部门"_s, u"总公司"_s);
    EXPECT_EQ(f4(rs), SaveOutcome::Saved);
    EXPECT_EQ(counter(), 5);
}

// Two workstations both show 【自动编号】's A00007: each save takes the
// counter's number as it writes, so both are saved, with consecutive numbers,
// passing over a number typed in meanwhile; a typed number keeps its own.
TEST_P(EmployeeSaveTest, KeptAutomaticNumbersAreTakenAtTheSave)
{
    setNumbering(6, 7, u"A"_s);
    // The save recognises a kept automatic number by comparing the row's number with this one. A
    // row whose number differs counts as typed.
    numbering.automatic = Numbering::getNum(db());
    ASSERT_EQ(numbering.automatic, u"A00007"_s);
    // Occupies the number the counter reaches after the first save, so that the second save has to
    // skip it.
    insertEmployee(u"A00008"_s, u"手输"_s);
    const struct {
        const char *name;
        const char *typed;
        const char *stored;
        // The counter expected after the save. From 7, the first row takes 7 and leaves 8; the
        // second finds 8 occupied, takes 9 and leaves 10; the third keeps its typed number and
        // still moves the counter to 11.
        int counter;
    } saves[] = {
        {"甲", "A00007", "A00007", 8},
        {"乙", "A00007", "A00009", 10}, // A00008 was typed in meanwhile
        {"丙", "B1", "B1", 11},         // a typed number advances the counter at once
    };
    for (const auto &save : saves) {
        RecordSet &rs = newEmployee(QString::fromLatin1(save.typed), QString::fromUtf8(save.name), u"总公司"_s);
        EXPECT_EQ(f4(rs), SaveOutcome::Saved) << save.name;
        // The row on screen must show the number really stored, which for the second save is not
        // the one it was filled with.
        EXPECT_EQ(rs.value(u"编号"_s).toString(), QString::fromLatin1(save.stored)) << save.name;
        EXPECT_EQ(db().scalar(u"select [姓名] from [人事档案] where [编号]=?"_s, {QString::fromLatin1(save.stored)})
                      .toString(),
                  QString::fromUtf8(save.name));
        EXPECT_EQ(counter(), save.counter) << save.name;
    }

    // A save that fails gives its number back.
    db().exec(u"update [系统信息] set [编号值]=20"_s);
    // The number equals the automatic one again, so this save would take its number from the
    // counter, now 20.
    RecordSet &rs = newEmployee(u"A00007"_s, u"丁"_s, u"总公司"_s);
    rs.setValue(u"姓名"_s, u"甲"_s); // answered No below: nothing saved
    script.answer(Prompt::Answer::No);
    EXPECT_EQ(f4(rs), SaveOutcome::Declined);
    // An automatic number is taken and given back together with the save. A typed number behaves
    // differently: there the counter stays advanced after a No.
    EXPECT_EQ(counter(), 20);
}

TEST_P(EmployeeSaveTest, DuplicateNameAsksAndNoKeepsTheCounterAdvanced)
{
    insertEmployee(u"000001"_s, u"张三"_s);
    // numbering.automatic is empty in this test, so 000002 counts as typed and the counter moves
    // before the question about the name.
    RecordSet &rs = newEmployee(u"000002"_s, u"张三"_s, u"总公司"_s);
    script.answer(Prompt::Answer::No);
    EXPECT_EQ(f4(rs), SaveOutcome::Declined);
    EXPECT_EQ(script.last().text, u"友情提示：系统中已经存在相同的姓名！是否继续录入？"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
    EXPECT_EQ(counter(), 2) << "advanced before the question, kept on No";
    EXPECT_EQ(employeeCount(), 1);
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    script.answer(Prompt::Answer::Yes);
    EXPECT_EQ(f4(rs), SaveOutcome::Saved);
    // The declined attempt took the counter from 1 to 2 and the repeated save takes it from 2 to
    // 3, so one employee has used two steps.
    EXPECT_EQ(counter(), 3);
    EXPECT_EQ(employeeCount(), 2);
}

TEST_P(EmployeeSaveTest, DuplicateIdNumberAsks)
{
    insertEmployee(u"000001"_s, u"张三"_s);
    // Needs no where clause, because the archive holds just the one employee inserted above.
    db().exec(u"update [人事档案] set [身份证号]='110101194912310016'"_s);
    RecordSet &rs = newEmployee(u"000002"_s, u"李四"_s, u"总公司"_s);
    // The name differs from the stored one, so the only question that can come up is the one about
    // the ID number.
    rs.setValue(u"身份证号"_s, u"110101194912310016"_s);
    script.answer(Prompt::Answer::No);
    EXPECT_EQ(f4(rs), SaveOutcome::Declined);
    EXPECT_EQ(script.last().text, u"友情提示：系统中已经存在相同的身份证号！是否继续录入？"_s);
    EXPECT_EQ(employeeCount(), 1);
    // A blank ID number is not looked up.
    rs.setValue(u"身份证号"_s, u"  "_s);
    script.clear();
    EXPECT_EQ(f4(rs), SaveOutcome::Saved);
    EXPECT_EQ(script.texts(), QStringList{u"员工资料保存成功！"_s});
}

TEST_P(EmployeeSaveTest, ATakenNumberOfANewRowIsReportedAsSuch)
{
    insertEmployee(u"000001"_s, u"张三"_s);
    RecordSet &rs = newEmployee(u"000001"_s, u"李四"_s, u"总公司"_s);
    EXPECT_EQ(f4(rs), SaveOutcome::NumberTaken);
    EXPECT_EQ(script.last().text, u"员工编号输入重复！请重新输入！"_s);
    // The row stays in insert state with its values, so the operator can correct the number and
    // save again.
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    EXPECT_TRUE(history().isEmpty()) << "no 成功 line for a failed save";
    EXPECT_EQ(counter(), 2) << "the counter keeps the Part's timing";
}

TEST_P(EmployeeSaveTest, OtherFailuresShowTheDatabasesMessage)
{
    RecordSet &rs = newEmployee(u"000001"_s, u"李四"_s, u"总公司"_s);
    // The record set accepts the impossible date as typed; it is refused only when the row is
    // saved.
    rs.setValue(u"出生日期"_s, u"2024-02-31"_s);
    EXPECT_EQ(f4(rs), SaveOutcome::Failed);
    EXPECT_EQ(script.last().text, u"【出生日期】不是正确的日期！"_s);
    EXPECT_EQ(employeeCount(), 0);
    EXPECT_TRUE(history().isEmpty());
    // 2024 is a leap year, so this date is valid and the next failure can come only from the
    // salary.
    rs.setValue(u"出生日期"_s, u"2024-02-29"_s);
    rs.setValue(u"基本工资"_s, u"abc"_s);
    EXPECT_EQ(f4(rs), SaveOutcome::Failed);
    EXPECT_EQ(script.last().text, u"【基本工资】必须输入数字！"_s);
    rs.setValue(u"基本工资"_s, u"3500.5"_s);
    EXPECT_EQ(f4(rs), SaveOutcome::Saved);
    EXPECT_DOUBLE_EQ(db().scalar(u"select [基本工资] from [人事档案]"_s).toDouble(), 3500.5);
}

TEST_P(EmployeeSaveTest, EditingWithoutChangesSavesAndWritesTheHistory)
{
    insertEmployee(u"000001"_s, u"张三"_s);
    RecordSet &rs = openArchive();
    // Puts the row into edit state. Without it F4 would find a browsed row and do nothing.
    ASSERT_TRUE(editCurrentEmployee(rs));
    EXPECT_EQ(f4(rs), SaveOutcome::Saved);
    EXPECT_EQ(script.texts(), QStringList{u"员工资料保存成功！"_s});
    EXPECT_EQ(history(), QStringList{u"【修改员工资料】|成功"_s});
    // The number of an existing employee was given out long ago, so only inserted rows touch the
    // counter.
    EXPECT_EQ(counter(), 1) << "an edited row never advances the counter";
}

TEST_P(EmployeeSaveTest, EditOnAnEmptyArchiveDoesNothing)
{
    RecordSet &rs = openArchive();
    EXPECT_FALSE(editCurrentEmployee(rs));
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
}

TEST_P(EmployeeSaveTest, YearsFromDates)
{
    insertEmployee(u"000001"_s, u"张三"_s);
    RecordSet &rs = openArchive();
    rs.setValue(u"出生日期"_s, u"1990-12-31"_s);
    EXPECT_TRUE(updateYears(rs, u"出生日期"_s));
    // The years are simply subtracted: 2024 - 1990 = 34, although on 6 May the birthday of 31
    // December is still to come. Likewise 2024 - 2010 = 14 and 2024 - 2024 = 0 below.
    EXPECT_EQ(rs.value(u"年龄"_s).toInt(), 34);
    rs.setValue(u"参加工作时间"_s, u"2010-07-01"_s);
    EXPECT_TRUE(updateYears(rs, u"参加工作时间"_s));
    EXPECT_EQ(rs.value(u"总工龄"_s).toInt(), 14);
    rs.setValue(u"调入时间"_s, u"2024-03-01"_s);
    EXPECT_TRUE(updateYears(rs, u"调入时间"_s));
    EXPECT_EQ(rs.value(u"本单位工龄"_s).toInt(), 0);
    // A date that cannot be read leaves the number as it is.
    rs.setValue(u"出生日期"_s, u"1990-13"_s);
    EXPECT_FALSE(updateYears(rs, u"出生日期"_s));
    EXPECT_EQ(rs.value(u"年龄"_s).toInt(), 34);
    // Only while adding or editing.
    rs.cancel();
    EXPECT_FALSE(updateYears(rs, u"出生日期"_s));
}

TEST_P(EmployeeSaveTest, IdNumberEnterDerivesAndConverts)
{
    RecordSet &rs = newEmployee(u"000001"_s, u"张三"_s, u"总公司"_s);
    // An old native place is put in first, to show that the one looked up from the area code
    // replaces it.
    rs.setValue(u"籍贯"_s, u"旧籍贯"_s);
    rs.setValue(u"身份证号"_s, u"110101491231001"_s);
    script.answer(Prompt::Answer::Yes);
    EXPECT_EQ(idNumberEnter(db(), rs, u"110101491231001"_s), IdEnterOutcome::Derived);
    EXPECT_EQ(script.last().text, u"您输入的身份证号码为１５位，是否现在转换为１８位？"_s);
    EXPECT_EQ(script.last().caption, u"确认"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    // The last of the 15 digits is odd, which means male; the 2 at the end of the next number
    // means female.
    EXPECT_EQ(rs.value(u"性别"_s).toString(), u"男"_s);
    EXPECT_EQ(rs.value(u"出生日期"_s).toString(), u"1949-12-31"_s);
    // 49 is read as 1949, and 2024 - 1949 = 75.
    EXPECT_EQ(rs.value(u"年龄"_s).toInt(), 75);
    EXPECT_EQ(rs.value(u"籍贯"_s).toString(), u"北京市东城区"_s);
    EXPECT_EQ(rs.value(u"身份证号"_s).toString(), u"110101194912310016"_s);

    // No keeps the 15 characters; the derived fields are written all the same.
    script.answer(Prompt::Answer::No);
    EXPECT_EQ(idNumberEnter(db(), rs, u"110105491231002"_s), IdEnterOutcome::Derived);
    EXPECT_EQ(rs.value(u"性别"_s).toString(), u"女"_s);
    // The row still holds the number converted before: on No the function does not write its
    // argument into the field, it only fills the derived ones.
    EXPECT_EQ(rs.value(u"身份证号"_s).toString(), u"110101194912310016"_s);
    EXPECT_EQ(rs.value(u"籍贯"_s).toString(), u"北京市朝阳区"_s);

    // An area the table lacks clears 籍贯; 18 characters ask nothing.
    script.clear();
    EXPECT_EQ(idNumberEnter(db(), rs, u"99999919800101002X"_s), IdEnterOutcome::Derived);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(rs.value(u"籍贯"_s).toString().isEmpty());
    EXPECT_EQ(rs.value(u"出生日期"_s).toString(), u"1980-01-01"_s);
    EXPECT_EQ(rs.value(u"年龄"_s).toInt(), 44);
}

TEST_P(EmployeeSaveTest, IdNumberEnterRefusesAndWritesNothing)
{
    RecordSet &rs = newEmployee(u"000001"_s, u"张三"_s, u"总公司"_s);
    EXPECT_EQ(idNumberEnter(db(), rs, QString()), IdEnterOutcome::Nothing);
    EXPECT_TRUE(script.shown().isEmpty());
    // 17 characters, one short of the long form. The length is judged first and has its own
    // message.
    EXPECT_EQ(idNumberEnter(db(), rs, u"11010519491231002"_s), IdEnterOutcome::Refused);
    EXPECT_EQ(script.last().text, u"身份证号码位数错误！应为15位或18位"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    // In turn month 13, month 00, 31 February, and 31 February again in the short form.
    for (const char *bad : {"110105199013011234", "110105199000011234", "110105199002311234", "110105490231001"}) {
        EXPECT_EQ(idNumberEnter(db(), rs, QString::fromLatin1(bad)), IdEnterOutcome::Refused) << bad;
        EXPECT_EQ(script.last().text, u"请输入正确的身份证号码！"_s);
    }
    EXPECT_TRUE(rs.value(u"性别"_s).isNull());
    EXPECT_TRUE(rs.value(u"出生日期"_s).isNull());
    // 0 is the default of a new row, whereas sex and birth date have no default and must still be
    // null.
    EXPECT_EQ(rs.value(u"年龄"_s).toInt(), 0);
}

} // namespace
