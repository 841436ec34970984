// The charts of 人事统计分析 and 奖惩统计分析 over a company of 45
// departments with long paths that differ in the middle of their tail,
// read as they are painted on the shown window at 1366x700 and 760x540 and
// as the print draws them: no text runs into another or over the value
// axis's labels, and every category label (every pie legend entry) reads
// differently from the others; the printed key writes each amount as the
// grid does, on both engines, and a chart that numbers its categories in a
// restored window shows its key beside it.
#include "chartlabels.h"
#include "modulestats_fixture.h"
#include "support/paintedcells.h"
#include "support/previewcapture.h"

#include "stats/fenxi.h"

#include <QMap>
#include <QMenu>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>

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

// 奖惩统计分析 by 所属部门, 打印统计金额图: the key pages list every
// department with its sum as the grid shows it, two decimals, the same on
// both engines, though the local file keeps -79605.3500000001 as stored.
TEST_P(ChartWindows, ThePrintedAmountKeyReadsAsTheGrid)
{
    const QString noisy = longDepartmentPaths().at(3);
    db().exec(u"delete from [奖惩管理] where [所属部门]=?"_s, {noisy});
    db().exec(u"insert into [奖惩管理] ([员工编号],[员工姓名],[所属部门],[奖惩项目],[奖惩类型],[奖惩金额],[所属月份]) "
                "values ('E9','E9',?,'罚款','惩罚',?,'2024-04')"_s,
              {noisy, -79605.3500000001});
    FieldStatForm *form = open("TfrmFenxiJcEasy");
    ASSERT_NE(form, nullptr);
    click(form, u"所属部门"_s);
    DataGrid *grid = form->grid();
    const int amounts = grid->columnOf(u"金额"_s);
    ASSERT_GT(amounts, 0);
    QMap<QString, QString> shown;
    for (int r = 0; r < grid->recordSet()->recordCount(); ++r)
        shown.insert(grid->cellText(r, 1), grid->cellText(r, amounts));
    ASSERT_EQ(shown.value(noisy), u"-79605.35"_s);

    QAction *print = nullptr;
    for (QAction *a : form->findChild<QMenu *>(u"PopupMenu1"_s)->actions())
        if (a->text() == u"打印统计金额图"_s)
            print = a;
    ASSERT_NE(print, nullptr);
    const ReportDocument doc = previewOf([&] { print->trigger(); });
    ASSERT_GE(doc.pageCount(), 2);
    // The key's lines: number, colour, name, value.
    QMap<QString, QString> keyed;
    for (int p = 1; p < doc.pageCount(); ++p) {
        QMap<double, QMap<double, QString>> lines;
        for (const DrawItem &item : doc.pages[p].items)
            if (item.kind == DrawItem::Kind::Text)
                lines[std::round(item.rect.top() * 10)][item.rect.left()] = item.text;
        for (const auto &line : std::as_const(lines)) {
            const QStringList cells = line.values();
            if (cells.size() == 4 && cells.at(0) != u"序号"_s)
                keyed.insert(cells.at(2), cells.at(3));
        }
    }
    EXPECT_EQ(keyed, shown);
    EXPECT_EQ(keyed.value(noisy), u"-79605.35"_s);
    // The labels over the bars as well.
    EXPECT_TRUE(form->chart(1)->valueLabels().contains(u"-79605.35"_s));
    EXPECT_FALSE(form->chart(1)->valueLabels().join(u' ').contains(u"00000"_s));
    form->hide();
}

// In a restored window 人事统计分析's 45 departments are numbered on the
// axis and in the pie's legend: the key beside each chart names them, the
// number and the path, whole or by the end that tells it from the others
// (whole in the row's tooltip), painted where the operator reads it.
TEST_P(ChartWindows, NumberedCategoriesShowTheirKeyInARestoredWindow)
{
    auto *form = windows->as<TfrmFenxi>(u"TfrmFenxi"_s);
    ASSERT_NE(form, nullptr);
    form->hide();
    showActive(form);
    form->setWindowState(Qt::WindowNoState);
    form->resize(900, 640);
    clickListRow(form->tree(), form->tree()->findItems(u"展开部门"_s, Qt::MatchExactly | Qt::MatchRecursive).value(0));
    for (const int page : {1, 2}) {
        StatChart *chart = form->chart(page);
        form->chartPages()->setCurrentWidget(form->chartPages()->widget(page));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        SCOPED_TRACE(chart->title().toStdString());
        ASSERT_EQ(chart->points().size(), 45);
        ASSERT_TRUE(chart->keyed());
        QTreeWidget *key = chart->keyView();
        ASSERT_TRUE(key->isVisible());
        EXPECT_LE(chart->viewport()->geometry().right(), key->geometry().left());
        QTreeWidgetItem *item = key->topLevelItem(30);
        ASSERT_NE(item, nullptr);
        const QString path = chart->points().at(30).label;
        EXPECT_EQ(item->toolTip(1), path);
        // Each name read differently from the others, whole or by its distinct end.
        EXPECT_EQ(expectKeyRowsReadable(key, item, 45), u"31"_s + item->text(1) + item->text(2));
    }
    form->hide();
}

} // namespace
