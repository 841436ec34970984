// 工资构成分析 and 工资增长分析 driven through their widgets on both engines:
// the checks, the totals and shares with their bars, a base total of 0, a
// range without rows, the growth per month with its footer, the print titles
// and the salary page's entries.
#include "salaryanalysis_fixture.h"
#include "support/paintedcells.h"

#include "stats/salaryanalysis.h"
#include "stats/salaryanalysisforms.h"
#include "stats/scratchtable.h"

using namespace Qt::StringLiterals;

namespace {

// Both analysis windows are fetched once from the registry and kept as plain pointers; the
// registry outlives each test body.
class SalaryCompositionWindows : public SalaryAnalysisWindows {
protected:
    void prepare() override
    {
        SalaryAnalysisWindows::prepare();
        gc = windows->as<TfrmfenxiGzGc>(u"TfrmfenxiGzGc"_s);
        zz = windows->as<TfrmfenxiGzZz>(u"TfrmfenxiGzZz"_s);
        ASSERT_TRUE(gc && zz);
    }
    void runComposition(const QString &set, const QString &base, const QString &from = u"2024-04"_s, const QString &to = u"2024-06"_s)
    {
        open<TfrmfenxiGzGc>("TfrmfenxiGzGc");
        // The set has to be picked before the item, because choosing a set refills the item box
        // and leaves it without a selection.
        pick(gc->ComboBox5(), set);
        pick(gc->ComboBox6(), base);
        setRange(gc, from, to);
        run(gc);
    }
    // The scratch table is shared by operators and told apart by [opr], so the rows are read for
    // one operator in the order they were written.
    QStringList scratchRows(const QString &opr)
    {
        return tableRows(db(), u"工资构成"_s, {u"工资项目"_s, u"总额"_s, u"占百分比"_s},
                         u"where [opr]='"_s + opr + u"' order by [sid]"_s);
    }
    TfrmfenxiGzGc *gc = nullptr;
    TfrmfenxiGzZz *zz = nullptr;
};
KORVAN_ENGINES(SalaryCompositionWindows);

TEST_P(SalaryCompositionWindows, TotalsAndSharesOfEveryItemInItsOrder)
{
    insertAnalysisRow(u"E1"_s, u"2024-04"_s, 4000, 1500);
    insertAnalysisRow(u"E2"_s, u"2024-06"_s, 2000, 500);
    // July lies outside the range up to 2024-06; if it were counted, 基本工资 would be 15000 instead
    // of 6000.
    insertAnalysisRow(u"E2"_s, u"2024-07"_s, 9000, 9000);
    // A row of another operator, which must survive the runs below.
    db().exec(u"insert into [工资构成] ([工资项目],[总额],[占百分比],[opr]) values ('别人',1,1,'other')"_s);
    runComposition(u"分析"_s, u"基本工资"_s);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u";"_s).toStdString();
    EXPECT_EQ(titles(gc), (QStringList{u"工资项目"_s, u"总额"_s, u"占百分比％"_s}));
    // Totals are amounts: two decimals, as every statistics grid shows them.
    EXPECT_EQ(rows(gc), (QStringList{u"基本工资|6000.00|100"_s, u"绩效|2000.00|33.33"_s, u"津贴||"_s}));
    // 津贴 has no amounts at all: its total and share stay empty in the grid, while the chart still
    // gives it a bar of 0.
    EXPECT_EQ(bars(gc), (QStringList{u"基本工资=6000"_s, u"绩效=2000"_s, u"津贴=0"_s}));
    EXPECT_EQ(gc->sideChart()->title(), u"工资构成图"_s);
    EXPECT_EQ(gc->grid()->columnWidth(1), 200);
    EXPECT_FALSE(gc->grid()->titleSortEnabled());
    EXPECT_EQ(scratchRows(u"admin"_s).size(), 3);
    EXPECT_EQ(scratchRows(u"other"_s), QStringList{u"别人|1|1"_s});

