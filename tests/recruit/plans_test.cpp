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
#include "frame/records/listtrees.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using S = QString;

class PlansTest : public RecruitListTest {
protected:
    PlansTest()
        : RecruitListTest("TfrmZhaoPinjh")
    {
    }

    void setServices(RecordServices &s) override
    {
        s.printWithDetail = [this](RecordSet &rows, RecordSet &detail, const QString &name, const DataGrid *,
                                   const QString &) {
            printed << name;
            printedRows << rows.recordCount();
            QStringList jobs;
            for (int r = 0; r < detail.recordCount(); ++r)
                jobs << detail.valueAt(r, S("招聘岗位")).toString();
            printedJobs << jobs;
        };
        s.pickDepartment = [] { return std::optional<QString>(S("总公司\\生产部")); };
    }

    int addPlan(const QString &name, const QString &status, const QString &number = S("J1"))
    {
        return int(db().insertReturningKey(S("insert into [招聘计划] ([计划编号],[招聘计划],[计划状态]) values (?,?,?)"),
                                           {number, name, status}, S("id")));
    }
    void addJob(int plan, const QString &job)
    {
        db().exec(S("insert into [招聘计划详细] ([zpid],[招聘部门],[招聘岗位],[招聘人数]) values (?,'总公司\\生产部',?,2)"),
                  {plan, job});
    }
    void openAll() { list->openList(S("select * from [招聘计划] order by [计划编号]")); }
    RecordEditForm &planEdit() { return *list->editForm(); }
    RecordEditForm &jobEdit() { return *list->detail()->editForm(); }
    QToolButton *button(const char *name) { return list->findChild<QToolButton *>(S::fromUtf8(name)); }
    template <typename W> W *planBox(const char *name) { return planEdit().findChild<W *>(S::fromUtf8(name)); }
    int count(const QString &table) { return db().scalar(S("select count(*) from [%1]").arg(table)).toInt(); }
    QVariant planValue(const QString &name, const QString &column)
    {
        return db().scalar(S("select [%1] from [招聘计划] where [招聘计划]=?").arg(column), {name});
    }

    ScriptedPrompt script;
    QStringList printed;
    QList<int> printedRows;
    QList<QStringList> printedJobs;
};
KORVAN_ENGINES(PlansTest);

TEST_P(PlansTest, AddingAPlanChecksItsBoxesAndPutsItUpForApproval)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    openAll();
    QTimer::singleShot(0, [&] { planEdit().cancelEdit(); });
    button("addButton")->click();
    EXPECT_EQ(count(S("招聘计划")), 0);
    EXPECT_EQ(list->recordSet().state(), RecordSet::State::Browse);

    QTimer::singleShot(0, [&] {
        EXPECT_EQ(planEdit().windowTitle(), S("添加招聘计划"));
        EXPECT_EQ(planBox<QLineEdit>("开始日期")->toolTip(), S("单击更换日期输入方法"));
        click(&planEdit(), "BitBtn1");
        EXPECT_EQ(script.last().text, S("计划名称必须填写！"));
        EXPECT_TRUE(planEdit().isVisible());
        list->recordSet().setValue(S("招聘计划"), S("春季招聘"));
        planBox<QLineEdit>("招聘人数")->setText(S("3x"));
        click(&planEdit(), "BitBtn1");
        EXPECT_EQ(script.last().text, S("【招聘人数】必须输入数字！"));
        EXPECT_EQ(count(S("招聘计划")), 0);
        EXPECT_TRUE(planEdit().isVisible());
        planBox<QLineEdit>("招聘人数")->setText(S("1"));
        list->recordSet().setValue(S("招聘人数"), 1);
        click(&planEdit(), "BitBtn1");
        EXPECT_EQ(script.last().text, S("保存成功！"));
    });
    button("addButton")->click();
    ASSERT_EQ(count(S("招聘计划")), 1);
    EXPECT_EQ(planValue(S("春季招聘"), S("计划状态")).toString(), S("等待审批"));
    EXPECT_EQ(planValue(S("春季招聘"), S("预计费用")).toDouble(), 0);
    EXPECT_EQ(planValue(S("春季招聘"), S("招聘人数")).toInt(), 1);
    for (const char *date : {"开始日期", "结束日期", "登记日期"})
        EXPECT_EQ(planValue(S("春季招聘"), S::fromUtf8(date)).toDate(), QDate(2026, 3, 2)) << date;
    EXPECT_EQ(planValue(S("春季招聘"), S("登记人")).toString(), S("admin"));

    // Saved again, it keeps its status.
    db().exec(S("update [招聘计划] set [计划状态]='审批未通过'"));
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(planEdit().windowTitle(), S("修改招聘计划"));
        list->recordSet().setValue(S("计划编号"), S("J7"));
        click(&planEdit(), "BitBtn1");
    });
    button("editButton")->click();
    EXPECT_EQ(planValue(S("春季招聘"), S("计划状态")).toString(), S("审批未通过"));
    EXPECT_EQ(planValue(S("春季招聘"), S("计划编号")).toString(), S("J7"));
}

