// 工资汇总统计, 平均工资统计 and 工资项目统计 driven through their widgets on both
// engines: the range checks, the set, item and type checks, the grid with
// its money format, 人数 and footer, the field picker, names no SQL text
// could carry, a refused statement, the print titles, the page change, and
// the entries of the salary page and the main menu.
#include "rangeinput.h"
#include "support/gridtexts.h"
#include "salarystats_fixture.h"

#include "frame/dialogs/dialogtest.h"
#include "support/previewcapture.h"
#include "support/tablerows.h"

#include "frame/shell/mainmenu.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "salary/navigators.h"
#include "stats/fieldpicker.h"
#include "stats/monthrange.h"
#include "stats/salarystats.h"
#include "stats/statwindows.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Both statistics windows and the field picker come from one registry built on the test's data
// module. The helpers drive them through their real combo boxes, tabs and buttons, then read the
// grid back as lines of text joined by bars.
class SalaryStatWindows : public SalaryStatData {
protected:
    void prepare() override
    {
        SalaryStatData::prepare();
        windows = std::make_unique<WindowRegistry>(dm);
        registerStatWindows(*windows);
        registerSalaryPages(*windows);
        gz = windows->as<TfrmFenxiGz>(u"TfrmFenxiGz"_s);
        xm = windows->as<TfrmfenxiGzXm>(u"TfrmfenxiGzXm"_s);
        picker = windows->as<TfrmfenxiJczdy>(u"TfrmfenxiJczdy"_s);
        // A failed assertion here leaves prepare early, so TearDown has to cope with null window
        // pointers.
        ASSERT_TRUE(gz && xm && picker);
    }
    void TearDown() override
    {
        // Windows left open by a test that stopped halfway are hidden before they are destroyed.
        for (QWidget *w : {static_cast<QWidget *>(gz), static_cast<QWidget *>(xm)})
            if (w && w->isVisible())
                w->hide();
        // The registry was built on the data module, so it goes before the base class takes that
        // down.
        windows.reset();
        DataModuleTest::TearDown();
    }
    // The window opened as the navigator opens it, with its type.
    void openGz(const QString &type = u"工资汇总"_s)
    {
        // Hiding first makes the next show a real opening, which presets the range and empties the
        // grid even if the window was already up.
        gz->hide();
        gz->setWindowTitle(type + u"统计"_s);
        gz->Label2()->setText(type);
        showActive(gz);
    }
    // A failed assertion returns from this helper alone; the calling test goes on with the old
    // selection.
    static void pick(QComboBox *box, const QString &text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        // Qt emits activated for a user's choice and not for setCurrentIndex, so it is sent by
        // hand. It also fires when the index stays the same, which lets a test pick one entry
        // twice in a row.
        Q_EMIT box->activated(i);
    }
    static void setRange(GroupStatForm *f, const QString &yearFrom, const QString &monthFrom, const QString &yearTo, const QString &monthTo)
    {
        typeMonthRange(f->range(), yearFrom, monthFrom, yearTo, monthTo);
    }
    static void goToPage(GroupStatForm *f, const QString &caption) { openStatPage(f->PageControl1(), caption); }
    static void run(GroupStatForm *f) { child<QToolButton>(f, "SpeedButton1")->click(); }
    static QStringList titles(GroupStatForm *f) { return gridTitles(f->grid()); }
    static QStringList rows(GroupStatForm *f) { return gridRows(f->grid()); }
    static QStringList footer(GroupStatForm *f) { return gridFooter(f->grid()); }
    // The 工资汇总统计 of 生产 over 2024-04..2024-06 on 按编号统计.
    void runSums()
    {
        openGz();
        pick(gz->ComboBox5(), u"生产"_s);
        // The range is filled before the page change, because changing the page can already run
        // the statistics with whatever the boxes hold.
        setRange(gz, u"2024"_s, u"04"_s, u"2024"_s, u"06"_s);
        goToPage(gz, u"按编号统计"_s);
        run(gz);
    }
    void openXm(const QString &item, const QString &type)
    {
        xm->hide();
        showActive(xm);
        // The set comes before the item, since the item list is expected to hold the items of the
        // chosen set.
        pick(xm->ComboBox5(), u"生产"_s);
        pick(xm->ComboBox6(), item);
        pick(xm->ComboBox7(), type);
    }
    // The text has to equal a whole drawn item on some page; a caption that is part of a longer
    // item does not match.
    static bool hasText(const ReportDocument &doc, const QString &text)
    {
        for (const ReportPage &p : doc.pages)
            for (const DrawItem &i : p.items)
                if (i.text == text)
                    return true;
        return false;
    }
    QStringList history() { return tableRows(db(), u"历史记录"_s, {u"操作内容"_s}, u"order by [sid]"_s); }

