// The archive statistics TfrmFenxi driven through its widgets on both
// engines: the analysis tree, a field item's rows, labels, footer and
// series, the department rows and their shading, the sort menus, the chart
// print, a failed run and the archive page's entry.
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "runshown.h"
#include "support/commitcount.h"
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

using namespace Qt::StringLiterals;

namespace {

// Tests put employees and departments into the database, call open(), and click an item of the
// analysis tree, which runs that analysis and refills the grid, labels, footer and chart series.
// The helpers read these back as shown text or plain values. `form` belongs with the registry held
// in `windows` and is valid until TearDown() resets it, and `prompts` records the messages a run
// puts up, so a test can also check that there were none.
class ArchiveStatsWindow : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        registerStatWindows(*windows);
        form = windows->as<TfrmFenxi>(u"TfrmFenxi"_s);
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override
    {
        windows.reset();
        DbTest::TearDown();
    }
    // Hides before showing, so that a window already up goes through a full showing again. Tests
    // that add employees after the first opening call it once more before the next run.
    void open()
    {
        form->hide();
        showActive(form);
    }
    // The number doubles as the name. Age and job are variants so that a test can pass an empty
    // QVariant and store NULL, as the employee without 职务 needs.
    void addEmployee(const QString &no, const QString &sex, const QVariant &age, const QVariant &job,
                     const QString &dep = u"总公司"_s)
    {
        db().exec(u"insert into [人事档案] ([编号],[姓名],[性别],[年龄],[职务],[所属部门]) values (?,?,?,?,?,?)"_s,
                  {no, no, sex, age, job, dep});
    }
    // The expected figures of several tests rest on these seven: 4 men and 3 women, ages adding up
    // to 228, and three jobs with 4, 1 and 2 people. Their ages all differ, which gives the age
    // item seven groups. Changing a row here changes those expectations.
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
            addEmployee(QString::number(++no), QString::fromUtf8(p.sex), p.age, QString::fromUtf8(p.job));
    }
    // Looks through all levels of the tree for an item whose whole text matches and gives the
    // first one, or nullptr when there is none. Tests also use the nullptr to show that an item is
    // absent.
    QTreeWidgetItem *treeItem(const QString &text) const
    {
        const auto found = form->tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // The fatal check leaves this helper only, not the calling test, so after a missing item the
    // test goes on with the grid as the previous run left it.
    void clickItem(const QString &text)
    {
        QTreeWidgetItem *item = treeItem(text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        clickListRow(form->tree(), item);
    }
    DataGrid *grid() const { return form->grid(); }
    // The ten cells in order are the group's name, men, women, total, share of men, share of
    // women, average age of men, of women and of both, and the group's share of all employees.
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
    // Compares the whole caption, so it has to be given exactly as the menu shows it. Captions
    // that name the current item change with each run.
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
    EXPECT_EQ(groups, (QStringList{u"简单分类统计分析"_s, u"高级分类统计分析"_s, u"年龄结构统计分析"_s, u"工龄结构统计分析"_s,
                                   u"本单位工龄结构统计分析"_s, u"用户自定义高级分类统计"_s}));
    QTreeWidgetItem *simple = tree->topLevelItem(0);
    ASSERT_GE(simple->childCount(), 4);
    EXPECT_EQ(simple->child(0)->text(0), u"一级部门"_s);
    EXPECT_EQ(simple->child(1)->text(0), u"展开部门"_s);
    // The archive fields in [编号] order, without the excluded ones.
    EXPECT_EQ(simple->child(2)->text(0), u"年龄"_s);
    EXPECT_EQ(simple->child(3)->text(0), u"政治面貌"_s);
    // The search covers every level, so a null result proves that the excluded field is nowhere in
    // the tree as an item of its own, not merely missing from the first group.
    EXPECT_EQ(treeItem(u"性别"_s), nullptr);
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 10);
    EXPECT_EQ(tree->topLevelItem(1)->child(5)->text(0), u"按展开部门|学历统计"_s);
    EXPECT_EQ(form->windowTitle(), u"人事统计分析"_s);
    EXPECT_EQ(label("Label2"), u"员工总人数：0"_s);
    // With no employees there is nothing to average, and the label reads a plain 0.
    EXPECT_EQ(label("Label3"), u"总平均年龄：0"_s);
}

