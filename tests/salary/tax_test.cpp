// The income-tax set-up as an operator keeps it: the brackets TfrmSetSds with
// their dialog TfrmAddSds, and the threshold dialog TfrmSetSdsQ, opened from
// the salary page's registry.
#include "setup_fixture.h"

#include "frame/records/codetableeditor.h"
#include "frame/shell/navigatorpanel.h"
#include "platform/ui/datagrid.h"
#include "salary/setup/taxthreshold.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Drives the income-tax windows against the real tables and compares what the dialogs say with
// what is stored. Bracket tests first reduce 个人所得税 to two known rows, then open the list, whose
// item dialog adds and changes brackets through the list's record set. Threshold tests work on the
// single value 起征额 in 系统信息. Handlers for a dialog are set up before the action that opens it,
// because they run while it is on the screen.
class TaxSetup : public SalarySetup {
protected:
    CodeTableEditor *list() { return open<CodeTableEditor>("TfrmSetSds"); }
    TaxThresholdDialog *threshold() { return windows->as<TaxThresholdDialog>(u"TfrmSetSdsQ"_s); }
    // Finds the dialog's input by the column it edits. The cast gives null when that box is not a
    // line edit.
    static QLineEdit *line(CodeItemDialog *d, const char *column) { return qobject_cast<QLineEdit *>(d->box(QString::fromUtf8(column))); }
    // Each bracket becomes one text in level order, for example 2|1500|4500|2.5|105, so a single
    // comparison covers the values and the number of rows.
    QStringList brackets()
    {
        return tableRows(db(), u"个人所得税"_s, {u"级数"_s, u"起始金额"_s, u"结束金额"_s, u"税率"_s, u"速扣"_s},
                         u"order by [级数]"_s);
    }
    void insertBracket(int level, double from, double to, double rate, double deduction)
    {
        db().exec(u"insert into [个人所得税] ([级数],[起始金额],[结束金额],[税率],[速扣]) values (?,?,?,?,?)"_s,
                  {level, from, to, rate, deduction});
    }
    // Level 2 goes in before level 1, so a list that merely kept the order of entry would show
    // them the wrong way round. Deleting first removes whatever brackets the table already had.
    void onlyTwoBrackets()
    {
        db().exec(u"delete from [个人所得税]"_s);
        insertBracket(2, 1500, 4500, 2.5, 105);
        insertBracket(1, 0, 1500, 3, 0);
    }
    QVariant storedThreshold() { return db().scalar(u"select [起征额] from [系统信息]"_s); }
};
KORVAN_ENGINES(TaxSetup);

