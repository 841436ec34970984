// The recruitment plans TfrmZhaoPinjh as an operator uses them: plans added,
// checked and saved in TfrmAddzpjh, their jobs in TfrmAddzhaopinDetail, the
// status guard, deletes with their jobs, colours, rights and printing.
#include "recruitlisttest.h"

#include "recruit/navigator.h"
#include "recruit/plans.h"
#include "recruit/planstatus.h"

#include "frame/frame_fixture.h"
#include "frame/records/refusal.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/elidedlabel.h"
#include "platform/ui/scriptedprompt.h"
#include "support/widgets.h"
#include "frame/records/listdetail.h"
#include "frame/records/listtoolbars.h"
#include "frame/records/listtrees.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Works the plan list and its two edit windows through their buttons, boxes and record sets, then
// compares the database. Plans and jobs are put in by direct SQL, so openAll() has to follow
// before the list can show them. Printing and the department choice are replaced by hooks that
// record or answer at once.
class PlansTest : public RecruitListTest {
protected:
    PlansTest()
        : RecruitListTest("TfrmZhaoPinjh")
    {
    }

    // The print hook keeps the report name, the number of plans and the jobs handed over with
    // them, one entry for each print. The department hook gives the same path each time, so the
    // tests can compare against a fixed text.
    void setServices(RecordServices &s) override
    {
        s.printWithDetail = [this](RecordSet &rows, RecordSet &detail, const QString &name, const DataGrid *,
                                   const QString &) {
            printed << name;
            printedRows << rows.recordCount();
            QStringList jobs;
            for (int r = 0; r < detail.recordCount(); ++r)
                jobs << detail.valueAt(r, u"招聘岗位"_s).toString();
            printedJobs << jobs;
        };
        s.pickDepartment = [] { return std::optional<QString>(u"总公司\\生产部"_s); };
    }

    // Inserts past the edit window, so neither its checks nor the waiting status of a new plan
    // apply and a test can start from any status. The returned key is what addJob() stores as
    // zpid.
    int addPlan(const QString &name, const QString &status, const QString &number = u"J1"_s)
    {
        return int(db().insertReturningKey(u"insert into [招聘计划] ([计划编号],[招聘计划],[计划状态]) values (?,?,?)"_s,
                                           {number, name, status}, u"id"_s));
    }
    // The headcount is fixed at 2. The doubled backslash is C++ escaping, so the stored department
    // equals the one the department hook returns.
    void addJob(int plan, const QString &job)
    {
        db().exec(u"insert into [招聘计划详细] ([zpid],[招聘部门],[招聘岗位],[招聘人数]) values (?,'总公司\\生产部',?,2)"_s,
                  {plan, job});
    }
    // The order by 计划编号 is what puts J1 in row 0 and J2 in row 1. Tests that mark rows, step with
    // next() or read colours by row number depend on it.
    void openAll() { list->openList(u"select * from [招聘计划] order by [计划编号]"_s); }
    RecordEditForm &planEdit() { return *list->editForm(); }
    RecordEditForm &jobEdit() { return *list->detail()->editForm(); }
    QToolButton *button(const char *name) { return list->findChild<QToolButton *>(QString::fromUtf8(name)); }
    template <typename W> W *planBox(const char *name) { return planEdit().findChild<W *>(QString::fromUtf8(name)); }
    int count(const QString &table) { return db().scalar(u"select count(*) from [%1]"_s.arg(table)).toInt(); }
    // A column name cannot be bound as a parameter, so it goes in through arg(), while the plan
    // name is bound. The plan is found by name, so the name must be unique for a clear answer.
    QVariant planValue(const QString &name, const QString &column)
    {
        return db().scalar(u"select [%1] from [招聘计划] where [招聘计划]=?"_s.arg(column), {name});
    }

    ScriptedPrompt script;
    QStringList printed;
    QList<int> printedRows;
    QList<QStringList> printedJobs;
};
KORVAN_ENGINES(PlansTest);

