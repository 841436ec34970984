// The salary items as an operator keeps them: the window TfrmSetGzztXm with
// the sets, the current set's items and the current item's formulas, and the
// item dialog TfrmAddgzXm in its continue variant.
#include "support/shippedkinds.h"
#include "setup_fixture.h"

#include "frame/shell/navigatorpanel.h"
#include "platform/ui/datagrid.h"
#include "salary/setup/salaryformulaeditor.h"
#include "salary/setup/salaryitems.h"
#include "salary/setup/salarysets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Adds to SalarySetup what the item tests share: opening the window, reading a set's items back
// from the database and reaching boxes by column name. The dialog tests arm whenShown first and
// then make the click that opens the dialog; the code after the click relies on the dialog having
// been driven and closed by then, so swapping the two would leave the dialog undriven.
class SalaryItems : public SalarySetup {
protected:
    // The cast type and the registered name have to belong together.
    SalaryItemsWindow *window() { return open<SalaryItemsWindow>("TfrmSetGzztXm"); }
    // Reads the table and not the grid, so the expectations cover what was really saved. A row
    // comes back as its five columns joined by "|", for example "1|基本工资|2|70|无", and the rows
    // stand in 序号 order whatever the order of insertion.
    QStringList items(const QString &set)
    {
        return tableRows(db(), u"工资帐套项目"_s, {u"序号"_s, u"工资项目"_s, u"小数位数"_s, u"显示宽度"_s, u"系统接口"_s},
                         u"where [工资帐套]=? order by [序号]"_s, {set});
    }
    // The cast gives null when the column's box is another kind of widget, and callers use the
    // result unchecked. Ask here for text columns such as 序号, 工资项目 and 显示宽度, and use combo for
    // 小数位数, 系统接口 and 所得税接口.
    static QLineEdit *line(CodeItemDialog *d, const char *column) { return qobject_cast<QLineEdit *>(d->box(QString::fromUtf8(column))); }
    static QComboBox *combo(CodeItemDialog *d, const char *column) { return qobject_cast<QComboBox *>(d->box(QString::fromUtf8(column))); }
    // The label must exist below w, as the found pointer is used at once.
    static QString label(QWidget *w, const char *name) { return w->findChild<QLabel *>(QString::fromLatin1(name))->text(); }
    // Rows are counted from 0 here, while the tests count the data columns from 1: column 3 of the
    // item grid is the item's name.
    static QStringList column(DataGrid *grid, int col)
    {
        QStringList cells;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            cells << grid->cellText(r, col);
        return cells;
    }
};
KORVAN_ENGINES(SalaryItems);

// Follows the chain from set to items to formulas: moving the current record of one level must
// refill the levels below it and their labels.
TEST_P(SalaryItems, TheWindowFollowsTheCurrentSetAndItem)
{
    // The apostrophe would end an SQL literal early, so the queries filtered by this set's name
    // work only if the name is passed as a value or escaped.
    insertSet(u"王's班组"_s);
    insertSet(u"管理人员"_s);
    // 序号 2 goes in before 序号 1, so that insertion order and 序号 order differ and the grid check
    // below can tell them apart.
    insertItem(u"王's班组"_s, 2, u"奖金"_s);
    const qint64 basic = insertItem(u"王's班组"_s, 1, u"基本工资"_s);
    insertFormula(basic, u"100"_s);
    insertFormula(basic, u"200"_s);
    SalaryItemsWindow *w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"设置工资帐套项目"_s);
    EXPECT_EQ(w->setGrid()->columnTitle(1), u"帐套名称"_s);
    // The footer holds the number of sets, two here.
    EXPECT_EQ(w->setGrid()->footerText(1), u"2"_s);
    EXPECT_EQ(label(w, "Label1"), u"王's班组"_s);
    DataGrid *items = w->itemGrid();
    EXPECT_EQ(column(items, 3), (QStringList{u"基本工资"_s, u"奖金"_s})) << "in 序号 order";
    EXPECT_EQ(items->footerText(1), u"合计"_s);
    EXPECT_EQ(items->footerText(3), u"2"_s);
    // The widths of data columns 1 to 7; index c of the array belongs to column c + 1.
    const int widths[] = {80, 50, 120, 80, 60, 60, 60};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(items->columnWidth(c + 1), widths[c]) << c;
    EXPECT_EQ(label(w, "Label2"), u"基本工资"_s);
    EXPECT_EQ(w->formulaGrid()->columnWidth(1), 400);
    EXPECT_EQ(w->formulaGrid()->columnWidth(2), 200);
    EXPECT_EQ(column(w->formulaGrid(), 1), (QStringList{u"100"_s, u"200"_s})) << "in key order";

    // Record numbers count from 1, so this is 奖金. It has no formulas, and the two of 基本工资 must
    // leave the grid.
    w->items().setRecNo(2);
    EXPECT_EQ(label(w, "Label2"), u"奖金"_s);
    EXPECT_EQ(w->formulaGrid()->model()->rowCount(), 0);

    // The second set has no items, which empties the item grid and the item label.
    w->sets().setRecNo(2);
    EXPECT_EQ(label(w, "Label1"), u"管理人员"_s);
    EXPECT_EQ(items->model()->rowCount(), 0);
    EXPECT_EQ(label(w, "Label2"), QString());
    // With no current item the formula records are closed, not merely empty as they are for an
    // item without formulas.
    EXPECT_FALSE(w->formulas().isOpen());
}

