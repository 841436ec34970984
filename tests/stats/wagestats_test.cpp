// 计件, 计时 and 提成工资汇总统计 driven through their widgets and the wage
// pages' entries on both engines: the pages rebuilt for the opening entry,
// nothing run at opening, the sums and money format, grouping order, the
// custom page, the print title and the rights.
#include "salaryanalysis_fixture.h"

#include "stats/fieldpicker.h"
#include "stats/wagestats.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// One window, TfrmfenxiGzElse, serves all three wage kinds, and the page whose entry opens it
// decides which archive it sums. The fixture fills the piece-rate and commission archives; the
// time-rate one gets no rows here, as its tests look at titles and pages alone.
class WageStatWindows : public SalaryAnalysisWindows {
protected:
    void prepare() override
    {
        // Must come first: the lookups below go through the windows registry that the base fixture
        // sets up.
        SalaryAnalysisWindows::prepare();
        form = windows->as<TfrmfenxiGzElse>(u"TfrmfenxiGzElse"_s);
        picker = windows->as<TfrmfenxiJczdy>(u"TfrmfenxiJczdy"_s);
        ASSERT_TRUE(form && picker);
        // The tests ask for 2024-04 to 2024-06, so the July row of E3 lies outside. Its 99 and 99
        // would stand out in any sum that ignored the range.
        const struct {
            const char *no, *month, *product, *process;
            double quantity, amount;
        } pieces[] = {{"E1", "2024-04", "螺母", "车削", 10, 100}, {"E2", "2024-05", "垫片", "冲压", 5, 25.5},
                      {"E1", "2024-06", "螺母", "冲压", 4, 40},   {"E3", "2024-07", "垫片", "冲压", 99, 99}};
        for (const auto &p : pieces)
            db().exec(u"insert into [计件工资档案] ([员工编号],[员工姓名],[所属部门],[所属月份],[产品编号],[计件产品],[工序编号],"
                        "[计件工序],[数量],[金额]) values (?,?,?,?,?,?,?,?,?,?)"_s,
                      {QString::fromLatin1(p.no), u"姓名"_s + QString::fromLatin1(p.no), u"总公司\\生产部"_s, QString::fromLatin1(p.month),
                       u"P-"_s + QString::fromUtf8(p.product), QString::fromUtf8(p.product), u"G-"_s + QString::fromUtf8(p.process),
                       QString::fromUtf8(p.process), p.quantity, p.amount});
        db().exec(u"insert into [提成工资档案] ([员工编号],[员工姓名],[所属部门],[所属月份],[提成编号],[提成类型],[业务量],[提成金额]) "
                    "values ('E1','姓名E1','总公司\\销售部','2024-05','T1','销售提成',1200,360.5)"_s);
        db().exec(u"insert into [提成工资档案] ([员工编号],[员工姓名],[所属部门],[所属月份],[提成编号],[提成类型],[业务量],[提成金额]) "
                    "values ('E2','姓名E2','总公司\\销售部','2024-06','T1','销售提成',800,240)"_s);
    }
    // Opens the window through the wage page's entry and keeps it open.
    void openAs(const char *page)
    {
        // The hook is set before the click and closes the window as soon as the entry shows it.
        // showActive then brings the same window back, set up by that entry, for the test to work
        // on.
        form->hide();
        whenShown(form, [this] { form->close(); });
        ASSERT_EQ(clickEntry(page, "Image6", nullptr), OpenOutcome::Shown);
        showActive(form);
        shownWindows << form;
    }
    TfrmfenxiGzElse *form = nullptr;
    TfrmfenxiJczdy *picker = nullptr;
};
KORVAN_ENGINES(WageStatWindows);

TEST_P(WageStatWindows, CommissionsTotalBusinessAndMoneyPerGroup)
{
    openAs("TfrmSunGzTc");
    EXPECT_EQ(form->windowTitle(), u"提成工资汇总统计"_s);
    EXPECT_EQ(form->Label2()->text(), u"提成工资档案"_s);
    EXPECT_EQ(tabs(form), (QStringList{u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"所属月份"_s, u"提成编号"_s, u"提成类型"_s,
                                       u"自定义组合统计"_s}));
    EXPECT_EQ(form->PageControl1()->currentIndex(), 0);
    // No result exists until the operator runs the statistics; opening the window only prepares
    // its pages.
    EXPECT_EQ(form->result(), nullptr);
    EXPECT_FALSE(form->grid()->titleSortEnabled());
    setRange(form, u"2024-04"_s, u"2024-06"_s);
    run(form);
    EXPECT_EQ(titles(form), (QStringList{u"员工编号"_s, u"业务量"_s, u"提成金额"_s}));
    EXPECT_EQ(rows(form), (QStringList{u"E1|1200|￥360.50"_s, u"E2|800|￥240.00"_s}));
    // The footer sums the rows above: 1200+800 and 360.50+240.00.
    EXPECT_EQ(footer(form), (QStringList{u"合计"_s, u"2000"_s, u"￥600.50"_s}));
    // The width has to be read before autoFitColumns overwrites it. The window leaves 15 pixels
    // more than the fitted width.
    const int shown = form->grid()->columnWidth(2);
    form->grid()->autoFitColumns();
    EXPECT_EQ(shown, form->grid()->columnWidth(2) + 15);
    // Changing the page computes its grouping without another run. Both commissions are of one
    // type, so they fall into a single row.
    goToPage(form, u"提成类型"_s);
    EXPECT_EQ(rows(form), QStringList{u"销售提成|2000|￥600.50"_s});
    EXPECT_EQ(printedTitle(form), u"2024-04至2024-06 提成工资档案 统计"_s);
}

