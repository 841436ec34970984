// The archive interface editor as an operator uses it: the bulk buttons, the
// closing checks, the refused new rows and pending edits, and the archive
// grid taking the edited table when the editor closes.
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/refusal.h"

#include "archive/renshiJm.h"
#include "archive/renshiJmDlg.h"
#include "archive/renshiManDlg.h"
#include "archive/renshiNavigator.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// One stored row of [人事档案界面].
struct InterfaceRow {
    // The members stand in the column order of the select in stored(), which fills them by
    // position; a member moved or added here needs the query and the append changed with it.
    QString column;
    QString title;
    int order = 0;
    int width = 0;
    bool shown = false;
    bool query = false;
    // Compares all six members, so comparing two lists from stored() checks each listed column of
    // each row, and the row order as well.
    bool operator==(const InterfaceRow &) const = default;
};

// The tests act through the editor window and then read the table with their own queries, which
// tells a change that is merely pending in the grid from one that has been stored.
class RenshiJmTest : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        registerFrameWindows(*windows);
        registerArchivePages(*windows);
    }
    void TearDown() override
    {
        // The registry was built on dm, so the windows go before the base class tears its part
        // down.
        windows.reset();
        DataModuleTest::TearDown();
    }

    // Returns the editor without showing it, for the test where the archive's own button has to
    // open it; the other tests go through shownEditor().
    TfrmRenshiJm *editor() { return windows->as<TfrmRenshiJm>(u"TfrmRenshiJm"_s); }
    TfrmRenshiJm *shownEditor()
    {
        TfrmRenshiJm *e = editor();
        e->show();
        return e;
    }

    // Every stored row by [编号].
    QList<InterfaceRow> stored()
    {
        // The order by [编号] gives rows a fixed place whatever their 顺序号, so after.at(0) in the
        // invert test is the row with [编号] 1.
        const Rows rows = db().query(
            u"select [列名],[标题名],[顺序号],[宽度],[是否显示],[查询依据] from [人事档案界面] order by [编号]"_s);
        QList<InterfaceRow> out;
        for (const QVariantList &r : rows.data)
            out.append({r.at(0).toString(), r.at(1).toString(), r.at(2).toInt(), r.at(3).toInt(), r.at(4).toBool(),
                        r.at(5).toBool()});
        return out;
    }
    InterfaceRow storedRow(const QString &column)
    {
        for (const InterfaceRow &r : stored()) {
            if (r.column == column)
                return r;
        }
        // A missing column name fails the test without stopping it; the caller goes on with an
        // empty row.
        ADD_FAILURE() << column.toStdString();
        return {};
    }
    qsizetype shownRows()
    {
        // Counts stored flags, not grid cells, so a hide that is still pending in the editor
        // leaves the number unchanged.
        const QList<InterfaceRow> rows = stored();
        return std::count_if(rows.cbegin(), rows.cend(), [](const InterfaceRow &r) { return r.shown; });
    }
    // Exactly the rows [编号] <= n shown.
    void showFirst(int n)
    {
        // Clearing every flag first makes the result independent of what an earlier round left: n
        // = 3 shows [编号] 1 to 3, and n = 0 shows none.
        db().exec(u"update [人事档案界面] set [是否显示]=?"_s, {false});
        db().exec(u"update [人事档案界面] set [是否显示]=? where [编号]<=?"_s, {true, n});
    }
    // The grid row of a [人事档案界面] column name.
    int gridRow(TfrmRenshiJm *e, const QString &column)
    {
        // The grid follows 顺序号, so a row number is looked up by name rather than taken from [编号].
        // The record index found here is also used as the model row.
        for (int r = 0; r < e->ADOQuery1().recordCount(); ++r) {
            if (e->ADOQuery1().valueAt(r, u"列名"_s).toString() == column)
                return r;
        }
        ADD_FAILURE() << column.toStdString();
        return -1;
    }
    // Types `text` into a cell as an operator does and confirms it with Enter.
    void typeIntoCell(TfrmRenshiJm *e, int row, const QString &field, const QString &text)
    {
        QTableView *view = e->grid()->view();
        const QModelIndex cell = e->grid()->model()->index(row, e->grid()->columnOf(field));
        view->setCurrentIndex(cell);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F2);
        QLineEdit *line = nullptr;
        // The view may still own line edits of cells edited before, so only a visible one counts
        // as the editor that F2 has just opened.
        for (QLineEdit *candidate : view->findChildren<QLineEdit *>()) {
            if (candidate->isVisible())
                line = candidate;
        }
        // Inside a helper ASSERT_NE returns from the helper alone; the calling test continues,
        // with the failure recorded.
        ASSERT_NE(line, nullptr);
        // With the old text selected, typing replaces it instead of adding to it.
        line->selectAll();
        typeText(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        // The view takes the typed text from its editor once events are handled.
        QApplication::processEvents();
        // processEvents() does not carry out deferred deletions, so they are sent explicitly;
        // otherwise a closed cell editor could linger among the view's children until the next
        // call.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void moveToRow(TfrmRenshiJm *e, int row)
    {
        // Column 1 is the read-only 列名, so the move changes the current row without landing in an
        // editable cell. Leaving an edited row this way makes the record set try to store it.
        e->grid()->view()->setCurrentIndex(e->grid()->model()->index(row, 1));
    }

    std::unique_ptr<WindowRegistry> windows;
};