// Without a set every button refuses; with a set but no item the item and
// formula buttons do nothing.
TEST_P(SalaryItems, ButtonsNeedASetAndAnItem)
{
    SalaryItemsWindow *w = window();
    // In the other tests SpeedButton1 opens the dialog for a new item, SpeedButton3 deletes the
    // item, SpeedButton5 and SpeedButton6 open the formula editor and SpeedButton7 deletes a
    // formula.
    const char *buttons[] = {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton5", "SpeedButton6", "SpeedButton7"};
    for (const char *b : buttons) {
        SCOPED_TRACE(b);
        // The comparison below is with the whole list of messages, so those of the previous button
        // have to go first.
        script.clear();
        click(w, b);
        ASSERT_EQ(script.texts(), QStringList{u"请先建立工资帐套！"_s});
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    }
    // The set is written straight to the database, which the open window does not notice; hiding
    // and showing it makes it read the sets again.
    w->hide();
    insertSet(u"管理人员"_s);
    w->show();
    script.clear();
    // SpeedButton1 is left out because a set is enough for it: it would open the item dialog.
    for (const char *b : {"SpeedButton2", "SpeedButton3", "SpeedButton5", "SpeedButton6", "SpeedButton7"})
        click(w, b);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_FALSE(w->itemDialog()->isVisible());
}

TEST_P(SalaryItems, ANewItemHoldsTheDefaultsAndOffersTheInterfaces)
{
    // The offered interfaces are compared as a complete list below, so 保险类型 may hold just the two
    // types inserted here.
    clearShippedKinds(db());
    for (const char *type : {"养老保险", "医疗保险"})
        db().exec(u"insert into [保险类型] ([保险类型]) values (?)"_s, {QString::fromUtf8(type)});
    insertSet(u"王's班组"_s);
    insertItem(u"王's班组"_s, 2, u"奖金"_s);
    insertItem(u"王's班组"_s, 1, u"基本工资"_s);
    SalaryItemsWindow *w = window();
    CodeItemDialog *dialog = w->itemDialog();
    // Set as the last step of the callback. If the dialog did not show, or an ASSERT in the lambda
    // returned early, the expectations would be skipped in silence; the check after the click
    // turns that into a failure.
    bool driven = false;
    whenShown(dialog, [&] {
        EXPECT_EQ(dialog->windowTitle(), u"添加工资项目"_s);
        // The set holds 1 and 2, and one above the largest is 3.
        EXPECT_EQ(line(dialog, "序号")->text(), u"3"_s) << "the next number of the set";
        EXPECT_EQ(line(dialog, "工资帐套")->text(), u"王's班组"_s);
        EXPECT_TRUE(line(dialog, "工资帐套")->isReadOnly());
        EXPECT_EQ(combo(dialog, "小数位数")->currentText(), u"2"_s);
        EXPECT_EQ(line(dialog, "显示宽度")->text(), u"70"_s);
        EXPECT_EQ(combo(dialog, "系统接口")->currentText(), u"无"_s);
        EXPECT_TRUE(qobject_cast<QCheckBox *>(dialog->box(u"是否显示"_s))->isChecked());
        QStringList offered;
        for (int i = 0; i < combo(dialog, "系统接口")->count(); ++i)
            offered << combo(dialog, "系统接口")->itemText(i);
        // The order counts as well: eight fixed entries from 无 to 考核分值, then the types read from
        // 保险类型, then ten more fixed entries from 个人所得税 on.
        const char *expected[] = {"无", "基本工资", "计件工资", "计时工资", "提成工资", "奖励金额", "惩罚金额", "考核分值",
                                  "养老保险", "医疗保险", "个人所得税", "当月实际天数", "工作日天数不含周日",
                                  "工作日天数不含周六", "工作日天数不含周六日", "工作日天数含周六日", "试用期天数不含周日",
                                  "试用期天数不含周六", "试用期天数不含周六日", "试用期天数含周六日"};
        QStringList wanted;
        for (const char *e : expected)
            wanted << QString::fromUtf8(e);
        EXPECT_EQ(offered, wanted);
        // The box is hidden while 系统接口 is 无 but is filled already with the set's items. 基本工资 comes
        // first although it was inserted second, so the list follows 序号.
        QComboBox *tax = combo(dialog, "所得税接口");
        EXPECT_FALSE(tax->isVisible());
        ASSERT_EQ(tax->count(), 2);
        EXPECT_EQ(tax->itemText(0), u"基本工资"_s);
        EXPECT_EQ(dialog->focusWidget(), dialog->box(u"序号"_s));
        driven = true;
    });
    click(w, "SpeedButton1");
    ASSERT_TRUE(driven);
    // The callback neither saves nor cancels, so the pending insert has to be dropped by the
    // closing itself, leaving the two items of the start.
    EXPECT_EQ(w->items().state(), RecordSet::State::Browse) << "closing gave the row up";
    EXPECT_EQ(items(u"王's班组"_s).size(), 2);
}

// The dialog's checks in their order, each with its box focused and the row
// pending, then 保存继续's fresh row; names and numbers of another set pass.
TEST_P(SalaryItems, TheItemDialogChecksInItsOrderAndContinues)
{
    insertSet(u"王's班组"_s);
    insertSet(u"管理人员"_s);
    insertItem(u"王's班组"_s, 1, u"基本工资"_s);
    // Number and name that the last case saves into the other set, which shows that both need to
    // be unique within one set only.
    insertItem(u"管理人员"_s, 7, u"加班费"_s);
    SalaryItemsWindow *w = window();
    CodeItemDialog *dialog = w->itemDialog();
    // One attempt to save: what is typed into the five boxes, the button pressed and the outcome.
    // The texts are UTF-8 and are converted where they are used.
    struct Case {
        const char *button; // BitBtn1 保存继续, BitBtn3 保存退出
        const char *number;
        const char *name;
        const char *decimals;
        const char *source;
        const char *width;
        const char *message; // empty: saved
        const char *focus;
    };
    // Missing values come first, then texts that are no numbers, then the limit of 序号, then
    // duplicates. A lone blank counts as missing, and " 基本工资 " is a duplicate because the name is
    // trimmed. At the limit 61 is refused and 60 is saved; 0 is saved too. An empty 系统接口 under
    // BitBtn3 gets a longer message than a blank one under BitBtn1.
    const Case cases[] = {
        {"BitBtn1", "", "奖金", "2", "无", "70", "序号必须填写！", "序号"},
        {"BitBtn1", "5", " ", "2", "无", "70", "工资项目必须填写！", "工资项目"},
        {"BitBtn1", "5", "奖金", " ", "无", "70", "请选择小数位数！", "小数位数"},
        {"BitBtn1", "5", "奖金", "2", " ", "70", "请选择系统接口！", "系统接口"},
        {"BitBtn3", "5", "奖金", "2", "", "70", "请选择系统接口！或者选择无", "系统接口"},
        {"BitBtn1", "3x", "奖金", "2", "无", "70", "【序号】必须输入数字！", "序号"},
        {"BitBtn1", "5", "奖金", "2x", "无", "70", "【小数位数】必须输入数字！", "小数位数"},
        {"BitBtn1", "5", "奖金", "2", "无", "7x", "【显示宽度】必须输入数字！", "显示宽度"},
        {"BitBtn1", "61", "奖金", "2", "无", "70", "序号不能大于60！", "序号"},
        {"BitBtn1", "1", "奖金", "2", "无", "70", "该序号已经存在！", "序号"},
        {"BitBtn1", "5", "基本工资", "2", "无", "70", "该工资项目已经存在！", "工资项目"},
        {"BitBtn3", "5", " 基本工资 ", "2", "无", "70", "该工资项目已经存在！", "工资项目"},
        {"BitBtn1", "60", "奖金", "2", "无", "70", "", ""},
        {"BitBtn1", "0", "王's补贴", "9", "养老保险", "70", "", ""},
        {"BitBtn1", "7", "加班费", "2", "无", "70", "", ""},
    };
    bool driven = false;
    whenShown(dialog, [&] {
        for (const Case &c : cases) {
            // One operand has to be a std::string, since two plain char pointers cannot be added.
            SCOPED_TRACE(c.number + std::string("/") + c.message);
            // All five boxes are filled anew for each case, because a refused case leaves its
            // texts in the pending row and a saved one brings the defaults back.
            typeInto(line(dialog, "序号"), QString::fromUtf8(c.number));
            typeInto(line(dialog, "工资项目"), QString::fromUtf8(c.name));
            // The text is set directly because values such as "2x" are not among the entries of
            // the list.
            combo(dialog, "小数位数")->setEditText(QString::fromUtf8(c.decimals));
            combo(dialog, "系统接口")->setEditText(QString::fromUtf8(c.source));
            typeInto(line(dialog, "显示宽度"), QString::fromUtf8(c.width));
            script.clear();
            click(dialog, c.button);
            // Tests the first character: an empty message marks a case that saves.
            if (*c.message) {
                EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.message)});
                EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
                EXPECT_EQ(dialog->focusWidget(), dialog->box(QString::fromUtf8(c.focus)));
                EXPECT_EQ(w->items().state(), RecordSet::State::Insert) << "the row stays pending";
                EXPECT_TRUE(dialog->isVisible());
                continue;
            }
            EXPECT_TRUE(script.texts().isEmpty()) << "no word on success";
            // A fresh row with the defaults and the set, the focus on 序号;
            // with 60 taken the number proposed is the lowest free one.
            EXPECT_EQ(w->items().state(), RecordSet::State::Insert);
            // 2 is right after each of the three saves: the set then holds 1 and 60, next 0, 1 and
            // 60, and last 0, 1, 7 and 60. As 60 is taken each time, the lowest free number from 1
            // up is proposed.
            EXPECT_EQ(line(dialog, "序号")->text(), u"2"_s);
            EXPECT_EQ(line(dialog, "工资帐套")->text(), u"王's班组"_s);
            EXPECT_EQ(combo(dialog, "小数位数")->currentText(), u"2"_s);
            EXPECT_EQ(line(dialog, "显示宽度")->text(), u"70"_s);
            EXPECT_EQ(combo(dialog, "系统接口")->currentText(), u"无"_s);
            EXPECT_FALSE(combo(dialog, "所得税接口")->isVisible());
            EXPECT_EQ(dialog->focusWidget(), dialog->box(u"序号"_s));
        }
        // The last save left a fresh row pending; BitBtn2 gives it up, so it must be absent from
        // the table below.
        click(dialog, "BitBtn2");
        driven = true;
    });
    click(w, "SpeedButton1");
    ASSERT_TRUE(driven);
    EXPECT_FALSE(dialog->isVisible());
    // The three saved cases and the item of the start, in 序号 order. The refused attempts left no
    // row.
    EXPECT_EQ(items(u"王's班组"_s), (QStringList{u"0|王's补贴|9|70|养老保险"_s, u"1|基本工资|2|70|无"_s, u"7|加班费|2|70|无"_s,
                                                 u"60|奖金|2|70|无"_s}));
    // The other set still has its one item, although the same number and name were saved next
    // door.
    EXPECT_EQ(items(u"管理人员"_s), QStringList{u"7|加班费|2|70|无"_s});
}

