// Item issues 物品领用管理 and returns 物品归还管理: batch adds that move the
// stock of stock-kept items in one transaction, edits, single and marked
// deletes and batch modifies that never do, the quantity checks, the scope,
// the print right, and the item picker.
#include "items_fixture.h"

#include "frame/records/codepicker.h"
#include "frame/records/recordactions.h"
#include "frame/records/refusal.h"
#include "office/stock.h"
#include "support/otherworkstation.h"

#include <QDateEdit>

using namespace Qt::StringLiterals;

namespace {

// Runs one set of test bodies over two record lists, issues and returns, whose names, captions and
// direction of stock movement are held in a Kind. The bodies are member functions of a shared
// fixture; two subclasses bind it to a Kind, and a macro at the end registers each body as a
// parameterized test of both. Some bodies drive the add, edit and picker windows with prompt
// answers queued ahead of the clicks, others call the batch add directly, and both kinds of body
// check the tables afterwards. Expected stocks are written as the start plus sign times the
// quantity, so one formula serves both directions.
struct Kind {
    const char *list, *table, *quantity, *date, *title, *addCaption;
    // Turns a quantity into a stock change: -1 takes issued items out, +1 puts returned ones back.
    // It also tells the two kinds apart where only one has something to check.
    int sign;
    const char *word; // 领用 or 归还, as the messages name the rows
};
const Kind kIssue{"TfrmWupinLy", "物品领用", "领用数量", "领用日期", "物品领用管理", "添加物品领用", -1, "领用"};
const Kind kReturn{"TfrmWupinLyGh", "物品领用归还", "归还数量", "归还日期", "物品归还管理", "添加物品归还", +1, "归还"};

// The tests of issues and returns alike; each suite below names its kind.
class ItemIssueWindows : public OfficeItems {
protected:
    // Keeps a reference to the Kind, so a temporary must not be passed here.
    explicit ItemIssueWindows(const Kind &kind)
        : m_kind(kind)
    {
    }
    const Kind &kind() const { return m_kind; }
    // The bodies return void because the ASSERT macros need it. Declaring one here does not make
    // it run; it also has to be registered with the macro at the end.
    void ABatchAddWritesARowPerEmployeeAndMovesAStockKeptItemOncePerRow();
    void OnlyABatchAddOfAStockKeptItemMovesTheStock();
    void ABatchModifyComputesEveryRowsAmountFromItsOwnPrice();
    void AFailureOrABadQuantityWritesNothing();
    void TheScopeHoldsAndPrintingNeedsThePrintRightInEveryMode();
    void ThePickerFiltersByOneBoxAndAPickFillsTheItemAndFocusesTheQuantity();
    void ABatchAddAtOnceLeavesWhatStoringEachRowInTurnLeaves();
    void ARefusalInABatchAddAtOnceNamesTheEmployeeAndKeepsNothing();
    void AStockMoveTheDatabaseRefusesNamesTheItem();
    void AStockBeyondItsColumnIsRefusedAndNothingIsWritten();
    void APickedEmployeeWhoLeftTheArchiveCanBeTakenOutOfThePick();
    void TwoWorkstationsMovingOneStockAtOnceLoseNeitherMove();
    QString table() const { return QString::fromUtf8(kind().table); }
    QString quantity() const { return QString::fromUtf8(kind().quantity); }
    RecordListForm *open() { return list(QString::fromLatin1(kind().list), table()); }
    // Adds through the form for the picked `numbers`: item `item`, quantity
    // `q`, the batch question answered `answer`.
    void addFor(const QStringList &numbers, const QString &item, const QString &q, Prompt::Answer answer = Prompt::Answer::Yes)
    {
        // The item's name is built from its number and the price is typed as 2.5 whatever price
        // the item was added with, so these rows do not show an item's own price.
        add(open(), numbers, [&](RecordEditForm &e) {
            typeInto(line(e, "DBEdit4"), item);
            typeInto(line(e, "DBEdit5"), item + u"名"_s);
            typeInto(line(e, "DBEdit6"), u"2.5"_s);
            typeInto(line(e, "DBNumberEditEh1"), q);
            // Queued before the click, since the batch question comes up while the click is still
            // being handled.
            script.answer(answer);
            click(&e, "BitBtn1");
        });
    }
    // Each row comes back as its values joined by a bar, in the order of these columns, for
    // example 1001|张三|总公司\生产部|A01|3|7.5.
    QStringList stored() { return rows(table(), {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"物品编号"_s, quantity(), u"金额"_s}); }
    // The batch add of the list's add form for the picked `numbers` (item
    // `item`, quantity `q`), without the window: with the list's hook of all
    // rows at once when `together`, else with its hook on each row in turn.
    void batchAdd(const QStringList &numbers, const QString &item, const QVariant &q, bool together)
    {
        // The pick goes through the 选择员工 table and is read back by sid, so the rows follow the
        // order of the pick and an employee picked twice is there twice.
        pick(numbers);
        RecordSet picked(db());
        picked.open(u"select * from [选择员工] where [操作员]='admin' order by [sid]"_s);
        const RecordModule &module = open()->module();
        RecordSet rows(db());
        // The filter is there to open the table's columns without the rows of the test employees.
        // The row appended next is the pattern that carries the item, price and quantity for every
        // picked employee.
        rows.open(u"select * from [%1] where [员工编号]='0'"_s.arg(table()));
        rows.append();
        rows.setValue(u"物品编号"_s, item);
        rows.setValue(u"物品名称"_s, item + u"名"_s);
        rows.setValue(u"单价"_s, 2.5);
        rows.setValue(quantity(), q);
        RecordActions::batchAdd(rows, picked, u"总公司"_s, false, module.afterWrite, together ? module.afterInserts : AfterInserts());
    }
    // Every issue row (without its key) and every item.
    QStringList everything()
    {
        // Rows that are deleted and written again may get other keys, so the key is left out of
        // what two runs are compared by.
        QStringList columns = db().columns(table());
        columns.removeIf([](const QString &c) { return c == u"编号"_s; });
        // The items are sorted by number because the result is compared position by position.
        return rows(table(), columns) + tableRows(db(), u"物品管理"_s, db().columns(u"物品管理"_s), u"order by [物品编号]"_s);
    }

private:
    // The Kind has to outlive the fixture; kIssue and kReturn are constants of the whole program
    // and do.
    const Kind &m_kind;
};

// Submits the same open form twice, first answering No and then Yes. The No must leave the form
// open and the table empty, so the rows found at the end come from the second click alone.
void ItemIssueWindows::ABatchAddWritesARowPerEmployeeAndMovesAStockKeptItemOncePerRow()
{
    addItem(u"A01"_s, 2.5, 10, u"是"_s);
    RecordListForm *l = open();
    EXPECT_EQ(l->windowTitle(), QString::fromUtf8(kind().title));
    add(l, {u"1001"_s, u"1002"_s, u"1003"_s, u"1004"_s}, [&](RecordEditForm &e) {
        EXPECT_EQ(e.windowTitle(), QString::fromUtf8(kind().addCaption));
        EXPECT_EQ(l->recordSet().value(QString::fromUtf8(kind().date)).toString(), u"2024-06-15"_s);
        typeInto(line(e, "DBEdit4"), u"A01"_s);
        typeInto(line(e, "DBEdit5"), u"钢笔"_s);
        typeInto(line(e, "DBEdit6"), u"2.5"_s);
        typeInto(line(e, "DBNumberEditEh1"), u"3"_s);
        // The amount is checked after the focus has left the quantity box: 2.5 * 3 = 7.5.
        leave(line(e, "DBNumberEditEh1"), line(e, "DBEdit5"));
        EXPECT_EQ(line(e, "DBNumberEditEh2")->text(), u"7.5"_s);
        script.answer(Prompt::Answer::No);
        click(&e, "BitBtn1");
        EXPECT_EQ(script.last().text, u"是否确定进行批量添加？"_s);
        EXPECT_EQ(script.last().caption, u"批量添加"_s);
        EXPECT_TRUE(e.isVisible());
        EXPECT_TRUE(stored().isEmpty());
        script.answer(Prompt::Answer::Yes);
        click(&e, "BitBtn1");
        EXPECT_EQ(script.last().text, u"操作成功！"_s);
    });
    EXPECT_EQ(stored(), (QStringList{u"1001|张三|总公司\\生产部|A01|3|7.5"_s, u"1002|李四|总公司\\生产部|A01|3|7.5"_s,
                                     u"1003|王五|总公司\\生产部|A01|3|7.5"_s, u"1004|赵六|总公司\\生产部\\一组|A01|3|7.5"_s}));
    // Four rows of 3 make 12, so issues end at 10 - 12 = -2 and returns at 22. A batch add may
    // therefore take a stock below zero.
    EXPECT_EQ(stock(u"A01"_s), 10 + kind().sign * 12);
    // The stock is now -2 or 22, yet the item's amount still is 2.5 * 10 = 25: the move changes
    // the quantity and does not recompute the amount.
    EXPECT_EQ(db().scalar(u"select [金额] from [物品管理] where [物品编号]='A01'"_s).toDouble(), 25) << "the amount is kept";
}

// Builds four rows, two of which move a stock, then edits, batch modifies and deletes them, and
// checks the stocks once more at the very end. A change of stock in any of the later steps would
// show there.
void ItemIssueWindows::OnlyABatchAddOfAStockKeptItemMovesTheStock()
{
    addItem(u"A01"_s, 2.5, 10, u"是"_s);
    addItem(u"B01"_s, 4, 10, u"否"_s);
    // B01 is on file but marked 否, and ZZ99 has no item record at all. Both are stored as rows
    // without a stock move, so a missing item is no error.
    addFor({u"1001"_s}, u"B01"_s, u"3"_s);
    addFor({u"1002"_s}, u"ZZ99"_s, u"3"_s);
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(stock(u"B01"_s), 10);
    addFor({u"1001"_s, u"1002"_s}, u"A01"_s, u"3"_s);
    // Two rows of 3 give 4 for issues and 16 for returns. This is the value the edits and deletes
    // below have to leave alone.
    const double moved = stock(u"A01"_s);
    EXPECT_EQ(moved, 10 + kind().sign * 6);

    RecordListForm *l = open();
    l->recordSet().setRecNo(3);
    modify(l, false, [&](RecordEditForm &e) {
        EXPECT_EQ(e.windowTitle(), u"修改信息"_s);
        typeInto(line(e, "DBNumberEditEh1"), u"5"_s);
        click(&e, "BitBtn1");
    });
    // Exactly one row has the new quantity, so the single edit reached one record and not the
    // others.
    EXPECT_EQ(db().scalar(u"select count(*) from [%1] where %2=5"_s.arg(table(), u"["_s + quantity() + u"]"_s)).toInt(), 1);
    modify(l, true, [&](RecordEditForm &e) {
        EXPECT_EQ(e.windowTitle(), u"批量修改信息"_s);
        l->recordSet().setValue(u"备注"_s, u"已核对"_s);
        script.answer(Prompt::Answer::Yes);
        click(&e, "BitBtn1");
    });
    // The note was set on one record of the set, and the batch modify has to carry it to all four
    // rows.
    EXPECT_EQ(db().scalar(u"select count(*) from [%1] where [备注]='已核对'"_s.arg(table())).toInt(), 4);
    script.answer(Prompt::Answer::Yes);
    l->deleteOne();
    EXPECT_EQ(stored().size(), 3);
    // Takes the first two of the three rows left, with the same afterWrite hook the batch adds are
    // given, so the hook must tell a delete from an add and leave the stock as it is.
    RecordActions::deleteRows(l->recordSet(), {l->recordSet().bookmarkAt(0), l->recordSet().bookmarkAt(1)},
                              l->module().afterWrite);
    EXPECT_EQ(stored().size(), 1);
    EXPECT_EQ(stock(u"A01"_s), moved);
    EXPECT_EQ(stock(u"B01"_s), 10);
}

// Changes the quantity of two rows with different prices at once. Copying one computed amount to
// both rows would go unnoticed if the prices were equal.
void ItemIssueWindows::ABatchModifyComputesEveryRowsAmountFromItsOwnPrice()
{
    // Written by SQL so that each row has a price of its own and no add has moved a stock before
    // the modify.
    db().exec(u"insert into [%1] ([员工编号],[员工姓名],[所属部门],[物品编号],[物品名称],[单价],[%2],[金额]) values "
                "('1001','张三','总公司\\生产部','A01','钢笔',2.5,1,2.5),('1002','李四','总公司\\生产部','C01','本子',4,1,4)"_s
                  .arg(table(), quantity()));
    addItem(u"A01"_s, 2.5, 10, u"是"_s);
    RecordListForm *l = open();
    modify(l, true, [&](RecordEditForm &e) {
        typeInto(line(e, "DBNumberEditEh1"), u"5"_s);
        script.answer(Prompt::Answer::Yes);
        click(&e, "BitBtn1");
    });
    // 5 * 2.5 = 12.5 for A01 and 5 * 4 = 20 for C01, each from the price stored in the row.
    EXPECT_EQ(rows(table(), {u"物品编号"_s, quantity(), u"金额"_s}), (QStringList{u"A01|5|12.5"_s, u"C01|5|20"_s}));
    // A01 is stock-kept and its quantity went from 1 to 5, but a modify leaves the stock at 10.
    EXPECT_EQ(stock(u"A01"_s), 10);
}

// First lets the database refuse one row of a batch, then tries bad quantities with a stock-kept
// item and one that is not, and last stores a negative quantity, which is allowed.
void ItemIssueWindows::AFailureOrABadQuantityWritesNothing()
{
    addItem(u"A01"_s, 2.5, 10, u"是"_s);
    addItem(u"B01"_s, 4, 10, u"否"_s);
    bool refused = false;
    {
        // Employees 1001 and 1002 come before the refused 1003 in the pick, so an empty table
        // afterwards means that the whole batch was undone, not just the refused row.
        DbRefusal refusal(db(), table(), u"insert"_s, u"new.\"员工编号\" = '1003'"_s, u"员工已锁定"_s);
        add(open(), {u"1001"_s, u"1002"_s, u"1003"_s, u"1004"_s}, [&](RecordEditForm &e) {
            typeInto(line(e, "DBEdit4"), u"A01"_s);
            typeInto(line(e, "DBEdit5"), u"钢笔"_s);
            typeInto(line(e, "DBNumberEditEh1"), u"3"_s);
            script.answer(Prompt::Answer::Yes);
            click(&e, "BitBtn1");
            EXPECT_TRUE(script.last().text.contains(u"员工已锁定"_s)) << script.last().text.toStdString();
            // The wait window has to be gone on the failure path too.
            EXPECT_FALSE(waitWindowShown());
            EXPECT_TRUE(e.isVisible());
            // The callback's checks count only if the form was opened. This flag, tested after the
            // block, keeps a form that never appeared from passing unnoticed.
            refused = true;
        });
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(stock(u"A01"_s), 10);

    const QString refusal = u"【%1】必须输入数字！"_s.arg(quantity());
    struct Case {
        const char *item, *quantity;
        bool refused;
    };
    // Text that is no number is refused for both items. An empty quantity is refused only for the
    // stock-kept A01; B01 has no stock to move and is stored with the box left empty.
    for (const Case &c : {Case{"A01", "3x", true}, Case{"A01", "", true}, Case{"B01", "3x", true}, Case{"B01", "", false}}) {
        script.clear();
        add(open(), {u"1001"_s}, [&](RecordEditForm &e) {
            typeInto(line(e, "DBEdit4"), QString::fromUtf8(c.item));
            typeInto(line(e, "DBEdit5"), u"物品"_s);
            typeInto(line(e, "DBNumberEditEh1"), QString::fromUtf8(c.quantity));
            script.answer(Prompt::Answer::Yes);
            click(&e, "BitBtn1");
            if (c.refused) {
                // The refusal must be the only text shown, so the quantity is checked before the
                // batch question is asked.
                EXPECT_EQ(script.texts(), QStringList{refusal}) << c.item << c.quantity;
                EXPECT_EQ(e.focusWidget(), line(e, "DBNumberEditEh1"));
            } else {
                EXPECT_EQ(script.last().text, u"操作成功！"_s);
            }
        });
    }
    // Of the four cases only B01 with the empty quantity left a row.
    EXPECT_EQ(rows(table(), {u"物品编号"_s}), QStringList{u"B01"_s});
    addFor({u"1001"_s}, u"A01"_s, u"-3"_s);
    // A negative quantity moves the stock the other way: issuing -3 gives 10 + 3 = 13, returning
    // -3 gives 7.
    EXPECT_EQ(stock(u"A01"_s), 10 - kind().sign * 3);
}

// The three departments are chosen around the operator's own: the department itself, one whose
// name merely begins with the same characters, and a unit below it.
void ItemIssueWindows::TheScopeHoldsAndPrintingNeedsThePrintRightInEveryMode()
{
    dm.op.depRight = u"总公司\\销售部"_s;
    dm.op.firstDep = u"销售部"_s;
    db().exec(u"insert into [%1] ([员工编号],[所属部门]) values ('2001','总公司\\销售部'),('2002','总公司\\销售部二'),"
                "('2003','总公司\\销售部\\一组')"_s
                  .arg(table()));
    RecordListForm *l = open();
    l->showAllRows();
    // All three rows are in the table, so the one absent from the list was filtered out, not lost.
    EXPECT_EQ(rows(table(), {u"员工编号"_s}).size(), 3);
    QStringList listed;
    for (int r = 0; r < l->recordSet().recordCount(); ++r)
        listed << l->recordSet().valueAt(r, u"员工编号"_s).toString();
    // 2002 belongs to 销售部二, which a plain prefix match on 销售部 would let in. 2003 in 销售部\一组 is
    // below the department and stays.
    EXPECT_EQ(listed, (QStringList{u"2001"_s, u"2003"_s}));

    dm.op.rightPrint = false;
    struct Case {
        ListMode mode;
        const char *button;
    };
    // The button that is clicked depends on the mode, so the mode is set first. The script is
    // cleared in each round so that the one message found belongs to this click.
    for (const Case &c : {Case{ListMode::lmManage, "SpeedButton8"}, Case{ListMode::lmQuery, "SpeedButton15"},
                          Case{ListMode::lmReport, "SpeedButton15"}, Case{ListMode::lmQuery, "SpeedButton16"}}) {
        script.clear();
        l->setListMode(c.mode);
        click(l, c.button);
        EXPECT_EQ(script.texts(), QStringList{u"没有操作权限！"_s}) << c.button;
    }
}

// Drives the picker from inside the add form, then leaves the form without saving, so the values
// are checked in the boxes and no row may remain.
void ItemIssueWindows::ThePickerFiltersByOneBoxAndAPickFillsTheItemAndFocusesTheQuantity()
{
    addItem(u"A01"_s, 2.5, 10, u"是"_s, u"文具"_s);
    addItem(u"B12"_s, 4, 0, u"否"_s, u"耗材"_s);
    // The new name gives B12 a text that the name box can find without matching A01.
    db().exec(u"update [物品管理] set [物品名称]='A笔' where [物品编号]='B12'"_s);
    auto *picker = windows->as<CodePicker>(u"TfrmSelWp"_s);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->windowTitle(), u"选择物品"_s);
    bool picked = false;
    add(open(), {u"1001"_s}, [&](RecordEditForm &e) {
        if (kind().sign > 0) {
            // The return date is typed only: a click opens no dialog.
            auto *date = e.findChild<QWidget *>(u"DBDateTimeEditEh1"_s);
            ASSERT_NE(date, nullptr);
            QTest::mouseClick(date, Qt::LeftButton);
            EXPECT_TRUE(script.shown().isEmpty());
        }
        // Registered before SpeedButton1 is clicked, because the picked values are checked as soon
        // as that click returns and the picker has to be worked in between.
        whenShown(picker, [&] {
            typeInto(line(*picker, "Edit1"), u"1"_s);
            // The digit 1 ends A01 but stands in the middle of B12, so the filter matches anywhere
            // in the number.
            EXPECT_EQ(picker->recordSet().recordCount(), 2);
            typeInto(line(*picker, "Edit2"), u"A笔"_s);
            ASSERT_EQ(picker->recordSet().recordCount(), 1);
            EXPECT_EQ(picker->recordSet().value(u"物品编号"_s).toString(), u"B12"_s);
            typeInto(line(*picker, "Edit2"), u"无此物品"_s);
            click(picker, "SpeedButton4");
            EXPECT_TRUE(picker->isVisible()) << "选中 on no rows does nothing";
            // The name box was last given a text that matches nothing. Finding A01 now shows that
            // the two boxes are not combined: the one typed in last decides.
            typeInto(line(*picker, "Edit1"), u"A01"_s);
            click(picker, "SpeedButton4");
        });
        click(&e, "SpeedButton1");
        EXPECT_EQ(line(e, "DBEdit4")->text(), u"A01"_s);
        EXPECT_EQ(line(e, "DBEdit5")->text(), u"A01名"_s);
        EXPECT_EQ(e.findChild<QComboBox *>(u"DBComboBox1"_s)->currentText(), u"文具"_s);
        EXPECT_EQ(line(e, "DBEdit6")->text(), u"2.5"_s);
        EXPECT_EQ(e.focusWidget(), line(e, "DBNumberEditEh1"));
        // The quantity's text is selected: the first key replaces it.
        EXPECT_EQ(line(e, "DBNumberEditEh1")->selectedText(), line(e, "DBNumberEditEh1")->text());
        QTest::keyClicks(line(e, "DBNumberEditEh1"), u"2"_s);
        EXPECT_EQ(line(e, "DBNumberEditEh1")->text(), u"2"_s);
        picked = true;
        click(&e, "BitBtn3");
    });
    EXPECT_TRUE(picked);
    EXPECT_TRUE(stored().isEmpty());
}

// Writes the same adds once with the hook for all rows together and once with the hook on each
// row, and requires the same rows and stocks from both.
void ItemIssueWindows::ABatchAddAtOnceLeavesWhatStoringEachRowInTurnLeaves()
{
    addItem(u"A01"_s, 2.5, 100, u"是"_s);
    addItem(u"B01"_s, 4, 100, u"否"_s);
    // 1002 picked twice: two rows of his.
    const QStringList picked = {u"1001"_s, u"1002"_s, u"1003"_s, u"1002"_s, u"1004"_s};
    const auto both = [&](const std::function<void(bool)> &adds) {
        // Nothing commits this transaction, so what the comparison writes does not last, and the
        // add after it counts from a stock of 100 again.
        Transaction undone(db());
        adds(true);
        const QStringList together = everything();
        // The second run must begin where the first did, with no rows and both stocks at 100, or
        // the two results could not be equal.
        db().exec(u"delete from [%1]"_s.arg(table()));
        db().exec(u"update [物品管理] set [数量]=100"_s);
        adds(false);
        EXPECT_EQ(together, everything());
        return together;
    };
    const QStringList written = both([&](bool together) {
        // Quantities come here as text and as whole numbers, and two of them are fractions, so
        // both ways have to convert and add them alike.
        batchAdd(picked, u"A01"_s, u"1.5"_s, together);
        batchAdd(picked, u"B01"_s, 2, together);
        batchAdd({u"1003"_s}, u"A01"_s, u"0.25"_s, together);
        // An item the office does not keep: its rows and no move.
        batchAdd({u"1001"_s, u"1004"_s}, u"ZZ99"_s, 3, together);
    });
    // The rows of the four adds and the two items.
    EXPECT_EQ(written.size(), 5 + 5 + 1 + 2 + 2);

    // The stock moves once per row's quantity, added up.
    batchAdd(picked, u"A01"_s, u"1.5"_s, true);
    // Five rows of 1.5 make 7.5, the second row of 1002 included: 92.5 for issues and 107.5 for
    // returns.
    EXPECT_DOUBLE_EQ(stock(u"A01"_s), 100 + kind().sign * 7.5);
    EXPECT_DOUBLE_EQ(stock(u"B01"_s), 100);
}

// Covers three refusals in turn: a row refused by the database, a stock move refused by the
// database, and an employee gone from the archive. Each must leave the rows and items equal to the
// state taken at the start.
void ItemIssueWindows::ARefusalInABatchAddAtOnceNamesTheEmployeeAndKeepsNothing()
{
    addItem(u"A01"_s, 2.5, 100, u"是"_s);
    const QStringList before = everything();
    {
        // The database refuses the third row.
        DbRefusal refusal(db(), table(), u"insert"_s, u"new.\"员工编号\" = '1003'"_s, u"员工已锁定"_s);
        try {
            batchAdd({u"1001"_s, u"1002"_s, u"1003"_s, u"1004"_s}, u"A01"_s, 3, true);
            ADD_FAILURE() << "the refused row was not reported";
        } catch (const DbError &e) {
            // The rows are stored with the hook for all of them at once, yet the message still has
            // to name the employee whose row was refused.
            EXPECT_TRUE(e.message().startsWith(u"批量添加在员工编号 1003 处失败，没有添加任何记录。"_s)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u"员工已锁定"_s)) << e.message().toStdString();
        }
    }
    EXPECT_EQ(everything(), before);
    for (const bool together : {true, false}) {
        // The stock is refused its move: no row stays either, and the item
        // is named, not the employee whose row came first.
        SCOPED_TRACE(together ? "at once" : "row by row");
        // The condition 1=1 holds for every row, so any update of an item is refused while inserts
        // of the rows still go through.
        DbRefusal refusal(db(), u"物品管理"_s, u"update"_s, u"1=1"_s, u"库存已锁定"_s);
        try {
            batchAdd({u"1001"_s, u"1002"_s}, u"A01"_s, 3, together);
            ADD_FAILURE() << "the refused stock move was not reported";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().startsWith(u"更新物品编号 A01 的库存失败，没有添加任何"_s + QString::fromUtf8(kind().word)
                                               + u"记录。"_s))
                << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(u"员工编号"_s)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u"库存已锁定"_s)) << e.message().toStdString();
        }
        refusal.lift();
    }
    EXPECT_EQ(everything(), before);
    // A picked employee who left the archive meanwhile refuses the batch by number.
    pick({u"1001"_s, u"1002"_s});
    // batchAdd() picks and writes in one go, so its steps are repeated here to let 1002 leave the
    // archive between the pick and the write.
    db().exec(u"delete from [人事档案] where [编号]='1002'"_s);
    RecordSet picked(db());
    picked.open(u"select * from [选择员工] where [操作员]='admin' order by [sid]"_s);
    RecordSet rows(db());
    rows.open(u"select * from [%1] where [员工编号]='0'"_s.arg(table()));
    rows.append();
    rows.setValue(u"物品编号"_s, u"A01"_s);
    rows.setValue(quantity(), 3);
    const RecordModule &module = open()->module();
    try {
        RecordActions::batchAdd(rows, picked, u"总公司"_s, false, module.afterWrite, module.afterInserts);
        ADD_FAILURE() << "a picked employee no longer in the archive was written";
    } catch (const RowRefused &e) {
        EXPECT_EQ(e.message(), u"以下员工已不在人事档案中，不能保存：1002"_s);
    }
    // The archive is not part of this comparison, so the deletion above does not disturb it.
    EXPECT_EQ(everything(), before);
}

