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

namespace {

using S = QString;

class MeetingsTest : public AssistantTest {
protected:
    void prepare() override
    {
        AssistantTest::prepare();
        list = windows->as<RecordListForm>(S("Tfrmhuiyi"));
        ASSERT_NE(list, nullptr);
        list->setListMode(ListMode::lmManage);
    }
    void insertMeeting(const S &name, const S &subject, const QVariant &cost, const S &department = {})
    {
        db().exec(S("insert into [会议] ([会议名称],[会议主题],[会议费用],[举办部门],[会议日期]) values (?,?,?,?,'2026-02-01')"),
                  {name, subject, cost, department});
    }
    void openAll() { list->openList(S("select * from [会议] order by [sid]")); }
    RecordEditForm &edit() { return *list->editForm(); }
    QToolButton *button(const char *name) { return list->findChild<QToolButton *>(S::fromLatin1(name)); }
    QLineEdit *box(const char *name) { return edit().findChild<QLineEdit *>(S::fromUtf8(name)); }
    QStringList meetingRows()
    {
        return tableRows(db(), S("会议"), {S("会议名称"), S("举办部门"), S("会议日期"), S("会议费用")}, S("order by [sid]"));
    }
    QStringList listed()
    {
        QStringList out;
        for (int row = 0; row < list->recordSet().recordCount(); ++row)
            out << list->recordSet().valueAt(row, S("会议名称")).toString();
        return out;
    }

    RecordListForm *list = nullptr;
};
KORVAN_ENGINES(MeetingsTest);

TEST_P(MeetingsTest, TheGridAndTheToolbarAreTheMeetingsOwn)
{
    insertMeeting(S("年会"), S("总结"), 500);
    insertMeeting(S("周会"), S("安排"), 0);
    openAll();
    DataGrid *grid = list->grid();
    EXPECT_FALSE(grid->rowNumbersVisible());
    // The odd rows' colour alone, not the first column's.
    for (int row : {0, 1})
        EXPECT_EQ(grid->cellBackground(row, 1), grid->cellBackground(row, 2)) << row;
    EXPECT_TRUE(grid->cellBackground(0, 1) == winColor(dm.oddRowColor)
                || grid->cellBackground(1, 1) == winColor(dm.oddRowColor));
    QStringList titles;
    for (int c = 1; c <= grid->columns().size(); ++c)
        titles << S("%1 %2").arg(grid->columnTitle(c)).arg(grid->columnWidth(c));
    EXPECT_EQ(titles, (QStringList{S("会议名称 100"), S("会议主题 150"), S("举办部门 150"), S("主持人 80"), S("会议地点 80"),
                                   S("参加人数 80"), S("参加人员 80"), S("会议日期 80"), S("会议费用 80"), S("申请人 80"),
                                   S("批准人 80")}));
    EXPECT_EQ(grid->footerText(1), S("合计"));
    EXPECT_EQ(grid->footerText(2), S("2"));
    EXPECT_EQ(grid->footerText(9), S(""));
    EXPECT_FALSE(list->findChild<QTreeWidget *>(S("TreeView2"))->isVisibleTo(list));
    QStringList captions;
    for (QToolButton *b : list->findChild<QWidget *>(S("Image1"))->findChildren<QToolButton *>())
        captions << b->text();
    EXPECT_EQ(captions, (QStringList{S("添加记录"), S("修改信息"), S("删除记录"), S("会议查询"), S("全部记录"), S("报表打印"),
                                     S("报表设计"), S("导出数据"), S("导入数据"), S("关闭窗口")}));
    grid->clickTitle(1);
    EXPECT_EQ(listed(), (QStringList{S("周会"), S("年会")}));
    button("showAllButton")->click();
    EXPECT_EQ(listed(), (QStringList{S("年会"), S("周会")}));
}

TEST_P(MeetingsTest, ANewMeetingIsDatedTodayCheckedAndContinuedWithTheNextOne)
{
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit().windowTitle(), S("添加会议记录"));
        EXPECT_EQ(edit().size(), QSize(437, 531));
        EXPECT_EQ(box("会议日期")->text(), S("2026-03-02"));
        EXPECT_EQ(edit().focusWidget(), box("会议名称"));
        EXPECT_EQ(edit().findChild<QPushButton *>(S("BitBtn2"))->toolTip(), S("保存并关闭窗口"));
        EXPECT_EQ(edit().findChild<QPushButton *>(S("BitBtn3"))->text(), S("取消关闭"));
        EXPECT_EQ(edit().findChild<QPushButton *>(S("BitBtn3"))->toolTip(), S("不保存直接关闭窗口"));
        click(&edit(), "BitBtn1");
        EXPECT_EQ(script.last().text, S("会议名称必须填写！"));
        EXPECT_EQ(edit().focusWidget(), box("会议名称"));
        typeInto(box("会议名称"), S("O'Neil来访"));
        typeInto(box("会议费用"), S("1x"));
        click(&edit(), "BitBtn1");
        EXPECT_EQ(script.last().text, S("【会议费用】必须输入数字！"));
        EXPECT_TRUE(meetingRows().isEmpty());
        typeInto(box("会议费用"), S("300"));
        click(&edit(), "BitBtn1");
        // Stored; the next meeting starts dated today, nothing else carried.
        EXPECT_EQ(meetingRows(), QStringList{S("O'Neil来访|<null>|2026-03-02|300")});
        EXPECT_EQ(list->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(box("会议日期")->text(), S("2026-03-02"));
        EXPECT_EQ(box("会议名称")->text(), S(""));
        EXPECT_EQ(edit().focusWidget(), box("会议名称"));
        typeInto(box("会议名称"), S("周会"));
        script.clear();
        click(&edit(), "BitBtn2");
        EXPECT_TRUE(script.shown().isEmpty()) << "保存退出 says nothing";
    });
    button("addButton")->click();
    EXPECT_EQ(meetingRows(), (QStringList{S("O'Neil来访|<null>|2026-03-02|300"), S("周会|<null>|2026-03-02|<null>")}));

    // 取消关闭 drops the new row.
    QTimer::singleShot(0, [&] { click(&edit(), "BitBtn3"); });
    button("addButton")->click();
    EXPECT_EQ(meetingRows().size(), 2);
    EXPECT_EQ(list->recordSet().recordCount(), 2);
}

