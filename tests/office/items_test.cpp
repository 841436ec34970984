// The item register 物品资料管理 with its item form, the type tree and
// 物品查询, the item types 物品类型设置, and the amount rule.
#include "items_fixture.h"

#include "frame/records/codetableeditor.h"
#include "frame/records/refusal.h"
#include "office/stock.h"
#include "frame/records/listtrees.h"

#include <QMenu>
#include <QTreeWidget>

namespace {

using S = QString;

TEST(ItemAmount, IsPriceTimesQuantityOfNumbersOnly)
{
    struct Case {
        const char *price, *quantity;
        std::optional<double> amount;
    };
    const Case cases[] = {{"2.5", "4", 10.0}, {" 3 ", "-2", -6.0}, {"", "4", std::nullopt},
                          {"2x", "4", std::nullopt}, {"2", "", std::nullopt}, {"0", "7", 0.0}};
    for (const Case &c : cases)
        EXPECT_EQ(Stock::itemAmount(S::fromUtf8(c.price), S::fromUtf8(c.quantity)), c.amount) << c.price << " " << c.quantity;
}

class ItemRegister : public OfficeItems {
protected:
    RecordListForm *items()
    {
        auto *l = windows->as<RecordListForm>(S("TfrmWupin"));
        l->loadWindowData();
        return l;
    }
    QStringList numbers(RecordListForm *l)
    {
        QStringList out;
        RecordSet &rs = l->recordSet();
        for (int r = 0; rs.isOpen() && r < rs.recordCount(); ++r)
            out << rs.valueAt(r, S("物品编号")).toString();
        return out;
    }
    QStringList stored()
    {
        return tableRows(db(), S("物品管理"), {S("物品编号"), S("物品名称"), S("单价"), S("数量"), S("金额"), S("计算库存"), S("登记日期")},
                         S("order by [物品编号]"));
    }
};
KORVAN_ENGINES(ItemRegister);

TEST_P(ItemRegister, ANewItemStartsWithItsDefaultsAndItsAmountIsPriceTimesQuantity)
{
    RecordListForm *l = items();
    EXPECT_EQ(l->windowTitle(), S("物品资料管理"));
    bool done = false;
    whenShown(l->editForm(), [&] {
        RecordEditForm &e = *l->editForm();
        EXPECT_EQ(e.windowTitle(), S("添加物品"));
        EXPECT_EQ(line(e, "DBEdit3")->text(), S("0"));
        EXPECT_EQ(line(e, "DBNumberEditEh1")->text(), S("0"));
        EXPECT_EQ(line(e, "DBNumberEditEh2")->text(), S("0"));
        EXPECT_EQ(e.findChild<QComboBox *>(S("DBComboBox2"))->currentText(), S("是"));
        EXPECT_EQ(l->recordSet().value(S("登记日期")).toString(), S("2024-06-15"));
        typeInto(line(e, "DBEdit1"), S("A01"));
        typeInto(line(e, "DBEdit2"), S("钢笔"));
        typeInto(line(e, "DBEdit3"), S("2.5"));
        typeInto(line(e, "DBNumberEditEh1"), S("4"));
        leave(line(e, "DBNumberEditEh1"), line(e, "DBEdit2"));
        EXPECT_EQ(line(e, "DBNumberEditEh2")->text(), S("10"));
        typeInto(line(e, "DBNumberEditEh2"), S("99"));
        auto *keep = e.findChild<QComboBox *>(S("DBComboBox2"));
        keep->setCurrentIndex(1);
        Q_EMIT keep->activated(1);
        click(&e, "BitBtn1");
        EXPECT_TRUE(script.shown().isEmpty()) << "保存并继续 says nothing";
        EXPECT_EQ(l->recordSet().state(), RecordSet::State::Insert);
        EXPECT_EQ(e.findChild<QComboBox *>(S("DBComboBox2"))->currentText(), S("否"));
        EXPECT_EQ(line(e, "DBEdit3")->text(), S("0"));
        typeInto(line(e, "DBEdit1"), S("A02"));
        typeInto(line(e, "DBEdit2"), S("铅笔"));
        click(&e, "BitBtn2");
        EXPECT_EQ(script.texts(), QStringList{S("操作成功！")});
        EXPECT_FALSE(e.isVisible());
        done = true;
    });
    click(l, "SpeedButton1");
    EXPECT_TRUE(done);
    EXPECT_EQ(stored(), (QStringList{S("A01|钢笔|2.5|4|10|否|2024-06-15"), S("A02|铅笔|0|0|0|否|2024-06-15")}));
}

TEST_P(ItemRegister, ARefusedItemShowsItsMessageAndWritesNothing)
{
    addItem(S("A01"), 1, 1, S("是"));
    DbRefusal refusal(db(), S("物品管理"), S("insert"), S("new.\"物品编号\" = 'L1'"), S("物品已锁定"));
    struct Case {
        const char *number, *name, *price, *message, *focus;
    };
    const Case cases[] = {{"", "钢笔", "1", "物品编号必须填写！", "DBEdit1"},
                          {"Z1", "", "1", "物品名称必须填写！", "DBEdit2"},
                          {"A01", "钢笔", "1", "物品编号不能重复！", "DBEdit1"},
                          {"Z1", "钢笔", "2x", "【单价】必须输入数字！", "DBEdit3"},
                          {"L1", "钢笔", "1", "物品已锁定", nullptr}};
    RecordListForm *l = items();
    for (const Case &c : cases) {
        script.clear();
        whenShown(l->editForm(), [&] {
            RecordEditForm &e = *l->editForm();
            typeInto(line(e, "DBEdit1"), S::fromUtf8(c.number));
            typeInto(line(e, "DBEdit2"), S::fromUtf8(c.name));
            typeInto(line(e, "DBEdit3"), S::fromUtf8(c.price));
            click(&e, "BitBtn2");
            ASSERT_FALSE(script.shown().isEmpty()) << c.message;
            EXPECT_TRUE(script.last().text.contains(S::fromUtf8(c.message))) << script.last().text.toStdString();
            EXPECT_TRUE(e.isVisible()) << c.message;
            if (c.focus) {
                EXPECT_EQ(e.focusWidget(), line(e, c.focus)) << c.message;
            }
            EXPECT_EQ(l->recordSet().state(), RecordSet::State::Insert);
            click(&e, "BitBtn3");
        });
        click(l, "SpeedButton1");
    }
    EXPECT_EQ(stored(), QStringList{S("A01|A01名|1|1|1|是|<null>")});
    // The item's own number is no duplicate of itself.
    l->recordSet().first();
    modify(l, false, [&](RecordEditForm &e) {
        EXPECT_EQ(e.windowTitle(), S("修改物品资料"));
        typeInto(line(e, "DBEdit2"), S("新钢笔"));
        click(&e, "BitBtn2");
    });
    EXPECT_EQ(stored(), QStringList{S("A01|新钢笔|1|1|1|是|<null>")});
}

TEST_P(ItemRegister, TheTypeTreeAndTheQueriesListTheirItemsInNumberOrder)
{
    for (const char *type : {"文具", "O'Brien类"})
        db().exec(S("insert into [物品类型] ([物品类型]) values (?)"), {S::fromUtf8(type)});
    addItem(S("B01"), 1, 1, S("是"), S("O'Brien类"));
    addItem(S("A02"), 1, 1, S("是"));
    addItem(S("A01"), 1, 1, S("是"));
    RecordListForm *l = items();
    auto *tree = l->findChild<QTreeWidget *>(S("TreeView2"));
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), S("物品类型"));
    EXPECT_EQ(numbers(l), (QStringList{S("A01"), S("A02"), S("B01")}));
    l->trees().filterCat(tree->topLevelItem(2));
    EXPECT_EQ(numbers(l), QStringList{S("B01")});
    l->trees().filterCat(tree->topLevelItem(1));
    EXPECT_EQ(numbers(l), (QStringList{S("A01"), S("A02")}));
    l->trees().filterCat(tree->topLevelItem(0));
    EXPECT_EQ(numbers(l), (QStringList{S("A01"), S("A02"), S("B01")}));

    click(l, "SpeedButton4");
    auto *menu = l->findChild<QMenu *>(S("PopupMenu1"));
    ASSERT_NE(menu, nullptr);
    auto run = [&](const char *item, const QString &answer) {
        menu->hide();
        script.answerText(answer);
        menu->findChild<QAction *>(S::fromLatin1(item))->trigger();
    };
    struct Case {
        const char *item;
        QString answer;
        QStringList found;
    };
    const Case cases[] = {{"N1", S("A01"), {S("A01")}},
                          {"N1", S("A0"), {}},
                          {"N1", S(" A01"), {}},
                          {"N1", S(""), {}},
                          {"N2", S("01名"), {S("A01"), S("B01")}},
                          {"N2", S(""), {S("A01"), S("A02"), S("B01")}}};
    for (const Case &c : cases) {
        run(c.item, c.answer);
        EXPECT_EQ(numbers(l), c.found) << c.item << " " << c.answer.toStdString();
    }
    EXPECT_EQ(script.last().caption, S("按名称查询"));
    EXPECT_EQ(script.last().text, S("输入物品名称：　　"));
}

