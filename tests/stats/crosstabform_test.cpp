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

namespace {

using S = QString;

// Grid columns: 项目名称 1, 字段i i + 1, the total 22.
constexpr int kTotal = 22;

class CrossTabWindows : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        registerStatWindows(*windows);
        archive = windows->as<CrossTabForm>(S("TfrmFenxiGj"));
        module = windows->as<CrossTabForm>(S("TfrmfenxiGjelse"));
        ASSERT_NE(archive, nullptr);
        ASSERT_NE(module, nullptr);
        module->tabName = S("合同管理");
    }
    void TearDown() override
    {
        windows.reset();
        DbTest::TearDown();
    }
    // Opens `form` as its callers do and runs `check` while it shows.
    void openAndCheck(CrossTabForm *form, const QString &row, const QString &col, const std::function<void()> &check)
    {
        bool shown = false;
        whenRunShown(form, [&] {
            shown = true;
            check();
            form->close();
        });
        form->open(row, col, S("按") + row + QLatin1Char('|') + col);
        EXPECT_TRUE(shown);
    }
    // 一部 (甲组), 二部 and 三部 with five contracts, one of them 到期.
    void addContracts()
    {
        const int root = rootDepartmentId(db());
        const int first = insertDepartment(db(), root, S("一部"), 1);
        insertDepartment(db(), root, S("二部"), 2);
        insertDepartment(db(), root, S("三部"), 3);
        insertDepartment(db(), first, S("甲组"), 1);
        addContract(S("总公司\\一部"), S("试用"));
        addContract(S("总公司\\一部\\甲组"), S("生效"));
        addContract(S("总公司\\二部"), S("解除"));
        addContract(S("总公司\\二部"), S("到期"));
        addContract(S("总公司\\三部"), S("生效"));
    }
    void addContract(const QString &dep, const QString &state)
    {
        db().exec(S("insert into [合同管理] ([员工编号],[所属部门],[合同状态]) values ('1',?,?)"), {dep, state});
    }
    void addEmployee(const QString &no, const QString &dep, const QVariant &education, int age)
    {
        db().exec(S("insert into [人事档案] ([编号],[姓名],[所属部门],[第一学历],[年龄]) values (?,?,?,?,?)"),
                  {no, no, dep, education, age});
    }
    static QStringList visibleTitles(const CrossTabForm *form)
    {
        QStringList out;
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
    ScriptedPrompt prompts;
};
KORVAN_ENGINES(CrossTabWindows);

