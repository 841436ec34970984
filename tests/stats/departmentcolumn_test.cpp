// The department column of 部门编制分析 (TfrmFenxiBz) and 人事统计分析
// (TfrmFenxi) over a company of long department paths, on both engines: on
// a 1366x768 screen every path is painted whole, and in a narrow window the
// column keeps its own width and a cut path reads whole in its tooltip.
#include "frame/dialogs/dialogtest.h"
#include "staffanalysis_fixture.h"
#include "platform/report/reportrender.h"
#include "platform/report/reporttestsupport.h"
#include "support/paintedtexts.h"
#include "support/previewcapture.h"
#include "support/tooltips.h"

#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "stats/fenxi.h"
#include "stats/fenxiBz.h"
#include "stats/fenxiLd.h"
#include "stats/statwindows.h"

#include <QComboBox>
#include <QRadioButton>
#include <QCoreApplication>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The text painted inside `cell`: its runs (a path is painted in several,
// one per font its characters take) in order along the line. Empty when a
// run is cut by its clip or crosses the cell's edges.
QString textIn(const QList<PaintedText> &painted, const QRect &cell)
{
    QList<PaintedText> runs;
    for (const PaintedText &t : painted) {
        if (cell.contains(t.extent.center().toPoint()))
            runs << t;
    }
    std::sort(runs.begin(), runs.end(), [](const PaintedText &a, const PaintedText &b) {
        return a.extent.left() < b.extent.left();
    });
    QString text;
    for (const PaintedText &t : runs) {
        if (!t.whole() || t.extent.left() < cell.left() - 0.5 || t.extent.right() > cell.right() + 1.5)
            return {};
        text += t.text;
    }
    return text;
}

// 总公司 with fifteen centres 华东区域市场营销与品牌推广中心1..15, each with
// two groups 渠道拓展与大客户管理一组 and 二组: 45 departments, one employee in each group.
class DepartmentColumn : public StaffAnalysisTest {
protected:
    void prepare() override
    {
        StaffAnalysisTest::prepare();
        const int root = rootDepartmentId(db());
        for (int i = 1; i <= 15; ++i) {
            const QString centre = u"华东区域市场营销与品牌推广中心%1"_s.arg(i);
            const int id = insertDepartment(db(), root, centre, i);
            int order = 0;
            for (const QString &group : {u"渠道拓展与大客户管理一组"_s, u"渠道拓展与大客户管理二组"_s}) {
                insertDepartment(db(), id, group, ++order);
                addEmployee(u"总公司\\"_s + centre + u"\\"_s + group, order == 1 ? u"男"_s : u"女"_s);
            }
        }
        windows = std::make_unique<WindowRegistry>(dm);
        registerStatWindows(*windows);
    }
    void TearDown() override
    {
        hideToolTipNow();
        windows.reset();
        DbTest::TearDown();
    }

    // Opens a window, runs its department rows of `view` and hands it back.
    StatForm *run(const char *window, const QString &view)
    {
        auto *form = windows->as<StatForm>(QString::fromLatin1(window));
        EXPECT_NE(form, nullptr) << window;
        if (!form)
            return nullptr;
        form->hide();
        showActive(form);
        if (auto *bz = qobject_cast<TfrmFenxiBz *>(form)) {
            bz->analysisType()->setCurrentText(view);
            child<QToolButton>(bz, "SpeedButton1")->click();
        } else {
            const auto found = form->tree()->findItems(view, Qt::MatchExactly | Qt::MatchRecursive);
            EXPECT_FALSE(found.isEmpty()) << view.toStdString();
            if (!found.isEmpty())
                clickListRow(form->tree(), found.first());
        }
        return form;
    }
    static void resize(StatForm *form, const QSize &size)
    {
        form->setWindowState(Qt::WindowNoState);
        form->resize(size);
        QCoreApplication::processEvents();
    }

    // The 45 paths of the company.
    static QStringList paths()
    {
        QStringList out;
        for (int i = 1; i <= 15; ++i)
            for (const QString &group : {u"渠道拓展与大客户管理一组"_s, u"渠道拓展与大客户管理二组"_s})
                out << u"总公司\\华东区域市场营销与品牌推广中心%1\\"_s.arg(i) + group;
        return out;
    }

    TempProgramFolder folder;
    std::unique_ptr<WindowRegistry> windows;
    ScriptedPrompt prompts;
};
KORVAN_ENGINES(DepartmentColumn);

const struct {
    const char *window;
    const char *view;
    int rows;
    int given; // the column's own width
} kWindows[] = {
    {"TfrmFenxiBz", "一级部门", 15, 200},
    {"TfrmFenxiBz", "展开部门", 45, 200},
    {"TfrmFenxi", "一级部门", 15, 160},
    {"TfrmFenxi", "展开部门", 45, 160},
};