TEST_P(PlansTest, OnlyWaitingAndRejectedPlansAreChangedButEveryPlanIsDeleted)
{
    for (const QString &status : PlanStatus::all()) {
        SCOPED_TRACE(status.toStdString());
        db().exec(S("delete from [招聘计划详细]"));
        db().exec(S("delete from [招聘计划]"));
        const int plan = addPlan(S("春季招聘"), status);
        addJob(plan, S("工人"));
        openAll();
        const bool allowed = status == S("等待审批") || status == S("审批未通过");
        int opened = 0;
        for (const char *name : {"editButton", "detailAddButton", "detailEditButton"}) {
            script.clear();
            QTimer::singleShot(0, [&] {
                ++opened;
                if (planEdit().isVisible())
                    planEdit().cancelEdit();
                if (jobEdit().isVisible())
                    jobEdit().cancelEdit();
            });
            button(name)->click();
            if (!allowed) {
                ASSERT_EQ(script.shown().size(), 1) << name;
                EXPECT_EQ(script.last().text, S("招聘计划已经审批通过！不能在修改！"));
                EXPECT_EQ(script.last().caption, S("提示"));
            }
            QCoreApplication::processEvents();
        }
        script.clear();
        script.answer(Prompt::Answer::Yes);
        button("detailDeleteButton")->click();
        EXPECT_EQ(count(S("招聘计划详细")), allowed ? 0 : 1);
        if (!allowed) {
            EXPECT_EQ(script.last().text, S("招聘计划已经审批通过！不能在修改！"));
        }
        EXPECT_EQ(opened, 3);
        EXPECT_EQ(count(S("招聘计划")), 1);

        script.clear();
        script.answer(Prompt::Answer::Yes);
        button("deleteButton")->click();
        EXPECT_EQ(script.shown().first().text, S("是否确定删除当前招聘计划？"));
        EXPECT_EQ(script.shown().first().caption, S("删除确认"));
        EXPECT_EQ(count(S("招聘计划")), 0);
    }
}

