// 相同工资项目 and 不同工资项目帐套合并统计 driven through their widgets on both
// engines: the set lists, the item list, sums over several sets under the
// first set's names, the operator's rows of [工资汇总表], a refused statement,
// the print title and the entries.
#include "salaryanalysis_fixture.h"

#include "stats/mergedstats.h"
#include "support/dbtest.h"

#include <QRadioButton>
#include <QTreeWidget>

namespace {

using S = QString;

class MergedStatWindows : public SalaryAnalysisWindows {
protected:
    void prepare() override
    {
        SalaryAnalysisWindows::prepare();
        hb = windows->as<TfrmFenxiGzhb>(S("TfrmFenxiGzhb"));
        un = windows->as<TfrmfenxiGzhbUn>(S("TfrmfenxiGzhbUn"));
        ASSERT_TRUE(hb && un);
        insertSet(S("行政"));
        insertItem(S("行政"), 1, S("底薪"));
        insertItem(S("行政"), 2, S("津贴"));
        insertSet(S("车间"));
        insertItem(S("车间"), 1, S("基础工资"));
        insertItem(S("车间"), 2, S("补助"));
        insertAnalysisRow(S("A1"), S("2024-04"), 3000, 200, {}, S("行政"));
        insertAnalysisRow(S("A2"), S("2024-05"), 3500, 300, {}, S("行政"));
        insertAnalysisRow(S("A1"), S("2024-08"), 9999, 999, {}, S("行政"));
        insertAnalysisRow(S("C1"), S("2024-06"), 2800, 150, {}, S("车间"));
    }
    static void choose(QTreeWidget *list, const S &text)
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->setCurrentItem(found.first());
        found.first()->setSelected(true);
    }
    static QStringList items(QTreeWidget *list, int column = 0)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(column);
        return out;
    }
    void add(const S &set, const S &item)
    {
        pick(un->ComboBox5(), set);
        pick(un->ComboBox6(), item);
        child<QToolButton>(un, "SpeedButton2")->click();
    }
    QStringList scratchRows(const S &opr)
    {
        return tableRows(db(), S("工资汇总表"), {S("员工编号"), S("所属月份"), S("金额")},
                         S("where [opr]='") + opr + S("' order by [员工编号],[所属月份],[金额]"));
    }
    TfrmFenxiGzhb *hb = nullptr;
    TfrmfenxiGzhbUn *un = nullptr;
};
KORVAN_ENGINES(MergedStatWindows);

TEST_P(MergedStatWindows, SameLayoutsSumUnderTheFirstChosenSetsNames)
{
    open<TfrmFenxiGzhb>("TfrmFenxiGzhb");
    EXPECT_EQ(items(hb->ListView1()), (QStringList{S("生产"), S("其他"), S("分析"), S("行政"), S("车间")}));
    setRange(hb, S("2024-04"), S("2024-06"));
    run(hb);
    EXPECT_EQ(prompts.texts(), QStringList{S("请先选择工资帐套！")});
    EXPECT_EQ(hb->result(), nullptr);

    // ">" with nothing selected does nothing.
    hb->ListView1()->clearSelection();
    child<QToolButton>(hb, "SpeedButton2")->click();
    EXPECT_EQ(hb->ListView2()->topLevelItemCount(), 0);
    choose(hb->ListView1(), S("车间"));
    child<QToolButton>(hb, "SpeedButton2")->click();
    choose(hb->ListView1(), S("行政"));
    Q_EMIT hb->ListView1()->itemDoubleClicked(hb->ListView1()->currentItem(), 0);
    EXPECT_EQ(items(hb->ListView2()), (QStringList{S("车间"), S("行政")}));
    EXPECT_EQ(hb->ListView1()->topLevelItemCount(), 3);

    goToPage(hb, S("按部门统计"));
    EXPECT_EQ(titles(hb), (QStringList{S("所属部门"), S("基础工资"), S("补助")}));
    EXPECT_EQ(rows(hb), QStringList{S("总公司\\生产部|￥9,300.00|￥650.00")});
    EXPECT_EQ(footer(hb), (QStringList{S("合计"), S("￥9,300.00"), S("￥650.00")}));
    child<QRadioButton>(hb, "RadioButton2")->setChecked(true);
    run(hb);
    EXPECT_EQ(rows(hb), QStringList{S("总公司\\生产部|￥3,100.00|￥216.67")});
    EXPECT_EQ(printedTitle(hb), S("2024-04至2024-06帐套合并统计"));

    // "<" sends a set back; opening again empties the chosen list.
    choose(hb->ListView2(), S("车间"));
    child<QToolButton>(hb, "SpeedButton3")->click();
    EXPECT_EQ(items(hb->ListView2()), QStringList{S("行政")});
    open<TfrmFenxiGzhb>("TfrmFenxiGzhb");
    EXPECT_EQ(hb->ListView2()->topLevelItemCount(), 0);
}

