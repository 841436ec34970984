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

using namespace Qt::StringLiterals;

namespace {

// Drives the notes window through its real widgets and checks each step from up to three sides:
// the state of the window's record set, the prompts collected in script, and the rows stored in
// the table. Tests that need notes write them straight into the database before show(), which
// makes the window list them. listed() gives the window's view of the notes and noteRows() the
// table's, so a note still being typed shows up in the first but not in the second.
class NotesTest : public AssistantTest {
protected:
    void prepare() override
    {
        // The base part has to run first, because the next line already uses windows.
        AssistantTest::prepare();
        window = windows->as<TfrmJiShi>(u"TfrmJiShi"_s);
        ASSERT_NE(window, nullptr);
    }
    // Goes past the window straight into the table, so call it before show(). Without a text, a
    // null QString is bound and the column is stored as Null, which noteRows() shows as <null>.
    void insertNote(const QString &date, const QString &subject, const QString &text = {})
    {
        db().exec(u"insert into [记事] ([日期],[主题],[内容]) values (?,?,?)"_s, {date, subject, text});
    }
    void show() { showActive(window); }
    QLineEdit *subject() { return child<QLineEdit>(window, "DBEdit1"); }
    // Reads the table itself, one string a row with the cells joined by |, as in
    // 2026-01-05|年初会议|<null>. The order is that of [sid], not the newest-first order of the
    // window.
    QStringList noteRows() { return tableRows(db(), u"记事"_s, {u"日期"_s, u"主题"_s, u"内容"_s}, u"order by [sid]"_s); }
    QStringList listed()
    {
        QStringList out;
        // Walks the record set and not the grid. A note being inserted counts as a record here
        // before it is saved.
        for (int row = 0; row < window->notes().recordCount(); ++row)
            out << window->notes().valueAt(row, u"主题"_s).toString();
        return out;
    }

