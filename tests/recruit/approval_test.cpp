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

using namespace Qt::StringLiterals;

namespace {

// Drives the plan approval through its own buttons and fields and checks what the database holds
// afterwards. A test stores a plan, opens the list, queues a lambda with QTimer::singleShot and
// clicks approveButton; the click returns when the edit window has closed, so the lambda acts
// inside the window and the lines after the click see the outcome. Answers to questions are queued
// in script before the click that asks them. The helpers assume a single plan in the table.
class ApprovalTest : public RecruitListTest {
protected:
    ApprovalTest()
        : RecruitListTest("TfrmZhaopinjhSp")
    {
    }

    // Every plan gets the number J1. Without approvedOn an invalid QVariant is bound, which leaves
    // the approval date Null.
    void addPlan(const QString &name, const QString &status, const QVariant &approvedOn = {})
    {
        // The values are bound, so a name such as O'Neil计划 needs no escaping of its quote.
        db().exec(u"insert into [招聘计划] ([计划编号],[招聘计划],[计划状态],[审批日期]) values ('J1',?,?,?)"_s,
                  {name, status, approvedOn});
    }
    void openAll() { list->openList(u"select * from [招聘计划] order by [计划状态],[计划编号]"_s); }
    RecordEditForm &edit() { return *list->editForm(); }
    // Looks a field up by its object name, here the column name. A missing name or another widget
    // type gives null, which the callers dereference at once.
    template <typename W> W *box(const char *name) { return edit().findChild<W *>(QString::fromUtf8(name)); }
    void clickSave() { edit().findChild<QPushButton *>(u"BitBtn1"_s)->click(); }
    void approveClick() { list->findChild<QToolButton *>(u"approveButton"_s)->click(); }
    // Reads the stored value, not the one being edited. There is no where clause, so the result is
    // clear only while the table holds one plan.
    QVariant value(const QString &column)
    {
        return db().scalar(u"select [%1] from [招聘计划]"_s.arg(column));
    }
    // Chooses as a user would: setCurrentIndex does not emit activated, which Qt keeps for a
    // choice made by the user, so it is emitted by hand.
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
    EXPECT_EQ(script.last().text, u"还有待审批的招聘计划！"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    // The refused click must not leave the record set in edit state.
    EXPECT_FALSE(list->recordSet().isEditing());
}

TEST_P(ApprovalTest, TheApprovalIsCheckedAskedAndStored)
{
    // The window fills in today's date, so the clock is fixed to make 2026-03-02 predictable.
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    addPlan(u"O'Neil计划"_s, u"等待审批"_s);
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit().windowTitle(), u"审批招聘计划"_s);
        EXPECT_TRUE(box<QLineEdit>("招聘计划")->isReadOnly());
        EXPECT_EQ(box<QLineEdit>("审批日期")->text(), u"2026-03-02"_s);
        // The box offers the two results only. 等待审批 is neither, so nothing is selected and the
        // approver has to choose.
        EXPECT_EQ(box<QComboBox>("计划状态")->currentIndex(), -1);
        EXPECT_EQ(box<QComboBox>("计划状态")->count(), 2);
        // The checks come one at a time: first the missing approver, then, once that is set, the
        // missing result.
        clickSave();
        EXPECT_EQ(script.last().text, u"审批人必须填写！"_s);
        list->recordSet().setValue(u"审批人"_s, u"王经理"_s);
        clickSave();
        EXPECT_EQ(script.last().text, u"请选择审批结果！"_s);
        choose(u"审批通过"_s);
        list->recordSet().setValue(u"审批意见"_s, u"同意"_s);
        list->recordSet().setValue(u"审批备注"_s, u"尽快"_s);
        // With No the window stays open and the edit pending, while value() still reads the old
        // status from the database.
        script.answer(Prompt::Answer::No);
        clickSave();
        EXPECT_EQ(script.last().text, u"是否确定保存当前审批信息？"_s);
        EXPECT_EQ(script.last().caption, u"确认"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(value(u"计划状态"_s).toString(), u"等待审批"_s);
        EXPECT_TRUE(edit().isVisible());
        EXPECT_TRUE(list->recordSet().isEditing());
        script.answer(Prompt::Answer::Yes);
        clickSave();
        EXPECT_EQ(script.last().text, u"审批成功！"_s);
    });
    // Runs the queued lambda inside the window; the stored values can be read once it returns.
    approveClick();
    EXPECT_EQ(value(u"计划状态"_s).toString(), u"审批通过"_s);
    EXPECT_EQ(value(u"审批人"_s).toString(), u"王经理"_s);
    EXPECT_EQ(value(u"审批日期"_s).toDate(), QDate(2026, 3, 2));
    EXPECT_EQ(value(u"审批意见"_s).toString(), u"同意"_s);
    EXPECT_EQ(value(u"审批备注"_s).toString(), u"尽快"_s);
}