    // Shares of another base: 绩效 is 100, 基本工资 300.
    pick(gc->ComboBox6(), u"绩效"_s);
    run(gc);
    // The base is always 100, so 6000 / 2000 gives 300 for 基本工资; before, 2000 / 6000 gave 33.33
    // for 绩效.
    EXPECT_EQ(rows(gc), (QStringList{u"基本工资|6000.00|300"_s, u"绩效|2000.00|100"_s, u"津贴||"_s}));
    EXPECT_EQ(printedTitle(gc), u"2024-04至2024-06 工资构成分析"_s);

    // A range without sheet rows: empty totals and shares, bars of 0, no message.
    setRange(gc, u"2023-01"_s, u"2023-02"_s);
    run(gc);
    EXPECT_TRUE(prompts.texts().isEmpty());
    // A base without any amount is empty rather than 0 and so brings no message, unlike the zero
    // total tested further down.
    EXPECT_EQ(rows(gc), (QStringList{u"基本工资||"_s, u"绩效||"_s, u"津贴||"_s}));
    EXPECT_EQ(bars(gc), (QStringList{u"基本工资=0"_s, u"绩效=0"_s, u"津贴=0"_s}));

    // Another set empties grid and chart.
    pick(gc->ComboBox5(), u"生产"_s);
    EXPECT_EQ(gc->grid()->recordSet()->recordCount(), 0);
    EXPECT_TRUE(gc->sideChart()->points().isEmpty());
    // The box now holds the two items of 生产 with none selected, and the focus moves there for the
    // next choice.
    EXPECT_EQ(gc->ComboBox6()->count(), 2);
    EXPECT_EQ(gc->ComboBox6()->currentIndex(), -1);
    EXPECT_EQ(gc->focusWidget(), gc->ComboBox6());
}

// Maximised on a 1366x768 screen the grid beside the chart shows every
// total and share whole, as painted.
TEST_P(SalaryCompositionWindows, OnA1366x768ScreenTotalsAndSharesReadWhole)
{
    insertAnalysisRow(u"E1"_s, u"2024-04"_s, 35922170.55, -4435801.97, 98765.43);
    insertAnalysisRow(u"E2"_s, u"2024-05"_s, 1079043.99, 311190.4, 780750.9);
    open<TfrmfenxiGzGc>("TfrmfenxiGzGc");
    // A maximised window would not keep the size set next, so that state is removed first; the
    // events are then processed to let the layout follow.
    gc->setWindowState(Qt::WindowNoState);
    gc->resize(1366, 700);
    QCoreApplication::processEvents();
    pick(gc->ComboBox5(), u"分析"_s);
    pick(gc->ComboBox6(), u"津贴"_s);
    setRange(gc, u"2024-04"_s, u"2024-06"_s);
    run(gc);
    ASSERT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(u";"_s).toStdString();
    // 35922170.55 + 1079043.99 = 37001214.54. Divided by the 津贴 total of 879516.33 this is
    // 4206.996 percent, which rounds to 4207.
    ASSERT_EQ(rows(gc).value(0), u"基本工资|37001214.54|4207"_s);
    const FigureCells seen = expectFiguresWholeOrMarked(gc->grid(), "工资构成分析");
    // Six figures are the total and the share of three items; none may be cut off or replaced by a
    // mark.
    EXPECT_EQ(seen.whole, 6);
    EXPECT_EQ(seen.marked, 0);
    // The chart writes the totals as the grid does.
    EXPECT_EQ(gc->sideChart()->valueText(37001214.54), u"37001214.54"_s);
    EXPECT_EQ(gc->sideChart()->valueText(-4124611.57), u"-4124611.57"_s);
    EXPECT_EQ(gc->sideChart()->valueText(879516.3), u"879516.30"_s);
}

