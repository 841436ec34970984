// The attendance items as an operator keeps them: the list TfrmSetKqType,
// the item dialog TfrmAddKqType in its continue variant, and the formula
// editor TfrmkaoqinGs, whose formulas name items and run as sheet columns.
#include "attendance/attendanceformula.h"
#include "attendance/attendanceitems.h"
#include "attendance/kaoqinGsDlg.h"
#include "attendance/navigator.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/shell/navigatorpanel.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/scriptedprompt.h"
#include "support/tablerows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

#include <cmath>

namespace {

using S = QString;

class AttendanceItems : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        windows = std::make_unique<WindowRegistry>(dm);
        registerAttendancePages(*windows);
    }
    void TearDown() override
    {
        if (editor && editor->isVisible())
            editor->hide();
        windows.reset();
        DataModuleTest::TearDown();
    }
    CodeTableEditor *open()
    {
        editor = windows->as<CodeTableEditor>(S("TfrmSetKqType"));
        editor->show();
        return editor;
    }
    // Items of both kinds, numbered as given.
    void insertItems(const QList<std::pair<int, const char *>> &items, const char *type = "平时录入项目")
    {
        for (const auto &[number, name] : items)
            db().exec(S("insert into [考勤项目] ([序号],[考勤项目],[初始值],[是否显示],[项目类型]) values (?,?,70,?,?)"),
                      {number, S::fromUtf8(name), true, S::fromUtf8(type)});
    }
    QStringList items(const QStringList &columns)
    {
        return tableRows(db(), S("考勤项目"), columns, S("order by [序号]"));
    }
    static QLineEdit *line(CodeItemDialog *d, const char *column) { return qobject_cast<QLineEdit *>(d->box(S::fromUtf8(column))); }
    static QPushButton *formulaButton(CodeItemDialog *d) { return d->button(S("BitBtn4")); }

    std::unique_ptr<WindowRegistry> windows;
    CodeTableEditor *editor = nullptr;
    ScriptedPrompt script;
};
KORVAN_ENGINES(AttendanceItems);

