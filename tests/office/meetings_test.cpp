// The meetings Tfrmhuiyi and the meeting window TfrmAddhy as an operator
// drives them, on both engines: the grid, a new meeting dated today, the
// checks, the department picker, 保存继续, the delete and the query over
// the meetings' own fields.
#include "office/assistant_fixture.h"

#include "frame/dialogs/departDlg.h"
#include "frame/dmtrees.h"
#include "frame/query/condition.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "platform/expr/expr.h"
#include "platform/ui/datagrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Works on one meeting list in management mode. The buttons and boxes are found by object name,
// the edit window is operated from callbacks queued before the click that opens it, and the
// outcome is read back from the table with `meetingRows` or from the open list with `listed`.
class MeetingsTest : public AssistantTest {
protected:
    void prepare() override
    {
        // The base class comes first: the registry used on the next line is set up there.
        AssistantTest::prepare();
        list = windows->as<RecordListForm>(u"Tfrmhuiyi"_s);
        ASSERT_NE(list, nullptr);
        list->setListMode(ListMode::lmManage);
    }
    // The date is fixed and differs from the 2026-03-02 of a newly added meeting, so the tests can
    // tell whether an edit kept it.
    void insertMeeting(const QString &name, const QString &subject, const QVariant &cost, const QString &department = {})
    {
        db().exec(u"insert into [会议] ([会议名称],[会议主题],[会议费用],[举办部门],[会议日期]) values (?,?,?,?,'2026-02-01')"_s,
                  {name, subject, cost, department});
    }
    // Sorted by [sid], so the meetings appear in the order they were inserted. Rows have to be in
    // the table before this call.
    void openAll() { list->openList(u"select * from [会议] order by [sid]"_s); }
    RecordEditForm &edit() { return *list->editForm(); }
    QToolButton *button(const char *name) { return list->findChild<QToolButton *>(QString::fromLatin1(name)); }
    // The boxes carry the Chinese field names as object names, so the name is read as UTF-8.
    // Reading it as Latin-1, as `button` does for its plain ASCII names, would find nothing.
    QLineEdit *box(const char *name) { return edit().findChild<QLineEdit *>(QString::fromUtf8(name)); }
    // Shows saved data only, with an unset field as <null>. A row still being entered does not
    // appear.
    QStringList meetingRows()
    {
        return tableRows(db(), u"会议"_s, {u"会议名称"_s, u"举办部门"_s, u"会议日期"_s, u"会议费用"_s}, u"order by [sid]"_s);
    }
    // Follows the order of the open list, so it also shows the effect of sorting and of a query.
    QStringList listed()
    {
        QStringList out;
        for (int row = 0; row < list->recordSet().recordCount(); ++row)
            out << list->recordSet().valueAt(row, u"会议名称"_s).toString();
        return out;
    }

    RecordListForm *list = nullptr;
};
KORVAN_ENGINES(MeetingsTest);

TEST_P(MeetingsTest, TheGridAndTheToolbarAreTheMeetingsOwn)
{
    insertMeeting(u"年会"_s, u"总结"_s, 500);
    insertMeeting(u"周会"_s, u"安排"_s, 0);
    openAll();
    DataGrid *grid = list->grid();
    EXPECT_FALSE(grid->rowNumbersVisible());
    // The odd rows' colour alone, not the first column's.
    for (int row : {0, 1})
        EXPECT_EQ(grid->cellBackground(row, 1), grid->cellBackground(row, 2)) << row;
    // Accepts the colour on either row, so the check does not depend on whether the first row
    // counts as odd.
    EXPECT_TRUE(grid->cellBackground(0, 1) == winColor(dm.oddRowColor)
                || grid->cellBackground(1, 1) == winColor(dm.oddRowColor));
    QStringList titles;
    // Columns are counted from 1 here, so the loop runs up to and including the size.
    for (int c = 1; c <= grid->columns().size(); ++c)
        titles << u"%1 %2"_s.arg(grid->columnTitle(c)).arg(grid->columnWidth(c));
    EXPECT_EQ(titles, (QStringList{u"会议名称 100"_s, u"会议主题 150"_s, u"举办部门 150"_s, u"主持人 80"_s, u"会议地点 80"_s,
                                   u"参加人数 80"_s, u"参加人员 80"_s, u"会议日期 80"_s, u"会议费用 80"_s, u"申请人 80"_s,
                                   u"批准人 80"_s}));
    EXPECT_EQ(grid->footerText(1), u"合计"_s);
    EXPECT_EQ(grid->footerText(2), u"2"_s);
    // Column 9 is the cost. It gets no total, although the two meetings have 500 and 0.
    EXPECT_EQ(grid->footerText(9), QString());
    // The list is not on screen in this test, so plain `isVisible` would be false for any of its
    // children.
    EXPECT_FALSE(list->findChild<QTreeWidget *>(u"TreeView2"_s)->isVisibleTo(list));
    QStringList captions;
    for (QToolButton *b : list->findChild<QWidget *>(u"Image1"_s)->findChildren<QToolButton *>())
        captions << b->text();
    EXPECT_EQ(captions, (QStringList{u"添加记录"_s, u"修改信息"_s, u"删除记录"_s, u"会议查询"_s, u"全部记录"_s, u"报表打印"_s,
                                     u"报表设计"_s, u"导出数据"_s, u"导入数据"_s, u"关闭窗口"_s}));
    // The meetings were inserted as 年会, 周会, so the reversed order can only come from the sort.
    // Showing all records brings back the first order.
    grid->clickTitle(1);
    EXPECT_EQ(listed(), (QStringList{u"周会"_s, u"年会"_s}));
    button("showAllButton")->click();
    EXPECT_EQ(listed(), (QStringList{u"年会"_s, u"周会"_s}));
}