    // The raw pointers below are obtained from this registry and are not deleted by the fixture,
    // so they must not be used after it is reset.
    std::unique_ptr<WindowRegistry> windows;
    TfrmFenxiGz *gz = nullptr;
    TfrmfenxiGzXm *xm = nullptr;
    TfrmfenxiJczdy *picker = nullptr;
    // Keeps the messages shown, so a test clears it before a step whose prompts it wants to count.
    ScriptedPrompt prompts;
};
KORVAN_ENGINES(SalaryStatWindows);

TEST_P(SalaryStatWindows, TheRangeIsCheckedBoxByBoxAndABadOneKeepsTheResult)
{
    runSums();
    const QStringList before = rows(gz);
    ASSERT_EQ(before.size(), 3);
    const struct {
        int box;
        const char *text;
        const char *message;
    } cases[] = {{0, "", "请选择年！"}, {1, "", "请选择月！"}, {2, "", "请选择年！"}, {3, "", "请选择月！"},
                 {1, "13", "请选择月！"}, {0, "24", "请选择年！"}};
    for (const auto &c : cases) {
        // A fresh valid run in each pass undoes the previous bad box, so one box at a time is
        // wrong and the grid again holds the three rows to be kept.
        runSums();
        // The case numbers follow the order of the boxes: 0 and 2 are the years, 1 and 3 the
        // months, from start to end.
        QComboBox *box = gz->range()->box(static_cast<MonthRange::Box>(c.box));
        box->setCurrentText(QString::fromUtf8(c.text));
        prompts.clear();
        run(gz);
        ASSERT_EQ(prompts.shown().size(), 1) << c.box;
        EXPECT_EQ(prompts.last().text, QString::fromUtf8(c.message)) << c.box;
        EXPECT_EQ(prompts.last().caption, u"提示"_s);
        EXPECT_EQ(prompts.last().icon, Prompt::Icon::Information);
        // focusWidget names the child that would have the focus inside the window, so the check
        // does not depend on the window being active on the desktop.
        EXPECT_EQ(gz->focusWidget(), box) << c.box;
        EXPECT_EQ(rows(gz), before) << c.box;
    }
    // A typed month "3" runs as 2024-03; the range is preset to today at each opening.
    setRange(gz, u"2024"_s, u"3"_s, u"2024"_s, u"4"_s);
    // No rows exist for March, so the result is April alone: E1 with 120.50 and E2 with 100. E3
    // starts in May and is missing.
    run(gz);
    EXPECT_EQ(gz->fromMonth(), u"2024-03"_s);
    EXPECT_EQ(rows(gz), (QStringList{u"E1|￥1,000.00|￥120.50"_s, u"E2|￥1,000.00|￥100.00"_s}));
    openGz();
    EXPECT_EQ(gz->range()->box(MonthRange::Box::YearFrom)->currentText(), u"2024"_s);
    EXPECT_EQ(gz->range()->box(MonthRange::Box::MonthTo)->currentText(), u"06"_s);
    // Opening the window again also drops the earlier result, unlike a failed range check, which
    // keeps it.
    EXPECT_EQ(gz->grid()->recordSet()->recordCount(), 0);
}

