// The archive statistics TfrmFenxi driven through its widgets on both
// engines: the analysis tree, a field item's rows, labels, footer and
// series, the department rows and their shading, the sort menus, the chart
// print, a failed run and the archive page's entry.
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "runshown.h"
#include "support/previewcapture.h"
#include "support/tablerows.h"

#include "archive/renshiNavigator.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "platform/ui/waitwindow.h"
#include "platform/report/templatefile.h"
#include "stats/fenxi.h"
#include "stats/statwindows.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using S = QString;

class ArchiveStatsWindow : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        registerStatWindows(*windows);
        form = windows->as<TfrmFenxi>(S("TfrmFenxi"));
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override
    {
        windows.reset();
        DbTest::TearDown();
    }
    void open()
    {
        form->hide();
        showActive(form);
    }
    void addEmployee(const QString &no, const QString &sex, const QVariant &age, const QVariant &job,
                     const QString &dep = S("总公司"))
    {
        db().exec(S("insert into [人事档案] ([编号],[姓名],[性别],[年龄],[职务],[所属部门]) values (?,?,?,?,?,?)"),
                  {no, no, sex, age, job, dep});
    }
    void addSevenEmployees()
    {
        const struct {
            const char *sex;
            int age;
            const char *job;
        } people[] = {{"男", 24, "质检"}, {"男", 31, "质检"}, {"男", 35, "质检"}, {"女", 26, "质检"},
                      {"男", 29, "司机"}, {"女", 38, "厨师"}, {"女", 45, "厨师"}};
        int no = 0;
        for (const auto &p : people)
            addEmployee(S::number(++no), S::fromUtf8(p.sex), p.age, S::fromUtf8(p.job));
    }
    QTreeWidgetItem *treeItem(const QString &text) const
    {
        const auto found = form->tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    void clickItem(const QString &text)
    {
        QTreeWidgetItem *item = treeItem(text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        clickListRow(form->tree(), item);
    }
    DataGrid *grid() const { return form->grid(); }
    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 1; c <= 10; ++c)
            cells << grid()->cellText(r, c);
        return cells;
    }
    QStringList column(int c) const
    {
        QStringList cells;
        for (int r = 0; r < grid()->recordSet()->recordCount(); ++r)
            cells << grid()->cellText(r, c);
        return cells;
    }
    static QList<double> values(const QList<ChartPoint> &points)
    {
        QList<double> out;
        for (const ChartPoint &p : points)
            out << p.value;
        return out;
    }
    static QStringList labels(const QList<ChartPoint> &points)
    {
        QStringList out;
        for (const ChartPoint &p : points)
            out << p.label;
        return out;
    }
    QString label(const char *name) const { return child<QLabel>(form, name)->text(); }
    QStringList menuTexts(const char *name) const
    {
        QStringList out;
        for (QAction *a : child<QMenu>(form, name)->actions())
            out << a->text();
        return out;
    }
    QAction *menuItem(const char *name, const QString &text) const
    {
        for (QAction *a : child<QMenu>(form, name)->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    std::unique_ptr<WindowRegistry> windows;
    TfrmFenxi *form = nullptr;
    ScriptedPrompt prompts;
};
KORVAN_ENGINES(ArchiveStatsWindow);

TEST_P(ArchiveStatsWindow, TheTreeListsItsSixGroupsAndTheArchiveFields)
{
    open();
    QTreeWidget *tree = form->tree();
    QStringList groups;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        groups << tree->topLevelItem(i)->text(0);
    EXPECT_EQ(groups, (QStringList{S("简单分类统计分析"), S("高级分类统计分析"), S("年龄结构统计分析"), S("工龄结构统计分析"),
                                   S("本单位工龄结构统计分析"), S("用户自定义高级分类统计")}));
    QTreeWidgetItem *simple = tree->topLevelItem(0);
    ASSERT_GE(simple->childCount(), 4);
    EXPECT_EQ(simple->child(0)->text(0), S("一级部门"));
    EXPECT_EQ(simple->child(1)->text(0), S("展开部门"));
    // The archive fields in [编号] order, without the excluded ones.
    EXPECT_EQ(simple->child(2)->text(0), S("年龄"));
    EXPECT_EQ(simple->child(3)->text(0), S("政治面貌"));
    EXPECT_EQ(treeItem(S("性别")), nullptr);
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 10);
    EXPECT_EQ(tree->topLevelItem(1)->child(5)->text(0), S("按展开部门|学历统计"));
    EXPECT_EQ(form->windowTitle(), S("人事统计分析"));
    EXPECT_EQ(label("Label2"), S("员工总人数：0"));
    EXPECT_EQ(label("Label3"), S("总平均年龄：0"));
}

