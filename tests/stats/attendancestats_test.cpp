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

using namespace Qt::StringLiterals;

namespace {

// Items 病假天数 (序号 1) and 加班(小时) (序号 2); sheets of E1 (生产部) in
// 2024-04 and 05, E2 (销售部) in 2024-04 and 06, E3 in 2024-07; 考勤3 holds
// values of no item.
class AttendanceStats : public DataModuleTest {
protected:
    // The items are added as 2 and then 1, so columns in order of insertion instead of 序号 would
    // come out swapped. The windows are registered before they are looked up, and a failed lookup
    // stops the test here.
    void prepare() override
    {
        signInToProduction();
        dm.op.rightKqMan = true;
        addItem(2, u"加班(小时)"_s);
        addItem(1, u"病假天数"_s);
        const struct {
            const char *no, *name, *dep, *month;
            double sick, overtime;
        } sheets[] = {{"E1", "张三", "总公司\\生产部", "2024-04", 1, 2.5},
                      {"E1", "张三", "总公司\\生产部", "2024-05", 0, 4},
                      {"E2", "李四", "总公司\\销售部", "2024-04", 2, 1},
                      {"E2", "李四", "总公司\\销售部", "2024-06", 1, 0.5},
                      {"E3", "王五", "总公司\\生产部", "2024-07", 9, 9}};
        // 考勤1 and 考勤2 take the two figures of the sheet, 考勤3 the constant 77. No item names that
        // column at first, so 77 or a multiple of it turns up only after a test adds a third item.
        for (const auto &s : sheets)
            db().exec(u"insert into [考勤管理] ([员工编号],[员工姓名],[所属部门],[所属月份],[考勤1],[考勤2],[考勤3]) "
                        "values (?,?,?,?,?,?,77)"_s,
                      {QString::fromLatin1(s.no), QString::fromUtf8(s.name), QString::fromUtf8(s.dep), QString::fromLatin1(s.month), s.sick,
                       s.overtime});
        windows = std::make_unique<WindowRegistry>(dm);
        registerStatWindows(*windows);
        registerAttendancePages(*windows);
        form = windows->as<TfrmfenxiKaoqin>(u"TfrmfenxiKaoqin"_s);
        picker = windows->as<TfrmfenxiJczdy>(u"TfrmfenxiJczdy"_s);
        ASSERT_TRUE(form && picker);
    }
    // The form is hidden while its registry still exists, and the registry goes before the base
    // fixture is taken down. The null check covers a prepare that stopped before the form was
    // found.
    void TearDown() override
    {
        if (form && form->isVisible())
            form->hide();
        windows.reset();
        DataModuleTest::TearDown();
    }
    void addItem(int number, const QString &name)
    {
        db().exec(u"insert into [考勤项目] ([序号],[考勤项目],[初始值],[是否显示]) values (?,?,0,?)"_s, {number, name, true});
    }
    // Hidden first, so that each call is a real opening even when the form is already up; the
    // items are read and the grid emptied only then.
    void open()
    {
        form->hide();
        showActive(form);
    }
    void setRange(const QString &yearFrom, const QString &monthFrom, const QString &yearTo, const QString &monthTo)
    {
        typeMonthRange(form->range(), yearFrom, monthFrom, yearTo, monthTo);
    }
    void goToPage(const QString &caption) { openStatPage(form->PageControl1(), caption); }
    QStringList tabs() const
    {
        QStringList out;
        for (int i = 0; i < form->PageControl1()->count(); ++i)
            out << form->PageControl1()->tabText(i);
        return out;
    }
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand to act as a click in the list would.
    static void pick(QComboBox *box, const QString &text)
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
    // Compares whole items after trimming, not parts of them: "6.5" is not found inside "16.5",
    // and a heading has to match from end to end.
    static bool hasText(const ReportDocument &doc, const QString &text)
    {
        for (const ReportPage &p : doc.pages)
            for (const DrawItem &i : p.items)
                if (i.text.trimmed() == text)
                    return true;
        return false;
    }
    QStringList history() { return tableRows(db(), u"历史记录"_s, {u"操作内容"_s}, u"order by [sid]"_s); }

