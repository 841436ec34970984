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

namespace {

using S = QString;

class SalaryStatWindows : public SalaryStatData {
protected:
    void prepare() override
    {
        SalaryStatData::prepare();
        windows = std::make_unique<WindowRegistry>(dm);
        registerStatWindows(*windows);
        registerSalaryPages(*windows);
        gz = windows->as<TfrmFenxiGz>(S("TfrmFenxiGz"));
        xm = windows->as<TfrmfenxiGzXm>(S("TfrmfenxiGzXm"));
        picker = windows->as<TfrmfenxiJczdy>(S("TfrmfenxiJczdy"));
        ASSERT_TRUE(gz && xm && picker);
    }
    void TearDown() override
    {
        for (QWidget *w : {static_cast<QWidget *>(gz), static_cast<QWidget *>(xm)})
            if (w && w->isVisible())
                w->hide();
        windows.reset();
        DataModuleTest::TearDown();
    }
    // The window opened as the navigator opens it, with its type.
    void openGz(const S &type = S("工资汇总"))
    {
        gz->hide();
        gz->setWindowTitle(type + S("统计"));
        gz->Label2()->setText(type);
        showActive(gz);
    }
    static void pick(QComboBox *box, const S &text)
    {
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        Q_EMIT box->activated(i);
    }
    static void setRange(GroupStatForm *f, const S &yearFrom, const S &monthFrom, const S &yearTo, const S &monthTo)
    {
        typeMonthRange(f->range(), yearFrom, monthFrom, yearTo, monthTo);
    }
    static void goToPage(GroupStatForm *f, const S &caption) { openStatPage(f->PageControl1(), caption); }
    static void run(GroupStatForm *f) { child<QToolButton>(f, "SpeedButton1")->click(); }
    static QStringList titles(GroupStatForm *f) { return gridTitles(f->grid()); }
    static QStringList rows(GroupStatForm *f) { return gridRows(f->grid()); }
    static QStringList footer(GroupStatForm *f) { return gridFooter(f->grid()); }
    // The 工资汇总统计 of 生产 over 2024-04..2024-06 on 按编号统计.
    void runSums()
    {
        openGz();
        pick(gz->ComboBox5(), S("生产"));
        setRange(gz, S("2024"), S("04"), S("2024"), S("06"));
        goToPage(gz, S("按编号统计"));
        run(gz);
    }
    void openXm(const S &item, const S &type)
    {
        xm->hide();
        showActive(xm);
        pick(xm->ComboBox5(), S("生产"));
        pick(xm->ComboBox6(), item);
        pick(xm->ComboBox7(), type);
    }
    static bool hasText(const ReportDocument &doc, const S &text)
    {
        for (const ReportPage &p : doc.pages)
            for (const DrawItem &i : p.items)
                if (i.text == text)
                    return true;
        return false;
    }
    QStringList history() { return tableRows(db(), S("历史记录"), {S("操作内容")}, S("order by [sid]")); }

    std::unique_ptr<WindowRegistry> windows;
    TfrmFenxiGz *gz = nullptr;
    TfrmfenxiGzXm *xm = nullptr;
    TfrmfenxiJczdy *picker = nullptr;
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
        runSums();
        QComboBox *box = gz->range()->box(static_cast<MonthRange::Box>(c.box));
        box->setCurrentText(S::fromUtf8(c.text));
        prompts.clear();
        run(gz);
        ASSERT_EQ(prompts.shown().size(), 1) << c.box;
        EXPECT_EQ(prompts.last().text, S::fromUtf8(c.message)) << c.box;
        EXPECT_EQ(prompts.last().caption, S("提示"));
        EXPECT_EQ(prompts.last().icon, Prompt::Icon::Information);
        EXPECT_EQ(gz->focusWidget(), box) << c.box;
        EXPECT_EQ(rows(gz), before) << c.box;
    }
    // A typed month "3" runs as 2024-03; the range is preset to today at each opening.
    setRange(gz, S("2024"), S("3"), S("2024"), S("4"));
    run(gz);
    EXPECT_EQ(gz->fromMonth(), S("2024-03"));
    EXPECT_EQ(rows(gz), (QStringList{S("E1|￥1,000.00|￥120.50"), S("E2|￥1,000.00|￥100.00")}));
    openGz();
    EXPECT_EQ(gz->range()->box(MonthRange::Box::YearFrom)->currentText(), S("2024"));
    EXPECT_EQ(gz->range()->box(MonthRange::Box::MonthTo)->currentText(), S("06"));
    EXPECT_EQ(gz->grid()->recordSet()->recordCount(), 0);
}