TEST_P(TaxSetup, TheListShowsTheBracketsInLevelOrder)
{
    // Comes before list(), since the grid reads its rows when the window is shown.
    onlyTwoBrackets();
    CodeTableEditor *e = list();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), u"个人所得税设置"_s);
    DataGrid *grid = e->grid();
    const QStringList titles{u"级数"_s, u"起始金额"_s, u"结束金额"_s, u"税率"_s, u"速扣"_s};
    const int widths[] = {50, 100, 100, 50, 80};
    for (int c = 0; c < titles.size(); ++c) {
        // Titles, widths and cell texts count columns from 1, while columns() is a plain list from
        // 0, so columns().at(0) below is the 级数 column. Rows count from 0.
        EXPECT_EQ(grid->columnTitle(c + 1), titles.at(c));
        EXPECT_EQ(grid->columnWidth(c + 1), widths[c]);
    }
    EXPECT_EQ(grid->columns().at(0).color, QColor(0xFD, 0xF7, 0xC6));
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->cellText(0, 1), u"1"_s);
    EXPECT_EQ(grid->cellText(1, 1), u"2"_s);
    EXPECT_EQ(grid->cellText(1, 2), u"￥1,500.00"_s);
    EXPECT_EQ(grid->cellText(1, 3), u"￥4,500.00"_s);
    // The rate is kept as a percentage and not as a fraction: 2.5 in the table is shown as 2.5%.
    EXPECT_EQ(grid->cellText(1, 4), u"2.5%"_s);
    EXPECT_EQ(grid->cellText(1, 5), u"￥105.00"_s);
    const QStringList buttons{u"添加"_s, u"修改"_s, u"删除"_s, u"设置起征额"_s, u"关闭窗口"_s};
    // Paired by position with the captions above; SpeedButton5 stands before SpeedButton4 because
    // 设置起征额 comes before 关闭窗口.
    const char *names[] = {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton5", "SpeedButton4"};
    for (int i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(e->findChild<QAbstractButton *>(QString::fromLatin1(names[i]))->text(), buttons.at(i));

    // Every showing reads the rows again.
    e->hide();
    // Added behind the hidden window's back, so the third row can only appear if showing reads the
    // table again.
    insertBracket(3, 4500, 9000, 10, 555);
    e->show();
    EXPECT_EQ(grid->model()->rowCount(), 3);
}

// 添加 as a table of what the operator types and what the dialog says.
TEST_P(TaxSetup, TheDialogAddsBracketsAndRefusesWhatCannotBeSaved)
{
    onlyTwoBrackets();
    CodeTableEditor *e = list();
    CodeItemDialog *dialog = e->itemDialog();
    // One attempt at adding a bracket. 结束金额 and 速扣 are not typed and keep the zeros of the new
    // row.
    struct Case {
        const char *level;
        const char *rate;
        const char *from;
        const char *message;
        const char *focus; // empty: the dialog closed
    };
    // The rate 0 is refused like a blank one, yet 0.0 is accepted and stored as 0, so the check
    // goes by the text and not by the number. The saving case stands last: once level 3 exists,
    // the earlier cases using it would meet the duplicate check.
    const Case cases[] = {
        {"  ", "3", "0", "请输入级数！", "级数"},
        {"3", " ", "0", "请输入税率！", "税率"},
        {"3", "0", "0", "请输入税率！", "税率"},
        {"x", "3", "0", "【级数】必须输入数字！", "级数"},
        {"3", "1.2.3", "0", "【税率】必须输入数字！", "税率"},
        {"3", "3", "1.2.3", "【起始金额】必须输入数字！", "起始金额"},
        {"2", "3", "0", "级数已经存在！", "级数"},
        {"3", "0.0", "4500", "操作成功！", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        script.clear();
        // Filled in through whenShown() and read after the click: true when the dialog was still
        // open once the steps had run.
        bool stillOpen = false;
        whenShown(
            dialog,
            [&] {
                EXPECT_EQ(dialog->objectName(), u"TfrmAddSds"_s);
                EXPECT_EQ(dialog->windowTitle(), u"添加所得税"_s);
                EXPECT_EQ(dialog->focusWidget(), dialog->box(u"级数"_s));
                // A new row starts with zeros in its amounts, also after an attempt that was
                // refused before it.
                for (const char *amount : {"起始金额", "结束金额", "税率", "速扣"})
                    EXPECT_EQ(e->recordSet().value(QString::fromUtf8(amount)).toDouble(), 0.0) << amount;
                typeInto(line(dialog, "级数"), QString::fromUtf8(c.level));
                typeInto(line(dialog, "税率"), QString::fromUtf8(c.rate));
                typeInto(line(dialog, "起始金额"), QString::fromUtf8(c.from));
                click(dialog, "BitBtn1");
                if (*c.focus) {
                    EXPECT_EQ(dialog->focusWidget(), dialog->box(QString::fromUtf8(c.focus)));
                    EXPECT_EQ(e->recordSet().state(), RecordSet::State::Insert) << "the row stays pending";
                }
                // The refused level comes back selected, so that typing a new one replaces it.
                if (QString::fromUtf8(c.message) == u"级数已经存在！"_s) {
                    EXPECT_EQ(line(dialog, "级数")->selectedText(), u"2"_s);
                }
            },
            &stillOpen);
        click(e, "SpeedButton1");
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(script.last().icon, *c.focus ? Prompt::Icon::Exclamation : Prompt::Icon::Information);
        EXPECT_EQ(stillOpen, *c.focus != 0);
    }
    // Seven refusals leave no trace; only the last case adds a row. Its upper bound 0 is below its
    // start 4500, because that box was never filled in.
    EXPECT_EQ(brackets(), (QStringList{u"1|0|1500|3|0"_s, u"2|1500|4500|2.5|105"_s, u"3|4500|0|0|0"_s}));
    EXPECT_EQ(e->grid()->cellText(2, 4), u"0.0%"_s);
}

// 修改 and the double-click edit the current row; nothing checks that the
// bounds are ordered.
TEST_P(TaxSetup, ModifyingChangesTheCurrentBracketAsTyped)
{
    onlyTwoBrackets();
    CodeTableEditor *e = list();
    CodeItemDialog *dialog = e->itemDialog();
    struct Case {
        const char *button; // empty: a double-click on the second row
        const char *to;
        const char *row;
    };
    // The cases build on each other: the first lowers the upper bound to 1000, below the start of
    // 1500, and the second raises the same row to 6000. The other columns have to stay as they
    // were.
    const Case cases[] = {{"SpeedButton2", "1000", "2|1500|1000|2.5|105"}, {"", "6000", "2|1500|6000|2.5|105"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to);
        script.clear();
        // Shows that the button or the double-click really opened the dialog; otherwise the checks
        // in the handler would be skipped unnoticed.
        bool driven = false;
        whenShown(dialog, [&] {
            EXPECT_EQ(dialog->windowTitle(), u"修改所得税"_s);
            EXPECT_EQ(line(dialog, "级数")->text(), u"2"_s);
            typeInto(line(dialog, "结束金额"), QString::fromUtf8(c.to));
            click(dialog, "BitBtn1");
            driven = true;
        });
        // The double-click is only an emitted signal, with no mouse press to move the current
        // record, so the record is chosen here. Its argument 1 is the second row, counted from 0.
        e->recordSet().locate(u"级数"_s, 2);
        if (*c.button)
            click(e, c.button);
        else
            Q_EMIT e->grid()->rowDoubleClicked(1);
        ASSERT_TRUE(driven);
        EXPECT_EQ(script.texts(), QStringList{u"操作成功！"_s});
        EXPECT_EQ(brackets(), (QStringList{u"1|0|1500|3|0"_s, QString::fromUtf8(c.row)}));
    }
}

TEST_P(TaxSetup, DeletingAsksAndTakesOnlyTheCurrentBracket)
{
    onlyTwoBrackets();
    CodeTableEditor *e = list();
    e->recordSet().locate(u"级数"_s, 1);
    script.answer(Prompt::Answer::No);
    click(e, "SpeedButton3");
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, u"是否确定删除当前记录？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    // Answering No keeps both rows and the current record, so the second click below deletes level
    // 1 without locating it again.
    EXPECT_EQ(brackets().size(), 2);

    script.answer(Prompt::Answer::Yes);
    click(e, "SpeedButton3");
    EXPECT_EQ(brackets(), QStringList{u"2|1500|4500|2.5|105"_s});
    EXPECT_EQ(e->grid()->model()->rowCount(), 1);
}

// The threshold dialog as a table of what stands in [系统信息], what the
// operator does and what is stored.
TEST_P(TaxSetup, TheThresholdIsShownCheckedAndStored)
{
    TaxThresholdDialog *d = threshold();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), u"所得税起征额设置"_s);
    EXPECT_EQ(child<QLabel>(d, "Label1")->text(), u"输入所得税起征额："_s);
    // Typed text passes the edit key by key, and unwanted characters are dropped on the way;
    // pasted text arrives from the clipboard as a whole and can bring in something like 1.2.3.
    enum class Input { Typed, Pasted };
    struct Case {
        bool startNull;
        const char *shown;
        Input how;
        const char *input;
        const char *message; // empty: the dialog is closed by 取消
        const char *stored;
    };
    // Each case starts from what the one before it stored, so the order counts: Null shows as 0,
    // 3500 survives the empty input, 500 survives both the refused paste and the cancelled 4800.5.
    const Case cases[] = {
        {true, "0", Input::Typed, "3500", "保存成功！", "3500"},
        {false, "3500", Input::Typed, "", "请输入起征额！", "3500"},
        {false, "3500", Input::Typed, "a5b0,x0 ", "保存成功！", "500"},
        {false, "500", Input::Pasted, "1.2.3", "【起征额】必须输入数字！", "500"},
        {false, "500", Input::Typed, "4800.5", "", "500"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        if (c.startNull)
            db().exec(u"update [系统信息] set [起征额]=null"_s);
        script.clear();
        bool stillOpen = false;
        whenShown(
            d,
            [&] {
                // The edit shows the stored value at each opening, not the text left from the
                // previous attempt.
                EXPECT_EQ(d->edit()->text(), QString::fromUtf8(c.shown));
                if (c.how == Input::Typed) {
                    typeInto(d->edit(), QString::fromUtf8(c.input));
                } else {
                    QApplication::clipboard()->setText(QString::fromUtf8(c.input));
                    // Selects the old value so that the paste replaces it; otherwise 1.2.3 would
                    // be added to the 500 already there.
                    d->edit()->selectAll();
                    d->edit()->paste();
                }
                click(d, *c.message ? "BitBtn1" : "BitBtn2");
            },
            &stillOpen);
        d->exec();
        // Only a message other than the success text keeps the dialog open; saving and 取消 both
        // close it.
        const bool refused = *c.message && QString::fromUtf8(c.message) != u"保存成功！"_s;
        EXPECT_EQ(stillOpen, refused);
        EXPECT_EQ(script.texts(), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        // Compared as numbers, so the form in which an engine returns the column, such as 500 or
        // 500.00, makes no difference.
        EXPECT_EQ(storedThreshold().toDouble(), QString::fromUtf8(c.stored).toDouble());
    }
    // Letters never reach the edit: "a5b0,x0 " was typed as 500.
    EXPECT_EQ(taxThresholdText(db()), u"500"_s);
}

// 设置起征额 of the list and the salary page's two entries open their windows.
TEST_P(TaxSetup, TheListAndThePageOpenTheWindows)
{
    CodeTableEditor *e = list();
    TaxThresholdDialog *d = threshold();
    bool shown = false;
    whenShown(d, [&] { shown = true; });
    click(e, "SpeedButton5");
    EXPECT_TRUE(shown);
    // The page's entry below opens this same window, so it has to be hidden first for that showing
    // to count as a new one.
    e->hide();

    // Grants the operator's right before the page is fetched and its entries are clicked, since
    // both clicks are expected to end in OpenOutcome::Shown.
    dm.op.rightGzSet = true;
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunGzSet"_s);
    ASSERT_NE(page, nullptr);
    auto *bracketList = windows->as<CodeTableEditor>(u"TfrmSetSds"_s);
    // The handler is empty because the outcome returned by clickEntry() is what this part checks.
    whenShown(bracketList, [] {});
    EXPECT_EQ(page->clickEntry(u"Image2"_s), OpenOutcome::Shown);
    whenShown(d, [] {});
    EXPECT_EQ(page->clickEntry(u"Image3"_s), OpenOutcome::Shown);
}

} // namespace
