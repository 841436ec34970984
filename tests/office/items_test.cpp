// The item register 物品资料管理 with its item form, the type tree and
// 物品查询, the item types 物品类型设置, and the amount rule.
#include "items_fixture.h"

#include "frame/records/codetableeditor.h"
#include "frame/records/refusal.h"
#include "office/stock.h"
#include "frame/records/listtrees.h"

#include <QMenu>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// The amount exists only when both texts are numbers. Blanks around a number are ignored, so " 3 "
// times "-2" gives -6. A text such as "2x" gives no amount at all, which differs from a real zero:
// "0" times "7" is 0.0. The results are compared exactly, which works because 2.5 times 4 and the
// other products have exact binary values.
TEST(ItemAmount, IsPriceTimesQuantityOfNumbersOnly)
{
    struct Case {
        const char *price, *quantity;
        std::optional<double> amount;
    };
    const Case cases[] = {{"2.5", "4", 10.0}, {" 3 ", "-2", -6.0}, {"", "4", std::nullopt},
                          {"2x", "4", std::nullopt}, {"2", "", std::nullopt}, {"0", "7", 0.0}};
    for (const Case &c : cases)
        EXPECT_EQ(Stock::itemAmount(QString::fromUtf8(c.price), QString::fromUtf8(c.quantity)), c.amount) << c.price << " " << c.quantity;
}

// Drives the item list and its edit window through their buttons, then checks two views of the
// result: `numbers` reads the open list, `stored` reads the table itself.
class ItemRegister : public OfficeItems {
protected:
    // The rows are loaded here, so the tests insert their items before calling this.
    RecordListForm *items()
    {
        auto *l = windows->as<RecordListForm>(u"TfrmWupin"_s);
        l->loadWindowData();
        return l;
    }
    // Keeps the order of the record set, so a comparison also checks the sorting. A set that is
    // not open gives an empty list, the same as one without rows.
    QStringList numbers(RecordListForm *l)
    {
        QStringList out;
        RecordSet &rs = l->recordSet();
        for (int r = 0; rs.isOpen() && r < rs.recordCount(); ++r)
            out << rs.valueAt(r, u"物品编号"_s).toString();
        return out;
    }
    // Reads the table and not the form, so an edit that was not saved does not show. The sort by
    // number makes the result independent of the order of the inserts.
    QStringList stored()
    {
        return tableRows(db(), u"物品管理"_s, {u"物品编号"_s, u"物品名称"_s, u"单价"_s, u"数量"_s, u"金额"_s, u"计算库存"_s, u"登记日期"_s},
                         u"order by [物品编号]"_s);
    }
};
KORVAN_ENGINES(ItemRegister);