TEST_P(PlansTest, ATakenNameIsRefusedOnAddingAndRenaming)
{
    addPlan(S("春季招聘"), S("等待审批"), S("J1"));
    addPlan(S("秋季招聘"), S("等待审批"), S("J2"));
    openAll();
    QTimer::singleShot(0, [&] {
        list->recordSet().setValue(S("招聘计划"), S("春季招聘"));
        click(&planEdit(), "BitBtn1");
        EXPECT_EQ(script.last().text, S("招聘计划名称已经存在！"));
        list->recordSet().setValue(S("招聘计划"), S("O'Neil计划"));
        list->recordSet().setValue(S("计划编号"), S("J3"));
        click(&planEdit(), "BitBtn1");
    });
    button("addButton")->click();
    EXPECT_EQ(count(S("招聘计划")), 3);

    openAll();
    list->recordSet().next();
    ASSERT_EQ(list->recordSet().value(S("招聘计划")).toString(), S("秋季招聘"));
    QTimer::singleShot(0, [&] {
        list->recordSet().setValue(S("招聘计划"), S("春季招聘"));
        click(&planEdit(), "BitBtn1");
        EXPECT_EQ(script.last().text, S("招聘计划名称已经存在！"));
        EXPECT_TRUE(planEdit().isVisible());
        // Saving the plan under its own name is no clash.
        list->recordSet().setValue(S("招聘计划"), S("秋季招聘"));
        click(&planEdit(), "BitBtn1");
        EXPECT_EQ(script.last().text, S("保存成功！"));
    });
    button("editButton")->click();
    EXPECT_EQ(db().scalar(S("select count(*) from [招聘计划] where [招聘计划]='春季招聘'")).toInt(), 1);

    // O'Neil计划 is found by the status tree.
    list->loadWindowData();
    auto *tree = list->findChild<QTreeWidget *>(S("TreeView2"));
    QTreeWidgetItem *root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), S("计划状态"));
    ASSERT_EQ(root->childCount(), 6);
    PlanStatus::setPlanStatus(db(), S("O'Neil计划"), PlanStatus::Approved);
    list->trees().filterCat(root->child(1));
    ASSERT_EQ(list->recordSet().recordCount(), 1);
    EXPECT_EQ(list->recordSet().value(S("招聘计划")).toString(), S("O'Neil计划"));
}

TEST_P(PlansTest, TheJobWindowChecksAndContinuesWithTheDepartment)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    const int plan = addPlan(S("春季招聘"), S("等待审批"));
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(jobEdit().windowTitle(), S("添加招聘信息"));
        click(&jobEdit(), "BitBtn1");
        EXPECT_EQ(script.last().text, S("请选择招聘部门！"));
        jobEdit().findChild<QPushButton *>(S("招聘部门Button"))->click();
        EXPECT_TRUE(jobEdit().findChild<QLineEdit *>(S("招聘部门"))->isReadOnly());
        click(&jobEdit(), "BitBtn1");
        EXPECT_EQ(script.last().text, S("请选择招聘岗位！"));
        list->detail()->rows()->setValue(S("招聘岗位"), S("工人"));
        list->detail()->rows()->setValue(S("招聘人数"), 3);
        click(&jobEdit(), "BitBtn1");
        RecordSet &jobs = *list->detail()->rows();
        EXPECT_EQ(jobs.state(), RecordSet::State::Insert);
        EXPECT_EQ(jobs.value(S("招聘部门")).toString(), S("总公司\\生产部"));
        EXPECT_EQ(jobs.value(S("招聘人数")).toInt(), 1);
        EXPECT_EQ(jobs.value(S("用工日期")).toString(), S("2026-03-02"));
        jobs.setValue(S("招聘岗位"), S("组长"));
        click(&jobEdit(), "BitBtn2");
        EXPECT_EQ(script.last().text, S("保存成功！"));
    });
    button("detailAddButton")->click();
    EXPECT_EQ(db().scalar(S("select count(*) from [招聘计划详细] where [zpid]=?"), {plan}).toInt(), 2);
    DataGrid *grid = list->detail()->grid();
    EXPECT_EQ(grid->footerText(grid->columnOf(S("招聘人数"))).toDouble(), 4);
}