TEST_P(MergedStatWindows, DifferentLayoutsPileTheChosenItemsIntoTheOperatorsRows)
{
    open<TfrmfenxiGzhbUn>("TfrmfenxiGzhbUn");
    setRange(un, S("2024-04"), S("2024-06"));
    run(un);
    EXPECT_EQ(prompts.texts(), QStringList{S("请先选择要统计的工资项目！")});
    EXPECT_EQ(un->focusWidget(), un->ComboBox5());
    prompts.clear();
    child<QToolButton>(un, "SpeedButton2")->click();
    EXPECT_EQ(prompts.texts(), QStringList{S("请选择工资帐套！")});
    pick(un->ComboBox5(), S("行政"));
    prompts.clear();
    child<QToolButton>(un, "SpeedButton2")->click();
    EXPECT_EQ(prompts.texts(), QStringList{S("请选择工资项目！")});
    EXPECT_EQ(un->focusWidget(), un->ComboBox6());

    add(S("行政"), S("津贴"));
    EXPECT_EQ(un->ComboBox5()->currentIndex(), -1);
    EXPECT_EQ(un->ComboBox6()->count(), 0);
    add(S("车间"), S("基础工资"));
    EXPECT_EQ(items(un->ListView1(), 2), (QStringList{S("工资2"), S("工资1")}));
    db().exec(S("insert into [工资汇总表] ([员工编号],[所属月份],[金额],[opr]) values ('X','2024-05',1,'other')"));
    goToPage(un, S("按部门统计"));
    EXPECT_EQ(titles(un), (QStringList{S("所属部门"), S("津贴")}));
    EXPECT_EQ(rows(un), QStringList{S("总公司\\生产部|￥3,300.00")});
    EXPECT_EQ(scratchRows(S("admin")), (QStringList{S("A1|2024-04|200"), S("A2|2024-05|300"), S("C1|2024-06|2800")}));
    EXPECT_EQ(scratchRows(S("other")), QStringList{S("X|2024-05|1")});
    EXPECT_EQ(printedTitle(un), S("2024-04至2024-06帐套合并统计"));

    // The same pair twice doubles every amount; 删除 takes the selected row.
    add(S("行政"), S("津贴"));
    run(un);
    EXPECT_EQ(rows(un), QStringList{S("总公司\\生产部|￥3,800.00")});
    choose(un->ListView1(), S("车间"));
    child<QToolButton>(un, "SpeedButton3")->click();
    run(un);
    EXPECT_EQ(rows(un), QStringList{S("总公司\\生产部|￥1,000.00")});

    // The scratch table is gone: the database's message, the last result stays.
    const QStringList before = rows(un);
    db().exec(S("drop table [工资汇总表]"));
    prompts.clear();
    run(un);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, S("错误"));
    EXPECT_EQ(rows(un), before);
}

TEST_P(MergedStatWindows, TheMenuAndThePopupReachBoth)
{
    dm.op.rightGzMan = false;
    for (const char *image : {"N1", "N3"}) {
        prompts.clear();
        EXPECT_EQ(clickEntry("TfrmSungzMan", image, nullptr), OpenOutcome::NoRight);
        EXPECT_EQ(prompts.texts(), QStringList{S("您没有操作此功能的权限！")});
    }
    dm.op.rightGzMan = true;
    S caption;
    EXPECT_EQ(clickEntry("TfrmSungzMan", "N1", hb, [&] { caption = hb->windowTitle(); }), OpenOutcome::Shown);
    EXPECT_EQ(caption, S("相同工资项目帐套合并统计"));
    const auto &menu = mainMenuRows();
    const auto n217 = std::find_if(menu.cbegin(), menu.cend(), [](const MenuRow &r) { return S::fromLatin1(r.name) == S("N217"); });
    ASSERT_NE(n217, menu.cend());
    whenShown(un, [&] {
        caption = un->windowTitle();
        un->close();
    });
    runMenuRow(windows->context(), *n217);
    EXPECT_EQ(caption, S("不同工资项目帐套合并统计"));
    EXPECT_TRUE(history().isEmpty());
}

} // namespace
