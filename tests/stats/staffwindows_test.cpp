// The establishment window TfrmFenxiBz, the turnover window TfrmFenxiLd and
// the formula editor TfrmfenxiLdGs driven through their widgets on both
// engines, and the archive page's two entries.
#include "chartlabels.h"
#include "frame/dialogs/dialogtest.h"
#include "staffanalysis_fixture.h"
#include "support/commitcount.h"
#include "support/paintedcells.h"
#include "support/gridtexts.h"
#include "support/previewcapture.h"
#include "support/tablerows.h"

#include "archive/renshiNavigator.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datebox.h"
#include "platform/ui/scriptedprompt.h"
#include "platform/ui/waitwindow.h"
#include "stats/fenxiBz.h"
#include "stats/fenxiLd.h"
#include "stats/fenxiLdGs.h"
#include "stats/statwindows.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

QList<double> values(const QList<ChartPoint> &points)
{
    QList<double> out;
    for (const ChartPoint &p : points)
        out << p.value;
    return out;
}

QStringList labels(const QList<ChartPoint> &points)
{
    QStringList out;
    for (const ChartPoint &p : points)
        out << p.label;
    return out;
}

// Reads the cells as the grid shows them, after its formatting, from the first row to the last; an
// empty record set gives an empty list.
QStringList column(DataGrid *grid, int c)
{
    QStringList cells;
    for (int r = 0; r < grid->recordSet()->recordCount(); ++r)
        cells << grid->cellText(r, c);
    return cells;
}

