// The per-employee cross-tab windows driven through their widgets on both
// engines: the layout at every showing, the month range and its checks, the
// notice past 27 items, the insurance modes, 按部门统计 and its summary, a
// failed click, and the navigator and main-menu entries.
#include "support/shippedkinds.h"
#include "rangeinput.h"
#include "frame/frame_fixture.h"
#include "runshown.h"
#include "support/gridtexts.h"
#include "support/tablerows.h"
#include "support/widgets.h"

#include "affairs/navigators.h"
#include "frame/shell/mainmenu.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datebox.h"
#include "platform/ui/gridparts.h"
#include "platform/ui/scriptedprompt.h"
#include "stats/itemcrossform.h"
#include "stats/monthrange.h"
#include "stats/statwindows.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using Box = MonthRange::Box;

class ItemCrossWindows : public DataModuleTest {
protected:
    void prepare() override
    {
        // The windows are built before anyone signs in, as the program
        // builds them at start-up.
        windows = std::make_unique<WindowRegistry>(dm);
        registerStatWindows(*windows);
        rewards = windows->as<TfrmFenxiJchx>(u"TfrmFenxiJchx"_s);
        insurance = windows->as<TfrmfenxibxHx>(u"TfrmfenxibxHx"_s);
        summary = windows->as<TfrmFenxibxBm>(u"TfrmFenxibxBm"_s);
        ASSERT_NE(rewards, nullptr);
        ASSERT_NE(insurance, nullptr);
        ASSERT_NE(summary, nullptr);
        signInToProduction();
    }
    void TearDown() override
    {
        windows.reset();
        DbTest::TearDown();
    }
    void show(ItemCrossForm *form)
    {
        form->hide();
        showActive(form);
    }
    void addItem(const QString &name, const QString &kind)
    {
        db().exec(u"insert into [奖惩项目] ([奖惩项目],[奖惩类型]) values (?,?)"_s, {name, kind});
    }
    void addReward(const QString &no, const QString &item, const QString &kind, double amount, const QString &month,
                   const QString &dep = u"总公司\\生产部"_s)
    {
        db().exec(u"insert into [奖惩管理] ([员工编号],[员工姓名],[所属部门],[奖惩项目],[奖惩类型],[奖惩金额],[所属月份]) "
                    "values (?,?,?,?,?,?,?)"_s,
                  {no, u"姓名"_s + no, dep, item, kind, amount, month});
    }
    void setRange(const QString &y1, const QString &m1, const QString &y2, const QString &m2)
    {
        typeMonthRange(rewards->range(), y1, m1, y2, m2);
    }
    // Titles of the shown value columns.
    static QStringList valueTitles(const ItemCrossForm *form)
    {
        QStringList out;
        for (int k = 1; k <= kItemCrossValues; ++k)
            if (form->grid()->isColumnVisible(ItemCrossForm::valueGridColumn(k)))
                out << form->grid()->columnTitle(ItemCrossForm::valueGridColumn(k));
        return out;
    }
    // The shown value cells of a row.
    static QStringList valueCells(const ItemCrossForm *form, int row)
    {
        QStringList out;
        for (int k = 1; k <= kItemCrossValues; ++k)
            if (form->grid()->isColumnVisible(ItemCrossForm::valueGridColumn(k)))
                out << form->grid()->cellText(row, ItemCrossForm::valueGridColumn(k));
        return out;
    }
    void addInsurance(const QString &no, double base, double personal, double company, const QString &dep)
    {
        db().exec(u"insert into [保险管理] ([员工编号],[员工姓名],[所属部门],[保险类型],[保险金额],[个人支付金额],[单位支付金额]) "
                    "values (?,?,?,'养老保险',?,?,?)"_s,
                  {no, u"姓名"_s + no, dep, base, personal, company});
    }
    // 按部门统计 clicked where the summary opens: its titles, rows and footer.
    QStringList summaryRows(ItemCrossForm *form)
    {
        QStringList rows;
        whenRunShown(summary, [&] {
            rows = gridRows(summary->grid());
            rows.prepend(gridTitles(summary->grid()).join(QLatin1Char('|')));
            rows.append(gridFooter(summary->grid()).join(QLatin1Char('|')));
            summary->close();
        });
        form->findChild<QToolButton *>(u"SpeedButton2"_s)->click();
        return rows;
    }
    // 按部门统计 clicked where it is refused: whether the summary opened (it
    // is closed at once if it did).
    bool summaryOpens(ItemCrossForm *form)
    {
        bool opened = false;
        QMetaObject::invokeMethod(
            summary,
            [&] {
                opened = summary->isVisible();
                if (opened)
                    summary->done(QDialog::Rejected);
            },
            Qt::QueuedConnection);
        form->findChild<QToolButton *>(u"SpeedButton2"_s)->click();
        QCoreApplication::processEvents();
        return opened;
    }
    // What the grid's view shows of its identity and value columns: the
    // titles of the columns not hidden, then each row's cells, as its model
    // hands them to the view.
    static QStringList shownGrid(const ItemCrossForm *form)
    {
        const QTableView *view = form->grid()->view();
        const QAbstractItemModel *model = view->model();
        QList<int> shown;
        for (int c = 1; c <= ItemCrossForm::valueGridColumn(kItemCrossValues); ++c)
            if (!view->isColumnHidden(c))
                shown << c;
        QStringList titles;
        for (int c : shown)
            titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QStringList out{titles.join(u" / "_s)};
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c : shown)
                cells << model->index(r, c).data(Qt::DisplayRole).toString();
            out << cells.join(u" / "_s);
        }
        return out;
    }
    QStringList scratchRows()
    {
        return tableRows(db(), u"统计分析奖惩"_s, {u"员工编号"_s, u"考勤1"_s}, u"where [opr]='admin' order by [sid]"_s);
    }

    std::unique_ptr<WindowRegistry> windows;
    TfrmFenxiJchx *rewards = nullptr;
    TfrmfenxibxHx *insurance = nullptr;
    TfrmFenxibxBm *summary = nullptr;
    ScriptedPrompt prompts;
};
KORVAN_ENGINES(ItemCrossWindows);

