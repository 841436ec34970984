// Hiring as an operator does it: TfrmAddzpLy turns a plan's screened
// candidate into the employee "Ly<talent>" with the talent's columns, marks
// the talent hired and stores the hiring row, all or nothing; the hired list
// TfrmzhaopinLy with its plan tree, completion, deletes and prints.
#include "candidatephoto.h"
#include "recruitlisttest.h"

#include "recruit/hiring.h"
#include "recruit/navigator.h"
#include "recruit/planstatus.h"
#include "recruit/steps.h"

#include "archive/employeesave.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "frame/records/refusal.h"
#include "frame/scope.h"
#include "frame/shell/shellcontext.h"
#include "platform/text/datetext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/gridtexts.h"
#include "frame/records/listtrees.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using S = QString;
using Answer = Prompt::Answer;

class HiringTest : public RecruitListTest {
protected:
    HiringTest()
        : RecruitListTest("TfrmzhaopinLy")
    {
    }

    void setServices(RecordServices &s) override
    {
        s.pickDepartment = [] { return std::optional<QString>(S("总公司\\生产部")); };
        s.printReport = [this](RecordSet &, const QString &name, const DataGrid *, const QString &) {
            printed << name;
        };
    }

    void addPlan(const QString &name, const QString &status)
    {
        db().exec(S("insert into [招聘计划] ([计划编号],[招聘计划],[计划状态]) values (?,?,?)"), {S("J"), name, status});
    }
    void addTalent(int id, const QString &name)
    {
        db().exec(S("insert into [人才储备] ([id],[姓名],[性别],[出生日期],[年龄],[文化程度],[所学专业],[毕业院校],[外语水平],"
                    "[联系地址],[特长],[身份证号],[应聘岗位],[状态]) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  {id, name, S("女"), S("1990-03-04"), 34, S("本科"), S("机械"), S("工学院"), S("英语四级"), S("北京路1号"),
                   S("焊接"), S("12345"), S("焊工"), S("待聘")});
        db().exec(S("update [人才储备] set [Image]=? where [id]=?"), {candidatePhoto(Qt::darkRed), id});
    }
    int addScreening(const QString &plan, int rcid, const QString &name, const QString &job = S("焊工"),
                     const QString &result = S("通过"))
    {
        const int id = int(db().insertReturningKey(
            S("insert into [招聘筛选] ([rcid],[招聘计划],[招聘岗位],[姓名],[性别],[筛选结果],[初选意见],[筛选意见],[考核内容]) "
              "values (?,?,?,?,?,?,?,?,?)"),
            {rcid, plan, job, name, S("女"), result, S("初") + name, S("筛") + name, S("考") + name}, S("id")));
        db().exec(S("update [招聘筛选] set [image]=? where [id]=?"), {candidatePhoto(Qt::darkGreen), id});
        return id;
    }
    QString status(const QString &plan)
    {
        return db().scalar(S("select [计划状态] from [招聘计划] where [招聘计划]=?"), {plan}).toString();
    }
    QString talentStatus(int id) { return db().scalar(S("select [状态] from [人才储备] where [id]=?"), {id}).toString(); }
    int count(const QString &table) { return db().scalar(S("select count(*) from [%1]").arg(table)).toInt(); }
    void openAll() { list->openList(S("select * from [招聘录用] order by 录用日期 desc,招聘计划")); }
    RecordEditForm &add() { return *list->editForm(); }
    RecordSet &candidates() { return *add().ownRows(RecruitHiring::kCandidates); }
    QStringList candidateNames()
    {
        QStringList values;
        if (!candidates().isOpen())
            return values;
        for (int r = 0; r < candidates().recordCount(); ++r)
            values << candidates().valueAt(r, S("姓名")).toString();
        return values;
    }
    void choose(const char *field, const QString &text)
    {
        auto *box = qobject_cast<QComboBox *>(add().fieldWidget(S::fromUtf8(field)));
        ASSERT_NE(box, nullptr);
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    QStringList planItems()
    {
        auto *box = qobject_cast<QComboBox *>(add().fieldWidget(S("招聘计划")));
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    void type(const char *field, const QString &text)
    {
        auto *box = add().findChild<QLineEdit *>(S::fromUtf8(field));
        ASSERT_NE(box, nullptr) << field;
        box->setText(text);
        Q_EMIT box->textEdited(text);
    }
    void pickDepartment() { click(&add(), "所属部门Button"); }
    QString position() { return list->recordSet().value(S("职务")).toString(); }
    // Plan, candidate, department and pay filled in for the first candidate of `plan`.
    void fillIn(const QString &plan)
    {
        choose("招聘计划", plan);
        pickDepartment();
        type("基本工资", S("3000"));
    }

    // The hire of `talent` in `plan` saved and refused: the window stays
    // until closed and nothing of the hire is kept. The message shown.
    QString refusedHire(const QString &plan, int talent)
    {
        QString shown;
        openAll();
        QTimer::singleShot(0, [&] {
            fillIn(plan);
            script.answer(Answer::Yes);
            click(&add(), "BitBtn2");
            shown = script.last().text;
            EXPECT_TRUE(add().isVisible());
            click(&add(), "BitBtn3");
        });
        list->addRecord();
        EXPECT_EQ(count(S("人事档案")), 0);
        EXPECT_EQ(count(S("招聘录用")), 0);
        EXPECT_EQ(talentStatus(talent), S("待聘"));
        return shown;
    }

    QStringList printed;
    ScriptedPrompt script;
};
KORVAN_ENGINES(HiringTest);

TEST_P(HiringTest, AScreenedTalentBecomesEmployeeLyWithTheTalentsColumns)
{
    FixedClock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
    db().exec(S("update [系统信息] set [编号宽度]=8, [编号值]=5"));
    addPlan(S("P"), PlanStatus::Screening);
    addPlan(S("空计划"), PlanStatus::Started);
    addPlan(S("等待"), PlanStatus::Waiting);
    addTalent(25, S("甲"));
    const int screened = addScreening(S("P"), 25, S("甲"));
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(add().windowTitle(), S("正式录用"));
        EXPECT_TRUE(candidateNames().isEmpty());
        EXPECT_EQ(planItems(), (QStringList{S("P"), S("空计划")}));
        EXPECT_EQ(list->recordSet().value(S("基本工资")).toDouble(), 0.0);
        EXPECT_EQ(DateText::fromVariant(list->recordSet().value(S("录用日期"))).toString(), S("2024-05-06"));
        // The checks in their order, each writing nothing.
        script.clear();
        click(&add(), "BitBtn2");
        EXPECT_EQ(script.last().text, S("请选择招聘计划！"));
        choose("招聘计划", S("空计划"));
        click(&add(), "BitBtn2");
        EXPECT_EQ(script.last().text, S("请选择人才！"));
        choose("招聘计划", S("P"));
        EXPECT_EQ(candidateNames(), QStringList{S("甲")});
        EXPECT_EQ(position(), S("焊工"));
        EXPECT_EQ(add().findChild<QPlainTextEdit *>(S("DBMemo2"))->toPlainText(), S("筛甲"));
        EXPECT_EQ(add().findChild<QPlainTextEdit *>(S("DBMemo1"))->toPlainText(), S("考甲"));
        click(&add(), "BitBtn2");
        EXPECT_EQ(script.last().text, S("请选择分配部门！"));
        pickDepartment();
        type("基本工资", S("3k"));
        click(&add(), "BitBtn2");
        EXPECT_EQ(script.last().text, S("【基本工资】必须输入数字！"));
        type("基本工资", S("3000"));
        type("录用日期", S("2024-02-30"));
        click(&add(), "BitBtn2");
        EXPECT_EQ(script.last().text, S("【录用日期】不是正确的日期！"));
        type("录用日期", S("2024-05-06"));
        script.answer(Answer::No);
        click(&add(), "BitBtn2");
        EXPECT_EQ(script.last().text, S("是否确定保存当前人才录用信息，并且将人才信息添加到人事档案中？"));
        EXPECT_EQ(script.last().caption, S("确认"));
        EXPECT_EQ(count(S("人事档案")), 0);
        EXPECT_TRUE(add().isVisible());
        script.answer(Answer::Yes);
        click(&add(), "BitBtn2");
    });
    list->addRecord();
    EXPECT_EQ(script.last().text, S("保存成功,并已经添加到人事档案中！"));