TEST_P(SalaryStatWindows, TheSetItemAndTypeAreAskedForFirst)
{
    openGz();
    run(gz);
    EXPECT_EQ(prompts.texts(), QStringList{S("请先选择工资帐套！")});
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(gz->focusWidget(), gz->ComboBox5());
    EXPECT_EQ(gz->ComboBox5()->count(), 2);

    xm->hide();
    showActive(xm);
    const struct {
        const char *set, *item, *type, *message, *focus;
    } cases[] = {{nullptr, nullptr, nullptr, "请先选择工资帐套！", "ComboBox5"},
                 {"生产", nullptr, nullptr, "请选择工资项目！", "ComboBox6"},
                 {"生产", "岗位工资", nullptr, "请选择统计类型！", "ComboBox7"}};
    for (const auto &c : cases) {
        xm->hide();
        showActive(xm);
        if (c.set)
            pick(xm->ComboBox5(), S::fromUtf8(c.set));
        if (c.item)
            pick(xm->ComboBox6(), S::fromUtf8(c.item));
        // The type checks come before the range checks.
        setRange(xm, {}, {}, {}, {});
        prompts.clear();
        run(xm);
        EXPECT_EQ(prompts.texts(), QStringList{S::fromUtf8(c.message)});
        EXPECT_EQ(prompts.last().caption, S("提示"));
        EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
        EXPECT_EQ(xm->focusWidget(), child<QComboBox>(xm, c.focus)) << c.message;
    }
    EXPECT_EQ(xm->ComboBox6()->count(), 2);
    EXPECT_EQ(xm->ComboBox6()->itemText(0), S("基本工资"));
}

