// 奖惩统计分析 TfrmFenxiJcEasy on both engines: the tree with the
// combinations, 次数 and 金额 per group with their two bar charts (repeated
// labels and negative bars kept), the picked combination, the cross-tab
// picker of the rewards, a refused click, the plain print, and the rewards
// page's entry and the main menu.
#include "modulestats_fixture.h"

#include "support/previewcapture.h"
#include "support/tablerows.h"

#include "affairs/navigators.h"
#include "frame/shell/mainmenu.h"
#include "frame/shell/navigatorpanel.h"
#include "stats/crosstabform.h"
#include "stats/crosstabpicker.h"
#include "stats/fieldpicker.h"
#include "stats/rewardstats.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using S = QString;

// E1 加班 +80 in 2024-04 and 05, E2 迟到 −20 and 加班 250000.01 in 2024-04
// (销售部), E3 迟到 −200 in 2024-05 (生产部).
class RewardStats : public ModuleStats {
protected:
    void prepare() override
    {
        ModuleStats::prepare();
        const struct {
            const char *no, *name, *dep, *item, *kind;
            double amount;
            const char *month;
        } records[] = {{"E1", "张三", "总公司\\生产部", "加班", "奖励", 80, "2024-04"},
                       {"E1", "张三", "总公司\\生产部", "加班", "奖励", 80, "2024-05"},
                       {"E2", "李四", "总公司\\销售部", "迟到", "惩罚", -20, "2024-04"},
                       {"E2", "李四", "总公司\\销售部", "加班", "奖励", 250000.01, "2024-04"},
                       {"E3", "王五", "总公司\\生产部", "迟到", "惩罚", -200, "2024-05"}};
        for (const auto &r : records)
            db().exec(S("insert into [奖惩管理] ([员工编号],[员工姓名],[所属部门],[奖惩项目],[奖惩类型],[奖惩金额],[所属月份]) "
                        "values (?,?,?,?,?,?,?)"),
                      {S::fromLatin1(r.no), S::fromUtf8(r.name), S::fromUtf8(r.dep), S::fromUtf8(r.item), S::fromUtf8(r.kind),
                       r.amount, S::fromLatin1(r.month)});
        form = open("TfrmFenxiJcEasy");
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override
    {
        if (form && form->isVisible())
            form->hide();
        ModuleStats::TearDown();
    }
    static QStringList values(const StatChart *chart)
    {
        QStringList out;
        for (const ChartPoint &p : chart->points())
            out << p.label + S("=") + S::number(p.value, 'f', 2);
        return out;
    }
    static QStringList titles(FieldStatForm *f)
    {
        QStringList out;
        for (int c = 1; c <= f->grid()->columns().size(); ++c)
            out << f->grid()->columnTitle(c);
        return out;
    }

    FieldStatForm *form = nullptr;
};
KORVAN_ENGINES(RewardStats);

TEST_P(RewardStats, TheTreeOffersFieldsCombinationsAndThePickers)
{
    EXPECT_EQ(form->objectName(), S("frmFenxiJcEasy"));
    EXPECT_EQ(form->windowTitle(), S("奖惩统计分析"));
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    QTreeWidget *tree = form->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), S("简单统计分析"));
    EXPECT_EQ(children(tree->topLevelItem(0)), S("奖惩项目,奖惩类型,所属部门,员工编号,员工姓名,所属月份").split(QLatin1Char(',')));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), S("高级统计分析"));
    EXPECT_EQ(children(tree->topLevelItem(1)),
              S("按员工编号|员工姓名,按所属部门|所属月份,按所属月份|所属部门,按所属月份|员工编号|员工姓名,用户自定义搭配")
                  .split(QLatin1Char(',')));
    EXPECT_EQ(children(tree->topLevelItem(2)), QStringList{S("用户自定义高级分类统计")});
    QTabWidget *pages = form->chartPages();
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), S("统计次数"));
    EXPECT_EQ(pages->tabText(1), S("统计金额"));
    EXPECT_EQ(form->chart(0)->objectName(), S("Chart2"));
    EXPECT_EQ(form->chart(0)->title(), S("次数统计"));
    EXPECT_EQ(form->chart(1)->title(), S("金额统计"));
    EXPECT_EQ(form->chart(2), nullptr);

    // A root runs nothing.
    for (int i = 0; i < 3; ++i)
        clickListRow(tree, tree->topLevelItem(i));
    EXPECT_EQ(form->grid()->recordSet()->recordCount(), 0);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_P(RewardStats, ADepartmentAndMonthRunCountsSumsAndChartsEveryRow)
{
    click(form, S("按所属部门|所属月份"));
    EXPECT_EQ(titles(form), (QStringList{S("所属部门"), S("所属月份"), S("次数"), S("金额")}));
    EXPECT_EQ(rows(form), (QStringList{S("总公司\\销售部|2024-04|2|249980.01"), S("总公司\\生产部|2024-04|1|80"),
                                       S("总公司\\生产部|2024-05|2|-120")}));
    EXPECT_EQ(footer(form), (QStringList{S("合计"), S(""), S("5"), S("249940.01")}));
    // One bar per row, the department repeated, the negative sum below the axis.
    EXPECT_EQ(values(form->chart(0)),
              (QStringList{S("总公司\\销售部=2.00"), S("总公司\\生产部=1.00"), S("总公司\\生产部=2.00")}));
    EXPECT_EQ(values(form->chart(1)),
              (QStringList{S("总公司\\销售部=249980.01"), S("总公司\\生产部=80.00"), S("总公司\\生产部=-120.00")}));
    EXPECT_EQ(form->chart(1)->axisLabels(), (QStringList{S("总公司\\销售部"), S("总公司\\生产部"), S("总公司\\生产部")}));
    // Every column fitted to its content and 30 pixels wider; odd rows shaded.
    QList<int> shown;
    for (int c = 1; c <= 4; ++c)
        shown << form->grid()->columnWidth(c);
    form->grid()->autoFitColumns();
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(shown.at(c - 1), form->grid()->columnWidth(c) + 30) << c;
    EXPECT_EQ(form->shadeStatRows(0), QColor(0xEF, 0xFE, 0xFE));
    EXPECT_FALSE(form->shadeStatRows(1).isValid());

    // A simple item: one grouped column under its name, descending.
    click(form, S("奖惩类型"));
    EXPECT_EQ(titles(form), (QStringList{S("奖惩类型"), S("次数"), S("金额")}));
    EXPECT_EQ(rows(form), (QStringList{S("惩罚|2|-220"), S("奖励|3|250160.01")}));
    EXPECT_EQ(values(form->chart(1)), (QStringList{S("惩罚=-220.00"), S("奖励=250160.01")}));

    // A month first, charted by month.
    click(form, S("按所属月份|员工编号|员工姓名"));
    EXPECT_EQ(rows(form), (QStringList{S("2024-05|E1|张三|1|80"), S("2024-05|E3|王五|1|-200"), S("2024-04|E1|张三|1|80"),
                                       S("2024-04|E2|李四|2|249980.01")}));
    EXPECT_EQ(form->chart(0)->axisLabels(), (QStringList{S("2024-05"), S("2024-05"), S("2024-04"), S("2024-04")}));

    // Opened again: the charts are empty and the first page shows; the grid keeps its rows.
    form->chartPages()->setCurrentIndex(1);
    form->hide();
    showActive(form);
    EXPECT_EQ(form->chartPages()->currentIndex(), 0);
    EXPECT_TRUE(form->chart(0)->points().isEmpty());
    EXPECT_TRUE(form->chart(1)->points().isEmpty());
    EXPECT_EQ(rows(form).size(), 4);
}