TEST_P(WageStatWindows, PieceRatesPerProductInProductOrderAndPickedFields)
{
    openAs("TfrmSunGzjj");
    EXPECT_EQ(form->windowTitle(), u"计件工资汇总统计"_s);
    EXPECT_EQ(tabs(form), (QStringList{u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"所属月份"_s, u"产品编号"_s, u"计件产品"_s,
                                       u"工序编号"_s, u"计件工序"_s, u"自定义组合统计"_s}));
    setRange(form, u"2024-04"_s, u"2024-06"_s);
    goToPage(form, u"计件产品"_s);
    EXPECT_EQ(titles(form), (QStringList{u"计件产品"_s, u"数量"_s, u"金额"_s}));
    // 螺母 joins its April and June rows, 10+4 and 100+40. 垫片 comes first although it was inserted
    // later, and keeps 5 because its July row is out of range.
    EXPECT_EQ(rows(form), (QStringList{u"垫片|5|￥25.50"_s, u"螺母|14|￥140.00"_s}));
    EXPECT_EQ(footer(form), (QStringList{u"合计"_s, u"19"_s, u"￥165.50"_s}));

    // Set before the page change, since entering the custom page is what opens the picker.
    whenShown(picker, [&] {
        EXPECT_EQ(picker->ComboBox11()->itemText(0), u"产品编号"_s);
        EXPECT_EQ(picker->ComboBox11()->count(), 12);
        // The order of picking is the order of grouping: process first, then name. E1 therefore
        // appears twice, once under each process.
        pick(picker->ComboBox11(), u"计件工序"_s);
        pick(picker->ComboBox11(), u"员工姓名"_s);
        child<QPushButton>(picker, "BitBtn1")->click();
    });
    goToPage(form, u"自定义组合统计"_s);
    EXPECT_EQ(rows(form), (QStringList{u"冲压|姓名E1|4|￥40.00"_s, u"冲压|姓名E2|5|￥25.50"_s, u"车削|姓名E1|10|￥100.00"_s}));
    EXPECT_EQ(printedTitle(form), u"2024-04至2024-06 计件工资档案 统计"_s);

    // Opened again as 计时工资分析: the pages of the time-rate table, nothing shown.
    openAs("TfrmsungzJs");
    EXPECT_EQ(form->windowTitle(), u"计时工资汇总统计"_s);
    EXPECT_EQ(tabs(form), (QStringList{u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"所属月份"_s, u"计时编号"_s, u"计时工序"_s,
                                       u"自定义组合统计"_s}));
    // The piece-rate result is dropped when the window is opened for another archive, so no old
    // figures stand under the new title.
    EXPECT_EQ(form->result(), nullptr);
}

TEST_P(WageStatWindows, EntriesNeedTheRightAndWriteNoHistory)
{
    dm.op.rightGzMan = false;
    for (const char *page : {"TfrmSunGzjj", "TfrmsungzJs", "TfrmSunGzTc"}) {
        // Cleared for each page, so that exactly one refusal is seen per click and none is left
        // over from the page before.
        prompts.clear();
        EXPECT_EQ(clickEntry(page, "Image6", nullptr), OpenOutcome::NoRight);
        EXPECT_EQ(prompts.texts(), QStringList{u"您没有操作此功能的权限！"_s});
    }
    // The right is given back before the menu row is tried, which must open the window as the
    // page's entry does.
    dm.op.rightGzMan = true;
    const auto &menu = mainMenuRows();
    const auto n159 = std::find_if(menu.cbegin(), menu.cend(), [](const MenuRow &r) { return QString::fromLatin1(r.name) == u"N159"_s; });
    ASSERT_NE(n159, menu.cend());
    QString caption;
    // The title is taken while the window is open, and closing it there lets runMenuRow return.
    whenShown(form, [&] {
        caption = form->windowTitle();
        form->close();
    });
    runMenuRow(windows->context(), *n159);
    EXPECT_EQ(caption, u"提成工资汇总统计"_s);
    EXPECT_TRUE(history().isEmpty());
}

// Each wage page's entry names the shared window in the banner too, in any
// order of the pages.
TEST_P(WageStatWindows, EachEntryRenamesTheBannerHeading)
{
    auto *heading = form->findChild<QWidget *>(u"Panel1"_s)->findChild<QLabel *>(u"Image1"_s);
    ASSERT_NE(heading, nullptr);
    // The time-rate page comes first and last, so going back to a kind already shown must rename
    // the heading again.
    for (const auto &[page, caption] : {std::pair{"TfrmsungzJs", "计时工资汇总统计"}, std::pair{"TfrmSunGzTc", "提成工资汇总统计"},
                                        std::pair{"TfrmSunGzjj", "计件工资汇总统计"}, std::pair{"TfrmsungzJs", "计时工资汇总统计"}}) {
        QString shown;
        // The heading is read by the callback while the window is shown, not after the entry has
        // returned.
        ASSERT_EQ(clickEntry(page, "Image6", form, [&] { shown = heading->text(); }), OpenOutcome::Shown) << page;
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(caption));
        EXPECT_EQ(shown, QString::fromUtf8(caption)) << page;
    }
}

} // namespace
