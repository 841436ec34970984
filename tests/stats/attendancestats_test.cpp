// 考勤统计分析 TfrmfenxiKaoqin driven through its widgets on both engines: the
// items read at every opening, the five pages and the field picker, plain
// sums without 人数, the range checks, item names no SQL text could carry,
// the print with and without a result, and the attendance page's entry and
// the main menu.
#include "rangeinput.h"
#include "support/gridtexts.h"

#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "support/previewcapture.h"
#include "support/tablerows.h"

#include "attendance/navigator.h"
#include "frame/shell/mainmenu.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/recordsetmodel.h"
#include "platform/ui/scriptedprompt.h"
#include "stats/attendancestats.h"
#include "stats/fieldpicker.h"
#include "stats/monthrange.h"
#include "stats/statwindows.h"

#include <QComboBox>
#include <QDateTime>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using S = QString;

// Items 病假天数 (序号 1) and 加班(小时) (序号 2); sheets of E1 (生产部) in
// 2024-04 and 05, E2 (销售部) in 2024-04 and 06, E3 in 2024-07; 考勤3 holds
// values of no item.
class AttendanceStats : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        dm.op.rightKqMan = true;
        addItem(2, S("加班(小时)"));
        addItem(1, S("病假天数"));
        const struct {
            const char *no, *name, *dep, *month;
            double sick, overtime;
        } sheets[] = {{"E1", "张三", "总公司\\生产部", "2024-04", 1, 2.5},
                      {"E1", "张三", "总公司\\生产部", "2024-05", 0, 4},
                      {"E2", "李四", "总公司\\销售部", "2024-04", 2, 1},
                      {"E2", "李四", "总公司\\销售部", "2024-06", 1, 0.5},
                      {"E3", "王五", "总公司\\生产部", "2024-07", 9, 9}};
        for (const auto &s : sheets)
            db().exec(S("insert into [考勤管理] ([员工编号],[员工姓名],[所属部门],[所属月份],[考勤1],[考勤2],[考勤3]) "
                        "values (?,?,?,?,?,?,77)"),
                      {S::fromLatin1(s.no), S::fromUtf8(s.name), S::fromUtf8(s.dep), S::fromLatin1(s.month), s.sick,
                       s.overtime});
        windows = std::make_unique<WindowRegistry>(dm);
        registerStatWindows(*windows);
        registerAttendancePages(*windows);
        form = windows->as<TfrmfenxiKaoqin>(S("TfrmfenxiKaoqin"));
        picker = windows->as<TfrmfenxiJczdy>(S("TfrmfenxiJczdy"));
        ASSERT_TRUE(form && picker);
    }
    void TearDown() override
    {
        if (form && form->isVisible())
            form->hide();
        windows.reset();
        DataModuleTest::TearDown();
    }
    void addItem(int number, const S &name)
    {
        db().exec(S("insert into [考勤项目] ([序号],[考勤项目],[初始值],[是否显示]) values (?,?,0,?)"), {number, name, true});
    }
    void open()
    {
        form->hide();
        showActive(form);
    }
    void setRange(const S &yearFrom, const S &monthFrom, const S &yearTo, const S &monthTo)
    {
        typeMonthRange(form->range(), yearFrom, monthFrom, yearTo, monthTo);
    }
    void goToPage(const S &caption) { openStatPage(form->PageControl1(), caption); }
    QStringList tabs() const
    {
        QStringList out;
        for (int i = 0; i < form->PageControl1()->count(); ++i)
            out << form->PageControl1()->tabText(i);
        return out;
    }
    static void pick(QComboBox *box, const S &text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        Q_EMIT box->activated(i);
    }
    void run() { child<QToolButton>(form, "SpeedButton1")->click(); }
    QStringList titles() const { return gridTitles(form->grid()); }
    QStringList rows() const { return gridRows(form->grid()); }
    QStringList footer() const { return gridFooter(form->grid()); }
    static bool hasText(const ReportDocument &doc, const S &text)
    {
        for (const ReportPage &p : doc.pages)
            for (const DrawItem &i : p.items)
                if (i.text.trimmed() == text)
                    return true;
        return false;
    }
    QStringList history() { return tableRows(db(), S("历史记录"), {S("操作内容")}, S("order by [sid]")); }

    FixedClock clock{QDateTime(QDate(2024, 6, 15), QTime(9, 0))};
    std::unique_ptr<WindowRegistry> windows;
    TfrmfenxiKaoqin *form = nullptr;
    TfrmfenxiJczdy *picker = nullptr;
    ScriptedPrompt prompts;
};
KORVAN_ENGINES(AttendanceStats);

