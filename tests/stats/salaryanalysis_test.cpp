// 工资构成分析 and 工资增长分析 driven through their widgets on both engines:
// the checks, the totals and shares with their bars, a base total of 0, a
// range without rows, the growth per month with its footer, the print titles
// and the salary page's entries.
#include "salaryanalysis_fixture.h"

#include "stats/salaryanalysis.h"
#include "stats/salaryanalysisforms.h"
#include "stats/scratchtable.h"

namespace {

using S = QString;

class SalaryCompositionWindows : public SalaryAnalysisWindows {
protected:
    void prepare() override
    {
        SalaryAnalysisWindows::prepare();
        gc = windows->as<TfrmfenxiGzGc>(S("TfrmfenxiGzGc"));
        zz = windows->as<TfrmfenxiGzZz>(S("TfrmfenxiGzZz"));
        ASSERT_TRUE(gc && zz);
    }
    void runComposition(const S &set, const S &base, const S &from = S("2024-04"), const S &to = S("2024-06"))
    {
        open<TfrmfenxiGzGc>("TfrmfenxiGzGc");
        pick(gc->ComboBox5(), set);
        pick(gc->ComboBox6(), base);
        setRange(gc, from, to);
        run(gc);
    }
    QStringList scratchRows(const S &opr)
    {
        return tableRows(db(), S("工资构成"), {S("工资项目"), S("总额"), S("占百分比")},
                         S("where [opr]='") + opr + S("' order by [sid]"));
    }
    TfrmfenxiGzGc *gc = nullptr;
    TfrmfenxiGzZz *zz = nullptr;
};
KORVAN_ENGINES(SalaryCompositionWindows);

TEST_P(SalaryCompositionWindows, TotalsAndSharesOfEveryItemInItsOrder)
{
    insertAnalysisRow(S("E1"), S("2024-04"), 4000, 1500);
    insertAnalysisRow(S("E2"), S("2024-06"), 2000, 500);
    insertAnalysisRow(S("E2"), S("2024-07"), 9000, 9000);
    db().exec(S("insert into [工资构成] ([工资项目],[总额],[占百分比],[opr]) values ('别人',1,1,'other')"));
    runComposition(S("分析"), S("基本工资"));
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join(S(";")).toStdString();
    EXPECT_EQ(titles(gc), (QStringList{S("工资项目"), S("总额"), S("占百分比％")}));
    EXPECT_EQ(rows(gc), (QStringList{S("基本工资|6000|100"), S("绩效|2000|33.33"), S("津贴||")}));
    EXPECT_EQ(bars(gc), (QStringList{S("基本工资=6000"), S("绩效=2000"), S("津贴=0")}));
    EXPECT_EQ(gc->sideChart()->title(), S("工资构成图"));
    EXPECT_EQ(gc->grid()->columnWidth(1), 200);
    EXPECT_FALSE(gc->grid()->titleSortEnabled());
    EXPECT_EQ(scratchRows(S("admin")).size(), 3);
    EXPECT_EQ(scratchRows(S("other")), QStringList{S("别人|1|1")});

    // Shares of another base: 绩效 is 100, 基本工资 300.
    pick(gc->ComboBox6(), S("绩效"));
    run(gc);
    EXPECT_EQ(rows(gc), (QStringList{S("基本工资|6000|300"), S("绩效|2000|100"), S("津贴||")}));
    EXPECT_EQ(printedTitle(gc), S("2024-04至2024-06 工资构成分析"));

    // A range without sheet rows: empty totals and shares, bars of 0, no message.
    setRange(gc, S("2023-01"), S("2023-02"));
    run(gc);
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(rows(gc), (QStringList{S("基本工资||"), S("绩效||"), S("津贴||")}));
    EXPECT_EQ(bars(gc), (QStringList{S("基本工资=0"), S("绩效=0"), S("津贴=0")}));

    // Another set empties grid and chart.
    pick(gc->ComboBox5(), S("生产"));
    EXPECT_EQ(gc->grid()->recordSet()->recordCount(), 0);
    EXPECT_TRUE(gc->sideChart()->points().isEmpty());
    EXPECT_EQ(gc->ComboBox6()->count(), 2);
    EXPECT_EQ(gc->ComboBox6()->currentIndex(), -1);
    EXPECT_EQ(gc->focusWidget(), gc->ComboBox6());
}

TEST_P(SalaryCompositionWindows, ABaseTotalOfZeroSaysSoAndShowsNoRows)
{
    insertAnalysisRow(S("E1"), S("2024-05"), 0, 800);
    runComposition(S("分析"), S("绩效"));
    ASSERT_EQ(rows(gc).size(), 3);
    pick(gc->ComboBox6(), S("基本工资"));
    prompts.clear();
    run(gc);
    EXPECT_EQ(prompts.texts(), QStringList{S("错误！占百分比工资项目为0！")});
    EXPECT_EQ(prompts.last().caption, S("提示"));
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(gc->grid()->recordSet()->recordCount(), 0);
    EXPECT_TRUE(gc->sideChart()->points().isEmpty());
    EXPECT_TRUE(scratchRows(S("admin")).isEmpty());
}

TEST_P(SalaryCompositionWindows, TheSetAndTheItemAreAskedForFirst)
{
    const struct {
        const char *window, *set, *item, *message, *focus;
    } cases[] = {{"TfrmfenxiGzGc", nullptr, nullptr, "请先选择工资帐套！", "ComboBox5"},
                 {"TfrmfenxiGzGc", "分析", nullptr, "请选择占百分比工资项目！", "ComboBox6"},
                 {"TfrmfenxiGzZz", nullptr, nullptr, "请先选择工资帐套！", "ComboBox5"},
                 {"TfrmfenxiGzZz", "分析", nullptr, "请选择要分析增长的工资项目！", "ComboBox6"}};
    for (const auto &c : cases) {
        auto *f = open<GroupStatForm>(c.window);
        ASSERT_NE(f, nullptr);
        if (c.set)
            pick(child<QComboBox>(f, "ComboBox5"), S::fromUtf8(c.set));
        setRange(f, S("2024-04"), S("2024-06"));
        prompts.clear();
        run(f);
        EXPECT_EQ(prompts.texts(), QStringList{S::fromUtf8(c.message)});
        EXPECT_EQ(prompts.last().caption, S("提示"));
        EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(f->focusWidget(), child<QComboBox>(f, c.focus)) << c.message;
        EXPECT_EQ(f->result(), nullptr);
    }
    // A range that is no month: its message and nothing written.
    open<TfrmfenxiGzGc>("TfrmfenxiGzGc");
    pick(gc->ComboBox5(), S("分析"));
    pick(gc->ComboBox6(), S("基本工资"));
    setRange(gc, S("2024-13"), S("2024-06"));
    prompts.clear();
    run(gc);
    EXPECT_EQ(prompts.texts(), QStringList{S("请选择月！")});
    EXPECT_TRUE(scratchRows(S("admin")).isEmpty());
}

TEST_P(SalaryCompositionWindows, GrowthPerMonthInMonthOrder)
{
    insertAnalysisRow(S("E1"), S("2024-06"), 1, 5000);
    insertAnalysisRow(S("E1"), S("2024-04"), 1, 7200);
    insertAnalysisRow(S("E2"), S("2024-06"), 1, 2500);
    insertAnalysisRow(S("E1"), S("2024-05"), 1, 6800);
    insertAnalysisRow(S("E1"), S("2024-07"), 1, 100);
    open<TfrmfenxiGzZz>("TfrmfenxiGzZz");
    EXPECT_EQ(zz->sideChart()->title(), S("工资项目增长分析图"));
    pick(zz->ComboBox5(), S("分析"));
    pick(zz->ComboBox6(), S("绩效"));
    setRange(zz, S("2024-03"), S("2024-06"));
    run(zz);
    EXPECT_EQ(titles(zz), (QStringList{S("所属月份"), S("绩效"), S("人数")}));
    EXPECT_EQ(rows(zz), (QStringList{S("2024-04|￥7,200.00|1"), S("2024-05|￥6,800.00|1"), S("2024-06|￥7,500.00|2")}));
    EXPECT_EQ(footer(zz), (QStringList{S("合计"), S("￥21,500.00"), S("4")}));
    EXPECT_EQ(bars(zz), (QStringList{S("2024-04=7200"), S("2024-05=6800"), S("2024-06=7500")}));
    EXPECT_EQ(zz->grid()->columnWidth(1), 100);

    // The title names the item of the shown result, not the one chosen since.
    pick(zz->ComboBox6(), S("津贴"));
    setRange(zz, S("2024-04"), S("2024-06"));
    run(zz);
    EXPECT_EQ(titles(zz).at(1), S("津贴"));
    EXPECT_EQ(bars(zz), (QStringList{S("2024-04=0"), S("2024-05=0"), S("2024-06=0")}));
    pick(zz->ComboBox6(), S("绩效"));
    run(zz);
    pick(zz->ComboBox6(), S("基本工资"));
    EXPECT_EQ(printedTitle(zz), S("2024-04至2024-06 绩效 增长分析"));

    // A refused statement keeps the rows: the item's column is gone.
    const QStringList before = rows(zz);
    db().exec(S("update [工资帐套项目] set [序号]=99 where [工资帐套]='分析' and [工资项目]='绩效'"));
    pick(zz->ComboBox6(), S("绩效"));
    prompts.clear();
    run(zz);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, S("错误"));
    EXPECT_EQ(rows(zz), before);
}

TEST_P(SalaryCompositionWindows, TheSalaryPageOpensBothWithoutHistory)
{
    dm.op.rightGzMan = false;
    for (const char *image : {"Image10", "Image11"}) {
        prompts.clear();
        EXPECT_EQ(clickEntry("TfrmSungzMan", image, nullptr), OpenOutcome::NoRight);
        EXPECT_EQ(prompts.texts(), QStringList{S("您没有操作此功能的权限！")});
    }
    dm.op.rightGzMan = true;
    S caption;
    EXPECT_EQ(clickEntry("TfrmSungzMan", "Image10", gc, [&] { caption = gc->windowTitle(); }), OpenOutcome::Shown);
    EXPECT_EQ(caption, S("工资构成分析"));

    const auto &menu = mainMenuRows();
    const auto n155 = std::find_if(menu.cbegin(), menu.cend(), [](const MenuRow &r) { return S::fromLatin1(r.name) == S("N155"); });
    ASSERT_NE(n155, menu.cend());
    whenShown(zz, [&] {
        caption = zz->windowTitle();
        zz->close();
    });
    runMenuRow(windows->context(), *n155);
    EXPECT_EQ(caption, S("工资增长分析"));
    EXPECT_TRUE(history().isEmpty());
}

} // namespace
