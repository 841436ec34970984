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
#include "platform/db/schema.h"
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

using namespace Qt::StringLiterals;

namespace {

using Answer = Prompt::Answer;

// Tests hiring both through the window and by calling RecruitHiring::hire directly. A hire joins
// three tables: it reads the talent and the screening row, then writes the employee, the talent's
// status and the hiring row in one transaction, so the refusal tests count all of them. In the
// window tests a lambda is queued with QTimer::singleShot before list->addRecord(), which returns
// when the window closes. Answers go into script before the click that asks. The direct tests
// supply the hiring row, the open candidates and the transaction themselves.
class HiringTest : public RecruitListTest {
protected:
    HiringTest()
        : RecruitListTest("TfrmzhaopinLy")
    {
    }

    // Replaces the department dialog and the printing, so no test waits for a dialog and a print
    // leaves only its report name in printed.
    void setServices(RecordServices &s) override
    {
        s.pickDepartment = [] { return std::optional<QString>(u"总公司\\生产部"_s); };
        s.printReport = [this](RecordSet &, const QString &name, const DataGrid *, const QString &) {
            printed << name;
        };
    }

    // All plans share the number J; the code under test tells them apart by name.
    void addPlan(const QString &name, const QString &status)
    {
        db().exec(u"insert into [招聘计划] ([计划编号],[招聘计划],[计划状态]) values (?,?,?)"_s, {u"J"_s, name, status});
    }
    // The caller gives the id, which makes the employee number known beforehand: talent 25 becomes
    // Ly25.
    void addTalent(int id, const QString &name)
    {
        db().exec(u"insert into [人才储备] ([id],[姓名],[性别],[出生日期],[年龄],[文化程度],[所学专业],[毕业院校],[外语水平],"
                    "[联系地址],[特长],[身份证号],[应聘岗位],[状态]) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s,
                  {id, name, u"女"_s, u"1990-03-04"_s, 34, u"本科"_s, u"机械"_s, u"工学院"_s, u"英语四级"_s, u"北京路1号"_s,
                   u"焊接"_s, u"12345"_s, u"焊工"_s, u"待聘"_s});
        // The talent's photo is dark red and the candidate's below dark green, so a test can tell
        // which of them was copied to which table.
        db().exec(u"update [人才储备] set [Image]=? where [id]=?"_s, {candidatePhoto(Qt::darkRed), id});
    }
    // Returns the screening row's key, which the hiring row stores as sxid. The rcid need not
    // exist among the talents; some tests use that on purpose. The three notes carry different
    // prefixes, so 甲 gets 初甲, 筛甲 and 考甲 and a mix-up of the fields shows.
    int addScreening(const QString &plan, int rcid, const QString &name, const QString &job = u"焊工"_s,
                     const QString &result = u"通过"_s)
    {
        const int id = int(db().insertReturningKey(
            u"insert into [招聘筛选] ([rcid],[招聘计划],[招聘岗位],[姓名],[性别],[筛选结果],[初选意见],[筛选意见],[考核内容]) "
              "values (?,?,?,?,?,?,?,?,?)"_s,
            {rcid, plan, job, name, u"女"_s, result, u"初"_s + name, u"筛"_s + name, u"考"_s + name}, u"id"_s));
        db().exec(u"update [招聘筛选] set [image]=? where [id]=?"_s, {candidatePhoto(Qt::darkGreen), id});
        return id;
    }
    QString status(const QString &plan)
    {
        return db().scalar(u"select [计划状态] from [招聘计划] where [招聘计划]=?"_s, {plan}).toString();
    }
    QString talentStatus(int id) { return db().scalar(u"select [状态] from [人才储备] where [id]=?"_s, {id}).toString(); }
    // The table name is pasted into the statement, as a name cannot be bound; only fixed names are
    // passed.
    int count(const QString &table) { return db().scalar(u"select count(*) from [%1]"_s.arg(table)).toInt(); }
    void openAll() { list->openList(u"select * from [招聘录用] order by 录用日期 desc,招聘计划"_s); }
    RecordEditForm &add() { return *list->editForm(); }
    // The candidates belong to the add window, which keeps them beside the hiring row being
    // edited.
    RecordSet &candidates() { return *add().ownRows(RecruitHiring::kCandidates); }
    QStringList candidateNames()
    {
        QStringList values;
        // Before a plan is chosen the candidates may not be open, which counts as no candidates.
        if (!candidates().isOpen())
            return values;
        // Reads by row index and so leaves the current candidate alone; moving it would overwrite
        // the position.
        for (int r = 0; r < candidates().recordCount(); ++r)
            values << candidates().valueAt(r, u"姓名"_s).toString();
        return values;
    }
    // Sends activated by hand, since setCurrentIndex does not. A text that is not offered fails
    // the test here but leaves only this helper.
    void choose(const char *field, const QString &text)
    {
        auto *box = qobject_cast<QComboBox *>(add().fieldWidget(QString::fromUtf8(field)));
        ASSERT_NE(box, nullptr);
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    QStringList planItems()
    {
        auto *box = qobject_cast<QComboBox *>(add().fieldWidget(u"招聘计划"_s));
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    // setText does not emit textEdited, which Qt sends for typing only, so the signal is added to
    // look like the operator's input.
    void type(const char *field, const QString &text)
    {
        auto *box = add().findChild<QLineEdit *>(QString::fromUtf8(field));
        ASSERT_NE(box, nullptr) << field;
        box->setText(text);
        Q_EMIT box->textEdited(text);
    }
    void pickDepartment() { click(&add(), "所属部门Button"); }
    // Reads the pending hiring row, so it shows what a save would take.
    QString position() { return list->recordSet().value(u"职务"_s).toString(); }
    // Plan, candidate, department and pay filled in for the first candidate of `plan`.
    void fillIn(const QString &plan)
    {
        // The plan goes first: choosing it loads the candidates and sets the position of the first
        // one, which stays current.
        choose("招聘计划", plan);
        pickDepartment();
        type("基本工资", u"3000"_s);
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
            // Taken before the window is closed, so that it is the message of the refused save.
            shown = script.last().text;
            EXPECT_TRUE(add().isVisible());
            // Closes the window without saving, which lets addRecord below return.
            click(&add(), "BitBtn3");
        });
        list->addRecord();
        // The archive and the hired list must be empty as a whole, so this helper suits only tests
        // that stored nothing in them before.
        EXPECT_EQ(count(u"人事档案"_s), 0);
        EXPECT_EQ(count(u"招聘录用"_s), 0);
        EXPECT_EQ(talentStatus(talent), u"待聘"_s);
        return shown;
    }