TEST_P(AttendanceItems, TheListShowsTheItemsByNumberWithItsOwnColumns)
{
    insertItems({{3, "迟到次数"}, {1, "迟到"}});
    insertItems({{2, "出勤率"}}, "自动计算项目");
    CodeTableEditor *e = open();
    EXPECT_EQ(e->windowTitle(), S("考勤项目设置"));
    DataGrid *grid = e->grid();
    EXPECT_TRUE(grid->view()->isColumnHidden(0)) << "no row-number column";
    EXPECT_EQ(grid->columnTitle(1), S("序号"));
    EXPECT_EQ(grid->columnTitle(3), S("列宽度"));
    EXPECT_EQ(grid->columnWidth(6), 350);
    EXPECT_FALSE(grid->isColumnVisible(7)) << "计算条件 is hidden";
    EXPECT_EQ(grid->columns().at(0).textColor, QColor(Qt::blue));
    EXPECT_EQ(grid->columns().at(2).textColor, QColor(Qt::red));
    QStringList names;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        names << grid->cellText(r, 2);
    EXPECT_EQ(names, (QStringList{S("迟到"), S("出勤率"), S("迟到次数")}));
    EXPECT_EQ(grid->footerText(1), S("合计"));
    EXPECT_EQ(grid->footerText(2), S("3"));

    // 刷新数据 reads the rows again; 删除项目 asks with the information icon.
    insertItems({{0, "旷工"}});
    click(e, "SpeedButton4");
    EXPECT_EQ(grid->cellText(0, 2), S("旷工"));
    script.answer(Prompt::Answer::No);
    click(e, "SpeedButton3");
    EXPECT_EQ(script.last().text, S("是否确定删除当前考勤项目？"));
    EXPECT_EQ(script.last().caption, S("删除确认"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(items({S("序号")}).size(), 4);
    script.answer(Prompt::Answer::Yes);
    click(e, "SpeedButton3");
    EXPECT_EQ(items({S("序号")}), (QStringList{S("1"), S("2"), S("3")}));

    // Every showing reads the rows again.
    e->hide();
    db().exec(S("delete from [考勤项目] where [序号]=3"));
    e->show();
    EXPECT_EQ(grid->model()->rowCount(), 2);
}

// The item dialog's checks in their order, each with its box focused and
// the row kept pending, then 保存继续's fresh row.
TEST_P(AttendanceItems, TheItemDialogChecksInItsOrderAndContinues)
{
    insertItems({{5, "迟到"}});
    CodeTableEditor *e = open();
    CodeItemDialog *dialog = e->itemDialog();
    struct Case {
        const char *number;
        const char *name;
        const char *width;
        const char *type;
        const char *message; // empty: saved
        const char *focus;
    };
    const Case cases[] = {
        {"", "早退", "70", "平时录入项目", "序号必须填写！", "序号"},
        {"6", " ", "70", "平时录入项目", "考勤项目必须填写！", "考勤项目"},
        {"6", "早退", "70", "", "请选择项目类型！", "项目类型"},
        {"5a", "早退", "70", "平时录入项目", "【序号】必须输入数字！", "序号"},
        {"6", "早退", "7x", "平时录入项目", "【初始值】必须输入数字！", "初始值"},
        {"61", "早退", "70", "平时录入项目", "序号不能大于60！", "序号"},
        {"5", "早退", "70", "平时录入项目", "序号已经存在！", "序号"},
        {"60", "早退", "70", "平时录入项目", "", ""},
        {"0", "病假", "70", "平时录入项目", "", ""},
        {"-2", "事假", "70", "加班类", "", ""},
    };
    bool driven = false;
    whenShown(dialog, [&] {
        EXPECT_EQ(dialog->windowTitle(), S("添加考勤项目"));
        for (const Case &c : cases) {
            SCOPED_TRACE(c.number + std::string("/") + c.message);
            typeInto(line(dialog, "序号"), S::fromUtf8(c.number));
            typeInto(line(dialog, "考勤项目"), S::fromUtf8(c.name));
            typeInto(line(dialog, "初始值"), S::fromUtf8(c.width));
            auto *type = qobject_cast<QComboBox *>(dialog->box(S("项目类型")));
            type->setEditText(S::fromUtf8(c.type));
            script.clear();
            click(dialog, "BitBtn1"); // 保存继续
            if (*c.message) {
                EXPECT_EQ(script.texts(), QStringList{S::fromUtf8(c.message)});
                EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
                EXPECT_EQ(dialog->focusWidget(), dialog->box(S::fromUtf8(c.focus)));
                EXPECT_EQ(e->recordSet().state(), RecordSet::State::Insert) << "the row stays pending";
                continue;
            }
            EXPECT_TRUE(script.texts().isEmpty()) << "no word on success";
            // A fresh row with the new item's values, 计算公式 off, the focus on 序号.
            EXPECT_EQ(e->recordSet().state(), RecordSet::State::Insert);
            EXPECT_EQ(line(dialog, "序号")->text(), S());
            EXPECT_EQ(line(dialog, "初始值")->text(), S("70"));
            EXPECT_TRUE(qobject_cast<QCheckBox *>(dialog->box(S("是否显示")))->isChecked());
            EXPECT_EQ(qobject_cast<QComboBox *>(dialog->box(S("项目类型")))->currentText(), S("平时录入项目"));
            EXPECT_FALSE(formulaButton(dialog)->isEnabled());
            EXPECT_EQ(dialog->focusWidget(), dialog->box(S("序号")));
        }
        // A computed type enables 计算公式; 取消退出 gives the fresh row up.
        qobject_cast<QComboBox *>(dialog->box(S("项目类型")))->setCurrentIndex(1);
        EXPECT_TRUE(formulaButton(dialog)->isEnabled());
        click(dialog, "BitBtn2");
        driven = true;
    });
    click(e, "SpeedButton1");
    ASSERT_TRUE(driven);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(e->recordSet().state(), RecordSet::State::Browse);
    EXPECT_EQ(items({S("序号"), S("考勤项目"), S("初始值"), S("项目类型")}),
              (QStringList{S("-2|事假|70|加班类"), S("0|病假|70|平时录入项目"), S("5|迟到|70|平时录入项目"),
                           S("60|早退|70|平时录入项目")}));

    // 修改项目 (a double-click) of a typed type, the rows read again in
    // 序号 order: 计算公式 enabled; 保存退出 stores the change and closes.
    click(e, "SpeedButton4");
    e->recordSet().setRecNo(1);
    whenShown(dialog, [&] {
        EXPECT_EQ(dialog->windowTitle(), S("修改考勤项目"));
        EXPECT_TRUE(formulaButton(dialog)->isEnabled());
        typeInto(line(dialog, "初始值"), S("90"));
        click(dialog, "BitBtn3");
    });
    Q_EMIT e->grid()->rowDoubleClicked(1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(items({S("初始值")}).first(), S("90"));
}

// Memo1 as typed, then the editor's button clicked.
void typeFormula(KaoqinGsDialog *editor, const S &text)
{
    editor->findChild<QPlainTextEdit *>(S("Memo1"))->setPlainText(text);
}

TEST_P(AttendanceItems, TheFormulaEditorTranslatesItemNamesIntoTheRow)
{
    insertItems({{1, "迟到"}, {2, "早退"}, {3, "迟到次数"}});
    CodeTableEditor *e = open();
    CodeItemDialog *dialog = e->itemDialog();
    bool driven = false;
    whenShown(dialog, [&] {
        qobject_cast<QComboBox *>(dialog->box(S("项目类型")))->setEditText(S("自动计算项目"));
        ASSERT_TRUE(formulaButton(dialog)->isEnabled());
        KaoqinGsDialog *gs = nullptr;
        // First opening: the items by 序号, the translations, the keypad and a double-click.
        QTimer::singleShot(0, [&] {
            gs = dialog->findChild<KaoqinGsDialog *>();
            ASSERT_NE(gs, nullptr);
            whenShown(gs, [&] {
                EXPECT_EQ(gs->windowTitle(), S("考勤计算公式"));
                auto *list = gs->findChild<QTreeWidget *>(S("ListView1"));
                ASSERT_EQ(list->topLevelItemCount(), 3);
                EXPECT_EQ(list->topLevelItem(2)->text(0), S("迟到次数"));
                EXPECT_EQ(gs->formula(), S()) << "a new formula starts empty";
                struct Case {
                    const char *typed;
                    const char *translated;
                };
                const Case cases[] = {{"迟到+早退", "考勤1+考勤2"},
                                      {"(迟到+早退)*0.5", "(考勤1+考勤2)*0.5"},
                                      {"迟到次数*2", "考勤3*2"},
                                      {"考勤3+1", "考勤3+1"}};
                for (const Case &c : cases) {
                    SCOPED_TRACE(c.typed);
                    typeFormula(gs, S::fromUtf8(c.typed));
                    click(gs, "BitBtn1");
                    EXPECT_EQ(script.last().text, S("公式正确！"));
                    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
                    EXPECT_EQ(gs->translated(), S::fromUtf8(c.translated));
                }
                typeFormula(gs, S("迟到+"));
                Q_EMIT list->itemDoubleClicked(list->topLevelItem(1), 0);
                click(gs, "KeyTimes");
                click(gs, "Key2");
                click(gs, "KeyPoint");
                click(gs, "Key5");
                EXPECT_EQ(gs->formula(), S("迟到+早退*2.5"));
                typeFormula(gs, S("迟到+\n早退"));
                click(gs, "BitBtn2");
                EXPECT_EQ(script.last().text, S("公式正确！"));
            });
        });
        click(dialog, "BitBtn4");
        ASSERT_NE(gs, nullptr);
        EXPECT_TRUE(gs->isOk());
        // Both texts are in the pending row, line breaks kept, nothing stored yet.
        EXPECT_EQ(e->recordSet().value(S("计算公式")).toString(), S("迟到+\n早退"));
        EXPECT_EQ(e->recordSet().value(S("公式")).toString(), S("考勤1+\n考勤2"));
        EXPECT_EQ(items({S("计算公式")}).at(1), S("<null>")) << "not stored yet";

        // Opened again: the row's texts; 清空 then 取消 leaves them.
        whenShown(gs, [&] {
            EXPECT_EQ(gs->formula(), S("迟到+\n早退"));
            EXPECT_FALSE(gs->isOk());
            click(gs, "BitBtn4");
            EXPECT_EQ(gs->formula(), S());
            click(gs, "BitBtn3");
        });
        click(dialog, "BitBtn4");
        EXPECT_FALSE(gs->isOk());
        EXPECT_EQ(e->recordSet().value(S("公式")).toString(), S("考勤1+\n考勤2"));
        click(dialog, "BitBtn3");
        driven = true;
    });
    e->recordSet().setRecNo(2);
    click(e, "SpeedButton2");
    ASSERT_TRUE(driven);
    EXPECT_EQ(items({S("考勤项目"), S("项目类型"), S("计算公式"), S("公式")}).at(1),
              S("早退|自动计算项目|迟到+\n早退|考勤1+\n考勤2"));
}

// One pass, the longest whole name at each place: names that occur in the
// columns they stand for (勤, 1) cannot make the translation loop, and a
// column typed as such (考勤3) is no name's place.
TEST(AttendanceFormula, TranslationEndsForEveryName)
{
    using AttendanceFormula::Item;
    const QList<Item> items{{1, S("迟到")}, {2, S("早退")}, {3, S("迟到次数")}, {4, S("勤")}, {5, S("1")}};
    struct Case {
        const char *typed;
        const char *translated;
    };
    const Case cases[] = {{"迟到次数*2", "考勤3*2"},
                          {"考勤3+1", "考勤3+考勤5"},
                          {"迟到+早退", "考勤1+考勤2"},
                          {"'迟到'+迟到", "'迟到'+考勤1"}};
    for (const Case &c : cases)
        EXPECT_EQ(AttendanceFormula::translateFormula(S::fromUtf8(c.typed), items), S::fromUtf8(c.translated)) << c.typed;
}

TEST(AttendanceFormula, OnlyTheSheetsSixtyColumnsAreNames)
{
    for (const char *name : {"考勤1", "考勤9", "考勤10", "考勤60"})
        EXPECT_EQ(AttendanceFormula::resolveColumn(S::fromUtf8(name)), S::fromUtf8(name));
    for (const char *name : {"考勤0", "考勤61", "考勤07", "考勤", "考勤1a", "测试", "编号", "考勤-1"})
        EXPECT_FALSE(AttendanceFormula::resolveColumn(S::fromUtf8(name))) << name;
}

class AttendanceFormulas : public AttendanceItems {
protected:
    void prepare() override
    {
        AttendanceItems::prepare();
        insertItems({{1, "迟到"}, {2, "早退"}, {3, "迟到次数"}});
        db().exec(S("insert into [考勤管理] ([所属月份],[员工编号],[考勤1],[考勤2],[考勤3]) values ('2024-05','1001',7,2,0)"));
        gs = std::make_unique<KaoqinGsDialog>(db());
        gs->show();
    }
    void TearDown() override
    {
        gs.reset();
        AttendanceItems::TearDown();
    }
    QStringList sheet()
    {
        return tableRows(db(), S("考勤管理"), {S("编号"), S("考勤1"), S("考勤2"), S("考勤3"), S("测试")}, S("order by [编号]"));
    }
    // Types `typed` and presses 校验: the one message it gives.
    QString checked(const char *typed)
    {
        typeFormula(gs.get(), S::fromUtf8(typed));
        script.clear();
        click(gs.get(), "BitBtn1");
        EXPECT_EQ(script.texts().size(), 1);
        return script.texts().isEmpty() ? QString() : script.last().text;
    }
    std::unique_ptr<KaoqinGsDialog> gs;
};
KORVAN_ENGINES(AttendanceFormulas);

TEST_P(AttendanceFormulas, TheSameValuesOnBothEngines)
{
    struct Case {
        const char *typed;
        double value;
    };
    const Case cases[] = {{"迟到/早退", 3.5},         {"迟到/迟到次数", 0},         {"7/2", 3.5},
                          {"round(迟到/3,2)", 2.33},  {"iif(早退>1,迟到,0)", 7},    {"-早退+1", -1},
                          {"abs(迟到次数-迟到)", 7},  {"(迟到+早退)*0.5", 4.5},     {"考勤3/0", 0}};
    const QList<AttendanceFormula::Item> items = AttendanceFormula::readItems(db());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString sql = AttendanceFormula::emitted(AttendanceFormula::translateFormula(S::fromUtf8(c.typed), items));
        EXPECT_NEAR(db().scalar(S("select ") + sql + S(" from [考勤管理]")).toDouble(), c.value, 1e-9);
        // And as the compute step runs it, in the SET clause of an update.
        db().exec(S("update [考勤管理] set [测试]=") + sql);
        EXPECT_NEAR(db().scalar(S("select [测试] from [考勤管理]")).toDouble(), c.value, 1e-9);
    }
}

TEST_P(AttendanceFormulas, RefusedFormulasAreExplainedAndChangeNothing)
{
    const QStringList before = sheet();
    struct Case {
        const char *typed;
        const char *reason; // a part of the grammar's explanation
    };
    const Case cases[] = {{"1;delete from 考勤管理", "分号"}, {"迟到--早退", "注释"},
                          {"0 where 1=1", "where"},          {"(select 1)", "select"},
                          {"考勤61", "考勤61"},              {"未知*2", "未知"},
                          {"'a'", "文字"},                   {"(考勤1>3)*10", "条件"},
                          {"(迟到+1", "括号"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString said = checked(c.typed);
        EXPECT_TRUE(said.startsWith(S("公式错误：原因为\r\n"))) << said.toStdString();
        EXPECT_TRUE(said.contains(S::fromUtf8(c.reason))) << said.toStdString();
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        click(gs.get(), "BitBtn2");
        EXPECT_EQ(script.last().text, S("公式错误！请进行【校验】"));
        EXPECT_TRUE(gs->isVisible());
        EXPECT_FALSE(gs->isOk());
    }
    EXPECT_EQ(sheet(), before);

    // Nothing typed, or 清空: asked for a formula.
    for (const char *button : {"BitBtn1", "BitBtn2"}) {
        typeFormula(gs.get(), S("  \n "));
        click(gs.get(), button);
        EXPECT_EQ(script.last().text, S("请输入公式！"));
    }
    typeFormula(gs.get(), S("迟到"));
    click(gs.get(), "BitBtn4");
    click(gs.get(), "BitBtn2");
    EXPECT_EQ(script.last().text, S("请输入公式！"));
    EXPECT_TRUE(gs->isVisible());
}

// Names are whole tokens, and the explanation points into what was typed:
// 夜班2 is no 夜班 followed by 2, an item named like the columns' prefix
// leaves the columns alone.
TEST_P(AttendanceFormulas, NamesAreWholeTokensAndMessagesPointIntoTheTypedText)
{
    insertItems({{4, "夜班"}, {5, "夜班二"}, {6, "考勤"}});
    db().exec(S("update [考勤管理] set [考勤4]=2,[考勤5]=4,[考勤6]=1"));
    gs->hide();
    gs->show(); // the list of items is read when shown
    struct Case {
        const char *typed;
        const char *said;
        const char *translated; // when accepted
    };
    const Case cases[] = {
        {"夜班2*1.5", "公式错误：原因为\r\n考勤公式有误：未知的字段“夜班2”（第1个字符）", ""},
        {"夜班*2+早退--1", "公式错误：原因为\r\n考勤公式有误：不允许出现注释“--”（第8个字符）", ""},
        {"早退+夜班 夜班", "公式错误：原因为\r\n考勤公式有误：多余的内容“夜班”，两个条件之间请用 and 或 or 连接（第7个字符）", ""},
        {"夜班*2", "公式正确！", "考勤4*2"},
        {"夜班二*1.5", "公式正确！", "考勤5*1.5"},
        {"考勤1+考勤3", "公式正确！", "考勤1+考勤3"},
        {"考勤+1", "公式正确！", "考勤6+1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(checked(c.typed), S::fromUtf8(c.said));
        if (*c.translated) {
            EXPECT_EQ(gs->translated(), S::fromUtf8(c.translated));
        }
    }
}

TEST_P(AttendanceItems, ThePageOpensTheItemsWithAHistoryLine)
{
    dm.op.rightKqSet = true;
    auto *page = windows->as<NavigatorPanel>(S("TfrmSunKq"));
    ASSERT_NE(page, nullptr);
    editor = windows->as<CodeTableEditor>(S("TfrmSetKqType"));
    ASSERT_NE(editor, nullptr);
    whenShown(editor, [] {});
    EXPECT_EQ(page->clickEntry(S("Image1")), OpenOutcome::Shown);
    EXPECT_EQ(db().scalar(S("select count(*) from [历史记录] where [操作内容]=?"), {S("进入【考勤项目设置】")}).toInt(), 1);
}

} // namespace