TEST_P(ArchiveStatsWindow, AFieldItemGivesItsRowsLabelsFooterAndSeries)
{
    addSevenEmployees();
    open();
    EXPECT_EQ(label("Label2"), S("员工总人数：7"));
    EXPECT_EQ(label("Label3"), S("总平均年龄：32.6"));
    clickItem(S("职务"));
    ASSERT_EQ(grid()->recordSet()->recordCount(), 3);
    EXPECT_EQ(row(0), (QStringList{S("质检"), S("3"), S("1"), S("4"), S("75.0%"), S("25.0%"), S("30.0"), S("26.0"), S("29.0"),
                                   S("57.1%")}));
    EXPECT_EQ(row(1), (QStringList{S("司机"), S("1"), S("0"), S("1"), S("100.0%"), S("0.0%"), S("29.0"), S("0"), S("29.0"),
                                   S("14.3%")}));
    EXPECT_EQ(row(2), (QStringList{S("厨师"), S("0"), S("2"), S("2"), S("0.0%"), S("100.0%"), S("0"), S("41.5"), S("41.5"),
                                   S("28.6%")}));
    EXPECT_EQ(label("Label1"), S("当前记录数：3"));
    EXPECT_EQ(grid()->columnTitle(1), S("职务"));
    EXPECT_EQ(grid()->columnTitle(2), S("人数|男"));
    EXPECT_TRUE(form->statFooterShown());
    EXPECT_EQ((QStringList{grid()->footerText(1), grid()->footerText(2), grid()->footerText(3), grid()->footerText(4)}),
              (QStringList{S("合计"), S("4"), S("3"), S("7")}));
    EXPECT_EQ(values(form->series(1)), (QList<double>{3, 1, 0}));
    EXPECT_EQ(values(form->series(2)), (QList<double>{1, 0, 2}));
    for (int s = 3; s <= 5; ++s)
        EXPECT_EQ(values(form->series(s)), (QList<double>{4, 1, 2})) << s;
    EXPECT_EQ(labels(form->series(3)), (QStringList{S("质检"), S("司机"), S("厨师")}));
    EXPECT_EQ(WaitWindow::openCount(), 0);

    // The sort menus name the item; ascending by 合计人数 reorders rows and points.
    EXPECT_EQ(menuTexts("PopupMenu2").first(), S("按【职务】升序"));
    EXPECT_EQ(menuTexts("PopupMenu3").first(), S("按【职务】降序"));
    menuItem("PopupMenu2", S("按【合计人数】升序"))->trigger();
    EXPECT_EQ(column(1), (QStringList{S("司机"), S("厨师"), S("质检")}));
    EXPECT_EQ(labels(form->series(5)), (QStringList{S("司机"), S("厨师"), S("质检")}));
    EXPECT_EQ(values(form->series(3)), (QList<double>{1, 2, 4}));
    EXPECT_TRUE(prompts.shown().isEmpty());

    // An eighth employee without 职务: the same rows, shares of eight.
    addEmployee(S("8"), S("男"), 40, QVariant());
    open();
    clickItem(S("职务"));
    EXPECT_EQ(column(1), (QStringList{S("质检"), S("司机"), S("厨师")}));
    EXPECT_EQ(column(10), (QStringList{S("50.0%"), S("12.5%"), S("25.0%")}));
}