    const Rows employee = db().query(S("select * from [人事档案]"));
    ASSERT_EQ(employee.size(), 1);
    const QList<std::pair<const char *, QString>> expected = {
        {"编号", S("Ly25")},           {"姓名", S("甲")},         {"第一学历", S("本科")},
        {"第一学历专业", S("机械")}, {"第一学历毕业院校", S("工学院")}, {"外语水平1", S("英语四级")},
        {"家庭地址", S("北京路1号")}, {"特长", S("焊接")},       {"身份证号", S("12345")},
        {"所属部门", S("总公司\\生产部")}, {"职务", S("焊工")},
    };
    for (const auto &[column, value] : expected)
        EXPECT_EQ(employee.value(0, S::fromUtf8(column)).toString(), value) << column;
    EXPECT_EQ(employee.value(0, S("基本工资")).toDouble(), 3000.0);
    EXPECT_EQ(employee.value(0, S("年龄")).toInt(), 34);
    EXPECT_EQ(DateText::fromVariant(employee.value(0, S("调入时间"))).toString(), S("2024-05-06"));
    EXPECT_EQ(DateText::fromVariant(employee.value(0, S("出生日期"))).toString(), S("1990-03-04"));
    for (const char *unset : {"在职类别", "密码", "外籍人士", "录入日期"})
        EXPECT_TRUE(employee.value(0, S::fromUtf8(unset)).isNull()) << unset;
    EXPECT_EQ(db().scalar(S("select [Image] from [人事档案]")).toByteArray(), candidatePhoto(Qt::darkRed));
    EXPECT_EQ(talentStatus(25), S("录用"));
    const Rows hired = db().query(S("select * from [招聘录用]"));
    ASSERT_EQ(hired.size(), 1);
    EXPECT_EQ(hired.value(0, S("sxid")).toInt(), screened);
    EXPECT_EQ(hired.value(0, S("rcid")).toInt(), 25);
    EXPECT_EQ(hired.value(0, S("招聘计划")).toString(), S("P"));
    EXPECT_EQ(db().scalar(S("select [image] from [招聘录用]")).toByteArray(), candidatePhoto(Qt::darkGreen));
    EXPECT_EQ(db().scalar(S("select [编号值] from [系统信息]")).toInt(), 5);
    EXPECT_EQ(status(S("P")), PlanStatus::Screening);
    EXPECT_EQ(count(S("历史记录")), 0);
    // The archive lists the new employee within the scope of its department.
    EXPECT_EQ(db().scalar(S("select count(*) from [人事档案] ") + whereDep(dm.op.depRight) + S(" and [编号]='Ly25'")).toInt(), 1);
}