TEST_P(CrossTabWindows, ModuleCrossTabByFirstLevelAndExpanded)
{
    addContracts();
    openAndCheck(module, S("一级部门"), S("合同状态"), [&] {
        DataGrid *g = module->grid();
        EXPECT_EQ(module->windowTitle(), S("按一级部门|合同状态"));
        EXPECT_EQ(g->columnTitle(1), S("一级部门"));
        EXPECT_EQ(visibleTitles(module), (QStringList{S("试用"), S("生效"), S("解除")}));
        EXPECT_EQ(g->columnWidth(2), QFontMetrics(g->view()->font()).horizontalAdvance(S("试用")) + 20);
        EXPECT_EQ(g->columnTitle(kTotal), S("合计数量"));
        EXPECT_EQ(g->columnWidth(kTotal), 70);
        EXPECT_EQ(columnCells(module, 1), (QStringList{S("总公司\\一部"), S("总公司\\二部"), S("总公司\\三部")}));
        EXPECT_EQ(columnCells(module, 2), (QStringList{S("1"), S("0"), S("0")}));
        EXPECT_EQ(columnCells(module, 3), (QStringList{S("1"), S("0"), S("1")}));
        // 到期 counts only in 合计数量.
        EXPECT_EQ(columnCells(module, kTotal), (QStringList{S("2"), S("2"), S("1")}));
        EXPECT_TRUE(module->statFooterShown());
        EXPECT_EQ((QStringList{g->footerText(1), g->footerText(2), g->footerText(3), g->footerText(4), g->footerText(kTotal)}),
                  (QStringList{S("合计"), S("1"), S("2"), S("1"), S("5")}));
        EXPECT_EQ(WaitWindow::openCount(), 0);
    });
    openAndCheck(module, S("展开部门"), S("合同状态"), [&] {
        EXPECT_FALSE(module->statFooterShown());
        EXPECT_EQ(columnCells(module, 1).size(), 4);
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
    db().exec(S("insert into [合同状态] ([合同状态]) values ('O''Neil')"));
    for (int i = 5; i <= 22; ++i)
        db().exec(S("insert into [合同状态] ([合同状态]) values (?)"), {S("状态%1").arg(i)});
    addContract(S("总公司\\三部"), S("O'Neil"));
    openAndCheck(module, S("一级部门"), S("合同状态"), [&] {
        const QStringList titles = visibleTitles(module);
        ASSERT_EQ(titles.size(), 20);
        EXPECT_EQ(titles.at(3), S("O'Neil"));
        EXPECT_EQ(titles.last(), S("状态20"));
        EXPECT_EQ(module->grid()->columnTitle(kTotal), S("合计数量"));
        EXPECT_EQ(columnCells(module, 5), (QStringList{S("0"), S("0"), S("1")}));
        EXPECT_EQ(columnCells(module, 21), (QStringList{S("0"), S("0"), S("0")}));
        EXPECT_EQ(columnCells(module, kTotal), (QStringList{S("2"), S("2"), S("2")}));
        EXPECT_EQ(WaitWindow::openCount(), 0);
    });
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, S("分类超过20个，以下分类未单独列出，其数量只计入合计：状态21、状态22"));
    EXPECT_EQ(prompts.last().caption, S("提示"));
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Information);

    db().exec(S("delete from [合同状态] where [合同状态] not in ('试用','生效','解除')"));
    openAndCheck(module, S("一级部门"), S("合同状态"),
                 [&] { EXPECT_EQ(visibleTitles(module), (QStringList{S("试用"), S("生效"), S("解除")})); });

    db().exec(S("drop table [合同状态]"));
    prompts.clear();
    openAndCheck(module, S("一级部门"), S("合同状态"), [&] {
        EXPECT_EQ(visibleTitles(module), (QStringList{S("试用"), S("生效"), S("解除")}));
        EXPECT_EQ(columnCells(module, kTotal), (QStringList{S("2"), S("2"), S("2")}));
        EXPECT_EQ(WaitWindow::openCount(), 0);
    });
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().caption, S("错误"));
    EXPECT_FALSE(prompts.last().text.isEmpty());
}