TEST_P(PlansTest, AddingAPlanChecksItsBoxesAndPutsItUpForApproval)
{
    // Fixes today at 2026-03-02, the day a new plan gets for its start, end and registration
    // dates. It has to stand before the add button is clicked.
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    openAll();
    // The edit window keeps click() from returning until it closes. The zero timer is therefore
    // started first and its steps run inside the window's event loop. The other tests here drive
    // their edit windows the same way.
    QTimer::singleShot(0, [&] { planEdit().cancelEdit(); });
    button("addButton")->click();
    EXPECT_EQ(count(u"招聘计划"_s), 0);
    // Cancelling must also end the insert: a record set left in the insert state would carry the
    // abandoned plan into the next steps.
    EXPECT_EQ(list->recordSet().state(), RecordSet::State::Browse);

    QTimer::singleShot(0, [&] {
        EXPECT_EQ(planEdit().windowTitle(), u"添加招聘计划"_s);
        EXPECT_EQ(planBox<QLineEdit>("开始日期")->toolTip(), u"单击更换日期输入方法"_s);
        // A failed check leaves the window open with its record, so the same timer body can go on
        // correcting one value at a time until the save succeeds.
        click(&planEdit(), "BitBtn1");
        EXPECT_EQ(script.last().text, u"计划名称必须填写！"_s);
        EXPECT_TRUE(planEdit().isVisible());
        list->recordSet().setValue(u"招聘计划"_s, u"春季招聘"_s);
        // Text that only begins with a digit must be refused as a whole, not read as 3.
        planBox<QLineEdit>("招聘人数")->setText(u"3x"_s);
        click(&planEdit(), "BitBtn1");
        EXPECT_EQ(script.last().text, u"【招聘人数】必须输入数字！"_s);
        EXPECT_EQ(count(u"招聘计划"_s), 0);
        EXPECT_TRUE(planEdit().isVisible());
        planBox<QLineEdit>("招聘人数")->setText(u"1"_s);
        list->recordSet().setValue(u"招聘人数"_s, 1);
        click(&planEdit(), "BitBtn1");
        EXPECT_EQ(script.last().text, u"保存成功！"_s);
    });
    button("addButton")->click();
    ASSERT_EQ(count(u"招聘计划"_s), 1);
    // Nobody entered a status, a cost or a date above: these values come from adding the plan
    // itself.
    EXPECT_EQ(planValue(u"春季招聘"_s, u"计划状态"_s).toString(), u"等待审批"_s);
    EXPECT_EQ(planValue(u"春季招聘"_s, u"预计费用"_s).toDouble(), 0);
    EXPECT_EQ(planValue(u"春季招聘"_s, u"招聘人数"_s).toInt(), 1);
    for (const char *date : {"开始日期", "结束日期", "登记日期"})
        EXPECT_EQ(planValue(u"春季招聘"_s, QString::fromUtf8(date)).toDate(), QDate(2026, 3, 2)) << date;
    EXPECT_EQ(planValue(u"春季招聘"_s, u"登记人"_s).toString(), u"admin"_s);

    // Saved again, it keeps its status.
    db().exec(u"update [招聘计划] set [计划状态]='审批未通过'"_s);
    // The status was changed behind the list's back, so the list is read again before the edit
    // starts from it.
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(planEdit().windowTitle(), u"修改招聘计划"_s);
        list->recordSet().setValue(u"计划编号"_s, u"J7"_s);
        click(&planEdit(), "BitBtn1");
    });
    button("editButton")->click();
    EXPECT_EQ(planValue(u"春季招聘"_s, u"计划状态"_s).toString(), u"审批未通过"_s);
    EXPECT_EQ(planValue(u"春季招聘"_s, u"计划编号"_s).toString(), u"J7"_s);
}