TEST_P(HiringTest, AHiredTalentIsRefusedFromAnotherPlanAndAfterItsHiringRowIsDeleted)
{
    addPlan(S("P"), PlanStatus::Screening);
    addPlan(S("Q"), PlanStatus::Completed);
    addTalent(25, S("甲"));
    addScreening(S("P"), 25, S("甲"));
    addScreening(S("Q"), 25, S("甲"));
    openAll();
    QTimer::singleShot(0, [&] {
        fillIn(S("P"));
        script.answer(Answer::Yes);
        click(&add(), "BitBtn2");
    });
    list->addRecord();
    ASSERT_EQ(count(S("招聘录用")), 1);

    const auto refusedFrom = [&](const QString &plan) {
        QTimer::singleShot(0, [&] {
            fillIn(plan);
            EXPECT_EQ(candidateNames(), QStringList{S("甲")}) << plan.toStdString();
            script.answer(Answer::Yes);
            click(&add(), "BitBtn2");
            EXPECT_EQ(script.last().text, RecruitHiring::kHiredAlready);
            EXPECT_EQ(script.last().caption, S("提示"));
            EXPECT_TRUE(add().isVisible());
            EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
            click(&add(), "BitBtn3");
        });
        list->addRecord();
        EXPECT_EQ(count(S("人事档案")), 1);
    };
    // A completed plan is still offered, and its candidate is refused.
    refusedFrom(S("Q"));
    EXPECT_EQ(count(S("招聘录用")), 1);

    // Deleting the hiring row keeps the employee and the status; the
    // candidate is offered again and refused.
    openAll();
    script.answer(Answer::Yes);
    list->deleteOne();
    EXPECT_EQ(count(S("招聘录用")), 0);
    EXPECT_EQ(count(S("人事档案")), 1);
    EXPECT_EQ(talentStatus(25), S("录用"));
    refusedFrom(S("P"));
    EXPECT_EQ(count(S("招聘录用")), 0);

    // The hired employee resigned: his number stays with the leavers, and
    // the talent is still refused.
    db().exec(S("insert into [员工离职] ([编号],[姓名]) select [编号],[姓名] from [人事档案] where [编号]='Ly25'"));
    db().exec(S("delete from [人事档案] where [编号]='Ly25'"));
    QTimer::singleShot(0, [&] {
        fillIn(S("P"));
        script.answer(Answer::Yes);
        click(&add(), "BitBtn2");
        EXPECT_EQ(script.last().text, RecruitHiring::kHiredAlready);
        click(&add(), "BitBtn3");
    });
    list->addRecord();
    EXPECT_EQ(count(S("人事档案")), 0);
    EXPECT_EQ(count(S("招聘录用")), 0);
}

