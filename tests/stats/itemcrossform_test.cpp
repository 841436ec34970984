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
#include "platform/ui/scriptedprompt.h"
#include "stats/itemcrossform.h"
#include "stats/monthrange.h"
#include "stats/statwindows.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace {

using S = QString;
using Box = MonthRange::Box;

class ItemCrossWindows : public DataModuleTest {
protected:
    void prepare() override
    {
        // The windows are built before anyone signs in, as the program
        // builds them at start-up.
        windows = std::make_unique<WindowRegistry>(dm);
        registerStatWindows(*windows);
        rewards = windows->as<TfrmFenxiJchx>(S("TfrmFenxiJchx"));
        insurance = windows->as<TfrmfenxibxHx>(S("TfrmfenxibxHx"));
        summary = windows->as<TfrmFenxibxBm>(S("TfrmFenxibxBm"));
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
        db().exec(S("insert into [奖惩项目] ([奖惩项目],[奖惩类型]) values (?,?)"), {name, kind});
    }
    void addReward(const QString &no, const QString &item, const QString &kind, double amount, const QString &month,
                   const QString &dep = S("总公司\\生产部"))
    {
        db().exec(S("insert into [奖惩管理] ([员工编号],[员工姓名],[所属部门],[奖惩项目],[奖惩类型],[奖惩金额],[所属月份]) "
                    "values (?,?,?,?,?,?,?)"),
                  {no, S("姓名") + no, dep, item, kind, amount, month});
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
        db().exec(S("insert into [保险管理] ([员工编号],[员工姓名],[所属部门],[保险类型],[保险金额],[个人支付金额],[单位支付金额]) "
                    "values (?,?,?,'养老保险',?,?,?)"),
                  {no, S("姓名") + no, dep, base, personal, company});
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
        form->findChild<QToolButton *>(S("SpeedButton2"))->click();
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
        form->findChild<QToolButton *>(S("SpeedButton2"))->click();
        QCoreApplication::processEvents();
        return opened;
    }
    QStringList scratchRows()
    {
        return tableRows(db(), S("统计分析奖惩"), {S("员工编号"), S("考勤1")}, S("where [opr]='admin' order by [sid]"));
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
    addItem(S("加班"), S("奖励"));
    addItem(S("旷工"), S("惩罚"));
    addItem(S("迟到"), S("惩罚"));
    for (const char *month : {"2024-04", "2024-05", "2024-06"})
        addReward(S("E1"), S("加班"), S("奖励"), 80, S::fromLatin1(month));
    addReward(S("E1"), S("迟到"), S("惩罚"), -20, S("2024-04"));
    addReward(S("E1"), S("迟到"), S("惩罚"), -20, S("2024-06"));
    addReward(S("E2"), S("加班"), S("奖励"), 10, S("2024-04"), S("总公司\\生产部二"));
    Clock::setFixed(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    show(rewards);
    Clock::reset();
    EXPECT_EQ(rewards->windowTitle(), S("奖惩横向统计"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rewards->range()->box(static_cast<Box>(i))->currentText(), i % 2 ? S("06") : S("2024"));
    QStringList labels;
    for (const QLabel *l : rewards->range()->findChildren<QLabel *>())
        labels << l->text();
    EXPECT_EQ(labels.count(S("月")), 2);
    DataGrid *g = rewards->grid();
    EXPECT_EQ(g->columns().size(), 68);
    EXPECT_EQ(g->frozenColumns(), 2);
    EXPECT_EQ(valueTitles(rewards),
              (QStringList{S("奖励|加班|金额"), S("奖励|加班|次数"), S("奖励|合计|金额"), S("奖励|合计|次数"), S("惩罚|旷工|金额"),
                           S("惩罚|旷工|次数"), S("惩罚|迟到|金额"), S("惩罚|迟到|次数"), S("惩罚|合计|金额"), S("惩罚|合计|次数"),
                           S("总合计|总金额"), S("总合计|总次数")}));
    EXPECT_FALSE(g->isColumnVisible(ItemCrossForm::valueGridColumn(13)));
    EXPECT_EQ(g->columnWidth(ItemCrossForm::valueGridColumn(1)), 70);
    EXPECT_EQ(g->columnTitle(64), S("职称"));

    setRange(S("2024"), S("4"), S("2024"), S("06"));
    click(rewards, "SpeedButton1");
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(gridRows(g).size(), 1);
    EXPECT_EQ(g->cellText(0, 1), S("E1"));
    EXPECT_EQ(valueCells(rewards, 0), (QStringList{S("240"), S("3"), S("240"), S("3"), S("0"), S("0"), S("-40"), S("2"),
                                                   S("-40"), S("2"), S("200"), S("5")}));
    EXPECT_EQ(g->footerText(1), S("1"));
    EXPECT_EQ(g->footerText(ItemCrossForm::valueGridColumn(11)), S("200"));
    // Subtotals and totals in their colours whatever the row; plain cells plain.
    EXPECT_EQ(g->cellBackground(0, ItemCrossForm::valueGridColumn(3)), QColor(0xFD, 0xF7, 0xC6));
    EXPECT_EQ(g->cellBackground(0, ItemCrossForm::valueGridColumn(11)), QColor(0xE8, 0xFB, 0xFA));
    EXPECT_EQ(g->cellBackground(0, ItemCrossForm::valueGridColumn(1)), QPalette().color(QPalette::Base));
    EXPECT_EQ(g->cellBackground(0, 1), QPalette().color(QPalette::Base));

    // An empty month refuses the run and keeps the rows; so does a month past 12.
    for (const QString &month : {S(""), S("13")}) {
        prompts.clear();
        setRange(S("2024"), S("04"), S("2024"), month);
        click(rewards, "SpeedButton1");
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.last().text, S("请选择月！"));
        EXPECT_EQ(prompts.last().caption, S("提示"));
        EXPECT_EQ(scratchRows(), QStringList{S("E1|240")});
    }
}

// Past 27 items the notice follows the run; a failed click keeps the grid.
TEST_P(ItemCrossWindows, PastTwentySevenItemsANoticeThenAFailedClick)
{
    for (int i = 1; i <= 30; ++i)
        addItem(S("项目%1").arg(i), S("奖励"));
    addReward(S("E1"), S("项目30"), S("奖励"), 5, S("2024-04"));
    show(rewards);
    EXPECT_EQ(valueTitles(rewards).size(), 60);
    EXPECT_EQ(rewards->grid()->columnTitle(64), S("职称"));
    setRange(S("2024"), S("04"), S("2024"), S("04"));
    click(rewards, "SpeedButton1");
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, S("奖惩项目超过27个，以下项目未单独列出，只计入合计：项目28、项目29、项目30"));
    EXPECT_EQ(prompts.last().caption, S("提示"));
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(valueCells(rewards, 0).mid(54), (QStringList{S("5"), S("1"), S("0"), S("0"), S("5"), S("1")}));

    prompts.clear();
    const QStringList before = gridRows(rewards->grid());
    db().exec(S("drop table [奖惩管理]"));
    click(rewards, "SpeedButton1");
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, S("错误"));
    EXPECT_FALSE(prompts.last().text.isEmpty());
    EXPECT_EQ(gridRows(rewards->grid()), before);
    EXPECT_EQ(WaitWindow::openCount(), 0);
}