TEST_P(AttendanceStats, MonthsSumEveryItemPlainWithoutCount)
{
    open();
    EXPECT_EQ(form->windowTitle(), S("考勤统计分析"));
    EXPECT_FALSE(form->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(tabs(), (QStringList{S("按编号汇总"), S("按姓名汇总"), S("按部门汇总"), S("按月份汇总"), S("自定义汇总")}));
    EXPECT_EQ(form->result(), nullptr);
    EXPECT_FALSE(form->grid()->titleSortEnabled());
    setRange(S("2024"), S("04"), S("2024"), S("06"));
    goToPage(S("按月份汇总"));
    EXPECT_EQ(titles(), (QStringList{S("所属月份"), S("病假天数"), S("加班(小时)")}));
    EXPECT_EQ(rows(), (QStringList{S("2024-04|3|3.5"), S("2024-05|0|4"), S("2024-06|1|0.5")}));
    EXPECT_EQ(footer(), (QStringList{S("合计"), S("4"), S("8")}));
    // Every column fitted to its content and 15 pixels wider; no row shaded.
    const QList<int> shown = {form->grid()->columnWidth(1), form->grid()->columnWidth(2), form->grid()->columnWidth(3)};
    form->grid()->autoFitColumns();
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(shown.at(c - 1), form->grid()->columnWidth(c) + 15) << c;
    RecordSetModel *model = form->grid()->model();
    const int month = form->grid()->columnOf(S("所属月份"));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(model->data(model->index(r, month), Qt::BackgroundRole).value<QColor>(), QPalette().color(QPalette::Base))
            << r;

    // The items are read at the opening, not at a run.
    addItem(3, S("事假"));
    run();
    EXPECT_EQ(titles().size(), 3);
    open();
    EXPECT_EQ(form->grid()->recordSet()->recordCount(), 0);
    setRange(S("2024"), S("04"), S("2024"), S("06"));
    run();
    EXPECT_EQ(titles(), (QStringList{S("所属月份"), S("病假天数"), S("加班(小时)"), S("事假")}));
    EXPECT_EQ(rows().first(), S("2024-04|3|3.5|154"));

    // Without items only the grouping column.
    db().exec(S("delete from [考勤项目]"));
    open();
    setRange(S("2024"), S("04"), S("2024"), S("06"));
    goToPage(S("按编号汇总"));
    run();
    EXPECT_EQ(titles(), QStringList{S("员工编号")});
    EXPECT_EQ(rows(), (QStringList{S("E1"), S("E2")}));
}

TEST_P(AttendanceStats, EachPageGroupsByItsColumnAndTheCustomPageByThePickedFields)
{
    open();
    setRange(S("2024"), S("04"), S("2024"), S("07"));
    run();
    const struct {
        const char *page;
        QStringList rows;
    } cases[] = {
        {"按编号汇总", {S("E1|1|6.5"), S("E2|3|1.5"), S("E3|9|9")}},
        {"按姓名汇总", {S("张三|1|6.5"), S("李四|3|1.5"), S("王五|9|9")}},
        {"按部门汇总", {S("总公司\\生产部|10|15.5"), S("总公司\\销售部|3|1.5")}},
    };
    for (const auto &c : cases) {
        // A page change runs at once with the range in force.
        if (form->PageControl1()->tabText(form->PageControl1()->currentIndex()) != S::fromUtf8(c.page))
            goToPage(S::fromUtf8(c.page));
        QStringList sorted = rows();
        if (S::fromUtf8(c.page) == S("按姓名汇总"))
            std::sort(sorted.begin(), sorted.end());
        QStringList expected = c.rows;
        if (S::fromUtf8(c.page) == S("按姓名汇总"))
            std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected) << c.page;
        EXPECT_EQ(footer().first(), S("合计")) << c.page;
    }

    whenShown(picker, [&] {
        QStringList candidates;
        for (int i = 0; i < picker->ComboBox11()->count(); ++i)
            candidates << picker->ComboBox11()->itemText(i);
        EXPECT_EQ(candidates, (QStringList{S("员工编号"), S("员工姓名"), S("所属部门"), S("所属月份")}));
        pick(picker->ComboBox11(), S("所属部门"));
        pick(picker->ComboBox11(), S("员工姓名"));
        child<QPushButton>(picker, "BitBtn1")->click();
    });
    goToPage(S("自定义汇总"));
    EXPECT_EQ(titles(), (QStringList{S("所属部门"), S("员工姓名"), S("病假天数"), S("加班(小时)")}));
    QStringList picked = rows();
    std::sort(picked.begin(), picked.end());
    QStringList expected = {S("总公司\\生产部|张三|1|6.5"), S("总公司\\生产部|王五|9|9"), S("总公司\\销售部|李四|3|1.5")};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(picked, expected);
    EXPECT_EQ(footer(), (QStringList{S("合计"), S(""), S("13"), S("17")}));

    // Cancelled: the grid keeps the last result.
    whenShown(picker, [&] { child<QPushButton>(picker, "BitBtn2")->click(); });
    run();
    EXPECT_EQ(rows().size(), 3);
    EXPECT_EQ(titles().size(), 4);
}

