// A new or changed employee saved through the rules, without a
// window: defaults, required fields, the counter, duplicates, history.
#include "archive_fixture.h"

#include "archive/employeesave.h"
#include "archive/numbering.h"
#include "platform/ui/scriptedprompt.h"

namespace {

class EmployeeSaveTest : public ArchiveTest {
protected:
    void prepare() override
    {
        ArchiveTest::prepare();
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
    }
    void TearDown() override
    {
        clock.reset();
        ArchiveTest::TearDown();
    }
    // A new row filled as an operator types it.
    RecordSet &newEmployee(const QString &number, const QString &name, const QString &department)
    {
        RecordSet &rs = openArchive();
        appendNewEmployee(rs);
        rs.setValue(QStringLiteral("编号"), number);
        rs.setValue(QStringLiteral("姓名"), name);
        rs.setValue(QStringLiteral("所属部门"), department);
        return rs;
    }
    SaveOutcome f4(RecordSet &rs) { return saveEmployee(dm, rs, numbering, SaveCommand::Save); }
    SaveOutcome f3(RecordSet &rs) { return saveEmployee(dm, rs, numbering, SaveCommand::SaveAndContinue); }
    void expectDefaults(const RecordSet &rs)
    {
        EXPECT_EQ(rs.state(), RecordSet::State::Insert);
        EXPECT_EQ(rs.value(QStringLiteral("外籍人士")).toString(), QStringLiteral("否"));
        EXPECT_EQ(rs.value(QStringLiteral("录入日期")).toString(), QStringLiteral("2024-05-06"));
        EXPECT_EQ(rs.value(QStringLiteral("在职类别")).toString(), QStringLiteral("在职"));
        for (const char *zero : {"年龄", "总工龄", "本单位工龄", "基本工资"})
            EXPECT_EQ(rs.value(QString::fromUtf8(zero)).toDouble(), 0.0) << zero;
        EXPECT_EQ(rs.value(QStringLiteral("密码")).toString(), QStringLiteral("24617"));
        EXPECT_TRUE(rs.value(QStringLiteral("编号")).isNull());
    }