TEST_P(MeetingsTest, TheDepartmentPickerWritesThePathItChose)
{
    const int production = insertDepartment(db(), rootDepartmentId(db()), S("生产部"), 1);
    insertDepartment(db(), production, S("一车间"), 1);
    insertMeeting(S("年会"), S("总结"), 500, S("销售部"));
    TfrmDepart picker(dm);
    bool choose = true;
    RecordServices::current().pickDepartment = [&]() -> std::optional<S> {
        whenShown(&picker, [&] {
            auto *tree = child<QTreeWidget>(&picker, "TreeView1");
            const QList<QTreeWidgetItem *> found = tree->findItems(S("生产部"), Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_FALSE(found.isEmpty());
            tree->setCurrentItem(found.first());
            child<QPushButton>(&picker, choose ? "Button1" : "Button6")->click();
        });
        return picker.choose();
    };
    openAll();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(edit().windowTitle(), S("修改会议信息"));
        auto *pick = edit().findChild<QPushButton *>(S("举办部门Button"));
        ASSERT_NE(pick, nullptr);
        EXPECT_EQ(pick->toolTip(), S("选择部门"));
        pick->click();
        EXPECT_EQ(box("举办部门")->text(), S("总公司\\生产部"));
        // A cancelled picker leaves the box as it is.
        choose = false;
        typeInto(box("举办部门"), S("外聘"));
        pick->click();
        EXPECT_EQ(box("举办部门")->text(), S("外聘"));
        choose = true;
        pick->click();
        click(&edit(), "BitBtn2");
    });
    button("editButton")->click();
    EXPECT_EQ(meetingRows(), QStringList{S("年会|总公司\\生产部|2026-02-01|500")});
}

TEST_P(MeetingsTest, DeletingAsksFirst)
{
    insertMeeting(S("年会"), S("总结"), 500);
    openAll();
    button("deleteButton")->click();
    EXPECT_EQ(script.last().text, S("是否确定删除当前会议记录？"));
    EXPECT_EQ(script.last().caption, S("删除确认"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(meetingRows().size(), 1);
    script.answer(Prompt::Answer::Yes);
    button("deleteButton")->click();
    EXPECT_TRUE(meetingRows().isEmpty());
}

TEST_P(MeetingsTest, TheQueryReopensTheMeetingsUnderTheOperatorsConditions)
{
    insertMeeting(S("年会"), S("总结"), 500);
    insertMeeting(S("周会"), S("安排"), 50);
    insertMeeting(S("O'Neil来访"), S("接待"), 200);
    openAll();
    answerQueries([](TfrmfindZp &zp) { BuilderInput::numberCondition(&zp, "会议费用", ">", S("100")); });
    button("queryButton")->click();
    EXPECT_EQ(queryTitle, S("会议记录_高级查询"));
    EXPECT_EQ(listed(), (QStringList{S("年会"), S("O'Neil来访")}));
    answerQueries([](TfrmfindZp &zp) { BuilderInput::textCondition(&zp, "会议名称", "=", S("O'Neil来访")); });
    button("queryButton")->click();
    EXPECT_EQ(listed(), QStringList{S("O'Neil来访")});
    EXPECT_EQ(list->module().queryFields.all(),
              (QStringList{S("会议名称"), S("会议主题"), S("会议内容"), S("举办部门"), S("主持人"), S("会议地点"), S("参加人员"),
                           S("申请人"), S("批准人"), S("会议总结"), S("参加人数"), S("会议费用"), S("会议日期")}));
    EXPECT_THROW(cond::bareCondition(S("[会议费用]>100; delete from [会议]"), cond::conditionOptions(list->module().queryFields.all())),
                 expr::ExprError);
}

} // namespace