TEST_P(SalaryStatWindows, TheSetItemAndTypeAreAskedForFirst)
{
    openGz();
    run(gz);
    EXPECT_EQ(prompts.texts(), QStringList{u"请先选择工资帐套！"_s});
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(gz->focusWidget(), gz->ComboBox5());
    // The two sets of the fixture, 生产 and 其他.
    EXPECT_EQ(gz->ComboBox5()->count(), 2);

    xm->hide();
    showActive(xm);
    const struct {
        const char *set, *item, *type, *message, *focus;
    } cases[] = {{nullptr, nullptr, nullptr, "请先选择工资帐套！", "ComboBox5"},
                 {"生产", nullptr, nullptr, "请选择工资项目！", "ComboBox6"},
                 {"生产", "岗位工资", nullptr, "请选择统计类型！", "ComboBox7"}};
    for (const auto &c : cases) {
        // Reopening clears what the previous case picked; otherwise the case without an item would
        // still find one selected.
        xm->hide();
        showActive(xm);
        if (c.set)
            pick(xm->ComboBox5(), QString::fromUtf8(c.set));
        if (c.item)
            pick(xm->ComboBox6(), QString::fromUtf8(c.item));
        // The type checks come before the range checks.
        setRange(xm, {}, {}, {}, {});
        // The prompts are cleared after the picks, so the list compared next holds what the run
        // alone reported.
        prompts.clear();
        run(xm);
        EXPECT_EQ(prompts.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(prompts.last().caption, u"提示"_s);
        EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(xm->focusWidget(), child<QComboBox>(xm, c.focus)) << c.message;
    }
    EXPECT_EQ(xm->ComboBox6()->count(), 2);
    // 基本工资 has 序号 1 and leads the list although it was inserted second.
    EXPECT_EQ(xm->ComboBox6()->itemText(0), u"基本工资"_s);
}

TEST_P(SalaryStatWindows, SumsAveragesCountsAndTheFooter)
{
    openGz(u"平均工资"_s);
    pick(gz->ComboBox5(), u"生产"_s);
    setRange(gz, u"2024"_s, u"04"_s, u"2024"_s, u"06"_s);
    goToPage(gz, u"按编号统计"_s);
    run(gz);
    EXPECT_EQ(titles(gz), (QStringList{u"员工编号"_s, u"基本工资"_s, u"岗位工资"_s}));
    // E1 averages (120.50 + 80 + 95.25) / 3 = 98.58 over three months, while E2 and E3 are divided
    // by their own two rows.
    EXPECT_EQ(rows(gz), (QStringList{u"E1|￥1,000.00|￥98.58"_s, u"E2|￥1,000.00|￥150.00"_s, u"E3|￥1,000.00|￥50.00"_s}));
    // The footer adds up the averages of the rows, 98.58 + 150 + 50 = 298.58; it is not the
    // average of all seven sheet rows, which would be about 99.39.
    EXPECT_EQ(footer(gz), (QStringList{u"合计"_s, u"￥3,000.00"_s, u"￥298.58"_s}));
    EXPECT_TRUE(gz->grid()->findEnabled());

    runSums();
    EXPECT_EQ(rows(gz).first(), u"E1|￥3,000.00|￥295.75"_s);
    // A title click sorts the result.
    EXPECT_TRUE(gz->grid()->titleSortEnabled());
    // Columns count from 1 here: the third of the three titles is 岗位工资, and the expected order is
    // 100, 295.75, 300.
    gz->grid()->clickTitle(3);
    EXPECT_EQ(rows(gz), (QStringList{u"E3|￥2,000.00|￥100.00"_s, u"E1|￥3,000.00|￥295.75"_s, u"E2|￥2,000.00|￥300.00"_s}));
    EXPECT_EQ(gz->grid()->sortMarker(3), DataGrid::SortMarker::Ascending);

    goToPage(gz, u"按部门统计"_s);
    setRange(gz, u"2024"_s, u"01"_s, u"2024"_s, u"06"_s);
    run(gz);
    EXPECT_EQ(titles(gz), (QStringList{u"所属部门"_s, u"人数"_s, u"基本工资"_s, u"岗位工资"_s}));
    // 人数 counts sheet rows, not people: three employees with 3 + 2 + 2 months give 7.
    EXPECT_EQ(rows(gz), QStringList{u"总公司\\生产部|7|￥7,000.00|￥695.75"_s});
    EXPECT_EQ(footer(gz), (QStringList{u"合计"_s, u"7"_s, u"￥7,000.00"_s, u"￥695.75"_s}));

    // A range that starts after its end: no rows and the footer 合计.
    setRange(gz, u"2024"_s, u"06"_s, u"2024"_s, u"01"_s);
    run(gz);
    EXPECT_EQ(gz->grid()->recordSet()->recordCount(), 0);
    EXPECT_EQ(footer(gz).first(), u"合计"_s);

    // The item statistics widen every fitted column by 35 pixels.
    openXm(u"岗位工资"_s, u"平均统计"_s);
    setRange(xm, u"2024"_s, u"04"_s, u"2024"_s, u"06"_s);
    goToPage(xm, u"按职务统计"_s);
    run(xm);
    EXPECT_EQ(titles(xm), (QStringList{u"职务"_s, u"人数"_s, u"岗位工资"_s}));
    // The average is taken over sheet rows: 车工 has three of E1 and two of E3, so 395.75 / 5 =
    // 79.15 and not the mean of the two employees' averages.
    EXPECT_EQ(rows(xm), (QStringList{u"车工|5|￥79.15"_s, u"钳工|2|￥150.00"_s}));
    // The width is read before fitting again, because autoFitColumns sets the plain fitted width
    // without the extra pixels.
    const int shown = xm->grid()->columnWidth(3);
    xm->grid()->autoFitColumns();
    EXPECT_EQ(shown, xm->grid()->columnWidth(3) + 35);
}

TEST_P(SalaryStatWindows, TheFieldPickerGroupsByThePickedFields)
{
    runSums();
    const QStringList before = rows(gz);
    // 确定 with an empty list stays open; 取消 keeps the previous result.
    bool stillOpen = false;
    // The action is registered before the page change, since the picker opens during that change
    // and goToPage returns after the dialog has closed.
    whenShown(
        picker,
        [&] {
            EXPECT_EQ(picker->ComboBox11()->count(), 8);
            child<QPushButton>(picker, "BitBtn1")->click();
            EXPECT_EQ(prompts.texts(), QStringList{u"请先添加要统计的字段！"_s});
            EXPECT_TRUE(picker->isVisible());
            child<QPushButton>(picker, "BitBtn2")->click();
        },
        &stillOpen);
    goToPage(gz, u"自定义组合统计"_s);
    EXPECT_FALSE(stillOpen);
    // Cancelling leaves isOk false, and the page change then does not replace the rows of the
    // earlier run.
    EXPECT_FALSE(picker->isOk);
    EXPECT_EQ(rows(gz), before);

    // 所属部门 then 职务: grouped and ordered by both, with 人数.
    whenShown(picker, [&] {
        pick(picker->ComboBox11(), u"所属部门"_s);
        pick(picker->ComboBox11(), u"职务"_s);
        // Entries after the first carry their own leading comma, so joining the list gives 所属部门,职务
        // with no separator added.
        EXPECT_EQ(picker->ListBox1()->item(1)->text(), u",职务"_s);
        child<QPushButton>(picker, "BitBtn1")->click();
    });
    run(gz);
    EXPECT_EQ(picker->fieldList(), u"所属部门,职务"_s);
    EXPECT_EQ(picker->firstField(), u"所属部门"_s);
    EXPECT_EQ(titles(gz), (QStringList{u"所属部门"_s, u"职务"_s, u"人数"_s, u"基本工资"_s, u"岗位工资"_s}));
    EXPECT_EQ(rows(gz), (QStringList{u"总公司\\生产部|车工|5|￥5,000.00|￥395.75"_s, u"总公司\\生产部|钳工|2|￥2,000.00|￥300.00"_s}));

    // The same field twice; 删除 empties the list; no field chosen says so.
    whenShown(picker, [&] {
        // The add button is pressed with nothing chosen; the picks of the previous opening are no
        // longer selected.
        child<QToolButton>(picker, "SpeedButton6")->click();
        EXPECT_EQ(prompts.last().text, u"请选择要统计的字段！"_s);
        pick(picker->ComboBox11(), u"职务"_s);
        // Removing the one entry matters for what follows: the next pick is first again and gets
        // no leading comma.
        child<QToolButton>(picker, "SpeedButton7")->click();
        EXPECT_EQ(picker->ListBox1()->count(), 0);
        pick(picker->ComboBox11(), u"员工编号"_s);
        pick(picker->ComboBox11(), u"员工编号"_s);
        child<QPushButton>(picker, "BitBtn1")->click();
    });
    run(gz);
    EXPECT_EQ(picker->fieldList(), u"员工编号,员工编号"_s);
    // Grouping twice by 员工编号 must neither fail nor split the groups, so E1, E2 and E3 still give
    // one row each.
    EXPECT_EQ(rows(gz).size(), 3);

    // Another page reruns with the current range.
    setRange(gz, u"2024"_s, u"05"_s, u"2024"_s, u"05"_s);
    // No run click follows, so the new rows come from the page change itself: May has 80 + 200 +
    // 50 = 330 in three sheet rows.
    goToPage(gz, u"按部门统计"_s);
    EXPECT_EQ(rows(gz), QStringList{u"总公司\\生产部|3|￥3,000.00|￥330.00"_s});
    EXPECT_EQ(gz->fromMonth(), u"2024-05"_s);
}

TEST_P(SalaryStatWindows, NamesOfAnyKindRunAndARefusedStatementKeepsTheRows)
{
    // The apostrophe would end a quoted SQL string early, and the space and apostrophe in the item
    // names would break a bare column alias. Titles and amounts must still come through unchanged.
    const QString set = u"O'Brien组"_s;
    insertSet(set);
    insertItem(set, 1, u"绩效 奖金"_s);
    insertItem(set, 2, u"O'Neil补贴"_s);
    insertSheetRow(set, u"E9"_s, u"2024-05"_s, 12.5, 7, u"车工"_s);
    openGz();
    pick(gz->ComboBox5(), set);
    setRange(gz, u"2024"_s, u"01"_s, u"2024"_s, u"06"_s);
    goToPage(gz, u"按编号统计"_s);
    run(gz);
    EXPECT_EQ(titles(gz), (QStringList{u"员工编号"_s, u"绩效 奖金"_s, u"O'Neil补贴"_s}));
    EXPECT_EQ(rows(gz), QStringList{u"E9|￥12.50|￥7.00"_s});

    // The item's column is gone: the database's message, the rows stay.
    openXm(u"岗位工资"_s, u"汇总统计"_s);
    setRange(xm, u"2024"_s, u"04"_s, u"2024"_s, u"06"_s);
    goToPage(xm, u"按编号统计"_s);
    run(xm);
    const QStringList before = rows(xm);
    ASSERT_EQ(before.size(), 3);
    // The item's number chooses its pay column, so 99 sends the next run to [工资99], which the
    // table lacks. The statement fails in the database, after the form's own checks have passed.
    db().exec(u"update [工资帐套项目] set [序号]=99 where [工资项目]='岗位工资'"_s);
    prompts.clear();
    run(xm);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, u"错误"_s);
    EXPECT_TRUE(prompts.last().text.contains(u"工资99"_s, Qt::CaseInsensitive)) << prompts.last().text.toStdString();
    EXPECT_EQ(rows(xm), before);
    // The print title still describes the rows that stayed in the grid.
    EXPECT_EQ(xm->printTitle(), u"2024-04至2024-06 岗位工资 汇总统计"_s);
}

