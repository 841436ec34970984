// The establishment window TfrmFenxiBz, the turnover window TfrmFenxiLd and
// the formula editor TfrmfenxiLdGs driven through their widgets on both
// engines, and the archive page's two entries.
#include "frame/dialogs/dialogtest.h"
#include "staffanalysis_fixture.h"
#include "support/gridtexts.h"
#include "support/previewcapture.h"
#include "support/tablerows.h"

#include "archive/renshiNavigator.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "platform/ui/waitwindow.h"
#include "stats/fenxiBz.h"
#include "stats/fenxiLd.h"
#include "stats/fenxiLdGs.h"
#include "stats/statwindows.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using S = QString;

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

QStringList column(DataGrid *grid, int c)
{
    QStringList cells;
    for (int r = 0; r < grid->recordSet()->recordCount(); ++r)
        cells << grid->cellText(r, c);
    return cells;
}

QAction *menuItem(const QWidget *window, const char *menu, const QString &text)
{
    for (QAction *a : child<QMenu>(window, menu)->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

class StaffWindows : public StaffAnalysisTest {
protected:
    void prepare() override
    {
        StaffAnalysisTest::prepare();
        windows = std::make_unique<WindowRegistry>(dm);
        registerStatWindows(*windows);
    }
    void TearDown() override
    {
        windows.reset();
        DbTest::TearDown();
    }
    TfrmFenxiBz *establishment()
    {
        auto *w = windows->as<TfrmFenxiBz>(S("TfrmFenxiBz"));
        EXPECT_NE(w, nullptr);
        w->hide();
        showActive(w);
        return w;
    }
    TfrmFenxiLd *turnover()
    {
        auto *w = windows->as<TfrmFenxiLd>(S("TfrmFenxiLd"));
        EXPECT_NE(w, nullptr);
        w->hide();
        showActive(w);
        return w;
    }
    // The May of 2024 in the turnover window.
    TfrmFenxiLd *runMay(bool expand = false)
    {
        TfrmFenxiLd *w = turnover();
        (expand ? w->expandedButton() : w->firstLevelButton())->setChecked(true);
        w->fromDate()->setDate(QDate(2024, 5, 1));
        w->toDate()->setDate(QDate(2024, 5, 31));
        child<QToolButton>(w, "SpeedButton1")->click();
        return w;
    }
    TfrmfenxiLdGs *editor() { return windows->as<TfrmfenxiLdGs>(S("TfrmfenxiLdGs")); }
    QString formula(const QString &rate)
    {
        return tableRows(db(), S("统计分析流动公式"), {S("公式")}, S("where [名称]=?"), {rate}).value(0);
    }

    std::unique_ptr<WindowRegistry> windows;
    ScriptedPrompt prompts;
};
KORVAN_ENGINES(StaffWindows);

TEST_P(StaffWindows, EstablishmentRowsTitlesColoursAndFooter)
{
    addDepartments();
    for (int i = 0; i < 4; ++i)
        addEmployee(i % 2 ? kWorkshop : kProduction, S("男"));
    for (int i = 0; i < 3; ++i)
        addEmployee(kProduction, S("女"));
    addEmployee(kProductionTwo, S("女"));
    TfrmFenxiBz *w = establishment();
    EXPECT_EQ(w->windowTitle(), S("编制分析"));
    EXPECT_EQ(child<QLabel>(w, "Label1")->text(), S("分析类型："));
    w->analysisType()->setCurrentIndex(1);
    w->hide();
    showActive(w);
    EXPECT_EQ(w->analysisType()->currentText(), S("一级部门"));

    child<QToolButton>(w, "SpeedButton1")->click();
    DataGrid *g = w->grid();
    EXPECT_EQ(g->columnTitle(1), S("一级部门"));
    EXPECT_EQ(g->columnTitle(3), S("实际人数|合计"));
    ASSERT_EQ(g->recordSet()->recordCount(), 2);
    QStringList first;
    for (int c = 1; c <= 7; ++c)
        first << g->cellText(0, c);
    EXPECT_EQ(first, (QStringList{kProduction, S("5"), S("7"), S("4"), S("3"), S("2"), S("0")}));
    EXPECT_EQ(column(g, 7), (QStringList{S("0"), S("2")}));
    EXPECT_TRUE(w->statFooterShown());
    EXPECT_EQ((QStringList{g->footerText(1), g->footerText(2), g->footerText(3), g->footerText(7)}),
              (QStringList{S("合计"), S("8"), S("8"), S("2")}));
    EXPECT_EQ(g->columns().at(5).textColor, QColor(Qt::red));
    EXPECT_TRUE(g->columns().at(6).bold);
    EXPECT_EQ(g->cellBackground(0, 1), QColor(0xEF, 0xFE, 0xFE));
    EXPECT_EQ(WaitWindow::openCount(), 0);

    w->analysisType()->setCurrentIndex(1);
    child<QToolButton>(w, "SpeedButton1")->click();
    EXPECT_EQ(g->columnTitle(1), S("展开部门"));
    EXPECT_EQ(column(g, 1), (QStringList{kProduction, kWorkshop, kProductionTwo}));
    EXPECT_EQ(column(g, 3), (QStringList{S("7"), S("2"), S("1")}));
    EXPECT_FALSE(w->statFooterShown());
    EXPECT_EQ(g->cellBackground(0, 1), QColor(0xF8, 0xFC, 0xC7));
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_P(StaffWindows, OnA1366x768ScreenTheGridShowsTenRowsAndItsFooter)
{
    addDepartments();
    QStringList more;
    for (int i = 1; i <= 12; ++i)
        more << S("总公司\\部门%1").arg(i, 2, 10, QLatin1Char('0'));
    insertDepartmentPaths(db(), more);
    TfrmFenxiBz *w = establishment();
    child<QToolButton>(w, "SpeedButton1")->click();
    ASSERT_EQ(w->grid()->recordSet()->recordCount(), 14);
    ASSERT_TRUE(w->statFooterShown());
    // The client area of a maximised window on a 1366x768 screen with a task
    // bar (1366x728 available), less its title bar.
    w->setWindowState(Qt::WindowNoState);
    w->resize(1366, 700);
    QCoreApplication::processEvents();
    ASSERT_EQ(w->size(), QSize(1366, 700));

    EXPECT_GE(wholeRowsShown(w->grid()), 10);
    auto *footer = child<QWidget>(w->grid(), "gridFooter");
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->isVisible());
    EXPECT_GT(footer->height(), 0);
    EXPECT_TRUE(w->rect().contains(QRect(footer->mapTo(w, QPoint(0, 0)), footer->size())));
    // The side grids with their footers and the charts keep a share below it.
    EXPECT_GT(w->chart(0)->height(), 150);
    for (const char *side : {"DBGridEh2", "DBGridEh3"}) {
        auto *sideFooter = child<QWidget>(child<QWidget>(w, side), "gridFooter");
        ASSERT_NE(sideFooter, nullptr) << side;
        EXPECT_TRUE(sideFooter->isVisible()) << side;
        EXPECT_GT(sideFooter->height(), 0) << side;
        EXPECT_TRUE(w->rect().contains(QRect(sideFooter->mapTo(w, QPoint(0, 0)), sideFooter->size()))) << side;
    }
}

TEST_P(StaffWindows, TheSelectedDepartmentsChartsAndPositionGrids)
{
    addDepartments();
    for (const auto &[dep, job, staff] : {std::tuple{kProduction, "钳工", 3}, std::tuple{kProduction, "电工", 2},
                                          std::tuple{kWorkshop, "车工", 4}})
        db().exec(S("insert into [部门编制] ([部门名],[岗位名称],[编制人数]) values (?,?,?)"), {dep, S::fromUtf8(job), staff});
    for (const char *job : {"钳工", "钳工", "电工"})
        addEmployee(kProduction, S("男"), S::fromUtf8(job));
    addEmployee(kProduction, S("女"), QVariant());
    addEmployee(kWorkshop, S("女"), S("车工"));
    addEmployee(kWorkshop, S("女"), S("车工"));
    addEmployee(kWorkshop, S("男"), QVariant());
    addEmployee(kProductionTwo, S("男"), S("钳工"));
    TfrmFenxiBz *w = establishment();
    child<QToolButton>(w, "SpeedButton1")->click();
    ASSERT_EQ(w->recordSet().recNo(), 1);
    EXPECT_EQ(child<QLabel>(w, "Panel4")->text(), S("【总公司\\生产部】"));
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(values(w->chart(c)->points()), (QList<double>{5, 7, 2, 0})) << c;
        EXPECT_EQ(labels(w->chart(c)->points()), (QStringList{S("编制人数"), S("实际人数"), S("超编人数"), S("缺编人数")}));
    }
    EXPECT_EQ(column(w->positionGrid(), 1), (QStringList{S("电工"), S("钳工")}));
    EXPECT_EQ(w->positionGrid()->footerText(2), S("5"));
    EXPECT_EQ(column(w->actualGrid(), 1), (QStringList{S(""), S("电工"), S("车工"), S("钳工")}));
    EXPECT_EQ(column(w->actualGrid(), 2), (QStringList{S("2"), S("1"), S("2"), S("2")}));
    EXPECT_EQ(w->actualGrid()->footerText(2), S("7"));

    // The next row: 生产部二 has no positions.
    w->recordSet().setRecNo(2);
    EXPECT_EQ(w->panelCaption(), S("【总公司\\生产部二】"));
    EXPECT_EQ(values(w->chart(0)->points()), (QList<double>{3, 1, 0, 2}));
    EXPECT_EQ(w->positionGrid()->recordSet()->recordCount(), 0);
    EXPECT_EQ(column(w->actualGrid(), 1), QStringList{S("钳工")});

    // 打印 with its two items, headed by the panel's caption.
    w->recordSet().setRecNo(1);
    const ReportDocument positions = previewOf([&] { menuItem(w, "PopupMenu2", S("打印编制人数"))->trigger(); });
    ASSERT_GE(positions.pageCount(), 1);
    const auto has = [](const ReportDocument &doc, const QString &text) {
        const QList<DrawItem> &items = doc.pages.first().items;
        return std::any_of(items.cbegin(), items.cend(), [&](const DrawItem &i) { return i.text == text; });
    };
    EXPECT_TRUE(has(positions, S("【总公司\\生产部】 编制人数")));
    const ReportDocument actual = previewOf([&] { menuItem(w, "PopupMenu2", S("打印实际人数"))->trigger(); });
    ASSERT_GE(actual.pageCount(), 1);
    EXPECT_TRUE(has(actual, S("【总公司\\生产部】 实际人数")));
    const ReportDocument table = previewOf([&] { child<QToolButton>(w, "SpeedButton10")->click(); });
    ASSERT_GE(table.pageCount(), 1);
    EXPECT_TRUE(has(table, S("部门编制分析")));
}

TEST_P(StaffWindows, AFailedEstablishmentRunKeepsThePreviousRows)
{
    addDepartments();
    addEmployee(kProduction);
    TfrmFenxiBz *w = establishment();
    child<QToolButton>(w, "SpeedButton1")->click();
    ASSERT_EQ(w->recordSet().recordCount(), 2);
    db().exec(S("alter table [人事档案] rename column [性别] to [性别旧]"));
    child<QToolButton>(w, "SpeedButton1")->click();
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, S("错误"));
    EXPECT_EQ(w->recordSet().recordCount(), 2);
    EXPECT_EQ(tableRows(db(), S("编制分析"), {S("部门名称")}, S("order by [sid]")).size(), 2);
    EXPECT_EQ(WaitWindow::openCount(), 0);
}