// Finds the action by its exact caption in the named popup menu and returns null where none bears
// it, so a changed caption also has to change here.
QAction *menuItem(const QWidget *window, const char *menu, const QString &text)
{
    for (QAction *a : child<QMenu>(window, menu)->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Each test gets its own window registry and a scripted prompt. Windows are fetched by class name,
// driven through their child widgets, and checked against both the grid and the stored rows.
class StaffWindows : public StaffAnalysisTest {
protected:
    void prepare() override
    {
        // The base prepares first, then the registry is built on dm and told of the statistics
        // windows; before that, looking one up by name would find nothing.
        StaffAnalysisTest::prepare();
        windows = std::make_unique<WindowRegistry>(dm);
        registerStatWindows(*windows);
    }
    void TearDown() override
    {
        // Released before the database teardown. Left to the fixture's destructor, the registry
        // would outlive what it was built on.
        windows.reset();
        DbTest::TearDown();
    }
    TfrmFenxiBz *establishment()
    {
        auto *w = windows->as<TfrmFenxiBz>(u"TfrmFenxiBz"_s);
        EXPECT_NE(w, nullptr);
        // The registry may hand back a window that is already open. Hiding it first makes the next
        // line a real show, with whatever the window does on being shown.
        w->hide();
        showActive(w);
        return w;
    }
    TfrmFenxiLd *turnover()
    {
        auto *w = windows->as<TfrmFenxiLd>(u"TfrmFenxiLd"_s);
        EXPECT_NE(w, nullptr);
        w->hide();
        // Shown anew on each call, so a test sets the range and the department level after this,
        // as runMay does.
        showActive(w);
        return w;
    }
    // The May of 2024 in the turnover window.
    TfrmFenxiLd *runMay(bool expand = false)
    {
        TfrmFenxiLd *w = turnover();
        (expand ? w->expandedButton() : w->firstLevelButton())->setChecked(true);
        // Typed as the operator types them.
        typeInto(w->fromDate(), u"20240501"_s);
        // The two boxes are typed in different forms, one without separators and one with hyphens;
        // both must be read as dates for the run to start.
        typeInto(w->toDate(), u"2024-05-31"_s);
        child<QToolButton>(w, "SpeedButton1")->click();
        return w;
    }
    // Fetches the editor without showing it, because the turnover window's formula buttons are
    // what open it.
    TfrmfenxiLdGs *editor() { return windows->as<TfrmfenxiLdGs>(u"TfrmfenxiLdGs"_s); }
    // Reads the stored text from the table and not from the editor. A rate without a row gives an
    // empty string, the default of value().
    QString formula(const QString &rate)
    {
        return tableRows(db(), u"统计分析流动公式"_s, {u"公式"_s}, u"where [名称]=?"_s, {rate}).value(0);
    }

    std::unique_ptr<WindowRegistry> windows;
    // Takes the place of the message boxes: it records what would have been shown and gives the
    // answers set beforehand, so no test waits for a click.
    ScriptedPrompt prompts;
};
KORVAN_ENGINES(StaffWindows);

// Runs the same data at both levels: 生产部 has 7 employees against 5, two of them in its workshop,
// and 生产部二 has 1 against 3.
TEST_P(StaffWindows, EstablishmentRowsTitlesColoursAndFooter)
{
    addDepartments();
    for (int i = 0; i < 4; ++i)
        addEmployee(i % 2 ? kWorkshop : kProduction, u"男"_s);
    for (int i = 0; i < 3; ++i)
        addEmployee(kProduction, u"女"_s);
    addEmployee(kProductionTwo, u"女"_s);
    TfrmFenxiBz *w = establishment();
    EXPECT_EQ(w->windowTitle(), u"编制分析"_s);
    EXPECT_EQ(child<QLabel>(w, "Label1")->text(), u"分析类型："_s);
    w->analysisType()->setCurrentIndex(1);
    // The type was just set to the expanded one. Hiding and showing the window must bring back the
    // first level, which the check of the current text confirms.
    w->hide();
    showActive(w);
    EXPECT_EQ(w->analysisType()->currentText(), u"一级部门"_s);

    child<QToolButton>(w, "SpeedButton1")->click();
    DataGrid *g = w->grid();
    EXPECT_EQ(g->columnTitle(1), u"一级部门"_s);
    EXPECT_EQ(g->columnTitle(3), u"实际人数|合计"_s);
    ASSERT_EQ(g->recordSet()->recordCount(), 2);
    QStringList first;
    // Columns 1 to 7 are the path, establishment, total, men, women, over and short, the same
    // order as in an EstablishmentRow.
    for (int c = 1; c <= 7; ++c)
        first << g->cellText(0, c);
    EXPECT_EQ(first, (QStringList{kProduction, u"5"_s, u"7"_s, u"4"_s, u"3"_s, u"2"_s, u"0"_s}));
    EXPECT_EQ(column(g, 7), (QStringList{u"0"_s, u"2"_s}));
    EXPECT_TRUE(w->statFooterShown());
    // The footer adds up the two first-level rows: 5 + 3 = 8 planned, 7 + 1 = 8 employed, 0 + 2 =
    // 2 short.
    EXPECT_EQ((QStringList{g->footerText(1), g->footerText(2), g->footerText(3), g->footerText(7)}),
              (QStringList{u"合计"_s, u"8"_s, u"8"_s, u"2"_s}));
    EXPECT_EQ(g->columns().at(5).textColor, QColor(Qt::red));
    EXPECT_TRUE(g->columns().at(6).bold);
    EXPECT_EQ(g->cellBackground(0, 1), QColor(0xEF, 0xFE, 0xFE));
    EXPECT_EQ(WaitWindow::openCount(), 0);

    w->analysisType()->setCurrentIndex(1);
    child<QToolButton>(w, "SpeedButton1")->click();
    EXPECT_EQ(g->columnTitle(1), u"展开部门"_s);
    EXPECT_EQ(column(g, 1), (QStringList{kProduction, kWorkshop, kProductionTwo}));
    // The workshop's 2 are also inside its parent's 7. Adding this column would give 10 for 8
    // people, so no footer is expected in the expanded view.
    EXPECT_EQ(column(g, 3), (QStringList{u"7"_s, u"2"_s, u"1"_s}));
    EXPECT_FALSE(w->statFooterShown());
    EXPECT_EQ(g->cellBackground(0, 1), QColor(0xF8, 0xFC, 0xC7));
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_P(StaffWindows, OnA1366x768ScreenTheGridShowsTenRowsAndItsFooter)
{
    addDepartments();
    QStringList more;
    // The numbers are padded to two digits, giving 部门01 to 部门12. Together with the two first-level
    // departments that makes 14 rows, more than the ten that must be in view.
    for (int i = 1; i <= 12; ++i)
        more << u"总公司\\部门%1"_s.arg(i, 2, 10, QLatin1Char('0'));
    insertDepartmentPaths(db(), more);
    TfrmFenxiBz *w = establishment();
    child<QToolButton>(w, "SpeedButton1")->click();
    ASSERT_EQ(w->grid()->recordSet()->recordCount(), 14);
    ASSERT_TRUE(w->statFooterShown());
    // The client area of a maximised window on a 1366x768 screen with a task
    // bar (1366x728 available), less its title bar.
    w->setWindowState(Qt::WindowNoState);
    w->resize(1366, 700);
    // Lets the pending layout and resize events run, or the measurements below would still be
    // those of the old size.
    QCoreApplication::processEvents();
    // A window whose minimum size is larger would not shrink to this, and the checks that follow
    // would then measure a roomier window than the screen allows.
    ASSERT_EQ(w->size(), QSize(1366, 700));

    // Rows that are cut off do not count, so ten rows have to fit completely above the footer.
    EXPECT_GE(wholeRowsShown(w->grid()), 10);
    auto *footer = child<QWidget>(w->grid(), "gridFooter");
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->isVisible());
    EXPECT_GT(footer->height(), 0);
    // A widget may count as visible while part of it lies outside the window. The footer's
    // rectangle is therefore mapped into the window and must lie wholly inside it.
    EXPECT_TRUE(w->rect().contains(QRect(footer->mapTo(w, QPoint(0, 0)), footer->size())));
    // The side grids with their footers and the charts keep a share below it.
    EXPECT_GT(w->chart(0)->height(), 150);
    for (const char *side : {"DBGridEh2", "DBGridEh3"}) {
        // Both side grids name their footer alike, so it is looked up within its own grid and not
        // in the window.
        auto *sideFooter = child<QWidget>(child<QWidget>(w, side), "gridFooter");
        ASSERT_NE(sideFooter, nullptr) << side;
        EXPECT_TRUE(sideFooter->isVisible()) << side;
        EXPECT_GT(sideFooter->height(), 0) << side;
        EXPECT_TRUE(w->rect().contains(QRect(sideFooter->mapTo(w, QPoint(0, 0)), sideFooter->size()))) << side;
    }
}

// The side chart on a 1366x768 screen is short: for every department's
// figures up to 100 each tick label of its value axis, as Qt Charts paints
// it, reads whole and names its tick.
TEST_P(StaffWindows, TheSideChartsTickLabelsReadWholeUpToAHundred)
{
    addDepartments();
    // The figures include neighbours around a change of digits or scale, such as 9, 10, 11 and 49,
    // 50, because the axis picks its ticks from the value shown.
    const QList<int> staff = {1, 5, 9, 10, 11, 23, 37, 49, 50, 64, 88, 100};
    QStringList more;
    for (int i = 0; i < staff.size(); ++i)
        more << u"总公司\\部门%1"_s.arg(i + 1, 2, 10, QLatin1Char('0'));
    insertDepartmentPaths(db(), more);
    // A department's establishment is the whole number in its 分类号.
    for (int i = 0; i < staff.size(); ++i)
        db().exec(u"update [部门设置] set [分类号]=? where [分类名称]=?"_s,
                  {QString::number(staff.at(i)), more.at(i).section(QLatin1Char('\\'), -1)});
    TfrmFenxiBz *w = establishment();
    child<QToolButton>(w, "SpeedButton1")->click();
    w->setWindowState(Qt::WindowNoState);
    w->resize(1366, 700);
    QCoreApplication::processEvents();
    StatChart *bars = w->chart(0);
    ASSERT_TRUE(bars->isVisible());
    // Makes sure the chart is as low as it is on such a screen; in a taller one the labels would
    // have room and the test would prove little.
    EXPECT_LT(bars->height(), 260);
    QList<double> shown;
    // Record numbers start at 1, so the loop runs up to and including the count.
    for (int r = 1; r <= w->recordSet().recordCount(); ++r) {
        // Moving the current record is what makes the chart follow. The events must run before the
        // labels are read, or they would be those of the row before.
        w->recordSet().setRecNo(r);
        QCoreApplication::processEvents();
        // The first bar is the establishment, noted here so the end of the test can tell that each
        // figure really reached the chart.
        shown << bars->points().value(0).value;
        const QStringList painted = paintedValueLabels(bars);
        // With no labels painted the loop below would pass without checking anything, so at least
        // two are demanded.
        ASSERT_GE(painted.size(), 2) << r;
        // A shortened label may end in the single ellipsis character or in three dots, so both are
        // looked for.
        for (const QString &label : painted)
            EXPECT_FALSE(label.contains(u"…"_s) || label.contains(u"..."_s)) << r << " " << label.toStdString();
        EXPECT_EQ(painted, expectedValueLabels(bars)) << r;
    }
    for (int n : staff)
        EXPECT_TRUE(shown.contains(double(n))) << n;
}

// The charts, the caption and the two side grids follow the current record of the main grid, and
// the print items take their heading from it.
TEST_P(StaffWindows, TheSelectedDepartmentsChartsAndPositionGrids)
{
    addDepartments();
    for (const auto &[dep, job, staff] : {std::tuple{kProduction, "钳工", 3}, std::tuple{kProduction, "电工", 2},
                                          std::tuple{kWorkshop, "车工", 4}})
        db().exec(u"insert into [部门编制] ([部门名],[岗位名称],[编制人数]) values (?,?,?)"_s, {dep, QString::fromUtf8(job), staff});
    // 生产部 gets 4 people and its workshop 3, so the row shows 7 against 5. The one in 生产部二 has the
    // job 钳工 too and must not be counted with them.
    for (const char *job : {"钳工", "钳工", "电工"})
        addEmployee(kProduction, u"男"_s, QString::fromUtf8(job));
    addEmployee(kProduction, u"女"_s, QVariant());
    addEmployee(kWorkshop, u"女"_s, u"车工"_s);
    addEmployee(kWorkshop, u"女"_s, u"车工"_s);
    addEmployee(kWorkshop, u"男"_s, QVariant());
    addEmployee(kProductionTwo, u"男"_s, u"钳工"_s);
    TfrmFenxiBz *w = establishment();
    child<QToolButton>(w, "SpeedButton1")->click();
    ASSERT_EQ(w->recordSet().recNo(), 1);
    EXPECT_EQ(child<QLabel>(w, "Panel4")->text(), u"【总公司\\生产部】"_s);
    for (int c = 0; c < 2; ++c) {
        // Both charts show the same four figures of the current row: 5 planned, 7 employed, 2
        // over, 0 short.
        EXPECT_EQ(values(w->chart(c)->points()), (QList<double>{5, 7, 2, 0})) << c;
        EXPECT_EQ(labels(w->chart(c)->points()), (QStringList{u"编制人数"_s, u"实际人数"_s, u"超编人数"_s, u"缺编人数"_s}));
    }
    EXPECT_EQ(column(w->positionGrid(), 1), (QStringList{u"电工"_s, u"钳工"_s}));
    // The planned positions are those of the department itself, 2 + 3 = 5; the 4 planned for the
    // workshop are left out.
    EXPECT_EQ(w->positionGrid()->footerText(2), u"5"_s);
    EXPECT_EQ(column(w->actualGrid(), 1), (QStringList{QString(), u"电工"_s, u"车工"_s, u"钳工"_s}));
    // The 2 without a job are one from 生产部 and one from the workshop, and the 2 of 车工 are both
    // from the workshop. The four groups add up to the 7 of the main grid.
    EXPECT_EQ(column(w->actualGrid(), 2), (QStringList{u"2"_s, u"1"_s, u"2"_s, u"2"_s}));
    EXPECT_EQ(w->actualGrid()->footerText(2), u"7"_s);

    // The next row: 生产部二 has no positions.
    w->recordSet().setRecNo(2);
    EXPECT_EQ(w->panelCaption(), u"【总公司\\生产部二】"_s);
    EXPECT_EQ(values(w->chart(0)->points()), (QList<double>{3, 1, 0, 2}));
    // The positions of the row before must be cleared, not left standing, when the new department
    // has none.
    EXPECT_EQ(w->positionGrid()->recordSet()->recordCount(), 0);
    EXPECT_EQ(column(w->actualGrid(), 1), QStringList{u"钳工"_s});

    // 打印 with its two items, headed by the panel's caption.
    w->recordSet().setRecNo(1);
    const ReportDocument positions = previewOf([&] { menuItem(w, "PopupMenu2", u"打印编制人数"_s)->trigger(); });
    ASSERT_GE(positions.pageCount(), 1);
    // Searches the first page for an item with exactly this text. It needs a page to exist, which
    // is why the page count is asserted before each use.
    const auto has = [](const ReportDocument &doc, const QString &text) {
        const QList<DrawItem> &items = doc.pages.first().items;
        return std::any_of(items.cbegin(), items.cend(), [&](const DrawItem &i) { return i.text == text; });
    };
    EXPECT_TRUE(has(positions, u"【总公司\\生产部】 编制人数"_s));
    const ReportDocument actual = previewOf([&] { menuItem(w, "PopupMenu2", u"打印实际人数"_s)->trigger(); });
    ASSERT_GE(actual.pageCount(), 1);
    EXPECT_TRUE(has(actual, u"【总公司\\生产部】 实际人数"_s));
    const ReportDocument table = previewOf([&] { child<QToolButton>(w, "SpeedButton10")->click(); });
    ASSERT_GE(table.pageCount(), 1);
    EXPECT_TRUE(has(table, u"部门编制分析"_s));
}

// The first run gives two rows to hold on to, and the second is made to fail so that the loss of
// either the shown or the stored rows would be seen.
TEST_P(StaffWindows, AFailedEstablishmentRunKeepsThePreviousRows)
{
    addDepartments();
    addEmployee(kProduction);
    TfrmFenxiBz *w = establishment();
    child<QToolButton>(w, "SpeedButton1")->click();
    ASSERT_EQ(w->recordSet().recordCount(), 2);
    // The count reads 性别, so renaming the column makes the next run fail inside the database while
    // the window itself stays as it was.
    db().exec(u"alter table [人事档案] rename column [性别] to [性别旧]"_s);
    child<QToolButton>(w, "SpeedButton1")->click();
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, u"错误"_s);
    EXPECT_EQ(w->recordSet().recordCount(), 2);
    // The stored rows must survive as well: if the run had emptied the table before the failure
    // and kept that, this would be 0.
    EXPECT_EQ(tableRows(db(), u"编制分析"_s, {u"部门名称"_s}, u"order by [sid]"_s).size(), 2);
    // The wait window has to be closed on the failing path too, or it would stay in front of the
    // error message's owner.
    EXPECT_EQ(WaitWindow::openCount(), 0);
}

TEST_P(StaffWindows, EachRunCommitsItsDepartmentRowsCountsAndRatesOnce)
{
    addDepartments();
    addMayEvents();
    // Opened before the counter starts, so the one commit expected below belongs to the click
    // alone.
    TfrmFenxiBz *bz = establishment();
    {
        const CommitCount commits(db());
        child<QToolButton>(bz, "SpeedButton1")->click();
        EXPECT_EQ(commits.count(), 1);
    }
    EXPECT_EQ(bz->recordSet().recordCount(), 2);
    EXPECT_EQ(tableRows(db(), u"部门名"_s, {u"部门名"_s}, u"where [opr]='admin' order by [sid]"_s),
              (QStringList{kProduction, kProductionTwo}));
    EXPECT_EQ(bz->recordSet().recordCount(), tableRows(db(), u"编制分析"_s, {u"部门名称"_s}, u"where [opr]='admin'"_s).size());
    bz->close();

    // Declared outside the block because the window is still needed after the counter has gone.
    TfrmFenxiLd *ld = nullptr;
    {
        const CommitCount commits(db());
        // Here the counter covers showing the window and typing the dates as well, so none of
        // these may commit anything; the single commit is the run's.
        ld = runMay(true);
        EXPECT_EQ(commits.count(), 1);
    }
    EXPECT_TRUE(prompts.shown().isEmpty());
    // Three departments and the company row. The company's leaving rate in the last row is 2 * 100
    // / 7 = 28.57, the same number as the intake rate of 生产部.
    ASSERT_EQ(ld->recordSet().recordCount(), 4);
    EXPECT_EQ(ld->grid()->cellText(0, 9), u"28.57"_s);
    EXPECT_EQ(ld->grid()->cellText(3, 10), u"28.57"_s);
    // The list now holds the three expanded departments: this run replaced the two that the
    // establishment run had stored for the same operator.
    EXPECT_EQ(tableRows(db(), u"部门名"_s, {u"部门名"_s}, u"where [opr]='admin' order by [sid]"_s),
              (QStringList{kProduction, kWorkshop, kProductionTwo}));
}

TEST_P(StaffWindows, TurnoverRowsColoursAndCharts)
{
    // The default range depends on today, so the clock is fixed: on 19 July the boxes must show 1
    // July to 19 July.
    FixedClock clock(QDateTime(QDate(2024, 7, 19), QTime(9, 0)));
    addDepartments();
    addMayEvents();
    TfrmFenxiLd *w = turnover();
    EXPECT_EQ(w->windowTitle(), u"人员流动分析"_s);
    // The buttons the window offers, and no 打印图形.
    QStringList captions;
    for (QToolButton *b : child<QWidget>(w, "Panel1")->findChildren<QToolButton *>())
        captions << b->text();
    // Both lists are sorted before comparing, so the test fixes which buttons there are but not
    // their order.
    captions.sort();
    QStringList offered{u"开始统计"_s, u"新进率公式"_s, u"离职率公式"_s, u"打印报表"_s, u"导出数据"_s, u"关闭窗口"_s};
    offered.sort();
    EXPECT_EQ(captions, offered);
    EXPECT_TRUE(w->firstLevelButton()->isChecked());
    EXPECT_EQ(w->fromDate()->date(), QDate(2024, 7, 1));
    EXPECT_EQ(w->toDate()->date(), QDate(2024, 7, 19));

    w = runMay();
    DataGrid *g = w->grid();
    EXPECT_EQ(g->columnTitle(1), u"一级部门"_s);
    ASSERT_EQ(g->recordSet()->recordCount(), 3);
    QStringList first;
    for (int c = 1; c <= 10; ++c)
        first << g->cellText(0, c);
    // The last two of the ten cells are the rates, 2 * 100 / 7 = 28.57 and 1 * 100 / 7 = 14.29;
    // the seven before them are the counts.
    EXPECT_EQ(first, (QStringList{kProduction, u"7"_s, u"2"_s, u"1"_s, u"1"_s, u"0"_s, u"1"_s, u"8"_s, u"28.57"_s,
                                  u"14.29"_s}));
    EXPECT_EQ(g->cellText(2, 1), u"全部"_s);
    // Within the whole company a transfer leaves one department and enters another, so both
    // columns must agree in the row 全部.
    EXPECT_EQ(g->cellText(2, 6), g->cellText(2, 7));
    // 生产部二 had nobody at the start of the month; the zero divisor gives a rate of 0, shown with
    // two decimals and not as an empty cell.
    EXPECT_EQ(g->cellText(1, 9), u"0.00"_s);
    // The company row already holds the totals and has to stay last, so there is no footer and
    // sorting by title is off.
    EXPECT_FALSE(w->statFooterShown());
    EXPECT_FALSE(g->titleSortEnabled());
    const QColor shaded(0xEF, 0xFE, 0xFE);
    const QColor company(0xF8, 0xFC, 0xC7);
    EXPECT_EQ(g->cellBackground(0, 1), shaded);
    EXPECT_NE(g->cellBackground(1, 1), shaded);
    // Row 2 would be shaded by the alternation, but the company's colour takes precedence there.
    EXPECT_EQ(g->cellBackground(2, 1), company);
    EXPECT_EQ(WaitWindow::openCount(), 0);
    EXPECT_TRUE(prompts.shown().isEmpty());

    // The current row in the three charts.
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(labels(w->chart(c)->points()), (QStringList{u"月初人数"_s, u"入职人数"_s, u"复职人数"_s, u"离职人数"_s,
                                                              u"调入人数"_s, u"调出人数"_s, u"月末人数"_s}));
        EXPECT_EQ(values(w->chart(c)->points()), (QList<double>{7, 2, 1, 1, 0, 1, 8})) << c;
    }
    // Record numbers start at 1, so 3 is the company row, which the grid calls row 2.
    w->recordSet().setRecNo(3);
    EXPECT_EQ(values(w->chart(2)->points()), (QList<double>{7, 3, 1, 2, 1, 1, 9}));
    // The line is green, the bars a colour each, on whole-number ticks.
    EXPECT_EQ(w->chart(2)->kind(), StatChart::Kind::Line);
    // Seven points are joined by six segments.
    EXPECT_EQ(w->chart(2)->segmentColors(), QList<QColor>(6, QColor(0, 128, 0)));
    EXPECT_NE(w->chart(0)->points().at(0).color, w->chart(0)->points().at(1).color);
    // The highest value is 8, and the axis goes in steps of 2 up to 10, so no tick falls on half a
    // person.
    EXPECT_EQ(w->chart(0)->valueTicks(), (QList<double>{0, 2, 4, 6, 8, 10}));

    // The registry returns the same window again, so the grid pointer taken before is still the
    // right one.
    w = runMay(true);
    EXPECT_EQ(g->columnTitle(1), u"展开部门"_s);
    EXPECT_EQ(column(g, 1), (QStringList{kProduction, kWorkshop, kProductionTwo, u"全部"_s}));
    EXPECT_EQ(g->cellBackground(0, 1), shaded);
    EXPECT_NE(g->cellBackground(1, 1), shaded);
    // With four rows the alternation reaches row 2 undisturbed; it was the company's row in the
    // first-level view.
    EXPECT_EQ(g->cellBackground(2, 1), shaded);
    EXPECT_EQ(g->cellBackground(3, 1), company);

    const ReportDocument table = previewOf([&] { child<QToolButton>(w, "SpeedButton10")->click(); });
    ASSERT_GE(table.pageCount(), 1);
    const QList<DrawItem> &items = table.pages.first().items;
    EXPECT_TRUE(std::any_of(items.cbegin(), items.cend(), [](const DrawItem &i) { return i.text == u"人员流动分析"_s; }));
}