TEST_P(PlansTest, OnlyWaitingAndRejectedPlansAreChangedButEveryPlanIsDeleted)
{
    for (const QString &status : PlanStatus::all()) {
        SCOPED_TRACE(status.toStdString());
        // Every status starts with one plan and one job of its own, so the counts below can only
        // be 0 or 1.
        db().exec(u"delete from [招聘计划详细]"_s);
        db().exec(u"delete from [招聘计划]"_s);
        const int plan = addPlan(u"春季招聘"_s, status);
        addJob(plan, u"工人"_s);
        openAll();
        // The rule under test: editing the plan and adding, editing or deleting its jobs is open
        // in these two statuses only. Deleting the whole plan is not bound by it.
        const bool allowed = status == u"等待审批"_s || status == u"审批未通过"_s;
        int opened = 0;
        for (const char *name : {"editButton", "detailAddButton", "detailEditButton"}) {
            script.clear();
            QTimer::singleShot(0, [&] {
                // Counts the runs of the timer, not the windows. It reaches 3 for every status,
                // because a refused click opens no window but its timer still runs. That is why
                // visibility is tested before cancelling.
                ++opened;
                if (planEdit().isVisible())
                    planEdit().cancelEdit();
                if (jobEdit().isVisible())
                    jobEdit().cancelEdit();
            });
            button(name)->click();
            if (!allowed) {
                ASSERT_EQ(script.shown().size(), 1) << name;
                EXPECT_EQ(script.last().text, u"招聘计划已经审批通过！不能在修改！"_s);
                EXPECT_EQ(script.last().caption, u"提示"_s);
            }
            // Lets a timer that is still waiting after a refused click run now. Otherwise it could
            // fire during the next button and cancel the wrong window.
            QCoreApplication::processEvents();
        }
        script.clear();
        // The answer is queued before the click, since the question is asked and answered inside
        // it.
        script.answer(Prompt::Answer::Yes);
        button("detailDeleteButton")->click();
        EXPECT_EQ(count(u"招聘计划详细"_s), allowed ? 0 : 1);
        if (!allowed) {
            EXPECT_EQ(script.last().text, u"招聘计划已经审批通过！不能在修改！"_s);
        }
        EXPECT_EQ(opened, 3);
        EXPECT_EQ(count(u"招聘计划"_s), 1);

        // Starts the record of prompts afresh, so that shown().first() below is this delete's own
        // question.
        script.clear();
        script.answer(Prompt::Answer::Yes);
        button("deleteButton")->click();
        EXPECT_EQ(script.shown().first().text, u"是否确定删除当前招聘计划？"_s);
        EXPECT_EQ(script.shown().first().caption, u"删除确认"_s);
        EXPECT_EQ(count(u"招聘计划"_s), 0);
    }
}