TEST_P(SalaryStatWindows, PrintsTheTitleOfTheShownResult)
{
    openGz();
    // Nothing to print yet: no preview opens (one that did would be closed here).
    bool previewed = false;
    // The timer is set before the click because a modal preview would block there. Its own event
    // loop would still fire the timer, which notes the preview and closes it.
    QTimer::singleShot(100, [&] {
        if (TfrmYulan *preview = PreviewCall::window(); preview && preview->isVisible()) {
            previewed = true;
            preview->done(QDialog::Rejected);
        }
    });
    child<QToolButton>(gz, "SpeedButton10")->click();
    // Waiting 200 ms lets the 100 ms timer run before its result is read, and before the local
    // flag it captures goes out of scope.
    QTest::qWait(200);
    EXPECT_FALSE(previewed);

    pick(gz->ComboBox5(), u"生产"_s);
    setRange(gz, u"2024"_s, u"01"_s, u"2024"_s, u"06"_s);
    // No page is chosen first, so the run uses the page that is current on opening, where E1's
    // total of 295.75 is expected.
    run(gz);
    const ReportDocument sums = previewOf([&] { child<QToolButton>(gz, "SpeedButton10")->click(); });
    ASSERT_GE(sums.pageCount(), 1);
    EXPECT_TRUE(hasText(sums, u"2024-01至2024-06工资汇总统计"_s));
    EXPECT_TRUE(hasText(sums, u"打印日期：2024-06-15"_s));
    EXPECT_TRUE(hasText(sums, u"￥295.75"_s));

    openXm(u"岗位工资"_s, u"平均统计"_s);
    setRange(xm, u"2024"_s, u"04"_s, u"2024"_s, u"06"_s);
    run(xm);
    // Item, type and range all change after the run, and no new run follows. The printout must
    // describe the rows in the grid, so its title keeps the values of the last run.
    pick(xm->ComboBox6(), u"基本工资"_s);
    pick(xm->ComboBox7(), u"汇总统计"_s);
    setRange(xm, u"2023"_s, u"01"_s, u"2023"_s, u"02"_s);
    const ReportDocument item = previewOf([&] { child<QToolButton>(xm, "SpeedButton10")->click(); });
    EXPECT_TRUE(hasText(item, u"2024-04至2024-06 岗位工资 平均统计"_s));
    // E1's average of 岗位工资, which shows that the rows too are those of the last run.
    EXPECT_TRUE(hasText(item, u"￥98.58"_s));
}