    QStringList printed;
    ScriptedPrompt script;
};
KORVAN_ENGINES(HiringTest);

TEST_P(HiringTest, AScreenedTalentBecomesEmployeeLyWithTheTalentsColumns)
{
    FixedClock clock(QDateTime(QDate(2024, 5, 6), QTime(9, 0)));
    // Sets up the ordinary employee numbering. The hire must not draw from it: the number stays
    // Ly25 without padding, and the counter is still 5 at the end.
    db().exec(u"update [系统信息] set [编号宽度]=8, [编号值]=5"_s);
    // Three plans for three cases: P has a candidate, 空计划 is offered but has none, and 等待 still
    // waits for approval and must not be offered.
    addPlan(u"P"_s, PlanStatus::Screening);
    addPlan(u"空计划"_s, PlanStatus::Started);
    addPlan(u"等待"_s, PlanStatus::Waiting);
    addTalent(25, u"甲"_s);
    const int screened = addScreening(u"P"_s, 25, u"甲"_s);
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(add().windowTitle(), u"正式录用"_s);
        EXPECT_TRUE(candidateNames().isEmpty());
        EXPECT_EQ(planItems(), (QStringList{u"P"_s, u"空计划"_s}));
        // The window proposes a pay of 0 and today's date, here the fixed clock's.
        EXPECT_EQ(list->recordSet().value(u"基本工资"_s).toDouble(), 0.0);
        EXPECT_EQ(DateText::fromVariant(list->recordSet().value(u"录用日期"_s)).toString(), u"2024-05-06"_s);
        // The checks in their order, each writing nothing.
        script.clear();
        // From here each save fails at the next check, and only that one value is put right before
        // the following try: plan, talent, department, pay, date.
        click(&add(), "BitBtn2");
        EXPECT_EQ(script.last().text, u"请选择招聘计划！"_s);
        // This plan has no candidates, so the save gets past the plan and stops at the missing
        // talent.
        choose("招聘计划", u"空计划"_s);
        click(&add(), "BitBtn2");
        EXPECT_EQ(script.last().text, u"请选择人才！"_s);
        choose("招聘计划", u"P"_s);
        EXPECT_EQ(candidateNames(), QStringList{u"甲"_s});
        // Choosing the plan has already taken the job of its first candidate as the position.
        EXPECT_EQ(position(), u"焊工"_s);
        EXPECT_EQ(add().findChild<QPlainTextEdit *>(u"DBMemo2"_s)->toPlainText(), u"筛甲"_s);
        EXPECT_EQ(add().findChild<QPlainTextEdit *>(u"DBMemo1"_s)->toPlainText(), u"考甲"_s);
        click(&add(), "BitBtn2");
        EXPECT_EQ(script.last().text, u"请选择分配部门！"_s);
        pickDepartment();
        // 3k begins with a digit but is not a number, so a check that read only the leading digits
        // would let it through.
        type("基本工资", u"3k"_s);
        click(&add(), "BitBtn2");
        EXPECT_EQ(script.last().text, u"【基本工资】必须输入数字！"_s);
        type("基本工资", u"3000"_s);
        // Well formed but not in the calendar: February 2024 has 29 days.
        type("录用日期", u"2024-02-30"_s);
        click(&add(), "BitBtn2");
        EXPECT_EQ(script.last().text, u"【录用日期】不是正确的日期！"_s);
        type("录用日期", u"2024-05-06"_s);
        // Everything is valid now, so the question appears; No writes nothing and keeps the window
        // open.
        script.answer(Answer::No);
        click(&add(), "BitBtn2");
        EXPECT_EQ(script.last().text, u"是否确定保存当前人才录用信息，并且将人才信息添加到人事档案中？"_s);
        EXPECT_EQ(script.last().caption, u"确认"_s);
        EXPECT_EQ(count(u"人事档案"_s), 0);
        EXPECT_TRUE(add().isVisible());
        script.answer(Answer::Yes);
        click(&add(), "BitBtn2");
    });
    list->addRecord();
    EXPECT_EQ(script.last().text, u"保存成功,并已经添加到人事档案中！"_s);

    const Rows employee = db().query(u"select * from [人事档案]"_s);
    ASSERT_EQ(employee.size(), 1);
    // Many talent columns have other names in the archive, such as 文化程度 to 第一学历 and 联系地址 to 家庭地址.
    // Department and position come from the hiring row instead.
    const QList<std::pair<const char *, QString>> expected = {
        {"编号", u"Ly25"_s},           {"姓名", u"甲"_s},         {"第一学历", u"本科"_s},
        {"第一学历专业", u"机械"_s}, {"第一学历毕业院校", u"工学院"_s}, {"外语水平1", u"英语四级"_s},
        {"家庭地址", u"北京路1号"_s}, {"特长", u"焊接"_s},       {"身份证号", u"12345"_s},
        {"所属部门", u"总公司\\生产部"_s}, {"职务", u"焊工"_s},
    };
    for (const auto &[column, value] : expected)
        EXPECT_EQ(employee.value(0, QString::fromUtf8(column)).toString(), value) << column;
    EXPECT_EQ(employee.value(0, u"基本工资"_s).toDouble(), 3000.0);
    EXPECT_EQ(employee.value(0, u"年龄"_s).toInt(), 34);
    // The date of joining is the hiring date typed in the window. DateText makes the comparison
    // independent of the type the engine returns.
    EXPECT_EQ(DateText::fromVariant(employee.value(0, u"调入时间"_s)).toString(), u"2024-05-06"_s);
    EXPECT_EQ(DateText::fromVariant(employee.value(0, u"出生日期"_s)).toString(), u"1990-03-04"_s);
    // Columns the hire has no value for stay Null and get no default.
    for (const char *unset : {"在职类别", "密码", "外籍人士", "录入日期"})
        EXPECT_TRUE(employee.value(0, QString::fromUtf8(unset)).isNull()) << unset;
    // Dark red: the archive gets the talent's photo, while the hiring row below gets the dark
    // green one of the screening.
    EXPECT_EQ(db().scalar(u"select [Image] from [人事档案]"_s).toByteArray(), candidatePhoto(Qt::darkRed));
    EXPECT_EQ(talentStatus(25), u"录用"_s);
    const Rows hired = db().query(u"select * from [招聘录用]"_s);
    ASSERT_EQ(hired.size(), 1);
    // The hiring row points back to both sources, the screening by sxid and the talent by rcid.
    EXPECT_EQ(hired.value(0, u"sxid"_s).toInt(), screened);
    EXPECT_EQ(hired.value(0, u"rcid"_s).toInt(), 25);
    EXPECT_EQ(hired.value(0, u"招聘计划"_s).toString(), u"P"_s);
    EXPECT_EQ(db().scalar(u"select [image] from [招聘录用]"_s).toByteArray(), candidatePhoto(Qt::darkGreen));
    EXPECT_EQ(db().scalar(u"select [编号值] from [系统信息]"_s).toInt(), 5);
    // A hire does not complete the plan, so further candidates can follow.
    EXPECT_EQ(status(u"P"_s), PlanStatus::Screening);
    EXPECT_EQ(count(u"历史记录"_s), 0);
    // The archive lists the new employee within the scope of its department.
    EXPECT_EQ(db().scalar(u"select count(*) from [人事档案] "_s + whereDep(dm.op.depRight) + u" and [编号]='Ly25'"_s).toInt(), 1);
}