    std::unique_ptr<FixedClock> clock;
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
    plain.open(QStringLiteral("select * from [人事档案] where [编号]='0'"));
    QStringList order;
    QObject::connect(&plain, &RecordSet::rowChanged, [&] {
        for (const QString &f : {QStringLiteral("外籍人士"), QStringLiteral("录入日期"), QStringLiteral("在职类别"), QStringLiteral("年龄"),
                                 QStringLiteral("总工龄"), QStringLiteral("本单位工龄"), QStringLiteral("基本工资"), QStringLiteral("密码")})
            if (!plain.value(f).isNull() && !order.contains(f))
                order << f;
    });
    plain.append();
    setNewEmployeeDefaults(plain);
    EXPECT_EQ(order, (QStringList{QStringLiteral("外籍人士"), QStringLiteral("录入日期"), QStringLiteral("在职类别"), QStringLiteral("年龄"),
                                  QStringLiteral("总工龄"), QStringLiteral("本单位工龄"), QStringLiteral("基本工资"), QStringLiteral("密码")}));
}

TEST_P(EmployeeSaveTest, RequiredFieldsInTheirOrder)
{
    setNumbering(6, 7, QStringLiteral("A"));
    RecordSet &rs = newEmployee(QStringLiteral(" "), QString(), QString());
    EXPECT_EQ(f4(rs), SaveOutcome::MissingNumber);
    EXPECT_EQ(script.last().text, QStringLiteral("请输入员工编号！"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    rs.setValue(QStringLiteral("编号"), QStringLiteral("A00007"));
    EXPECT_EQ(f4(rs), SaveOutcome::MissingName);
    EXPECT_EQ(script.last().text, QStringLiteral("请输入员工姓名！"));
    rs.setValue(QStringLiteral("姓名"), QStringLiteral("张三"));
    EXPECT_EQ(f4(rs), SaveOutcome::MissingDepartment);
    EXPECT_EQ(script.last().text, QStringLiteral("请选择所属部门！"));
    EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
    // Nothing written: no employee, no history, the counter as it was.
    EXPECT_EQ(employeeCount(), 0);
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(counter(), 7);
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
}

TEST_P(EmployeeSaveTest, F4StoresANewEmployee)
{
    setNumbering(6, 7, QStringLiteral("A"));
    RecordSet &rs = newEmployee(QStringLiteral("A00007"), QStringLiteral("O'Neil"), QStringLiteral("总公司\\生产部"));
    EXPECT_EQ(f4(rs), SaveOutcome::Saved);
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("员工资料保存成功！")});
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(rs.state(), RecordSet::State::Browse);
    EXPECT_EQ(counter(), 8);
    EXPECT_EQ(history(), QStringList{QStringLiteral("【添加新员工】|成功")});
    const Rows stored = db().query(QStringLiteral("select * from [人事档案]"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.value(0, QStringLiteral("姓名")).toString(), QStringLiteral("O'Neil"));
    EXPECT_EQ(stored.value(0, QStringLiteral("密码")).toString(), QStringLiteral("24617"));
    EXPECT_EQ(stored.value(0, QStringLiteral("录入日期")).toString(), QStringLiteral("2024-05-06"));
    // F4 on the stored, browsed row does nothing.
    script.clear();
    EXPECT_EQ(f4(rs), SaveOutcome::Nothing);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(EmployeeSaveTest, F3StartsTheNextEmployee)
{
    RecordSet &rs = newEmployee(QStringLiteral("000001"), QStringLiteral("张三"), QStringLiteral("总公司\\生产部"));
    EXPECT_EQ(f3(rs), SaveOutcome::Saved);
    EXPECT_TRUE(script.shown().isEmpty()) << "F3 shows no message";
    EXPECT_EQ(employeeCount(), 1);
    EXPECT_EQ(rs.recordCount(), 2);
    expectDefaults(rs);
    EXPECT_EQ(counter(), 2);
    // F3 on a browsed row starts a new one without saving anything.
    rs.cancel();
    rs.first();
    EXPECT_EQ(f3(rs), SaveOutcome::FreshRow);
    expectDefaults(rs);
    EXPECT_EQ(history().size(), 1);
}

TEST_P(EmployeeSaveTest, GapNumberKeepsTheCounter)
{
    setNumbering(6, 5, QStringLiteral("A"));
    for (const char *no : {"A00001", "A00002", "A00004"})
        insertEmployee(QString::fromLatin1(no), QStringLiteral("员工") + QString::fromLatin1(no));
    RecordSet &rs = newEmployee(Numbering::getBuNum(db()), QStringLiteral("新人"), QStringLiteral("总公司"));
    EXPECT_EQ(rs.value(QStringLiteral("编号")).toString(), QStringLiteral("A00003"));
    numbering.gapFilled = true;
    EXPECT_EQ(f3(rs), SaveOutcome::Saved);
    EXPECT_EQ(counter(), 5);
    // The flag stays: the next typed number does not advance the counter either.
    rs.setValue(QStringLiteral("编号"), QStringLiteral("X1"));
    rs.setValue(QStringLiteral("姓名"), QStringLiteral("再一个"));
    rs.setValue(QStringLiteral("所属部门"), QStringLiteral("总公司"));
    EXPECT_EQ(f4(rs), SaveOutcome::Saved);
    EXPECT_EQ(counter(), 5);
}

// Two workstations both show 【自动编号】's A00007: each save takes the
// counter's number as it writes, so both are saved, with consecutive numbers,
// passing over a number typed in meanwhile; a typed number keeps its own.
TEST_P(EmployeeSaveTest, KeptAutomaticNumbersAreTakenAtTheSave)
{
    setNumbering(6, 7, QStringLiteral("A"));
    numbering.automatic = Numbering::getNum(db());
    ASSERT_EQ(numbering.automatic, QStringLiteral("A00007"));
    insertEmployee(QStringLiteral("A00008"), QStringLiteral("手输"));
    const struct {
        const char *name;
        const char *typed;
        const char *stored;
        int counter;
    } saves[] = {
        {"甲", "A00007", "A00007", 8},
        {"乙", "A00007", "A00009", 10}, // A00008 was typed in meanwhile
        {"丙", "B1", "B1", 11},         // a typed number advances the counter at once
    };
    for (const auto &save : saves) {
        RecordSet &rs = newEmployee(QString::fromLatin1(save.typed), QString::fromUtf8(save.name), QStringLiteral("总公司"));
        EXPECT_EQ(f4(rs), SaveOutcome::Saved) << save.name;
        EXPECT_EQ(rs.value(QStringLiteral("编号")).toString(), QString::fromLatin1(save.stored)) << save.name;
        EXPECT_EQ(db().scalar(QStringLiteral("select [姓名] from [人事档案] where [编号]=?"), {QString::fromLatin1(save.stored)})
                      .toString(),
                  QString::fromUtf8(save.name));
        EXPECT_EQ(counter(), save.counter) << save.name;
    }

    // A save that fails gives its number back.
    db().exec(QStringLiteral("update [系统信息] set [编号值]=20"));
    RecordSet &rs = newEmployee(QStringLiteral("A00007"), QStringLiteral("丁"), QStringLiteral("总公司"));
    rs.setValue(QStringLiteral("姓名"), QStringLiteral("甲")); // answered No below: nothing saved
    script.answer(Prompt::Answer::No);
    EXPECT_EQ(f4(rs), SaveOutcome::Declined);
    EXPECT_EQ(counter(), 20);
}

TEST_P(EmployeeSaveTest, DuplicateNameAsksAndNoKeepsTheCounterAdvanced)
{
    insertEmployee(QStringLiteral("000001"), QStringLiteral("张三"));
    RecordSet &rs = newEmployee(QStringLiteral("000002"), QStringLiteral("张三"), QStringLiteral("总公司"));
    script.answer(Prompt::Answer::No);
    EXPECT_EQ(f4(rs), SaveOutcome::Declined);
    EXPECT_EQ(script.last().text, QStringLiteral("友情提示：系统中已经存在相同的姓名！是否继续录入？"));
    EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
    EXPECT_EQ(counter(), 2) << "advanced before the question, kept on No";
    EXPECT_EQ(employeeCount(), 1);
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    script.answer(Prompt::Answer::Yes);
    EXPECT_EQ(f4(rs), SaveOutcome::Saved);
    EXPECT_EQ(counter(), 3);
    EXPECT_EQ(employeeCount(), 2);
}

TEST_P(EmployeeSaveTest, DuplicateIdNumberAsks)
{
    insertEmployee(QStringLiteral("000001"), QStringLiteral("张三"));
    db().exec(QStringLiteral("update [人事档案] set [身份证号]='110101194912310016'"));
    RecordSet &rs = newEmployee(QStringLiteral("000002"), QStringLiteral("李四"), QStringLiteral("总公司"));
    rs.setValue(QStringLiteral("身份证号"), QStringLiteral("110101194912310016"));
    script.answer(Prompt::Answer::No);
    EXPECT_EQ(f4(rs), SaveOutcome::Declined);
    EXPECT_EQ(script.last().text, QStringLiteral("友情提示：系统中已经存在相同的身份证号！是否继续录入？"));
    EXPECT_EQ(employeeCount(), 1);
    // A blank ID number is not looked up.
    rs.setValue(QStringLiteral("身份证号"), QStringLiteral("  "));
    script.clear();
    EXPECT_EQ(f4(rs), SaveOutcome::Saved);
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("员工资料保存成功！")});
}

TEST_P(EmployeeSaveTest, ATakenNumberOfANewRowIsReportedAsSuch)
{
    insertEmployee(QStringLiteral("000001"), QStringLiteral("张三"));
    RecordSet &rs = newEmployee(QStringLiteral("000001"), QStringLiteral("李四"), QStringLiteral("总公司"));
    EXPECT_EQ(f4(rs), SaveOutcome::NumberTaken);
    EXPECT_EQ(script.last().text, QStringLiteral("员工编号输入重复！请重新输入！"));
    EXPECT_EQ(rs.state(), RecordSet::State::Insert);
    EXPECT_TRUE(history().isEmpty()) << "no 成功 line for a failed save";
    EXPECT_EQ(counter(), 2) << "the counter keeps the Part's timing";
}

TEST_P(EmployeeSaveTest, OtherFailuresShowTheDatabasesMessage)
{
    RecordSet &rs = newEmployee(QStringLiteral("000001"), QStringLiteral("李四"), QStringLiteral("总公司"));
    rs.setValue(QStringLiteral("出生日期"), QStringLiteral("2024-02-31"));
    EXPECT_EQ(f4(rs), SaveOutcome::Failed);
    EXPECT_EQ(script.last().text, QStringLiteral("【出生日期】不是正确的日期！"));
    EXPECT_EQ(employeeCount(), 0);
    EXPECT_TRUE(history().isEmpty());
    rs.setValue(QStringLiteral("出生日期"), QStringLiteral("2024-02-29"));
    rs.setValue(QStringLiteral("基本工资"), QStringLiteral("abc"));
    EXPECT_EQ(f4(rs), SaveOutcome::Failed);
    EXPECT_EQ(script.last().text, QStringLiteral("【基本工资】必须输入数字！"));
    rs.setValue(QStringLiteral("基本工资"), QStringLiteral("3500.5"));
    EXPECT_EQ(f4(rs), SaveOutcome::Saved);
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("select [基本工资] from [人事档案]")).toDouble(), 3500.5);
}