TEST_P(DepartmentColumn, OnA1366x768ScreenEveryPathIsPaintedWhole)
{
    for (const auto &w : kWindows) {
        SCOPED_TRACE(std::string(w.window) + " " + w.view);
        StatForm *form = run(w.window, QString::fromUtf8(w.view));
        ASSERT_NE(form, nullptr);
        resize(form, QSize(1366, 700));
        DataGrid *grid = form->grid();
        ASSERT_EQ(grid->recordSet()->recordCount(), w.rows);
        EXPECT_GT(grid->columnWidth(1), w.given);

        // Row by row down the grid: each path in view painted once, whole.
        QTableView *view = grid->view();
        int seen = 0;
        for (int top = 0; top < w.rows; top += 5) {
            view->scrollTo(view->model()->index(top, 1), QAbstractItemView::PositionAtTop);
            QCoreApplication::processEvents();
            const QList<PaintedText> painted = paintedTexts(view->viewport());
            for (int r = top; r < std::min(top + 5, w.rows); ++r) {
                const QString path = grid->cellText(r, 1);
                ASSERT_TRUE(path.startsWith(u"总公司\\华东区域市场营销与品牌推广中心"_s)) << path.toStdString();
                const QRect cell = view->visualRect(view->model()->index(r, 1));
                EXPECT_EQ(textIn(painted, cell), path);
                ++seen;
            }
            for (const PaintedText &t : painted)
                EXPECT_FALSE(t.text.endsWith(u"…"_s)) << t.text.toStdString();
        }
        EXPECT_EQ(seen, w.rows);
        EXPECT_TRUE(toolTipAt(view->viewport(), view->visualRect(view->model()->index(w.rows - 1, 1)).center()).isEmpty());
    }
}

TEST_P(DepartmentColumn, InANarrowWindowTheColumnKeepsItsWidthAndACutPathIsInItsTooltip)
{
    for (const auto &w : kWindows) {
        SCOPED_TRACE(std::string(w.window) + " " + w.view);
        StatForm *form = run(w.window, QString::fromUtf8(w.view));
        ASSERT_NE(form, nullptr);
        resize(form, QSize(640, 480));
        DataGrid *grid = form->grid();
        ASSERT_EQ(grid->recordSet()->recordCount(), w.rows);
        EXPECT_EQ(grid->columnWidth(1), w.given);

        // The last row holds the longest path of the view.
        QTableView *view = grid->view();
        const QModelIndex last = view->model()->index(w.rows - 1, 1);
        view->scrollTo(last);
        QCoreApplication::processEvents();
        const QString path = grid->cellText(w.rows - 1, 1);
        EXPECT_EQ(toolTipAt(view->viewport(), view->visualRect(last).center()), path);

        // Given room again, the column widens to the paths once more.
        resize(form, QSize(1366, 700));
        EXPECT_GT(grid->columnWidth(1), w.given);
        EXPECT_TRUE(toolTipAt(view->viewport(), view->visualRect(last).center()).isEmpty());
    }
}

// 打印报表 of every department statistics at the window's restored size
// (900x640), read back from the PDF file: the print lays its columns out
// for the paper, not from the grid's widths on screen, so each of the 45
// paths prints whole, however narrow the column the window gives it.
TEST_P(DepartmentColumn, EachDepartmentPrintAtTheRestoredSizeShowsEveryPathWhole)
{
    FixedClock clock(QDateTime(QDate(2024, 7, 19), QTime(9, 0)));
    const struct {
        const char *window;
        const char *view;
    } prints[] = {
        {"TfrmFenxiBz", "展开部门"},
        {"TfrmFenxi", "展开部门"},
        {"TfrmFenxiLd", "按展开部门"},
    };
    for (const auto &p : prints) {
        SCOPED_TRACE(std::string(p.window) + " " + p.view);
        StatForm *form = nullptr;
        if (QString::fromLatin1(p.window) == u"TfrmFenxiLd"_s) {
            auto *turnover = windows->as<TfrmFenxiLd>(u"TfrmFenxiLd"_s);
            ASSERT_NE(turnover, nullptr);
            turnover->hide();
            showActive(turnover);
            turnover->expandedButton()->setChecked(true);
            child<QToolButton>(turnover, "SpeedButton1")->click();
            form = turnover;
        } else {
            form = run(p.window, QString::fromUtf8(p.view));
        }
        ASSERT_NE(form, nullptr);
        resize(form, QSize(900, 640));
        ASSERT_GE(form->grid()->recordSet()->recordCount(), 45);

        const ReportDocument doc = previewOf([&] { child<QToolButton>(form, "SpeedButton10")->click(); });
        ASSERT_GE(doc.pageCount(), 1);
        const QString pdf = folder.path(QString::fromLatin1(p.window) + u".pdf"_s);
        ASSERT_EQ(writePdf(doc, pdf), QString());
        const QString text = pdfText(pdf);
        QStringList missing;
        for (const QString &path : paths())
            if (!text.contains(path))
                missing << path;
        EXPECT_EQ(missing, QStringList()) << text.toStdString();
        EXPECT_FALSE(text.contains(u"…"_s));
    }
}

} // namespace