TEST_P(HiringTest, AHiredTalentIsRefusedFromAnotherPlanAndAfterItsHiringRowIsDeleted)
{
    addPlan(u"P"_s, PlanStatus::Screening);
    // The second plan is already completed, to show that hiring still offers it.
    addPlan(u"Q"_s, PlanStatus::Completed);
    addTalent(25, u"甲"_s);
    addScreening(u"P"_s, 25, u"甲"_s);
    // The same talent passed the screening of both plans, so both list him as a candidate.
    addScreening(u"Q"_s, 25, u"甲"_s);
    openAll();
    QTimer::singleShot(0, [&] {
        fillIn(u"P"_s);
        script.answer(Answer::Yes);
        click(&add(), "BitBtn2");
    });
    list->addRecord();
    ASSERT_EQ(count(u"招聘录用"_s), 1);

    // The lambda keeps plan by reference; that holds because addRecord returns only after the
    // timer has run and closed the window.
    const auto refusedFrom = [&](const QString &plan) {
        QTimer::singleShot(0, [&] {
            fillIn(plan);
            EXPECT_EQ(candidateNames(), QStringList{u"甲"_s}) << plan.toStdString();
            script.answer(Answer::Yes);
            click(&add(), "BitBtn2");
            EXPECT_EQ(script.last().text, RecruitHiring::kHiredAlready);
            EXPECT_EQ(script.last().caption, u"提示"_s);
            EXPECT_TRUE(add().isVisible());
            // The refused row stays pending in the window, as after a failed check.
            EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
            click(&add(), "BitBtn3");
        });
        list->addRecord();
        // Still the one employee of the first hire, not a second one.
        EXPECT_EQ(count(u"人事档案"_s), 1);
    };
    // A completed plan is still offered, and its candidate is refused.
    refusedFrom(u"Q"_s);
    EXPECT_EQ(count(u"招聘录用"_s), 1);

    // Deleting the hiring row keeps the employee and the status; the
    // candidate is offered again and refused.
    openAll();
    // Queued before the delete, which asks for confirmation.
    script.answer(Answer::Yes);
    list->deleteOne();
    EXPECT_EQ(count(u"招聘录用"_s), 0);
    EXPECT_EQ(count(u"人事档案"_s), 1);
    // Deleting the hiring row does not set the talent back to 待聘.
    EXPECT_EQ(talentStatus(25), u"录用"_s);
    refusedFrom(u"P"_s);
    EXPECT_EQ(count(u"招聘录用"_s), 0);

    // The hired employee resigned: his number stays with the leavers, and
    // the talent is still refused.
    db().exec(u"insert into [员工离职] ([编号],[姓名]) select [编号],[姓名] from [人事档案] where [编号]='Ly25'"_s);
    // Removes the employee from the archive, so the refusal below cannot come from a row there.
    db().exec(u"delete from [人事档案] where [编号]='Ly25'"_s);
    QTimer::singleShot(0, [&] {
        fillIn(u"P"_s);
        script.answer(Answer::Yes);
        click(&add(), "BitBtn2");
        EXPECT_EQ(script.last().text, RecruitHiring::kHiredAlready);
        click(&add(), "BitBtn3");
    });
    list->addRecord();
    EXPECT_EQ(count(u"人事档案"_s), 0);
    EXPECT_EQ(count(u"招聘录用"_s), 0);
}