TEST_P(EmployeeSaveTest, EditingWithoutChangesSavesAndWritesTheHistory)
{
    insertEmployee(QStringLiteral("000001"), QStringLiteral("张三"));
    RecordSet &rs = openArchive();
    ASSERT_TRUE(editCurrentEmployee(rs));
    EXPECT_EQ(f4(rs), SaveOutcome::Saved);
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("员工资料保存成功！")});
    EXPECT_EQ(history(), QStringList{QStringLiteral("【修改员工资料】|成功")});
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
    insertEmployee(QStringLiteral("000001"), QStringLiteral("张三"));
    RecordSet &rs = openArchive();
    rs.setValue(QStringLiteral("出生日期"), QStringLiteral("1990-12-31"));
    EXPECT_TRUE(updateYears(rs, QStringLiteral("出生日期")));
    EXPECT_EQ(rs.value(QStringLiteral("年龄")).toInt(), 34);
    rs.setValue(QStringLiteral("参加工作时间"), QStringLiteral("2010-07-01"));
    EXPECT_TRUE(updateYears(rs, QStringLiteral("参加工作时间")));
    EXPECT_EQ(rs.value(QStringLiteral("总工龄")).toInt(), 14);
    rs.setValue(QStringLiteral("调入时间"), QStringLiteral("2024-03-01"));
    EXPECT_TRUE(updateYears(rs, QStringLiteral("调入时间")));
    EXPECT_EQ(rs.value(QStringLiteral("本单位工龄")).toInt(), 0);
    // A date that cannot be read leaves the number as it is.
    rs.setValue(QStringLiteral("出生日期"), QStringLiteral("1990-13"));
    EXPECT_FALSE(updateYears(rs, QStringLiteral("出生日期")));
    EXPECT_EQ(rs.value(QStringLiteral("年龄")).toInt(), 34);
    // Only while adding or editing.
    rs.cancel();
    EXPECT_FALSE(updateYears(rs, QStringLiteral("出生日期")));
}