TEST_P(SalaryCompositionWindows, ABaseTotalOfZeroSaysSoAndShowsNoRows)
{
    insertAnalysisRow(u"E1"_s, u"2024-05"_s, 0, 800);
    runComposition(u"分析"_s, u"绩效"_s);
    // The first run, on a base of 800, fills the grid, so the empty grid after the second run is a
    // real change.
    ASSERT_EQ(rows(gc).size(), 3);
    pick(gc->ComboBox6(), u"基本工资"_s);
    prompts.clear();
    run(gc);
    // The base total is the divisor of each share, so a total of 0 ends the run with a message.
    EXPECT_EQ(prompts.texts(), QStringList{u"错误！占百分比工资项目为0！"_s});
    EXPECT_EQ(prompts.last().caption, u"提示"_s);
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(gc->grid()->recordSet()->recordCount(), 0);
    EXPECT_TRUE(gc->sideChart()->points().isEmpty());
    // The scratch rows of the first run are gone too, not just the rows on screen.
    EXPECT_TRUE(scratchRows(u"admin"_s).isEmpty());
}

TEST_P(SalaryCompositionWindows, TheSetAndTheItemAreAskedForFirst)
{
    const struct {
        // A null set means nothing is picked, so the set is asked for; with a set picked, the
        // missing item is asked for.
        const char *window, *set, *item, *message, *focus;
    } cases[] = {{"TfrmfenxiGzGc", nullptr, nullptr, "请先选择工资帐套！", "ComboBox5"},
                 {"TfrmfenxiGzGc", "分析", nullptr, "请选择占百分比工资项目！", "ComboBox6"},
                 {"TfrmfenxiGzZz", nullptr, nullptr, "请先选择工资帐套！", "ComboBox5"},
                 {"TfrmfenxiGzZz", "分析", nullptr, "请选择要分析增长的工资项目！", "ComboBox6"}};
    for (const auto &c : cases) {
        auto *f = open<GroupStatForm>(c.window);
        ASSERT_NE(f, nullptr);
        if (c.set)
            pick(child<QComboBox>(f, "ComboBox5"), QString::fromUtf8(c.set));
        // The range is valid in each case, so only the missing choice can stop the run.
        setRange(f, u"2024-04"_s, u"2024-06"_s);
        prompts.clear();
        run(f);
        EXPECT_EQ(prompts.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(prompts.last().caption, u"提示"_s);
        EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(f->focusWidget(), child<QComboBox>(f, c.focus)) << c.message;
        EXPECT_EQ(f->result(), nullptr);
    }
    // A range that is no month: its message and nothing written.
    open<TfrmfenxiGzGc>("TfrmfenxiGzGc");
    pick(gc->ComboBox5(), u"分析"_s);
    pick(gc->ComboBox6(), u"基本工资"_s);
    // 13 is not a month. Set and item are both chosen here, so the run gets as far as checking the
    // range.
    setRange(gc, u"2024-13"_s, u"2024-06"_s);
    prompts.clear();
    run(gc);
    EXPECT_EQ(prompts.texts(), QStringList{u"请选择月！"_s});
    EXPECT_TRUE(scratchRows(u"admin"_s).isEmpty());
}

TEST_P(SalaryCompositionWindows, GrowthPerMonthInMonthOrder)
{
    // Inserted out of month order on purpose, with 2024-07 beyond the range.
    insertAnalysisRow(u"E1"_s, u"2024-06"_s, 1, 5000);
    insertAnalysisRow(u"E1"_s, u"2024-04"_s, 1, 7200);
    insertAnalysisRow(u"E2"_s, u"2024-06"_s, 1, 2500);
    insertAnalysisRow(u"E1"_s, u"2024-05"_s, 1, 6800);
    insertAnalysisRow(u"E1"_s, u"2024-07"_s, 1, 100);
    open<TfrmfenxiGzZz>("TfrmfenxiGzZz");
    EXPECT_EQ(zz->sideChart()->title(), u"工资项目增长分析图"_s);
    pick(zz->ComboBox5(), u"分析"_s);
    pick(zz->ComboBox6(), u"绩效"_s);
    setRange(zz, u"2024-03"_s, u"2024-06"_s);
    run(zz);
    EXPECT_EQ(titles(zz), (QStringList{u"所属月份"_s, u"绩效"_s, u"人数"_s}));
    // June adds 5000 + 2500 = 7500 for two people. March is in the range but has no sheet rows and
    // therefore gets no line.
    EXPECT_EQ(rows(zz), (QStringList{u"2024-04|￥7,200.00|1"_s, u"2024-05|￥6,800.00|1"_s, u"2024-06|￥7,500.00|2"_s}));
    // The people are added up month by month, 1 + 1 + 2 = 4, although only E1 and E2 are involved.
    EXPECT_EQ(footer(zz), (QStringList{u"合计"_s, u"￥21,500.00"_s, u"4"_s}));
    EXPECT_EQ(bars(zz), (QStringList{u"2024-04=7200"_s, u"2024-05=6800"_s, u"2024-06=7500"_s}));
    EXPECT_EQ(zz->grid()->columnWidth(1), 100);

    // The title names the item of the shown result, not the one chosen since.
    pick(zz->ComboBox6(), u"津贴"_s);
    setRange(zz, u"2024-04"_s, u"2024-06"_s);
    run(zz);
    EXPECT_EQ(titles(zz).at(1), u"津贴"_s);
    // The months stay even though 津贴 is empty in all of them; each gets a bar of 0.
    EXPECT_EQ(bars(zz), (QStringList{u"2024-04=0"_s, u"2024-05=0"_s, u"2024-06=0"_s}));
    pick(zz->ComboBox6(), u"绩效"_s);
    run(zz);
    pick(zz->ComboBox6(), u"基本工资"_s);
    EXPECT_EQ(printedTitle(zz), u"2024-04至2024-06 绩效 增长分析"_s);

    // A refused statement keeps the rows: the item's column is gone.
    const QStringList before = rows(zz);
    // The item's number picks the sheet column, so 99 points to one the table does not have and
    // the statement fails.
    db().exec(u"update [工资帐套项目] set [序号]=99 where [工资帐套]='分析' and [工资项目]='绩效'"_s);
    pick(zz->ComboBox6(), u"绩效"_s);
    prompts.clear();
    run(zz);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, u"错误"_s);
    EXPECT_EQ(rows(zz), before);
}