TEST_P(ArchiveStatsWindow, AFieldItemGivesItsRowsLabelsFooterAndSeries)
{
    addSevenEmployees();
    open();
    EXPECT_EQ(label("Label2"), u"员工总人数：7"_s);
    // The ages add up to 228, and 228 / 7 = 32.57, shown with one decimal as 32.6.
    EXPECT_EQ(label("Label3"), u"总平均年龄：32.6"_s);
    clickItem(u"职务"_s);
    ASSERT_EQ(grid()->recordSet()->recordCount(), 3);
    // 质检 has men of 24, 31 and 35 and a woman of 26: 3 of 4 is 75.0%, the men average 30.0, all
    // four average 116 / 4 = 29.0, and 4 of the 7 employees is 57.1%.
    EXPECT_EQ(row(0), (QStringList{u"质检"_s, u"3"_s, u"1"_s, u"4"_s, u"75.0%"_s, u"25.0%"_s, u"30.0"_s, u"26.0"_s, u"29.0"_s,
                                   u"57.1%"_s}));
    EXPECT_EQ(row(1), (QStringList{u"司机"_s, u"1"_s, u"0"_s, u"1"_s, u"100.0%"_s, u"0.0%"_s, u"29.0"_s, u"0"_s, u"29.0"_s,
                                   u"14.3%"_s}));
    // A group without men shows its average age as a bare "0", not "0.0", whereas its share still
    // has the decimal, "0.0%". The women are 38 and 45, so their average is 41.5.
    EXPECT_EQ(row(2), (QStringList{u"厨师"_s, u"0"_s, u"2"_s, u"2"_s, u"0.0%"_s, u"100.0%"_s, u"0"_s, u"41.5"_s, u"41.5"_s,
                                   u"28.6%"_s}));
    EXPECT_EQ(label("Label1"), u"当前记录数：3"_s);
    EXPECT_EQ(grid()->columnTitle(1), u"职务"_s);
    EXPECT_EQ(grid()->columnTitle(2), u"人数|男"_s);
    EXPECT_TRUE(form->statFooterShown());
    EXPECT_EQ((QStringList{grid()->footerText(1), grid()->footerText(2), grid()->footerText(3), grid()->footerText(4)}),
              (QStringList{u"合计"_s, u"4"_s, u"3"_s, u"7"_s}));
    // Series 1 holds the men and series 2 the women of each row, and series 3 to 5 all hold the
    // totals, with points in the order of the grid's rows.
    EXPECT_EQ(values(form->series(1)), (QList<double>{3, 1, 0}));
    EXPECT_EQ(values(form->series(2)), (QList<double>{1, 0, 2}));
    for (int s = 3; s <= 5; ++s)
        EXPECT_EQ(values(form->series(s)), (QList<double>{4, 1, 2})) << s;
    EXPECT_EQ(labels(form->series(3)), (QStringList{u"质检"_s, u"司机"_s, u"厨师"_s}));
    EXPECT_EQ(WaitWindow::openCount(), 0);

    // The sort menus name the item; ascending by 合计人数 reorders rows and points.
    EXPECT_EQ(menuTexts("PopupMenu2").first(), u"按【职务】升序"_s);
    EXPECT_EQ(menuTexts("PopupMenu3").first(), u"按【职务】降序"_s);
    // The totals 4, 1, 2 become 1, 2, 4. The chart points must be reordered along with the rows,
    // or the labels under the charts would no longer match the grid.
    menuItem("PopupMenu2", u"按【合计人数】升序"_s)->trigger();
    EXPECT_EQ(column(1), (QStringList{u"司机"_s, u"厨师"_s, u"质检"_s}));
    EXPECT_EQ(labels(form->series(5)), (QStringList{u"司机"_s, u"厨师"_s, u"质检"_s}));
    EXPECT_EQ(values(form->series(3)), (QList<double>{1, 2, 4}));
    EXPECT_TRUE(prompts.shown().isEmpty());

    // An eighth employee without 职务: the same rows, shares of eight.
    addEmployee(u"8"_s, u"男"_s, 40, QVariant());
    open();
    clickItem(u"职务"_s);
    // The row order is that of the first run again, so the ascending sort chosen above does not
    // carry over into a new run.
    EXPECT_EQ(column(1), (QStringList{u"质检"_s, u"司机"_s, u"厨师"_s}));
    // The employee without a job gets no row but counts in the divisor: 4/8, 1/8 and 2/8. The
    // shares therefore add up to 87.5%, not 100%.
    EXPECT_EQ(column(10), (QStringList{u"50.0%"_s, u"12.5%"_s, u"25.0%"_s}));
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
    // Employees 5 to 7 keep an empty date and form no group, so the counts below add up to 4 and
    // not 7. Two employees share 2023-12-10, which makes one row of 2.
    for (const auto &m : moves)
        db().exec(u"update [人事档案] set [调入时间]=? where [编号]=?"_s, {QString::fromLatin1(m.date), QString::fromLatin1(m.no)});
    open();
    clickItem(u"调入时间"_s);
    // The newest day comes first, although the dates were stored in another order.
    const QStringList days{u"2024-01-05"_s, u"2023-12-10"_s, u"2009-07-31"_s};
    EXPECT_EQ(column(1), days);
    EXPECT_EQ(column(4), (QStringList{u"1"_s, u"2"_s, u"1"_s}));
    EXPECT_EQ(labels(form->series(3)), days);
    EXPECT_EQ(form->chart(1)->axisLabels(), days);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_P(ArchiveStatsWindow, DepartmentRowsWithTheirShadingAndFooter)
{
    const int root = rootDepartmentId(db());
    const int tech = insertDepartment(db(), root, u"技术部"_s, 1);
    // The name begins with the whole of 技术部 but is a sibling, not a child. Matching employees by
    // the bare start of their path would count this department's employee under 技术部 as well and
    // give 4 instead of 3.
    insertDepartment(db(), root, u"技术部二"_s, 2);
    insertDepartment(db(), tech, u"研发室"_s, 1);
    insertDepartment(db(), tech, u"工艺室"_s, 2);
    addEmployee(u"1"_s, u"男"_s, 30, u"A"_s, u"总公司\\技术部\\研发室"_s);
    addEmployee(u"2"_s, u"女"_s, 30, u"A"_s, u"总公司\\技术部\\研发室"_s);
    addEmployee(u"3"_s, u"男"_s, 30, u"A"_s, u"总公司\\技术部"_s);
    addEmployee(u"4"_s, u"男"_s, 30, u"A"_s, u"总公司\\技术部二"_s);
    open();

    clickItem(u"一级部门"_s);
    EXPECT_EQ(column(1), (QStringList{u"总公司\\技术部"_s, u"总公司\\技术部二"_s}));
    // 技术部 counts its own employee and the two in 研发室 below it, 3 in all, and 技术部二 has 1.
    EXPECT_EQ(column(4), (QStringList{u"3"_s, u"1"_s}));
    EXPECT_EQ(grid()->cellBackground(0, 1), QColor(0xEF, 0xFE, 0xFE));
    EXPECT_NE(grid()->cellBackground(1, 1), QColor(0xEF, 0xFE, 0xFE));
    EXPECT_EQ(grid()->footerText(4), u"4"_s);
    EXPECT_TRUE(form->statFooterShown());

    clickItem(u"展开部门"_s);
    EXPECT_EQ(column(1), (QStringList{u"总公司\\技术部"_s, u"总公司\\技术部\\研发室"_s, u"总公司\\技术部\\工艺室"_s,
                                      u"总公司\\技术部二"_s}));
    // A parent still includes its children here, and 工艺室 keeps a row although nobody works there.
    EXPECT_EQ(column(4), (QStringList{u"3"_s, u"2"_s, u"0"_s, u"1"_s}));
    const QColor firstLevel(0xF8, 0xFC, 0xC7);
    EXPECT_EQ(grid()->cellBackground(0, 1), firstLevel);
    EXPECT_NE(grid()->cellBackground(1, 1), firstLevel);
    // Row 2 is the third record and would carry the odd-row colour of the first-level view. In the
    // expanded view the shading follows the department's level instead, so only rows 0 and 3 are
    // coloured.
    EXPECT_NE(grid()->cellBackground(2, 1), QColor(0xEF, 0xFE, 0xFE));
    EXPECT_EQ(grid()->cellBackground(3, 1), firstLevel);
    // Parents include their children, so adding up the rows would give 3+2+0+1 = 6 for 4
    // employees; this view shows no total line.
    EXPECT_FALSE(form->statFooterShown());
}

TEST_P(ArchiveStatsWindow, ADepartmentRunCommitsItsDepartmentRowsWithItsCountsOnce)
{
    const int root = rootDepartmentId(db());
    const int tech = insertDepartment(db(), root, u"技术部"_s, 1);
    insertDepartment(db(), tech, u"研发室"_s, 1);
    addEmployee(u"1"_s, u"男"_s, 30, u"A"_s, u"总公司\\技术部\\研发室"_s);
    open();
    // Reads the department rows stored for the signed-in operator, in the order they were written,
    // to compare with the first grid column.
    const auto depNames = [&] {
        return tableRows(db(), u"部门名"_s, {u"部门名"_s}, u"where [opr]='admin' order by [sid]"_s);
    };
    {
        // The counter lives in its own block so that it covers this one run and nothing around it.
        // One commit for both tables means that department rows and counts appear together or not
        // at all.
        const CommitCount commits(db());
        clickItem(u"展开部门"_s);
        EXPECT_EQ(commits.count(), 1);
    }
    EXPECT_EQ(column(1), (QStringList{u"总公司\\技术部"_s, u"总公司\\技术部\\研发室"_s}));
    EXPECT_EQ(depNames(), column(1));
    {
        const CommitCount commits(db());
        clickItem(u"职务"_s);
        EXPECT_EQ(commits.count(), 1);
    }
    // A department run that fails leaves both tables as the last run left them.
    db().exec(u"drop table [统计分析]"_s);
    // With the result table gone the run has to fail.
    clickItem(u"一级部门"_s);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, u"错误"_s);
    // A first-level run would store 总公司\技术部 alone. Both rows of the earlier expanded run are still
    // there, so the failed run's changes to this table were not kept either.
    EXPECT_EQ(depNames(), (QStringList{u"总公司\\技术部"_s, u"总公司\\技术部\\研发室"_s}));
    // The grid still shows the 职务 run, whose single group is A.
    EXPECT_EQ(column(1), QStringList{u"A"_s});
}