// A member described as data alone: plain sums without the money format,
// wider columns and the report print grid of printed lists.
TEST_P(SalaryStatWindows, AMemberDescribedAsDataPrintsThroughTheReportGrid)
{
    GroupStatMember m;
    m.frame = StatFormConfig{.caption = u"考勤统计"_s, .printHeader = u"考勤统计"_s, .runButton = true};
    m.source = u"工资管理"_s;
    // Each page gives its caption, its grouping fields and whether 人数 is shown; the first page has
    // it, the second does not.
    m.pages = {{u"按职务统计"_s, {u"职务"_s}, true}, {u"按编号统计"_s, {u"员工编号"_s}, false}};
    // The part returned holds a condition with a placeholder, the value bound to it, and the
    // columns to total: 工资2 is summed and titled 岗位工资.
    m.prepare = [] {
        return std::optional<GroupStatMember::Part>(GroupStatMember::Part{
            u"[工资帐套]=?"_s, {u"生产"_s}, {{u"工资2"_s, u"岗位工资"_s, StatAggregate::Kind::Sum}}});
    };
    // Without the money format the amounts appear as plain numbers, 300 instead of ￥300.00.
    m.grid = {.groupingColumns = {u"职务"_s, u"员工编号"_s}, .moneyFormat = false, .extraWidth = 15};
    m.title = [](const QString &from, const QString &to) { return from + u"至"_s + to + u" 考勤汇总"_s; };
    m.print = GroupStatMember::Print::ReportGrid;
    m.titleSort = false;
    // The form lives on the stack and uses the registry's context, so it ends before TearDown
    // resets the registry.
    GroupStatForm form(windows->context(), m);
    showActive(&form);
    EXPECT_EQ(form.PageControl1()->count(), 2);
    EXPECT_FALSE(form.grid()->titleSortEnabled());
    EXPECT_EQ(form.grid()->recordSet()->recordCount(), 0);
    setRange(&form, u"2024"_s, u"01"_s, u"2024"_s, u"06"_s);
    run(&form);
    // The first page is current without being chosen: 车工 sums five rows to 395.75 and 钳工 two rows
    // to 300.
    EXPECT_EQ(rows(&form), (QStringList{u"车工|5|395.75"_s, u"钳工|2|300"_s}));
    EXPECT_EQ(footer(&form), (QStringList{u"合计"_s, u"7"_s, u"695.75"_s}));

    const ReportDocument doc = previewOf([&] { child<QToolButton>(&form, "SpeedButton10")->click(); });
    ASSERT_GE(doc.pageCount(), 1);
    const QList<DrawItem> &items = doc.pages.first().items;
    // The title is searched by its beginning, so text drawn after it in the same item does not
    // matter.
    const auto title = std::find_if(items.cbegin(), items.cend(),
                                    [](const DrawItem &i) { return i.text.startsWith(u"2024-01至2024-06 考勤汇总"_s); });
    // The iterator is dereferenced next, so the test has to stop here if no title was found.
    ASSERT_NE(title, items.cend());
    EXPECT_EQ(title->font.color, QColor(Qt::red));
    EXPECT_TRUE(hasText(doc, u"打印日期：2024-06-15"_s));
    EXPECT_TRUE(hasText(doc, u"395.75"_s));
    form.hide();
}