// 添加项目 proposes the next 序号 of the current set: one above the largest,
// the lowest free one once 60 is taken, none when all sixty are; another
// set's numbers do not count, and a proposal the operator keeps is saved.
TEST_P(SalaryItems, ANewItemIsProposedTheNextNumber)
{
    insertSet(u"王's班组"_s);
    insertSet(u"管理人员"_s);
    // Would show up at once if it were counted: the empty set of the first case would then be
    // offered 31 and not 1.
    insertItem(u"管理人员"_s, 30, u"加班费"_s);
    struct Case {
        QList<int> numbers; // the set's items
        const char *proposed;
    };
    QList<int> all;
    for (int n = 1; n <= 60; ++n)
        all << n;
    // 2, 1 and 5 give 6, so the gap at 3 is not used while a number above the largest is left. 59
    // gives 60, the last one allowed. 1 and 60 give 2, the lowest free one. 0 gives 1, and a full
    // set gives an empty box.
    const Case cases[] = {{{}, "1"}, {{2, 1, 5}, "6"}, {{59}, "60"}, {{1, 60}, "2"}, {{0}, "1"}, {all, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.proposed);
        // Only this set is emptied between the cases; the 30 of the other one stays in place
        // throughout.
        db().exec(u"delete from [工资帐套项目] where [工资帐套]=?"_s, {u"王's班组"_s});
        for (int n : c.numbers)
            insertItem(u"王's班组"_s, n, u"项目"_s + QString::number(n));
        // Opened again in each round, after the hide at the end of the previous one, so that it
        // reads the rows just written behind its back.
        SalaryItemsWindow *w = window();
        CodeItemDialog *dialog = w->itemDialog();
        // Differs from the empty text that the full set expects, so a dialog that did not open
        // cannot pass for an empty proposal.
        QString shown = u"(not shown)"_s;
        whenShown(dialog, [&] {
            shown = line(dialog, "序号")->text();
            click(dialog, "BitBtn2");
        });
        click(w, "SpeedButton1");
        EXPECT_EQ(shown, QString::fromUtf8(c.proposed));
        w->hide();
    }
    // Kept as proposed and saved.
    db().exec(u"delete from [工资帐套项目] where [工资帐套]=?"_s, {u"王's班组"_s});
    // 4 is the largest number, so 5 is proposed. The callback types just the name, and the saved
    // row gets 5, 2, 70 and 无 from the defaults.
    insertItem(u"王's班组"_s, 4, u"基本工资"_s);
    SalaryItemsWindow *w = window();
    CodeItemDialog *dialog = w->itemDialog();
    whenShown(dialog, [&] {
        typeInto(line(dialog, "工资项目"), u"奖金"_s);
        click(dialog, "BitBtn3");
    });
    click(w, "SpeedButton1");
    EXPECT_EQ(items(u"王's班组"_s), (QStringList{u"4|基本工资|2|70|无"_s, u"5|奖金|2|70|无"_s}));
}