// The rates show their two decimals as the run rounds them, "300.00" and
// "37.50", painted so in the shown grid and printed so.
TEST_P(StaffWindows, TheRatesReadWithTwoDecimals)
{
    addDepartments();
    addMayEvents();
    // 生产部 has 2 joiners, so the rate is 2 * 150 = 300, a whole number that must still show its
    // decimals. The other formula is a constant and gives 37.5 in each row.
    db().exec(u"update [统计分析流动公式] set [公式]=? where [名称]=?"_s, {u"入职人数*150"_s, u"新进率"_s});
    db().exec(u"update [统计分析流动公式] set [公式]=? where [名称]=?"_s, {u"37.5"_s, u"离职率"_s});
    TfrmFenxiLd *w = runMay();
    DataGrid *g = w->grid();
    ASSERT_EQ(g->recordSet()->recordCount(), 3);
    EXPECT_EQ(g->cellText(0, 9), u"300.00"_s);
    EXPECT_EQ(g->cellText(0, 10), u"37.50"_s);
    // Maximised on a 1366x768 screen.
    w->setWindowState(Qt::WindowNoState);
    w->resize(1366, 700);
    QCoreApplication::processEvents();
    const FigureCells seen = expectFiguresWholeOrMarked(g, "人员流动分析");
    // No figure may be replaced by a mark for want of room: at this width the columns have to hold
    // them in full.
    EXPECT_EQ(seen.marked, 0);
    QTableView *view = g->view();
    // Reads what was really painted. The cell text alone would be right even if the column were
    // too narrow to show it.
    const QList<PaintedText> painted = paintedTexts(view->viewport());
    for (const auto &[c, text] : {std::pair{9, u"300.00"_s}, std::pair{10, u"37.50"_s}}) {
        bool whole = false;
        // The cell's rectangle on the viewport picks out the text painted inside it and also tells
        // whether that text was cut.
        EXPECT_EQ(paintedIn(painted, view->visualRect(view->model()->index(0, c)), &whole), text);
        EXPECT_TRUE(whole);
    }
    const ReportDocument table = previewOf([&] { child<QToolButton>(w, "SpeedButton10")->click(); });
    ASSERT_GE(table.pageCount(), 1);
    QStringList printed;
    for (const DrawItem &i : table.pages.first().items)
        printed << i.text;
    EXPECT_TRUE(printed.contains(u"300.00"_s) && printed.contains(u"37.50"_s)) << printed.join(u' ').toStdString();
}

