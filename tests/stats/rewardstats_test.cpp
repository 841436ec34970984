// 奖惩统计分析 TfrmFenxiJcEasy on both engines: the tree with the
// combinations, 次数 and 金额 per group with their two bar charts (repeated
// labels and negative bars kept), the picked combination, the cross-tab
// picker of the rewards, a refused click, the plain print, and the rewards
// page's entry and the main menu.
#include "modulestats_fixture.h"

#include "support/paintedtexts.h"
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
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// E1 加班 +80 in 2024-04 and 05, E2 迟到 −20 and 加班 250000.01 in 2024-04
// (销售部), E3 迟到 −200 in 2024-05 (生产部).
class RewardStats : public ModuleStats {
protected:
    // The five records are stored before the window is opened. The string literals hold a single
    // backslash between company and department, as the expected rows below do.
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
            db().exec(u"insert into [奖惩管理] ([员工编号],[员工姓名],[所属部门],[奖惩项目],[奖惩类型],[奖惩金额],[所属月份]) "
                        "values (?,?,?,?,?,?,?)"_s,
                      {QString::fromLatin1(r.no), QString::fromUtf8(r.name), QString::fromUtf8(r.dep), QString::fromUtf8(r.item), QString::fromUtf8(r.kind),
                       r.amount, QString::fromLatin1(r.month)});
        form = open("TfrmFenxiJcEasy");
        // ASSERT_NE only leaves prepare, so form can still be null afterwards; TearDown checks for
        // that.
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override
    {
        if (form && form->isVisible())
            form->hide();
        ModuleStats::TearDown();
    }
    // Writes each bar as label=value with two decimals, so -120 reads "-120.00". A list rather
    // than a map keeps the drawing order and lets the same label appear twice.
    static QStringList values(const StatChart *chart)
    {
        QStringList out;
        for (const ChartPoint &p : chart->points())
            out << p.label + u"="_s + QString::number(p.value, 'f', 2);
        return out;
    }
    // Grid columns count from 1, so the loop runs up to and including size().
    static QStringList titles(FieldStatForm *f)
    {
        QStringList out;
        for (int c = 1; c <= f->grid()->columns().size(); ++c)
            out << f->grid()->columnTitle(c);
        return out;
    }

    // Set by prepare and not deleted here; TearDown just hides it before the base class does its
    // part.
    FieldStatForm *form = nullptr;
};
KORVAN_ENGINES(RewardStats);