    // Fixed for the whole test, since the print carries the current date.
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
    EXPECT_EQ(form->windowTitle(), u"考勤统计分析"_s);
    EXPECT_FALSE(form->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(tabs(), (QStringList{u"按编号汇总"_s, u"按姓名汇总"_s, u"按部门汇总"_s, u"按月份汇总"_s, u"自定义汇总"_s}));
    EXPECT_EQ(form->result(), nullptr);
    EXPECT_FALSE(form->grid()->titleSortEnabled());
    setRange(u"2024"_s, u"04"_s, u"2024"_s, u"06"_s);
    goToPage(u"按月份汇总"_s);
    EXPECT_EQ(titles(), (QStringList{u"所属月份"_s, u"病假天数"_s, u"加班(小时)"_s}));
    // April adds E1 and E2: 1+2 = 3 and 2.5+1 = 3.5. May and June have one sheet each, and the
    // July sheet of E3 lies outside the range.
    EXPECT_EQ(rows(), (QStringList{u"2024-04|3|3.5"_s, u"2024-05|0|4"_s, u"2024-06|1|0.5"_s}));
    // The footer adds up the rows shown: 3+0+1 = 4 and 3.5+4+0.5 = 8.
    EXPECT_EQ(footer(), (QStringList{u"合计"_s, u"4"_s, u"8"_s}));
    // Every column fitted to its content and 15 pixels wider; no row shaded.
    const QList<int> shown = {form->grid()->columnWidth(1), form->grid()->columnWidth(2), form->grid()->columnWidth(3)};
    form->grid()->autoFitColumns();
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(shown.at(c - 1), form->grid()->columnWidth(c) + 15) << c;
    RecordSetModel *model = form->grid()->model();
    const int month = form->grid()->columnOf(u"所属月份"_s);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(model->data(model->index(r, month), Qt::BackgroundRole).value<QColor>(), QPalette().color(QPalette::Base))
            << r;

    // The items are read at the opening, not at a run.
    addItem(3, u"事假"_s);
    run();
    EXPECT_EQ(titles().size(), 3);
    open();
    // Opening also drops the last result, so the range is set and run anew.
    EXPECT_EQ(form->grid()->recordSet()->recordCount(), 0);
    setRange(u"2024"_s, u"04"_s, u"2024"_s, u"06"_s);
    run();
    EXPECT_EQ(titles(), (QStringList{u"所属月份"_s, u"病假天数"_s, u"加班(小时)"_s, u"事假"_s}));
    // The third item reads 考勤3, and April has two sheets: 77+77 = 154.
    EXPECT_EQ(rows().first(), u"2024-04|3|3.5|154"_s);

    // Without items only the grouping column.
    db().exec(u"delete from [考勤项目]"_s);
    open();
    setRange(u"2024"_s, u"04"_s, u"2024"_s, u"06"_s);
    goToPage(u"按编号汇总"_s);
    run();
    // With no item left there is nothing to sum, yet the run still succeeds and lists each
    // employee with a sheet in the range once.
    EXPECT_EQ(titles(), QStringList{u"员工编号"_s});
    EXPECT_EQ(rows(), (QStringList{u"E1"_s, u"E2"_s}));
}

TEST_P(AttendanceStats, EachPageGroupsByItsColumnAndTheCustomPageByThePickedFields)
{
    open();
    // Reaches to July, so that E3 takes part: 生产部 then has 1+0+9 = 10 and 2.5+4+9 = 15.5.
    setRange(u"2024"_s, u"04"_s, u"2024"_s, u"07"_s);
    run();
    const struct {
        const char *page;
        QStringList rows;
    } cases[] = {
        {"按编号汇总", {u"E1|1|6.5"_s, u"E2|3|1.5"_s, u"E3|9|9"_s}},
        {"按姓名汇总", {u"张三|1|6.5"_s, u"李四|3|1.5"_s, u"王五|9|9"_s}},
        {"按部门汇总", {u"总公司\\生产部|10|15.5"_s, u"总公司\\销售部|3|1.5"_s}},
    };
    for (const auto &c : cases) {
        // A page change runs at once with the range in force.
        if (form->PageControl1()->tabText(form->PageControl1()->currentIndex()) != QString::fromUtf8(c.page))
            goToPage(QString::fromUtf8(c.page));
        // The order of the names is left open, so that page is sorted on both sides before
        // comparing. The other pages must come in the order given.
        QStringList sorted = rows();
        if (QString::fromUtf8(c.page) == u"按姓名汇总"_s)
            std::sort(sorted.begin(), sorted.end());
        QStringList expected = c.rows;
        if (QString::fromUtf8(c.page) == u"按姓名汇总"_s)
            std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected) << c.page;
        EXPECT_EQ(footer().first(), u"合计"_s) << c.page;
    }