TEST_P(ApprovalTest, CancellingKeepsANullDateAndAnExistingDateStays)
{
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    addPlan(u"春季招聘"_s, u"审批通过"_s);
    openAll();
    QTimer::singleShot(0, [&] {
        // The stored date is Null and today's is only proposed in the window, so cancelling must
        // not write it.
        EXPECT_EQ(box<QLineEdit>("审批日期")->text(), u"2026-03-02"_s);
        EXPECT_EQ(box<QComboBox>("计划状态")->currentText(), u"审批通过"_s);
        edit().cancelEdit();
    });
    approveClick();
    EXPECT_TRUE(value(u"审批日期"_s).isNull());

    // With a date already stored, the window has to show 2025-12-01 and not the clock's
    // 2026-03-02.
    db().exec(u"update [招聘计划] set [审批日期]='2025-12-01'"_s);
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(box<QLineEdit>("审批日期")->text(), u"2025-12-01"_s);
        edit().cancelEdit();
    });
    approveClick();
    EXPECT_EQ(value(u"审批日期"_s).toDate(), QDate(2025, 12, 1));
}

TEST_P(ApprovalTest, EveryStatusCanBeApprovedAgainAndARejectedPlanIsEditable)
{
    for (const QString &status : PlanStatus::all()) {
        SCOPED_TRACE(status.toStdString());
        // The table is emptied in each round, since value() expects one plan.
        db().exec(u"delete from [招聘计划]"_s);
        addPlan(u"春季招聘"_s, status);
        openAll();
        QTimer::singleShot(0, [&] {
            const bool shown = status == u"审批通过"_s || status == u"审批未通过"_s;
            // A status that is itself a result is preselected; the others leave the index at -1.
            EXPECT_EQ(box<QComboBox>("计划状态")->currentIndex() >= 0, shown);
            list->recordSet().setValue(u"审批人"_s, u"王经理"_s);
            choose(u"审批未通过"_s);
            script.answer(Prompt::Answer::Yes);
            clickSave();
        });
        approveClick();
        EXPECT_EQ(value(u"计划状态"_s).toString(), u"审批未通过"_s);
        EXPECT_TRUE(PlanStatus::allowsEdit(value(u"计划状态"_s).toString()));
    }
}

TEST_P(ApprovalTest, NoDoubleClickAndTheNavigatorOpensBothLists)
{
    addPlan(u"春季招聘"_s, u"等待审批"_s);
    openAll();
    int opened = 0;
    // Counts how often the edit window closes; a double-click that opened it would show up here.
    QObject::connect(&edit(), &QDialog::finished, [&] { ++opened; });
    Q_EMIT list->grid()->rowDoubleClicked(0);
    Q_EMIT list->detail()->grid()->rowDoubleClicked(0);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(script.shown().isEmpty());
    // The detail bar holds no buttons, so the jobs of a plan cannot be changed from the approval.
    EXPECT_EQ(list->findChild<QWidget *>(u"detailBar"_s)->findChildren<QToolButton *>().size(), 0);

    // 招聘计划 and 计划审批 of the recruitment page open the two lists with their rows.
    dm.op.rightZpJh = true;
    dm.op.rightZpSp = true;
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunZp"_s);
    ASSERT_NE(page, nullptr);
    for (const auto &[image, window, caption] : {std::tuple{"Image10", "TfrmZhaoPinjh", "招聘计划管理"},
                                                 std::tuple{"Image9", "TfrmZhaopinjhSp", "招聘计划审批"}}) {
        auto *shown = windows->as<RecordListForm>(QString::fromLatin1(window));
        ASSERT_NE(shown, nullptr) << window;
        // Starts at -1 so that a list whose lambda never ran differs from one that opened with 0
        // rows.
        int rows = -1;
        QTimer::singleShot(0, [&, shown] {
            rows = shown->recordSet().recordCount();
            EXPECT_EQ(shown->windowTitle(), QString::fromUtf8(caption));
            // Closes the list, which lets clickEntry below return.
            shown->accept();
        });
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(image)), OpenOutcome::Shown) << window;
        EXPECT_EQ(rows, 1) << window;
    }
}

} // namespace