TEST_P(RewardStats, TheTreeOffersFieldsCombinationsAndThePickers)
{
    EXPECT_EQ(form->objectName(), u"frmFenxiJcEasy"_s);
    EXPECT_EQ(form->windowTitle(), u"奖惩统计分析"_s);
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    QTreeWidget *tree = form->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), u"简单统计分析"_s);
    // Compared as a list, so the order of the entries counts as well as their names.
    EXPECT_EQ(children(tree->topLevelItem(0)), u"奖惩项目,奖惩类型,所属部门,员工编号,员工姓名,所属月份"_s.split(QLatin1Char(',')));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), u"高级统计分析"_s);
    EXPECT_EQ(children(tree->topLevelItem(1)),
              u"按员工编号|员工姓名,按所属部门|所属月份,按所属月份|所属部门,按所属月份|员工编号|员工姓名,用户自定义搭配"_s
                  .split(QLatin1Char(',')));
    EXPECT_EQ(children(tree->topLevelItem(2)), QStringList{u"用户自定义高级分类统计"_s});
    QTabWidget *pages = form->chartPages();
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), u"统计次数"_s);
    EXPECT_EQ(pages->tabText(1), u"统计金额"_s);
    EXPECT_EQ(form->chart(0)->objectName(), u"Chart2"_s);
    EXPECT_EQ(form->chart(0)->title(), u"次数统计"_s);
    EXPECT_EQ(form->chart(1)->title(), u"金额统计"_s);
    // There are two charts, 0 for the counts and 1 for the sums; an index past them gives null
    // instead of failing.
    EXPECT_EQ(form->chart(2), nullptr);

    // A root runs nothing.
    for (int i = 0; i < 3; ++i)
        clickListRow(tree, tree->topLevelItem(i));
    EXPECT_EQ(form->grid()->recordSet()->recordCount(), 0);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_P(RewardStats, ADepartmentAndMonthRunCountsSumsAndChartsEveryRow)
{
    click(form, u"按所属部门|所属月份"_s);
    EXPECT_EQ(titles(form), (QStringList{u"所属部门"_s, u"所属月份"_s, u"次数"_s, u"金额"_s}));
    // 销售部 has -20 + 250000.01 = 249980.01 in 2024-04; 生产部 has 80 - 200 = -120 in 2024-05. The
    // first grouped column runs descending and the next one ascending, so 2024-04 precedes 2024-05
    // inside 生产部.
    EXPECT_EQ(rows(form), (QStringList{u"总公司\\销售部|2024-04|2|249980.01"_s, u"总公司\\生产部|2024-04|1|80.00"_s,
                                       u"总公司\\生产部|2024-05|2|-120.00"_s}));
    // The footer has a cell per column and leaves the second grouped one blank. Its sums are 2 + 1
    // + 2 = 5 and 249980.01 + 80 - 120 = 249940.01.
    EXPECT_EQ(footer(form), (QStringList{u"合计"_s, QString(), u"5"_s, u"249940.01"_s}));
    // One bar per row, the department repeated, the negative sum below the axis.
    EXPECT_EQ(values(form->chart(0)),
              (QStringList{u"总公司\\销售部=2.00"_s, u"总公司\\生产部=1.00"_s, u"总公司\\生产部=2.00"_s}));
    EXPECT_EQ(values(form->chart(1)),
              (QStringList{u"总公司\\销售部=249980.01"_s, u"总公司\\生产部=80.00"_s, u"总公司\\生产部=-120.00"_s}));
    // The axis carries a label per bar, so 生产部 stands there twice; merging equal labels would lose
    // the split by month.
    EXPECT_EQ(form->chart(1)->axisLabels(), (QStringList{u"总公司\\销售部"_s, u"总公司\\生产部"_s, u"总公司\\生产部"_s}));
    // Every column fitted to its content and 30 pixels wider; odd rows shaded.
    QList<int> shown;
    // The widths have to be read before autoFitColumns below, which replaces them with the bare
    // fitted widths.
    for (int c = 1; c <= 4; ++c)
        shown << form->grid()->columnWidth(c);
    form->grid()->autoFitColumns();
    // The list counts from 0 and the columns from 1, hence c - 1. The streamed c names the column
    // that differs.
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(shown.at(c - 1), form->grid()->columnWidth(c) + 30) << c;
    // Rows are passed counting from 0, so the first row shown is the shaded one; an invalid colour
    // stands for no shading.
    EXPECT_EQ(form->shadeStatRows(0), QColor(0xEF, 0xFE, 0xFE));
    EXPECT_FALSE(form->shadeStatRows(1).isValid());

    // A simple item: one grouped column under its name, descending.
    click(form, u"奖惩类型"_s);
    EXPECT_EQ(titles(form), (QStringList{u"奖惩类型"_s, u"次数"_s, u"金额"_s}));
    // The two penalties give -20 - 200 = -220 and the three rewards 80 + 80 + 250000.01 =
    // 250160.01.
    EXPECT_EQ(rows(form), (QStringList{u"惩罚|2|-220.00"_s, u"奖励|3|250160.01"_s}));
    EXPECT_EQ(values(form->chart(1)), (QStringList{u"惩罚=-220.00"_s, u"奖励=250160.01"_s}));

    // A month first, charted by month.
    click(form, u"按所属月份|员工编号|员工姓名"_s);
    // The month runs descending and the employee ascending within it. 李四 has two records in
    // 2024-04, which make one row with count 2.
    EXPECT_EQ(rows(form), (QStringList{u"2024-05|E1|张三|1|80.00"_s, u"2024-05|E3|王五|1|-200.00"_s, u"2024-04|E1|张三|1|80.00"_s,
                                       u"2024-04|E2|李四|2|249980.01"_s}));
    EXPECT_EQ(form->chart(0)->axisLabels(), (QStringList{u"2024-05"_s, u"2024-05"_s, u"2024-04"_s, u"2024-04"_s}));

    // Opened again: the charts are empty and the first page shows; the grid keeps its rows.
    form->chartPages()->setCurrentIndex(1);
    // The second page was made current just before, so finding index 0 after the reopening proves
    // a reset and not a page that never changed.
    form->hide();
    showActive(form);
    EXPECT_EQ(form->chartPages()->currentIndex(), 0);
    EXPECT_TRUE(form->chart(0)->points().isEmpty());
    EXPECT_TRUE(form->chart(1)->points().isEmpty());
    // The four rows are those of the last run, by month and employee.
    EXPECT_EQ(rows(form).size(), 4);
}