// The layout of the items at the showing: titles of up to three levels,
// colours, 13..60 hidden, widths, frozen columns, footers, the range preset.
TEST_P(ItemCrossWindows, TheRewardWindowLaysOutItsItemsAndRunsTheRange)
{
    addItem(u"加班"_s, u"奖励"_s);
    addItem(u"旷工"_s, u"惩罚"_s);
    addItem(u"迟到"_s, u"惩罚"_s);
    for (const char *month : {"2024-04", "2024-05", "2024-06"})
        addReward(u"E1"_s, u"加班"_s, u"奖励"_s, 80, QString::fromLatin1(month));
    addReward(u"E1"_s, u"迟到"_s, u"惩罚"_s, -20, u"2024-04"_s);
    addReward(u"E1"_s, u"迟到"_s, u"惩罚"_s, -20, u"2024-06"_s);
    addReward(u"E2"_s, u"加班"_s, u"奖励"_s, 10, u"2024-04"_s, u"总公司\\生产部二"_s);
    Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    show(rewards);
    Clock::reset();
    EXPECT_EQ(rewards->windowTitle(), u"奖惩横向统计"_s);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rewards->range()->box(static_cast<Box>(i))->currentText(), i % 2 ? u"06"_s : u"2024"_s);
    QStringList labels;
    for (const QLabel *l : rewards->range()->findChildren<QLabel *>())
        labels << l->text();
    EXPECT_EQ(labels.count(u"月"_s), 2);
    DataGrid *g = rewards->grid();
    EXPECT_EQ(g->columns().size(), 68);
    EXPECT_EQ(g->frozenColumns(), 2);
    EXPECT_EQ(valueTitles(rewards),
              (QStringList{u"奖励|加班|金额"_s, u"奖励|加班|次数"_s, u"奖励|合计|金额"_s, u"奖励|合计|次数"_s, u"惩罚|旷工|金额"_s,
                           u"惩罚|旷工|次数"_s, u"惩罚|迟到|金额"_s, u"惩罚|迟到|次数"_s, u"惩罚|合计|金额"_s, u"惩罚|合计|次数"_s,
                           u"总合计|总金额"_s, u"总合计|总次数"_s}));
    EXPECT_FALSE(g->isColumnVisible(ItemCrossForm::valueGridColumn(13)));
    EXPECT_EQ(g->columnWidth(ItemCrossForm::valueGridColumn(1)), 70);
    EXPECT_EQ(g->columnTitle(64), u"职称"_s);

    setRange(u"2024"_s, u"4"_s, u"2024"_s, u"06"_s);
    click(rewards, "SpeedButton1");
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(gridRows(g).size(), 1);
    EXPECT_EQ(g->cellText(0, 1), u"E1"_s);
    EXPECT_EQ(valueCells(rewards, 0), (QStringList{u"240.00"_s, u"3"_s, u"240.00"_s, u"3"_s, u"0.00"_s, u"0"_s, u"-40.00"_s, u"2"_s,
                                                   u"-40.00"_s, u"2"_s, u"200.00"_s, u"5"_s}));
    EXPECT_EQ(g->footerText(1), u"1"_s);
    EXPECT_EQ(g->footerText(ItemCrossForm::valueGridColumn(11)), u"200.00"_s);
    // Subtotals and totals in their colours whatever the row; plain cells plain.
    EXPECT_EQ(g->cellBackground(0, ItemCrossForm::valueGridColumn(3)), QColor(0xFD, 0xF7, 0xC6));
    EXPECT_EQ(g->cellBackground(0, ItemCrossForm::valueGridColumn(11)), QColor(0xE8, 0xFB, 0xFA));
    EXPECT_EQ(g->cellBackground(0, ItemCrossForm::valueGridColumn(1)), QPalette().color(QPalette::Base));
    EXPECT_EQ(g->cellBackground(0, 1), QPalette().color(QPalette::Base));

    // An empty month refuses the run and keeps the rows; so does a month past 12.
    for (const QString &month : {u""_s, u"13"_s}) {
        prompts.clear();
        setRange(u"2024"_s, u"04"_s, u"2024"_s, month);
        click(rewards, "SpeedButton1");
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.last().text, u"请选择月！"_s);
        EXPECT_EQ(prompts.last().caption, u"提示"_s);
        EXPECT_EQ(scratchRows(), QStringList{u"E1|240"_s});
    }
}