// A range box holding no date stops 开始统计 naming the box: the rows shown
// and stored stay those of the last run.
TEST_P(StaffWindows, ATurnoverRangeHoldingNoDateIsRefused)
{
    addDepartments();
    addMayEvents();
    TfrmFenxiLd *w = runMay();
    // The rows of a good run are remembered, from the grid and from the table, to compare after
    // each refused run.
    const QStringList shown = column(w->grid(), 1);
    const QStringList stored = tableRows(db(), u"统计分析流动"_s, {u"所属部门"_s, u"月末人数"_s}, u"order by [所属部门]"_s);
    ASSERT_FALSE(shown.isEmpty());
    // One entry is unfinished, the other has the right form but names a 32nd of May.
    const struct {
        DateBox *box;
        const char *typed;
        const char *message;
    } cases[] = {
        {w->fromDate(), "2024-5-", "【开始日期】不是正确的日期！"},
        {w->toDate(), "20240532", "【结束日期】不是正确的日期！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Forgets the prompts of the case before, so that exactly one is expected in each round.
        prompts.clear();
        // Both boxes are made right first and then one is spoiled, so the message can be blamed on
        // that box alone.
        typeInto(w->fromDate(), u"2024-05-01"_s);
        typeInto(w->toDate(), u"2024-05-31"_s);
        typeInto(c.box, QString::fromLatin1(c.typed));
        child<QToolButton>(w, "SpeedButton1")->click();
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.message));
        // The operator is put back into the box at fault, and his text is left as typed so he can
        // correct it.
        EXPECT_EQ(w->focusWidget(), c.box);
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(column(w->grid(), 1), shown);
        EXPECT_EQ(tableRows(db(), u"统计分析流动"_s, {u"所属部门"_s, u"月末人数"_s}, u"order by [所属部门]"_s), stored);
    }
}