// The save without the window: the number is refused wherever a table
// keeps it, and a talent row gone meanwhile leaves its columns empty.
TEST_P(HiringTest, AHireIsRefusedForANumberAnyTableKeepsAndTakesWhatTheTalentHas)
{
    addPlan(u"P"_s, PlanStatus::Screening);
    addTalent(25, u"甲"_s);
    addTalent(26, u"乙"_s);
    addScreening(u"P"_s, 25, u"甲"_s);
    addScreening(u"P"_s, 26, u"乙"_s);
    // Talent 27 is never stored; only the screening refers to it, which stands for a talent
    // deleted in the meantime.
    addScreening(u"P"_s, 27, u"丙"_s);
    RecordSet hiring(db());
    hiring.open(u"select * from [招聘录用] order by 录用日期 desc,招聘计划"_s);
    RecordSet candidates(db());
    const ListStatement statement = RecruitHiring::candidates(u"P"_s);
    // Sorted by key so that next() goes through 25, 26 and 27 in the order they were added.
    candidates.open(statement.sql + u" order by [id]"_s, statement.binds);
    ASSERT_EQ(candidates.recordCount(), 3);
    // Fills a new hiring row and hires the current candidate. When hire throws, commit is not
    // reached and the transaction is undone as tx goes out of scope, but the appended row stays
    // pending for the caller.
    const auto hire = [&] {
        hiring.append();
        hiring.setValue(u"招聘计划"_s, u"P"_s);
        hiring.setValue(u"所属部门"_s, u"总公司\\生产部"_s);
        hiring.setValue(u"基本工资"_s, 3000);
        hiring.setValue(u"录用日期"_s, u"2024-05-06"_s);
        Transaction tx(db());
        RecruitHiring::hire(db(), hiring, candidates);
        tx.commit();
    };

    // Ly25 kept by a contract row of someone's records: refused, nothing written.
    db().exec(u"insert into [合同管理] ([员工编号],[员工姓名]) values ('Ly25','甲')"_s);
    // The throw is the expected way out; reaching the line after hire() is the failure.
    try {
        hire();
        ADD_FAILURE() << "a number kept by the contracts was hired";
    } catch (const SaveRefused &e) {
        EXPECT_EQ(e.message(), RecruitHiring::kHiredAlready);
    }
    // Drops the row left pending by the refusal, so the next hire starts from a fresh one.
    hiring.cancel();
    EXPECT_EQ(count(u"人事档案"_s), 0);
    EXPECT_EQ(count(u"招聘录用"_s), 0);
    // The status is back as it was, whether or not the hire had reached it.
    EXPECT_EQ(talentStatus(25), u"待聘"_s);

    // On to talent 26, whose number no table holds.
    candidates.next();
    hire();
    EXPECT_EQ(db().scalar(u"select [姓名] from [人事档案] where [编号]='Ly26'"_s).toString(), u"乙"_s);
    EXPECT_EQ(db().scalar(u"select [Image] from [人事档案] where [编号]='Ly26'"_s).toByteArray(), candidatePhoto(Qt::darkRed));
    EXPECT_EQ(talentStatus(26), u"录用"_s);

    // No talent row 27: the employee without the talent's columns.
    candidates.next();
    hire();
    const Rows gone = db().query(u"select [姓名],[身份证号],[Image],[所属部门] from [人事档案] where [编号]='Ly27'"_s);
    ASSERT_EQ(gone.size(), 1);
    // The name is read from the talent and not from the screening row, which does have 丙, so it
    // stays Null here. The department comes from the hiring row and is therefore present.
    EXPECT_TRUE(gone.value(0, u"姓名"_s).isNull());
    EXPECT_TRUE(gone.value(0, u"Image"_s).isNull());
    EXPECT_EQ(gone.value(0, u"所属部门"_s).toString(), u"总公司\\生产部"_s);
    EXPECT_EQ(count(u"招聘录用"_s), 2);
    // The open record set has taken in both hires without being opened again.
    EXPECT_EQ(hiring.recordCount(), 2);
}