    TfrmJiShi *window = nullptr;
};
KORVAN_ENGINES(NotesTest);

TEST_P(NotesTest, ShowingListsEveryNoteNewestFirstInTheWindowsLayout)
{
    // The older note goes in first, so the expected newest-first list cannot come from the order
    // of insertion.
    insertNote(u"2026-01-05"_s, u"年初会议"_s);
    insertNote(u"2026-02-10"_s, u"培训安排"_s);
    show();
    EXPECT_EQ(window->windowTitle(), u"日常记事"_s);
    EXPECT_EQ(window->size(), QSize(811, 654));
    EXPECT_EQ(listed(), (QStringList{u"培训安排"_s, u"年初会议"_s}));
    EXPECT_TRUE(subject()->hasFocus());
    // After showing, the first listed note is the current one, so the box holds the newest
    // subject.
    EXPECT_EQ(subject()->text(), u"培训安排"_s);
    EXPECT_EQ(subject()->toolTip(), u"输入事件主题"_s);
    EXPECT_EQ(child<QPlainTextEdit>(window, "DBMemo1")->toolTip(), u"输入事件内容"_s);
    EXPECT_EQ(child<QToolButton>(window, "SpeedButton8")->toolTip(), u"保存所进行的操作"_s);
    DataGrid *grid = window->grid();
    EXPECT_FALSE(grid->rowNumbersVisible());
    EXPECT_TRUE(grid->isReadOnly());
    EXPECT_EQ(grid->frozenColumns(), 1);
    EXPECT_EQ(grid->footerText(1), u"2"_s);
    EXPECT_EQ(grid->columnWidth(1), 80);
    EXPECT_EQ(grid->columnWidth(2), 200);
    // No title sort.
    EXPECT_FALSE(grid->view()->horizontalHeader()->sectionsClickable());
    QStringList captions;
    // findChildren follows the object tree, so the captions are compared in the order of the child
    // objects, not by their place on screen.
    for (QToolButton *b : child<QWidget>(window, "Panel1")->findChildren<QToolButton *>())
        captions << b->text();
    EXPECT_EQ(captions, (QStringList{u"添加事件"_s, u"修改信息"_s, u"删除事件"_s, u"事件查询"_s, u"全部事件"_s, u"报表打印"_s,
                                     u"导出数据"_s, u"保存事件"_s, u"取消保存"_s, u"关闭窗口"_s}));
}

TEST_P(NotesTest, AddingDatesTheNoteTodayAndTheSaveChecksTheSubject)
{
    insertNote(u"2026-01-05"_s, u"年初会议"_s);
    show();
    click(window, "SpeedButton1");
    EXPECT_EQ(window->notes().state(), RecordSet::State::Insert);
    // The date is a literal: the test depends on the fixture's today being 2026-03-02.
    EXPECT_EQ(child<QLineEdit>(window, "DBEdit2")->text(), u"2026-03-02"_s);
    EXPECT_TRUE(subject()->hasFocus());

    // While a note is typed, 添加事件 and 修改信息 do nothing.
    typeInto(subject(), u"   "_s);
    click(window, "SpeedButton1");
    click(window, "SpeedButton2");
    EXPECT_EQ(window->notes().state(), RecordSet::State::Insert);
    // One stored note plus the one being typed; a second insert would make it 3.
    EXPECT_EQ(window->notes().recordCount(), 2);

    // A subject of blanks and a click into the list: refused, the focus back.
    QTableView *view = window->grid()->view();
    // The click goes to the viewport, which is the widget that takes an item view's mouse events,
    // and visualRect gives its coordinates.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 1)).center());
    EXPECT_EQ(script.texts(), QStringList{u"主题必须填写！"_s});
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_TRUE(subject()->hasFocus());
    EXPECT_EQ(window->notes().state(), RecordSet::State::Insert);
    EXPECT_EQ(noteRows().size(), 1);

    // A date that is no date: the record set's words, nothing written.
    script.clear();
    // With a real subject the save gets past the subject check, so the refusal that follows comes
    // from the date. 30 February is well formed but not in the calendar.
    typeInto(subject(), u"部门例会"_s);
    typeInto(child<QLineEdit>(window, "DBEdit2"), u"2026-02-30"_s);
    click(window, "SpeedButton8");
    EXPECT_EQ(script.texts(), QStringList{u"【日期】不是正确的日期！"_s});
    EXPECT_EQ(noteRows().size(), 1);
    EXPECT_EQ(window->notes().state(), RecordSet::State::Insert);

    // texts() is compared as a whole list, so earlier prompts must be cleared before the next
    // expectation. The refused note is still in Insert with its subject, and only the date needs
    // correcting.
    script.clear();
    typeInto(child<QLineEdit>(window, "DBEdit2"), u"2026-03-02"_s);
    typeText(child<QPlainTextEdit>(window, "DBMemo1"), u"周一上午"_s);
    click(window, "SpeedButton8");
    EXPECT_EQ(script.texts(), QStringList{u"保存成功！"_s});
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(noteRows(), (QStringList{u"2026-01-05|年初会议|<null>"_s, u"2026-03-02|部门例会|周一上午"_s}));

    // 修改信息 edits the current note; the focus moving into the list saves it.
    script.clear();
    // The note just saved is still the current one, so the edit lands in the last row of
    // noteRows().
    click(window, "SpeedButton2");
    EXPECT_EQ(window->notes().state(), RecordSet::State::Edit);
    typeInto(subject(), u"部门周会"_s);
    // Only the focus moves, without a click on a cell: losing the focus to the list is enough to
    // save.
    view->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(script.texts(), QStringList{u"保存成功！"_s});
    EXPECT_EQ(noteRows().last(), u"2026-03-02|部门周会|周一上午"_s);
}

// On an empty list, typing starts a note of today: 保存事件 stores what was
// typed, every character of it.
TEST_P(NotesTest, TypingOnAnEmptyListStartsANoteThatTheSaveStores)
{
    show();
    // The list must really be empty: with a current note, typing would start an Edit instead of an
    // Insert.
    ASSERT_EQ(window->notes().recordCount(), 0);
    typeInto(subject(), u"部门例会"_s);
    // Starting the note also fills in the date box; what was typed in the subject has to survive
    // that.
    EXPECT_EQ(subject()->text(), u"部门例会"_s);
    EXPECT_EQ(window->notes().state(), RecordSet::State::Insert);
    EXPECT_EQ(child<QLineEdit>(window, "DBEdit2")->text(), u"2026-03-02"_s);
    typeText(child<QPlainTextEdit>(window, "DBMemo1"), u"周一上午"_s);
    click(window, "SpeedButton8");
    EXPECT_EQ(script.texts(), QStringList{u"保存成功！"_s});
    EXPECT_EQ(noteRows(), QStringList{u"2026-03-02|部门例会|周一上午"_s});
}

TEST_P(NotesTest, CancellingActionsDropTheNoteBeingTypedWithoutAsking)
{
    insertNote(u"2026-01-05"_s, u"年初会议"_s);
    show();
    click(window, "SpeedButton1");
    typeInto(subject(), u"未保存"_s);
    window->close();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(noteRows(), QStringList{u"2026-01-05|年初会议|<null>"_s});

    // Typing starts an edit that 取消保存 and 导出数据 drop.
    show();
    typeInto(subject(), u"改了"_s);
    EXPECT_EQ(window->notes().state(), RecordSet::State::Edit);
    click(window, "SpeedButton9");
    // Cancelling brings the stored subject back into the box, not just the record set out of Edit.
    EXPECT_EQ(subject()->text(), u"年初会议"_s);
    typeInto(subject(), u"又改了"_s);
    click(window, "SpeedButton7");
    EXPECT_FALSE(window->notes().isEditing());
    // An open popup menu grabs the mouse, so it is hidden before the next buttons are clicked.
    child<QMenu>(window, "PopupMenu5")->hide();
    EXPECT_EQ(noteRows(), QStringList{u"2026-01-05|年初会议|<null>"_s});

    // 删除事件: a pending note cancelled, then the question; No keeps it.
    click(window, "SpeedButton1");
    click(window, "SpeedButton3");
    EXPECT_EQ(script.last().text, u"是否确定删除事件？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    // The pending note is gone and the stored one kept: 2 records became 1, where a deletion would
    // leave 0.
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
    insertNote(u"2026-01-05"_s, u"年初会议"_s);
    insertNote(u"2026-02-10"_s, u"培训安排"_s);
    insertNote(u"2026-02-20"_s, u"O'Neil来访"_s);
    insertNote(u"2026-02-25"_s, u"会议纪要"_s);
    show();
    // The answer is registered before the click that opens the query, since it runs while that
    // window is up.
    answerQueries([](TfrmfindZp &zp) {
        BuilderInput::textCondition(&zp, "主题", "模糊匹配", u"会议"_s);
        BuilderInput::pick(&zp, "ComboBox11", u"日期"_s);
        child<QAbstractButton>(&zp, "SpeedButton6")->click();
    });
    click(window, "SpeedButton1");
    click(window, "SpeedButton4");
    EXPECT_EQ(queryTitle, u"日常记事_高级查询"_s);
    // Two of the four subjects contain 会议. They come oldest first, 01-05 before 02-25, the reverse
    // of the usual list, because the query picked 日期.
    EXPECT_EQ(listed(), (QStringList{u"年初会议"_s, u"会议纪要"_s}));
    EXPECT_EQ(noteRows().size(), 4) << "the pending note was dropped";

    // The apostrophe must reach the condition as part of the value; it matches exactly one note.
    answerQueries([](TfrmfindZp &zp) { BuilderInput::textCondition(&zp, "主题", "=", u"O'Neil来访"_s); });
    click(window, "SpeedButton4");
    EXPECT_EQ(listed(), QStringList{u"O'Neil来访"_s});
    // 全部事件 drops the condition: the list grows from 1 back to 4.
    click(window, "SpeedButton5");
    EXPECT_EQ(listed().size(), 4);

    // A cancelled query changes nothing.
    RecordServices::current().fieldQuery = [](const QueryFields &, const QString &) -> std::optional<QString> { return {}; };
    // The empty optional stands for a cancelled query, as distinct from a returned condition.
    click(window, "SpeedButton4");
    EXPECT_EQ(listed().size(), 4);
    // The grammar refuses what is no condition.
    EXPECT_THROW(cond::bareCondition(u"[主题]='a'; delete from [记事]"_s, cond::conditionOptions(Notes::queryFields().all())),
                 expr::ExprError);
}

TEST_P(NotesTest, PrintingOffersTheReportAndItsDesign)
{
    insertNote(u"2026-01-05"_s, u"年初会议"_s);
    QStringList printed;
    RecordServices::current().printReport = [&](RecordSet &rows, const QString &name, const DataGrid *, const QString &) {
        // Name and row count are recorded together, so a pending note handed to the report would
        // show as jishi:2.
        printed << u"print %1:%2"_s.arg(name).arg(rows.recordCount());
    };
    RecordServices::current().designReport = [&](RecordSet &rows, const QString &name, const DataGrid *, const QString &) {
        printed << u"design %1:%2"_s.arg(name).arg(rows.recordCount());
    };
    show();
    // Starts a note on purpose: printing has to drop it first, which leaves the 1 stored row.
    click(window, "SpeedButton1");
    auto *menu = child<QMenu>(window, "PopupMenu1");
    // The action is triggered directly, so the menu need not be opened.
    menu->findChild<QAction *>(u"N1"_s)->trigger();
    EXPECT_FALSE(window->notes().isEditing());
    menu->findChild<QAction *>(u"N2"_s)->trigger();
    EXPECT_EQ(printed, (QStringList{u"print jishi:1"_s, u"design jishi:1"_s}));
}

} // namespace