TEST_P(ArchiveStatsWindow, TheGridTitlesStandOnTwoLevels)
{
    open();
    // A grid with one plain title gives the height of a single header line under the current style
    // and font, so no pixel height is fixed here. The header under test must reach twice that,
    // less two pixels of tolerance.
    DataGrid plain;
    plain.setColumns({GridColumn{.field = u"男"_s, .title = u"男"_s}});
    const int oneLevel = plain.view()->horizontalHeader()->sizeHint().height();
    EXPECT_GE(grid()->view()->horizontalHeader()->sizeHint().height(), 2 * oneLevel - 2);
    EXPECT_FALSE(grid()->rowNumbersVisible());
    EXPECT_TRUE(grid()->isReadOnly());
    EXPECT_EQ(grid()->columnTitle(10), u"占员工总人数百分比"_s);
}

TEST_P(ArchiveStatsWindow, NoEmployeesSaysSoAndWritesNothing)
{
    // This row belongs to the same operator, so a run that cleared the old results before testing
    // the employee count would remove it. Finding it afterwards shows that the refusal comes
    // before any write.
    db().exec(u"insert into [统计分析] ([项目名称],[opr]) values ('旧','admin')"_s);
    open();
    clickItem(u"职务"_s);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, u"员工总人数为０，不能进行统计，请先添加员工！"_s);
    EXPECT_EQ(prompts.last().caption, u"提示"_s);
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(tableRows(db(), u"统计分析"_s, {u"项目名称"_s}), QStringList{u"旧"_s});
}