TEST_P(SalaryStatWindows, SumsAveragesCountsAndTheFooter)
{
    openGz(S("平均工资"));
    pick(gz->ComboBox5(), S("生产"));
    setRange(gz, S("2024"), S("04"), S("2024"), S("06"));
    goToPage(gz, S("按编号统计"));
    run(gz);
    EXPECT_EQ(titles(gz), (QStringList{S("员工编号"), S("基本工资"), S("岗位工资")}));
    EXPECT_EQ(rows(gz), (QStringList{S("E1|￥1,000.00|￥98.58"), S("E2|￥1,000.00|￥150.00"), S("E3|￥1,000.00|￥50.00")}));
    EXPECT_EQ(footer(gz), (QStringList{S("合计"), S("￥3,000.00"), S("￥298.58")}));
    EXPECT_TRUE(gz->grid()->findEnabled());

    runSums();
    EXPECT_EQ(rows(gz).first(), S("E1|￥3,000.00|￥295.75"));
    // A title click sorts the result.
    EXPECT_TRUE(gz->grid()->titleSortEnabled());
    gz->grid()->clickTitle(3);
    EXPECT_EQ(rows(gz), (QStringList{S("E3|￥2,000.00|￥100.00"), S("E1|￥3,000.00|￥295.75"), S("E2|￥2,000.00|￥300.00")}));
    EXPECT_EQ(gz->grid()->sortMarker(3), DataGrid::SortMarker::Ascending);

    goToPage(gz, S("按部门统计"));
    setRange(gz, S("2024"), S("01"), S("2024"), S("06"));
    run(gz);
    EXPECT_EQ(titles(gz), (QStringList{S("所属部门"), S("人数"), S("基本工资"), S("岗位工资")}));
    EXPECT_EQ(rows(gz), QStringList{S("总公司\\生产部|7|￥7,000.00|￥695.75")});
    EXPECT_EQ(footer(gz), (QStringList{S("合计"), S("7"), S("￥7,000.00"), S("￥695.75")}));

    // A range that starts after its end: no rows and the footer 合计.
    setRange(gz, S("2024"), S("06"), S("2024"), S("01"));
    run(gz);
    EXPECT_EQ(gz->grid()->recordSet()->recordCount(), 0);
    EXPECT_EQ(footer(gz).first(), S("合计"));

    // The item statistics widen every fitted column by 35 pixels.
    openXm(S("岗位工资"), S("平均统计"));
    setRange(xm, S("2024"), S("04"), S("2024"), S("06"));
    goToPage(xm, S("按职务统计"));
    run(xm);
    EXPECT_EQ(titles(xm), (QStringList{S("职务"), S("人数"), S("岗位工资")}));
    EXPECT_EQ(rows(xm), (QStringList{S("车工|5|￥79.15"), S("钳工|2|￥150.00")}));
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
    whenShown(
        picker,
        [&] {
            EXPECT_EQ(picker->ComboBox11()->count(), 8);
            child<QPushButton>(picker, "BitBtn1")->click();
            EXPECT_EQ(prompts.texts(), QStringList{S("请先添加要统计的字段！")});
            EXPECT_TRUE(picker->isVisible());
            child<QPushButton>(picker, "BitBtn2")->click();
        },
        &stillOpen);
    goToPage(gz, S("自定义组合统计"));
    EXPECT_FALSE(stillOpen);
    EXPECT_FALSE(picker->isOk);
    EXPECT_EQ(rows(gz), before);

    // 所属部门 then 职务: grouped and ordered by both, with 人数.
    whenShown(picker, [&] {
        pick(picker->ComboBox11(), S("所属部门"));
        pick(picker->ComboBox11(), S("职务"));
        EXPECT_EQ(picker->ListBox1()->item(1)->text(), S(",职务"));
        child<QPushButton>(picker, "BitBtn1")->click();
    });
    run(gz);
    EXPECT_EQ(picker->fieldList(), S("所属部门,职务"));
    EXPECT_EQ(picker->firstField(), S("所属部门"));
    EXPECT_EQ(titles(gz), (QStringList{S("所属部门"), S("职务"), S("人数"), S("基本工资"), S("岗位工资")}));
    EXPECT_EQ(rows(gz), (QStringList{S("总公司\\生产部|车工|5|￥5,000.00|￥395.75"), S("总公司\\生产部|钳工|2|￥2,000.00|￥300.00")}));

    // The same field twice; 删除 empties the list; no field chosen says so.
    whenShown(picker, [&] {
        child<QToolButton>(picker, "SpeedButton6")->click();
        EXPECT_EQ(prompts.last().text, S("请选择要统计的字段！"));
        pick(picker->ComboBox11(), S("职务"));
        child<QToolButton>(picker, "SpeedButton7")->click();
        EXPECT_EQ(picker->ListBox1()->count(), 0);
        pick(picker->ComboBox11(), S("员工编号"));
        pick(picker->ComboBox11(), S("员工编号"));
        child<QPushButton>(picker, "BitBtn1")->click();
    });
    run(gz);
    EXPECT_EQ(picker->fieldList(), S("员工编号,员工编号"));
    EXPECT_EQ(rows(gz).size(), 3);

    // Another page reruns with the current range.
    setRange(gz, S("2024"), S("05"), S("2024"), S("05"));
    goToPage(gz, S("按部门统计"));
    EXPECT_EQ(rows(gz), QStringList{S("总公司\\生产部|3|￥3,000.00|￥330.00")});
    EXPECT_EQ(gz->fromMonth(), S("2024-05"));
}

