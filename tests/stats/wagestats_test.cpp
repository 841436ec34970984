// 计件, 计时 and 提成工资汇总统计 driven through their widgets and the wage
// pages' entries on both engines: the pages rebuilt for the opening entry,
// nothing run at opening, the sums and money format, grouping order, the
// custom page, the print title and the rights.
#include "salaryanalysis_fixture.h"

#include "stats/fieldpicker.h"
#include "stats/wagestats.h"

#include <QLabel>
#include <QPushButton>

namespace {

using S = QString;

class WageStatWindows : public SalaryAnalysisWindows {
protected:
    void prepare() override
    {
        SalaryAnalysisWindows::prepare();
        form = windows->as<TfrmfenxiGzElse>(S("TfrmfenxiGzElse"));
        picker = windows->as<TfrmfenxiJczdy>(S("TfrmfenxiJczdy"));
        ASSERT_TRUE(form && picker);
        const struct {
            const char *no, *month, *product, *process;
            double quantity, amount;
        } pieces[] = {{"E1", "2024-04", "螺母", "车削", 10, 100}, {"E2", "2024-05", "垫片", "冲压", 5, 25.5},
                      {"E1", "2024-06", "螺母", "冲压", 4, 40},   {"E3", "2024-07", "垫片", "冲压", 99, 99}};
        for (const auto &p : pieces)
            db().exec(S("insert into [计件工资档案] ([员工编号],[员工姓名],[所属部门],[所属月份],[产品编号],[计件产品],[工序编号],"
                        "[计件工序],[数量],[金额]) values (?,?,?,?,?,?,?,?,?,?)"),
                      {S::fromLatin1(p.no), S("姓名") + S::fromLatin1(p.no), S("总公司\\生产部"), S::fromLatin1(p.month),
                       S("P-") + S::fromUtf8(p.product), S::fromUtf8(p.product), S("G-") + S::fromUtf8(p.process),
                       S::fromUtf8(p.process), p.quantity, p.amount});
        db().exec(S("insert into [提成工资档案] ([员工编号],[员工姓名],[所属部门],[所属月份],[提成编号],[提成类型],[业务量],[提成金额]) "
                    "values ('E1','姓名E1','总公司\\销售部','2024-05','T1','销售提成',1200,360.5)"));
        db().exec(S("insert into [提成工资档案] ([员工编号],[员工姓名],[所属部门],[所属月份],[提成编号],[提成类型],[业务量],[提成金额]) "
                    "values ('E2','姓名E2','总公司\\销售部','2024-06','T1','销售提成',800,240)"));
    }
    // Opens the window through the wage page's entry and keeps it open.
    void openAs(const char *page)
    {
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
    EXPECT_EQ(form->windowTitle(), S("提成工资汇总统计"));
    EXPECT_EQ(form->Label2()->text(), S("提成工资档案"));
    EXPECT_EQ(tabs(form), (QStringList{S("员工编号"), S("员工姓名"), S("所属部门"), S("所属月份"), S("提成编号"), S("提成类型"),
                                       S("自定义组合统计")}));
    EXPECT_EQ(form->PageControl1()->currentIndex(), 0);
    EXPECT_EQ(form->result(), nullptr);
    EXPECT_FALSE(form->grid()->titleSortEnabled());
    setRange(form, S("2024-04"), S("2024-06"));
    run(form);
    EXPECT_EQ(titles(form), (QStringList{S("员工编号"), S("业务量"), S("提成金额")}));
    EXPECT_EQ(rows(form), (QStringList{S("E1|1200|￥360.50"), S("E2|800|￥240.00")}));
    EXPECT_EQ(footer(form), (QStringList{S("合计"), S("2000"), S("￥600.50")}));
    const int shown = form->grid()->columnWidth(2);
    form->grid()->autoFitColumns();
    EXPECT_EQ(shown, form->grid()->columnWidth(2) + 15);
    goToPage(form, S("提成类型"));
    EXPECT_EQ(rows(form), QStringList{S("销售提成|2000|￥600.50")});
    EXPECT_EQ(printedTitle(form), S("2024-04至2024-06 提成工资档案 统计"));
}

TEST_P(WageStatWindows, PieceRatesPerProductInProductOrderAndPickedFields)
{
    openAs("TfrmSunGzjj");
    EXPECT_EQ(form->windowTitle(), S("计件工资汇总统计"));
    EXPECT_EQ(tabs(form), (QStringList{S("员工编号"), S("员工姓名"), S("所属部门"), S("所属月份"), S("产品编号"), S("计件产品"),
                                       S("工序编号"), S("计件工序"), S("自定义组合统计")}));
    setRange(form, S("2024-04"), S("2024-06"));
    goToPage(form, S("计件产品"));
    EXPECT_EQ(titles(form), (QStringList{S("计件产品"), S("数量"), S("金额")}));
    EXPECT_EQ(rows(form), (QStringList{S("垫片|5|￥25.50"), S("螺母|14|￥140.00")}));
    EXPECT_EQ(footer(form), (QStringList{S("合计"), S("19"), S("￥165.50")}));

    whenShown(picker, [&] {
        EXPECT_EQ(picker->ComboBox11()->itemText(0), S("产品编号"));
        EXPECT_EQ(picker->ComboBox11()->count(), 12);
        pick(picker->ComboBox11(), S("计件工序"));
        pick(picker->ComboBox11(), S("员工姓名"));
        child<QPushButton>(picker, "BitBtn1")->click();
    });
    goToPage(form, S("自定义组合统计"));
    EXPECT_EQ(rows(form), (QStringList{S("冲压|姓名E1|4|￥40.00"), S("冲压|姓名E2|5|￥25.50"), S("车削|姓名E1|10|￥100.00")}));
    EXPECT_EQ(printedTitle(form), S("2024-04至2024-06 计件工资档案 统计"));

    // Opened again as 计时工资分析: the pages of the time-rate table, nothing shown.
    openAs("TfrmsungzJs");
    EXPECT_EQ(form->windowTitle(), S("计时工资汇总统计"));
    EXPECT_EQ(tabs(form), (QStringList{S("员工编号"), S("员工姓名"), S("所属部门"), S("所属月份"), S("计时编号"), S("计时工序"),
                                       S("自定义组合统计")}));
    EXPECT_EQ(form->result(), nullptr);
}

TEST_P(WageStatWindows, EntriesNeedTheRightAndWriteNoHistory)
{
    dm.op.rightGzMan = false;
    for (const char *page : {"TfrmSunGzjj", "TfrmsungzJs", "TfrmSunGzTc"}) {
        prompts.clear();
        EXPECT_EQ(clickEntry(page, "Image6", nullptr), OpenOutcome::NoRight);
        EXPECT_EQ(prompts.texts(), QStringList{S("您没有操作此功能的权限！")});
    }
    dm.op.rightGzMan = true;
    const auto &menu = mainMenuRows();
    const auto n159 = std::find_if(menu.cbegin(), menu.cend(), [](const MenuRow &r) { return S::fromLatin1(r.name) == S("N159"); });
    ASSERT_NE(n159, menu.cend());
    S caption;
    whenShown(form, [&] {
        caption = form->windowTitle();
        form->close();
    });
    runMenuRow(windows->context(), *n159);
    EXPECT_EQ(caption, S("提成工资汇总统计"));
    EXPECT_TRUE(history().isEmpty());
}

} // namespace