TEST_P(SalaryStatWindows, TheSalaryEntriesCaptionTheWindowAndWriteNoHistory)
{
    auto *page = windows->as<NavigatorPanel>(u"TfrmSungzMan"_s);
    ASSERT_NE(page, nullptr);
    // With the right withdrawn, the three entries answer NoRight and show the message; the right
    // is given back before the openings below.
    dm.op.rightGzMan = false;
    for (const char *image : {"Image4", "Image6", "Image9"}) {
        prompts.clear();
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(image)), OpenOutcome::NoRight);
        EXPECT_EQ(prompts.texts(), QStringList{u"您没有操作此功能的权限！"_s});
    }
    dm.op.rightGzMan = true;

    QString caption, type;
    // Caption and type are copied while the window is up. Closing it inside the action is what
    // lets clickEntry return.
    whenShown(gz, [&] {
        caption = gz->windowTitle();
        type = gz->Label2()->text();
        gz->close();
    });
    EXPECT_EQ(page->clickEntry(u"Image6"_s), OpenOutcome::Shown);
    EXPECT_EQ(caption, u"平均工资统计"_s);
    EXPECT_EQ(type, u"平均工资"_s);

    // From the main menu: 工资汇总统计 after it sums.
    QStringList shown;
    whenShown(gz, [&] {
        // The window starts without a set even when opened from the menu, so one has to be picked
        // before the run.
        EXPECT_EQ(gz->ComboBox5()->currentIndex(), -1);
        pick(gz->ComboBox5(), u"生产"_s);
        setRange(gz, u"2024"_s, u"04"_s, u"2024"_s, u"06"_s);
        goToPage(gz, u"按编号统计"_s);
        run(gz);
        shown = rows(gz);
        caption = gz->windowTitle();
        type = gz->Label2()->text();
        gz->close();
    });
    const auto &menu = mainMenuRows();
    const auto n151 = std::find_if(menu.cbegin(), menu.cend(), [](const MenuRow &r) { return QString::fromLatin1(r.name) == u"N151"_s; });
    ASSERT_NE(n151, menu.cend());
    runMenuRow(windows->context(), *n151);
    EXPECT_EQ(caption, u"工资汇总统计"_s);
    EXPECT_EQ(type, u"工资汇总"_s);
    // An empty list would make first() invalid, so the test stops before using it.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), u"E1|￥3,000.00|￥295.75"_s);

    // The flag proves that the action ran; if the window never opened, the title check inside it
    // would be skipped unnoticed.
    bool xmShown = false;
    whenShown(xm, [&] {
        xmShown = true;
        EXPECT_EQ(xm->windowTitle(), u"工资项目统计"_s);
        xm->close();
    });
    EXPECT_EQ(page->clickEntry(u"Image9"_s), OpenOutcome::Shown);
    EXPECT_TRUE(xmShown);
    // Neither the refused entries, the openings nor the run from the menu may leave a row in 历史记录.
    EXPECT_TRUE(history().isEmpty());
}