TEST_P(SalaryStatWindows, NamesOfAnyKindRunAndARefusedStatementKeepsTheRows)
{
    const S set = S("O'Brien组");
    insertSet(set);
    insertItem(set, 1, S("绩效 奖金"));
    insertItem(set, 2, S("O'Neil补贴"));
    insertSheetRow(set, S("E9"), S("2024-05"), 12.5, 7, S("车工"));
    openGz();
    pick(gz->ComboBox5(), set);
    setRange(gz, S("2024"), S("01"), S("2024"), S("06"));
    goToPage(gz, S("按编号统计"));
    run(gz);
    EXPECT_EQ(titles(gz), (QStringList{S("员工编号"), S("绩效 奖金"), S("O'Neil补贴")}));
    EXPECT_EQ(rows(gz), QStringList{S("E9|￥12.50|￥7.00")});

    // The item's column is gone: the database's message, the rows stay.
    openXm(S("岗位工资"), S("汇总统计"));
    setRange(xm, S("2024"), S("04"), S("2024"), S("06"));
    goToPage(xm, S("按编号统计"));
    run(xm);
    const QStringList before = rows(xm);
    ASSERT_EQ(before.size(), 3);
    db().exec(S("update [工资帐套项目] set [序号]=99 where [工资项目]='岗位工资'"));
    prompts.clear();
    run(xm);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, S("错误"));
    EXPECT_TRUE(prompts.last().text.contains(S("工资99"), Qt::CaseInsensitive)) << prompts.last().text.toStdString();
    EXPECT_EQ(rows(xm), before);
    EXPECT_EQ(xm->printTitle(), S("2024-04至2024-06 岗位工资 汇总统计"));
}

TEST_P(SalaryStatWindows, PrintsTheTitleOfTheShownResult)
{
    openGz();
    // Nothing to print yet: no preview opens (one that did would be closed here).
    bool previewed = false;
    QTimer::singleShot(100, [&] {
        if (TfrmYulan *preview = PreviewCall::window(); preview && preview->isVisible()) {
            previewed = true;
            preview->done(QDialog::Rejected);
        }
    });
    child<QToolButton>(gz, "SpeedButton10")->click();
    QTest::qWait(200);
    EXPECT_FALSE(previewed);

    pick(gz->ComboBox5(), S("生产"));
    setRange(gz, S("2024"), S("01"), S("2024"), S("06"));
    run(gz);
    const ReportDocument sums = previewOf([&] { child<QToolButton>(gz, "SpeedButton10")->click(); });
    ASSERT_GE(sums.pageCount(), 1);
    EXPECT_TRUE(hasText(sums, S("2024-01至2024-06工资汇总统计")));
    EXPECT_TRUE(hasText(sums, S("打印日期：2024-06-15")));
    EXPECT_TRUE(hasText(sums, S("￥295.75")));

    openXm(S("岗位工资"), S("平均统计"));
    setRange(xm, S("2024"), S("04"), S("2024"), S("06"));
    run(xm);
    pick(xm->ComboBox6(), S("基本工资"));
    pick(xm->ComboBox7(), S("汇总统计"));
    setRange(xm, S("2023"), S("01"), S("2023"), S("02"));
    const ReportDocument item = previewOf([&] { child<QToolButton>(xm, "SpeedButton10")->click(); });
    EXPECT_TRUE(hasText(item, S("2024-04至2024-06 岗位工资 平均统计")));
    EXPECT_TRUE(hasText(item, S("￥98.58")));
}