KORVAN_ENGINES(RenshiJmTest);

TEST_P(RenshiJmTest, HideAllThenCloseIsRefusedUntilThreeRowsAreShownAgain)
{
    // The way back to a closable window: 全显示 or 反选.
    for (const char *back : {"SpeedButton1", "SpeedButton4"}) {
        SCOPED_TRACE(back);
        ScriptedPrompt script;
        TfrmRenshiJm *e = shownEditor();
        click(e, "SpeedButton2");
        for (const InterfaceRow &r : stored()) {
            EXPECT_FALSE(r.shown) << r.column.toStdString();
            EXPECT_FALSE(r.query) << r.column.toStdString();
        }
        e->close();
        EXPECT_TRUE(e->isVisible());
        ASSERT_EQ(script.texts(), QStringList{u"列至少要有3行显示！"_s});
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(e->ADOQuery1().recordCount(), 97);

        // After hiding all, every flag is false, so inverting gives the same 97 shown rows as
        // showing all. The second round therefore starts from a fully shown table too.
        click(e, back);
        EXPECT_EQ(shownRows(), 97);
        e->close();
        EXPECT_FALSE(e->isVisible());
        // Still the one prompt from the refused close: the second close asked and reported
        // nothing.
        EXPECT_EQ(script.shown().size(), 1);
    }
}