// The formula goes into the table directly, past the editor. The run then warns once, leaves that
// rate empty and still fills in the other.
TEST_P(StaffWindows, ARefusedFormulaIsShownAndTheOtherRateComputed)
{
    addDepartments();
    addMayEvents();
    db().exec(u"update [统计分析流动公式] set [公式]=? where [名称]=?"_s, {u"0);drop table 人事档案;--"_s, u"新进率"_s});
    TfrmFenxiLd *w = runMay();
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, u"提示"_s);
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
    EXPECT_TRUE(prompts.last().text.contains(u"公式【新进率】"_s)) << prompts.last().text.toStdString();
    EXPECT_EQ(w->grid()->cellText(0, 9), QString());
    EXPECT_EQ(w->grid()->cellText(0, 10), u"14.29"_s);
    // The ten employees are still there, so the second statement in the formula was never carried
    // out.
    EXPECT_EQ(db().scalar(u"select count(*) from [人事档案]"_s).toInt(), 10);
    EXPECT_EQ(WaitWindow::openCount(), 0);
}

TEST_P(StaffWindows, TheEditorChecksAFormula)
{
    TfrmfenxiLdGs *e = editor();
    ASSERT_NE(e, nullptr);
    // The editor is used without the turnover window here, so it has to be told which rate it
    // edits and which text to begin with.
    e->setRate(u"离职率"_s, u""_s);
    EXPECT_EQ(e->windowTitle(), u"设置公式"_s);
    EXPECT_EQ(child<QLabel>(e, "Label1")->text(), u"可参与计算的项目："_s);
    EXPECT_EQ(child<QLabel>(e, "Label2")->text(), u"离职率"_s);
    auto *list = child<QTreeWidget>(e, "ListView1");
    // The list offers the seven counts of a turnover row, the month's end last.
    ASSERT_EQ(list->topLevelItemCount(), 7);
    EXPECT_EQ(list->headerItem()->text(0), u"项目名称"_s);
    EXPECT_EQ(list->topLevelItem(6)->text(0), u"月末人数"_s);
    auto *memo = child<QPlainTextEdit>(e, "Memo1");
    auto *check = child<QPushButton>(e, "BitBtn1");

    check->click();
    EXPECT_EQ(prompts.last().text, u"请输入公式！"_s);
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);

    // The list and the keypad append to the end.
    Q_EMIT list->itemDoubleClicked(list->topLevelItem(3), 0);
    child<QAbstractButton>(e, "KeyTimes")->click();
    EXPECT_EQ(memo->toPlainText(), u"离职人数*"_s);
    // The text ends in an operator, so the check must fail, and its message is a heading and the
    // reason on a second line.
    check->click();
    const QStringList lines = prompts.last().text.split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 2) << prompts.last().text.toStdString();
    EXPECT_EQ(lines[0], u"公式错误：原因为"_s);
    EXPECT_TRUE(lines[1].startsWith(u"公式【离职率】"_s)) << lines[1].toStdString();

    const struct {
        const char *text;
        const char *verdict;
    } cases[] = {
        {"(离职人数+调出人数)/月初人数", "公式正确！"},
        {"[入职人数]*100/[月初人数]", "公式正确！"},
        {"0);drop table 人事档案;--", "公式错误：原因为"},
        {"月初人数 from 人事档案", "公式错误：原因为"},
    };
    // The texts replace the memo's content whole, unlike the list and the keypad, so one case does
    // not run into the next.
    for (const auto &c : cases) {
        memo->setPlainText(QString::fromUtf8(c.text));
        check->click();
        EXPECT_TRUE(prompts.last().text.startsWith(QString::fromUtf8(c.verdict))) << c.text;
    }
    // No employees were added in this test, so 0 is right. That the table itself is still there is
    // checked on the next line.
    EXPECT_EQ(db().scalar(u"select count(*) from [人事档案]"_s).toInt(), 0);
    EXPECT_TRUE(db().tables().contains(u"人事档案"_s));

    child<QPushButton>(e, "BitBtn3")->click();
    EXPECT_EQ(memo->toPlainText(), QString());
}

