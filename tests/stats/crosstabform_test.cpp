// The cross-tab windows, their pickers and the band editors driven through
// their widgets on both engines: titles, hidden and shown columns, footers,
// shading, the notice past 20 categories, a failed run, the archive
// statistics window's items and menu.
#include "frame/frame_fixture.h"
#include "runshown.h"
#include "support/tablerows.h"
#include "support/widgets.h"

#include "frame/records/codetableeditor.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "platform/ui/waitwindow.h"
#include "stats/crosstabform.h"
#include "stats/crosstabpicker.h"
#include "stats/fenxi.h"
#include "stats/statwindows.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Grid columns: 项目名称 1, 字段i i + 1, the total 22.
constexpr int kTotal = 22;

// Drives the windows as an operator does. The registry hands out the same form for a name each
// time, so the form a menu, tree item or picker opens is the one held in archive or module, and a
// case can arm its check on that pointer beforehand.
class CrossTabWindows : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        registerStatWindows(*windows);
        archive = windows->as<CrossTabForm>(u"TfrmFenxiGj"_s);
        module = windows->as<CrossTabForm>(u"TfrmfenxiGjelse"_s);
        ASSERT_NE(archive, nullptr);
        ASSERT_NE(module, nullptr);
        // The module form counts the rows of whichever table its caller names, so this has to be
        // set before open(). The archive form is opened without it.
        module->tabName = u"合同管理"_s;
    }
    void TearDown() override
    {
        // The windows were built on the data module, so they go before the base class takes the
        // database down. archive and module dangle from here on.
        windows.reset();
        DbTest::TearDown();
    }
    // Opens `form` as its callers do and runs `check` while it shows.
    void openAndCheck(CrossTabForm *form, const QString &row, const QString &col, const std::function<void()> &check)
    {
        bool shown = false;
        // The callback is armed before open(), because shown is tested as soon as open() returns.
        // It also has to close the form.
        whenRunShown(form, [&] {
            shown = true;
            // A failed ASSERT inside check returns from that function alone, so the close below
            // still happens. Callbacks passed directly to whenRunShown have no such cover and
            // should use EXPECT ahead of their close().
            check();
            form->close();
        });
        form->open(row, col, u"按"_s + row + QLatin1Char('|') + col);
        EXPECT_TRUE(shown);
    }
    // 一部 (甲组), 二部 and 三部 with five contracts, one of them 到期.
    void addContracts()
    {
        // By first level this makes 2, 2 and 1 contracts: the one in 甲组 belongs to 一部 as well, and
        // the one that is 到期 counts for 二部 without having a column.
        const int root = rootDepartmentId(db());
        const int first = insertDepartment(db(), root, u"一部"_s, 1);
        insertDepartment(db(), root, u"二部"_s, 2);
        insertDepartment(db(), root, u"三部"_s, 3);
        insertDepartment(db(), first, u"甲组"_s, 1);
        addContract(u"总公司\\一部"_s, u"试用"_s);
        addContract(u"总公司\\一部\\甲组"_s, u"生效"_s);
        addContract(u"总公司\\二部"_s, u"解除"_s);
        addContract(u"总公司\\二部"_s, u"到期"_s);
        addContract(u"总公司\\三部"_s, u"生效"_s);
    }
    void addContract(const QString &dep, const QString &state)
    {
        db().exec(u"insert into [合同管理] ([员工编号],[所属部门],[合同状态]) values ('1',?,?)"_s, {dep, state});
    }
    void addEmployee(const QString &no, const QString &dep, const QVariant &education, int age)
    {
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[第一学历],[年龄]) values (?,?,?,?,?)"_s,
                  {no, no, dep, education, age});
    }
    static QStringList visibleTitles(const CrossTabForm *form)
    {
        QStringList out;
        // Columns 2 to 21 are the twenty category columns. Those a run does not use are hidden
        // rather than removed, so visibility is what tells them apart.
        for (int c = 2; c < kTotal; ++c)
            if (form->grid()->isColumnVisible(c))
                out << form->grid()->columnTitle(c);
        return out;
    }
    static QStringList columnCells(const CrossTabForm *form, int c)
    {
        QStringList out;
        for (int r = 0; r < form->grid()->recordSet()->recordCount(); ++r)
            out << form->grid()->cellText(r, c);
        return out;
    }

    std::unique_ptr<WindowRegistry> windows;
    CrossTabForm *archive = nullptr;
    CrossTabForm *module = nullptr;
    // Collects the messages the windows would show. The list keeps growing during a case, so a
    // check on its size needs clear() first or a count taken beforehand.
    ScriptedPrompt prompts;
};
KORVAN_ENGINES(CrossTabWindows);