TEST_P(CrossTabWindows, TheArchiveStatisticsOpenTheCrossTabsPickerAndBands)
{
    const int root = rootDepartmentId(db());
    const int sales = insertDepartment(db(), root, S("销售部"), 1);
    insertDepartment(db(), root, S("技术部"), 2);
    insertDepartment(db(), sales, S("一组"), 1);
    for (const char *e : {"高中", "大专", "本科", "博士"})
        db().exec(S("insert into [学历] ([学历]) values (?)"), {S::fromUtf8(e)});
    db().exec(S("insert into [年龄] ([bage],[eage],[年龄]) values (30,39,'30-39')"));
    db().exec(S("insert into [年龄] ([bage],[eage],[年龄]) values (20,29,'20-29')"));
    addEmployee(S("1"), S("总公司\\销售部"), S("高中"), 20);
    addEmployee(S("2"), S("总公司\\销售部\\一组"), S("本科"), 30);
    addEmployee(S("3"), S("总公司\\技术部"), S("硕士"), 41);

    auto *fenxi = windows->as<TfrmFenxi>(S("TfrmFenxi"));
    showActive(fenxi);
    const auto click = [&](const QString &text) {
        // The item under its group (用户自定义高级分类统计 is both).
        const auto found = fenxi->tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        clickListRow(fenxi->tree(), found.last());
    };
    bool shown = false;
    whenRunShown(archive, [&] {
        shown = true;
        EXPECT_EQ(archive->windowTitle(), S("按展开部门|年龄结构"));
        EXPECT_EQ(archive->grid()->columnTitle(1), S("展开部门"));
        EXPECT_EQ(visibleTitles(archive), (QStringList{S("20-29"), S("30-39")}));
        EXPECT_EQ(columnCells(archive, 2), (QStringList{S("1"), S("0"), S("0")}));
        EXPECT_EQ(columnCells(archive, 3), (QStringList{S("1"), S("1"), S("0")}));
        EXPECT_FALSE(archive->statFooterShown());
        EXPECT_EQ(child<QLabel>(archive, "Label1")->text(), S("当前记录数：3"));
        EXPECT_EQ(child<QLabel>(archive, "Label2")->text(), S("员工总人数：3"));
        EXPECT_EQ(child<QLabel>(archive, "Label3")->text(), S("总平均年龄：30.3"));
        archive->close();
    });
    click(S("按展开部门|年龄结构"));
    EXPECT_TRUE(shown);

    shown = false;
    whenRunShown(archive, [&] {
        shown = true;
        EXPECT_EQ(archive->grid()->columnTitle(1), S("一级部门"));
        EXPECT_EQ(visibleTitles(archive), (QStringList{S("高中"), S("大专"), S("本科"), S("博士")}));
        EXPECT_EQ(archive->grid()->columnTitle(kTotal), S("合计人数"));
        EXPECT_EQ(archive->grid()->columnTitle(kTotal + 2), S("占员工总人数百分比"));
        EXPECT_EQ(columnCells(archive, kTotal), (QStringList{S("2"), S("1")}));
        EXPECT_EQ(columnCells(archive, kTotal + 1), (QStringList{S("25.0"), S("41.0")}));
        EXPECT_EQ(columnCells(archive, kTotal + 2), (QStringList{S("67%"), S("33%")}));
        EXPECT_TRUE(archive->statFooterShown());
        archive->close();
    });
    click(S("按一级部门|学历统计"));
    EXPECT_TRUE(shown);

    // 用户自定义高级分类统计 opens the picker; the 年龄结构 menu the band editors.
    auto *picker = windows->as<QDialog>(S("TfrmFenxiZdy"));
    shown = false;
    whenShown(picker, [&] { shown = true; });
    click(S("用户自定义高级分类统计"));
    EXPECT_TRUE(shown);
    for (const auto &[item, window] : {std::pair{"设置【年龄结构】", "TfrmSetAge"}, std::pair{"设置【工龄结构】", "TfrmSetGl"},
                                       std::pair{"设置【本单位工龄结构】", "TfrmSetBgl"}}) {
        auto *editor = windows->as<QDialog>(S::fromLatin1(window));
        ASSERT_NE(editor, nullptr);
        shown = false;
        whenShown(editor, [&] { shown = true; });
        for (QAction *a : child<QMenu>(fenxi, "PopupMenu4")->actions())
            if (a->text() == S::fromUtf8(item))
                a->trigger();
        EXPECT_TRUE(shown) << item;
    }
    EXPECT_TRUE(prompts.shown().isEmpty());
}