TEST_P(RewardStats, ThePickedCombinationGroupsByThePickedFields)
{
    // The picker is the window the registry holds under this name, the same one the tree entry
    // opens, so actions can be attached to it before the click.
    auto *picker = windows->as<TfrmfenxiJczdy>(u"TfrmfenxiJczdy"_s);
    ASSERT_NE(picker, nullptr);
    click(form, u"奖惩项目"_s);
    const QStringList before = rows(form);
    // An ASSERT, because the cancelled pick below is judged against these rows; an empty grid
    // would make that comparison worthless.
    ASSERT_EQ(before, (QStringList{u"迟到|2|-220.00"_s, u"加班|3|250160.01"_s}));

    // Cancelled: nothing changes.
    whenShown(picker, [&] {
        QStringList offered;
        for (int i = 0; i < picker->ComboBox11()->count(); ++i)
            offered << picker->ComboBox11()->itemText(i);
        EXPECT_EQ(offered, u"员工编号,员工姓名,所属部门,奖惩项目,奖惩类型,所属月份"_s.split(QLatin1Char(',')));
        // BitBtn2 leaves the picker without a choice; BitBtn1, used further down, accepts the
        // picked fields.
        child<QPushButton>(picker, "BitBtn2")->click();
    });
    // The action was set up before this click, since it has to run while the picker is open. The
    // checks after the click see the state once the picker has closed.
    click(form, u"用户自定义搭配"_s);
    EXPECT_EQ(rows(form), before);
    EXPECT_EQ(labels(form->chart(0)), (QStringList{u"迟到"_s, u"加班"_s}));

    whenShown(picker, [&] {
        for (const char *field : {"奖惩类型", "员工姓名"}) {
            const int i = picker->ComboBox11()->findText(QString::fromUtf8(field));
            picker->ComboBox11()->setCurrentIndex(i);
            // QComboBox emits activated only for a choice made by the user, not for
            // setCurrentIndex, so the test emits it to have the picker take the field.
            Q_EMIT picker->ComboBox11()->activated(i);
        }
        child<QPushButton>(picker, "BitBtn1")->click();
    });
    click(form, u"用户自定义搭配"_s);
    // The columns follow the order of picking: the box lists 员工姓名 before 奖惩类型, yet 奖惩类型 was picked
    // first and leads.
    EXPECT_EQ(titles(form), (QStringList{u"奖惩类型"_s, u"员工姓名"_s, u"次数"_s, u"金额"_s}));
    // 李四 has a penalty and a reward and so appears under both kinds, while the two rewards of 张三
    // join into 80 + 80 = 160.
    EXPECT_EQ(rows(form), (QStringList{u"惩罚|李四|1|-20.00"_s, u"惩罚|王五|1|-200.00"_s, u"奖励|张三|2|160.00"_s,
                                       u"奖励|李四|1|250000.01"_s}));
    EXPECT_EQ(labels(form->chart(0)), (QStringList{u"惩罚"_s, u"惩罚"_s, u"奖励"_s, u"奖励"_s}));
}

