// A recruitment from start to end as the administrator does it through the
// main window: 【招聘管理】, a plan with a job, its approval, the first
// selection of a talent, the screening and the hire into the archive.
#include "recruit/navigator.h"
#include "recruit/planstatus.h"

#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/login.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/records/recordservices.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/mainDlg.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/scriptedprompt.h"
#include "support/scopedrecordservices.h"
#include "frame/records/listdetail.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using Answer = Prompt::Answer;

// Walks one talent through the whole recruitment in the windows an operator uses, on one database.
// Each stage needs the result of the one before: the plan's status goes from approved to started
// to screening, and the hire then creates the employee. Lists and edit windows hold the caller
// until they close, so every action is queued before the click that opens its window, nested once
// for the list and once for the edit window. An ASSERT after each stage stops the test before a
// later one works on missing data.
class RecruitmentEndToEnd : public DataModuleTest {
protected:
    void prepare() override
    {
        ASSERT_EQ(logIn(dm, u"admin"_s, u"admin"_s), LoginVerdict::Ok);
        // The department must exist as a path, because the stub below hands out the same path for
        // the job and for the employee.
        insertDepartmentPaths(db(), {u"总公司\\生产部"_s});
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerRecruitPages(*windows);
        // Stands in for the department dialog, so the department buttons return at once with a
        // fixed choice.
        RecordServices::current().pickDepartment = [] { return std::optional<QString>(u"总公司\\生产部"_s); };
    }
    void TearDown() override
    {
        // The windows were built on dm, so they go before the base class takes its data down.
        windows.reset();
        DataModuleTest::TearDown();
    }

    RecordListForm *list(const char *name) { return windows->as<RecordListForm>(QString::fromLatin1(name)); }
    // The signal is emitted by hand because setCurrentIndex does not send activated. A failed
    // ASSERT leaves only this helper, not the test that called it.
    static void choose(RecordEditForm &form, const char *field, const QString &text)
    {
        auto *box = qobject_cast<QComboBox *>(form.fieldWidget(QString::fromUtf8(field)));
        ASSERT_NE(box, nullptr) << field;
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << field;
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    // Opens the page's entry; inside its list, `add` clicks the add button
    // and fills the edit window, then the list is closed.
    void step(const char *image, const char *listName, const char *addButton, const std::function<void(RecordEditForm &)> &fill)
    {
        RecordListForm *shown = list(listName);
        ASSERT_NE(shown, nullptr) << listName;
        whenShown(shown, [&, shown] {
            // Queued before the add button is clicked, since that click does not return while the
            // edit window is open.
            QTimer::singleShot(0, [&, shown] {
                RecordEditForm &form = *shown->editForm();
                fill(form);
                // A save that was refused leaves the window open; cancelling it lets the click
                // return, so the test fails at its next check instead of hanging.
                if (form.isVisible())
                    form.cancelEdit();
            });
            click(shown, addButton);
            shown->accept();
        });
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(image)), OpenOutcome::Shown) << image;
    }

    std::unique_ptr<WindowRegistry> windows;
    // Null until the test has docked the recruitment page; step() uses it unchecked.
    NavigatorPanel *page = nullptr;
    ScopedRecordServices services;
    ScriptedPrompt script;
};
KORVAN_ENGINES(RecruitmentEndToEnd);