    // Armed before the page change, since going to the custom page is what brings up the picker.
    whenShown(picker, [&] {
        QStringList candidates;
        for (int i = 0; i < picker->ComboBox11()->count(); ++i)
            candidates << picker->ComboBox11()->itemText(i);
        // Only the grouping columns are offered; the attendance items are not among them.
        EXPECT_EQ(candidates, (QStringList{u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"所属月份"_s}));
        // The department is picked before the name, against the order of the list, and the columns
        // must follow the picks.
        pick(picker->ComboBox11(), u"所属部门"_s);
        pick(picker->ComboBox11(), u"员工姓名"_s);
        child<QPushButton>(picker, "BitBtn1")->click();
    });
    goToPage(u"自定义汇总"_s);
    EXPECT_EQ(titles(), (QStringList{u"所属部门"_s, u"员工姓名"_s, u"病假天数"_s, u"加班(小时)"_s}));
    QStringList picked = rows();
    std::sort(picked.begin(), picked.end());
    QStringList expected = {u"总公司\\生产部|张三|1|6.5"_s, u"总公司\\生产部|王五|9|9"_s, u"总公司\\销售部|李四|3|1.5"_s};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(picked, expected);
    // 合计 stands under the first grouping column, the second stays blank, and the sums are 1+9+3 =
    // 13 and 6.5+9+1.5 = 17.
    EXPECT_EQ(footer(), (QStringList{u"合计"_s, QString(), u"13"_s, u"17"_s}));

    // Cancelled: the grid keeps the last result.
    whenShown(picker, [&] { child<QPushButton>(picker, "BitBtn2")->click(); });
    run();
    EXPECT_EQ(rows().size(), 3);
    EXPECT_EQ(titles().size(), 4);
}

TEST_P(AttendanceStats, ABadRangeSaysWhichBoxAndKeepsTheResult)
{
    open();
    setRange(u"2024"_s, u"04"_s, u"2024"_s, u"06"_s);
    run();
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 2);
    // Boxes 0 and 2 are the years, 1 and 3 the months. The texts cover an empty box, a lone space,
    // a year of two digits, a year in Chinese numerals, and months just outside 1 to 12.
    const struct {
        int box;
        const char *text;
        const char *message;
    } cases[] = {{0, "", "请选择年！"}, {1, " ", "请选择月！"}, {0, "24", "请选择年！"},
                 {2, "二〇二四", "请选择年！"}, {3, "13", "请选择月！"}, {1, "0", "请选择月！"}};
    for (const auto &c : cases) {
        // Puts all four boxes right again, so that only the box of this case is wrong and the
        // message and focus can be tied to it.
        setRange(u"2024"_s, u"04"_s, u"2024"_s, u"06"_s);
        QComboBox *box = form->range()->box(static_cast<MonthRange::Box>(c.box));
        box->setCurrentText(QString::fromUtf8(c.text));
        prompts.clear();
        run();
        ASSERT_EQ(prompts.shown().size(), 1) << c.box << c.text;
        EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.message)) << c.box << c.text;
        EXPECT_EQ(prompts.last().caption, u"提示"_s);
        EXPECT_EQ(prompts.last().icon, Prompt::Icon::Information);
        EXPECT_EQ(form->focusWidget(), box) << c.box;
        EXPECT_EQ(rows(), before) << c.box << c.text;
    }
    // A typed "4" runs as 2024-04.
    setRange(u"2024"_s, u"4"_s, u"2024"_s, u"4"_s);
    run();
    EXPECT_EQ(form->fromMonth(), u"2024-04"_s);
    EXPECT_EQ(rows(), (QStringList{u"E1|1|2.5"_s, u"E2|2|1"_s}));

    // A run the database refuses shows its message; the last result stays.
    db().exec(u"drop table [考勤管理]"_s);
    prompts.clear();
    run();
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, u"错误"_s);
    // Only the table's name is looked for, because the rest of the wording is the database's own.
    EXPECT_TRUE(prompts.last().text.contains(u"考勤管理"_s)) << prompts.last().text.toStdString();
    EXPECT_EQ(rows(), (QStringList{u"E1|1|2.5"_s, u"E2|2|1"_s}));
}