TEST_P(RewardStats, TheCrossTabPickerCountsTheRewardsByKind)
{
    // The shipped kinds 奖励 and 惩罚 are the columns.
    auto *picker = windows->as<CrossTabPicker>(u"TfrmfenxiZdyElse"_s);
    auto *crossTab = windows->as<CrossTabForm>(u"TfrmfenxiGjelse"_s);
    ASSERT_TRUE(picker && crossTab);
    QStringList offered, columns;
    // Both actions are prepared before anything opens, because the cross-tab appears from inside
    // the picker's action. The titles are copied while the window is up and compared at the end.
    whenShown(crossTab, [&] {
        columns = crossTab->lastRun().titles;
        crossTab->close();
    });
    whenShown(picker, [&] {
        for (int i = 0; i < picker->categoryBox()->count(); ++i)
            offered << picker->categoryBox()->itemText(i);
        // The offered categories are collected before the boxes are set; the row and the category
        // must both be chosen before BitBtn1 is clicked.
        picker->rowBox()->setCurrentText(u"一级部门"_s);
        picker->categoryBox()->setCurrentText(u"奖惩类型"_s);
        ::click(picker, "BitBtn1");
        picker->close();
    });
    // The child of the root of the same name.
    clickListRow(form->tree(), form->tree()->topLevelItem(2)->child(0));
    EXPECT_EQ(offered, (QStringList{u"奖惩项目"_s, u"奖惩类型"_s}));
    EXPECT_EQ(crossTab->tabName, u"奖惩管理"_s);
    // The order differs from the grouped grid, where 惩罚 comes before 奖励.
    EXPECT_EQ(columns, (QStringList{u"奖励"_s, u"惩罚"_s}));
}

TEST_P(RewardStats, ARefusedClickShowsTheDatabaseMessageAndAPrintHasNoHeader)
{
    click(form, u"所属部门"_s);
    const QStringList before = rows(form);
    // 生产部 sums to 80 + 80 - 200 = -40 over three records. The same rows serve as the reference
    // after the failed run at the end.
    ASSERT_EQ(before, (QStringList{u"总公司\\销售部|2|249980.01"_s, u"总公司\\生产部|3|-40.00"_s}));

    const ReportDocument doc = previewOf([&] { child<QToolButton>(form, "SpeedButton10")->click(); });
    // Asserted first, since the next lines dereference the optional table.
    ASSERT_TRUE(doc.table.has_value());
    // Three columns are 所属部门, 次数 and 金额. The two rows are the departments alone; the footer's
    // totals are not counted as a table row.
    EXPECT_EQ(doc.table->columns.size(), 3);
    EXPECT_EQ(doc.table->rows.size(), 2);
    // The window title is searched for in every drawn text of every page, so a header would be
    // found wherever it was placed.
    for (const ReportPage &p : doc.pages)
        for (const DrawItem &i : p.items)
            EXPECT_FALSE(i.text.contains(u"奖惩统计分析"_s)) << i.text.toStdString();

    // Without its table the next statement must fail on either engine, which provokes a genuine
    // database error without faking one.
    db().exec(u"drop table [奖惩管理]"_s);
    click(form, u"按所属部门|所属月份"_s);
    // Asserted, because prompts.last() needs an entry; exactly one also shows that a single
    // failure is reported once.
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, u"错误"_s);
    EXPECT_TRUE(prompts.last().text.contains(u"奖惩管理"_s)) << prompts.last().text.toStdString();
    // The failed run must not clear the old result first: the grid and the chart still show the
    // departments.
    EXPECT_EQ(rows(form), before);
    EXPECT_EQ(labels(form->chart(0)), (QStringList{u"总公司\\销售部"_s, u"总公司\\生产部"_s}));
}