TEST_P(ArchiveStatsWindow, GroupNodesDoNothingAndACrossTabItemOpensItsWindow)
{
    addSevenEmployees();
    open();
    clickItem(u"简单分类统计分析"_s);
    clickItem(u"高级分类统计分析"_s);
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(grid()->recordSet()->recordCount(), 0);
    auto *crossTab = windows->as<QDialog>(u"TfrmFenxiGj"_s);
    ASSERT_NE(crossTab, nullptr);
    QString caption;
    // The callback is in place before the click, because the caption is read while the window is
    // up. It stays empty if crossTab is not shown, so the comparison proves both that the window
    // opened and that it took the item's text as its title.
    whenRunShown(crossTab, [&] { caption = crossTab->windowTitle(); });
    clickItem(u"按一级部门|学历统计"_s);
    EXPECT_EQ(caption, u"按一级部门|学历统计"_s);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_P(ArchiveStatsWindow, ADatabaseErrorIsShownAndTheLastRunStays)
{
    addSevenEmployees();
    open();
    clickItem(u"职务"_s);
    ASSERT_EQ(grid()->recordSet()->recordCount(), 3);
    // The 职务 run has already succeeded, so dropping the table makes just the following run fail
    // and leaves earlier content whose survival can be checked.
    db().exec(u"drop table [统计分析]"_s);
    clickItem(u"年龄"_s);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, u"错误"_s);
    EXPECT_FALSE(prompts.last().text.isEmpty());
    EXPECT_EQ(column(1), (QStringList{u"质检"_s, u"司机"_s, u"厨师"_s}));
    // The title must stay with the rows: had the failed run already renamed the column, the jobs
    // would stand under 年龄.
    EXPECT_EQ(grid()->columnTitle(1), u"职务"_s);
    // The wait window has to be closed on the error path too, not only after a run that succeeds.
    EXPECT_EQ(WaitWindow::openCount(), 0);
    EXPECT_TRUE(form->isVisible());
}

