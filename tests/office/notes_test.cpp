// The notes window TfrmJiShi as an operator drives it, on both engines: the
// states of the note being typed, the checked save (also when the focus
// moves into the list), cancelling without a question, the delete and the
// query over the notes' own fields.
#include "office/assistant_fixture.h"
#include "office/notes.h"

#include "frame/query/condition.h"
#include "platform/expr/expr.h"
#include "platform/ui/datagrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

namespace {

using S = QString;

class NotesTest : public AssistantTest {
protected:
    void prepare() override
    {
        AssistantTest::prepare();
        window = windows->as<TfrmJiShi>(S("TfrmJiShi"));
        ASSERT_NE(window, nullptr);
    }
    void insertNote(const S &date, const S &subject, const S &text = {})
    {
        db().exec(S("insert into [记事] ([日期],[主题],[内容]) values (?,?,?)"), {date, subject, text});
    }
    void show() { showActive(window); }
    QLineEdit *subject() { return child<QLineEdit>(window, "DBEdit1"); }
    QStringList noteRows() { return tableRows(db(), S("记事"), {S("日期"), S("主题"), S("内容")}, S("order by [sid]")); }
    QStringList listed()
    {
        QStringList out;
        for (int row = 0; row < window->notes().recordCount(); ++row)
            out << window->notes().valueAt(row, S("主题")).toString();
        return out;
    }

    TfrmJiShi *window = nullptr;
};
KORVAN_ENGINES(NotesTest);

TEST_P(NotesTest, ShowingListsEveryNoteNewestFirstInTheWindowsLayout)
{
    insertNote(S("2026-01-05"), S("年初会议"));
    insertNote(S("2026-02-10"), S("培训安排"));
    show();
    EXPECT_EQ(window->windowTitle(), S("日常记事"));
    EXPECT_EQ(window->size(), QSize(811, 654));
    EXPECT_EQ(listed(), (QStringList{S("培训安排"), S("年初会议")}));
    EXPECT_TRUE(subject()->hasFocus());
    EXPECT_EQ(subject()->text(), S("培训安排"));
    EXPECT_EQ(subject()->toolTip(), S("输入事件主题"));
    EXPECT_EQ(child<QPlainTextEdit>(window, "DBMemo1")->toolTip(), S("输入事件内容"));
    EXPECT_EQ(child<QToolButton>(window, "SpeedButton8")->toolTip(), S("保存所进行的操作"));
    DataGrid *grid = window->grid();
    EXPECT_FALSE(grid->rowNumbersVisible());
    EXPECT_TRUE(grid->isReadOnly());
    EXPECT_EQ(grid->frozenColumns(), 1);
    EXPECT_EQ(grid->footerText(1), S("2"));
    EXPECT_EQ(grid->columnWidth(1), 80);
    EXPECT_EQ(grid->columnWidth(2), 200);
    // No title sort.
    EXPECT_FALSE(grid->view()->horizontalHeader()->sectionsClickable());
    QStringList captions;
    for (QToolButton *b : child<QWidget>(window, "Panel1")->findChildren<QToolButton *>())
        captions << b->text();
    EXPECT_EQ(captions, (QStringList{S("添加事件"), S("修改信息"), S("删除事件"), S("事件查询"), S("全部事件"), S("报表打印"),
                                     S("导出数据"), S("保存事件"), S("取消保存"), S("关闭窗口")}));
}

TEST_P(NotesTest, AddingDatesTheNoteTodayAndTheSaveChecksTheSubject)
{
    insertNote(S("2026-01-05"), S("年初会议"));
    show();
    click(window, "SpeedButton1");
    EXPECT_EQ(window->notes().state(), RecordSet::State::Insert);
    EXPECT_EQ(child<QLineEdit>(window, "DBEdit2")->text(), S("2026-03-02"));
    EXPECT_TRUE(subject()->hasFocus());

    // While a note is typed, 添加事件 and 修改信息 do nothing.
    typeInto(subject(), S("   "));
    click(window, "SpeedButton1");
    click(window, "SpeedButton2");
    EXPECT_EQ(window->notes().state(), RecordSet::State::Insert);
    EXPECT_EQ(window->notes().recordCount(), 2);

    // A subject of blanks and a click into the list: refused, the focus back.
    QTableView *view = window->grid()->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 1)).center());
    EXPECT_EQ(script.texts(), QStringList{S("主题必须填写！")});
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_TRUE(subject()->hasFocus());
    EXPECT_EQ(window->notes().state(), RecordSet::State::Insert);
    EXPECT_EQ(noteRows().size(), 1);

    // A date that is no date: the record set's words, nothing written.
    script.clear();
    typeInto(subject(), S("部门例会"));
    typeInto(child<QLineEdit>(window, "DBEdit2"), S("2026-02-30"));
    click(window, "SpeedButton8");
    EXPECT_EQ(script.texts(), QStringList{S("【日期】不是正确的日期！")});
    EXPECT_EQ(noteRows().size(), 1);
    EXPECT_EQ(window->notes().state(), RecordSet::State::Insert);

    script.clear();
    typeInto(child<QLineEdit>(window, "DBEdit2"), S("2026-03-02"));
    typeText(child<QPlainTextEdit>(window, "DBMemo1"), S("周一上午"));
    click(window, "SpeedButton8");
    EXPECT_EQ(script.texts(), QStringList{S("保存成功！")});
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(noteRows(), (QStringList{S("2026-01-05|年初会议|<null>"), S("2026-03-02|部门例会|周一上午")}));

    // 修改信息 edits the current note; the focus moving into the list saves it.
    script.clear();
    click(window, "SpeedButton2");
    EXPECT_EQ(window->notes().state(), RecordSet::State::Edit);
    typeInto(subject(), S("部门周会"));
    view->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(script.texts(), QStringList{S("保存成功！")});
    EXPECT_EQ(noteRows().last(), S("2026-03-02|部门周会|周一上午"));
}