// The insurance window: current month at every showing, accumulated over the
// dates; a failed showing.
TEST_P(ItemCrossWindows, TheInsuranceWindowCountsItsMonths)
{
    clearShippedKinds(db());
    db().exec(S("insert into [保险类型] ([保险类型]) values ('养老保险')"));
    db().exec(S("insert into [保险管理] ([员工编号],[员工姓名],[所属部门],[保险类型],[保险金额],[个人支付金额],[单位支付金额],[生效时间]) "
                "values ('E1','甲','总公司\\生产部','养老保险',5000,80,160,'2024-01-15')"));
    show(insurance);
    EXPECT_EQ(insurance->windowTitle(), S("保险横向统计"));
    EXPECT_TRUE(insurance->currentMonth()->isChecked());
    EXPECT_EQ(insurance->fromDate()->date(), Clock::today());
    EXPECT_EQ(valueTitles(insurance),
              (QStringList{S("养老保险|基数"), S("养老保险|个人支付"), S("养老保险|单位支付"), S("合计|个人支付"), S("合计|单位支付")}));
    click(insurance, "SpeedButton1");
    EXPECT_EQ(valueCells(insurance, 0), (QStringList{S("5000"), S("80"), S("160"), S("80"), S("160")}));
    insurance->accumulated()->setChecked(true);
    insurance->fromDate()->setDate(QDate(2023, 12, 10));
    insurance->toDate()->setDate(QDate(2024, 3, 31));
    click(insurance, "SpeedButton1");
    EXPECT_EQ(valueCells(insurance, 0), (QStringList{S("5000"), S("240"), S("480"), S("240"), S("480")}));
    DataGrid *g = insurance->grid();
    EXPECT_EQ(g->cellBackground(0, ItemCrossForm::valueGridColumn(1)), QColor(0xFD, 0xF7, 0xC6));
    EXPECT_EQ(g->cellBackground(0, ItemCrossForm::valueGridColumn(4)), QColor(0xE8, 0xFB, 0xFA));
    EXPECT_TRUE(prompts.shown().isEmpty());

    // A showing that cannot read the types says so and keeps the grid.
    db().exec(S("drop table [保险类型]"));
    show(insurance);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, S("错误"));
    EXPECT_FALSE(prompts.last().text.isEmpty());
    EXPECT_EQ(valueTitles(insurance).size(), 5);
    EXPECT_EQ(valueCells(insurance, 0), (QStringList{S("5000"), S("240"), S("480"), S("240"), S("480")}));
}