TEST_P(StaffWindows, TurnoverRowsColoursAndCharts)
{
    FixedClock clock(QDateTime(QDate(2024, 7, 19), QTime(9, 0)));
    addDepartments();
    addMayEvents();
    TfrmFenxiLd *w = turnover();
    EXPECT_EQ(w->windowTitle(), S("人员流动分析"));
    // The buttons the window offers, and no 打印图形.
    QStringList captions;
    for (QToolButton *b : child<QWidget>(w, "Panel1")->findChildren<QToolButton *>())
        captions << b->text();
    captions.sort();
    QStringList offered{S("开始统计"), S("新进率公式"), S("离职率公式"), S("打印报表"), S("导出数据"), S("关闭窗口")};
    offered.sort();
    EXPECT_EQ(captions, offered);
    EXPECT_TRUE(w->firstLevelButton()->isChecked());
    EXPECT_EQ(w->fromDate()->date(), QDate(2024, 7, 1));
    EXPECT_EQ(w->toDate()->date(), QDate(2024, 7, 19));

    w = runMay();
    DataGrid *g = w->grid();
    EXPECT_EQ(g->columnTitle(1), S("一级部门"));
    ASSERT_EQ(g->recordSet()->recordCount(), 3);
    QStringList first;
    for (int c = 1; c <= 10; ++c)
        first << g->cellText(0, c);
    EXPECT_EQ(first, (QStringList{kProduction, S("7"), S("2"), S("1"), S("1"), S("0"), S("1"), S("8"), S("28.57"),
                                  S("14.29")}));
    EXPECT_EQ(g->cellText(2, 1), S("全部"));
    EXPECT_EQ(g->cellText(2, 6), g->cellText(2, 7));
    EXPECT_EQ(g->cellText(1, 9), S("0"));
    EXPECT_FALSE(w->statFooterShown());
    EXPECT_FALSE(g->titleSortEnabled());
    const QColor shaded(0xEF, 0xFE, 0xFE);
    const QColor company(0xF8, 0xFC, 0xC7);
    EXPECT_EQ(g->cellBackground(0, 1), shaded);
    EXPECT_NE(g->cellBackground(1, 1), shaded);
    EXPECT_EQ(g->cellBackground(2, 1), company);
    EXPECT_EQ(WaitWindow::openCount(), 0);
    EXPECT_TRUE(prompts.shown().isEmpty());

    // The current row in the three charts.
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(labels(w->chart(c)->points()), (QStringList{S("月初人数"), S("入职人数"), S("复职人数"), S("离职人数"),
                                                              S("调入人数"), S("调出人数"), S("月末人数")}));
        EXPECT_EQ(values(w->chart(c)->points()), (QList<double>{7, 2, 1, 1, 0, 1, 8})) << c;
    }
    w->recordSet().setRecNo(3);
    EXPECT_EQ(values(w->chart(2)->points()), (QList<double>{7, 3, 1, 2, 1, 1, 9}));
    // The line is green, the bars a colour each, on whole-number ticks.
    EXPECT_EQ(w->chart(2)->kind(), StatChart::Kind::Line);
    EXPECT_EQ(w->chart(2)->segmentColors(), QList<QColor>(6, QColor(0, 128, 0)));
    EXPECT_NE(w->chart(0)->points().at(0).color, w->chart(0)->points().at(1).color);
    EXPECT_EQ(w->chart(0)->valueTicks(), (QList<double>{0, 2, 4, 6, 8, 10}));

    w = runMay(true);
    EXPECT_EQ(g->columnTitle(1), S("展开部门"));
    EXPECT_EQ(column(g, 1), (QStringList{kProduction, kWorkshop, kProductionTwo, S("全部")}));
    EXPECT_EQ(g->cellBackground(0, 1), shaded);
    EXPECT_NE(g->cellBackground(1, 1), shaded);
    EXPECT_EQ(g->cellBackground(2, 1), shaded);
    EXPECT_EQ(g->cellBackground(3, 1), company);

    const ReportDocument table = previewOf([&] { child<QToolButton>(w, "SpeedButton10")->click(); });
    ASSERT_GE(table.pageCount(), 1);
    const QList<DrawItem> &items = table.pages.first().items;
    EXPECT_TRUE(std::any_of(items.cbegin(), items.cend(), [](const DrawItem &i) { return i.text == S("人员流动分析"); }));
}