// The photos are copied by the database: the archive row holds the talent's
// picture and the hiring row the candidate's, byte for byte, for pictures
// of every byte value (NUL and high bytes included) and of a camera's size.
TEST_P(HiringTest, AHireStoresBothPhotosByteForByte)
{
    addPlan(u"P"_s, PlanStatus::Screening);
    addTalent(25, u"甲"_s);
    const int screened = addScreening(u"P"_s, 25, u"甲"_s);
    QByteArray talentPhoto;
    // Every byte value four times over, 1024 bytes in all.
    for (int i = 0; i < 256 * 4; ++i)
        talentPhoto.append(char(i % 256));
    // A fixed start value gives the same bytes in every run. It must not be 0, as the shifts and
    // XORs below would then yield nothing but zeros.
    quint32 x = 2463534242u;
    QByteArray candidatePicture(300 * 1024, Qt::Uninitialized);
    for (char &c : candidatePicture) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    // A copy that treated the photo as a zero-terminated text would end up empty.
    candidatePicture[0] = '\0';
    // The talent's photo is 1024 + 65536 = 66560 bytes long and differs from the candidate's, so a
    // swap of the two is noticed.
    talentPhoto += candidatePicture.left(64 * 1024);
    db().exec(u"update [人才储备] set [Image]=? where [id]=25"_s, {talentPhoto});
    db().exec(u"update [招聘筛选] set [image]=? where [id]=?"_s, {candidatePicture, screened});

    RecordSet hiring(db());
    hiring.open(u"select * from [招聘录用] order by 录用日期 desc,招聘计划"_s);
    RecordSet candidates(db());
    const ListStatement statement = RecruitHiring::candidates(u"P"_s);
    candidates.open(statement.sql + u" order by [id]"_s, statement.binds);
    hiring.append();
    hiring.setValue(u"招聘计划"_s, u"P"_s);
    hiring.setValue(u"所属部门"_s, u"总公司\\生产部"_s);
    // Pay and date are set as the text an operator might type, without leading zeros in the date;
    // the archive must hold 3000.5 and 2024-05-06.
    hiring.setValue(u"基本工资"_s, u"3000.5"_s);
    hiring.setValue(u"录用日期"_s, u"2024-5-6"_s);
    {
        // The inner block ends the transaction before the results are read.
        Transaction tx(db());
        RecruitHiring::hire(db(), hiring, candidates);
        tx.commit();
    }
    EXPECT_EQ(db().scalar(u"select [基本工资] from [人事档案] where [编号]='Ly25'"_s).toDouble(), 3000.5);
    EXPECT_EQ(DateText::fromVariant(db().scalar(u"select [调入时间] from [人事档案] where [编号]='Ly25'"_s)).toString(), u"2024-05-06"_s);
    const QByteArray employeePhoto = db().scalar(u"select [Image] from [人事档案] where [编号]='Ly25'"_s).toByteArray();
    EXPECT_EQ(employeePhoto.size(), talentPhoto.size());
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not the whole
    // picture; the size is checked separately for a first hint.
    EXPECT_TRUE(employeePhoto == talentPhoto) << "the archive's photo differs from the talent's";
    EXPECT_TRUE(employeePhoto == db().scalar(u"select [Image] from [人才储备] where [id]=25"_s).toByteArray());
    const QByteArray hiredPhoto = db().scalar(u"select [image] from [招聘录用] where [sxid]=?"_s, {screened}).toByteArray();
    EXPECT_EQ(hiredPhoto.size(), candidatePicture.size());
    EXPECT_TRUE(hiredPhoto == candidatePicture) << "the hiring row's photo differs from the candidate's";
    // The list's row holds the row as stored, with its key, and hands its
    // photo out as stored.
    ASSERT_EQ(hiring.recordCount(), 1);
    // The hire has posted the row, so the caller has nothing left to save.
    EXPECT_FALSE(hiring.isEditing());
    const Rows stored = db().query(u"select * from [招聘录用] where [sxid]=?"_s, {screened});
    ASSERT_EQ(stored.size(), 1);
    // The list must know the key sid of the new row, or it could not delete that row later.
    EXPECT_EQ(hiring.value(u"sid"_s).toLongLong(), stored.value(0, u"sid"_s).toLongLong());
    EXPECT_EQ(hiring.value(u"基本工资"_s).toDouble(), 3000.5);
    EXPECT_EQ(stored.value(0, u"基本工资"_s).toDouble(), 3000.5);
    for (const char *column : {"招聘计划", "所属部门", "姓名", "性别", "招聘岗位", "rcid", "sxid"})
        EXPECT_EQ(hiring.value(QString::fromUtf8(column)).toString(), stored.value(0, QString::fromUtf8(column)).toString()) << column;
    EXPECT_EQ(DateText::fromVariant(hiring.value(u"录用日期"_s)), DateText::fromVariant(stored.value(0, u"录用日期"_s)));
    EXPECT_TRUE(hiring.blob(u"image"_s) == candidatePicture);

    // A talent and a candidate without photos leave both rows without one.
    addTalent(26, u"乙"_s);
    // addTalent always stores a photo, so it has to be removed again; the same goes for the
    // screening below.
    db().exec(u"update [人才储备] set [Image]=null where [id]=26"_s);
    const int bare = addScreening(u"P"_s, 26, u"乙"_s);
    db().exec(u"update [招聘筛选] set [image]=null where [id]=?"_s, {bare});
    // Opened again to leave out the candidate already hired from this plan: of 25 and 26 only 26
    // remains, and it is the current one.
    candidates.open(statement.sql + u" order by [id]"_s, statement.binds);
    ASSERT_EQ(candidates.recordCount(), 1);
    hiring.append();
    hiring.setValue(u"招聘计划"_s, u"P"_s);
    {
        Transaction tx(db());
        RecruitHiring::hire(db(), hiring, candidates);
        tx.commit();
    }
    // Null and not an empty picture.
    EXPECT_TRUE(db().scalar(u"select [Image] from [人事档案] where [编号]='Ly26'"_s).isNull());
    EXPECT_TRUE(db().scalar(u"select [image] from [招聘录用] where [sxid]=?"_s, {bare}).isNull());
    // The list deletes the row it took by its key.
    ASSERT_EQ(hiring.recordCount(), 2);
    // The current row is the one hired last, so the first hire has to survive.
    hiring.deleteCurrent();
    EXPECT_EQ(count(u"招聘录用"_s), 1);
    EXPECT_EQ(db().scalar(u"select count(*) from [招聘录用] where [sxid]=?"_s, {bare}).toInt(), 0);
}