TEST_P(SalaryCompositionWindows, TheSalaryPageOpensBothWithoutHistory)
{
    dm.op.rightGzMan = false;
    for (const char *image : {"Image10", "Image11"}) {
        prompts.clear();
        // No window is passed, since a refused entry opens none.
        EXPECT_EQ(clickEntry("TfrmSungzMan", image, nullptr), OpenOutcome::NoRight);
        EXPECT_EQ(prompts.texts(), QStringList{u"您没有操作此功能的权限！"_s});
    }
    dm.op.rightGzMan = true;
    QString caption;
    // The caption is read while the window shows, just before clickEntry's action closes it.
    EXPECT_EQ(clickEntry("TfrmSungzMan", "Image10", gc, [&] { caption = gc->windowTitle(); }), OpenOutcome::Shown);
    EXPECT_EQ(caption, u"工资构成分析"_s);

    const auto &menu = mainMenuRows();
    const auto n155 = std::find_if(menu.cbegin(), menu.cend(), [](const MenuRow &r) { return QString::fromLatin1(r.name) == u"N155"_s; });
    // Asserted, because the row found is dereferenced when the menu entry is run.
    ASSERT_NE(n155, menu.cend());
    whenShown(zz, [&] {
        caption = zz->windowTitle();
        zz->close();
    });
    runMenuRow(windows->context(), *n155);
    EXPECT_EQ(caption, u"工资增长分析"_s);
    // Covers the refused clicks as well as both openings.
    EXPECT_TRUE(history().isEmpty());
}

} // namespace