// Another workstation approves the plan while this one's window is open: the
// job, the plan's change and a job's delete are refused as they are written,
// with the approval's message, and nothing is stored.
TEST_P(PlansTest, APlanApprovedMeanwhileTakesNoChange)
{
    const int plan = addPlan(S("春季招聘"), S("等待审批"));
    addJob(plan, S("工人"));
    openAll();
    std::unique_ptr<Db> other = testDb().connectAgain();
    const auto approveElsewhere = [&] {
        other->exec(S("update [招聘计划] set [计划状态]=? where [id]=?"), {PlanStatus::Approved, plan});
    };
    const auto refused = [&](const char *what) {
        EXPECT_EQ(script.last().text, S("招聘计划已经审批通过！不能在修改！")) << what;
        EXPECT_EQ(script.last().caption, S("提示")) << what;
    };

    QTimer::singleShot(0, [&] {
        approveElsewhere();
        jobEdit().findChild<QPushButton *>(S("招聘部门Button"))->click();
        list->detail()->rows()->setValue(S("招聘岗位"), S("组长"));
        click(&jobEdit(), "BitBtn2");
        refused("job added");
        EXPECT_TRUE(jobEdit().isVisible());
        jobEdit().cancelEdit();
    });
    button("detailAddButton")->click();
    EXPECT_EQ(count(S("招聘计划详细")), 1);

    other->exec(S("update [招聘计划] set [计划状态]=? where [id]=?"), {PlanStatus::Waiting, plan});
    openAll();
    QTimer::singleShot(0, [&] {
        approveElsewhere();
        list->recordSet().setValue(S("招聘说明"), S("改过"));
        click(&planEdit(), "BitBtn1");
        refused("plan changed");
        planEdit().cancelEdit();
    });
    button("editButton")->click();
    EXPECT_TRUE(planValue(S("春季招聘"), S("招聘说明")).toString().isEmpty());

    other->exec(S("update [招聘计划] set [计划状态]=? where [id]=?"), {PlanStatus::Waiting, plan});
    openAll();
    approveElsewhere();
    script.clear();
    script.answer(Prompt::Answer::Yes);
    button("detailDeleteButton")->click();
    refused("job deleted");
    EXPECT_EQ(count(S("招聘计划详细")), 1);
}

TEST_P(PlansTest, DeletingAPlanTakesExactlyItsJobsOrNothing)
{
    const int done = addPlan(S("春季招聘"), S("招聘完成"), S("J1"));
    const int other = addPlan(S("秋季招聘"), S("等待审批"), S("J2"));
    addJob(done, S("工人"));
    addJob(done, S("组长"));
    addJob(other, S("会计"));
    openAll();
    DbRefusal refusal(db(), S("招聘计划"), S("delete"), S("old.\"计划状态\"='招聘完成'"), S("拒绝删除"));
    script.answer(Prompt::Answer::Yes);
    button("deleteButton")->click();
    EXPECT_EQ(count(S("招聘计划")), 2);
    EXPECT_EQ(count(S("招聘计划详细")), 3);
    refusal.lift();
    script.answer(Prompt::Answer::Yes);
    button("deleteButton")->click();
    EXPECT_EQ(count(S("招聘计划")), 1);
    EXPECT_EQ(db().scalar(S("select count(*) from [招聘计划详细] where [zpid]=?"), {other}).toInt(), 1);
    EXPECT_EQ(count(S("招聘计划详细")), 1);
}

TEST_P(PlansTest, AMarkedDeleteTakesTheMarkedPlansWithTheirJobsOrNothing)
{
    const int first = addPlan(S("春季招聘"), S("审批通过"), S("J1"));
    const int second = addPlan(S("秋季招聘"), S("招聘完成"), S("J2"));
    const int kept = addPlan(S("冬季招聘"), S("等待审批"), S("J3"));
    addJob(first, S("工人"));
    addJob(second, S("会计"));
    addJob(kept, S("组长"));
    openAll();
    list->grid()->markRow(0);
    list->grid()->markRow(1);
    DbRefusal refusal(db(), S("招聘计划"), S("delete"), S("old.\"计划状态\"='招聘完成'"), S("拒绝删除"));
    script.answer(Prompt::Answer::Yes);
    button("deleteMarkedButton")->click();
    EXPECT_EQ(script.shown().first().text, S("是否确定删除所选择的记录？"));
    EXPECT_TRUE(script.last().text.contains(S("拒绝删除"))) << "the database's own message";
    EXPECT_EQ(count(S("招聘计划")), 3);
    EXPECT_EQ(count(S("招聘计划详细")), 3);
    refusal.lift();
    list->grid()->markRow(0);
    list->grid()->markRow(1);
    script.answer(Prompt::Answer::Yes);
    button("deleteMarkedButton")->click();
    EXPECT_EQ(count(S("招聘计划")), 1);
    EXPECT_EQ(db().scalar(S("select [zpid] from [招聘计划详细]")).toInt(), kept);
    EXPECT_EQ(count(S("招聘计划详细")), 1);
}