// A talent's value the archive column cannot hold ([特长] is a memo, the
// archive's a text of 255) refuses the hire in the archive's words on both
// engines, before the server would refuse it in its own; nothing is kept
// and the hiring row stays pending as typed.
TEST_P(HiringTest, ATalentValueTheArchiveCannotHoldRefusesTheHire)
{
    addPlan(u"P"_s, PlanStatus::Screening);
    addTalent(25, u"甲"_s);
    addScreening(u"P"_s, 25, u"甲"_s);
    // 300 characters against the archive's 255. A character outside ASCII takes several bytes in
    // UTF-8, so the passing case below also shows that characters are counted, not bytes.
    db().exec(u"update [人才储备] set [特长]=? where [id]=25"_s, {QString(300, QChar(u'焊'))});
    RecordSet hiring(db());
    hiring.open(u"select * from [招聘录用] order by 录用日期 desc,招聘计划"_s);
    RecordSet candidates(db());
    const ListStatement statement = RecruitHiring::candidates(u"P"_s);
    candidates.open(statement.sql + u" order by [id]"_s, statement.binds);
    hiring.append();
    hiring.setValue(u"招聘计划"_s, u"P"_s);
    hiring.setValue(u"所属部门"_s, u"总公司\\生产部"_s);
    // The transaction lives inside the try block, so it is already undone when the handler runs.
    try {
        Transaction tx(db());
        RecruitHiring::hire(db(), hiring, candidates);
        tx.commit();
        ADD_FAILURE() << "a talent's text too long for the archive was hired";
    } catch (const TextRefused &e) {
        EXPECT_EQ(e.field(), u"特长"_s);
        // The expected text comes from the check for archive columns itself, which ties both to
        // the same wording.
        EXPECT_EQ(std::optional<QString>(e.message()),
                  columnTextProblem(u"人事档案"_s, u"特长"_s, u"特长"_s, QString(300, QChar(u'焊'))));
    }
    // The row is still being inserted, and the second attempt below uses it again without another
    // append.
    EXPECT_EQ(hiring.state(), RecordSet::State::Insert);
    EXPECT_EQ(hiring.recordCount(), 1);
    EXPECT_EQ(hiring.value(u"招聘计划"_s).toString(), u"P"_s);
    EXPECT_EQ(count(u"人事档案"_s), 0);
    EXPECT_EQ(count(u"招聘录用"_s), 0);
    EXPECT_EQ(talentStatus(25), u"待聘"_s);

    // Within the archive's length the same hire goes through.
    db().exec(u"update [人才储备] set [特长]=? where [id]=25"_s, {QString(255, QChar(u'焊'))});
    {
        Transaction tx(db());
        // The candidates were not opened again either: the same current row serves, and the hire
        // reads the shortened text from the talent's row.
        RecruitHiring::hire(db(), hiring, candidates);
        tx.commit();
    }
    EXPECT_EQ(db().scalar(u"select [特长] from [人事档案] where [编号]='Ly25'"_s).toString(), QString(255, QChar(u'焊')));
    EXPECT_EQ(hiring.recordCount(), 1);
}

TEST_P(HiringTest, AFailedHiringRowLeavesNoEmployeeNoStatusAndTheWindowAsItWas)
{
    addPlan(u"P"_s, PlanStatus::Screening);
    addTalent(25, u"甲"_s);
    addScreening(u"P"_s, 25, u"甲"_s);
    // The condition 1=1 holds for every row, so each insert into the hired list fails with the
    // given text until the refusal is lifted.
    DbRefusal refusal(db(), u"招聘录用"_s, u"insert"_s, u"1=1"_s, u"拒绝写入"_s);
    openAll();
    QTimer::singleShot(0, [&] {
        fillIn(u"P"_s);
        script.answer(Answer::Yes);
        click(&add(), "BitBtn2");
        EXPECT_TRUE(script.last().text.contains(u"拒绝写入"_s)) << script.last().text.toStdString();
        // The hire in the operator's words first, the database's line after it.
        const QStringList lines = script.last().text.split(QLatin1Char('\n'));
        EXPECT_EQ(lines.first(), u"正式录用失败，没有保存任何内容。"_s) << script.last().text.toStdString();
        EXPECT_TRUE(lines.last().startsWith(u"数据库信息："_s)) << script.last().text.toStdString();
        EXPECT_TRUE(add().isVisible());
        // Hiring row, candidates, typed pay and department are all still there, so the operator
        // can save again without new input.
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(candidateNames(), QStringList{u"甲"_s});
        EXPECT_EQ(add().findChild<QLineEdit *>(u"基本工资"_s)->text(), u"3000"_s);
        EXPECT_EQ(list->recordSet().value(u"所属部门"_s).toString(), u"总公司\\生产部"_s);
        // Once the database takes the row, the same save goes through.
        refusal.lift();
        // The first answer was used up by the failed save, so the question needs a new one.
        script.answer(Answer::Yes);
        click(&add(), "BitBtn2");
    });
    list->addRecord();
    // Exactly one of each: an employee left behind by the failed attempt would make two, or block
    // the second save.
    EXPECT_EQ(count(u"人事档案"_s), 1);
    EXPECT_EQ(count(u"招聘录用"_s), 1);
    EXPECT_EQ(talentStatus(25), u"录用"_s);
}

TEST_P(HiringTest, NoHireWithoutTheFailureBeingUndone)
{
    addPlan(u"P"_s, PlanStatus::Screening);
    addTalent(25, u"甲"_s);
    addScreening(u"P"_s, 25, u"甲"_s);
    // Here the failure hits the update of the talent's status, so that an employee without a
    // marked talent cannot remain.
    DbRefusal refusal(db(), u"人才储备"_s, u"update"_s, u"1=1"_s, u"拒绝更新"_s);
    EXPECT_TRUE(refusedHire(u"P"_s, 25).contains(u"拒绝更新"_s));

    // The archive post of a number stored meanwhile says so and writes nothing.
    db().exec(u"insert into [人事档案] ([编号],[姓名]) values ('Ly25','甲')"_s);
    RecordSet archive(db());
    // No employee has this number, so the record set opens empty, ready for an append.
    archive.open(u"select * from [人事档案] where [编号]=?"_s, {u"none"_s});
    archive.append();
    archive.setValue(u"编号"_s, u"Ly25"_s);
    // A number already taken is reported as a result and not thrown, and the row stays pending, so
    // the same record set can be posted again below.
    EXPECT_EQ(postEmployee(db(), archive, std::nullopt, {}), EmployeePost::NumberTaken);
    EXPECT_EQ(archive.state(), RecordSet::State::Insert);
    EXPECT_EQ(count(u"人事档案"_s), 1);
    // Within a hire's transaction too, which goes on usable after the refusal.
    Transaction tx(db());
    EXPECT_EQ(postEmployee(db(), archive, std::nullopt, {}), EmployeePost::NumberTaken);
    // PostgreSQL rejects further statements in a transaction after an error until it is rolled
    // back; that this query still works shows the refusal left the transaction usable.
    EXPECT_EQ(count(u"人事档案"_s), 1);
}