// Past 27 items the notice follows the run; a failed click keeps the grid.
TEST_P(ItemCrossWindows, PastTwentySevenItemsANoticeThenAFailedClick)
{
    for (int i = 1; i <= 30; ++i)
        addItem(u"项目%1"_s.arg(i), u"奖励"_s);
    addReward(u"E1"_s, u"项目30"_s, u"奖励"_s, 5, u"2024-04"_s);
    show(rewards);
    EXPECT_EQ(valueTitles(rewards).size(), 60);
    EXPECT_EQ(rewards->grid()->columnTitle(64), u"职称"_s);
    setRange(u"2024"_s, u"04"_s, u"2024"_s, u"04"_s);
    click(rewards, "SpeedButton1");
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, u"奖惩项目超过27个，以下项目未单独列出，只计入合计：项目28、项目29、项目30"_s);
    EXPECT_EQ(prompts.last().caption, u"提示"_s);
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(valueCells(rewards, 0).mid(54), (QStringList{u"5.00"_s, u"1"_s, u"0.00"_s, u"0"_s, u"5.00"_s, u"1"_s}));

    prompts.clear();
    const QStringList before = gridRows(rewards->grid());
    db().exec(u"drop table [奖惩管理]"_s);
    click(rewards, "SpeedButton1");
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, u"错误"_s);
    EXPECT_FALSE(prompts.last().text.isEmpty());
    EXPECT_EQ(gridRows(rewards->grid()), before);
    EXPECT_EQ(WaitWindow::openCount(), 0);
}