TEST_P(MeetingsTest, ANewMeetingIsDatedTodayCheckedAndContinuedWithTheNextOne)
{
    openAll();
    // Queued before the click on the add button, which does not return until the edit window is
    // closed. The callback runs inside that window's event loop.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit().windowTitle(), u"添加会议记录"_s);
        EXPECT_EQ(edit().size(), QSize(437, 531));
        EXPECT_EQ(box("会议日期")->text(), u"2026-03-02"_s);
        EXPECT_EQ(edit().focusWidget(), box("会议名称"));
        EXPECT_EQ(edit().findChild<QPushButton *>(u"BitBtn2"_s)->toolTip(), u"保存并关闭窗口"_s);
        EXPECT_EQ(edit().findChild<QPushButton *>(u"BitBtn3"_s)->text(), u"取消关闭"_s);
        EXPECT_EQ(edit().findChild<QPushButton *>(u"BitBtn3"_s)->toolTip(), u"不保存直接关闭窗口"_s);
        click(&edit(), "BitBtn1");
        EXPECT_EQ(script.last().text, u"会议名称必须填写！"_s);
        EXPECT_EQ(edit().focusWidget(), box("会议名称"));
        typeInto(box("会议名称"), u"O'Neil来访"_s);
        // The name is filled in by now, so the save gets as far as the cost, and "1x" is not a
        // number.
        typeInto(box("会议费用"), u"1x"_s);
        click(&edit(), "BitBtn1");
        EXPECT_EQ(script.last().text, u"【会议费用】必须输入数字！"_s);
        // Neither of the two refused saves has written a row.
        EXPECT_TRUE(meetingRows().isEmpty());
        typeInto(box("会议费用"), u"300"_s);
        click(&edit(), "BitBtn1");
        // Stored; the next meeting starts dated today, nothing else carried.
        EXPECT_EQ(meetingRows(), QStringList{u"O'Neil来访|<null>|2026-03-02|300"_s});
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(box("会议日期")->text(), u"2026-03-02"_s);
        EXPECT_EQ(box("会议名称")->text(), QString());
        EXPECT_EQ(edit().focusWidget(), box("会议名称"));
        typeInto(box("会议名称"), u"周会"_s);
        // The messages of the refused saves above would otherwise still be in the list.
        script.clear();
        click(&edit(), "BitBtn2");
        EXPECT_TRUE(script.shown().isEmpty()) << "保存退出 says nothing";
    });
    button("addButton")->click();
    // The second meeting has no cost: the 300 of the first was not carried over, only today's date
    // was set again.
    EXPECT_EQ(meetingRows(), (QStringList{u"O'Neil来访|<null>|2026-03-02|300"_s, u"周会|<null>|2026-03-02|<null>"_s}));

    // 取消关闭 drops the new row.
    QTimer::singleShot(0, [&] { click(&edit(), "BitBtn3"); });
    button("addButton")->click();
    EXPECT_EQ(meetingRows().size(), 2);
    // The cancelled row is gone from the open list as well, not merely absent from the table.
    EXPECT_EQ(list->recordSet().recordCount(), 2);
}