TEST_P(StaffWindows, ARefusedFormulaIsShownAndTheOtherRateComputed)
{
    addDepartments();
    addMayEvents();
    db().exec(S("update [统计分析流动公式] set [公式]=? where [名称]=?"), {S("0);drop table 人事档案;--"), S("新进率")});
    TfrmFenxiLd *w = runMay();
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, S("提示"));
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
    EXPECT_TRUE(prompts.last().text.contains(S("公式【新进率】"))) << prompts.last().text.toStdString();
    EXPECT_EQ(w->grid()->cellText(0, 9), S(""));
    EXPECT_EQ(w->grid()->cellText(0, 10), S("14.29"));
    EXPECT_EQ(db().scalar(S("select count(*) from [人事档案]")).toInt(), 10);
    EXPECT_EQ(WaitWindow::openCount(), 0);
}

TEST_P(StaffWindows, TheEditorChecksAFormula)
{
    TfrmfenxiLdGs *e = editor();
    ASSERT_NE(e, nullptr);
    e->setRate(S("离职率"), S(""));
    EXPECT_EQ(e->windowTitle(), S("设置公式"));
    EXPECT_EQ(child<QLabel>(e, "Label1")->text(), S("可参与计算的项目："));
    EXPECT_EQ(child<QLabel>(e, "Label2")->text(), S("离职率"));
    auto *list = child<QTreeWidget>(e, "ListView1");
    ASSERT_EQ(list->topLevelItemCount(), 7);
    EXPECT_EQ(list->headerItem()->text(0), S("项目名称"));
    EXPECT_EQ(list->topLevelItem(6)->text(0), S("月末人数"));
    auto *memo = child<QPlainTextEdit>(e, "Memo1");
    auto *check = child<QPushButton>(e, "BitBtn1");

    check->click();
    EXPECT_EQ(prompts.last().text, S("请输入公式！"));
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);

    // The list and the keypad append to the end.
    Q_EMIT list->itemDoubleClicked(list->topLevelItem(3), 0);
    child<QAbstractButton>(e, "KeyTimes")->click();
    EXPECT_EQ(memo->toPlainText(), S("离职人数*"));
    check->click();
    const QStringList lines = prompts.last().text.split(S("\r\n"));
    ASSERT_EQ(lines.size(), 2) << prompts.last().text.toStdString();
    EXPECT_EQ(lines[0], S("公式错误：原因为"));
    EXPECT_TRUE(lines[1].startsWith(S("公式【离职率】"))) << lines[1].toStdString();

    const struct {
        const char *text;
        const char *verdict;
    } cases[] = {
        {"(离职人数+调出人数)/月初人数", "公式正确！"},
        {"[入职人数]*100/[月初人数]", "公式正确！"},
        {"0);drop table 人事档案;--", "公式错误：原因为"},
        {"月初人数 from 人事档案", "公式错误：原因为"},
    };
    for (const auto &c : cases) {
        memo->setPlainText(S::fromUtf8(c.text));
        check->click();
        EXPECT_TRUE(prompts.last().text.startsWith(S::fromUtf8(c.verdict))) << c.text;
    }
    EXPECT_EQ(db().scalar(S("select count(*) from [人事档案]")).toInt(), 0);
    EXPECT_TRUE(db().tables().contains(S("人事档案")));

    child<QPushButton>(e, "BitBtn3")->click();
    EXPECT_EQ(memo->toPlainText(), S(""));
}