TEST_P(ArchiveStatsWindow, PrintsTheChartsAndTheGrid)
{
    addSevenEmployees();
    open();
    clickItem(u"职务"_s);
    EXPECT_EQ(menuTexts("PopupMenu1"), (QStringList{u"打印圆柱形（男女）"_s, u"打印圆柱形"_s, u"打印圆饼图"_s, u"打印线形图"_s}));
    const ReportDocument pie = previewOf([&] { menuItem("PopupMenu1", u"打印圆饼图"_s)->trigger(); });
    EXPECT_EQ(pie.pageCount(), 1);
    EXPECT_EQ(pie.title, u"圆饼图统计人数"_s);
    const ReportDocument table = previewOf([&] { child<QToolButton>(form, "SpeedButton10")->click(); });
    ASSERT_GE(table.pageCount(), 1);
    const QList<DrawItem> &items = table.pages.first().items;
    const auto header = std::find_if(items.cbegin(), items.cend(), [](const DrawItem &i) { return i.text == u"人事分析"_s; });
    ASSERT_NE(header, items.cend());
    EXPECT_EQ(header->font.color, QColor(Qt::blue));
    EXPECT_TRUE(std::any_of(items.cbegin(), items.cend(), [](const DrawItem &i) { return i.text == u"57.1%"_s; }));
    // Two-level titles: "人数" once across its three columns over 男, 女, 合计;
    // the footer line under the rows.
    const auto itemsNamed = [&](const QString &text) {
        QList<DrawItem> found;
        std::copy_if(items.cbegin(), items.cend(), std::back_inserter(found), [&](const DrawItem &i) { return i.text == text; });
        return found;
    };
    const QList<DrawItem> people = itemsNamed(u"人数"_s);
    ASSERT_EQ(people.size(), 1);
    const QList<DrawItem> totals = itemsNamed(u"合计"_s);
    ASSERT_FALSE(totals.isEmpty());
    // The upper title spans from the left edge of 男 to the right edge of 合计, and its bottom edge
    // is the top edge of the lower titles, so the two levels meet without gap or overlap.
    EXPECT_NEAR(people.first().rect.left(), itemsNamed(u"男"_s).first().rect.left(), 0.01);
    EXPECT_NEAR(people.first().rect.right(), totals.first().rect.right(), 0.01);
    EXPECT_NEAR(people.first().rect.bottom(), totals.first().rect.top(), 0.01);
    // 合计 is drawn both as a column title and at the start of the footer. The title's top edge lies
    // on the bottom edge of 人数, so asking for more than 1 below that skips the title and finds the
    // footer.
    const auto footer = std::find_if(items.cbegin(), items.cend(), [&](const DrawItem &i) {
        return i.text == u"合计"_s && i.rect.top() > people.first().rect.bottom() + 1;
    });
    ASSERT_NE(footer, items.cend());
    // The total of 7 must stand on the same line as the footer's caption, which is why the top
    // edges are compared and not the text alone.
    const auto seven = std::find_if(items.cbegin(), items.cend(), [&](const DrawItem &i) {
        return i.text == u"7"_s && std::abs(i.rect.top() - footer->rect.top()) < 0.01;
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
    table.title = u"统计表"_s;
    // Each column pairs the field it prints with its title. The first pair consists of
    // placeholders that the print replaces by the current grouping; the second is a fixed field
    // under a fixed title.
    table.table.columns = {TableColumn{u"Memo12"_s, u"Memo6"_s}, TableColumn{u"总人数"_s, u"人数"_s}};
    ASSERT_EQ(saveTemplate(table, templatePath(u"statTable"_s)), QString());
    ReportTemplate card;
    card.kind = LayoutKind::Card;
    card.card.height = 20;
    card.card.items = {CardItem{.kind = CardItemKind::Text, .name = u"Memo6"_s, .text = u"?"_s, .rect = QRectF(0, 0, 40, 8)},
                       CardItem{.kind = CardItemKind::Text, .name = u"Memo12"_s, .text = u"?"_s, .rect = QRectF(40, 0, 40, 8)}};
    ASSERT_EQ(saveTemplate(card, templatePath(u"statCard"_s)), QString());

    addSevenEmployees();
    open();
    clickItem(u"职务"_s);
    // The snapshot is copied out because the document returned here is a temporary that ends with
    // this statement.
    const GridSnapshot printed = *previewOf([&] { form->printReport(u"statTable"_s); }).table;
    ASSERT_EQ(printed.columns.size(), 2);
    EXPECT_EQ(printed.columns.at(0).title, u"职务"_s);
    ASSERT_EQ(printed.rows.size(), 3);
    EXPECT_EQ(printed.displayText(0, 0), u"质检"_s);
    // Rows and columns of the snapshot count from 0, so this is the total of the third row, the 2
    // people of 厨师.
    EXPECT_EQ(printed.displayText(2, 1), u"2"_s);

    clickItem(u"年龄"_s);
    const ReportDocument cards = previewOf([&] { form->printReport(u"statCard"_s); });
    QStringList texts;
    for (const ReportPage &page : cards.pages)
        for (const DrawItem &i : page.items)
            texts << i.text;
    // Seven different ages make seven rows and so seven cards, each printing the caption once.
    // Texts are gathered from every page, since the cards need not fit on one.
    EXPECT_EQ(texts.count(u"年龄"_s), 7);
    EXPECT_TRUE(texts.contains(u"24"_s));
    EXPECT_TRUE(texts.contains(u"45"_s));
}

TEST_P(ArchiveStatsWindow, TheArchivePageEntryTestsTheRight)
{
    registerArchivePages(*windows);
    auto *page = windows->as<NavigatorPanel>(u"TfrmRenShi"_s);
    ASSERT_NE(page, nullptr);
    const auto history = [this] { return tableRows(db(), u"历史记录"_s, {u"操作内容"_s}, u"order by [sid]"_s); };
    // Without the right the entry must stop before the window opens and leave no line in the
    // history.
    dm.op.rightRsMan = false;
    EXPECT_EQ(page->clickEntry(u"Image6"_s), OpenOutcome::NoRight);
    EXPECT_EQ(prompts.last().text, u"您没有操作此功能的权限！"_s);
    EXPECT_TRUE(history().isEmpty());

    dm.op.rightRsMan = true;
    bool shown = false;
    // The callback is set before the entry is clicked and closes the window itself. `shown`
    // records that it really ran, so the outcome is not taken on the return value alone.
    whenShown(form, [&] {
        shown = true;
        form->close();
    });
    EXPECT_EQ(page->clickEntry(u"Image6"_s), OpenOutcome::Shown);
    EXPECT_TRUE(shown);
    // A single line, because the refused attempt above wrote none.
    EXPECT_EQ(history(), QStringList{u"进入【人事统计分析】"_s});
}

} // namespace