TEST_P(MeetingsTest, TheDepartmentPickerWritesThePathItChose)
{
    // The returned id makes 生产部 the parent of 一车间, so the tree has departments on more than one
    // level.
    const int production = insertDepartment(db(), rootDepartmentId(db()), u"生产部"_s, 1);
    insertDepartment(db(), production, u"一车间"_s, 1);
    insertMeeting(u"年会"_s, u"总结"_s, 500, u"销售部"_s);
    TfrmDepart picker(dm);
    bool choose = true;
    // Runs anew at each press of the picker button and registers its own `whenShown` callback for
    // that showing. It uses `picker` and `choose` by reference, so a later change of `choose`
    // decides the next showing.
    RecordServices::current().pickDepartment = [&]() -> std::optional<QString> {
        whenShown(&picker, [&] {
            auto *tree = child<QTreeWidget>(&picker, "TreeView1");
            // The department lies below the root, so the search has to be recursive.
            const QList<QTreeWidgetItem *> found = tree->findItems(u"生产部"_s, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_FALSE(found.isEmpty());
            tree->setCurrentItem(found.first());
            // The department is selected in both cases and only the button differs, so a cancel
            // has to ignore the selection.
            child<QPushButton>(&picker, choose ? "Button1" : "Button6")->click();
        });
        return picker.choose();
    };
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit().windowTitle(), u"修改会议信息"_s);
        auto *pick = edit().findChild<QPushButton *>(u"举办部门Button"_s);
        ASSERT_NE(pick, nullptr);
        EXPECT_EQ(pick->toolTip(), u"选择部门"_s);
        pick->click();
        // The box receives the full path from the root, not just the name of the selected node.
        EXPECT_EQ(box("举办部门")->text(), u"总公司\\生产部"_s);
        // A cancelled picker leaves the box as it is.
        choose = false;
        // A text the picker would never return, so an unchanged box is proof that the cancel wrote
        // nothing.
        typeInto(box("举办部门"), u"外聘"_s);
        pick->click();
        EXPECT_EQ(box("举办部门")->text(), u"外聘"_s);
        choose = true;
        pick->click();
        click(&edit(), "BitBtn2");
    });
    button("editButton")->click();
    // The path is saved, and the meeting keeps its own date: only a new meeting is dated today.
    EXPECT_EQ(meetingRows(), QStringList{u"年会|总公司\\生产部|2026-02-01|500"_s});
}

TEST_P(MeetingsTest, DeletingAsksFirst)
{
    insertMeeting(u"年会"_s, u"总结"_s, 500);
    openAll();
    // No answer is queued yet, so the question is not confirmed and the row stays. The second
    // click, with Yes queued, deletes it.
    button("deleteButton")->click();
    EXPECT_EQ(script.last().text, u"是否确定删除当前会议记录？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(meetingRows().size(), 1);
    script.answer(Prompt::Answer::Yes);
    button("deleteButton")->click();
    EXPECT_TRUE(meetingRows().isEmpty());
}

TEST_P(MeetingsTest, TheQueryReopensTheMeetingsUnderTheOperatorsConditions)
{
    insertMeeting(u"年会"_s, u"总结"_s, 500);
    insertMeeting(u"周会"_s, u"安排"_s, 50);
    insertMeeting(u"O'Neil来访"_s, u"接待"_s, 200);
    openAll();
    // Set before the click, since the query dialog is answered while the click is running. Costs
    // of 500 and 200 exceed 100 and 50 does not, so two of the three meetings remain, in the order
    // of their insertion.
    answerQueries([](TfrmfindZp &zp) { BuilderInput::numberCondition(&zp, "会议费用", ">", u"100"_s); });
    button("queryButton")->click();
    EXPECT_EQ(queryTitle, u"会议记录_高级查询"_s);
    EXPECT_EQ(listed(), (QStringList{u"年会"_s, u"O'Neil来访"_s}));
    // The apostrophe has to be doubled in the SQL text for this name to be found.
    answerQueries([](TfrmfindZp &zp) { BuilderInput::textCondition(&zp, "会议名称", "=", u"O'Neil来访"_s); });
    button("queryButton")->click();
    EXPECT_EQ(listed(), QStringList{u"O'Neil来访"_s});
    EXPECT_EQ(list->module().queryFields.all(),
              (QStringList{u"会议名称"_s, u"会议主题"_s, u"会议内容"_s, u"举办部门"_s, u"主持人"_s, u"会议地点"_s, u"参加人员"_s,
                           u"申请人"_s, u"批准人"_s, u"会议总结"_s, u"参加人数"_s, u"会议费用"_s, u"会议日期"_s}));
    // A condition has to be a single expression over the meeting's fields. The first half alone
    // would be such an expression, but the text after the semicolon makes the whole be refused
    // with an exception.
    EXPECT_THROW(cond::bareCondition(u"[会议费用]>100; delete from [会议]"_s, cond::conditionOptions(list->module().queryFields.all())),
                 expr::ExprError);
}

} // namespace