// A member described as data alone: plain sums without the money format,
// wider columns and the report print grid of printed lists.
TEST_P(SalaryStatWindows, AMemberDescribedAsDataPrintsThroughTheReportGrid)
{
    GroupStatMember m;
    m.frame = StatFormConfig{.caption = S("考勤统计"), .printHeader = S("考勤统计"), .runButton = true};
    m.source = S("工资管理");
    m.pages = {{S("按职务统计"), {S("职务")}, true}, {S("按编号统计"), {S("员工编号")}, false}};
    m.prepare = [] {
        return std::optional<GroupStatMember::Part>(GroupStatMember::Part{
            S("[工资帐套]=?"), {S("生产")}, {{S("工资2"), S("岗位工资"), StatAggregate::Kind::Sum}}});
    };
    m.grid = {.groupingColumns = {S("职务"), S("员工编号")}, .moneyFormat = false, .extraWidth = 15};
    m.title = [](const QString &from, const QString &to) { return from + S("至") + to + S(" 考勤汇总"); };
    m.print = GroupStatMember::Print::ReportGrid;
    m.titleSort = false;
    GroupStatForm form(windows->context(), m);
    showActive(&form);
    EXPECT_EQ(form.PageControl1()->count(), 2);
    EXPECT_FALSE(form.grid()->titleSortEnabled());
    EXPECT_EQ(form.grid()->recordSet()->recordCount(), 0);
    setRange(&form, S("2024"), S("01"), S("2024"), S("06"));
    run(&form);
    EXPECT_EQ(rows(&form), (QStringList{S("车工|5|395.75"), S("钳工|2|300")}));
    EXPECT_EQ(footer(&form), (QStringList{S("合计"), S("7"), S("695.75")}));

    const ReportDocument doc = previewOf([&] { child<QToolButton>(&form, "SpeedButton10")->click(); });
    ASSERT_GE(doc.pageCount(), 1);
    const QList<DrawItem> &items = doc.pages.first().items;
    const auto title = std::find_if(items.cbegin(), items.cend(),
                                    [](const DrawItem &i) { return i.text.startsWith(S("2024-01至2024-06 考勤汇总")); });
    ASSERT_NE(title, items.cend());
    EXPECT_EQ(title->font.color, QColor(Qt::red));
    EXPECT_TRUE(hasText(doc, S("打印日期：2024-06-15")));
    EXPECT_TRUE(hasText(doc, S("395.75")));
    form.hide();
}

TEST_P(SalaryStatWindows, TheSalaryEntriesCaptionTheWindowAndWriteNoHistory)
{
    auto *page = windows->as<NavigatorPanel>(S("TfrmSungzMan"));
    ASSERT_NE(page, nullptr);
    dm.op.rightGzMan = false;
    for (const char *image : {"Image4", "Image6", "Image9"}) {
        prompts.clear();
        EXPECT_EQ(page->clickEntry(S::fromLatin1(image)), OpenOutcome::NoRight);
        EXPECT_EQ(prompts.texts(), QStringList{S("您没有操作此功能的权限！")});
    }
    dm.op.rightGzMan = true;

    S caption, type;
    whenShown(gz, [&] {
        caption = gz->windowTitle();
        type = gz->Label2()->text();
        gz->close();
    });
    EXPECT_EQ(page->clickEntry(S("Image6")), OpenOutcome::Shown);
    EXPECT_EQ(caption, S("平均工资统计"));
    EXPECT_EQ(type, S("平均工资"));

    // From the main menu: 工资汇总统计 after it sums.
    QStringList shown;
    whenShown(gz, [&] {
        EXPECT_EQ(gz->ComboBox5()->currentIndex(), -1);
        pick(gz->ComboBox5(), S("生产"));
        setRange(gz, S("2024"), S("04"), S("2024"), S("06"));
        goToPage(gz, S("按编号统计"));
        run(gz);
        shown = rows(gz);
        caption = gz->windowTitle();
        type = gz->Label2()->text();
        gz->close();
    });
    const auto &menu = mainMenuRows();
    const auto n151 = std::find_if(menu.cbegin(), menu.cend(), [](const MenuRow &r) { return S::fromLatin1(r.name) == S("N151"); });
    ASSERT_NE(n151, menu.cend());
    runMenuRow(windows->context(), *n151);
    EXPECT_EQ(caption, S("工资汇总统计"));
    EXPECT_EQ(type, S("工资汇总"));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), S("E1|￥3,000.00|￥295.75"));

    bool xmShown = false;
    whenShown(xm, [&] {
        xmShown = true;
        EXPECT_EQ(xm->windowTitle(), S("工资项目统计"));
        xm->close();
    });
    EXPECT_EQ(page->clickEntry(S("Image9")), OpenOutcome::Shown);
    EXPECT_TRUE(xmShown);
    EXPECT_TRUE(history().isEmpty());
}

} // namespace
