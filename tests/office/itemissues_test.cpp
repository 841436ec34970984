// Item issues 物品领用管理 and returns 物品归还管理: batch adds that move the
// stock of stock-kept items in one transaction, edits, single and marked
// deletes and batch modifies that never do, the quantity checks, the scope,
// the print right, and the item picker.
#include "items_fixture.h"

#include "frame/records/codepicker.h"
#include "frame/records/recordactions.h"
#include "frame/records/refusal.h"

#include <QDateEdit>

namespace {

using S = QString;

struct Kind {
    const char *list, *table, *quantity, *date, *title, *addCaption;
    int sign;
};
const Kind kIssue{"TfrmWupinLy", "物品领用", "领用数量", "领用日期", "物品领用管理", "添加物品领用", -1};
const Kind kReturn{"TfrmWupinLyGh", "物品领用归还", "归还数量", "归还日期", "物品归还管理", "添加物品归还", +1};

// The tests of issues and returns alike; each suite below names its kind.
class ItemIssueWindows : public OfficeItems {
protected:
    explicit ItemIssueWindows(const Kind &kind)
        : m_kind(kind)
    {
    }
    const Kind &kind() const { return m_kind; }
    void ABatchAddWritesARowPerEmployeeAndMovesAStockKeptItemOncePerRow();
    void OnlyABatchAddOfAStockKeptItemMovesTheStock();
    void ABatchModifyComputesEveryRowsAmountFromItsOwnPrice();
    void AFailureOrABadQuantityWritesNothing();
    void TheScopeHoldsAndPrintingNeedsThePrintRightInEveryMode();
    void ThePickerFiltersByOneBoxAndAPickFillsTheItemAndFocusesTheQuantity();
    void ABatchAddAtOnceLeavesWhatStoringEachRowInTurnLeaves();
    void ARefusalInABatchAddAtOnceNamesTheEmployeeAndKeepsNothing();
    S table() const { return S::fromUtf8(kind().table); }
    S quantity() const { return S::fromUtf8(kind().quantity); }
    RecordListForm *open() { return list(S::fromLatin1(kind().list), table()); }
    // Adds through the form for the picked `numbers`: item `item`, quantity
    // `q`, the batch question answered `answer`.
    void addFor(const QStringList &numbers, const S &item, const S &q, Prompt::Answer answer = Prompt::Answer::Yes)
    {
        add(open(), numbers, [&](RecordEditForm &e) {
            typeInto(line(e, "DBEdit4"), item);
            typeInto(line(e, "DBEdit5"), item + S("名"));
            typeInto(line(e, "DBEdit6"), S("2.5"));
            typeInto(line(e, "DBNumberEditEh1"), q);
            script.answer(answer);
            click(&e, "BitBtn1");
        });
    }
    QStringList stored() { return rows(table(), {S("员工编号"), S("员工姓名"), S("所属部门"), S("物品编号"), quantity(), S("金额")}); }
    // The batch add of the list's add form for the picked `numbers` (item
    // `item`, quantity `q`), without the window: with the list's hook of all
    // rows at once when `together`, else with its hook on each row in turn.
    void batchAdd(const QStringList &numbers, const S &item, const QVariant &q, bool together)
    {
        pick(numbers);
        RecordSet picked(db());
        picked.open(S("select * from [选择员工] where [操作员]='admin' order by [sid]"));
        const RecordModule &module = open()->module();
        RecordSet rows(db());
        rows.open(S("select * from [%1] where [员工编号]='0'").arg(table()));
        rows.append();
        rows.setValue(S("物品编号"), item);
        rows.setValue(S("物品名称"), item + S("名"));
        rows.setValue(S("单价"), 2.5);
        rows.setValue(quantity(), q);
        RecordActions::batchAdd(rows, picked, false, module.afterWrite, together ? module.afterInserts : AfterInserts());
    }
    // Every issue row (without its key) and every item.
    QStringList everything()
    {
        QStringList columns = db().columns(table());
        columns.removeIf([](const QString &c) { return c == S("编号"); });
        return rows(table(), columns) + tableRows(db(), S("物品管理"), db().columns(S("物品管理")), S("order by [物品编号]"));
    }

private:
    const Kind &m_kind;
};

void ItemIssueWindows::ABatchAddWritesARowPerEmployeeAndMovesAStockKeptItemOncePerRow()
{
    addItem(S("A01"), 2.5, 10, S("是"));
    RecordListForm *l = open();
    EXPECT_EQ(l->windowTitle(), S::fromUtf8(kind().title));
    add(l, {S("1001"), S("1002"), S("1003"), S("1004")}, [&](RecordEditForm &e) {
        EXPECT_EQ(e.windowTitle(), S::fromUtf8(kind().addCaption));
        EXPECT_EQ(l->recordSet().value(S::fromUtf8(kind().date)).toString(), S("2024-06-15"));
        typeInto(line(e, "DBEdit4"), S("A01"));
        typeInto(line(e, "DBEdit5"), S("钢笔"));
        typeInto(line(e, "DBEdit6"), S("2.5"));
        typeInto(line(e, "DBNumberEditEh1"), S("3"));
        leave(line(e, "DBNumberEditEh1"), line(e, "DBEdit5"));
        EXPECT_EQ(line(e, "DBNumberEditEh2")->text(), S("7.5"));
        script.answer(Prompt::Answer::No);
        click(&e, "BitBtn1");
        EXPECT_EQ(script.last().text, S("是否确定进行批量添加？"));
        EXPECT_EQ(script.last().caption, S("批量添加"));
        EXPECT_TRUE(e.isVisible());
        EXPECT_TRUE(stored().isEmpty());
        script.answer(Prompt::Answer::Yes);
        click(&e, "BitBtn1");
        EXPECT_EQ(script.last().text, S("操作成功！"));
    });
    EXPECT_EQ(stored(), (QStringList{S("1001|张三|总公司\\生产部|A01|3|7.5"), S("1002|李四|总公司\\生产部|A01|3|7.5"),
                                     S("1003|王五|总公司\\生产部|A01|3|7.5"), S("1004|赵六|总公司\\生产部\\一组|A01|3|7.5")}));
    EXPECT_EQ(stock(S("A01")), 10 + kind().sign * 12);
    EXPECT_EQ(db().scalar(S("select [金额] from [物品管理] where [物品编号]='A01'")).toDouble(), 25) << "the amount is kept";
}

void ItemIssueWindows::OnlyABatchAddOfAStockKeptItemMovesTheStock()
{
    addItem(S("A01"), 2.5, 10, S("是"));
    addItem(S("B01"), 4, 10, S("否"));
    addFor({S("1001")}, S("B01"), S("3"));
    addFor({S("1002")}, S("ZZ99"), S("3"));
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(stock(S("B01")), 10);
    addFor({S("1001"), S("1002")}, S("A01"), S("3"));
    const double moved = stock(S("A01"));
    EXPECT_EQ(moved, 10 + kind().sign * 6);

    RecordListForm *l = open();
    l->recordSet().setRecNo(3);
    modify(l, false, [&](RecordEditForm &e) {
        EXPECT_EQ(e.windowTitle(), S("修改信息"));
        typeInto(line(e, "DBNumberEditEh1"), S("5"));
        click(&e, "BitBtn1");
    });
    EXPECT_EQ(db().scalar(S("select count(*) from [%1] where %2=5").arg(table(), S("[") + quantity() + S("]"))).toInt(), 1);
    modify(l, true, [&](RecordEditForm &e) {
        EXPECT_EQ(e.windowTitle(), S("批量修改信息"));
        l->recordSet().setValue(S("备注"), S("已核对"));
        script.answer(Prompt::Answer::Yes);
        click(&e, "BitBtn1");
    });
    EXPECT_EQ(db().scalar(S("select count(*) from [%1] where [备注]='已核对'").arg(table())).toInt(), 4);
    script.answer(Prompt::Answer::Yes);
    l->deleteOne();
    EXPECT_EQ(stored().size(), 3);
    RecordActions::deleteRows(l->recordSet(), {l->recordSet().bookmarkAt(0), l->recordSet().bookmarkAt(1)},
                              l->module().afterWrite);
    EXPECT_EQ(stored().size(), 1);
    EXPECT_EQ(stock(S("A01")), moved);
    EXPECT_EQ(stock(S("B01")), 10);
}

void ItemIssueWindows::ABatchModifyComputesEveryRowsAmountFromItsOwnPrice()
{
    db().exec(S("insert into [%1] ([员工编号],[员工姓名],[所属部门],[物品编号],[物品名称],[单价],[%2],[金额]) values "
                "('1001','张三','总公司\\生产部','A01','钢笔',2.5,1,2.5),('1002','李四','总公司\\生产部','C01','本子',4,1,4)")
                  .arg(table(), quantity()));
    addItem(S("A01"), 2.5, 10, S("是"));
    RecordListForm *l = open();
    modify(l, true, [&](RecordEditForm &e) {
        typeInto(line(e, "DBNumberEditEh1"), S("5"));
        script.answer(Prompt::Answer::Yes);
        click(&e, "BitBtn1");
    });
    EXPECT_EQ(rows(table(), {S("物品编号"), quantity(), S("金额")}), (QStringList{S("A01|5|12.5"), S("C01|5|20")}));
    EXPECT_EQ(stock(S("A01")), 10);
}

void ItemIssueWindows::AFailureOrABadQuantityWritesNothing()
{
    addItem(S("A01"), 2.5, 10, S("是"));
    addItem(S("B01"), 4, 10, S("否"));
    bool refused = false;
    {
        DbRefusal refusal(db(), table(), S("insert"), S("new.\"员工编号\" = '1003'"), S("员工已锁定"));
        add(open(), {S("1001"), S("1002"), S("1003"), S("1004")}, [&](RecordEditForm &e) {
            typeInto(line(e, "DBEdit4"), S("A01"));
            typeInto(line(e, "DBEdit5"), S("钢笔"));
            typeInto(line(e, "DBNumberEditEh1"), S("3"));
            script.answer(Prompt::Answer::Yes);
            click(&e, "BitBtn1");
            EXPECT_TRUE(script.last().text.contains(S("员工已锁定"))) << script.last().text.toStdString();
            EXPECT_FALSE(waitWindowShown());
            EXPECT_TRUE(e.isVisible());
            refused = true;
        });
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(stock(S("A01")), 10);

    const QString refusal = S("【%1】必须输入数字！").arg(quantity());
    struct Case {
        const char *item, *quantity;
        bool refused;
    };
    for (const Case &c : {Case{"A01", "3x", true}, Case{"A01", "", true}, Case{"B01", "3x", true}, Case{"B01", "", false}}) {
        script.clear();
        add(open(), {S("1001")}, [&](RecordEditForm &e) {
            typeInto(line(e, "DBEdit4"), S::fromUtf8(c.item));
            typeInto(line(e, "DBEdit5"), S("物品"));
            typeInto(line(e, "DBNumberEditEh1"), S::fromUtf8(c.quantity));
            script.answer(Prompt::Answer::Yes);
            click(&e, "BitBtn1");
            if (c.refused) {
                EXPECT_EQ(script.texts(), QStringList{refusal}) << c.item << c.quantity;
                EXPECT_EQ(e.focusWidget(), line(e, "DBNumberEditEh1"));
            } else {
                EXPECT_EQ(script.last().text, S("操作成功！"));
            }
        });
    }
    EXPECT_EQ(rows(table(), {S("物品编号")}), QStringList{S("B01")});
    addFor({S("1001")}, S("A01"), S("-3"));
    EXPECT_EQ(stock(S("A01")), 10 - kind().sign * 3);
}

void ItemIssueWindows::TheScopeHoldsAndPrintingNeedsThePrintRightInEveryMode()
{
    dm.op.depRight = S("总公司\\销售部");
    dm.op.firstDep = S("销售部");
    db().exec(S("insert into [%1] ([员工编号],[所属部门]) values ('2001','总公司\\销售部'),('2002','总公司\\销售部二'),"
                "('2003','总公司\\销售部\\一组')")
                  .arg(table()));
    RecordListForm *l = open();
    l->showAllRows();
    EXPECT_EQ(rows(table(), {S("员工编号")}).size(), 3);
    QStringList listed;
    for (int r = 0; r < l->recordSet().recordCount(); ++r)
        listed << l->recordSet().valueAt(r, S("员工编号")).toString();
    EXPECT_EQ(listed, (QStringList{S("2001"), S("2003")}));

    dm.op.rightPrint = false;
    struct Case {
        ListMode mode;
        const char *button;
    };
    for (const Case &c : {Case{ListMode::lmManage, "SpeedButton8"}, Case{ListMode::lmQuery, "SpeedButton15"},
                          Case{ListMode::lmReport, "SpeedButton15"}, Case{ListMode::lmQuery, "SpeedButton16"}}) {
        script.clear();
        l->setListMode(c.mode);
        click(l, c.button);
        EXPECT_EQ(script.texts(), QStringList{S("没有操作权限！")}) << c.button;
    }
}

void ItemIssueWindows::ThePickerFiltersByOneBoxAndAPickFillsTheItemAndFocusesTheQuantity()
{
    addItem(S("A01"), 2.5, 10, S("是"), S("文具"));
    addItem(S("B12"), 4, 0, S("否"), S("耗材"));
    db().exec(S("update [物品管理] set [物品名称]='A笔' where [物品编号]='B12'"));
    auto *picker = windows->as<CodePicker>(S("TfrmSelWp"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->windowTitle(), S("选择物品"));
    bool picked = false;
    add(open(), {S("1001")}, [&](RecordEditForm &e) {
        if (kind().sign > 0) {
            // The return date is typed only: a click opens no dialog.
            auto *date = e.findChild<QWidget *>(S("DBDateTimeEditEh1"));
            ASSERT_NE(date, nullptr);
            QTest::mouseClick(date, Qt::LeftButton);
            EXPECT_TRUE(script.shown().isEmpty());
        }
        whenShown(picker, [&] {
            typeInto(line(*picker, "Edit1"), S("1"));
            EXPECT_EQ(picker->recordSet().recordCount(), 2);
            typeInto(line(*picker, "Edit2"), S("A笔"));
            ASSERT_EQ(picker->recordSet().recordCount(), 1);
            EXPECT_EQ(picker->recordSet().value(S("物品编号")).toString(), S("B12"));
            typeInto(line(*picker, "Edit2"), S("无此物品"));
            click(picker, "SpeedButton4");
            EXPECT_TRUE(picker->isVisible()) << "选中 on no rows does nothing";
            typeInto(line(*picker, "Edit1"), S("A01"));
            click(picker, "SpeedButton4");
        });
        click(&e, "SpeedButton1");
        EXPECT_EQ(line(e, "DBEdit4")->text(), S("A01"));
        EXPECT_EQ(line(e, "DBEdit5")->text(), S("A01名"));
        EXPECT_EQ(e.findChild<QComboBox *>(S("DBComboBox1"))->currentText(), S("文具"));
        EXPECT_EQ(line(e, "DBEdit6")->text(), S("2.5"));
        EXPECT_EQ(e.focusWidget(), line(e, "DBNumberEditEh1"));
        picked = true;
        click(&e, "BitBtn3");
    });
    EXPECT_TRUE(picked);
    EXPECT_TRUE(stored().isEmpty());
}

void ItemIssueWindows::ABatchAddAtOnceLeavesWhatStoringEachRowInTurnLeaves()
{
    addItem(S("A01"), 2.5, 100, S("是"));
    addItem(S("B01"), 4, 100, S("否"));
    // 1002 picked twice: two rows of his.
    const QStringList picked = {S("1001"), S("1002"), S("1003"), S("1002"), S("1004")};
    const auto both = [&](const std::function<void(bool)> &adds) {
        Transaction undone(db());
        adds(true);
        const QStringList together = everything();
        db().exec(S("delete from [%1]").arg(table()));
        db().exec(S("update [物品管理] set [数量]=100"));
        adds(false);
        EXPECT_EQ(together, everything());
        return together;
    };
    const QStringList written = both([&](bool together) {
        batchAdd(picked, S("A01"), S("1.5"), together);
        batchAdd(picked, S("B01"), 2, together);
        batchAdd({S("1003")}, S("A01"), S("0.25"), together);
        // An item the office does not keep: its rows and no move.
        batchAdd({S("1001"), S("1004")}, S("ZZ99"), 3, together);
    });
    // The rows of the four adds and the two items.
    EXPECT_EQ(written.size(), 5 + 5 + 1 + 2 + 2);

    // The stock moves once per row's quantity, added up.
    batchAdd(picked, S("A01"), S("1.5"), true);
    EXPECT_DOUBLE_EQ(stock(S("A01")), 100 + kind().sign * 7.5);
    EXPECT_DOUBLE_EQ(stock(S("B01")), 100);
}

void ItemIssueWindows::ARefusalInABatchAddAtOnceNamesTheEmployeeAndKeepsNothing()
{
    addItem(S("A01"), 2.5, 100, S("是"));
    const QStringList before = everything();
    {
        // The database refuses the third row.
        DbRefusal refusal(db(), table(), S("insert"), S("new.\"员工编号\" = '1003'"), S("员工已锁定"));
        try {
            batchAdd({S("1001"), S("1002"), S("1003"), S("1004")}, S("A01"), 3, true);
            ADD_FAILURE() << "the refused row was not reported";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().startsWith(S("批量添加在员工编号 1003 处失败，没有添加任何记录。"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(S("员工已锁定"))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(everything(), before);
    {
        // The stock is refused its move: no row stays either.
        DbRefusal refusal(db(), S("物品管理"), S("update"), S("1=1"), S("库存已锁定"));
        try {
            batchAdd({S("1001"), S("1002")}, S("A01"), 3, true);
            ADD_FAILURE() << "the refused stock move was not reported";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(S("库存已锁定"))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(everything(), before);
    // A picked employee who left the archive meanwhile refuses the batch by number.
    pick({S("1001"), S("1002")});
    db().exec(S("delete from [人事档案] where [编号]='1002'"));
    RecordSet picked(db());
    picked.open(S("select * from [选择员工] where [操作员]='admin' order by [sid]"));
    RecordSet rows(db());
    rows.open(S("select * from [%1] where [员工编号]='0'").arg(table()));
    rows.append();
    rows.setValue(S("物品编号"), S("A01"));
    rows.setValue(quantity(), 3);
    const RecordModule &module = open()->module();
    try {
        RecordActions::batchAdd(rows, picked, false, module.afterWrite, module.afterInserts);
        ADD_FAILURE() << "a picked employee no longer in the archive was written";
    } catch (const RowRefused &e) {
        EXPECT_EQ(e.message(), S("以下员工已不在人事档案中，不能保存：1002"));
    }
    EXPECT_EQ(everything(), before);
}

class ItemIssues : public ItemIssueWindows {
protected:
    ItemIssues()
        : ItemIssueWindows(kIssue)
    {
    }
};
KORVAN_ENGINES(ItemIssues);

class ItemReturns : public ItemIssueWindows {
protected:
    ItemReturns()
        : ItemIssueWindows(kReturn)
    {
    }
};
KORVAN_ENGINES(ItemReturns);

#define BOTH_KINDS(Name)                                                                                                   \
    TEST_P(ItemIssues, Name) { Name(); }                                                                                 \
    TEST_P(ItemReturns, Name) { Name(); }
BOTH_KINDS(ABatchAddWritesARowPerEmployeeAndMovesAStockKeptItemOncePerRow)
BOTH_KINDS(OnlyABatchAddOfAStockKeptItemMovesTheStock)
BOTH_KINDS(ABatchModifyComputesEveryRowsAmountFromItsOwnPrice)
BOTH_KINDS(AFailureOrABadQuantityWritesNothing)
BOTH_KINDS(TheScopeHoldsAndPrintingNeedsThePrintRightInEveryMode)
BOTH_KINDS(ThePickerFiltersByOneBoxAndAPickFillsTheItemAndFocusesTheQuantity)
BOTH_KINDS(ABatchAddAtOnceLeavesWhatStoringEachRowInTurnLeaves)
BOTH_KINDS(ARefusalInABatchAddAtOnceNamesTheEmployeeAndKeepsNothing)

} // namespace