// Changing an item looks its 序号 and name up only when they changed (the
// name trimmed).
TEST_P(SalaryItems, EditingAnItemChecksOnlyWhatChanged)
{
    insertSet(u"王's班组"_s);
    insertItem(u"王's班组"_s, 1, u"基本工资"_s);
    insertItem(u"王's班组"_s, 2, u"奖金"_s);
    SalaryItemsWindow *w = window();
    CodeItemDialog *dialog = w->itemDialog();
    struct Case {
        const char *number;
        const char *name;
        const char *message; // empty: saved
    };
    // The item being changed is 1|基本工资. Number 2 and the name 奖金 belong to the other item, with or
    // without the trailing blank. In the last case " 1" is still the item's own number, so it is
    // no duplicate and is stored as 1.
    const Case cases[] = {{"2", "基本工资", "该序号已经存在！"},
                          {"1", "奖金", "该工资项目已经存在！"},
                          {"1", "奖金 ", "该工资项目已经存在！"},
                          {" 1", "基本工资", ""}};
    bool driven = false;
    whenShown(dialog, [&] {
        EXPECT_EQ(dialog->windowTitle(), u"修改工资项目"_s);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.message);
            typeInto(line(dialog, "序号"), QString::fromUtf8(c.number));
            typeInto(line(dialog, "工资项目"), QString::fromUtf8(c.name));
            // Typed in each round but saved only in the last, so the final table has 90 for item 1
            // and still 70 for item 2.
            typeInto(line(dialog, "显示宽度"), u"90"_s);
            script.clear();
            click(dialog, "BitBtn3");
            if (*c.message)
                EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.message)});
            else
                EXPECT_TRUE(script.texts().isEmpty());
        }
        driven = true;
    });
    // Emits the grid's signal directly in place of a mouse double-click. The item that opens is
    // the current one, 序号 1, as the saved row shows.
    Q_EMIT w->itemGrid()->rowDoubleClicked(1);
    ASSERT_TRUE(driven);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(items(u"王's班组"_s), (QStringList{u"1|基本工资|2|90|无"_s, u"2|奖金|2|70|无"_s}));
}