TEST_P(RenshiJmTest, ThreeShownRowsCloseAndTwoDoNot)
{
    // The limit lies between 2 and 3; 0 and 4 check either side of it.
    const struct {
        int shown;
        bool closes;
    } cases[] = {{3, true}, {2, false}, {0, false}, {4, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        showFirst(c.shown);
        ScriptedPrompt script;
        TfrmRenshiJm *e = shownEditor();
        e->close();
        EXPECT_EQ(e->isVisible(), !c.closes);
        EXPECT_EQ(script.texts(), c.closes ? QStringList() : QStringList{u"列至少要有3行显示！"_s});
        EXPECT_EQ(shownRows(), c.shown);
        // hide() does not pass through the closing check, so it also puts away a window whose
        // close was refused, and the next round can show it afresh.
        e->hide();
    }
}

TEST_P(RenshiJmTest, RestoreDefaultsResetsOnlyTheTitles)
{
    db().exec(u"update [人事档案界面] set [标题名]=?,[宽度]=?,[是否显示]=? where [编号]<=?"_s,
              {u"O'Neil的列"_s, 150, false, 5});
    // 200 sorts after the other 96 rows, which is why 姓名 is expected at the zero-based grid row 96
    // below.
    db().exec(u"update [人事档案界面] set [顺序号]=?,[查询依据]=? where [编号]=?"_s, {200, false, 2});
    // Taken after the changes above, with the titles alone put back, so the altered widths, order
    // and flags must survive the button. The apostrophe in the old title also passes through the
    // update.
    QList<InterfaceRow> expected = stored();
    for (InterfaceRow &r : expected)
        r.title = r.column;

    TfrmRenshiJm *e = shownEditor();
    click(e, "SpeedButton3");
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(e->ADOQuery1().state(), RecordSet::State::Browse);
    const int name = gridRow(e, u"姓名"_s);
    EXPECT_EQ(e->grid()->cellText(name, e->grid()->columnOf(u"标题名"_s)), u"姓名"_s);
    // 姓名 was moved to the end by its 顺序号.
    EXPECT_EQ(name, 96);
}

TEST_P(RenshiJmTest, InvertTurnsEachFlagOnItsOwn)
{
    // Rows 1 to 3 get the pairs shown/query true/false, false/true and false/false; row 4 keeps
    // true/true. Together they cover all four combinations, so flipping both flags from a single
    // one would be caught.
    db().exec(u"update [人事档案界面] set [是否显示]=?,[查询依据]=? where [编号]=?"_s, {true, false, 1});
    db().exec(u"update [人事档案界面] set [是否显示]=?,[查询依据]=? where [编号]=?"_s, {false, true, 2});
    db().exec(u"update [人事档案界面] set [是否显示]=?,[查询依据]=? where [编号]=?"_s, {false, false, 3});
    QList<InterfaceRow> expected = stored();
    for (InterfaceRow &r : expected) {
        r.shown = !r.shown;
        r.query = !r.query;
    }

    TfrmRenshiJm *e = shownEditor();
    click(e, "SpeedButton4");
    const QList<InterfaceRow> after = stored();
    EXPECT_EQ(after, expected);
    // Stops the test before at(3) could reach past the end of a shorter list.
    ASSERT_GE(after.size(), 4);
    EXPECT_EQ(std::pair(after.at(0).shown, after.at(0).query), std::pair(false, true));
    EXPECT_EQ(std::pair(after.at(1).shown, after.at(1).query), std::pair(true, false));
    EXPECT_EQ(std::pair(after.at(2).shown, after.at(2).query), std::pair(true, true));
    EXPECT_EQ(std::pair(after.at(3).shown, after.at(3).query), std::pair(false, false));
    // The grid shows the stored flags as the list's words.
    const int shownColumn = e->grid()->columnOf(u"是否显示"_s);
    EXPECT_EQ(e->grid()->cellText(gridRow(e, u"编号"_s), shownColumn), u"否"_s);
    EXPECT_EQ(e->grid()->cellText(gridRow(e, u"姓名"_s), shownColumn), u"是"_s);
}

TEST_P(RenshiJmTest, ARefusedBulkChangeStoresNoRow)
{
    const QList<InterfaceRow> before = stored();
    // Only the update of [编号] 50 is refused, in the middle of the 97 rows. Finding every row
    // unchanged afterwards shows that the bulk change is stored whole or not at all.
    DbRefusal refusal(db(), u"人事档案界面"_s, u"update"_s, u"new.\"编号\"=50"_s,
                      u"界面表只读"_s);
    ScriptedPrompt script;
    TfrmRenshiJm *e = shownEditor();
    click(e, "SpeedButton2");
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.last().text.contains(u"界面表只读"_s));
    EXPECT_EQ(script.last().caption, u"错误"_s);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(e->ADOQuery1().state(), RecordSet::State::Browse);
    // The editor's own records must fall back as well, not just the table: the first row still
    // reads as shown.
    EXPECT_TRUE(e->ADOQuery1().valueAt(0, u"是否显示"_s).toBool());

    refusal.lift();
    click(e, "SpeedButton2");
    EXPECT_EQ(shownRows(), 0);
}