// The insurance window: current month at every showing, accumulated over the
// dates; a failed showing.
TEST_P(ItemCrossWindows, TheInsuranceWindowCountsItsMonths)
{
    clearShippedKinds(db());
    db().exec(u"insert into [保险类型] ([保险类型]) values ('养老保险')"_s);
    db().exec(u"insert into [保险管理] ([员工编号],[员工姓名],[所属部门],[保险类型],[保险金额],[个人支付金额],[单位支付金额],[生效时间]) "
                "values ('E1','甲','总公司\\生产部','养老保险',5000,80,160,'2024-01-15')"_s);
    show(insurance);
    EXPECT_EQ(insurance->windowTitle(), u"保险横向统计"_s);
    EXPECT_TRUE(insurance->currentMonth()->isChecked());
    EXPECT_EQ(insurance->fromDate()->date(), Clock::today());
    EXPECT_EQ(valueTitles(insurance),
              (QStringList{u"养老保险|基数"_s, u"养老保险|个人支付"_s, u"养老保险|单位支付"_s, u"合计|个人支付"_s, u"合计|单位支付"_s}));
    click(insurance, "SpeedButton1");
    EXPECT_EQ(valueCells(insurance, 0), (QStringList{u"5000.00"_s, u"80.00"_s, u"160.00"_s, u"80.00"_s, u"160.00"_s}));
    insurance->accumulated()->setChecked(true);
    typeInto(insurance->fromDate(), u"20231210"_s);
    typeInto(insurance->toDate(), u"2024-03-31"_s);
    click(insurance, "SpeedButton1");
    EXPECT_EQ(valueCells(insurance, 0), (QStringList{u"5000.00"_s, u"240.00"_s, u"480.00"_s, u"240.00"_s, u"480.00"_s}));
    // A box holding no date stops the run naming it; the cells stay.
    typeInto(insurance->fromDate(), u"2023-12"_s);
    click(insurance, "SpeedButton1");
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, u"【开始日期】不是正确的日期！"_s);
    EXPECT_EQ(insurance->focusWidget(), insurance->fromDate());
    EXPECT_EQ(valueCells(insurance, 0), (QStringList{u"5000.00"_s, u"240.00"_s, u"480.00"_s, u"240.00"_s, u"480.00"_s}));
    prompts.clear();
    typeInto(insurance->fromDate(), u"2023-12-10"_s);
    DataGrid *g = insurance->grid();
    EXPECT_EQ(g->cellBackground(0, ItemCrossForm::valueGridColumn(1)), QColor(0xFD, 0xF7, 0xC6));
    EXPECT_EQ(g->cellBackground(0, ItemCrossForm::valueGridColumn(4)), QColor(0xE8, 0xFB, 0xFA));
    EXPECT_TRUE(prompts.shown().isEmpty());

    // A showing that cannot read the types says so and keeps the grid.
    db().exec(u"drop table [保险类型]"_s);
    show(insurance);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, u"错误"_s);
    EXPECT_FALSE(prompts.last().text.isEmpty());
    EXPECT_EQ(valueTitles(insurance).size(), 5);
    EXPECT_EQ(valueCells(insurance, 0), (QStringList{u"5000.00"_s, u"240.00"_s, u"480.00"_s, u"240.00"_s, u"480.00"_s}));
}

// 按部门统计: refused before a run; after one a row per full path under the
// caller's titles, with 合计 and the sums.
TEST_P(ItemCrossWindows, TheDepartmentSummaryShowsTheCallersColumns)
{
    addItem(u"加班"_s, u"奖励"_s);
    addReward(u"E1"_s, u"加班"_s, u"奖励"_s, 80, u"2024-04"_s);
    addReward(u"E2"_s, u"加班"_s, u"奖励"_s, 20, u"2024-04"_s, u"总公司\\生产部\\一车间"_s);
    addReward(u"E3"_s, u"加班"_s, u"奖励"_s, 30, u"2024-04"_s);
    show(rewards);
    rewards->findChild<QToolButton *>(u"SpeedButton2"_s)->click();
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, u"请先点击【开始统计】！"_s);
    EXPECT_EQ(prompts.last().caption, u"提示"_s);
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
    EXPECT_FALSE(summary->isVisible());

    setRange(u"2024"_s, u"04"_s, u"2024"_s, u"04"_s);
    click(rewards, "SpeedButton1");
    bool shown = false;
    whenRunShown(summary, [&] {
        shown = true;
        DataGrid *g = summary->grid();
        EXPECT_EQ(summary->windowTitle(), u"按部门统计"_s);
        EXPECT_EQ(g->objectName(), u"DBGridEh2"_s);
        EXPECT_EQ(gridTitles(g), (QStringList{u"所属部门"_s, u"奖励|加班|金额"_s, u"奖励|加班|次数"_s, u"奖励|合计|金额"_s,
                                              u"奖励|合计|次数"_s, u"惩罚|合计|金额"_s, u"惩罚|合计|次数"_s, u"总合计|总金额"_s,
                                              u"总合计|总次数"_s}));
        EXPECT_EQ(gridRows(g), (QStringList{u"总公司\\生产部|110.00|2|110.00|2|0.00|0|110.00|2"_s,
                                            u"总公司\\生产部\\一车间|20.00|1|20.00|1|0.00|0|20.00|1"_s}));
        EXPECT_EQ(gridFooter(g), (QStringList{u"合计"_s, u"130.00"_s, u"3"_s, u"130.00"_s, u"3"_s, u"0.00"_s, u"0"_s, u"130.00"_s, u"3"_s}));
        g->clickTitle(2);
        EXPECT_EQ(g->cellText(0, 1), u"总公司\\生产部\\一车间"_s);
        summary->close();
    });
    click(rewards, "SpeedButton2");
    EXPECT_TRUE(shown);
}