TEST_P(RewardStats, ThePickedCombinationGroupsByThePickedFields)
{
    auto *picker = windows->as<TfrmfenxiJczdy>(S("TfrmfenxiJczdy"));
    ASSERT_NE(picker, nullptr);
    click(form, S("奖惩项目"));
    const QStringList before = rows(form);
    ASSERT_EQ(before, (QStringList{S("迟到|2|-220"), S("加班|3|250160.01")}));

    // Cancelled: nothing changes.
    whenShown(picker, [&] {
        QStringList offered;
        for (int i = 0; i < picker->ComboBox11()->count(); ++i)
            offered << picker->ComboBox11()->itemText(i);
        EXPECT_EQ(offered, S("员工编号,员工姓名,所属部门,奖惩项目,奖惩类型,所属月份").split(QLatin1Char(',')));
        child<QPushButton>(picker, "BitBtn2")->click();
    });
    click(form, S("用户自定义搭配"));
    EXPECT_EQ(rows(form), before);
    EXPECT_EQ(labels(form->chart(0)), (QStringList{S("迟到"), S("加班")}));

    whenShown(picker, [&] {
        for (const char *field : {"奖惩类型", "员工姓名"}) {
            const int i = picker->ComboBox11()->findText(S::fromUtf8(field));
            picker->ComboBox11()->setCurrentIndex(i);
            Q_EMIT picker->ComboBox11()->activated(i);
        }
        child<QPushButton>(picker, "BitBtn1")->click();
    });
    click(form, S("用户自定义搭配"));
    EXPECT_EQ(titles(form), (QStringList{S("奖惩类型"), S("员工姓名"), S("次数"), S("金额")}));
    EXPECT_EQ(rows(form), (QStringList{S("惩罚|李四|1|-20"), S("惩罚|王五|1|-200"), S("奖励|张三|2|160"),
                                       S("奖励|李四|1|250000.01")}));
    EXPECT_EQ(labels(form->chart(0)), (QStringList{S("惩罚"), S("惩罚"), S("奖励"), S("奖励")}));
}