TEST_P(PlansTest, ATakenNameIsRefusedOnAddingAndRenaming)
{
    addPlan(u"春季招聘"_s, u"等待审批"_s, u"J1"_s);
    addPlan(u"秋季招聘"_s, u"等待审批"_s, u"J2"_s);
    openAll();
    QTimer::singleShot(0, [&] {
        list->recordSet().setValue(u"招聘计划"_s, u"春季招聘"_s);
        click(&planEdit(), "BitBtn1");
        EXPECT_EQ(script.last().text, u"招聘计划名称已经存在！"_s);
        // The apostrophe would end an SQL string early if the name were pasted into a statement
        // unescaped. Both the save here and the filter at the end of the test have to cope with
        // it.
        list->recordSet().setValue(u"招聘计划"_s, u"O'Neil计划"_s);
        list->recordSet().setValue(u"计划编号"_s, u"J3"_s);
        click(&planEdit(), "BitBtn1");
    });
    button("addButton")->click();
    EXPECT_EQ(count(u"招聘计划"_s), 3);

    openAll();
    // Moves from J1 to J2. The line after it makes sure that the plan to be renamed really is the
    // current one.
    list->recordSet().next();
    ASSERT_EQ(list->recordSet().value(u"招聘计划"_s).toString(), u"秋季招聘"_s);
    QTimer::singleShot(0, [&] {
        list->recordSet().setValue(u"招聘计划"_s, u"春季招聘"_s);
        click(&planEdit(), "BitBtn1");
        EXPECT_EQ(script.last().text, u"招聘计划名称已经存在！"_s);
        EXPECT_TRUE(planEdit().isVisible());
        // Saving the plan under its own name is no clash.
        list->recordSet().setValue(u"招聘计划"_s, u"秋季招聘"_s);
        click(&planEdit(), "BitBtn1");
        EXPECT_EQ(script.last().text, u"保存成功！"_s);
    });
    button("editButton")->click();
    // The refused rename stored nothing: 春季招聘 still belongs to J1 alone.
    EXPECT_EQ(db().scalar(u"select count(*) from [招聘计划] where [招聘计划]='春季招聘'"_s).toInt(), 1);

    // O'Neil计划 is found by the status tree.
    list->loadWindowData();
    auto *tree = list->findChild<QTreeWidget *>(u"TreeView2"_s);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), u"计划状态"_s);
    ASSERT_EQ(root->childCount(), 6);
    PlanStatus::setPlanStatus(db(), u"O'Neil计划"_s, PlanStatus::Approved);
    // The second node under the root stands for the approved plans. J1 and J2 are still waiting
    // and only O'Neil计划 was approved just now, so the filter must leave exactly one row.
    list->trees().filterCat(root->child(1));
    ASSERT_EQ(list->recordSet().recordCount(), 1);
    EXPECT_EQ(list->recordSet().value(u"招聘计划"_s).toString(), u"O'Neil计划"_s);
}

TEST_P(PlansTest, TheJobWindowChecksAndContinuesWithTheDepartment)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    const int plan = addPlan(u"春季招聘"_s, u"等待审批"_s);
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(jobEdit().windowTitle(), u"添加招聘信息"_s);
        click(&jobEdit(), "BitBtn1");
        EXPECT_EQ(script.last().text, u"请选择招聘部门！"_s);
        // The button asks the department hook. The box itself is read-only, so a department cannot
        // be typed in.
        jobEdit().findChild<QPushButton *>(u"招聘部门Button"_s)->click();
        EXPECT_TRUE(jobEdit().findChild<QLineEdit *>(u"招聘部门"_s)->isReadOnly());
        click(&jobEdit(), "BitBtn1");
        EXPECT_EQ(script.last().text, u"请选择招聘岗位！"_s);
        list->detail()->rows()->setValue(u"招聘岗位"_s, u"工人"_s);
        list->detail()->rows()->setValue(u"招聘人数"_s, 3);
        click(&jobEdit(), "BitBtn1");
        // BitBtn1 saves the job and at once begins another: the department is carried over, while
        // the headcount goes back to 1 from the 3 just saved and the date is again today.
        RecordSet &jobs = *list->detail()->rows();
        EXPECT_EQ(jobs.state(), RecordSet::State::Insert);
        EXPECT_EQ(jobs.value(u"招聘部门"_s).toString(), u"总公司\\生产部"_s);
        EXPECT_EQ(jobs.value(u"招聘人数"_s).toInt(), 1);
        EXPECT_EQ(jobs.value(u"用工日期"_s).toString(), u"2026-03-02"_s);
        jobs.setValue(u"招聘岗位"_s, u"组长"_s);
        // BitBtn2 saves and closes, which ends the click on the add button. That makes two stored
        // jobs from one opening of the window.
        click(&jobEdit(), "BitBtn2");
        EXPECT_EQ(script.last().text, u"保存成功！"_s);
    });
    button("detailAddButton")->click();
    EXPECT_EQ(db().scalar(u"select count(*) from [招聘计划详细] where [zpid]=?"_s, {plan}).toInt(), 2);
    DataGrid *grid = list->detail()->grid();
    // The footer adds up both jobs: 3 from the first and the preset 1 from the second give 4.
    EXPECT_EQ(grid->footerText(grid->columnOf(u"招聘人数"_s)).toDouble(), 4);
}