// 添加领用 (添加归还) of a stock-kept item whose stock the database will not
// move: the operator reads which item's stock failed, in the error box, and
// the form stays open with nothing written.
void ItemIssueWindows::AStockMoveTheDatabaseRefusesNamesTheItem()
{
    addItem(u"A01"_s, 2.5, 10, u"是"_s);
    const QStringList before = everything();
    bool refused = false;
    {
        DbRefusal refusal(db(), u"物品管理"_s, u"update"_s, u"1=1"_s, u"库存已锁定"_s);
        add(open(), {u"1001"_s, u"1002"_s}, [&](RecordEditForm &e) {
            typeInto(line(e, "DBEdit4"), u"A01"_s);
            typeInto(line(e, "DBEdit5"), u"钢笔"_s);
            typeInto(line(e, "DBNumberEditEh1"), u"3"_s);
            // Cleared after the typing, so that the prompts counted below come from the click
            // alone.
            script.clear();
            script.answer(Prompt::Answer::Yes);
            click(&e, "BitBtn1");
            // The two prompts are the batch question and the error box. The ASSERT comes first
            // because the checks below read the last prompt as the error.
            ASSERT_EQ(script.shown().size(), 2) << script.texts().join(u"|"_s).toStdString();
            const QString told = script.last().text;
            EXPECT_TRUE(told.startsWith(u"更新物品编号 A01 的库存失败，没有添加任何"_s + QString::fromUtf8(kind().word)
                                        + u"记录。"_s))
                << told.toStdString();
            // The rows for 1001 and 1002 are not at fault, so the message must not point the
            // operator to an employee.
            EXPECT_FALSE(told.contains(u"1001"_s)) << told.toStdString();
            EXPECT_TRUE(told.contains(u"\n数据库信息："_s) && told.contains(u"库存已锁定"_s)) << told.toStdString();
            EXPECT_EQ(script.last().caption, u"错误"_s);
            EXPECT_TRUE(e.isVisible());
            refused = true;
        });
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(everything(), before);
}

// A picked employee who left the archive before 保存: the refusal names him
// and asks whether to take him out of the pick. No keeps the pick and writes
// nothing; Yes leaves the others, and the next 保存 writes their rows.
void ItemIssueWindows::APickedEmployeeWhoLeftTheArchiveCanBeTakenOutOfThePick()
{
    // The item is not stock-kept, so a stock move plays no part in the refusal.
    addItem(u"A01"_s, 2.5, 10, u"否"_s);
    bool driven = false;
    add(open(), {u"1001"_s, u"1002"_s, u"1003"_s}, [&](RecordEditForm &e) {
        typeInto(line(e, "DBEdit4"), u"A01"_s);
        typeInto(line(e, "DBEdit5"), u"钢笔"_s);
        typeInto(line(e, "DBNumberEditEh1"), u"3"_s);
        // Deleted while the form is open, after the pick has been made, so the pick still holds
        // both numbers when the save checks them.
        db().exec(u"delete from [人事档案] where [编号] in ('1002','1003')"_s);
        const QString asked = u"以下员工已不在人事档案中，不能保存：1002、1003\n\n"
                              u"是否从选择的员工中去掉以上员工？去掉后再次保存即保存其余员工。"_s;
        // No has to come before Yes: it leaves all three picked, which the second round needs to
        // get the same question again.
        for (const Prompt::Answer answer : {Prompt::Answer::No, Prompt::Answer::Yes}) {
            SCOPED_TRACE(answer == Prompt::Answer::Yes ? "Yes" : "No");
            script.clear();
            script.answer(Prompt::Answer::Yes);
            // The first answer is for the batch question, this one for the question whether to
            // take the missing employees out.
            script.answer(answer);
            click(&e, "BitBtn1");
            ASSERT_EQ(script.shown().size(), 2) << script.texts().join(u"|"_s).toStdString();
            EXPECT_EQ(script.last().text, asked);
            EXPECT_EQ(script.last().caption, u"提示"_s);
            EXPECT_TRUE(e.isVisible());
            EXPECT_TRUE(stored().isEmpty());
            EXPECT_EQ(line(e, "DBNumberEditEh1")->text(), u"3"_s) << "what was typed stays";
            // The form's own pick stays at 3 after No and drops to 1 after Yes. The table behind
            // it is checked after the loop.
            EXPECT_EQ(e.picked().recordCount(), answer == Prompt::Answer::Yes ? 1 : 3);
        }
        EXPECT_EQ(tableRows(db(), u"选择员工"_s, {u"员工编号"_s}, u"where [操作员]='admin'"_s), QStringList{u"1001"_s});
        script.clear();
        script.answer(Prompt::Answer::Yes);
        click(&e, "BitBtn1");
        EXPECT_FALSE(e.isVisible()) << script.texts().join(u"|"_s).toStdString();
        // An ASSERT that fails above returns from this callback only, so the flag also tells
        // whether the steps ran to their end.
        driven = true;
    });
    EXPECT_TRUE(driven);
    ASSERT_EQ(stored().size(), 1);
    EXPECT_TRUE(stored().first().startsWith(u"1001|"_s)) << stored().first().toStdString();
}

// Issues (returns) that would drive a stock past the 15 digits before the
// point its column keeps are refused, naming the item, at once or row by
// row; up to the last digit they go through. Nothing of a refused add stays.
void ItemIssueWindows::AStockBeyondItsColumnIsRefusedAndNothingIsWritten()
{
    // Issues approach the limit from below zero and returns from above it, so the starting stocks
    // are multiplied by the sign.
    const double sign = kind().sign;
    // Two rows of 1 are added to each start. 999999999999997 ends at 999999999999999, the largest
    // whole number of 15 digits. 999999999999998 passes with its first row and fails with its
    // second, so row by row the first has to be undone as well. 999999999999999 already fails on
    // the first.
    const struct {
        double stock; // before two rows of 1
        bool refused;
    } cases[] = {
        {sign * 999999999999997.0, false},
        {sign * 999999999999998.0, true},
        {sign * 999999999999999.0, true},
        // Already beyond: the move is refused whatever its size.
        {sign * 1e16, true},
    };
    for (const auto &c : cases) {
        for (const bool together : {true, false}) {
            SCOPED_TRACE(QString::number(c.stock, 'f', 0).toStdString() + (together ? " at once" : " row by row"));
            // Every round starts from one fresh item and no rows, since the accepted adds leave
            // both behind.
            db().exec(u"delete from [物品管理]"_s);
            db().exec(u"delete from [%1]"_s.arg(table()));
            addItem(u"A01"_s, 0, c.stock, u"是"_s);
            const QStringList before = everything();
            try {
                batchAdd({u"1001"_s, u"1002"_s}, u"A01"_s, 1, together);
                EXPECT_FALSE(c.refused) << "the stock beyond its column was written";
                // These values are far below 2 to the 53rd, so a double holds them exactly and an
                // exact comparison is right.
                EXPECT_EQ(stock(u"A01"_s), c.stock + 2 * sign);
            } catch (const DbError &e) {
                // A refusal where none is expected ends up here too and fails with its message, so
                // both outcomes are checked against the case.
                EXPECT_TRUE(c.refused) << e.message().toStdString();
                EXPECT_EQ(e.message(), u"更新物品编号 A01 的库存失败，没有添加任何"_s + QString::fromUtf8(kind().word)
                                           + u"记录。库存超出允许的范围（整数部分最多15位）。"_s);
                EXPECT_EQ(everything(), before);
            }
        }
    }

    // Through the window: the error box, the form still open, nothing written.
    db().exec(u"delete from [物品管理]"_s);
    db().exec(u"delete from [%1]"_s.arg(table()));
    // A single row of 1 is enough to pass the limit from here.
    addItem(u"A01"_s, 0, sign * 999999999999999.0, u"是"_s);
    const QStringList before = everything();
    bool refused = false;
    add(open(), {u"1001"_s}, [&](RecordEditForm &e) {
        typeInto(line(e, "DBEdit4"), u"A01"_s);
        typeInto(line(e, "DBEdit5"), u"钢笔"_s);
        typeInto(line(e, "DBNumberEditEh1"), u"1"_s);
        script.clear();
        script.answer(Prompt::Answer::Yes);
        click(&e, "BitBtn1");
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.last().text, u"更新物品编号 A01 的库存失败，没有添加任何"_s + QString::fromUtf8(kind().word)
                                          + u"记录。库存超出允许的范围（整数部分最多15位）。"_s);
        EXPECT_EQ(script.last().caption, u"错误"_s);
        EXPECT_TRUE(e.isVisible());
        refused = true;
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(everything(), before);
}

// Another workstation moves the stock of the item right before this one's
// batch add moves it: each move is the stock's own relative change in one
// statement, so both are kept, whichever is committed first.
void ItemIssueWindows::TwoWorkstationsMovingOneStockAtOnceLoseNeitherMove()
{
    addItem(u"A01"_s, 2.5, 10, u"是"_s);
    const int sign = kind().sign;
    // Waits for the first update of 物品管理 on this connection and lets the other workstation move
    // the same stock by 3 at that moment. The sign is captured by value, so the callback does not
    // depend on this function's variables.
    OtherWorkstationAt meanwhile(
        testDb(),
        [](const QString &sql) { return sql.startsWith(QStringLiteral("update")) && sql.contains(QStringLiteral("物品管理")); },
        [sign](Db &other) { Stock::move(other, u"A01"_s, 3, sign); });
    addFor({u"1001"_s, u"1002"_s}, u"A01"_s, u"2"_s);
    // If the update was never seen, the two moves did not meet and the checks below would say
    // nothing about them.
    ASSERT_TRUE(meanwhile.reached());
    // Joined before the stock is read, so that the other workstation has finished its move; an
    // empty result means it met no error.
    EXPECT_EQ(meanwhile.join(), std::nullopt);
    EXPECT_EQ(rows(table(), {u"员工编号"_s, quantity()}), (QStringList{u"1001|2"_s, u"1002|2"_s}));
    // Two rows of 2 and the other's 3 make 7: 3 for issues, 17 for returns. Writing back a stock
    // read earlier would lose one of the moves and end elsewhere.
    EXPECT_DOUBLE_EQ(stock(u"A01"_s), 10 + sign * (2 + 2 + 3));
}

// GoogleTest creates fixtures without arguments, so a subclass has to supply the Kind. A class for
// each kind also gives each its own suite name in the results.
class ItemIssues : public ItemIssueWindows {
protected:
    ItemIssues()
        : ItemIssueWindows(kIssue)
    {
    }
};
KORVAN_ENGINES(ItemIssues);

// The same bodies bound to kReturn, where the stock rises and the check of the return date
// applies.
class ItemReturns : public ItemIssueWindows {
protected:
    ItemReturns()
        : ItemIssueWindows(kReturn)
    {
    }
};
KORVAN_ENGINES(ItemReturns);

// Registers a body under its own name in both suites. The class that TEST_P generates derives from
// the suite, so the call inside finds the inherited member function.
#define BOTH_KINDS(Name)                                                                                                   \
    TEST_P(ItemIssues, Name) { Name(); }                                                                                 \
    TEST_P(ItemReturns, Name) { Name(); }
// A body that is declared and defined but not listed here compiles and never runs.
BOTH_KINDS(ABatchAddWritesARowPerEmployeeAndMovesAStockKeptItemOncePerRow)
BOTH_KINDS(OnlyABatchAddOfAStockKeptItemMovesTheStock)
BOTH_KINDS(ABatchModifyComputesEveryRowsAmountFromItsOwnPrice)
BOTH_KINDS(AFailureOrABadQuantityWritesNothing)
BOTH_KINDS(TheScopeHoldsAndPrintingNeedsThePrintRightInEveryMode)
BOTH_KINDS(ThePickerFiltersByOneBoxAndAPickFillsTheItemAndFocusesTheQuantity)
BOTH_KINDS(ABatchAddAtOnceLeavesWhatStoringEachRowInTurnLeaves)
BOTH_KINDS(ARefusalInABatchAddAtOnceNamesTheEmployeeAndKeepsNothing)
BOTH_KINDS(AStockMoveTheDatabaseRefusesNamesTheItem)
BOTH_KINDS(AStockBeyondItsColumnIsRefusedAndNothingIsWritten)
BOTH_KINDS(APickedEmployeeWhoLeftTheArchiveCanBeTakenOutOfThePick)
BOTH_KINDS(TwoWorkstationsMovingOneStockAtOnceLoseNeitherMove)

} // namespace
