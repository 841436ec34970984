// The charts of 人事统计分析 and 奖惩统计分析 over a company of 45
// departments with long paths that differ in the middle of their tail,
// read as they are painted on the shown window at 1366x700 and 760x540 and
// as the print draws them: no text runs into another or over the value
// axis's labels, and every category label (every pie legend entry) reads
// differently from the others.
#include "chartlabels.h"
#include "modulestats_fixture.h"

#include "stats/fenxi.h"

#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

class ChartWindows : public ModuleStats {
protected:
    void prepare() override
    {
        ModuleStats::prepare();
        const QStringList paths = longDepartmentPaths();
        insertDepartmentPaths(db(), paths);
        // Every department as many men as women, six in some, two in others;
        // a reward or penalty of an amount of up to eight digits each.
        static const double amounts[] = {553791.23, 430604.86, -311819.9, 35922170, -4435801.97, 1250.5, 98765.43};
        int number = 0;
        for (int d = 0; d < paths.size(); ++d) {
            const int pairs = d % 2 ? 1 : 3;
            for (int p = 0; p < 2 * pairs; ++p) {
                const QString no = u"E%1"_s.arg(++number);
                db().exec(u"insert into [人事档案] ([编号],[姓名],[性别],[年龄],[所属部门]) values (?,?,?,?,?)"_s,
                          {no, no, p % 2 ? u"女"_s : u"男"_s, 30 + p, paths.at(d)});
            }
            const double amount = amounts[d % std::size(amounts)];
            db().exec(u"insert into [奖惩管理] ([员工编号],[员工姓名],[所属部门],[奖惩项目],[奖惩类型],[奖惩金额],[所属月份]) "
                        "values (?,?,?,?,?,?,?)"_s,
                      {u"E%1"_s.arg(number), u"E%1"_s.arg(number), paths.at(d), u"加班"_s,
                       amount < 0 ? u"惩罚"_s : u"奖励"_s, amount, u"2024-04"_s});
        }
    }

    // Each chart page of `form` shown in turn at `size`, then printed.
    void expectChartsReadApart(StatForm *form, const QSize &size)
    {
        form->resize(size);
        for (int page = 0; form->chart(page); ++page) {
            StatChart *chart = form->chart(page);
            form->chartPages()->setCurrentWidget(form->chartPages()->widget(page));
            QCoreApplication::processEvents();
            ASSERT_TRUE(chart->isVisible());
            const QString where = u"%1 %2 at %3x%4"_s.arg(form->windowTitle(), chart->title()).arg(size.width()).arg(size.height());
            expectChartTextsApart(*chart, shownChartTexts(chart), chartValueTexts(chart), where);
            if (qEnvironmentVariableIsSet("KORVAN_CHART_SHOTS"))
                form->grab().save(u"/tmp/shots/w-%1-%2-%3.png"_s.arg(form->objectName()).arg(page).arg(size.width()));
            expectChartTextsApart(*chart, printedChartTexts(chart), chartValueTexts(chart), where + u" printed"_s);
        }
    }
};
KORVAN_ENGINES(ChartWindows);

TEST_P(ChartWindows, ArchiveStatisticsChartsReadApart)
{
    auto *form = windows->as<TfrmFenxi>(u"TfrmFenxi"_s);
    ASSERT_NE(form, nullptr);
    form->hide();
    showActive(form);
    clickListRow(form->tree(), form->tree()->findItems(u"展开部门"_s, Qt::MatchExactly | Qt::MatchRecursive).value(0));
    ASSERT_EQ(form->chart(1)->points().size(), 45);
    for (const QSize size : {QSize(1366, 700), QSize(760, 540), QSize(1366, 745)})
        expectChartsReadApart(form, size);
    form->hide();
}

TEST_P(ChartWindows, RewardStatisticsChartsReadApart)
{
    FieldStatForm *form = open("TfrmFenxiJcEasy");
    ASSERT_NE(form, nullptr);
    click(form, u"所属部门"_s);
    ASSERT_EQ(form->chart(1)->points().size(), 45);
    for (const QSize size : {QSize(1366, 700), QSize(760, 540)})
        expectChartsReadApart(form, size);
    form->hide();
}

} // namespace
