// The plan approval TfrmZhaopinjhSp and its window TfrmAddzpjhSp as an
// approver uses them, and the navigator entries of both recruitment lists.
#include "recruitlisttest.h"

#include "recruit/navigator.h"
#include "recruit/planstatus.h"

#include "frame/frame_fixture.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "frame/records/listdetail.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <tuple>

namespace {

using S = QString;

class ApprovalTest : public RecruitListTest {
protected:
    ApprovalTest()
        : RecruitListTest("TfrmZhaopinjhSp")
    {
    }

    void addPlan(const QString &name, const QString &status, const QVariant &approvedOn = {})
    {
        db().exec(S("insert into [招聘计划] ([计划编号],[招聘计划],[计划状态],[审批日期]) values ('J1',?,?,?)"),
                  {name, status, approvedOn});
    }
    void openAll() { list->openList(S("select * from [招聘计划] order by [计划状态],[计划编号]")); }
    RecordEditForm &edit() { return *list->editForm(); }
    template <typename W> W *box(const char *name) { return edit().findChild<W *>(S::fromUtf8(name)); }
    void clickSave() { edit().findChild<QPushButton *>(S("BitBtn1"))->click(); }
    void approveClick() { list->findChild<QToolButton *>(S("approveButton"))->click(); }
    QVariant value(const QString &column)
    {
        return db().scalar(S("select [%1] from [招聘计划]").arg(column));
    }
    void choose(const QString &result)
    {
        auto *combo = box<QComboBox>("计划状态");
        combo->setCurrentIndex(combo->findText(result));
        Q_EMIT combo->activated(combo->currentIndex());
    }

    ScriptedPrompt script;
};
KORVAN_ENGINES(ApprovalTest);

TEST_P(ApprovalTest, AnEmptyListHasNothingToApprove)
{
    openAll();
    approveClick();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, S("还有待审批的招聘计划！"));
    EXPECT_EQ(script.last().caption, S("提示"));
    EXPECT_FALSE(list->recordSet().isEditing());
}

TEST_P(ApprovalTest, TheApprovalIsCheckedAskedAndStored)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    addPlan(S("O'Neil计划"), S("等待审批"));
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit().windowTitle(), S("审批招聘计划"));
        EXPECT_TRUE(box<QLineEdit>("招聘计划")->isReadOnly());
        EXPECT_EQ(box<QLineEdit>("审批日期")->text(), S("2026-03-02"));
        EXPECT_EQ(box<QComboBox>("计划状态")->currentIndex(), -1);
        EXPECT_EQ(box<QComboBox>("计划状态")->count(), 2);
        clickSave();
        EXPECT_EQ(script.last().text, S("审批人必须填写！"));
        list->recordSet().setValue(S("审批人"), S("王经理"));
        clickSave();
        EXPECT_EQ(script.last().text, S("请选择审批结果！"));
        choose(S("审批通过"));
        list->recordSet().setValue(S("审批意见"), S("同意"));
        list->recordSet().setValue(S("审批备注"), S("尽快"));
        script.answer(Prompt::Answer::No);
        clickSave();
        EXPECT_EQ(script.last().text, S("是否确定保存当前审批信息？"));
        EXPECT_EQ(script.last().caption, S("确认"));
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(value(S("计划状态")).toString(), S("等待审批"));
        EXPECT_TRUE(edit().isVisible());
        EXPECT_TRUE(list->recordSet().isEditing());
        script.answer(Prompt::Answer::Yes);
        clickSave();
        EXPECT_EQ(script.last().text, S("审批成功！"));
    });
    approveClick();
    EXPECT_EQ(value(S("计划状态")).toString(), S("审批通过"));
    EXPECT_EQ(value(S("审批人")).toString(), S("王经理"));
    EXPECT_EQ(value(S("审批日期")).toDate(), QDate(2026, 3, 2));
    EXPECT_EQ(value(S("审批意见")).toString(), S("同意"));
    EXPECT_EQ(value(S("审批备注")).toString(), S("尽快"));
}

TEST_P(ApprovalTest, CancellingKeepsANullDateAndAnExistingDateStays)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    addPlan(S("春季招聘"), S("审批通过"));
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(box<QLineEdit>("审批日期")->text(), S("2026-03-02"));
        EXPECT_EQ(box<QComboBox>("计划状态")->currentText(), S("审批通过"));
        edit().cancelEdit();
    });
    approveClick();
    EXPECT_TRUE(value(S("审批日期")).isNull());

    db().exec(S("update [招聘计划] set [审批日期]='2025-12-01'"));
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(box<QLineEdit>("审批日期")->text(), S("2025-12-01"));
        edit().cancelEdit();
    });
    approveClick();
    EXPECT_EQ(value(S("审批日期")).toDate(), QDate(2025, 12, 1));
}

TEST_P(ApprovalTest, EveryStatusCanBeApprovedAgainAndARejectedPlanIsEditable)
{
    for (const QString &status : PlanStatus::all()) {
        SCOPED_TRACE(status.toStdString());
        db().exec(S("delete from [招聘计划]"));
        addPlan(S("春季招聘"), status);
        openAll();
        QTimer::singleShot(0, [&] {
            const bool shown = status == S("审批通过") || status == S("审批未通过");
            EXPECT_EQ(box<QComboBox>("计划状态")->currentIndex() >= 0, shown);
            list->recordSet().setValue(S("审批人"), S("王经理"));
            choose(S("审批未通过"));
            script.answer(Prompt::Answer::Yes);
            clickSave();
        });
        approveClick();
        EXPECT_EQ(value(S("计划状态")).toString(), S("审批未通过"));
        EXPECT_TRUE(PlanStatus::allowsEdit(value(S("计划状态")).toString()));
    }
}

TEST_P(ApprovalTest, NoDoubleClickAndTheNavigatorOpensBothLists)
{
    addPlan(S("春季招聘"), S("等待审批"));
    openAll();
    int opened = 0;
    QObject::connect(&edit(), &QDialog::finished, [&] { ++opened; });
    Q_EMIT list->grid()->rowDoubleClicked(0);
    Q_EMIT list->detail()->grid()->rowDoubleClicked(0);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(list->findChild<QWidget *>(S("detailBar"))->findChildren<QToolButton *>().size(), 0);

    // 招聘计划 and 计划审批 of the recruitment page open the two lists with their rows.
    dm.op.rightZpJh = true;
    dm.op.rightZpSp = true;
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunZp"));
    ASSERT_NE(page, nullptr);
    for (const auto &[image, window, caption] : {std::tuple{"Image10", "TfrmZhaoPinjh", "招聘计划管理"},
                                                 std::tuple{"Image9", "TfrmZhaopinjhSp", "招聘计划审批"}}) {
        auto *shown = windows->as<RecordListForm>(S::fromLatin1(window));
        ASSERT_NE(shown, nullptr) << window;
        int rows = -1;
        QTimer::singleShot(0, [&, shown] {
            rows = shown->recordSet().recordCount();
            EXPECT_EQ(shown->windowTitle(), S::fromUtf8(caption));
            shown->accept();
        });
        EXPECT_EQ(page->clickEntry(S::fromLatin1(image)), OpenOutcome::Shown) << window;
        EXPECT_EQ(rows, 1) << window;
    }
}

} // namespace