TEST_P(AttendanceStats, ABadRangeSaysWhichBoxAndKeepsTheResult)
{
    open();
    setRange(S("2024"), S("04"), S("2024"), S("06"));
    run();
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 2);
    const struct {
        int box;
        const char *text;
        const char *message;
    } cases[] = {{0, "", "请选择年！"}, {1, " ", "请选择月！"}, {0, "24", "请选择年！"},
                 {2, "二〇二四", "请选择年！"}, {3, "13", "请选择月！"}, {1, "0", "请选择月！"}};
    for (const auto &c : cases) {
        setRange(S("2024"), S("04"), S("2024"), S("06"));
        QComboBox *box = form->range()->box(static_cast<MonthRange::Box>(c.box));
        box->setCurrentText(S::fromUtf8(c.text));
        prompts.clear();
        run();
        ASSERT_EQ(prompts.shown().size(), 1) << c.box << c.text;
        EXPECT_EQ(prompts.last().text, S::fromUtf8(c.message)) << c.box << c.text;
        EXPECT_EQ(prompts.last().caption, S("提示"));
        EXPECT_EQ(prompts.last().icon, Prompt::Icon::Information);
        EXPECT_EQ(form->focusWidget(), box) << c.box;
        EXPECT_EQ(rows(), before) << c.box << c.text;
    }
    // A typed "4" runs as 2024-04.
    setRange(S("2024"), S("4"), S("2024"), S("4"));
    run();
    EXPECT_EQ(form->fromMonth(), S("2024-04"));
    EXPECT_EQ(rows(), (QStringList{S("E1|1|2.5"), S("E2|2|1")}));

    // A run the database refuses shows its message; the last result stays.
    db().exec(S("drop table [考勤管理]"));
    prompts.clear();
    run();
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, S("错误"));
    EXPECT_TRUE(prompts.last().text.contains(S("考勤管理"))) << prompts.last().text.toStdString();
    EXPECT_EQ(rows(), (QStringList{S("E1|1|2.5"), S("E2|2|1")}));
}

TEST_P(AttendanceStats, ItemNamesOfAnyKindCaptionTheirColumns)
{
    db().exec(S("delete from [考勤项目]"));
    addItem(1, S("O'Neil 迟到"));
    addItem(2, S("select"));
    addItem(3, S("Sum\"次数\""));
    open();
    setRange(S("2024"), S("04"), S("2024"), S("05"));
    run();
    EXPECT_EQ(titles(), (QStringList{S("员工编号"), S("O'Neil 迟到"), S("select"), S("Sum\"次数\"")}));
    EXPECT_EQ(rows(), (QStringList{S("E1|1|6.5|154"), S("E2|2|1|77")}));
}

TEST_P(AttendanceStats, PrintsTheRangeOfTheLastRunAlsoWithoutAResult)
{
    open();
    const ReportDocument empty = previewOf([&] { child<QToolButton>(form, "SpeedButton10")->click(); });
    ASSERT_GE(empty.pageCount(), 1);
    EXPECT_TRUE(hasText(empty, S("至 考勤汇总")));
    EXPECT_TRUE(hasText(empty, S("打印日期：2024-06-15")));

    setRange(S("2024"), S("04"), S("2024"), S("06"));
    goToPage(S("按部门汇总"));
    setRange(S("2023"), S("01"), S("2023"), S("02"));
    const ReportDocument shown = previewOf([&] { child<QToolButton>(form, "SpeedButton10")->click(); });
    EXPECT_TRUE(hasText(shown, S("2024-04至2024-06 考勤汇总")));
    EXPECT_TRUE(hasText(shown, S("总公司\\销售部")));
    EXPECT_TRUE(hasText(shown, S("6.5")));

    // Opened again the grid is empty and the print keeps the last range.
    open();
    const ReportDocument again = previewOf([&] { child<QToolButton>(form, "SpeedButton10")->click(); });
    EXPECT_TRUE(hasText(again, S("2024-04至2024-06 考勤汇总")));
    EXPECT_FALSE(hasText(again, S("总公司\\销售部")));
}

TEST_P(AttendanceStats, TheAttendancePageAndTheMainMenuOpenItWithTheRight)
{
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunKq"));
    ASSERT_NE(page, nullptr);
    dm.op.rightKqMan = false;
    prompts.clear();
    EXPECT_EQ(page->clickEntry(S("Image6")), OpenOutcome::NoRight);
    EXPECT_EQ(prompts.texts(), QStringList{S("您没有操作此功能的权限！")});
    dm.op.rightKqMan = true;

    QStringList shown;
    whenShown(form, [&] {
        setRange(S("2024"), S("04"), S("2024"), S("06"));
        run();
        shown = rows();
        form->close();
    });
    EXPECT_EQ(page->clickEntry(S("Image6")), OpenOutcome::Shown);
    EXPECT_EQ(shown, (QStringList{S("E1|1|6.5"), S("E2|3|1.5")}));

    const auto &menu = mainMenuRows();
    const auto n146 = std::find_if(menu.cbegin(), menu.cend(), [](const MenuRow &r) { return S::fromLatin1(r.name) == S("N146"); });
    ASSERT_NE(n146, menu.cend());
    S caption;
    whenShown(form, [&] {
        caption = form->windowTitle();
        form->close();
    });
    runMenuRow(windows->context(), *n146);
    EXPECT_EQ(caption, S("考勤统计分析"));
    EXPECT_TRUE(history().isEmpty());
}

} // namespace