// The number stored while the hire is under way, after its check (here by a
// trigger as the talent's status is set, standing for another workstation):
// the hire is refused as for a number in use and its transaction undone.
TEST_P(HiringTest, ANumberStoredDuringTheHireIsRefusedAndNothingIsWritten)
{
    addPlan(u"P"_s, PlanStatus::Screening);
    addTalent(25, u"甲"_s);
    addScreening(u"P"_s, 25, u"甲"_s);
    // The engines differ in syntax: PostgreSQL wants a function that the trigger calls and names
    // in double quotes, while the other branch puts the insert into the trigger itself.
    if (engine() == Engine::Postgres) {
        db().execRaw(u"create function meanwhile() returns trigger language plpgsql as $$ begin "
                    "insert into \"人事档案\" (\"编号\",\"姓名\") values ('Ly25','别人'); return new; end $$"_s);
        db().execRaw(u"create trigger meanwhile after update on \"人才储备\" for each row execute function meanwhile()"_s);
    } else {
        db().execRaw(u"create trigger meanwhile after update on [人才储备] begin "
                    "insert into [人事档案] ([编号],[姓名]) values ('Ly25','别人'); end"_s);
    }
    // refusedHire also expects an empty archive, so the row stored by the trigger must vanish with
    // the hire, as it belongs to the same transaction.
    EXPECT_EQ(refusedHire(u"P"_s, 25), u"此人已经被录用了！"_s);
}

TEST_P(HiringTest, TheCandidatesJobFollowsAndContinueKeepsThePlanUntilNoneIsLeft)
{
    addPlan(u"P"_s, PlanStatus::Screening);
    addTalent(25, u"甲"_s);
    addTalent(26, u"乙"_s);
    // Two jobs, so that a change of candidate shows in the position. The third candidate failed
    // the screening and must not be offered.
    addScreening(u"P"_s, 25, u"甲"_s, u"焊工"_s);
    addScreening(u"P"_s, 26, u"乙"_s, u"电工"_s);
    addScreening(u"P"_s, 27, u"丙"_s, u"电工"_s, u"未通过"_s);
    openAll();
    QTimer::singleShot(0, [&] {
        fillIn(u"P"_s);
        EXPECT_EQ(candidateNames(), (QStringList{u"甲"_s, u"乙"_s}));
        EXPECT_EQ(position(), u"焊工"_s);
        // A position typed by hand lasts only until the candidate changes.
        list->recordSet().setValue(u"职务"_s, u"手写"_s);
        candidates().next();
        EXPECT_EQ(position(), u"电工"_s) << "moving overwrites a typed position";
        // Back to 甲, which also sets the position to 焊工 again before the save.
        candidates().first();
        script.answer(Answer::Yes);
        // BitBtn1 saves and goes on with a new row in the same plan, where BitBtn2 saves and
        // closes the window.
        click(&add(), "BitBtn1");
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert) << "the next row";
        EXPECT_EQ(list->recordSet().value(u"招聘计划"_s).toString(), u"P"_s);
        // 甲 has been hired and is gone from the candidates, and the position already follows 乙.
        EXPECT_EQ(candidateNames(), QStringList{u"乙"_s});
        EXPECT_EQ(position(), u"电工"_s);
        pickDepartment();
        // An empty pay passes the number check, unlike 3k, and is stored as Null and not as 0.
        type("基本工资", QString());
        script.answer(Answer::Yes);
        click(&add(), "BitBtn1");
        // With nobody left the window still stays open on a new row, which the operator has to
        // leave with BitBtn3.
        EXPECT_TRUE(candidateNames().isEmpty());
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        click(&add(), "BitBtn3");
    });
    list->addRecord();
    EXPECT_FALSE(list->recordSet().isEditing());
    // The two saved hires only; the last, cancelled row leaves nothing.
    EXPECT_EQ(count(u"招聘录用"_s), 2);
    EXPECT_EQ(db().scalar(u"select count(*) from [人事档案] where [编号] in ('Ly25','Ly26')"_s).toInt(), 2);
    EXPECT_EQ(db().scalar(u"select [职务] from [人事档案] where [编号]='Ly26'"_s).toString(), u"电工"_s);
    EXPECT_TRUE(db().scalar(u"select [基本工资] from [人事档案] where [编号]='Ly26'"_s).isNull()) << "an empty pay is Null";
}