TEST_P(RewardStats, SummedAmountsShowTheirSourceDecimalsOnTheDrawnGrid)
{
    // 0.1 + 535.45 is 535.5500000000001 as the local file sums doubles; the
    // server sums exact decimals. The grid shows 535.55 on both.
    for (double amount : {0.1, 535.45})
        db().exec(u"insert into [奖惩管理] ([员工编号],[员工姓名],[所属部门],[奖惩项目],[奖惩类型],[奖惩金额],[所属月份]) "
                    "values ('E4','赵六','总公司\\财务部','全勤','奖励',?,'2024-06')"_s,
                  {amount});
    click(form, u"奖惩项目"_s);
    // The new item has two records, 0.1 and 535.45, and comes last in the descending order.
    EXPECT_EQ(rows(form), (QStringList{u"迟到|2|-220.00"_s, u"加班|3|250160.01"_s, u"全勤|2|535.55"_s}));
    // The count grows from 5 to 7 and the sum from 249940.01 by 535.55 to 250475.56.
    EXPECT_EQ(footer(form), (QStringList{u"合计"_s, u"7"_s, u"250475.56"_s}));
    // A sum is a number: right-aligned like the count.
    const QModelIndex sum = form->grid()->model()->index(2, 3);
    // The index above is row 2, 全勤, counted from 0, and column 3, 金额, numbered like the grid's
    // columns from 1.
    EXPECT_TRUE(Qt::Alignment(sum.data(Qt::TextAlignmentRole).toInt()).testFlag(Qt::AlignRight));

    // What the grid paints reads the same, whole.
    QTableView *view = form->grid()->view();
    view->scrollToTop();
    const QList<PaintedText> painted = paintedTexts(view->viewport());
    const QList<PaintedText> cell = paintedAs(painted, u"535.55"_s);
    ASSERT_EQ(cell.size(), 1);
    EXPECT_TRUE(cell.first().whole());
    // A raw sum of doubles would betray itself by a run of zeros such as 535.5500000000001.
    for (const PaintedText &t : painted)
        EXPECT_FALSE(t.text.contains(u"0000"_s)) << t.text.toStdString();

    // What an export or a print takes of the grid: the sum as a number, 535.55.
    const GridSnapshot snapshot = form->grid()->snapshot(u"奖惩统计"_s);
    ASSERT_EQ(snapshot.rows.size(), 3);
    EXPECT_TRUE(snapshot.columns.last().numeric);
    // Seventeen significant digits tell neighbouring doubles apart. This text is the double
    // nearest to 535.55, so the snapshot holds that value and not the slightly larger raw sum.
    EXPECT_EQ(QString::number(snapshot.rows.at(2).last().toDouble(), 'g', 17), u"535.54999999999995"_s);
}