TEST_P(CrossTabWindows, ModuleCrossTabByFirstLevelAndExpanded)
{
    addContracts();
    openAndCheck(module, u"一级部门"_s, u"合同状态"_s, [&] {
        DataGrid *g = module->grid();
        EXPECT_EQ(module->windowTitle(), u"按一级部门|合同状态"_s);
        EXPECT_EQ(g->columnTitle(1), u"一级部门"_s);
        EXPECT_EQ(visibleTitles(module), (QStringList{u"试用"_s, u"生效"_s, u"解除"_s}));
        // A category column is as wide as its title in the grid's own font plus 20 pixels, so the
        // expected width is measured here, not fixed.
        EXPECT_EQ(g->columnWidth(2), QFontMetrics(g->view()->font()).horizontalAdvance(u"试用"_s) + 20);
        EXPECT_EQ(g->columnTitle(kTotal), u"合计数量"_s);
        EXPECT_EQ(g->columnWidth(kTotal), 70);
        EXPECT_EQ(columnCells(module, 1), (QStringList{u"总公司\\一部"_s, u"总公司\\二部"_s, u"总公司\\三部"_s}));
        EXPECT_EQ(columnCells(module, 2), (QStringList{u"1"_s, u"0"_s, u"0"_s}));
        EXPECT_EQ(columnCells(module, 3), (QStringList{u"1"_s, u"0"_s, u"1"_s}));
        // 到期 counts only in 合计数量.
        EXPECT_EQ(columnCells(module, kTotal), (QStringList{u"2"_s, u"2"_s, u"1"_s}));
        EXPECT_TRUE(module->statFooterShown());
        // The categories add up to 1 + 2 + 1 = 4 while the total is 5; the difference is the 到期
        // contract.
        EXPECT_EQ((QStringList{g->footerText(1), g->footerText(2), g->footerText(3), g->footerText(4), g->footerText(kTotal)}),
                  (QStringList{u"合计"_s, u"1"_s, u"2"_s, u"1"_s, u"5"_s}));
        // The wait window has to be gone by the time the result shows, also after the notice and
        // after a failed run further down.
        EXPECT_EQ(WaitWindow::openCount(), 0);
    });
    openAndCheck(module, u"展开部门"_s, u"合同状态"_s, [&] {
        // Expanded rows overlap, as 一部 already contains the contract of 甲组: adding up 2, 1, 2 and
        // 1 would give 6 for five contracts.
        EXPECT_FALSE(module->statFooterShown());
        EXPECT_EQ(columnCells(module, 1).size(), 4);
        // The rows are 一部, 甲组, 二部 and 三部, so rows 0 and 2 are first-level departments and carry
        // the shade while row 1 is nested and does not.
        const QColor firstLevel(0xF8, 0xFC, 0xC7);
        EXPECT_EQ(module->grid()->cellBackground(0, 1), firstLevel);
        EXPECT_NE(module->grid()->cellBackground(1, 1), firstLevel);
        EXPECT_EQ(module->grid()->cellBackground(2, 1), firstLevel);
    });
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_P(CrossTabWindows, PastTwentyCategoriesANoticeThenFewerColumnsThenAFailure)
{
    addContracts();
    db().exec(u"insert into [合同状态] ([合同状态]) values ('O''Neil')"_s);
    // Together with O'Neil and the three states already there this makes 22 categories, two more
    // than the grid has columns for.
    for (int i = 5; i <= 22; ++i)
        db().exec(u"insert into [合同状态] ([合同状态]) values (?)"_s, {u"状态%1"_s.arg(i)});
    addContract(u"总公司\\三部"_s, u"O'Neil"_s);
    openAndCheck(module, u"一级部门"_s, u"合同状态"_s, [&] {
        const QStringList titles = visibleTitles(module);
        ASSERT_EQ(titles.size(), 20);
        EXPECT_EQ(titles.at(3), u"O'Neil"_s);
        EXPECT_EQ(titles.last(), u"状态20"_s);
        EXPECT_EQ(module->grid()->columnTitle(kTotal), u"合计数量"_s);
        // The category at index 3 sits in grid column 5, as categories start at column 2. Column
        // 21 is the last of them, 状态20, which no contract has.
        EXPECT_EQ(columnCells(module, 5), (QStringList{u"0"_s, u"0"_s, u"1"_s}));
        EXPECT_EQ(columnCells(module, 21), (QStringList{u"0"_s, u"0"_s, u"0"_s}));
        EXPECT_EQ(columnCells(module, kTotal), (QStringList{u"2"_s, u"2"_s, u"2"_s}));
        EXPECT_EQ(WaitWindow::openCount(), 0);
    });
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, u"分类超过20个，以下分类未单独列出，其数量只计入合计：状态21、状态22"_s);
    EXPECT_EQ(prompts.last().caption, u"提示"_s);
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Information);

    // The same form is opened again, so the seventeen extra columns of the run before must be
    // hidden once more. The O'Neil contract stays and now counts in the total alone.
    db().exec(u"delete from [合同状态] where [合同状态] not in ('试用','生效','解除')"_s);
    openAndCheck(module, u"一级部门"_s, u"合同状态"_s,
                 [&] { EXPECT_EQ(visibleTitles(module), (QStringList{u"试用"_s, u"生效"_s, u"解除"_s})); });

    db().exec(u"drop table [合同状态]"_s);
    // Removes the notice of the first run, so that the single message expected below can only be
    // the error.
    prompts.clear();
    openAndCheck(module, u"一级部门"_s, u"合同状态"_s, [&] {
        // The table is gone, so these titles and totals can only be those of the previous run: a
        // failed run still opens the window and leaves its last result in place.
        EXPECT_EQ(visibleTitles(module), (QStringList{u"试用"_s, u"生效"_s, u"解除"_s}));
        EXPECT_EQ(columnCells(module, kTotal), (QStringList{u"2"_s, u"2"_s, u"2"_s}));
        EXPECT_EQ(WaitWindow::openCount(), 0);
    });
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, u"错误"_s);
    EXPECT_FALSE(prompts.last().text.isEmpty());
}

