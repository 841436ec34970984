// The amounts of the statistics grids as they are painted on a 1366x768
// screen, on both engines: 奖惩横向统计 and 保险横向统计 with seven- and
// eight-digit amounts, read cell by cell from the shown grid. Each figure in
// view reads whole, or where the view cuts it is marked cut ("…") with the
// whole figure in its tooltip; no cell that holds a figure is blank. Where
// the window has room the amount columns widen to their longest figure.
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "rangeinput.h"
#include "support/paintedcells.h"
#include "support/widgets.h"

#include "frame/shell/shellcontext.h"
#include "platform/ui/datebox.h"
#include "platform/ui/scriptedprompt.h"
#include "stats/itemcrossform.h"
#include "stats/monthrange.h"
#include "stats/statwindows.h"

#include <QRadioButton>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

class StatFigures : public DataModuleTest {
protected:
    void prepare() override
    {
        windows = std::make_unique<WindowRegistry>(dm);
        registerStatWindows(*windows);
        rewards = windows->as<TfrmFenxiJchx>(u"TfrmFenxiJchx"_s);
        insurance = windows->as<TfrmfenxibxHx>(u"TfrmfenxibxHx"_s);
        ASSERT_NE(rewards, nullptr);
        ASSERT_NE(insurance, nullptr);
        signInToProduction();
    }
    void TearDown() override
    {
        hideToolTipNow();
        windows.reset();
        DbTest::TearDown();
    }
    // Shown as a maximised window on a 1366x768 screen with a task bar: the
    // client area 1366x700.
    static void showMaximised(ItemCrossForm *form)
    {
        form->hide();
        showActive(form);
        form->setWindowState(Qt::WindowNoState);
        form->resize(1366, 700);
        QCoreApplication::processEvents();
    }
    // The figure columns of the grid whose cells in view read whole.
    static QStringList wholeColumns(DataGrid *grid)
    {
        QStringList out;
        QTableView *view = grid->view();
        for (int c = grid->frozenColumns() + 1; c < view->model()->columnCount(); ++c) {
            if (view->isColumnHidden(c) || !readsAsNumber(grid->cellText(0, c)))
                continue;
            const QRect cell = view->visualRect(view->model()->index(0, c));
            if (shownPartOfCell(view, cell) == cell)
                out << grid->columnTitle(c);
        }
        return out;
    }

    std::unique_ptr<WindowRegistry> windows;
    TfrmFenxiJchx *rewards = nullptr;
    TfrmfenxibxHx *insurance = nullptr;
    ScriptedPrompt prompts;
};
KORVAN_ENGINES(StatFigures);

// 36 employees with a reward of 9,876,543.21 and a penalty of
// -1,079,043.99: every amount column widens to its figures, which read whole.
TEST_P(StatFigures, RewardAmountsReadWholeOnA1366x768Screen)
{
    for (const auto &[item, kind] : {std::pair{u"加班"_s, u"奖励"_s}, std::pair{u"罚款"_s, u"惩罚"_s}})
        db().exec(u"insert into [奖惩项目] ([奖惩项目],[奖惩类型]) values (?,?)"_s, {item, kind});
    for (int i = 1; i <= 36; ++i) {
        const QString no = u"E%1"_s.arg(i, 2, 10, QLatin1Char('0'));
        for (const auto &[item, kind, amount] : {std::tuple{u"加班"_s, u"奖励"_s, 9876543.21}, std::tuple{u"罚款"_s, u"惩罚"_s, -1079043.99}})
            db().exec(u"insert into [奖惩管理] ([员工编号],[员工姓名],[所属部门],[奖惩项目],[奖惩类型],[奖惩金额],[所属月份]) "
                        "values (?,?,'总公司\\生产部',?,?,?,'2024-04')"_s,
                      {no, u"姓名"_s + no, item, kind, amount});
    }
    showMaximised(rewards);
    typeMonthRange(rewards->range(), u"2024"_s, u"04"_s, u"2024"_s, u"04"_s);
    click(rewards, "SpeedButton1");
    DataGrid *grid = rewards->grid();
    ASSERT_EQ(grid->recordSet()->recordCount(), 36);
    ASSERT_EQ(grid->cellText(0, ItemCrossForm::valueGridColumn(5)), u"-1079043.99"_s);

    // The first rows and the last ones, as the operator scrolls down.
    for (const int row : {0, 35}) {
        grid->view()->scrollTo(grid->view()->model()->index(row, 1));
        const FigureCells seen = expectFiguresWholeOrMarked(grid, "奖惩横向统计");
        EXPECT_GT(seen.whole, 0);
        EXPECT_EQ(seen.marked, 0) << "room was left for every amount";
    }
    EXPECT_EQ(wholeColumns(grid),
              (QStringList{u"奖励|加班|金额"_s, u"奖励|加班|次数"_s, u"奖励|合计|金额"_s, u"奖励|合计|次数"_s, u"惩罚|罚款|金额"_s,
                           u"惩罚|罚款|次数"_s, u"惩罚|合计|金额"_s, u"惩罚|合计|次数"_s, u"总合计|总金额"_s, u"总合计|总次数"_s}));
}