// Another workstation approves the plan while this one's window is open: the
// job, the plan's change and a job's delete are refused as they are written,
// with the approval's message, and nothing is stored.
TEST_P(PlansTest, APlanApprovedMeanwhileTakesNoChange)
{
    const int plan = addPlan(u"春季招聘"_s, u"等待审批"_s);
    addJob(plan, u"工人"_s);
    openAll();
    // A second connection plays the other workstation. The change passes by the list of this one,
    // which goes on holding the plan as waiting.
    std::unique_ptr<Db> other = testDb().connectAgain();
    const auto approveElsewhere = [&] {
        other->exec(u"update [招聘计划] set [计划状态]=? where [id]=?"_s, {PlanStatus::Approved, plan});
    };
    // Looks at the last prompt only, so it must be called directly after the step that should be
    // refused.
    const auto refused = [&](const char *what) {
        EXPECT_EQ(script.last().text, u"招聘计划已经审批通过！不能在修改！"_s) << what;
        EXPECT_EQ(script.last().caption, u"提示"_s) << what;
    };

    QTimer::singleShot(0, [&] {
        // Approved only once the window is open, so the status was still waiting when the button
        // was clicked and the refusal has to come from the save.
        approveElsewhere();
        jobEdit().findChild<QPushButton *>(u"招聘部门Button"_s)->click();
        list->detail()->rows()->setValue(u"招聘岗位"_s, u"组长"_s);
        click(&jobEdit(), "BitBtn2");
        refused("job added");
        EXPECT_TRUE(jobEdit().isVisible());
        // A refused save keeps the window open, so it has to be cancelled here or the click that
        // opened it would not return.
        jobEdit().cancelEdit();
    });
    button("detailAddButton")->click();
    EXPECT_EQ(count(u"招聘计划详细"_s), 1);

    // Puts the plan back to waiting and reads it again, so the next case also begins with a plan
    // that may be changed.
    other->exec(u"update [招聘计划] set [计划状态]=? where [id]=?"_s, {PlanStatus::Waiting, plan});
    openAll();
    QTimer::singleShot(0, [&] {
        approveElsewhere();
        list->recordSet().setValue(u"招聘说明"_s, u"改过"_s);
        click(&planEdit(), "BitBtn1");
        refused("plan changed");
        planEdit().cancelEdit();
    });
    button("editButton")->click();
    EXPECT_TRUE(planValue(u"春季招聘"_s, u"招聘说明"_s).toString().isEmpty());

    other->exec(u"update [招聘计划] set [计划状态]=? where [id]=?"_s, {PlanStatus::Waiting, plan});
    openAll();
    // Deleting a job opens no edit window, so the approval comes between loading the list and the
    // click. The list still shows the plan as waiting at that moment.
    approveElsewhere();
    script.clear();
    script.answer(Prompt::Answer::Yes);
    button("detailDeleteButton")->click();
    refused("job deleted");
    EXPECT_EQ(count(u"招聘计划详细"_s), 1);
}

TEST_P(PlansTest, DeletingAPlanTakesExactlyItsJobsOrNothing)
{
    const int done = addPlan(u"春季招聘"_s, u"招聘完成"_s, u"J1"_s);
    const int other = addPlan(u"秋季招聘"_s, u"等待审批"_s, u"J2"_s);
    addJob(done, u"工人"_s);
    addJob(done, u"组长"_s);
    addJob(other, u"会计"_s);
    openAll();
    // Makes the database refuse to delete a finished plan. Of the two plans only J1 meets the
    // condition, and it is the current row.
    DbRefusal refusal(db(), u"招聘计划"_s, u"delete"_s, u"old.\"计划状态\"='招聘完成'"_s, u"拒绝删除"_s);
    script.answer(Prompt::Answer::Yes);
    button("deleteButton")->click();
    EXPECT_EQ(count(u"招聘计划"_s), 2);
    // The plan could not be deleted, so its jobs must still be there: the two of J1 and the one of
    // J2 make 3. Jobs deleted ahead of a refused plan would be lost without this rule.
    EXPECT_EQ(count(u"招聘计划详细"_s), 3);
    refusal.lift();
    script.answer(Prompt::Answer::Yes);
    button("deleteButton")->click();
    EXPECT_EQ(count(u"招聘计划"_s), 1);
    EXPECT_EQ(db().scalar(u"select count(*) from [招聘计划详细] where [zpid]=?"_s, {other}).toInt(), 1);
    // Together with the line before, this shows that both jobs of the deleted plan went and no
    // others: 3 less 2 leaves the one of 秋季招聘.
    EXPECT_EQ(count(u"招聘计划详细"_s), 1);
}