// A date field groups by day and names each row yyyy-MM-dd, in the grid and
// under the charts, whatever the machine's locale.
TEST_P(ArchiveStatsWindow, ADateItemReadsYyyyMmDd)
{
    addSevenEmployees();
    const struct {
        const char *no;
        const char *date;
    } moves[] = {{"1", "2023-12-10"}, {"2", "2023-12-10"}, {"3", "2024-01-05"}, {"4", "2009-07-31"}};
    for (const auto &m : moves)
        db().exec(S("update [人事档案] set [调入时间]=? where [编号]=?"), {S::fromLatin1(m.date), S::fromLatin1(m.no)});
    open();
    clickItem(S("调入时间"));
    const QStringList days{S("2024-01-05"), S("2023-12-10"), S("2009-07-31")};
    EXPECT_EQ(column(1), days);
    EXPECT_EQ(column(4), (QStringList{S("1"), S("2"), S("1")}));
    EXPECT_EQ(labels(form->series(3)), days);
    EXPECT_EQ(form->chart(1)->axisLabels(), days);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_P(ArchiveStatsWindow, DepartmentRowsWithTheirShadingAndFooter)
{
    const int root = rootDepartmentId(db());
    const int tech = insertDepartment(db(), root, S("技术部"), 1);
    insertDepartment(db(), root, S("技术部二"), 2);
    insertDepartment(db(), tech, S("研发室"), 1);
    insertDepartment(db(), tech, S("工艺室"), 2);
    addEmployee(S("1"), S("男"), 30, S("A"), S("总公司\\技术部\\研发室"));
    addEmployee(S("2"), S("女"), 30, S("A"), S("总公司\\技术部\\研发室"));
    addEmployee(S("3"), S("男"), 30, S("A"), S("总公司\\技术部"));
    addEmployee(S("4"), S("男"), 30, S("A"), S("总公司\\技术部二"));
    open();

    clickItem(S("一级部门"));
    EXPECT_EQ(column(1), (QStringList{S("总公司\\技术部"), S("总公司\\技术部二")}));
    EXPECT_EQ(column(4), (QStringList{S("3"), S("1")}));
    EXPECT_EQ(grid()->cellBackground(0, 1), QColor(0xEF, 0xFE, 0xFE));
    EXPECT_NE(grid()->cellBackground(1, 1), QColor(0xEF, 0xFE, 0xFE));
    EXPECT_EQ(grid()->footerText(4), S("4"));
    EXPECT_TRUE(form->statFooterShown());

    clickItem(S("展开部门"));
    EXPECT_EQ(column(1), (QStringList{S("总公司\\技术部"), S("总公司\\技术部\\研发室"), S("总公司\\技术部\\工艺室"),
                                      S("总公司\\技术部二")}));
    EXPECT_EQ(column(4), (QStringList{S("3"), S("2"), S("0"), S("1")}));
    const QColor firstLevel(0xF8, 0xFC, 0xC7);
    EXPECT_EQ(grid()->cellBackground(0, 1), firstLevel);
    EXPECT_NE(grid()->cellBackground(1, 1), firstLevel);
    EXPECT_NE(grid()->cellBackground(2, 1), QColor(0xEF, 0xFE, 0xFE));
    EXPECT_EQ(grid()->cellBackground(3, 1), firstLevel);
    EXPECT_FALSE(form->statFooterShown());
}

TEST_P(ArchiveStatsWindow, TheGridTitlesStandOnTwoLevels)
{
    open();
    DataGrid plain;
    plain.setColumns({GridColumn{.field = S("男"), .title = S("男")}});
    const int oneLevel = plain.view()->horizontalHeader()->sizeHint().height();
    EXPECT_GE(grid()->view()->horizontalHeader()->sizeHint().height(), 2 * oneLevel - 2);
    EXPECT_FALSE(grid()->rowNumbersVisible());
    EXPECT_TRUE(grid()->isReadOnly());
    EXPECT_EQ(grid()->columnTitle(10), S("占员工总人数百分比"));
}

TEST_P(ArchiveStatsWindow, NoEmployeesSaysSoAndWritesNothing)
{
    db().exec(S("insert into [统计分析] ([项目名称],[opr]) values ('旧','admin')"));
    open();
    clickItem(S("职务"));
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, S("员工总人数为０，不能进行统计，请先添加员工！"));
    EXPECT_EQ(prompts.last().caption, S("提示"));
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(tableRows(db(), S("统计分析"), {S("项目名称")}), QStringList{S("旧")});
}