TEST_P(RenshiJmTest, MovingPastTheLastRowAddsNoRow)
{
    ASSERT_EQ(db().scalar(u"select count(*) from [人事档案界面]"_s).toInt(), 97);
    TfrmRenshiJm *e = shownEditor();
    QTableView *view = e->grid()->view();
    // Rows count from 0, so 96 is the last of 97 and the Down key has nowhere to go.
    moveToRow(e, 96);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(e->ADOQuery1().recordCount(), 97);

    // A row entered however it comes goes again at once.
    e->ADOQuery1().append();
    EXPECT_EQ(e->ADOQuery1().state(), RecordSet::State::Browse);
    EXPECT_EQ(e->ADOQuery1().recordCount(), 97);
    EXPECT_EQ(e->grid()->model()->rowCount(), 97);
    ScriptedPrompt script;
    e->close();
    EXPECT_FALSE(e->isVisible());
    // The row that was dropped leaves nothing pending, so closing brings no question about saving.
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(db().scalar(u"select count(*) from [人事档案界面]"_s).toInt(), 97);
}

TEST_P(RenshiJmTest, APendingTitleIsStoredOrDiscardedByTheAnswer)
{
    const struct {
        Prompt::Answer answer;
        const char *title;
    } cases[] = {{Prompt::Answer::No, "姓名"}, {Prompt::Answer::Yes, "员工姓名"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        ScriptedPrompt script;
        // The answer is set before the window closes, because the question comes up inside
        // close().
        script.answer(c.answer);
        TfrmRenshiJm *e = shownEditor();
        typeIntoCell(e, gridRow(e, u"姓名"_s), u"标题名"_s, u"员工姓名"_s);
        ASSERT_EQ(e->ADOQuery1().state(), RecordSet::State::Edit);
        // The typed title is in the editor's record set only; the table keeps the old one until
        // the question is answered.
        EXPECT_EQ(storedRow(u"姓名"_s).title, u"姓名"_s);
        e->close();
        EXPECT_FALSE(e->isVisible());
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, u"数据已经修改，是否保存所做的修改？"_s);
        EXPECT_EQ(script.last().caption, u"确认"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
        EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
        EXPECT_EQ(storedRow(u"姓名"_s).title, QString::fromUtf8(c.title));
        // The Yes round stores the new title, so it is set back and no round leaves its result
        // behind.
        db().exec(u"update [人事档案界面] set [标题名]=? where [列名]=?"_s,
                  {u"姓名"_s, u"姓名"_s});
    }
}

TEST_P(RenshiJmTest, APendingHideAnsweredNoIsNotCounted)
{
    // Three rows shown; hiding one and discarding it leaves three stored.
    showFirst(3);
    ScriptedPrompt script;
    script.answer(Prompt::Answer::No);
    TfrmRenshiJm *e = shownEditor();
    const QModelIndex cell = e->grid()->model()->index(gridRow(e, u"编号"_s), e->grid()->columnOf(u"是否显示"_s));
    ASSERT_TRUE(e->grid()->model()->setData(cell, u"否"_s, Qt::EditRole));
    e->close();
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(script.texts(), QStringList{u"数据已经修改，是否保存所做的修改？"_s});
    EXPECT_EQ(shownRows(), 3);

    // Answered Yes, the hidden row is stored and the count refuses.
    script.clear();
    script.answer(Prompt::Answer::Yes);
    e = shownEditor();
    ASSERT_TRUE(e->grid()->model()->setData(cell, u"否"_s, Qt::EditRole));
    e->close();
    EXPECT_TRUE(e->isVisible());
    // The order matters: the answer is carried out first and the count then reads the stored rows,
    // 3 - 1 = 2, which is below the limit.
    EXPECT_EQ(script.texts(), (QStringList{u"数据已经修改，是否保存所做的修改？"_s, u"列至少要有3行显示！"_s}));
    // The refused close does not undo the save; the hidden row stays stored.
    EXPECT_EQ(shownRows(), 2);
}

TEST_P(RenshiJmTest, ARefusedValueKeepsTheRowPending)
{
    ScriptedPrompt script;
    TfrmRenshiJm *e = shownEditor();
    const int row = gridRow(e, u"姓名"_s);
    typeIntoCell(e, row, u"顺序号"_s, u"abc"_s);
    // Leaving the row tries to store it, and abc is no value for the numeric 顺序号.
    moveToRow(e, row + 1);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.last().text.contains(u"顺序号"_s));
    EXPECT_EQ(e->ADOQuery1().state(), RecordSet::State::Edit);
    // recNo() counts from 1 while row counts from 0, so row + 1 is the same record: the refusal
    // kept the cursor where it was.
    EXPECT_EQ(e->ADOQuery1().recNo(), row + 1);

    script.answer(Prompt::Answer::No);
    e->close();
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(script.shown().at(1).text, u"数据已经修改，是否保存所做的修改？"_s);
    EXPECT_EQ(storedRow(u"姓名"_s).order, 2);
}