// A single quote, an SQL keyword and double quotes would each break a statement that used the item
// name as a bare column alias. They have to reach the titles unchanged while the sums stay right:
// E1 has two sheets, so 154, and E2 one, so 77.
TEST_P(AttendanceStats, ItemNamesOfAnyKindCaptionTheirColumns)
{
    db().exec(u"delete from [考勤项目]"_s);
    addItem(1, u"O'Neil 迟到"_s);
    addItem(2, u"select"_s);
    addItem(3, u"Sum\"次数\""_s);
    open();
    setRange(u"2024"_s, u"04"_s, u"2024"_s, u"05"_s);
    run();
    EXPECT_EQ(titles(), (QStringList{u"员工编号"_s, u"O'Neil 迟到"_s, u"select"_s, u"Sum\"次数\""_s}));
    EXPECT_EQ(rows(), (QStringList{u"E1|1|6.5|154"_s, u"E2|2|1|77"_s}));
}

TEST_P(AttendanceStats, PrintsTheRangeOfTheLastRunAlsoWithoutAResult)
{
    open();
    const ReportDocument empty = previewOf([&] { child<QToolButton>(form, "SpeedButton10")->click(); });
    ASSERT_GE(empty.pageCount(), 1);
    // Nothing has run yet, so both months are blank and only the 至 between them is left.
    EXPECT_TRUE(hasText(empty, u"至 考勤汇总"_s));
    EXPECT_TRUE(hasText(empty, u"打印日期：2024-06-15"_s));

    setRange(u"2024"_s, u"04"_s, u"2024"_s, u"06"_s);
    // The page change itself runs the query, which makes April to June the range of the last run.
    goToPage(u"按部门汇总"_s);
    // Typed but not run. The print must still head the rows with the range they were summed over,
    // not with what the boxes now say.
    setRange(u"2023"_s, u"01"_s, u"2023"_s, u"02"_s);
    const ReportDocument shown = previewOf([&] { child<QToolButton>(form, "SpeedButton10")->click(); });
    EXPECT_TRUE(hasText(shown, u"2024-04至2024-06 考勤汇总"_s));
    EXPECT_TRUE(hasText(shown, u"总公司\\销售部"_s));
    // The overtime of 生产部, 2.5+4; E3 is out of the range.
    EXPECT_TRUE(hasText(shown, u"6.5"_s));

    // Opened again the grid is empty and the print keeps the last range.
    open();
    const ReportDocument again = previewOf([&] { child<QToolButton>(form, "SpeedButton10")->click(); });
    EXPECT_TRUE(hasText(again, u"2024-04至2024-06 考勤汇总"_s));
    // The heading keeps the old range although the rows are gone, so the range outlives the result
    // it belonged to.
    EXPECT_FALSE(hasText(again, u"总公司\\销售部"_s));
}

TEST_P(AttendanceStats, TheAttendancePageAndTheMainMenuOpenItWithTheRight)
{
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunKq"_s);
    ASSERT_NE(page, nullptr);
    // The right is taken away first, to see that the entry is refused with a message, and then
    // given back for the openings below.
    dm.op.rightKqMan = false;
    prompts.clear();
    EXPECT_EQ(page->clickEntry(u"Image6"_s), OpenOutcome::NoRight);
    EXPECT_EQ(prompts.texts(), QStringList{u"您没有操作此功能的权限！"_s});
    dm.op.rightKqMan = true;

    QStringList shown;
    // The run happens inside the opening that clickEntry starts below; the rows are kept in a
    // local because the form is closed again before they are compared.
    whenShown(form, [&] {
        setRange(u"2024"_s, u"04"_s, u"2024"_s, u"06"_s);
        run();
        shown = rows();
        form->close();
    });
    EXPECT_EQ(page->clickEntry(u"Image6"_s), OpenOutcome::Shown);
    EXPECT_EQ(shown, (QStringList{u"E1|1|6.5"_s, u"E2|3|1.5"_s}));

    const auto &menu = mainMenuRows();
    const auto n146 = std::find_if(menu.cbegin(), menu.cend(), [](const MenuRow &r) { return QString::fromLatin1(r.name) == u"N146"_s; });
    // Has to stop the test when the row is not in the menu, since the iterator is dereferenced
    // below.
    ASSERT_NE(n146, menu.cend());
    QString caption;
    whenShown(form, [&] {
        caption = form->windowTitle();
        form->close();
    });
    runMenuRow(windows->context(), *n146);
    EXPECT_EQ(caption, u"考勤统计分析"_s);
    // Neither the refused click nor the two openings with their run leave an entry in 历史记录.
    EXPECT_TRUE(history().isEmpty());
}

} // namespace