// Each entry that captions the shared window names it in the banner too, in
// any order of the entries.
TEST_P(SalaryStatWindows, EachEntryRenamesTheBannerHeading)
{
    auto *page = windows->as<NavigatorPanel>(u"TfrmSungzMan"_s);
    ASSERT_NE(page, nullptr);
    dm.op.rightGzMan = true;
    // The label is looked up below Panel1, so a label of the same name elsewhere in the window is
    // not taken by mistake.
    auto *heading = gz->findChild<QWidget *>(u"Panel1"_s)->findChild<QLabel *>(u"Image1"_s);
    ASSERT_NE(heading, nullptr);
    // The first entry comes again after the other one, so a caption that is set once and then left
    // alone would be caught in the second or third pass.
    for (const auto &[image, caption] : {std::pair{"Image6", "平均工资统计"}, std::pair{"Image4", "工资汇总统计"},
                                         std::pair{"Image6", "平均工资统计"}}) {
        QString shown, title;
        whenShown(gz, [&] {
            // The banner is read while the window is open, so it shows what the user sees and not
            // a value set on closing.
            shown = heading->text();
            title = gz->windowTitle();
            gz->close();
        });
        EXPECT_EQ(page->clickEntry(QString::fromLatin1(image)), OpenOutcome::Shown) << image;
        EXPECT_EQ(title, QString::fromUtf8(caption));
        EXPECT_EQ(shown, QString::fromUtf8(caption));
        EXPECT_EQ(gz->heading(), QString::fromUtf8(caption));
    }
}

} // namespace