TEST_P(SalaryItems, DeletingItemsAndFormulas)
{
    insertSet(u"王's班组"_s);
    const qint64 basic = insertItem(u"王's班组"_s, 1, u"基本工资"_s);
    const qint64 bonus = insertItem(u"王's班组"_s, 2, u"奖金"_s);
    insertFormula(basic, u"100"_s);
    insertFormula(basic, u"200"_s);
    insertFormula(bonus, u"300"_s);
    insertMemberAndSalary(u"王's班组"_s, u"001"_s);
    // A stored salary value that must outlive the deletion of formulas and of the item; it is read
    // again after both.
    db().exec(u"update [工资管理] set [工资1]=5"_s);
    // Reads the table afresh at each call, in key order. The list kept in before is therefore 100
    // and 200 of 基本工资, then 300 of 奖金, and the checks below pick from it by position.
    auto formulas = [&] { return tableRows(db(), u"工资计算公式"_s, {u"gsid"_s, u"计算公式"_s}, u"order by [sid]"_s); };
    const QStringList before = formulas();
    SalaryItemsWindow *w = window();

    // 添加公式, 修改公式 and the double-click open the formula editor over a
    // new or the current formula row; its 取消 gives the row up.
    script.clear();
    // Fetched before it is opened, since whenShown needs the window to arm.
    auto *editor = windows->as<SalaryFormulaEditor>(u"TfrmGongZigs"_s);
    ASSERT_NE(editor, nullptr);
    QStringList shownTexts;
    // Opens the editor with the given button, notes the formula text it starts with and cancels.
    // The double-click below has no button name and repeats these steps by hand.
    const auto cancelIn = [&](const char *button) {
        whenShown(editor, [&] {
            shownTexts << editor->formulaText()->toPlainText();
            click(editor, "BitBtn3");
        });
        click(w, button);
    };
    cancelIn("SpeedButton5");
    cancelIn("SpeedButton6");
    whenShown(editor, [&] {
        shownTexts << editor->formulaText()->toPlainText();
        click(editor, "BitBtn3");
    });
    Q_EMIT w->formulaGrid()->rowDoubleClicked(1);
    // Empty for the new formula, then twice the current one, which is the first in key order.
    EXPECT_EQ(shownTexts, (QStringList{QString(), u"100"_s, u"100"_s}));
    EXPECT_TRUE(script.texts().isEmpty());
    EXPECT_EQ(formulas(), before);
    EXPECT_EQ(w->formulas().state(), RecordSet::State::Browse);

    // 删除公式: No keeps it; Yes deletes the current formula only.
    script.answer(Prompt::Answer::No);
    click(w, "SpeedButton7");
    EXPECT_EQ(script.last().text, u"是否确定删除当前工资项目计算公式？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(formulas(), before);
    script.answer(Prompt::Answer::Yes);
    click(w, "SpeedButton7");
    // The current formula was 100, so 200 and 300 remain.
    EXPECT_EQ(formulas(), (QStringList{before.at(1), before.at(2)}));
    EXPECT_EQ(items(u"王's班组"_s).size(), 2);
    EXPECT_EQ(db().scalar(u"select [工资1] from [工资管理]"_s).toInt(), 5);

    // 删除项目: the item with its formulas; the other item's formula and the values stay.
    script.answer(Prompt::Answer::No);
    click(w, "SpeedButton3");
    EXPECT_EQ(script.last().text, u"是否确定删除当前工资项目？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(items(u"王's班组"_s).size(), 2);
    script.answer(Prompt::Answer::Yes);
    click(w, "SpeedButton3");
    EXPECT_EQ(items(u"王's班组"_s), QStringList{u"2|奖金|2|70|无"_s});
    // 200 goes with its item 基本工资; 300 belongs to 奖金 and stays.
    EXPECT_EQ(formulas(), QStringList{before.at(2)});
    EXPECT_EQ(db().scalar(u"select [工资1] from [工资管理]"_s).toInt(), 5);
    EXPECT_EQ(column(w->itemGrid(), 3), QStringList{u"奖金"_s});
}

// Item ids are never given again, so the formulas a deleted set left behind
// never attach to a new item.
TEST_P(SalaryItems, ANewItemNeverShowsTheFormulasOfADeletedSet)
{
    insertSet(u"甲班"_s);
    insertSet(u"乙班"_s);
    insertItem(u"甲班"_s, 1, u"基本工资"_s);
    // The highest item id so far, with a formula hanging on it. If the next id were counted from
    // the rows still present, the new item could get this one and the old formula with it.
    const qint64 newest = insertItem(u"甲班"_s, 2, u"奖金"_s);
    insertFormula(newest, u"100"_s);
    deleteSalarySet(db(), u"甲班"_s);
    SalaryItemsWindow *w = window();
    EXPECT_EQ(label(w, "Label1"), u"乙班"_s);
    whenShown(w->itemDialog(), [&] {
        CodeItemDialog *dialog = w->itemDialog();
        typeInto(line(dialog, "序号"), u"1"_s);
        typeInto(line(dialog, "工资项目"), u"岗位工资"_s);
        click(dialog, "BitBtn3");
    });
    click(w, "SpeedButton1");
    ASSERT_EQ(items(u"乙班"_s).size(), 1);
    // The new item is the current record after the save, and its id lies beyond the deleted one.
    EXPECT_GT(w->items().value(u"id"_s).toLongLong(), newest);
    EXPECT_EQ(label(w, "Label2"), u"岗位工资"_s);
    // Checked along with the row count, because closed formula records would give an empty grid
    // too.
    EXPECT_TRUE(w->formulas().isOpen());
    EXPECT_EQ(w->formulaGrid()->model()->rowCount(), 0);
}

// The salary page's 工资项目设置 opens the window.
TEST_P(SalaryItems, EscapeAsksBeforeDroppingATypedItem)
{
    insertSet(u"一班"_s);
    SalaryItemsWindow *w = window();
    CodeItemDialog *dialog = w->itemDialog();
    bool openAfterNo = false;
    QString kept;
    whenShown(dialog, [&] {
        typeInto(line(dialog, "序号"), u"3"_s);
        typeInto(line(dialog, "工资项目"), u"夜班津贴"_s);
        // No answer is scripted for this first question, and the dialog has to stay open with the
        // typed name in it.
        QTest::keyClick(dialog, Qt::Key_Escape);
        openAfterNo = dialog->isVisible();
        kept = line(dialog, "工资项目")->text();
        script.answer(Prompt::Answer::Yes);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    click(w, "SpeedButton1");
    // The same question twice, once for each Escape.
    EXPECT_EQ(script.texts(), QStringList(2, u"数据还没有保存，是否确定关闭窗口？"_s));
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(kept, u"夜班津贴"_s);
    EXPECT_FALSE(dialog->isVisible());
    // The confirmed Escape also gives up the pending row, so the table stays empty.
    EXPECT_EQ(w->items().state(), RecordSet::State::Browse);
    EXPECT_TRUE(items(u"一班"_s).isEmpty());
}

TEST_P(SalaryItems, ThePageOpensTheWindow)
{
    // Granted before the entry is clicked; the test covers just the operator who has this right.
    dm.op.rightGzZt = true;
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunGzZt"_s);
    ASSERT_NE(page, nullptr);
    // Fetched without being opened, since showing it is the job of the entry clicked below.
    auto *w = windows->as<SalaryItemsWindow>(u"TfrmSetGzztXm"_s);
    ASSERT_NE(w, nullptr);
    whenShown(w, [] {});
    EXPECT_EQ(page->clickEntry(u"Image8"_s), OpenOutcome::Shown);
}

} // namespace