// An employee with records in the scope's department and in a department
// below it, and one outside the scope: a row per department holding its own
// records, a footer and a summary that add up to the scope's records.
TEST_P(ItemCrossWindows, AnEmployeeInTwoDepartmentsIsCountedOnce)
{
    addItem(u"加班"_s, u"奖励"_s);
    addReward(u"E1"_s, u"加班"_s, u"奖励"_s, 80, u"2024-04"_s);
    addReward(u"E1"_s, u"加班"_s, u"奖励"_s, 20, u"2024-04"_s, u"总公司\\生产部\\一车间"_s);
    addReward(u"E1"_s, u"加班"_s, u"奖励"_s, 500, u"2024-04"_s, u"总公司\\销售部"_s);
    show(rewards);
    setRange(u"2024"_s, u"04"_s, u"2024"_s, u"04"_s);
    click(rewards, "SpeedButton1");
    DataGrid *g = rewards->grid();
    ASSERT_EQ(gridRows(g).size(), 2);
    EXPECT_EQ(g->cellText(0, 3), u"总公司\\生产部"_s);
    EXPECT_EQ(valueCells(rewards, 0), (QStringList{u"80.00"_s, u"1"_s, u"80.00"_s, u"1"_s, u"0.00"_s, u"0"_s, u"80.00"_s, u"1"_s}));
    EXPECT_EQ(g->cellText(1, 3), u"总公司\\生产部\\一车间"_s);
    EXPECT_EQ(valueCells(rewards, 1), (QStringList{u"20.00"_s, u"1"_s, u"20.00"_s, u"1"_s, u"0.00"_s, u"0"_s, u"20.00"_s, u"1"_s}));
    EXPECT_EQ(g->footerText(1), u"2"_s);
    EXPECT_EQ(g->footerText(ItemCrossForm::valueGridColumn(1)), u"100.00"_s);
    EXPECT_EQ(g->footerText(ItemCrossForm::valueGridColumn(7)), u"100.00"_s);
    EXPECT_EQ(summaryRows(rewards),
              (QStringList{u"所属部门|奖励|加班|金额|奖励|加班|次数|奖励|合计|金额|奖励|合计|次数|惩罚|合计|金额|惩罚|合计|次数|总合计|总金额|总合计|总次数"_s,
                           u"总公司\\生产部|80.00|1|80.00|1|0.00|0|80.00|1"_s, u"总公司\\生产部\\一车间|20.00|1|20.00|1|0.00|0|20.00|1"_s,
                           u"合计|100.00|2|100.00|2|0.00|0|100.00|2"_s}));
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// 按部门统计 summarises only the rows its own window wrote since it was
// opened: before a run, after the other window's run and after a new
// opening it answers "请先点击【开始统计】！".
TEST_P(ItemCrossWindows, TheSummaryAnswersOnlyForTheWindowWhoseRowsTheTableHolds)
{
    clearShippedKinds(db());
    addItem(u"加班"_s, u"奖励"_s);
    addReward(u"E1"_s, u"加班"_s, u"奖励"_s, 80, u"2024-04"_s);
    db().exec(u"insert into [保险类型] ([保险类型]) values ('养老保险')"_s);
    addInsurance(u"E1"_s, 5000, 80, 160, u"总公司\\生产部"_s);
    const QString rewardHead = u"所属部门|奖励|加班|金额|奖励|加班|次数|奖励|合计|金额|奖励|合计|次数|惩罚|合计|金额|惩罚|合计|次数|总合计|总金额|总合计|总次数"_s;
    const QString insuranceHead = u"所属部门|养老保险|基数|养老保险|个人支付|养老保险|单位支付|合计|个人支付|合计|单位支付"_s;
    const auto refused = [&](ItemCrossForm *form) {
        prompts.clear();
        EXPECT_FALSE(summaryOpens(form)) << form->objectName().toStdString();
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.last().text, u"请先点击【开始统计】！"_s);
        EXPECT_EQ(prompts.last().caption, u"提示"_s);
        EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
    };
    show(rewards);
    show(insurance);
    refused(rewards);
    refused(insurance);

    setRange(u"2024"_s, u"04"_s, u"2024"_s, u"04"_s);
    click(rewards, "SpeedButton1");
    EXPECT_EQ(summaryRows(rewards).value(0), rewardHead);
    refused(insurance);

    // The insurance run replaces the reward rows.
    click(insurance, "SpeedButton1");
    refused(rewards);
    EXPECT_EQ(summaryRows(insurance),
              (QStringList{insuranceHead, u"总公司\\生产部|5000.00|80.00|160.00|80.00|160.00"_s, u"合计|5000.00|80.00|160.00|80.00|160.00"_s}));

    // A new opening forgets the run even though the rows are still its own.
    show(insurance);
    refused(insurance);
    click(insurance, "SpeedButton1");
    EXPECT_EQ(summaryRows(insurance).value(0), insuranceHead);
}