TEST_P(EmployeeSaveTest, IdNumberEnterDerivesAndConverts)
{
    RecordSet &rs = newEmployee(QStringLiteral("000001"), QStringLiteral("张三"), QStringLiteral("总公司"));
    rs.setValue(QStringLiteral("籍贯"), QStringLiteral("旧籍贯"));
    rs.setValue(QStringLiteral("身份证号"), QStringLiteral("110101491231001"));
    script.answer(Prompt::Answer::Yes);
    EXPECT_EQ(idNumberEnter(db(), rs, QStringLiteral("110101491231001")), IdEnterOutcome::Derived);
    EXPECT_EQ(script.last().text, QStringLiteral("您输入的身份证号码为１５位，是否现在转换为１８位？"));
    EXPECT_EQ(script.last().caption, QStringLiteral("确认"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(rs.value(QStringLiteral("性别")).toString(), QStringLiteral("男"));
    EXPECT_EQ(rs.value(QStringLiteral("出生日期")).toString(), QStringLiteral("1949-12-31"));
    EXPECT_EQ(rs.value(QStringLiteral("年龄")).toInt(), 75);
    EXPECT_EQ(rs.value(QStringLiteral("籍贯")).toString(), QStringLiteral("北京市东城区"));
    EXPECT_EQ(rs.value(QStringLiteral("身份证号")).toString(), QStringLiteral("110101194912310016"));

    // No keeps the 15 characters; the derived fields are written all the same.
    script.answer(Prompt::Answer::No);
    EXPECT_EQ(idNumberEnter(db(), rs, QStringLiteral("110105491231002")), IdEnterOutcome::Derived);
    EXPECT_EQ(rs.value(QStringLiteral("性别")).toString(), QStringLiteral("女"));
    EXPECT_EQ(rs.value(QStringLiteral("身份证号")).toString(), QStringLiteral("110101194912310016"));
    EXPECT_EQ(rs.value(QStringLiteral("籍贯")).toString(), QStringLiteral("北京市朝阳区"));

    // An area the table lacks clears 籍贯; 18 characters ask nothing.
    script.clear();
    EXPECT_EQ(idNumberEnter(db(), rs, QStringLiteral("99999919800101002X")), IdEnterOutcome::Derived);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(rs.value(QStringLiteral("籍贯")).toString().isEmpty());
    EXPECT_EQ(rs.value(QStringLiteral("出生日期")).toString(), QStringLiteral("1980-01-01"));
    EXPECT_EQ(rs.value(QStringLiteral("年龄")).toInt(), 44);
}

TEST_P(EmployeeSaveTest, IdNumberEnterRefusesAndWritesNothing)
{
    RecordSet &rs = newEmployee(QStringLiteral("000001"), QStringLiteral("张三"), QStringLiteral("总公司"));
    EXPECT_EQ(idNumberEnter(db(), rs, QString()), IdEnterOutcome::Nothing);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(idNumberEnter(db(), rs, QStringLiteral("11010519491231002")), IdEnterOutcome::Refused);
    EXPECT_EQ(script.last().text, QStringLiteral("身份证号码位数错误！应为15位或18位"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    for (const char *bad : {"110105199013011234", "110105199000011234", "110105199002311234", "110105490231001"}) {
        EXPECT_EQ(idNumberEnter(db(), rs, QString::fromLatin1(bad)), IdEnterOutcome::Refused) << bad;
        EXPECT_EQ(script.last().text, QStringLiteral("请输入正确的身份证号码！"));
    }
    EXPECT_TRUE(rs.value(QStringLiteral("性别")).isNull());
    EXPECT_TRUE(rs.value(QStringLiteral("出生日期")).isNull());
    EXPECT_EQ(rs.value(QStringLiteral("年龄")).toInt(), 0);
}

} // namespace
