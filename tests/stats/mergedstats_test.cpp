// 相同工资项目 and 不同工资项目帐套合并统计 driven through their widgets on both
// engines: the set lists, the item list, sums over several sets under the
// first set's names, the operator's rows of [工资汇总表], a refused statement,
// the print title and the entries.
#include "salaryanalysis_fixture.h"

#include "stats/mergedstats.h"
#include "stats/monthrange.h"
#include "support/dbtest.h"

#include <QLabel>
#include <QRadioButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Gives both windows the same data: two sets, 行政 and 车间, whose items have the same numbers 1 and 2
// but different names. Three salary rows fall within 2024-04 to 2024-06. The row of 2024-08 has
// large amounts, so a run that ignored the month range would miss the expected sums by far.
class MergedStatWindows : public SalaryAnalysisWindows {
protected:
    void prepare() override
    {
        SalaryAnalysisWindows::prepare();
        hb = windows->as<TfrmFenxiGzhb>(u"TfrmFenxiGzhb"_s);
        un = windows->as<TfrmfenxiGzhbUn>(u"TfrmfenxiGzhbUn"_s);
        ASSERT_TRUE(hb && un);
        insertSet(u"行政"_s);
        insertItem(u"行政"_s, 1, u"底薪"_s);
        insertItem(u"行政"_s, 2, u"津贴"_s);
        insertSet(u"车间"_s);
        insertItem(u"车间"_s, 1, u"基础工资"_s);
        insertItem(u"车间"_s, 2, u"补助"_s);
        // The two amounts go with items 1 and 2 of the set, 工资1 and 工资2. Within the range they add
        // up to 3000 + 3500 + 2800 = 9300 and 200 + 300 + 150 = 650.
        insertAnalysisRow(u"A1"_s, u"2024-04"_s, 3000, 200, {}, u"行政"_s);
        insertAnalysisRow(u"A2"_s, u"2024-05"_s, 3500, 300, {}, u"行政"_s);
        insertAnalysisRow(u"A1"_s, u"2024-08"_s, 9999, 999, {}, u"行政"_s);
        insertAnalysisRow(u"C1"_s, u"2024-06"_s, 2800, 150, {}, u"车间"_s);
    }
    // Searches the top level by the text of column 0 and needs exactly one match, so a set listed
    // twice cannot be chosen this way. The ASSERT leaves only this helper; the calling test goes
    // on.
    static void choose(QTreeWidget *list, const QString &text)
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
    // The set has to be picked before the item, and both again for each call: after an add the set
    // box has no selection and the item box is empty.
    void add(const QString &set, const QString &item)
    {
        pick(un->ComboBox5(), set);
        pick(un->ComboBox6(), item);
        child<QToolButton>(un, "SpeedButton2")->click();
    }
    // Sorting by all three columns gives both engines the same row order, even where employee and
    // month repeat.
    QStringList scratchRows(const QString &opr)
    {
        return tableRows(db(), u"工资汇总表"_s, {u"员工编号"_s, u"所属月份"_s, u"金额"_s},
                         u"where [opr]='"_s + opr + u"' order by [员工编号],[所属月份],[金额]"_s);
    }
    // Both are null until prepare() has looked them up in the registry.
    TfrmFenxiGzhb *hb = nullptr;
    TfrmfenxiGzhbUn *un = nullptr;
};
KORVAN_ENGINES(MergedStatWindows);