// 按部门统计: refused before a run; after one a row per full path under the
// caller's titles, with 合计 and the sums.
TEST_P(ItemCrossWindows, TheDepartmentSummaryShowsTheCallersColumns)
{
    addItem(S("加班"), S("奖励"));
    addReward(S("E1"), S("加班"), S("奖励"), 80, S("2024-04"));
    addReward(S("E2"), S("加班"), S("奖励"), 20, S("2024-04"), S("总公司\\生产部\\一车间"));
    addReward(S("E3"), S("加班"), S("奖励"), 30, S("2024-04"));
    show(rewards);
    rewards->findChild<QToolButton *>(S("SpeedButton2"))->click();
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, S("请先点击【开始统计】！"));
    EXPECT_EQ(prompts.last().caption, S("提示"));
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
    EXPECT_FALSE(summary->isVisible());

    setRange(S("2024"), S("04"), S("2024"), S("04"));
    click(rewards, "SpeedButton1");
    bool shown = false;
    whenRunShown(summary, [&] {
        shown = true;
        DataGrid *g = summary->grid();
        EXPECT_EQ(summary->windowTitle(), S("按部门统计"));
        EXPECT_EQ(g->objectName(), S("DBGridEh2"));
        EXPECT_EQ(gridTitles(g), (QStringList{S("所属部门"), S("奖励|加班|金额"), S("奖励|加班|次数"), S("奖励|合计|金额"),
                                              S("奖励|合计|次数"), S("惩罚|合计|金额"), S("惩罚|合计|次数"), S("总合计|总金额"),
                                              S("总合计|总次数")}));
        EXPECT_EQ(gridRows(g), (QStringList{S("总公司\\生产部|110|2|110|2|0|0|110|2"),
                                            S("总公司\\生产部\\一车间|20|1|20|1|0|0|20|1")}));
        EXPECT_EQ(gridFooter(g), (QStringList{S("合计"), S("130"), S("3"), S("130"), S("3"), S("0"), S("0"), S("130"), S("3")}));
        g->clickTitle(2);
        EXPECT_EQ(g->cellText(0, 1), S("总公司\\生产部\\一车间"));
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
    addItem(S("加班"), S("奖励"));
    addReward(S("E1"), S("加班"), S("奖励"), 80, S("2024-04"));
    addReward(S("E1"), S("加班"), S("奖励"), 20, S("2024-04"), S("总公司\\生产部\\一车间"));
    addReward(S("E1"), S("加班"), S("奖励"), 500, S("2024-04"), S("总公司\\销售部"));
    show(rewards);
    setRange(S("2024"), S("04"), S("2024"), S("04"));
    click(rewards, "SpeedButton1");
    DataGrid *g = rewards->grid();
    ASSERT_EQ(gridRows(g).size(), 2);
    EXPECT_EQ(g->cellText(0, 3), S("总公司\\生产部"));
    EXPECT_EQ(valueCells(rewards, 0), (QStringList{S("80"), S("1"), S("80"), S("1"), S("0"), S("0"), S("80"), S("1")}));
    EXPECT_EQ(g->cellText(1, 3), S("总公司\\生产部\\一车间"));
    EXPECT_EQ(valueCells(rewards, 1), (QStringList{S("20"), S("1"), S("20"), S("1"), S("0"), S("0"), S("20"), S("1")}));
    EXPECT_EQ(g->footerText(1), S("2"));
    EXPECT_EQ(g->footerText(ItemCrossForm::valueGridColumn(1)), S("100"));
    EXPECT_EQ(g->footerText(ItemCrossForm::valueGridColumn(7)), S("100"));
    EXPECT_EQ(summaryRows(rewards),
              (QStringList{S("所属部门|奖励|加班|金额|奖励|加班|次数|奖励|合计|金额|奖励|合计|次数|惩罚|合计|金额|惩罚|合计|次数|总合计|总金额|总合计|总次数"),
                           S("总公司\\生产部|80|1|80|1|0|0|80|1"), S("总公司\\生产部\\一车间|20|1|20|1|0|0|20|1"),
                           S("合计|100|2|100|2|0|0|100|2")}));
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// 按部门统计 summarises only the rows its own window wrote since it was
// opened: before a run, after the other window's run and after a new
// opening it answers "请先点击【开始统计】！".
TEST_P(ItemCrossWindows, TheSummaryAnswersOnlyForTheWindowWhoseRowsTheTableHolds)
{
    clearShippedKinds(db());
    addItem(S("加班"), S("奖励"));
    addReward(S("E1"), S("加班"), S("奖励"), 80, S("2024-04"));
    db().exec(S("insert into [保险类型] ([保险类型]) values ('养老保险')"));
    addInsurance(S("E1"), 5000, 80, 160, S("总公司\\生产部"));
    const QString rewardHead = S("所属部门|奖励|加班|金额|奖励|加班|次数|奖励|合计|金额|奖励|合计|次数|惩罚|合计|金额|惩罚|合计|次数|总合计|总金额|总合计|总次数");
    const QString insuranceHead = S("所属部门|养老保险|基数|养老保险|个人支付|养老保险|单位支付|合计|个人支付|合计|单位支付");
    const auto refused = [&](ItemCrossForm *form) {
        prompts.clear();
        EXPECT_FALSE(summaryOpens(form)) << form->objectName().toStdString();
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.last().text, S("请先点击【开始统计】！"));
        EXPECT_EQ(prompts.last().caption, S("提示"));
        EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
    };
    show(rewards);
    show(insurance);
    refused(rewards);
    refused(insurance);

    setRange(S("2024"), S("04"), S("2024"), S("04"));
    click(rewards, "SpeedButton1");
    EXPECT_EQ(summaryRows(rewards).value(0), rewardHead);
    refused(insurance);

    // The insurance run replaces the reward rows.
    click(insurance, "SpeedButton1");
    refused(rewards);
    EXPECT_EQ(summaryRows(insurance),
              (QStringList{insuranceHead, S("总公司\\生产部|5000|80|160|80|160"), S("合计|5000|80|160|80|160")}));

    // A new opening forgets the run even though the rows are still its own.
    show(insurance);
    refused(insurance);
    click(insurance, "SpeedButton1");
    EXPECT_EQ(summaryRows(insurance).value(0), insuranceHead);
}

// The entries test their right and write no history; the main menu reaches both.
TEST_P(ItemCrossWindows, TheEntriesOpenTheWindows)
{
    registerAffairsPages(*windows);
    const auto history = [this] { return tableRows(db(), S("历史记录"), {S("操作内容")}); };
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
        auto *panel = windows->as<NavigatorPanel>(S::fromLatin1(page));
        ASSERT_NE(panel, nullptr) << page;
        dm.op.*right = false;
        prompts.clear();
        EXPECT_EQ(panel->clickEntry(S("Image10")), OpenOutcome::NoRight) << page;
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.last().text, S("您没有操作此功能的权限！"));
        EXPECT_FALSE(form->isVisible());
        dm.op.*right = true;
        reaches(form, [&, panel = panel] { EXPECT_EQ(panel->clickEntry(S("Image10")), OpenOutcome::Shown); });
    }
    const auto &menu = mainMenuRows();
    for (const auto &[name, form] : {std::pair{"N42", static_cast<ItemCrossForm *>(rewards)},
                                     std::pair{"N44", static_cast<ItemCrossForm *>(insurance)}}) {
        const auto row = std::find_if(menu.cbegin(), menu.cend(),
                                      [name = name](const MenuRow &r) { return S::fromLatin1(r.name) == S::fromLatin1(name); });
        ASSERT_NE(row, menu.cend()) << name;
        reaches(form, [&] { runMenuRow(windows->context(), *row); });
    }
    EXPECT_TRUE(history().isEmpty());
}

} // namespace