TEST_P(ItemRegister, DeletingAnItemLeavesItsIssuesAndThePrintShowsTheEightColumns)
{
    addItem(S("A01"), 2.5, 4, S("是"));
    db().exec(S("insert into [物品领用] ([员工编号],[物品编号],[领用数量]) values ('1001','A01',1)"));
    RecordListForm *l = items();
    const GridSnapshot snap = Items::printSnapshot(l->recordSet());
    QStringList titles;
    QList<int> widths;
    for (const auto &c : snap.columns) {
        titles << c.title;
        widths << c.width;
    }
    EXPECT_EQ(titles, (QStringList{S("物品编号"), S("物品名称"), S("物品类型"), S("单价"), S("数量"), S("金额"), S("登记日期"), S("计算库存")}));
    EXPECT_EQ(widths, (QList<int>{80, 150, 120, 60, 60, 100, 80, 60}));
    ASSERT_EQ(snap.rows.size(), 1);
    script.answer(Prompt::Answer::Yes);
    click(l, "SpeedButton3");
    EXPECT_EQ(script.last().text, S("是否确定删除当前记录？"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(db().scalar(S("select count(*) from [物品领用]")).toInt(), 1);
}

TEST_P(ItemRegister, TheTypeEditorRefusesAnEmptyType)
{
    auto *editor = windows->as<CodeTableEditor>(S("TfrmSetWptype"));
    editor->show();
    EXPECT_EQ(editor->windowTitle(), S("物品类型设置"));
    click(editor, "SpeedButton1");
    click(editor, "SpeedButton2");
    EXPECT_EQ(script.last().text, S("物品类型不能为空！"));
    editor->recordSet().setValue(S("物品类型"), S("O'Brien类"));
    click(editor, "SpeedButton2");
    EXPECT_EQ(tableRows(db(), S("物品类型"), {S("物品类型")}), QStringList{S("O'Brien类")});
    script.answer(Prompt::Answer::Yes);
    click(editor, "SpeedButton3");
    EXPECT_EQ(script.last().text, S("是否确定删除当前记录？"));
    EXPECT_EQ(script.last().caption, S("删除确认"));
    EXPECT_TRUE(tableRows(db(), S("物品类型"), {S("物品类型")}).isEmpty());
    editor->hide();
}

} // namespace