TEST_P(RewardStats, TheCrossTabPickerCountsTheRewardsByKind)
{
    // The shipped kinds 奖励 and 惩罚 are the columns.
    auto *picker = windows->as<CrossTabPicker>(S("TfrmfenxiZdyElse"));
    auto *crossTab = windows->as<CrossTabForm>(S("TfrmfenxiGjelse"));
    ASSERT_TRUE(picker && crossTab);
    QStringList offered, columns;
    whenShown(crossTab, [&] {
        columns = crossTab->lastRun().titles;
        crossTab->close();
    });
    whenShown(picker, [&] {
        for (int i = 0; i < picker->categoryBox()->count(); ++i)
            offered << picker->categoryBox()->itemText(i);
        picker->rowBox()->setCurrentText(S("一级部门"));
        picker->categoryBox()->setCurrentText(S("奖惩类型"));
        ::click(picker, "BitBtn1");
        picker->close();
    });
    // The child of the root of the same name.
    clickListRow(form->tree(), form->tree()->topLevelItem(2)->child(0));
    EXPECT_EQ(offered, (QStringList{S("奖惩项目"), S("奖惩类型")}));
    EXPECT_EQ(crossTab->tabName, S("奖惩管理"));
    EXPECT_EQ(columns, (QStringList{S("奖励"), S("惩罚")}));
}

TEST_P(RewardStats, ARefusedClickShowsTheDatabaseMessageAndAPrintHasNoHeader)
{
    click(form, S("所属部门"));
    const QStringList before = rows(form);
    ASSERT_EQ(before, (QStringList{S("总公司\\销售部|2|249980.01"), S("总公司\\生产部|3|-40")}));

    const ReportDocument doc = previewOf([&] { child<QToolButton>(form, "SpeedButton10")->click(); });
    ASSERT_TRUE(doc.table.has_value());
    EXPECT_EQ(doc.table->columns.size(), 3);
    EXPECT_EQ(doc.table->rows.size(), 2);
    for (const ReportPage &p : doc.pages)
        for (const DrawItem &i : p.items)
            EXPECT_FALSE(i.text.contains(S("奖惩统计分析"))) << i.text.toStdString();

    db().exec(S("drop table [奖惩管理]"));
    click(form, S("按所属部门|所属月份"));
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, S("错误"));
    EXPECT_TRUE(prompts.last().text.contains(S("奖惩管理"))) << prompts.last().text.toStdString();
    EXPECT_EQ(rows(form), before);
    EXPECT_EQ(labels(form->chart(0)), (QStringList{S("总公司\\销售部"), S("总公司\\生产部")}));
}

TEST_P(RewardStats, TheRewardsPageAndTheMainMenuOpenItWithTheRight)
{
    form->hide();
    registerAffairsPages(*windows);
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunjc"));
    ASSERT_NE(page, nullptr);
    dm.op.rightJcMan = false;
    EXPECT_EQ(page->clickEntry(S("Image6")), OpenOutcome::NoRight);
    EXPECT_EQ(prompts.texts(), QStringList{S("您没有操作此功能的权限！")});
    dm.op.rightJcMan = true;
    int shown = 0;
    const auto closeWhenShown = [&] {
        whenShown(form, [&] {
            ++shown;
            form->close();
        });
    };
    closeWhenShown();
    EXPECT_EQ(page->clickEntry(S("Image6")), OpenOutcome::Shown);
    const auto &menu = mainMenuRows();
    const auto n91 = std::find_if(menu.cbegin(), menu.cend(), [](const MenuRow &r) { return S::fromLatin1(r.name) == S("N91"); });
    ASSERT_NE(n91, menu.cend());
    closeWhenShown();
    runMenuRow(windows->context(), *n91);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(tableRows(db(), S("历史记录"), {S("操作内容")}, S("order by [sid]")).isEmpty());
}

} // namespace