TEST_P(ArchiveStatsWindow, GroupNodesDoNothingAndACrossTabItemOpensItsWindow)
{
    addSevenEmployees();
    open();
    clickItem(S("简单分类统计分析"));
    clickItem(S("高级分类统计分析"));
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(grid()->recordSet()->recordCount(), 0);
    auto *crossTab = windows->as<QDialog>(S("TfrmFenxiGj"));
    ASSERT_NE(crossTab, nullptr);
    QString caption;
    whenRunShown(crossTab, [&] { caption = crossTab->windowTitle(); });
    clickItem(S("按一级部门|学历统计"));
    EXPECT_EQ(caption, S("按一级部门|学历统计"));
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_P(ArchiveStatsWindow, ADatabaseErrorIsShownAndTheLastRunStays)
{
    addSevenEmployees();
    open();
    clickItem(S("职务"));
    ASSERT_EQ(grid()->recordSet()->recordCount(), 3);
    db().exec(S("drop table [统计分析]"));
    clickItem(S("年龄"));
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, S("错误"));
    EXPECT_FALSE(prompts.last().text.isEmpty());
    EXPECT_EQ(column(1), (QStringList{S("质检"), S("司机"), S("厨师")}));
    EXPECT_EQ(grid()->columnTitle(1), S("职务"));
    EXPECT_EQ(WaitWindow::openCount(), 0);
    EXPECT_TRUE(form->isVisible());
}

TEST_P(ArchiveStatsWindow, PrintsTheChartsAndTheGrid)
{
    addSevenEmployees();
    open();
    clickItem(S("职务"));
    EXPECT_EQ(menuTexts("PopupMenu1"), (QStringList{S("打印圆柱形（男女）"), S("打印圆柱形"), S("打印圆饼图"), S("打印线形图")}));
    const ReportDocument pie = previewOf([&] { menuItem("PopupMenu1", S("打印圆饼图"))->trigger(); });
    EXPECT_EQ(pie.pageCount(), 1);
    EXPECT_EQ(pie.title, S("圆饼图统计人数"));
    const ReportDocument table = previewOf([&] { child<QToolButton>(form, "SpeedButton10")->click(); });
    ASSERT_GE(table.pageCount(), 1);
    const QList<DrawItem> &items = table.pages.first().items;
    const auto header = std::find_if(items.cbegin(), items.cend(), [](const DrawItem &i) { return i.text == S("人事分析"); });
    ASSERT_NE(header, items.cend());
    EXPECT_EQ(header->font.color, QColor(Qt::blue));
    EXPECT_TRUE(std::any_of(items.cbegin(), items.cend(), [](const DrawItem &i) { return i.text == S("57.1%"); }));
    // Two-level titles: "人数" once across its three columns over 男, 女, 合计;
    // the footer line under the rows.
    const auto itemsNamed = [&](const QString &text) {
        QList<DrawItem> found;
        std::copy_if(items.cbegin(), items.cend(), std::back_inserter(found), [&](const DrawItem &i) { return i.text == text; });
        return found;
    };
    const QList<DrawItem> people = itemsNamed(S("人数"));
    ASSERT_EQ(people.size(), 1);
    const QList<DrawItem> totals = itemsNamed(S("合计"));
    ASSERT_FALSE(totals.isEmpty());
    EXPECT_NEAR(people.first().rect.left(), itemsNamed(S("男")).first().rect.left(), 0.01);
    EXPECT_NEAR(people.first().rect.right(), totals.first().rect.right(), 0.01);
    EXPECT_NEAR(people.first().rect.bottom(), totals.first().rect.top(), 0.01);
    const auto footer = std::find_if(items.cbegin(), items.cend(), [&](const DrawItem &i) {
        return i.text == S("合计") && i.rect.top() > people.first().rect.bottom() + 1;
    });
    ASSERT_NE(footer, items.cend());
    const auto seven = std::find_if(items.cbegin(), items.cend(), [&](const DrawItem &i) {
        return i.text == S("7") && std::abs(i.rect.top() - footer->rect.top()) < 0.01;
    });
    EXPECT_NE(seven, items.cend());
}