// A reopening after an item was added between a reward and a penalty item
// lays the columns out anew and shows no rows until 开始统计, which puts
// each value under its own item; a reopening on the same items keeps the
// rows under the titles they were written for. So does the insurance window
// after a type was added.
TEST_P(ItemCrossWindows, AReopeningOnOtherItemsShowsNoValueUnderAnotherTitle)
{
    addItem(u"加班"_s, u"奖励"_s);
    addItem(u"迟到"_s, u"惩罚"_s);
    addReward(u"E1"_s, u"加班"_s, u"奖励"_s, 80, u"2024-04"_s);
    addReward(u"E1"_s, u"迟到"_s, u"惩罚"_s, -30, u"2024-04"_s);
    show(rewards);
    setRange(u"2024"_s, u"04"_s, u"2024"_s, u"04"_s);
    click(rewards, "SpeedButton1");
    const QStringList ran = {
        u"员工编号 / 员工姓名 / 所属部门 / 奖励|加班|金额 / 奖励|加班|次数 / 奖励|合计|金额 / 奖励|合计|次数 / 惩罚|迟到|金额 / "
        "惩罚|迟到|次数 / 惩罚|合计|金额 / 惩罚|合计|次数 / 总合计|总金额 / 总合计|总次数"_s,
        u"E1 / 姓名E1 / 总公司\\生产部 / 80.00 / 1 / 80.00 / 1 / -30.00 / 1 / -30.00 / 1 / 50.00 / 2"_s};
    EXPECT_EQ(shownGrid(rewards), ran);
    show(rewards);
    EXPECT_EQ(shownGrid(rewards), ran);

    addItem(u"全勤"_s, u"奖励"_s);
    show(rewards);
    const QString titles = u"员工编号 / 员工姓名 / 所属部门 / 奖励|加班|金额 / 奖励|加班|次数 / 奖励|全勤|金额 / 奖励|全勤|次数 / "
                           "奖励|合计|金额 / 奖励|合计|次数 / 惩罚|迟到|金额 / 惩罚|迟到|次数 / 惩罚|合计|金额 / 惩罚|合计|次数 / "
                           "总合计|总金额 / 总合计|总次数"_s;
    EXPECT_EQ(shownGrid(rewards), QStringList{titles});
    EXPECT_EQ(rewards->grid()->footerText(ItemCrossForm::valueGridColumn(5)), u"0"_s);
    setRange(u"2024"_s, u"04"_s, u"2024"_s, u"04"_s);
    click(rewards, "SpeedButton1");
    EXPECT_EQ(shownGrid(rewards),
              (QStringList{titles, u"E1 / 姓名E1 / 总公司\\生产部 / 80.00 / 1 / 0.00 / 0 / 80.00 / 1 / -30.00 / 1 / -30.00 / 1 / 50.00 / 2"_s}));

    clearShippedKinds(db());
    db().exec(u"insert into [保险类型] ([保险类型]) values ('养老保险')"_s);
    addInsurance(u"E1"_s, 5000, 80, 160, u"总公司\\生产部"_s);
    show(insurance);
    click(insurance, "SpeedButton1");
    EXPECT_EQ(shownGrid(insurance).size(), 2);
    db().exec(u"insert into [保险类型] ([保险类型]) values ('医疗保险')"_s);
    show(insurance);
    EXPECT_EQ(shownGrid(insurance),
              QStringList{u"员工编号 / 员工姓名 / 所属部门 / 养老保险|基数 / 养老保险|个人支付 / 养老保险|单位支付 / 医疗保险|基数 / "
                          "医疗保险|个人支付 / 医疗保险|单位支付 / 合计|个人支付 / 合计|单位支付"_s});
    click(insurance, "SpeedButton1");
    EXPECT_EQ(shownGrid(insurance).value(1), u"E1 / 姓名E1 / 总公司\\生产部 / 5000.00 / 80.00 / 160.00 / 0.00 / 0.00 / 0.00 / 80.00 / 160.00"_s);
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// The entries test their right and write no history; the main menu reaches both.
TEST_P(ItemCrossWindows, TheEntriesOpenTheWindows)
{
    registerAffairsPages(*windows);
    const auto history = [this] { return tableRows(db(), u"历史记录"_s, {u"操作内容"_s}); };
    const QList<std::tuple<const char *, bool OperatorState::*, ItemCrossForm *>> pages = {
        {"TfrmSunjc", &OperatorState::rightJcMan, rewards}, {"TfrmSunBx", &OperatorState::rightBxMan, insurance}};
    const auto reaches = [&](ItemCrossForm *form, const std::function<void()> &way) {
        QString shown;
        whenShown(form, [&] {
            shown = form->windowTitle();
            form->close();
        });
        way();
        EXPECT_FALSE(shown.isEmpty()) << form->objectName().toStdString();
    };
    for (const auto &[page, right, form] : pages) {
        auto *panel = windows->as<NavigatorPanel>(QString::fromLatin1(page));
        ASSERT_NE(panel, nullptr) << page;
        dm.op.*right = false;
        prompts.clear();
        EXPECT_EQ(panel->clickEntry(u"Image10"_s), OpenOutcome::NoRight) << page;
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.last().text, u"您没有操作此功能的权限！"_s);
        EXPECT_FALSE(form->isVisible());
        dm.op.*right = true;
        reaches(form, [&, panel = panel] { EXPECT_EQ(panel->clickEntry(u"Image10"_s), OpenOutcome::Shown); });
    }
    const auto &menu = mainMenuRows();
    for (const auto &[name, form] : {std::pair{"N42", static_cast<ItemCrossForm *>(rewards)},
                                     std::pair{"N44", static_cast<ItemCrossForm *>(insurance)}}) {
        const auto row = std::find_if(menu.cbegin(), menu.cend(),
                                      [name = name](const MenuRow &r) { return QString::fromLatin1(r.name) == QString::fromLatin1(name); });
        ASSERT_NE(row, menu.cend()) << name;
        reaches(form, [&] { runMenuRow(windows->context(), *row); });
    }
    EXPECT_TRUE(history().isEmpty());
}

// From the opening, before any run, the frozen titles 员工编号 and 员工姓名
// are as tall as the titles of several levels beside them.
TEST_P(ItemCrossWindows, TheFrozenTitlesSpanEveryTitleLevelFromTheOpening)
{
    addItem(u"加班"_s, u"奖励"_s);
    for (ItemCrossForm *form : std::initializer_list<ItemCrossForm *>{rewards, insurance}) {
        SCOPED_TRACE(form->objectName().toStdString());
        show(form);
        QCoreApplication::processEvents();
        auto *view = static_cast<GridTableView *>(form->grid()->view());
        const QHeaderView *titles = view->horizontalHeader();
        const QHeaderView *frozen = view->frozenView()->horizontalHeader();
        EXPECT_GE(titles->height(), 2 * QFontMetrics(titles->font()).height());
        EXPECT_EQ(frozen->height(), titles->height());
        EXPECT_FALSE(view->frozenView()->isColumnHidden(1));
        form->close();
    }
}
} // namespace