TEST_P(CrossTabWindows, TheArchiveStatisticsOpenTheCrossTabsPickerAndBands)
{
    const int root = rootDepartmentId(db());
    const int sales = insertDepartment(db(), root, u"销售部"_s, 1);
    insertDepartment(db(), root, u"技术部"_s, 2);
    insertDepartment(db(), sales, u"一组"_s, 1);
    for (const char *e : {"高中", "大专", "本科", "博士"})
        db().exec(u"insert into [学历] ([学历]) values (?)"_s, {QString::fromUtf8(e)});
    // The later band goes in first, yet its column is expected second, since bands are ordered by
    // their start.
    db().exec(u"insert into [年龄] ([bage],[eage],[年龄]) values (30,39,'30-39')"_s);
    db().exec(u"insert into [年龄] ([bage],[eage],[年龄]) values (20,29,'20-29')"_s);
    addEmployee(u"1"_s, u"总公司\\销售部"_s, u"高中"_s, 20);
    addEmployee(u"2"_s, u"总公司\\销售部\\一组"_s, u"本科"_s, 30);
    // Neither 41 nor 硕士 has a category, so employee 3 shows only in totals, averages and shares.
    addEmployee(u"3"_s, u"总公司\\技术部"_s, u"硕士"_s, 41);

    auto *fenxi = windows->as<TfrmFenxi>(u"TfrmFenxi"_s);
    showActive(fenxi);
    const auto click = [&](const QString &text) {
        // The item under its group (用户自定义高级分类统计 is both).
        const auto found = fenxi->tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        // A failed ASSERT leaves this lambda and not the test, which then fails on shown as well.
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        clickListRow(fenxi->tree(), found.last());
    };
    bool shown = false;
    whenRunShown(archive, [&] {
        shown = true;
        EXPECT_EQ(archive->windowTitle(), u"按展开部门|年龄结构"_s);
        EXPECT_EQ(archive->grid()->columnTitle(1), u"展开部门"_s);
        EXPECT_EQ(visibleTitles(archive), (QStringList{u"20-29"_s, u"30-39"_s}));
        EXPECT_EQ(columnCells(archive, 2), (QStringList{u"1"_s, u"0"_s, u"0"_s}));
        // Employee 2 is counted in 一组 and in 销售部 above it, while employee 1 falls in the other
        // band.
        EXPECT_EQ(columnCells(archive, 3), (QStringList{u"1"_s, u"1"_s, u"0"_s}));
        EXPECT_FALSE(archive->statFooterShown());
        EXPECT_EQ(child<QLabel>(archive, "Label1")->text(), u"当前记录数：3"_s);
        EXPECT_EQ(child<QLabel>(archive, "Label2")->text(), u"员工总人数：3"_s);
        // (20 + 30 + 41) / 3 = 30.3. The other two labels both read 3 because there happen to be
        // as many grid rows as employees.
        EXPECT_EQ(child<QLabel>(archive, "Label3")->text(), u"总平均年龄：30.3"_s);
        archive->close();
    });
    click(u"按展开部门|年龄结构"_s);
    EXPECT_TRUE(shown);

    // Reset before each opening; otherwise the flag left by the previous window would let a window
    // that never opens pass.
    shown = false;
    whenRunShown(archive, [&] {
        shown = true;
        EXPECT_EQ(archive->grid()->columnTitle(1), u"一级部门"_s);
        EXPECT_EQ(visibleTitles(archive), (QStringList{u"高中"_s, u"大专"_s, u"本科"_s, u"博士"_s}));
        EXPECT_EQ(archive->grid()->columnTitle(kTotal), u"合计人数"_s);
        EXPECT_EQ(archive->grid()->columnTitle(kTotal + 2), u"占员工总人数百分比"_s);
        EXPECT_EQ(columnCells(archive, kTotal), (QStringList{u"2"_s, u"1"_s}));
        // 销售部 averages (20 + 30) / 2 = 25.0 and holds 2 of 3 employees, 67%; 技术部 has the one
        // employee aged 41.
        EXPECT_EQ(columnCells(archive, kTotal + 1), (QStringList{u"25.0"_s, u"41.0"_s}));
        EXPECT_EQ(columnCells(archive, kTotal + 2), (QStringList{u"67%"_s, u"33%"_s}));
        EXPECT_TRUE(archive->statFooterShown());
        archive->close();
    });
    click(u"按一级部门|学历统计"_s);
    EXPECT_TRUE(shown);

    // 用户自定义高级分类统计 opens the picker; the 年龄结构 menu the band editors.
    auto *picker = windows->as<QDialog>(u"TfrmFenxiZdy"_s);
    shown = false;
    whenShown(picker, [&] { shown = true; });
    click(u"用户自定义高级分类统计"_s);
    EXPECT_TRUE(shown);
    for (const auto &[item, window] : {std::pair{"设置【年龄结构】", "TfrmSetAge"}, std::pair{"设置【工龄结构】", "TfrmSetGl"},
                                       std::pair{"设置【本单位工龄结构】", "TfrmSetBgl"}}) {
        auto *editor = windows->as<QDialog>(QString::fromLatin1(window));
        ASSERT_NE(editor, nullptr);
        shown = false;
        whenShown(editor, [&] { shown = true; });
        // Actions are found by their text. If none matches, nothing is triggered, shown stays
        // false and the check below names the item.
        for (QAction *a : child<QMenu>(fenxi, "PopupMenu4")->actions())
            if (a->text() == QString::fromUtf8(item))
                a->trigger();
        EXPECT_TRUE(shown) << item;
    }
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_P(CrossTabWindows, ThePickerRefusesEqualChoicesAndStaysOpen)
{
    auto *picker = windows->as<CrossTabPicker>(u"TfrmFenxiZdy"_s);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->windowTitle(), u"用户自定义高级分类统计"_s);
    auto *rows = child<QComboBox>(picker, "ComboBox1");
    auto *cols = child<QComboBox>(picker, "ComboBox2");
    EXPECT_EQ(rows->count(), 11);
    EXPECT_EQ(cols->count(), 23);
    EXPECT_TRUE(rows->currentText().isEmpty());
    // A list that cannot be typed into means the empty text above is a choice not yet made, and
    // that a run can only get names from the list.
    EXPECT_FALSE(rows->isEditable());
    showActive(picker);
    auto *run = child<QPushButton>(picker, "BitBtn1");
    EXPECT_TRUE(run->isDefault());

    // Empty choices only move the focus; equal ones are refused.
    run->click();
    EXPECT_TRUE(prompts.shown().isEmpty());
    rows->setCurrentText(u"职称"_s);
    // With a row chosen but no column there is still no message; the refusal needs two choices
    // that are equal.
    run->click();
    EXPECT_TRUE(prompts.shown().isEmpty());
    cols->setCurrentText(u"职称"_s);
    run->click();
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, u"行列和竖列不能相同！"_s);
    EXPECT_EQ(prompts.last().caption, u"提示"_s);
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
    EXPECT_FALSE(archive->isVisible());

    rows->setCurrentText(u"工种"_s);
    cols->setCurrentText(u"第一学历"_s);
    bool shown = false;
    // The picker opens the archive form from the registry, the one the fixture holds, and passes
    // the choice on in rowField and colField. Its title ends in 统计, unlike those openAndCheck()
    // builds.
    whenRunShown(archive, [&] {
        shown = true;
        EXPECT_EQ(archive->windowTitle(), u"按工种|第一学历统计"_s);
        EXPECT_EQ(archive->rowField, u"工种"_s);
        EXPECT_EQ(archive->colField, u"第一学历"_s);
        archive->close();
    });
    run->click();
    EXPECT_TRUE(shown);
    // The picker stays open with both choices kept, so the operator can change one and run again.
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(rows->currentText(), u"工种"_s);
    EXPECT_EQ(cols->currentText(), u"第一学历"_s);

    // The modules' picker: six rows, the categories its caller gives.
    auto *other = windows->as<CrossTabPicker>(u"TfrmfenxiZdyElse"_s);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(child<QComboBox>(other, "ComboBox1")->count(), 6);
    EXPECT_EQ(child<QComboBox>(other, "ComboBox2")->count(), 0);
    // The list is empty until the caller sets it, and filling it must not preselect a category.
    other->setCategories({u"合同类型"_s, u"合同状态"_s});
    EXPECT_EQ(child<QComboBox>(other, "ComboBox2")->count(), 2);
    EXPECT_TRUE(child<QComboBox>(other, "ComboBox2")->currentText().isEmpty());
}