// The save without the window: the number is refused wherever a table
// keeps it, and a talent row gone meanwhile leaves its columns empty.
TEST_P(HiringTest, AHireIsRefusedForANumberAnyTableKeepsAndTakesWhatTheTalentHas)
{
    addPlan(S("P"), PlanStatus::Screening);
    addTalent(25, S("甲"));
    addTalent(26, S("乙"));
    addScreening(S("P"), 25, S("甲"));
    addScreening(S("P"), 26, S("乙"));
    addScreening(S("P"), 27, S("丙"));
    RecordSet hiring(db());
    hiring.open(S("select * from [招聘录用] order by 录用日期 desc,招聘计划"));
    RecordSet candidates(db());
    const ListStatement statement = RecruitHiring::candidates(S("P"));
    candidates.open(statement.sql + S(" order by [id]"), statement.binds);
    ASSERT_EQ(candidates.recordCount(), 3);
    const auto hire = [&] {
        hiring.append();
        hiring.setValue(S("招聘计划"), S("P"));
        hiring.setValue(S("所属部门"), S("总公司\\生产部"));
        hiring.setValue(S("基本工资"), 3000);
        hiring.setValue(S("录用日期"), S("2024-05-06"));
        Transaction tx(db());
        RecruitHiring::hire(db(), hiring, candidates);
        tx.commit();
    };

    // Ly25 kept by a contract row of someone's records: refused, nothing written.
    db().exec(S("insert into [合同管理] ([员工编号],[员工姓名]) values ('Ly25','甲')"));
    try {
        hire();
        ADD_FAILURE() << "a number kept by the contracts was hired";
    } catch (const SaveRefused &e) {
        EXPECT_EQ(e.message(), RecruitHiring::kHiredAlready);
    }
    hiring.cancel();
    EXPECT_EQ(count(S("人事档案")), 0);
    EXPECT_EQ(count(S("招聘录用")), 0);
    EXPECT_EQ(talentStatus(25), S("待聘"));

    candidates.next();
    hire();
    EXPECT_EQ(db().scalar(S("select [姓名] from [人事档案] where [编号]='Ly26'")).toString(), S("乙"));
    EXPECT_EQ(db().scalar(S("select [Image] from [人事档案] where [编号]='Ly26'")).toByteArray(), candidatePhoto(Qt::darkRed));
    EXPECT_EQ(talentStatus(26), S("录用"));

    // No talent row 27: the employee without the talent's columns.
    candidates.next();
    hire();
    const Rows gone = db().query(S("select [姓名],[身份证号],[Image],[所属部门] from [人事档案] where [编号]='Ly27'"));
    ASSERT_EQ(gone.size(), 1);
    EXPECT_TRUE(gone.value(0, S("姓名")).isNull());
    EXPECT_TRUE(gone.value(0, S("Image")).isNull());
    EXPECT_EQ(gone.value(0, S("所属部门")).toString(), S("总公司\\生产部"));
    EXPECT_EQ(count(S("招聘录用")), 2);
    EXPECT_EQ(hiring.recordCount(), 2);
}