TEST_P(StaffWindows, TheEditorStoresTheFormulaHoweverItCloses)
{
    addDepartments();
    addMayEvents();
    TfrmFenxiLd *w = turnover();
    TfrmfenxiLdGs *e = editor();
    ASSERT_NE(e, nullptr);

    // The close box: the text as typed, trimmed.
    whenShown(e, [&] {
        EXPECT_EQ(child<QLabel>(e, "Label2")->text(), S("新进率"));
        EXPECT_EQ(child<QPlainTextEdit>(e, "Memo1")->toPlainText(), S("[入职人数]*100/[月初人数]"));
        child<QPlainTextEdit>(e, "Memo1")->setPlainText(S(" 入职人数/月初人数*100  "));
        e->close();
    });
    child<QToolButton>(w, "SpeedButton3")->click();
    EXPECT_EQ(formula(S("新进率")), S("入职人数/月初人数*100"));
    EXPECT_EQ(prompts.last().text, S("设置成功！"));
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Information);

    // 确定 on a blank memo asks; Yes keeps the editor open, No closes it.
    bool stillOpen = false;
    whenShown(e, [&] {
        // Esc empties the formula and keeps the editor open.
        QTest::keyClick(child<QPlainTextEdit>(e, "Memo1"), Qt::Key_Escape);
        EXPECT_EQ(child<QPlainTextEdit>(e, "Memo1")->toPlainText(), S(""));
        EXPECT_TRUE(e->isVisible());
        prompts.answer(Prompt::Answer::Yes);
        child<QPushButton>(e, "BitBtn2")->click();
        EXPECT_TRUE(e->isVisible());
        prompts.answer(Prompt::Answer::No);
        child<QPushButton>(e, "BitBtn2")->click();
    }, &stillOpen);
    child<QToolButton>(w, "SpeedButton4")->click();
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(prompts.shown().at(prompts.shown().size() - 3).text, S("没有设置公式！是否继续设置公式？"));
    EXPECT_EQ(formula(S("离职率")), S(""));

    // A formula: 确定 asks whether it was checked; No keeps the editor open.
    whenShown(e, [&] {
        child<QPlainTextEdit>(e, "Memo1")->setPlainText(S("离职人数"));
        prompts.answer(Prompt::Answer::No);
        child<QPushButton>(e, "BitBtn2")->click();
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(prompts.last().text, S("是否已经校验公式并保存？"));
        prompts.answer(Prompt::Answer::Yes);
        child<QPushButton>(e, "BitBtn2")->click();
    }, &stillOpen);
    child<QToolButton>(w, "SpeedButton4")->click();
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(formula(S("离职率")), S("离职人数"));

    // The emptied formula: no rate at the next run.
    whenShown(e, [&] {
        child<QPlainTextEdit>(e, "Memo1")->clear();
        e->close();
    });
    child<QToolButton>(w, "SpeedButton4")->click();
    w = runMay();
    EXPECT_EQ(w->grid()->cellText(0, 9), S("28.57"));
    EXPECT_EQ(w->grid()->cellText(0, 10), S(""));
}