TEST_P(RecruitmentEndToEnd, APlanIsApprovedSelectedScreenedAndItsTalentHired)
{
    // The generated key is kept because the employee number and the hiring row are both derived
    // from it.
    const int talent = int(db().insertReturningKey(
        u"insert into [人才储备] ([姓名],[性别],[文化程度],[联系地址],[状态]) values ('甲','女','本科','北京路1号','待聘')"_s, {},
        u"id"_s));
    auto *main = windows->as<TfrmMain>(u"TfrmMain"_s);
    ASSERT_NE(main, nullptr);
    click(main, "SpeedButton10");
    ASSERT_EQ(main->dockedPage(), u"TfrmSunZp"_s);
    page = windows->as<NavigatorPanel>(u"TfrmSunZp"_s);

    // 招聘计划: the plan and its job.
    RecordListForm *plans = list("TfrmZhaoPinjh");
    whenShown(plans, [&] {
        QTimer::singleShot(0, [&] {
            plans->recordSet().setValue(u"招聘计划"_s, u"春季招聘"_s);
            click(plans->editForm(), "BitBtn1");
        });
        click(plans, "addButton");
        // The second timer is set only after the plan's window has closed, so it fires in the
        // job's window.
        QTimer::singleShot(0, [&] {
            RecordEditForm &job = *plans->detail()->editForm();
            click(&job, "招聘部门Button");
            plans->detail()->rows()->setValue(u"招聘岗位"_s, u"焊工"_s);
            click(&job, "BitBtn2");
        });
        click(plans, "detailAddButton");
        plans->accept();
    });
    EXPECT_EQ(page->clickEntry(u"Image10"_s), OpenOutcome::Shown);
    // The later stages choose the job 焊工 of this plan, so there is no point going on without its
    // row.
    ASSERT_EQ(db().scalar(u"select count(*) from [招聘计划详细]"_s).toInt(), 1);

    // 计划审批.
    RecordListForm *approval = list("TfrmZhaopinjhSp");
    whenShown(approval, [&] {
        QTimer::singleShot(0, [&] {
            // The approver is set first, as the save asks for it before it looks at the result.
            approval->recordSet().setValue(u"审批人"_s, u"王经理"_s);
            choose(*approval->editForm(), "计划状态", u"审批通过"_s);
            script.answer(Answer::Yes);
            click(approval->editForm(), "BitBtn1");
        });
        click(approval, "approveButton");
        approval->accept();
    });
    EXPECT_EQ(page->clickEntry(u"Image9"_s), OpenOutcome::Shown);
    ASSERT_EQ(db().scalar(u"select [计划状态] from [招聘计划]"_s).toString(), PlanStatus::Approved);

    // The first selection names plan, job and result; saving it moves the plan from approved to
    // started.
    step("Image3", "TfrmZhaopinCx", "addButton", [&](RecordEditForm &form) {
        click(&form, "allTalentsButton");
        choose(form, "招聘计划", u"春季招聘"_s);
        choose(form, "招聘岗位", u"焊工"_s);
        choose(form, "初选结果", u"通过"_s);
        script.answer(Answer::Yes);
        click(&form, "BitBtn2");
    });
    ASSERT_EQ(db().scalar(u"select [计划状态] from [招聘计划]"_s).toString(), PlanStatus::Started);

    step("Image8", "TfrmZhaopinSx", "addButton", [&](RecordEditForm &form) {
        choose(form, "招聘计划", u"春季招聘"_s);
        choose(form, "筛选结果", u"通过"_s);
        script.answer(Answer::Yes);
        click(&form, "BitBtn2");
    });
    ASSERT_EQ(db().scalar(u"select [计划状态] from [招聘计划]"_s).toString(), PlanStatus::Screening);

    // No job is chosen here: the position 焊工 checked below comes from the screened candidate.
    step("Image12", "TfrmzhaopinLy", "addButton", [&](RecordEditForm &form) {
        choose(form, "招聘计划", u"春季招聘"_s);
        click(&form, "所属部门Button");
        script.answer(Answer::Yes);
        click(&form, "BitBtn2");
    });
    EXPECT_EQ(script.last().text, u"保存成功,并已经添加到人事档案中！"_s);

    // The number is Ly followed by the talent's key, so talent 1 becomes Ly1.
    const Rows employee = db().query(u"select * from [人事档案] where [编号]=?"_s, {u"Ly%1"_s.arg(talent)});
    ASSERT_EQ(employee.size(), 1);
    EXPECT_EQ(employee.value(0, u"姓名"_s).toString(), u"甲"_s);
    EXPECT_EQ(employee.value(0, u"第一学历"_s).toString(), u"本科"_s);
    EXPECT_EQ(employee.value(0, u"职务"_s).toString(), u"焊工"_s);
    EXPECT_EQ(employee.value(0, u"所属部门"_s).toString(), u"总公司\\生产部"_s);
    EXPECT_EQ(db().scalar(u"select [状态] from [人才储备]"_s).toString(), u"录用"_s);
    EXPECT_EQ(db().scalar(u"select count(*) from [招聘录用] where [rcid]=?"_s, {talent}).toInt(), 1);
    // Each of the five lists was opened once through the page, so the history holds exactly one
    // line for each.
    for (const char *line : {"进入【招聘计划】", "进入【招聘计划审批】", "进入【招聘初选】", "进入【招聘筛选】", "进入【招聘录用】"})
        EXPECT_EQ(db().scalar(u"select count(*) from [历史记录] where [操作内容]=?"_s, {QString::fromUtf8(line)}).toInt(), 1) << line;
}

} // namespace