// The shipped insurance types give more columns than the window shows: the
// last one in view is cut by the right edge, its figures marked cut with the
// whole in the tooltip, never blank; scrolled into view they read whole.
TEST_P(StatFigures, InsuranceAmountsCutByTheViewAreMarkedNeverBlank)
{
    const int types = db().scalar(u"select count(*) from [保险类型]"_s).toInt();
    ASSERT_GE(types, 4) << "the shipped insurance types";
    const QString type = db().scalar(u"select min([保险类型]) from [保险类型]"_s).toString();
    for (int i = 1; i <= 36; ++i) {
        const QString no = u"E%1"_s.arg(i, 2, 10, QLatin1Char('0'));
        db().exec(u"insert into [保险管理] ([员工编号],[员工姓名],[所属部门],[保险类型],[保险金额],[个人支付金额],[单位支付金额],[生效时间]) "
                    "values (?,?,'总公司\\生产部',?,?,?,?,'2024-01-15')"_s,
                  {no, u"姓名"_s + no, type, 1250000.5, 102125.25, 408500.75 + i});
    }
    showMaximised(insurance);
    insurance->accumulated()->setChecked(true);
    typeInto(insurance->fromDate(), u"2024-01-01"_s);
    typeInto(insurance->toDate(), u"2024-01-31"_s);
    click(insurance, "SpeedButton1");
    ASSERT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join(u";"_s).toStdString();
    DataGrid *grid = insurance->grid();
    ASSERT_EQ(grid->recordSet()->recordCount(), 36);

    // Somewhere along the row a column stands past the right edge.
    QTableView *view = grid->view();
    bool cutColumn = false;
    for (int c = 1; c < view->model()->columnCount(); ++c) {
        const QRect cell = view->visualRect(view->model()->index(0, c));
        const QRect shown = shownPartOfCell(view, cell);
        cutColumn = cutColumn || (!view->isColumnHidden(c) && shown.width() > 30 && shown.width() < cell.width());
    }
    for (const int sideways : {0, 1}) {
        SCOPED_TRACE(sideways ? "scrolled to the right" : "as shown");
        if (sideways)
            view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
        for (const int row : {0, 35}) {
            view->scrollTo(view->model()->index(row, 1));
            const FigureCells seen = expectFiguresWholeOrMarked(grid, "保险横向统计");
            EXPECT_GT(seen.whole, 0);
        }
    }
    EXPECT_TRUE(cutColumn || view->horizontalScrollBar()->maximum() == 0);
    // Every amount of the company's share, as the tooltip and the grid hold it.
    const int companyTotal = ItemCrossForm::valueGridColumn(3 * types + 2);
    EXPECT_EQ(grid->columnTitle(companyTotal), u"合计|单位支付"_s);
    EXPECT_EQ(grid->cellText(35, companyTotal), u"408536.75"_s);
}

} // namespace