TEST_P(PlansTest, ColoursRightsAndPrints)
{
    const int first = addPlan(S("春季招聘"), S("审批通过"), S("J1"));
    addPlan(S("秋季招聘"), S("审批未通过"), S("J2"));
    addPlan(S("冬季招聘"), S("等待审批"), S("J3"));
    addJob(first, S("工人"));
    openAll();
    RecordSetModel *model = list->grid()->model();
    const int status = list->grid()->columnOf(S("计划状态"));
    EXPECT_EQ(model->data(model->index(0, status), Qt::BackgroundRole).value<QColor>(), QColor(237, 252, 235));
    EXPECT_EQ(model->data(model->index(1, status), Qt::BackgroundRole).value<QColor>(), QColor(255, 202, 202));
    EXPECT_EQ(model->data(model->index(2, status), Qt::BackgroundRole).value<QColor>(), QPalette().color(QPalette::Base));

    list->printItem(1);
    EXPECT_EQ(printed, QStringList{S("zpjhxx")});
    EXPECT_EQ(printedJobs, QList<QStringList>{QStringList{S("工人")}});

    list->setListMode(ListMode::lmQuery);
    EXPECT_TRUE(list->findChild<QWidget *>(S("detailBar"))->isHidden());
    for (const char *name : {"printButton2", "exportButton2"}) {
        script.clear();
        button(name)->click();
        ASSERT_EQ(script.shown().size(), 1) << name;
        EXPECT_EQ(script.last().text, S("没有操作权限！"));
    }
    script.clear();
    int opened = 0;
    QObject::connect(&planEdit(), &QDialog::finished, [&] { ++opened; });
    QObject::connect(&jobEdit(), &QDialog::finished, [&] { ++opened; });
    Q_EMIT list->grid()->rowDoubleClicked(0);
    Q_EMIT list->detail()->grid()->rowDoubleClicked(0);
    EXPECT_EQ(opened, 0);

    printed.clear();
    list->openList(S("select * from [招聘计划] where 1=0"));
    list->printItem(0);
    list->printItem(1);
    EXPECT_TRUE(printed.isEmpty());
}

TEST_P(PlansTest, ALongPlanNameIsCutShortWithTheWholeNameAsTooltip)
{
    // The longest name the column takes, and a short one.
    const QString longName = QString(100, QChar(0x62db));
    addPlan(longName, S("等待审批"), S("J1"));
    addPlan(S("春季招聘"), S("等待审批"), S("J2"));
    for (const char *name : {"TfrmZhaoPinjh", "TfrmZhaopinjhSp"}) {
        auto *window = windows->as<RecordListForm>(S::fromLatin1(name));
        ASSERT_NE(window, nullptr) << name;
        window->setListMode(ListMode::lmManage);
        window->openList(S("select * from [招聘计划] order by [计划编号]"));
        window->setWindowState(Qt::WindowNoState);
        window->resize(1366, 728);
        window->show();
        QCoreApplication::processEvents();
        EXPECT_LE(window->minimumSizeHint().width(), 1366) << name;
        EXPECT_LE(window->width(), 1366) << name;

        auto *label = window->findChild<ElidedLabel *>(S("detailLabel"));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), longName) << name;
        EXPECT_EQ(label->toolTip(), longName) << name;
        EXPECT_TRUE(label->shownText().endsWith(QChar(0x2026))) << name;
        EXPECT_LT(label->shownText().size(), longName.size()) << name;
        // The job buttons beside it keep their width.
        for (const QToolButton *b : window->findChild<QWidget *>(S("detailBar"))->findChildren<QToolButton *>())
            EXPECT_GE(b->width(), b->sizeHint().width()) << name << " " << b->text().toStdString();

        window->recordSet().next();
        EXPECT_EQ(label->shownText(), S("春季招聘")) << name << ": a short name shows whole";
        EXPECT_EQ(label->toolTip(), S("春季招聘")) << name;
        window->hide();
    }
}

} // namespace