TEST_P(HiringTest, TheCandidateGridShowsSeveralRowsInAWindowThatFitsTheScreen)
{
    addPlan(u"P"_s, PlanStatus::Screening);
    // Eight screenings without talent rows are enough, since the candidates are only listed and
    // nobody is hired.
    for (int i = 0; i < 8; ++i)
        addScreening(u"P"_s, 30 + i, u"候选%1"_s.arg(i));
    openAll();
    QTimer::singleShot(0, [&] {
        choose("招聘计划", u"P"_s);
        // Lets pending layout and paint events run, so that the sizes measured below are the final
        // ones.
        QCoreApplication::processEvents();
        EXPECT_EQ(candidateNames().size(), 8);
        auto *grid = qobject_cast<DataGrid *>(add().fieldWidget(u"candidateGrid"_s));
        ASSERT_NE(grid, nullptr);
        // Counts only rows that are visible in full.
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
    addPlan(u"P"_s, PlanStatus::Screening);
    addPlan(u"R"_s, PlanStatus::Started);
    auto *complete = list->findChild<QToolButton *>(u"completeButton"_s);
    openAll();
    complete->click();
    EXPECT_TRUE(script.shown().isEmpty()) << "nothing on an empty list";

    // Stored directly, as completion needs only a current row that names a plan.
    db().exec(u"insert into [招聘录用] ([招聘计划],[姓名],[职务]) values ('P','甲','焊工')"_s);
    openAll();
    script.answer(Answer::No);
    complete->click();
    EXPECT_EQ(script.last().text, u"是否确定设置当前招聘计划为【招聘完成】？设置后将不能在招聘！"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(status(u"P"_s), PlanStatus::Screening);

    // A failure of the database must be shown as an error and leave the status unchanged.
    DbRefusal refusal(db(), u"招聘计划"_s, u"update"_s, u"1=1"_s, u"拒绝更新"_s);
    script.clear();
    script.answer(Answer::Yes);
    complete->click();
    EXPECT_TRUE(script.last().text.contains(u"拒绝更新"_s));
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_EQ(status(u"P"_s), PlanStatus::Screening);
    refusal.lift();
    // With the refusal lifted the same button works, so the failed attempt has left no state
    // behind.
    script.answer(Answer::Yes);
    complete->click();
    EXPECT_EQ(script.last().text, u"设置成功！"_s);
    EXPECT_EQ(status(u"P"_s), PlanStatus::Completed);
    // Only the plan of the current row changes.
    EXPECT_EQ(status(u"R"_s), PlanStatus::Started);

    // Gone from first selection and screening, still offered to hiring and in the trees.
    const Rows offered = db().query(RecruitSteps::offeredPlansSql());
    // First selection and screening now offer R alone, while the hiring window still offers both P
    // and R.
    EXPECT_EQ(offered.size(), 1);
    EXPECT_EQ(offered.value(0, u"招聘计划"_s).toString(), u"R"_s);
    EXPECT_EQ(db().query(RecruitHiring::offeredPlansSql()).size(), 2);
    QTreeWidget tree;
    RecruitSteps::buildPlanTree(db(), tree);
    // The plans are the children of the tree's single root item.
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 2);
}

TEST_P(HiringTest, TheListsTreeMatchesThePositionAndItsPrintsNeedThePrintRight)
{
    addPlan(u"P"_s, PlanStatus::Screening);
    // The job's row refers to the plan by its key and gives the tree a job below the plan.
    db().exec(u"insert into [招聘计划详细] ([zpid],[招聘岗位]) select [id],'焊工' from [招聘计划]"_s);
    // Both were recruited as 焊工, but 乙 now holds the position 组长. Filtering by the job must
    // therefore find 甲 alone, which shows that 职务 is compared and not 招聘岗位.
    db().exec(u"insert into [招聘录用] ([招聘计划],[姓名],[招聘岗位],[职务]) values ('P','甲','焊工','焊工'),('P','乙','焊工','组长')"_s);
    openAll();
    list->loadWindowData();
    QTreeWidget *tree = list->trees().categoryTree();
    EXPECT_EQ(list->trees().filterCombo(), nullptr) << "no result filter";
    QTreeWidgetItem *plan = tree->topLevelItem(0)->child(0);
    ASSERT_NE(plan, nullptr);
    // Job, plan and root in turn: the job leaves one row, while the plan and the root both give
    // two.
    list->trees().filterCat(plan->child(0));
    ASSERT_EQ(list->recordSet().recordCount(), 1);
    EXPECT_EQ(list->recordSet().value(u"姓名"_s).toString(), u"甲"_s);
    list->trees().filterCat(plan);
    EXPECT_EQ(list->recordSet().recordCount(), 2);
    list->trees().filterCat(tree->topLevelItem(0));
    EXPECT_EQ(list->recordSet().recordCount(), 2);

    // The footer, no double-click, no import.
    EXPECT_EQ(list->grid()->columns().at(0).footerText, u"合计 "_s);
    int opened = 0;
    // Counts closings of the add window, so a double-click that opened it would be noticed.
    QObject::connect(&add(), &QDialog::finished, [&] { ++opened; });
    Q_EMIT list->grid()->rowDoubleClicked(0);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(list->findChild<QToolButton *>(u"importButton"_s)->isVisibleTo(list));

    // Both toolbars print with the right and refuse without it.
    for (const char *name : {"printButton", "printJzButton"})
        list->findChild<QToolButton *>(QString::fromUtf8(name))->click();
    // The names come in the order of the clicks: the list first, then the statistics report.
    EXPECT_EQ(printed, (QStringList{u"zhaopinLyRc"_s, u"zhaopinJz"_s}));
    dm.op.rightPrint = false;
    for (const char *name : {"printButton", "printJzButton"}) {
        // Cleared before each click, so that only the message of this button is compared.
        script.clear();
        list->findChild<QToolButton *>(QString::fromUtf8(name))->click();
        EXPECT_EQ(script.texts(), QStringList{u"没有操作权限！"_s}) << name;
    }
    // The report mode has a toolbar of its own, whose buttons end in 2 and need the same right,
    // the export included.
    list->setListMode(ListMode::lmReport);
    for (const char *name : {"printButton2", "printJzButton2", "exportButton2"}) {
        script.clear();
        list->findChild<QToolButton *>(QString::fromUtf8(name))->click();
        ASSERT_EQ(script.shown().size(), 1) << name;
        EXPECT_EQ(script.last().text, u"没有操作权限！"_s);
    }
    // Still the two prints from before: the refused clicks printed nothing.
    EXPECT_EQ(printed.size(), 2);
    dm.op.rightPrint = true;
    list->findChild<QToolButton *>(u"printJzButton2"_s)->click();
    EXPECT_EQ(printed.last(), u"zhaopinJz"_s);

    // 录用查询 over the hiring rows' own fields.
    RecordServices::current().fieldQuery = [](const QueryFields &fields, const QString &title) -> std::optional<QString> {
        // Replaces the query dialog: it checks which fields are offered by type and returns a
        // condition as the operator would have built it.
        EXPECT_EQ(title, u"招聘录用_高级查询"_s);
        EXPECT_EQ(fields.number, QStringList{u"基本工资"_s});
        EXPECT_EQ(fields.date, (QStringList{u"录用日期"_s, u"出生日期"_s}));
        EXPECT_EQ(fields.text.size(), 13);
        // Only 乙 has this position, so the single row left below proves that the condition reached
        // the list.
        return u"where [职务]='组长'"_s;
    };
    list->findChild<QToolButton *>(u"queryButton2"_s)->click();
    ASSERT_EQ(list->recordSet().recordCount(), 1);
    EXPECT_EQ(list->recordSet().value(u"姓名"_s).toString(), u"乙"_s);
}

} // namespace