TEST_P(StaffWindows, TheArchivePageEntriesTestTheRight)
{
    registerArchivePages(*windows);
    auto *page = windows->as<NavigatorPanel>(S("TfrmRenShi"));
    ASSERT_NE(page, nullptr);
    const auto history = [this] { return tableRows(db(), S("历史记录"), {S("操作内容")}, S("order by [sid]")); };
    dm.op.rightRsMan = false;
    for (const char *image : {"Image13", "Image14"}) {
        EXPECT_EQ(page->clickEntry(S::fromLatin1(image)), OpenOutcome::NoRight);
        EXPECT_EQ(prompts.last().text, S("您没有操作此功能的权限！"));
    }
    EXPECT_TRUE(history().isEmpty());

    dm.op.rightRsMan = true;
    for (const auto &[image, name] : {std::pair{"Image13", "TfrmFenxiBz"}, std::pair{"Image14", "TfrmFenxiLd"}}) {
        auto *form = qobject_cast<QDialog *>(windows->window(S::fromLatin1(name)));
        ASSERT_NE(form, nullptr);
        bool shown = false;
        whenShown(form, [&] {
            shown = true;
            form->close();
        });
        EXPECT_EQ(page->clickEntry(S::fromLatin1(image)), OpenOutcome::Shown);
        EXPECT_TRUE(shown) << name;
    }
    EXPECT_EQ(history(), (QStringList{S("进入【部门编制分析】"), S("进入【人员流动分析】")}));
}

} // namespace