TEST_P(MergedStatWindows, SameLayoutsSumUnderTheFirstChosenSetsNames)
{
    open<TfrmFenxiGzhb>("TfrmFenxiGzhb");
    EXPECT_EQ(items(hb->ListView1()), (QStringList{u"生产"_s, u"其他"_s, u"分析"_s, u"行政"_s, u"车间"_s}));
    setRange(hb, u"2024-04"_s, u"2024-06"_s);
    // Without a chosen set the run ends at the prompt, and result() stays null instead of holding
    // an empty result.
    run(hb);
    EXPECT_EQ(prompts.texts(), QStringList{u"请先选择工资帐套！"_s});
    EXPECT_EQ(hb->result(), nullptr);

    // ">" with nothing selected does nothing.
    hb->ListView1()->clearSelection();
    child<QToolButton>(hb, "SpeedButton2")->click();
    EXPECT_EQ(hb->ListView2()->topLevelItemCount(), 0);
    choose(hb->ListView1(), u"车间"_s);
    child<QToolButton>(hb, "SpeedButton2")->click();
    // 行政 goes over second, by a double click instead of ">". 车间 is therefore the first chosen set
    // and gives the titles, although 行政 was created earlier.
    choose(hb->ListView1(), u"行政"_s);
    Q_EMIT hb->ListView1()->itemDoubleClicked(hb->ListView1()->currentItem(), 0);
    EXPECT_EQ(items(hb->ListView2()), (QStringList{u"车间"_s, u"行政"_s}));
    EXPECT_EQ(hb->ListView1()->topLevelItemCount(), 3);

    goToPage(hb, u"按部门统计"_s);
    EXPECT_EQ(titles(hb), (QStringList{u"所属部门"_s, u"基础工资"_s, u"补助"_s}));
    EXPECT_EQ(rows(hb), QStringList{u"总公司\\生产部|￥9,300.00|￥650.00"_s});
    EXPECT_EQ(footer(hb), (QStringList{u"合计"_s, u"￥9,300.00"_s, u"￥650.00"_s}));
    // Switches from sums to averages over the three salary rows: 9300 / 3 = 3100 and 650 / 3 =
    // 216.67, rounded to cents.
    child<QRadioButton>(hb, "RadioButton2")->setChecked(true);
    run(hb);
    EXPECT_EQ(rows(hb), QStringList{u"总公司\\生产部|￥3,100.00|￥216.67"_s});
    EXPECT_EQ(printedTitle(hb), u"2024-04至2024-06帐套合并统计"_s);

    // "<" sends a set back; opening again empties the chosen list.
    choose(hb->ListView2(), u"车间"_s);
    child<QToolButton>(hb, "SpeedButton3")->click();
    EXPECT_EQ(items(hb->ListView2()), QStringList{u"行政"_s});
    open<TfrmFenxiGzhb>("TfrmFenxiGzhb");
    EXPECT_EQ(hb->ListView2()->topLevelItemCount(), 0);
}

TEST_P(MergedStatWindows, DifferentLayoutsPileTheChosenItemsIntoTheOperatorsRows)
{
    open<TfrmfenxiGzhbUn>("TfrmfenxiGzhbUn");
    setRange(un, u"2024-04"_s, u"2024-06"_s);
    run(un);
    EXPECT_EQ(prompts.texts(), QStringList{u"请先选择要统计的工资项目！"_s});
    EXPECT_EQ(un->focusWidget(), un->ComboBox5());
    // Cleared before each click, so that the comparison after it sees only the prompt of that
    // click.
    prompts.clear();
    child<QToolButton>(un, "SpeedButton2")->click();
    EXPECT_EQ(prompts.texts(), QStringList{u"请选择工资帐套！"_s});
    pick(un->ComboBox5(), u"行政"_s);
    prompts.clear();
    child<QToolButton>(un, "SpeedButton2")->click();
    EXPECT_EQ(prompts.texts(), QStringList{u"请选择工资项目！"_s});
    EXPECT_EQ(un->focusWidget(), un->ComboBox6());

    add(u"行政"_s, u"津贴"_s);
    EXPECT_EQ(un->ComboBox5()->currentIndex(), -1);
    EXPECT_EQ(un->ComboBox6()->count(), 0);
    add(u"车间"_s, u"基础工资"_s);
    // Column 2 holds the salary field behind the item: 津贴 is number 2 in 行政, hence 工资2, and 基础工资
    // is number 1 in 车间, hence 工资1.
    EXPECT_EQ(items(un->ListView1(), 2), (QStringList{u"工资2"_s, u"工资1"_s}));
    // A row of another operator within the same range. It must neither be counted in admin's sum
    // nor be removed by admin's run.
    db().exec(u"insert into [工资汇总表] ([员工编号],[所属月份],[金额],[opr]) values ('X','2024-05',1,'other')"_s);
    goToPage(un, u"按部门统计"_s);
    EXPECT_EQ(titles(un), (QStringList{u"所属部门"_s, u"津贴"_s}));
    // 200 + 300 from 津贴 and 2800 from 基础工资 make 3300, all in one column under the first chosen
    // item's name. The 1 of the other operator is not in it.
    EXPECT_EQ(rows(un), QStringList{u"总公司\\生产部|￥3,300.00"_s});
    EXPECT_EQ(scratchRows(u"admin"_s), (QStringList{u"A1|2024-04|200"_s, u"A2|2024-05|300"_s, u"C1|2024-06|2800"_s}));
    EXPECT_EQ(scratchRows(u"other"_s), QStringList{u"X|2024-05|1"_s});
    EXPECT_EQ(printedTitle(un), u"2024-04至2024-06帐套合并统计"_s);

    // The same pair twice doubles every amount; 删除 takes the selected row.
    add(u"行政"_s, u"津贴"_s);
    // 2 * (200 + 300) + 2800 = 3800. The operator's rows of the run before must be gone by then,
    // or their 3300 would be added on top.
    run(un);
    EXPECT_EQ(rows(un), QStringList{u"总公司\\生产部|￥3,800.00"_s});
    // 车间 is the one set listed once here, as choose() requires. Without its 2800 the doubled 津贴
    // leaves 2 * 500 = 1000.
    choose(un->ListView1(), u"车间"_s);
    child<QToolButton>(un, "SpeedButton3")->click();
    run(un);
    EXPECT_EQ(rows(un), QStringList{u"总公司\\生产部|￥1,000.00"_s});

    // The scratch table is gone: the database's message, the last result stays.
    const QStringList before = rows(un);
    db().exec(u"drop table [工资汇总表]"_s);
    prompts.clear();
    run(un);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, u"错误"_s);
    EXPECT_EQ(rows(un), before);
}