TEST_P(HiringTest, AFailedHiringRowLeavesNoEmployeeNoStatusAndTheWindowAsItWas)
{
    addPlan(S("P"), PlanStatus::Screening);
    addTalent(25, S("甲"));
    addScreening(S("P"), 25, S("甲"));
    DbRefusal refusal(db(), S("招聘录用"), S("insert"), S("1=1"), S("拒绝写入"));
    openAll();
    QTimer::singleShot(0, [&] {
        fillIn(S("P"));
        script.answer(Answer::Yes);
        click(&add(), "BitBtn2");
        EXPECT_TRUE(script.last().text.contains(S("拒绝写入"))) << script.last().text.toStdString();
        EXPECT_TRUE(add().isVisible());
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(candidateNames(), QStringList{S("甲")});
        EXPECT_EQ(add().findChild<QLineEdit *>(S("基本工资"))->text(), S("3000"));
        EXPECT_EQ(list->recordSet().value(S("所属部门")).toString(), S("总公司\\生产部"));
        // Once the database takes the row, the same save goes through.
        refusal.lift();
        script.answer(Answer::Yes);
        click(&add(), "BitBtn2");
    });
    list->addRecord();
    EXPECT_EQ(count(S("人事档案")), 1);
    EXPECT_EQ(count(S("招聘录用")), 1);
    EXPECT_EQ(talentStatus(25), S("录用"));
}

TEST_P(HiringTest, NoHireWithoutTheFailureBeingUndone)
{
    addPlan(S("P"), PlanStatus::Screening);
    addTalent(25, S("甲"));
    addScreening(S("P"), 25, S("甲"));
    DbRefusal refusal(db(), S("人才储备"), S("update"), S("1=1"), S("拒绝更新"));
    EXPECT_TRUE(refusedHire(S("P"), 25).contains(S("拒绝更新")));

    // The archive post of a number stored meanwhile says so and writes nothing.
    db().exec(S("insert into [人事档案] ([编号],[姓名]) values ('Ly25','甲')"));
    RecordSet archive(db());
    archive.open(S("select * from [人事档案] where [编号]=?"), {S("none")});
    archive.append();
    archive.setValue(S("编号"), S("Ly25"));
    EXPECT_EQ(postEmployee(db(), archive, std::nullopt, {}), EmployeePost::NumberTaken);
    EXPECT_EQ(archive.state(), RecordSet::State::Insert);
    EXPECT_EQ(count(S("人事档案")), 1);
    // Within a hire's transaction too, which goes on usable after the refusal.
    Transaction tx(db());
    EXPECT_EQ(postEmployee(db(), archive, std::nullopt, {}), EmployeePost::NumberTaken);
    EXPECT_EQ(count(S("人事档案")), 1);
}

// The number stored while the hire is under way, after its check (here by a
// trigger as the talent's status is set, standing for another workstation):
// the hire is refused as for a number in use and its transaction undone.
TEST_P(HiringTest, ANumberStoredDuringTheHireIsRefusedAndNothingIsWritten)
{
    addPlan(S("P"), PlanStatus::Screening);
    addTalent(25, S("甲"));
    addScreening(S("P"), 25, S("甲"));
    if (engine() == Engine::Postgres) {
        db().execRaw(S("create function meanwhile() returns trigger language plpgsql as $$ begin "
                    "insert into \"人事档案\" (\"编号\",\"姓名\") values ('Ly25','别人'); return new; end $$"));
        db().execRaw(S("create trigger meanwhile after update on \"人才储备\" for each row execute function meanwhile()"));
    } else {
        db().execRaw(S("create trigger meanwhile after update on [人才储备] begin "
                    "insert into [人事档案] ([编号],[姓名]) values ('Ly25','别人'); end"));
    }
    EXPECT_EQ(refusedHire(S("P"), 25), S("此人已经被录用了！"));
}