// Goes through the ways of closing the editor, the close box and 确定, and looks at the stored text
// after each.
TEST_P(StaffWindows, TheEditorStoresTheFormulaHoweverItCloses)
{
    addDepartments();
    addMayEvents();
    TfrmFenxiLd *w = turnover();
    TfrmfenxiLdGs *e = editor();
    ASSERT_NE(e, nullptr);

    // The close box: the text as typed, trimmed.
    whenShown(e, [&] {
        EXPECT_EQ(child<QLabel>(e, "Label2")->text(), u"新进率"_s);
        EXPECT_EQ(child<QPlainTextEdit>(e, "Memo1")->toPlainText(), u"[入职人数]*100/[月初人数]"_s);
        child<QPlainTextEdit>(e, "Memo1")->setPlainText(u" 入职人数/月初人数*100  "_s);
        e->close();
    });
    child<QToolButton>(w, "SpeedButton3")->click();
    EXPECT_EQ(formula(u"新进率"_s), u"入职人数/月初人数*100"_s);
    EXPECT_EQ(prompts.last().text, u"设置成功！"_s);
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Information);

    // 确定 on a blank memo asks; Yes keeps the editor open, No closes it.
    bool stillOpen = false;
    whenShown(e, [&] {
        // Esc empties the formula and keeps the editor open.
        QTest::keyClick(child<QPlainTextEdit>(e, "Memo1"), Qt::Key_Escape);
        EXPECT_EQ(child<QPlainTextEdit>(e, "Memo1")->toPlainText(), QString());
        EXPECT_TRUE(e->isVisible());
        // Each answer is set just before the click that asks for it, so the two questions get Yes
        // and then No in this order.
        prompts.answer(Prompt::Answer::Yes);
        child<QPushButton>(e, "BitBtn2")->click();
        EXPECT_TRUE(e->isVisible());
        prompts.answer(Prompt::Answer::No);
        child<QPushButton>(e, "BitBtn2")->click();
    }, &stillOpen);
    child<QToolButton>(w, "SpeedButton4")->click();
    EXPECT_FALSE(stillOpen);
    // The question came twice and one more prompt followed it, so the first of the two is third
    // from the end.
    EXPECT_EQ(prompts.shown().at(prompts.shown().size() - 3).text, u"没有设置公式！是否继续设置公式？"_s);
    // Closing on No is no cancel: the blank text has replaced the stored formula.
    EXPECT_EQ(formula(u"离职率"_s), QString());

    // A formula: 确定 asks whether it was checked; No keeps the editor open.
    whenShown(e, [&] {
        child<QPlainTextEdit>(e, "Memo1")->setPlainText(u"离职人数"_s);
        prompts.answer(Prompt::Answer::No);
        child<QPushButton>(e, "BitBtn2")->click();
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(prompts.last().text, u"是否已经校验公式并保存？"_s);
        prompts.answer(Prompt::Answer::Yes);
        child<QPushButton>(e, "BitBtn2")->click();
    }, &stillOpen);
    child<QToolButton>(w, "SpeedButton4")->click();
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(formula(u"离职率"_s), u"离职人数"_s);

    // The emptied formula: no rate at the next run.
    whenShown(e, [&] {
        child<QPlainTextEdit>(e, "Memo1")->clear();
        e->close();
    });
    child<QToolButton>(w, "SpeedButton4")->click();
    w = runMay();
    // The intake formula stored at the start of the test still works, so emptying one formula
    // leaves the other alone. The leaving rate is blank, not 0.00.
    EXPECT_EQ(w->grid()->cellText(0, 9), u"28.57"_s);
    EXPECT_EQ(w->grid()->cellText(0, 10), QString());
}