TEST_P(CrossTabWindows, TheBandEditorSavesChecksDeletesAndRelabelsOnClosing)
{
    auto *editor = windows->as<CodeTableEditor>(u"TfrmSetAge"_s);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), u"设置年龄结构"_s);
    EXPECT_EQ(child<QLabel>(editor, "Label1")->text(), u"设置年龄范围："_s);
    EXPECT_EQ(editor->spec().columns.at(0).title, u"范围起始"_s);
    EXPECT_EQ(editor->spec().columns.at(1).title, u"范围结束"_s);
    EXPECT_EQ(editor->spec().columns.at(0).pickList.size(), 55);
    EXPECT_EQ(editor->spec().columns.at(0).pickList.last(), u"100"_s);
    auto *gl = windows->as<CodeTableEditor>(u"TfrmSetGl"_s);
    // The two bounds have lists of their own: a start may be 0, while the ends begin at 1.
    EXPECT_EQ(gl->spec().columns.at(0).pickList.first(), u"0"_s);
    EXPECT_EQ(gl->spec().columns.at(1).pickList.first(), u"1"_s);
    EXPECT_EQ(gl->spec().columns.at(1).pickList.size(), 40);
    EXPECT_EQ(windows->as<CodeTableEditor>(u"TfrmSetBgl"_s)->windowTitle(), u"设置本单位工龄结构"_s);

    // Reads the table and not the editor's record set, so a row still pending in the editor does
    // not appear. Ordering by sid keeps the rows as they were inserted.
    const auto rows = [this] { return tableRows(db(), u"年龄"_s, {u"bage"_s, u"eage"_s, u"年龄"_s}, u"order by [sid]"_s); };
    // Stored before the editor is shown, so that the editor loads it. Having no end, it is not a
    // whole band and must keep its old label when the others are relabelled.
    db().exec(u"insert into [年龄] ([bage],[eage],[年龄]) values (10,null,'旧')"_s);
    showActive(editor);
    RecordSet &rs = editor->recordSet();
    // As used below, SpeedButton1 adds a row, SpeedButton2 saves, SpeedButton3 deletes and
    // SpeedButton4 closes.
    const auto button = [&](const char *name) { child<QToolButton>(editor, name)->click(); };

    button("SpeedButton1");
    rs.setValue(u"bage"_s, 60);
    rs.setValue(u"eage"_s, 100);
    button("SpeedButton2");
    EXPECT_TRUE(prompts.shown().isEmpty());
    // Saving stores the bounds only; the label stays Null until the editor closes.
    EXPECT_EQ(rows(), (QStringList{u"10|<null>|旧"_s, u"60|100|<null>"_s}));

    // Without an end: refused, the row stays pending; a bound that is no number is named.
    button("SpeedButton1");
    rs.setValue(u"bage"_s, 20);
    button("SpeedButton2");
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, u"起始范围和结束范围必须填写！"_s);
    EXPECT_EQ(prompts.last().caption, u"提示"_s);
    // The refused row is still being edited, so the values set next go into that same row and no
    // new one is added.
    EXPECT_TRUE(rs.isEditing());
    // Both bounds are filled in now, so the row passes the first check and fails the one for
    // numbers. The message names the column by its title, and the table keeps its two rows.
    rs.setValue(u"bage"_s, u"6x"_s);
    rs.setValue(u"eage"_s, 29);
    button("SpeedButton2");
    EXPECT_EQ(prompts.last().text, u"【范围起始】必须输入数字！"_s);
    EXPECT_EQ(rows().size(), 2);
    rs.setValue(u"bage"_s, 20);
    button("SpeedButton2");
    EXPECT_EQ(rows().size(), 3);

    // Closing drops a pending row it cannot post and relabels every whole band.
    button("SpeedButton1");
    rs.setValue(u"bage"_s, 5);
    // Taken so that closing, and later deleting, can be shown to add no message to those already
    // collected.
    const qsizetype before = prompts.shown().size();
    button("SpeedButton4");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(prompts.shown().size(), before);
    EXPECT_EQ(rows(), (QStringList{u"10|<null>|旧"_s, u"60|100|60-100"_s, u"20|29|20-29"_s}));

    // 删除 asks nothing; with every band gone the cross-tab has no band columns.
    showActive(editor);
    // The pending row with start 5 is gone after reopening, and the three stored rows remain, one
    // for each press of delete below.
    ASSERT_EQ(rs.recordCount(), 3);
    for (int i = 0; i < 3; ++i)
        button("SpeedButton3");
    EXPECT_EQ(prompts.shown().size(), before);
    EXPECT_TRUE(rows().isEmpty());
    editor->close();
    // An empty band table gives a cross-tab in which all twenty category columns are hidden.
    openAndCheck(archive, u"一级部门"_s, u"年龄"_s, [&] { EXPECT_TRUE(visibleTitles(archive).isEmpty()); });
}

} // namespace