TEST_P(HiringTest, TheCandidatesJobFollowsAndContinueKeepsThePlanUntilNoneIsLeft)
{
    addPlan(S("P"), PlanStatus::Screening);
    addTalent(25, S("甲"));
    addTalent(26, S("乙"));
    addScreening(S("P"), 25, S("甲"), S("焊工"));
    addScreening(S("P"), 26, S("乙"), S("电工"));
    addScreening(S("P"), 27, S("丙"), S("电工"), S("未通过"));
    openAll();
    QTimer::singleShot(0, [&] {
        fillIn(S("P"));
        EXPECT_EQ(candidateNames(), (QStringList{S("甲"), S("乙")}));
        EXPECT_EQ(position(), S("焊工"));
        list->recordSet().setValue(S("职务"), S("手写"));
        candidates().next();
        EXPECT_EQ(position(), S("电工")) << "moving overwrites a typed position";
        candidates().first();
        script.answer(Answer::Yes);
        click(&add(), "BitBtn1");
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert) << "the next row";
        EXPECT_EQ(list->recordSet().value(S("招聘计划")).toString(), S("P"));
        EXPECT_EQ(candidateNames(), QStringList{S("乙")});
        EXPECT_EQ(position(), S("电工"));
        pickDepartment();
        type("基本工资", QString());
        script.answer(Answer::Yes);
        click(&add(), "BitBtn1");
        EXPECT_TRUE(candidateNames().isEmpty());
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        click(&add(), "BitBtn3");
    });
    list->addRecord();
    EXPECT_FALSE(list->recordSet().isEditing());
    EXPECT_EQ(count(S("招聘录用")), 2);
    EXPECT_EQ(db().scalar(S("select count(*) from [人事档案] where [编号] in ('Ly25','Ly26')")).toInt(), 2);
    EXPECT_EQ(db().scalar(S("select [职务] from [人事档案] where [编号]='Ly26'")).toString(), S("电工"));
    EXPECT_TRUE(db().scalar(S("select [基本工资] from [人事档案] where [编号]='Ly26'")).isNull()) << "an empty pay is Null";
}

TEST_P(HiringTest, TheCandidateGridShowsSeveralRowsInAWindowThatFitsTheScreen)
{
    addPlan(S("P"), PlanStatus::Screening);
    for (int i = 0; i < 8; ++i)
        addScreening(S("P"), 30 + i, S("候选%1").arg(i));
    openAll();
    QTimer::singleShot(0, [&] {
        choose("招聘计划", S("P"));
        QCoreApplication::processEvents();
        EXPECT_EQ(candidateNames().size(), 8);
        auto *grid = qobject_cast<DataGrid *>(add().fieldWidget(S("candidateGrid")));
        ASSERT_NE(grid, nullptr);
        EXPECT_GE(wholeRowsShown(grid), 5);
        // Within a 1366x768 screen with a task bar and the window's title bar.
        EXPECT_LE(add().height(), 700);
        EXPECT_LE(add().width(), 1366);
        click(&add(), "BitBtn3");
    });
    list->addRecord();
}