TEST_P(PlansTest, AMarkedDeleteTakesTheMarkedPlansWithTheirJobsOrNothing)
{
    const int first = addPlan(u"春季招聘"_s, u"审批通过"_s, u"J1"_s);
    const int second = addPlan(u"秋季招聘"_s, u"招聘完成"_s, u"J2"_s);
    const int kept = addPlan(u"冬季招聘"_s, u"等待审批"_s, u"J3"_s);
    addJob(first, u"工人"_s);
    addJob(second, u"会计"_s);
    addJob(kept, u"组长"_s);
    openAll();
    // Rows 0 and 1 are J1 and J2. The refusal below meets only J2, so J1 could be deleted by
    // itself, and the unchanged counts show that one refused plan holds back the whole marked set.
    list->grid()->markRow(0);
    list->grid()->markRow(1);
    DbRefusal refusal(db(), u"招聘计划"_s, u"delete"_s, u"old.\"计划状态\"='招聘完成'"_s, u"拒绝删除"_s);
    script.answer(Prompt::Answer::Yes);
    button("deleteMarkedButton")->click();
    EXPECT_EQ(script.shown().first().text, u"是否确定删除所选择的记录？"_s);
    EXPECT_TRUE(script.last().text.contains(u"拒绝删除"_s)) << "the database's own message";
    EXPECT_EQ(count(u"招聘计划"_s), 3);
    EXPECT_EQ(count(u"招聘计划详细"_s), 3);
    refusal.lift();
    list->grid()->markRow(0);
    list->grid()->markRow(1);
    script.answer(Prompt::Answer::Yes);
    button("deleteMarkedButton")->click();
    EXPECT_EQ(count(u"招聘计划"_s), 1);
    // This reads a single job, and the count after it says there is no other, so the job left
    // belongs to the unmarked plan.
    EXPECT_EQ(db().scalar(u"select [zpid] from [招聘计划详细]"_s).toInt(), kept);
    EXPECT_EQ(count(u"招聘计划详细"_s), 1);
}