// One statistics template prints whichever field the last run grouped by:
// Memo6 takes the caption of grid column 0, Memo12 prints its field, in a
// table and in a card template alike.
TEST_P(ArchiveStatsWindow, ATemplatePrintTakesTheGroupingOfTheLastRun)
{
    TempProgramFolder folder;
    ReportTemplate table;
    table.title = S("统计表");
    table.table.columns = {TableColumn{S("Memo12"), S("Memo6")}, TableColumn{S("总人数"), S("人数")}};
    ASSERT_EQ(saveTemplate(table, templatePath(S("statTable"))), QString());
    ReportTemplate card;
    card.kind = LayoutKind::Card;
    card.card.height = 20;
    card.card.items = {CardItem{.kind = CardItemKind::Text, .name = S("Memo6"), .text = S("?"), .rect = QRectF(0, 0, 40, 8)},
                       CardItem{.kind = CardItemKind::Text, .name = S("Memo12"), .text = S("?"), .rect = QRectF(40, 0, 40, 8)}};
    ASSERT_EQ(saveTemplate(card, templatePath(S("statCard"))), QString());

    addSevenEmployees();
    open();
    clickItem(S("职务"));
    const GridSnapshot printed = *previewOf([&] { form->printReport(S("statTable")); }).table;
    ASSERT_EQ(printed.columns.size(), 2);
    EXPECT_EQ(printed.columns.at(0).title, S("职务"));
    ASSERT_EQ(printed.rows.size(), 3);
    EXPECT_EQ(printed.displayText(0, 0), S("质检"));
    EXPECT_EQ(printed.displayText(2, 1), S("2"));

    clickItem(S("年龄"));
    const ReportDocument cards = previewOf([&] { form->printReport(S("statCard")); });
    QStringList texts;
    for (const ReportPage &page : cards.pages)
        for (const DrawItem &i : page.items)
            texts << i.text;
    EXPECT_EQ(texts.count(S("年龄")), 7);
    EXPECT_TRUE(texts.contains(S("24")));
    EXPECT_TRUE(texts.contains(S("45")));
}

TEST_P(ArchiveStatsWindow, TheArchivePageEntryTestsTheRight)
{
    registerArchivePages(*windows);
    auto *page = windows->as<NavigatorPanel>(S("TfrmRenShi"));
    ASSERT_NE(page, nullptr);
    const auto history = [this] { return tableRows(db(), S("历史记录"), {S("操作内容")}, S("order by [sid]")); };
    dm.op.rightRsMan = false;
    EXPECT_EQ(page->clickEntry(S("Image6")), OpenOutcome::NoRight);
    EXPECT_EQ(prompts.last().text, S("您没有操作此功能的权限！"));
    EXPECT_TRUE(history().isEmpty());

    dm.op.rightRsMan = true;
    bool shown = false;
    whenShown(form, [&] {
        shown = true;
        form->close();
    });
    EXPECT_EQ(page->clickEntry(S("Image6")), OpenOutcome::Shown);
    EXPECT_TRUE(shown);
    EXPECT_EQ(history(), QStringList{S("进入【人事统计分析】")});
}

} // namespace
