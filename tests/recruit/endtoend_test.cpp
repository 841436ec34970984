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

namespace {

using S = QString;
using Answer = Prompt::Answer;

class RecruitmentEndToEnd : public DataModuleTest {
protected:
    void prepare() override
    {
        ASSERT_EQ(logIn(dm, S("admin"), S("admin")), LoginVerdict::Ok);
        insertDepartmentPaths(db(), {S("总公司\\生产部")});
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerRecruitPages(*windows);
        RecordServices::current().pickDepartment = [] { return std::optional<QString>(S("总公司\\生产部")); };
    }
    void TearDown() override
    {
        windows.reset();
        DataModuleTest::TearDown();
    }

    RecordListForm *list(const char *name) { return windows->as<RecordListForm>(S::fromLatin1(name)); }
    static void choose(RecordEditForm &form, const char *field, const QString &text)
    {
        auto *box = qobject_cast<QComboBox *>(form.fieldWidget(S::fromUtf8(field)));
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
            QTimer::singleShot(0, [&, shown] {
                RecordEditForm &form = *shown->editForm();
                fill(form);
                if (form.isVisible())
                    form.cancelEdit();
            });
            click(shown, addButton);
            shown->accept();
        });
        EXPECT_EQ(page->clickEntry(S::fromLatin1(image)), OpenOutcome::Shown) << image;
    }

    std::unique_ptr<WindowRegistry> windows;
    NavigatorPanel *page = nullptr;
    ScopedRecordServices services;
    ScriptedPrompt script;
};
KORVAN_ENGINES(RecruitmentEndToEnd);

TEST_P(RecruitmentEndToEnd, APlanIsApprovedSelectedScreenedAndItsTalentHired)
{
    const int talent = int(db().insertReturningKey(
        S("insert into [人才储备] ([姓名],[性别],[文化程度],[联系地址],[状态]) values ('甲','女','本科','北京路1号','待聘')"), {},
        S("id")));
    auto *main = windows->as<TfrmMain>(S("TfrmMain"));
    ASSERT_NE(main, nullptr);
    click(main, "SpeedButton10");
    ASSERT_EQ(main->dockedPage(), S("TfrmSunZp"));
    page = windows->as<NavigatorPanel>(S("TfrmSunZp"));

    // 招聘计划: the plan and its job.
    RecordListForm *plans = list("TfrmZhaoPinjh");
    whenShown(plans, [&] {
        QTimer::singleShot(0, [&] {
            plans->recordSet().setValue(S("招聘计划"), S("春季招聘"));
            click(plans->editForm(), "BitBtn1");
        });
        click(plans, "addButton");
        QTimer::singleShot(0, [&] {
            RecordEditForm &job = *plans->detail()->editForm();
            click(&job, "招聘部门Button");
            plans->detail()->rows()->setValue(S("招聘岗位"), S("焊工"));
            click(&job, "BitBtn2");
        });
        click(plans, "detailAddButton");
        plans->accept();
    });
    EXPECT_EQ(page->clickEntry(S("Image10")), OpenOutcome::Shown);
    ASSERT_EQ(db().scalar(S("select count(*) from [招聘计划详细]")).toInt(), 1);

    // 计划审批.
    RecordListForm *approval = list("TfrmZhaopinjhSp");
    whenShown(approval, [&] {
        QTimer::singleShot(0, [&] {
            approval->recordSet().setValue(S("审批人"), S("王经理"));
            choose(*approval->editForm(), "计划状态", S("审批通过"));
            script.answer(Answer::Yes);
            click(approval->editForm(), "BitBtn1");
        });
        click(approval, "approveButton");
        approval->accept();
    });
    EXPECT_EQ(page->clickEntry(S("Image9")), OpenOutcome::Shown);
    ASSERT_EQ(db().scalar(S("select [计划状态] from [招聘计划]")).toString(), PlanStatus::Approved);

    step("Image3", "TfrmZhaopinCx", "addButton", [&](RecordEditForm &form) {
        click(&form, "allTalentsButton");
        choose(form, "招聘计划", S("春季招聘"));
        choose(form, "招聘岗位", S("焊工"));
        choose(form, "初选结果", S("通过"));
        script.answer(Answer::Yes);
        click(&form, "BitBtn2");
    });
    ASSERT_EQ(db().scalar(S("select [计划状态] from [招聘计划]")).toString(), PlanStatus::Started);

    step("Image8", "TfrmZhaopinSx", "addButton", [&](RecordEditForm &form) {
        choose(form, "招聘计划", S("春季招聘"));
        choose(form, "筛选结果", S("通过"));
        script.answer(Answer::Yes);
        click(&form, "BitBtn2");
    });
    ASSERT_EQ(db().scalar(S("select [计划状态] from [招聘计划]")).toString(), PlanStatus::Screening);

    step("Image12", "TfrmzhaopinLy", "addButton", [&](RecordEditForm &form) {
        choose(form, "招聘计划", S("春季招聘"));
        click(&form, "所属部门Button");
        script.answer(Answer::Yes);
        click(&form, "BitBtn2");
    });
    EXPECT_EQ(script.last().text, S("保存成功,并已经添加到人事档案中！"));

    const Rows employee = db().query(S("select * from [人事档案] where [编号]=?"), {S("Ly%1").arg(talent)});
    ASSERT_EQ(employee.size(), 1);
    EXPECT_EQ(employee.value(0, S("姓名")).toString(), S("甲"));
    EXPECT_EQ(employee.value(0, S("第一学历")).toString(), S("本科"));
    EXPECT_EQ(employee.value(0, S("职务")).toString(), S("焊工"));
    EXPECT_EQ(employee.value(0, S("所属部门")).toString(), S("总公司\\生产部"));
    EXPECT_EQ(db().scalar(S("select [状态] from [人才储备]")).toString(), S("录用"));
    EXPECT_EQ(db().scalar(S("select count(*) from [招聘录用] where [rcid]=?"), {talent}).toInt(), 1);
    for (const char *line : {"进入【招聘计划】", "进入【招聘计划审批】", "进入【招聘初选】", "进入【招聘筛选】", "进入【招聘录用】"})
        EXPECT_EQ(db().scalar(S("select count(*) from [历史记录] where [操作内容]=?"), {S::fromUtf8(line)}).toInt(), 1) << line;
}

} // namespace