TEST_P(PlansTest, ColoursRightsAndPrints)
{
    const int first = addPlan(u"春季招聘"_s, u"审批通过"_s, u"J1"_s);
    addPlan(u"秋季招聘"_s, u"审批未通过"_s, u"J2"_s);
    addPlan(u"冬季招聘"_s, u"等待审批"_s, u"J3"_s);
    addJob(first, u"工人"_s);
    openAll();
    RecordSetModel *model = list->grid()->model();
    const int status = list->grid()->columnOf(u"计划状态"_s);
    EXPECT_EQ(model->data(model->index(0, status), Qt::BackgroundRole).value<QColor>(), QColor(237, 252, 235));
    EXPECT_EQ(model->data(model->index(1, status), Qt::BackgroundRole).value<QColor>(), QColor(255, 202, 202));
    // A waiting plan has no colour of its own, but the model still answers with the palette's base
    // colour rather than with no value.
    EXPECT_EQ(model->data(model->index(2, status), Qt::BackgroundRole).value<QColor>(), QPalette().color(QPalette::Base));

    list->toolbars().print(1);
    EXPECT_EQ(printed, QStringList{u"zpjhxx"_s});
    // The print is handed the jobs of the current plan, which is J1 after opening, and J1 has the
    // one job 工人.
    EXPECT_EQ(printedJobs, QList<QStringList>{QStringList{u"工人"_s}});

    list->setListMode(ListMode::lmQuery);
    // isHidden() asks for the bar's own flag, so the answer does not depend on whether the window
    // is on the screen.
    EXPECT_TRUE(list->findChild<QWidget *>(u"detailBar"_s)->isHidden());
    dm.op.rightPrint = false;
    for (const char *name : {"printButton2", "exportButton2"}) {
        script.clear();
        button(name)->click();
        ASSERT_EQ(script.shown().size(), 1) << name;
        EXPECT_EQ(script.last().text, u"没有操作权限！"_s);
    }
    script.clear();
    int opened = 0;
    // Either edit window would report here on closing. In query mode a double click on a plan or
    // on a job must start neither.
    QObject::connect(&planEdit(), &QDialog::finished, [&] { ++opened; });
    QObject::connect(&jobEdit(), &QDialog::finished, [&] { ++opened; });
    Q_EMIT list->grid()->rowDoubleClicked(0);
    Q_EMIT list->detail()->grid()->rowDoubleClicked(0);
    EXPECT_EQ(opened, 0);

    // Forgets the earlier print, so the list must stay empty unless printing without a plan
    // reaches the hook, which neither kind of print may do.
    printed.clear();
    list->openList(u"select * from [招聘计划] where 1=0"_s);
    list->toolbars().print(0);
    list->toolbars().print(1);
    EXPECT_TRUE(printed.isEmpty());
}

TEST_P(PlansTest, ALongPlanNameIsCutShortWithTheWholeNameAsTooltip)
{
    // The longest name the column takes, and a short one.
    const QString longName = QString(100, QChar(0x62db));
    addPlan(longName, u"等待审批"_s, u"J1"_s);
    addPlan(u"春季招聘"_s, u"等待审批"_s, u"J2"_s);
    // The approval window opens the same plan table and has the same label, so both are held to
    // the same width.
    for (const char *name : {"TfrmZhaoPinjh", "TfrmZhaopinjhSp"}) {
        auto *window = windows->as<RecordListForm>(QString::fromLatin1(name));
        ASSERT_NE(window, nullptr) << name;
        window->setListMode(ListMode::lmManage);
        window->openList(u"select * from [招聘计划] order by [计划编号]"_s);
        // A maximized window would not take the size set next, so the state is reset first.
        window->setWindowState(Qt::WindowNoState);
        window->resize(1366, 728);
        window->show();
        // Lets the show and layout events run, as the widths and the shortened text are only
        // settled after them.
        QCoreApplication::processEvents();
        // If the label asked for room for all 100 characters, the window's least width would grow
        // with the name. The limit fails in that case.
        EXPECT_LE(window->minimumSizeHint().width(), 1366) << name;
        EXPECT_LE(window->width(), 1366) << name;

        auto *label = window->findChild<ElidedLabel *>(u"detailLabel"_s);
        ASSERT_NE(label, nullptr) << name;
        // The label keeps the whole name as its text and shortens only what it draws, which
        // shownText() returns with an ellipsis at the end.
        EXPECT_EQ(label->text(), longName) << name;
        EXPECT_EQ(label->toolTip(), longName) << name;
        EXPECT_TRUE(label->shownText().endsWith(QChar(0x2026))) << name;
        EXPECT_LT(label->shownText().size(), longName.size()) << name;
        // The job buttons beside it keep their width.
        for (const QToolButton *b : window->findChild<QWidget *>(u"detailBar"_s)->findChildren<QToolButton *>())
            EXPECT_GE(b->width(), b->sizeHint().width()) << name << " " << b->text().toStdString();

        // Goes on to J2 without opening the list again, so the label must follow the current row
        // and drop the old tooltip.
        window->recordSet().next();
        EXPECT_EQ(label->shownText(), u"春季招聘"_s) << name << ": a short name shows whole";
        EXPECT_EQ(label->toolTip(), u"春季招聘"_s) << name;
        window->hide();
    }
}

} // namespace