TEST_P(RenshiJmTest, TheGridColumnsAndTheirEditing)
{
    TfrmRenshiJm *e = shownEditor();
    EXPECT_EQ(e->windowTitle(), u"人事档案_界面控制"_s);
    DataGrid *g = e->grid();
    const QStringList titles = {u"列名"_s, u"标题名"_s, u"顺序号"_s,
                                u"宽度"_s, u"是否显示"_s, u"查询依据"_s};
    const int widths[] = {110, 150, 60, 60, 70, 70};
    // Data columns start at 1 in the grid, hence the c - 1 into the two lists.
    for (int c = 1; c <= titles.size(); ++c) {
        EXPECT_EQ(g->columnTitle(c), titles.at(c - 1));
        EXPECT_EQ(g->columnWidth(c), widths[c - 1]);
    }
    const QModelIndex name = g->model()->index(0, 1);
    EXPECT_FALSE(g->model()->flags(name) & Qt::ItemIsEditable);
    EXPECT_EQ(g->cellBackground(0, 1), winColor(13106424));
    EXPECT_TRUE(g->model()->flags(g->model()->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_EQ(g->model()->pickListOf(4), RenshiJm::widthChoices());
    // 28 entries from 30 to 300 fit steps of 10: (300 - 30) / 10 + 1 = 28.
    EXPECT_EQ(RenshiJm::widthChoices().size(), 28);
    EXPECT_EQ(RenshiJm::widthChoices().first(), u"30"_s);
    EXPECT_EQ(RenshiJm::widthChoices().last(), u"300"_s);
    EXPECT_EQ(g->model()->pickListOf(5), (QStringList{u"是"_s, u"否"_s}));
    EXPECT_TRUE(g->model()->flags(g->model()->index(0, 6)) & Qt::ItemIsUserCheckable);
}

TEST_P(RenshiJmTest, ARetitledNameShowsInTheArchiveGridAtOnce)
{
    // 自定界面 of the archive is the settings page's, for an operator who may change settings.
    dm.op.rightSysSet = true;
    auto *archive = windows->as<TfrmRenShiMan>(u"TfrmRenShiMan"_s);
    archive->show();
    TfrmRenshiJm *e = editor();
    bool stillOpen = true;
    // The steps are handed over before the button is clicked, since the editor opens during
    // click() and has to be worked and closed from inside that call.
    whenShown(
        e,
        [&] {
            const int row = gridRow(e, u"姓名"_s);
            typeIntoCell(e, row, u"标题名"_s, u"员工姓名"_s);
            // Moving off the row stores the title, so close() finds nothing pending and no answer
            // has to be scripted.
            moveToRow(e, row + 1);
            e->close();
        },
        &stillOpen);
    QToolButton *button = child<QToolButton>(archive, "SpeedButton5");
    EXPECT_EQ(button->text(), u"自定界面"_s);
    EXPECT_EQ(button->toolTip(), u"设置列标题名、显示宽度、是否显示、是否作为查询依据"_s);
    button->click();
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(storedRow(u"姓名"_s).title, u"员工姓名"_s);
    DataGrid *grid = archive->grid();
    // columnOf() takes the field name, which stays 姓名 while the title above the column changes.
    EXPECT_EQ(grid->columnTitle(grid->columnOf(u"姓名"_s)), u"员工姓名"_s);
    EXPECT_EQ(child<QLabel>(archive, "Label2")->text(), u"员工姓名："_s);
}

} // namespace