// Amounts of every size show their two decimals: in the cells and the footer
// the shown grid paints, and in its print; the print's table and the
// export keep the stored values.
TEST_P(RewardStats, AmountsShowTwoDecimalsOnTheGridItsFooterAndItsPrint)
{
    const struct {
        const char *item;
        double amount;
    } records[] = {{"年终奖", 35922170}, {"罚款", -311819.9}, {"赔偿", -4435801.97}};
    for (const auto &r : records)
        db().exec(u"insert into [奖惩管理] ([员工编号],[员工姓名],[所属部门],[奖惩项目],[奖惩类型],[奖惩金额],[所属月份]) "
                    "values ('E4','赵六','总公司\\财务部',?,'奖励',?,'2024-06')"_s,
                  {QString::fromUtf8(r.item), r.amount});
    click(form, u"奖惩项目"_s);
    // The last two amounts belong to the fixture's own records, 加班 and 迟到; the first three are the
    // ones added here.
    const QStringList amounts = {u"35922170.00"_s, u"-311819.90"_s, u"-4435801.97"_s, u"250160.01"_s, u"-220.00"_s};
    QStringList shown;
    for (int r = 0; r < form->grid()->recordSet()->recordCount(); ++r)
        shown << form->grid()->cellText(r, 3);
    // Both lists are sorted as text because the order of the rows is not the subject here.
    shown.sort();
    QStringList expected = amounts;
    expected.sort();
    EXPECT_EQ(shown, expected);
    // The added amounts make 31174548.13, and the fixture's 249940.01 brings the total to
    // 31424488.14.
    const QString sum = u"31424488.14"_s;
    EXPECT_EQ(footer(form).last(), sum);

    // What the window paints: each amount whole, the footer's sum too.
    QTableView *view = form->grid()->view();
    view->scrollToTop();
    const QList<PaintedText> cells = paintedTexts(view->viewport());
    for (const QString &amount : amounts) {
        const QList<PaintedText> runs = paintedAs(cells, amount);
        ASSERT_EQ(runs.size(), 1) << amount.toStdString();
        EXPECT_TRUE(runs.first().whole()) << amount.toStdString();
    }
    // The footer is a widget of its own, so the texts painted in the viewport do not include its
    // sum.
    const QList<PaintedText> total = paintedAs(paintedTexts(child<QWidget>(form->grid(), "gridFooter")), sum);
    ASSERT_EQ(total.size(), 1);
    EXPECT_TRUE(total.first().whole());

    // The print shows what the grid shows; its table keeps the stored values.
    const ReportDocument doc = previewOf([&] { child<QToolButton>(form, "SpeedButton10")->click(); });
    QStringList printed;
    for (const ReportPage &p : doc.pages)
        for (const DrawItem &i : p.items)
            printed << i.text;
    for (const QString &amount : amounts + QStringList{sum})
        EXPECT_TRUE(printed.contains(amount)) << amount.toStdString();
    ASSERT_TRUE(doc.table.has_value());
    QList<double> stored;
    for (const QVariantList &row : doc.table->rows)
        stored << row.last().toDouble();
    // Each added item has a single record, so its group's sum is the inserted double itself and
    // can be compared exactly.
    for (const auto &r : records)
        EXPECT_TRUE(stored.contains(r.amount)) << r.item;
}

TEST_P(RewardStats, TheRewardsPageAndTheMainMenuOpenItWithTheRight)
{
    // prepare left the window open; it has to be hidden so that each opening below is a new
    // showing.
    form->hide();
    registerAffairsPages(*windows);
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunjc"_s);
    ASSERT_NE(page, nullptr);
    dm.op.rightJcMan = false;
    // Without the right the entry answers with the message and NoRight, and the window stays
    // closed.
    EXPECT_EQ(page->clickEntry(u"Image6"_s), OpenOutcome::NoRight);
    EXPECT_EQ(prompts.texts(), QStringList{u"您没有操作此功能的权限！"_s});
    dm.op.rightJcMan = true;
    int shown = 0;
    // Called again before each opening, because each call prepares the action for one showing. The
    // counter tells the two openings apart from a single one.
    const auto closeWhenShown = [&] {
        whenShown(form, [&] {
            ++shown;
            form->close();
        });
    };
    closeWhenShown();
    EXPECT_EQ(page->clickEntry(u"Image6"_s), OpenOutcome::Shown);
    const auto &menu = mainMenuRows();
    const auto n91 = std::find_if(menu.cbegin(), menu.cend(), [](const MenuRow &r) { return QString::fromLatin1(r.name) == u"N91"_s; });
    // Asserted, since the iterator is dereferenced below.
    ASSERT_NE(n91, menu.cend());
    closeWhenShown();
    runMenuRow(windows->context(), *n91);
    EXPECT_EQ(shown, 2);
    // Neither way of opening the window, nor the refusal, leaves an entry in the history table.
    EXPECT_TRUE(tableRows(db(), u"历史记录"_s, {u"操作内容"_s}, u"order by [sid]"_s).isEmpty());
}

} // namespace