TEST_P(MergedStatWindows, TheMenuAndThePopupReachBoth)
{
    dm.op.rightGzMan = false;
    // Without the right both entries end at the prompt, so there is no window to wait for and none
    // is passed.
    for (const char *image : {"N1", "N3"}) {
        prompts.clear();
        EXPECT_EQ(clickEntry("TfrmSungzMan", image, nullptr), OpenOutcome::NoRight);
        EXPECT_EQ(prompts.texts(), QStringList{u"您没有操作此功能的权限！"_s});
    }
    dm.op.rightGzMan = true;
    QString caption;
    EXPECT_EQ(clickEntry("TfrmSungzMan", "N1", hb, [&] { caption = hb->windowTitle(); }), OpenOutcome::Shown);
    EXPECT_EQ(caption, u"相同工资项目帐套合并统计"_s);
    const auto &menu = mainMenuRows();
    const auto n217 = std::find_if(menu.cbegin(), menu.cend(), [](const MenuRow &r) { return QString::fromLatin1(r.name) == u"N217"_s; });
    ASSERT_NE(n217, menu.cend());
    // Set up before the menu row runs, because the title is read and the window closed from within
    // the callback, while it is shown.
    whenShown(un, [&] {
        caption = un->windowTitle();
        un->close();
    });
    runMenuRow(windows->context(), *n217);
    EXPECT_EQ(caption, u"不同工资项目帐套合并统计"_s);
    EXPECT_TRUE(history().isEmpty());
}

// Both merged windows write their range label without a colon; the other
// statistics keep "统计月份：".
TEST_P(MergedStatWindows, TheRangeLabelReadsWithoutAColon)
{
    // The casts give the list one element type, as two different class pointers would not deduce
    // one.
    for (GroupStatForm *form : {static_cast<GroupStatForm *>(hb), static_cast<GroupStatForm *>(un)}) {
        QString shown;
        // The label is read while the window is shown, so the check covers the text as it stands
        // after opening through the popup entry.
        EXPECT_EQ(clickEntry("TfrmSungzMan", form == hb ? "N1" : "N3", form,
                             [&] { shown = form->range()->findChild<QLabel *>(u"Label5"_s)->text(); }),
                  OpenOutcome::Shown);
        EXPECT_EQ(shown, u"统计月份"_s) << form->objectName().toStdString();
    }
    // This window is not opened; its label is read as the registry hands it out.
    auto *other = windows->as<GroupStatForm>(u"TfrmFenxiGz"_s);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->range()->findChild<QLabel *>(u"Label5"_s)->text(), u"统计月份："_s);
}

} // namespace