// On an empty list, typing starts a note of today: 保存事件 stores what was
// typed, every character of it.
TEST_P(NotesTest, TypingOnAnEmptyListStartsANoteThatTheSaveStores)
{
    show();
    ASSERT_EQ(window->notes().recordCount(), 0);
    typeInto(subject(), S("部门例会"));
    EXPECT_EQ(subject()->text(), S("部门例会"));
    EXPECT_EQ(window->notes().state(), RecordSet::State::Insert);
    EXPECT_EQ(child<QLineEdit>(window, "DBEdit2")->text(), S("2026-03-02"));
    typeText(child<QPlainTextEdit>(window, "DBMemo1"), S("周一上午"));
    click(window, "SpeedButton8");
    EXPECT_EQ(script.texts(), QStringList{S("保存成功！")});
    EXPECT_EQ(noteRows(), QStringList{S("2026-03-02|部门例会|周一上午")});
}

TEST_P(NotesTest, CancellingActionsDropTheNoteBeingTypedWithoutAsking)
{
    insertNote(S("2026-01-05"), S("年初会议"));
    show();
    click(window, "SpeedButton1");
    typeInto(subject(), S("未保存"));
    window->close();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(noteRows(), QStringList{S("2026-01-05|年初会议|<null>")});

    // Typing starts an edit that 取消保存 and 导出数据 drop.
    show();
    typeInto(subject(), S("改了"));
    EXPECT_EQ(window->notes().state(), RecordSet::State::Edit);
    click(window, "SpeedButton9");
    EXPECT_EQ(subject()->text(), S("年初会议"));
    typeInto(subject(), S("又改了"));
    click(window, "SpeedButton7");
    EXPECT_FALSE(window->notes().isEditing());
    child<QMenu>(window, "PopupMenu5")->hide();
    EXPECT_EQ(noteRows(), QStringList{S("2026-01-05|年初会议|<null>")});

    // 删除事件: a pending note cancelled, then the question; No keeps it.
    click(window, "SpeedButton1");
    click(window, "SpeedButton3");
    EXPECT_EQ(script.last().text, S("是否确定删除事件？"));
    EXPECT_EQ(script.last().caption, S("删除确认"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(window->notes().recordCount(), 1);
    script.answer(Prompt::Answer::Yes);
    click(window, "SpeedButton3");
    EXPECT_TRUE(noteRows().isEmpty());
    // An empty list: nothing is asked.
    script.clear();
    click(window, "SpeedButton3");
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(NotesTest, TheQueryReopensTheNotesUnderTheOperatorsConditions)
{
    insertNote(S("2026-01-05"), S("年初会议"));
    insertNote(S("2026-02-10"), S("培训安排"));
    insertNote(S("2026-02-20"), S("O'Neil来访"));
    insertNote(S("2026-02-25"), S("会议纪要"));
    show();
    answerQueries([](TfrmfindZp &zp) {
        BuilderInput::textCondition(&zp, "主题", "模糊匹配", S("会议"));
        BuilderInput::pick(&zp, "ComboBox11", S("日期"));
        child<QAbstractButton>(&zp, "SpeedButton6")->click();
    });
    click(window, "SpeedButton1");
    click(window, "SpeedButton4");
    EXPECT_EQ(queryTitle, S("日常记事_高级查询"));
    EXPECT_EQ(listed(), (QStringList{S("年初会议"), S("会议纪要")}));
    EXPECT_EQ(noteRows().size(), 4) << "the pending note was dropped";

    answerQueries([](TfrmfindZp &zp) { BuilderInput::textCondition(&zp, "主题", "=", S("O'Neil来访")); });
    click(window, "SpeedButton4");
    EXPECT_EQ(listed(), QStringList{S("O'Neil来访")});
    click(window, "SpeedButton5");
    EXPECT_EQ(listed().size(), 4);

    // A cancelled query changes nothing.
    RecordServices::current().fieldQuery = [](const QueryFields &, const QString &) -> std::optional<S> { return {}; };
    click(window, "SpeedButton4");
    EXPECT_EQ(listed().size(), 4);
    // The grammar refuses what is no condition.
    EXPECT_THROW(cond::bareCondition(S("[主题]='a'; delete from [记事]"), cond::conditionOptions(Notes::queryFields().all())),
                 expr::ExprError);
}

TEST_P(NotesTest, PrintingOffersTheReportAndItsDesign)
{
    insertNote(S("2026-01-05"), S("年初会议"));
    QStringList printed;
    RecordServices::current().printReport = [&](RecordSet &rows, const S &name, const DataGrid *, const S &) {
        printed << S("print %1:%2").arg(name).arg(rows.recordCount());
    };
    RecordServices::current().designReport = [&](RecordSet &rows, const S &name, const DataGrid *, const S &) {
        printed << S("design %1:%2").arg(name).arg(rows.recordCount());
    };
    show();
    click(window, "SpeedButton1");
    auto *menu = child<QMenu>(window, "PopupMenu1");
    menu->findChild<QAction *>(S("N1"))->trigger();
    EXPECT_FALSE(window->notes().isEditing());
    menu->findChild<QAction *>(S("N2"))->trigger();
    EXPECT_EQ(printed, (QStringList{S("print jishi:1"), S("design jishi:1")}));
}

} // namespace