TEST_P(HiringTest, CompletionSetsTheCurrentRowsPlanAndKeepsItForHiring)
{
    addPlan(S("P"), PlanStatus::Screening);
    addPlan(S("R"), PlanStatus::Started);
    auto *complete = list->findChild<QToolButton *>(S("completeButton"));
    openAll();
    complete->click();
    EXPECT_TRUE(script.shown().isEmpty()) << "nothing on an empty list";

    db().exec(S("insert into [招聘录用] ([招聘计划],[姓名],[职务]) values ('P','甲','焊工')"));
    openAll();
    script.answer(Answer::No);
    complete->click();
    EXPECT_EQ(script.last().text, S("是否确定设置当前招聘计划为【招聘完成】？设置后将不能在招聘！"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(status(S("P")), PlanStatus::Screening);

    DbRefusal refusal(db(), S("招聘计划"), S("update"), S("1=1"), S("拒绝更新"));
    script.clear();
    script.answer(Answer::Yes);
    complete->click();
    EXPECT_TRUE(script.last().text.contains(S("拒绝更新")));
    EXPECT_EQ(script.last().caption, S("错误"));
    EXPECT_EQ(status(S("P")), PlanStatus::Screening);
    refusal.lift();
    script.answer(Answer::Yes);
    complete->click();
    EXPECT_EQ(script.last().text, S("设置成功！"));
    EXPECT_EQ(status(S("P")), PlanStatus::Completed);
    EXPECT_EQ(status(S("R")), PlanStatus::Started);

    // Gone from first selection and screening, still offered to hiring and in the trees.
    const Rows offered = db().query(RecruitSteps::offeredPlansSql());
    EXPECT_EQ(offered.size(), 1);
    EXPECT_EQ(offered.value(0, S("招聘计划")).toString(), S("R"));
    EXPECT_EQ(db().query(RecruitHiring::offeredPlansSql()).size(), 2);
    QTreeWidget tree;
    RecruitSteps::buildPlanTree(db(), tree);
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 2);
}

TEST_P(HiringTest, TheListsTreeMatchesThePositionAndItsPrintsAreGuardedOnlyWhenReduced)
{
    addPlan(S("P"), PlanStatus::Screening);
    db().exec(S("insert into [招聘计划详细] ([zpid],[招聘岗位]) select [id],'焊工' from [招聘计划]"));
    db().exec(S("insert into [招聘录用] ([招聘计划],[姓名],[招聘岗位],[职务]) values ('P','甲','焊工','焊工'),('P','乙','焊工','组长')"));
    openAll();
    list->loadWindowData();
    QTreeWidget *tree = list->trees().categoryTree();
    EXPECT_EQ(list->trees().filterCombo(), nullptr) << "no result filter";
    QTreeWidgetItem *plan = tree->topLevelItem(0)->child(0);
    ASSERT_NE(plan, nullptr);
    list->trees().filterCat(plan->child(0));
    ASSERT_EQ(list->recordSet().recordCount(), 1);
    EXPECT_EQ(list->recordSet().value(S("姓名")).toString(), S("甲"));
    list->trees().filterCat(plan);
    EXPECT_EQ(list->recordSet().recordCount(), 2);
    list->trees().filterCat(tree->topLevelItem(0));
    EXPECT_EQ(list->recordSet().recordCount(), 2);

    // The footer, no double-click, no import.
    EXPECT_EQ(list->grid()->columns().at(0).footerText, S("合计 "));
    int opened = 0;
    QObject::connect(&add(), &QDialog::finished, [&] { ++opened; });
    Q_EMIT list->grid()->rowDoubleClicked(0);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(list->findChild<QToolButton *>(S("importButton"))->isVisibleTo(list));

    // The full toolbar prints without the right, the reduced one asks for it.
    for (const char *name : {"printButton", "printJzButton"})
        list->findChild<QToolButton *>(S::fromUtf8(name))->click();
    EXPECT_EQ(printed, (QStringList{S("zhaopinLyRc"), S("zhaopinJz")}));
    list->setListMode(ListMode::lmReport);
    for (const char *name : {"printButton2", "printJzButton2", "exportButton2"}) {
        script.clear();
        list->findChild<QToolButton *>(S::fromUtf8(name))->click();
        ASSERT_EQ(script.shown().size(), 1) << name;
        EXPECT_EQ(script.last().text, S("没有操作权限！"));
    }
    EXPECT_EQ(printed.size(), 2);
    dm.op.rightPrint = true;
    list->findChild<QToolButton *>(S("printJzButton2"))->click();
    EXPECT_EQ(printed.last(), S("zhaopinJz"));

    // 录用查询 over the hiring rows' own fields.
    RecordServices::current().fieldQuery = [](const QueryFields &fields, const QString &title) -> std::optional<QString> {
        EXPECT_EQ(title, S("招聘录用_高级查询"));
        EXPECT_EQ(fields.number, QStringList{S("基本工资")});
        EXPECT_EQ(fields.date, (QStringList{S("录用日期"), S("出生日期")}));
        EXPECT_EQ(fields.text.size(), 13);
        return S("where [职务]='组长'");
    };
    list->findChild<QToolButton *>(S("queryButton2"))->click();
    ASSERT_EQ(list->recordSet().recordCount(), 1);
    EXPECT_EQ(list->recordSet().value(S("姓名")).toString(), S("乙"));
}

} // namespace