TEST_P(ItemRegister, ANewItemStartsWithItsDefaultsAndItsAmountIsPriceTimesQuantity)
{
    RecordListForm *l = items();
    EXPECT_EQ(l->windowTitle(), u"物品资料管理"_s);
    // The checks below run only if the edit window opens. Without this flag the test could pass
    // with none of them executed.
    bool done = false;
    whenShown(l->editForm(), [&] {
        RecordEditForm &e = *l->editForm();
        EXPECT_EQ(e.windowTitle(), u"添加物品"_s);
        EXPECT_EQ(line(e, "DBEdit3")->text(), u"0"_s);
        EXPECT_EQ(line(e, "DBNumberEditEh1")->text(), u"0"_s);
        EXPECT_EQ(line(e, "DBNumberEditEh2")->text(), u"0"_s);
        EXPECT_EQ(e.findChild<QComboBox *>(u"DBComboBox2"_s)->currentText(), u"是"_s);
        // The fixture's fixed clock supplies this date, so the check does not depend on the day of
        // the run.
        EXPECT_EQ(l->recordSet().value(u"登记日期"_s).toString(), u"2024-06-15"_s);
        typeInto(line(e, "DBEdit1"), u"A01"_s);
        typeInto(line(e, "DBEdit2"), u"钢笔"_s);
        typeInto(line(e, "DBEdit3"), u"2.5"_s);
        typeInto(line(e, "DBNumberEditEh1"), u"4"_s);
        // The amount is worked out when the quantity box loses the focus: 2.5 times 4 shows 10.
        leave(line(e, "DBNumberEditEh1"), line(e, "DBEdit2"));
        EXPECT_EQ(line(e, "DBNumberEditEh2")->text(), u"10"_s);
        // A typed amount does not survive the save: the stored row of A01 below still has 10 and
        // not 99.
        typeInto(line(e, "DBNumberEditEh2"), u"99"_s);
        auto *keep = e.findChild<QComboBox *>(u"DBComboBox2"_s);
        keep->setCurrentIndex(1);
        // Qt emits `activated` only for a choice made by the user, not for `setCurrentIndex`, so
        // the test emits it itself.
        Q_EMIT keep->activated(1);
        click(&e, "BitBtn1");
        EXPECT_TRUE(script.shown().isEmpty()) << "保存并继续 says nothing";
        // Save and continue has already begun the next item. It keeps the 否 chosen for the last
        // one, while the price is back at 0.
        EXPECT_EQ(l->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(e.findChild<QComboBox *>(u"DBComboBox2"_s)->currentText(), u"否"_s);
        EXPECT_EQ(line(e, "DBEdit3")->text(), u"0"_s);
        typeInto(line(e, "DBEdit1"), u"A02"_s);
        typeInto(line(e, "DBEdit2"), u"铅笔"_s);
        click(&e, "BitBtn2");
        EXPECT_EQ(script.texts(), QStringList{u"操作成功！"_s});
        EXPECT_FALSE(e.isVisible());
        done = true;
    });
    click(l, "SpeedButton1");
    EXPECT_TRUE(done);
    // A02 was given only a number and a name, so its zeros are the defaults and its 否 is the
    // choice carried over from A01.
    EXPECT_EQ(stored(), (QStringList{u"A01|钢笔|2.5|4|10|否|2024-06-15"_s, u"A02|铅笔|0|0|0|否|2024-06-15"_s}));
}

TEST_P(ItemRegister, ARefusedItemShowsItsMessageAndWritesNothing)
{
    addItem(u"A01"_s, 1, 1, u"是"_s);
    // The database itself refuses this one number. The other cases never meet the condition and
    // are stopped by the form's own checks.
    DbRefusal refusal(db(), u"物品管理"_s, u"insert"_s, u"new.\"物品编号\" = 'L1'"_s, u"物品已锁定"_s);
    struct Case {
        const char *number, *name, *price, *message, *focus;
    };
    // Each case breaks a single rule, so its message can come from that rule alone. The refusal of
    // L1 comes from the database and belongs to no box, hence no focus to check.
    const Case cases[] = {{"", "钢笔", "1", "物品编号必须填写！", "DBEdit1"},
                          {"Z1", "", "1", "物品名称必须填写！", "DBEdit2"},
                          {"A01", "钢笔", "1", "物品编号不能重复！", "DBEdit1"},
                          {"Z1", "钢笔", "2x", "【单价】必须输入数字！", "DBEdit3"},
                          {"L1", "钢笔", "1", "物品已锁定", nullptr}};
    RecordListForm *l = items();
    for (const Case &c : cases) {
        // Drops the prompts of the case before, so that `last` can only return a message of this
        // one.
        script.clear();
        whenShown(l->editForm(), [&] {
            RecordEditForm &e = *l->editForm();
            typeInto(line(e, "DBEdit1"), QString::fromUtf8(c.number));
            typeInto(line(e, "DBEdit2"), QString::fromUtf8(c.name));
            typeInto(line(e, "DBEdit3"), QString::fromUtf8(c.price));
            click(&e, "BitBtn2");
            ASSERT_FALSE(script.shown().isEmpty()) << c.message;
            EXPECT_TRUE(script.last().text.contains(QString::fromUtf8(c.message))) << script.last().text.toStdString();
            EXPECT_TRUE(e.isVisible()) << c.message;
            if (c.focus) {
                EXPECT_EQ(e.focusWidget(), line(e, c.focus)) << c.message;
            }
            // A refused save leaves the new row open for correction. The cancel button then drops
            // it, so the next case starts from a fresh insert.
            EXPECT_EQ(l->recordSet().state(), RecordSet::State::Insert);
            click(&e, "BitBtn3");
        });
        click(l, "SpeedButton1");
    }
    // Only the item added by the test is there. Its date is null because `addItem` does not fill
    // that column.
    EXPECT_EQ(stored(), QStringList{u"A01|A01名|1|1|1|是|<null>"_s});
    // The item's own number is no duplicate of itself.
    l->recordSet().first();
    modify(l, false, [&](RecordEditForm &e) {
        EXPECT_EQ(e.windowTitle(), u"修改物品资料"_s);
        typeInto(line(e, "DBEdit2"), u"新钢笔"_s);
        click(&e, "BitBtn2");
    });
    EXPECT_EQ(stored(), QStringList{u"A01|新钢笔|1|1|1|是|<null>"_s});
}

TEST_P(ItemRegister, TheTypeTreeAndTheQueriesListTheirItemsInNumberOrder)
{
    // The apostrophe in the second type would end a quoted SQL text early if the filter pasted it
    // in unescaped.
    for (const char *type : {"文具", "O'Brien类"})
        db().exec(u"insert into [物品类型] ([物品类型]) values (?)"_s, {QString::fromUtf8(type)});
    // Inserted in falling number order, so the rising order expected below must come from the
    // list's own sorting.
    addItem(u"B01"_s, 1, 1, u"是"_s, u"O'Brien类"_s);
    addItem(u"A02"_s, 1, 1, u"是"_s);
    addItem(u"A01"_s, 1, 1, u"是"_s);
    RecordListForm *l = items();
    auto *tree = l->findChild<QTreeWidget *>(u"TreeView2"_s);
    // The heading and one node for each of the two types. Choosing the heading lifts the type
    // filter again.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), u"物品类型"_s);
    EXPECT_EQ(numbers(l), (QStringList{u"A01"_s, u"A02"_s, u"B01"_s}));
    l->trees().filterCat(tree->topLevelItem(2));
    EXPECT_EQ(numbers(l), QStringList{u"B01"_s});
    l->trees().filterCat(tree->topLevelItem(1));
    EXPECT_EQ(numbers(l), (QStringList{u"A01"_s, u"A02"_s}));
    l->trees().filterCat(tree->topLevelItem(0));
    EXPECT_EQ(numbers(l), (QStringList{u"A01"_s, u"A02"_s, u"B01"_s}));

    click(l, "SpeedButton4");
    auto *menu = l->findChild<QMenu *>(u"PopupMenu1"_s);
    ASSERT_NE(menu, nullptr);
    // The answer is queued before the entry is triggered, because the prompt takes it while
    // `trigger` is still running.
    auto run = [&](const char *item, const QString &answer) {
        menu->hide();
        script.answerText(answer);
        menu->findChild<QAction *>(QString::fromLatin1(item))->trigger();
    };
    struct Case {
        const char *item;
        QString answer;
        QStringList found;
    };
    // N1 compares the whole number as typed: "A0" does not find A01, and neither does " A01" with
    // its leading blank. N2 looks for a part of the name: "01名" finds A01名 and B01名 but not A02名.
    const Case cases[] = {{"N1", u"A01"_s, {u"A01"_s}},
                          {"N1", u"A0"_s, {}},
                          {"N1", u" A01"_s, {}},
                          {"N1", u""_s, {}},
                          {"N2", u"01名"_s, {u"A01"_s, u"B01"_s}},
                          {"N2", u""_s, {u"A01"_s, u"A02"_s, u"B01"_s}}};
    for (const Case &c : cases) {
        run(c.item, c.answer);
        EXPECT_EQ(numbers(l), c.found) << c.item << " " << c.answer.toStdString();
    }
    // The last case ran N2, so the last prompt is the one asking for a name.
    EXPECT_EQ(script.last().caption, u"按名称查询"_s);
    EXPECT_EQ(script.last().text, u"输入物品名称：　　"_s);
}

TEST_P(ItemRegister, DeletingAnItemLeavesItsIssuesAndThePrintShowsTheEightColumns)
{
    addItem(u"A01"_s, 2.5, 4, u"是"_s);
    db().exec(u"insert into [物品领用] ([员工编号],[物品编号],[领用数量]) values ('1001','A01',1)"_s);
    RecordListForm *l = items();
    const GridSnapshot snap = Items::printSnapshot(l->recordSet());
    QStringList titles;
    QList<int> widths;
    for (const auto &c : snap.columns) {
        titles << c.title;
        widths << c.width;
    }
    EXPECT_EQ(titles, (QStringList{u"物品编号"_s, u"物品名称"_s, u"物品类型"_s, u"单价"_s, u"数量"_s, u"金额"_s, u"登记日期"_s, u"计算库存"_s}));
    EXPECT_EQ(widths, (QList<int>{80, 150, 120, 60, 60, 100, 80, 60}));
    ASSERT_EQ(snap.rows.size(), 1);
    script.answer(Prompt::Answer::Yes);
    click(l, "SpeedButton3");
    EXPECT_EQ(script.last().text, u"是否确定删除当前记录？"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_TRUE(stored().isEmpty());
    // The issue still names A01 although that item is gone: the delete does not reach into the
    // issues.
    EXPECT_EQ(db().scalar(u"select count(*) from [物品领用]"_s).toInt(), 1);
}

TEST_P(ItemRegister, TheTypeEditorRefusesAnEmptyType)
{
    auto *editor = windows->as<CodeTableEditor>(u"TfrmSetWptype"_s);
    editor->show();
    EXPECT_EQ(editor->windowTitle(), u"物品类型设置"_s);
    click(editor, "SpeedButton1");
    click(editor, "SpeedButton2");
    EXPECT_EQ(script.last().text, u"物品类型不能为空！"_s);
    // The refused row is still open, so the type can be filled in and the same save button pressed
    // again.
    editor->recordSet().setValue(u"物品类型"_s, u"O'Brien类"_s);
    click(editor, "SpeedButton2");
    EXPECT_EQ(tableRows(db(), u"物品类型"_s, {u"物品类型"_s}), QStringList{u"O'Brien类"_s});
    script.answer(Prompt::Answer::Yes);
    click(editor, "SpeedButton3");
    EXPECT_EQ(script.last().text, u"是否确定删除当前记录？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_TRUE(tableRows(db(), u"物品类型"_s, {u"物品类型"_s}).isEmpty());
    editor->hide();
}

} // namespace