// Without the right an entry is refused with a message and nothing is recorded; with it the window
// opens and the entry is recorded in the history.
TEST_P(StaffWindows, TheArchivePageEntriesTestTheRight)
{
    registerArchivePages(*windows);
    auto *page = windows->as<NavigatorPanel>(u"TfrmRenShi"_s);
    ASSERT_NE(page, nullptr);
    // A function and not a value, because the table is read again after each half of the test.
    const auto history = [this] { return tableRows(db(), u"历史记录"_s, {u"操作内容"_s}, u"order by [sid]"_s); };
    dm.op.rightRsMan = false;
    for (const char *image : {"Image13", "Image14"}) {
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(image)), OpenOutcome::NoRight);
        EXPECT_EQ(prompts.last().text, u"您没有操作此功能的权限！"_s);
    }
    EXPECT_TRUE(history().isEmpty());

    dm.op.rightRsMan = true;
    for (const auto &[image, name] : {std::pair{"Image13", "TfrmFenxiBz"}, std::pair{"Image14", "TfrmFenxiLd"}}) {
        // Fetches the form before the click, so the callback can be attached to the one the entry
        // is going to show.
        auto *form = qobject_cast<QDialog *>(windows->window(QString::fromLatin1(name)));
        ASSERT_NE(form, nullptr);
        bool shown = false;
        // Notes that the form really appeared and closes it again, so that the next entry starts
        // without it.
        whenShown(form, [&] {
            shown = true;
            form->close();
        });
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(image)), OpenOutcome::Shown);
        EXPECT_TRUE(shown) << name;
    }
    // Two lines in the order of the clicks and none for the refusals before, so an entry is
    // written once, when its window is opened.
    EXPECT_EQ(history(), (QStringList{u"进入【部门编制分析】"_s, u"进入【人员流动分析】"_s}));
}

} // namespace