TEST_P(CrossTabWindows, ThePickerRefusesEqualChoicesAndStaysOpen)
{
    auto *picker = windows->as<CrossTabPicker>(S("TfrmFenxiZdy"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->windowTitle(), S("用户自定义高级分类统计"));
    auto *rows = child<QComboBox>(picker, "ComboBox1");
    auto *cols = child<QComboBox>(picker, "ComboBox2");
    EXPECT_EQ(rows->count(), 11);
    EXPECT_EQ(cols->count(), 23);
    EXPECT_TRUE(rows->currentText().isEmpty());
    EXPECT_FALSE(rows->isEditable());
    showActive(picker);
    auto *run = child<QPushButton>(picker, "BitBtn1");
    EXPECT_TRUE(run->isDefault());

    // Empty choices only move the focus; equal ones are refused.
    run->click();
    EXPECT_TRUE(prompts.shown().isEmpty());
    rows->setCurrentText(S("职称"));
    run->click();
    EXPECT_TRUE(prompts.shown().isEmpty());
    cols->setCurrentText(S("职称"));
    run->click();
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, S("行列和竖列不能相同！"));
    EXPECT_EQ(prompts.last().caption, S("提示"));
    EXPECT_EQ(prompts.last().icon, Prompt::Icon::Exclamation);
    EXPECT_FALSE(archive->isVisible());

    rows->setCurrentText(S("工种"));
    cols->setCurrentText(S("第一学历"));
    bool shown = false;
    whenRunShown(archive, [&] {
        shown = true;
        EXPECT_EQ(archive->windowTitle(), S("按工种|第一学历统计"));
        EXPECT_EQ(archive->rowField, S("工种"));
        EXPECT_EQ(archive->colField, S("第一学历"));
        archive->close();
    });
    run->click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(rows->currentText(), S("工种"));
    EXPECT_EQ(cols->currentText(), S("第一学历"));

    // The modules' picker: six rows, the categories its caller gives.
    auto *other = windows->as<CrossTabPicker>(S("TfrmfenxiZdyElse"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(child<QComboBox>(other, "ComboBox1")->count(), 6);
    EXPECT_EQ(child<QComboBox>(other, "ComboBox2")->count(), 0);
    other->setCategories({S("合同类型"), S("合同状态")});
    EXPECT_EQ(child<QComboBox>(other, "ComboBox2")->count(), 2);
    EXPECT_TRUE(child<QComboBox>(other, "ComboBox2")->currentText().isEmpty());
}

TEST_P(CrossTabWindows, TheBandEditorSavesChecksDeletesAndRelabelsOnClosing)
{
    auto *editor = windows->as<CodeTableEditor>(S("TfrmSetAge"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), S("设置年龄结构"));
    EXPECT_EQ(child<QLabel>(editor, "Label1")->text(), S("设置年龄范围："));
    EXPECT_EQ(editor->spec().columns.at(0).title, S("范围起始"));
    EXPECT_EQ(editor->spec().columns.at(1).title, S("范围结束"));
    EXPECT_EQ(editor->spec().columns.at(0).pickList.size(), 55);
    EXPECT_EQ(editor->spec().columns.at(0).pickList.last(), S("100"));
    auto *gl = windows->as<CodeTableEditor>(S("TfrmSetGl"));
    EXPECT_EQ(gl->spec().columns.at(0).pickList.first(), S("0"));
    EXPECT_EQ(gl->spec().columns.at(1).pickList.first(), S("1"));
    EXPECT_EQ(gl->spec().columns.at(1).pickList.size(), 40);
    EXPECT_EQ(windows->as<CodeTableEditor>(S("TfrmSetBgl"))->windowTitle(), S("设置本单位工龄结构"));

    const auto rows = [this] { return tableRows(db(), S("年龄"), {S("bage"), S("eage"), S("年龄")}, S("order by [sid]")); };
    db().exec(S("insert into [年龄] ([bage],[eage],[年龄]) values (10,null,'旧')"));
    showActive(editor);
    RecordSet &rs = editor->recordSet();
    const auto button = [&](const char *name) { child<QToolButton>(editor, name)->click(); };

    button("SpeedButton1");
    rs.setValue(S("bage"), 60);
    rs.setValue(S("eage"), 100);
    button("SpeedButton2");
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(rows(), (QStringList{S("10|<null>|旧"), S("60|100|<null>")}));

    // Without an end: refused, the row stays pending; a bound that is no number is named.
    button("SpeedButton1");
    rs.setValue(S("bage"), 20);
    button("SpeedButton2");
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, S("起始范围和结束范围必须填写！"));
    EXPECT_EQ(prompts.last().caption, S("提示"));
    EXPECT_TRUE(rs.isEditing());
    rs.setValue(S("bage"), S("6x"));
    rs.setValue(S("eage"), 29);
    button("SpeedButton2");
    EXPECT_EQ(prompts.last().text, S("【范围起始】必须输入数字！"));
    EXPECT_EQ(rows().size(), 2);
    rs.setValue(S("bage"), 20);
    button("SpeedButton2");
    EXPECT_EQ(rows().size(), 3);

    // Closing drops a pending row it cannot post and relabels every whole band.
    button("SpeedButton1");
    rs.setValue(S("bage"), 5);
    const qsizetype before = prompts.shown().size();
    button("SpeedButton4");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(prompts.shown().size(), before);
    EXPECT_EQ(rows(), (QStringList{S("10|<null>|旧"), S("60|100|60-100"), S("20|29|20-29")}));

    // 删除 asks nothing; with every band gone the cross-tab has no band columns.
    showActive(editor);
    ASSERT_EQ(rs.recordCount(), 3);
    for (int i = 0; i < 3; ++i)
        button("SpeedButton3");
    EXPECT_EQ(prompts.shown().size(), before);
    EXPECT_TRUE(rows().isEmpty());
    editor->close();
    openAndCheck(archive, S("一级部门"), S("年龄"), [&] { EXPECT_TRUE(visibleTitles(archive).isEmpty()); });
}

} // namespace
