// The attendance items as an operator keeps them: the list TfrmSetKqType,
// the item dialog TfrmAddKqType in its continue variant, and the formula
// editor TfrmkaoqinGs, whose formulas name items and run as sheet columns.
#include "attendance/attendanceformula.h"
#include "attendance/attendanceitems.h"
#include "attendance/kaoqinGsDlg.h"
#include "attendance/navigator.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/distincttext.h"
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
#include <future>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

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
        editor = windows->as<CodeTableEditor>(u"TfrmSetKqType"_s);
        editor->show();
        return editor;
    }
    // Items of both kinds, numbered as given.
    void insertItems(const QList<std::pair<int, const char *>> &items, const char *type = "平时录入项目")
    {
        for (const auto &[number, name] : items)
            db().exec(u"insert into [考勤项目] ([序号],[考勤项目],[初始值],[是否显示],[项目类型]) values (?,?,70,?,?)"_s,
                      {number, QString::fromUtf8(name), true, QString::fromUtf8(type)});
    }
    QStringList items(const QStringList &columns)
    {
        return tableRows(db(), u"考勤项目"_s, columns, u"order by [序号]"_s);
    }
    static QLineEdit *line(CodeItemDialog *d, const char *column) { return qobject_cast<QLineEdit *>(d->box(QString::fromUtf8(column))); }
    static QPushButton *formulaButton(CodeItemDialog *d) { return d->button(u"BitBtn4"_s); }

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
    EXPECT_EQ(e->windowTitle(), u"考勤项目设置"_s);
    DataGrid *grid = e->grid();
    EXPECT_TRUE(grid->view()->isColumnHidden(0)) << "no row-number column";
    EXPECT_EQ(grid->columnTitle(1), u"序号"_s);
    EXPECT_EQ(grid->columnTitle(3), u"列宽度"_s);
    EXPECT_EQ(grid->columnWidth(6), 350);
    EXPECT_FALSE(grid->isColumnVisible(7)) << "计算条件 is hidden";
    EXPECT_EQ(grid->columns().at(0).textColor, QColor(Qt::blue));
    EXPECT_EQ(grid->columns().at(2).textColor, QColor(Qt::red));
    QStringList names;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        names << grid->cellText(r, 2);
    EXPECT_EQ(names, (QStringList{u"迟到"_s, u"出勤率"_s, u"迟到次数"_s}));
    EXPECT_EQ(grid->footerText(1), u"合计"_s);
    EXPECT_EQ(grid->footerText(2), u"3"_s);

    // 刷新数据 reads the rows again; 删除项目 asks with the information icon.
    insertItems({{0, "旷工"}});
    click(e, "SpeedButton4");
    EXPECT_EQ(grid->cellText(0, 2), u"旷工"_s);
    script.answer(Prompt::Answer::No);
    click(e, "SpeedButton3");
    EXPECT_EQ(script.last().text, u"是否确定删除当前考勤项目？"_s);
    EXPECT_EQ(script.last().caption, u"删除确认"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_EQ(items({u"序号"_s}).size(), 4);
    script.answer(Prompt::Answer::Yes);
    click(e, "SpeedButton3");
    EXPECT_EQ(items({u"序号"_s}), (QStringList{u"1"_s, u"2"_s, u"3"_s}));

    // Every showing reads the rows again.
    e->hide();
    db().exec(u"delete from [考勤项目] where [序号]=3"_s);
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
        EXPECT_EQ(dialog->windowTitle(), u"添加考勤项目"_s);
        EXPECT_EQ(line(dialog, "序号")->text(), u"6"_s) << "the next number";
        for (const Case &c : cases) {
            SCOPED_TRACE(c.number + std::string("/") + c.message);
            typeInto(line(dialog, "序号"), QString::fromUtf8(c.number));
            typeInto(line(dialog, "考勤项目"), QString::fromUtf8(c.name));
            typeInto(line(dialog, "初始值"), QString::fromUtf8(c.width));
            auto *type = qobject_cast<QComboBox *>(dialog->box(u"项目类型"_s));
            type->setEditText(QString::fromUtf8(c.type));
            script.clear();
            click(dialog, "BitBtn1"); // 保存继续
            if (*c.message) {
                EXPECT_EQ(script.texts(), QStringList{QString::fromUtf8(c.message)});
                EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
                EXPECT_EQ(dialog->focusWidget(), dialog->box(QString::fromUtf8(c.focus)));
                EXPECT_EQ(e->recordSet().state(), RecordSet::State::Insert) << "the row stays pending";
                continue;
            }
            EXPECT_TRUE(script.texts().isEmpty()) << "no word on success";
            // A fresh row with the new item's values, 计算公式 off, the focus on
            // 序号; with 60 taken the number proposed is the lowest free one.
            EXPECT_EQ(e->recordSet().state(), RecordSet::State::Insert);
            EXPECT_EQ(line(dialog, "序号")->text(), u"1"_s);
            EXPECT_EQ(line(dialog, "初始值")->text(), u"70"_s);
            EXPECT_TRUE(qobject_cast<QCheckBox *>(dialog->box(u"是否显示"_s))->isChecked());
            EXPECT_EQ(qobject_cast<QComboBox *>(dialog->box(u"项目类型"_s))->currentText(), u"平时录入项目"_s);
            EXPECT_FALSE(formulaButton(dialog)->isEnabled());
            EXPECT_EQ(dialog->focusWidget(), dialog->box(u"序号"_s));
            // The proposed number is selected: the first key replaces it.
            EXPECT_EQ(line(dialog, "序号")->selectedText(), u"1"_s);
        }
        // A computed type enables 计算公式; 取消退出 gives the fresh row up.
        qobject_cast<QComboBox *>(dialog->box(u"项目类型"_s))->setCurrentIndex(1);
        EXPECT_TRUE(formulaButton(dialog)->isEnabled());
        click(dialog, "BitBtn2");
        driven = true;
    });
    click(e, "SpeedButton1");
    ASSERT_TRUE(driven);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(e->recordSet().state(), RecordSet::State::Browse);
    EXPECT_EQ(items({u"序号"_s, u"考勤项目"_s, u"初始值"_s, u"项目类型"_s}),
              (QStringList{u"-2|事假|70|加班类"_s, u"0|病假|70|平时录入项目"_s, u"5|迟到|70|平时录入项目"_s,
                           u"60|早退|70|平时录入项目"_s}));

    // 修改项目 (a double-click) of a typed type, the rows read again in
    // 序号 order: 计算公式 enabled; 保存退出 stores the change and closes.
    click(e, "SpeedButton4");
    e->recordSet().setRecNo(1);
    whenShown(dialog, [&] {
        EXPECT_EQ(dialog->windowTitle(), u"修改考勤项目"_s);
        EXPECT_TRUE(formulaButton(dialog)->isEnabled());
        typeInto(line(dialog, "初始值"), u"90"_s);
        click(dialog, "BitBtn3");
    });
    Q_EMIT e->grid()->rowDoubleClicked(1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(items({u"初始值"_s}).first(), u"90"_s);
}

// Memo1 as typed, then the editor's button clicked.
void typeFormula(KaoqinGsDialog *editor, const QString &text)
{
    editor->findChild<QPlainTextEdit *>(u"Memo1"_s)->setPlainText(text);
}

TEST_P(AttendanceItems, TheFormulaEditorTranslatesItemNamesIntoTheRow)
{
    insertItems({{1, "迟到"}, {2, "早退"}, {3, "迟到次数"}});
    CodeTableEditor *e = open();
    CodeItemDialog *dialog = e->itemDialog();
    bool driven = false;
    whenShown(dialog, [&] {
        qobject_cast<QComboBox *>(dialog->box(u"项目类型"_s))->setEditText(u"自动计算项目"_s);
        ASSERT_TRUE(formulaButton(dialog)->isEnabled());
        KaoqinGsDialog *gs = nullptr;
        // First opening: the items by 序号, the translations, the keypad and a double-click.
        QTimer::singleShot(0, [&] {
            gs = dialog->findChild<KaoqinGsDialog *>();
            ASSERT_NE(gs, nullptr);
            whenShown(gs, [&] {
                EXPECT_EQ(gs->windowTitle(), u"考勤计算公式"_s);
                auto *list = gs->findChild<QTreeWidget *>(u"ListView1"_s);
                ASSERT_EQ(list->topLevelItemCount(), 3);
                EXPECT_EQ(list->topLevelItem(2)->text(0), u"迟到次数"_s);
                EXPECT_EQ(gs->formula(), QString()) << "a new formula starts empty";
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
                    typeFormula(gs, QString::fromUtf8(c.typed));
                    click(gs, "BitBtn1");
                    EXPECT_EQ(script.last().text, u"公式正确！"_s);
                    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
                    EXPECT_EQ(gs->translated(), QString::fromUtf8(c.translated));
                }
                typeFormula(gs, u"迟到+"_s);
                Q_EMIT list->itemDoubleClicked(list->topLevelItem(1), 0);
                click(gs, "KeyTimes");
                click(gs, "Key2");
                click(gs, "KeyPoint");
                click(gs, "Key5");
                EXPECT_EQ(gs->formula(), u"迟到+早退*2.5"_s);
                typeFormula(gs, u"迟到+\n早退"_s);
                click(gs, "BitBtn2");
                EXPECT_EQ(script.last().text, u"公式正确！"_s);
            });
        });
        click(dialog, "BitBtn4");
        ASSERT_NE(gs, nullptr);
        EXPECT_TRUE(gs->isOk());
        // Both texts are in the pending row, line breaks kept, nothing stored yet.
        EXPECT_EQ(e->recordSet().value(u"计算公式"_s).toString(), u"迟到+\n早退"_s);
        EXPECT_EQ(e->recordSet().value(u"公式"_s).toString(), u"考勤1+\n考勤2"_s);
        EXPECT_EQ(items({u"计算公式"_s}).at(1), u"<null>"_s) << "not stored yet";

        // Opened again: the row's texts; 清空 then 取消 leaves them.
        whenShown(gs, [&] {
            EXPECT_EQ(gs->formula(), u"迟到+\n早退"_s);
            EXPECT_FALSE(gs->isOk());
            click(gs, "BitBtn4");
            EXPECT_EQ(gs->formula(), QString());
            click(gs, "BitBtn3");
        });
        click(dialog, "BitBtn4");
        EXPECT_FALSE(gs->isOk());
        EXPECT_EQ(e->recordSet().value(u"公式"_s).toString(), u"考勤1+\n考勤2"_s);
        click(dialog, "BitBtn3");
        driven = true;
    });
    e->recordSet().setRecNo(2);
    click(e, "SpeedButton2");
    ASSERT_TRUE(driven);
    EXPECT_EQ(items({u"考勤项目"_s, u"项目类型"_s, u"计算公式"_s, u"公式"_s}).at(1),
              u"早退|自动计算项目|迟到+\n早退|考勤1+\n考勤2"_s);
}

// One pass, the longest whole name at each place: names that occur in the
// columns they stand for (勤, 1) cannot make the translation loop, and a
// column typed as such (考勤3) is no name's place.
TEST(AttendanceFormula, TranslationEndsForEveryName)
{
    using AttendanceFormula::Item;
    const QList<Item> items{{1, u"迟到"_s}, {2, u"早退"_s}, {3, u"迟到次数"_s}, {4, u"勤"_s}, {5, u"1"_s}};
    struct Case {
        const char *typed;
        const char *translated;
    };
    const Case cases[] = {{"迟到次数*2", "考勤3*2"},
                          {"考勤3+1", "考勤3+考勤5"},
                          {"迟到+早退", "考勤1+考勤2"},
                          {"'迟到'+迟到", "'迟到'+考勤1"}};
    for (const Case &c : cases)
        EXPECT_EQ(AttendanceFormula::translateFormula(QString::fromUtf8(c.typed), items), QString::fromUtf8(c.translated)) << c.typed;
}

TEST(AttendanceFormula, OnlyTheSheetsSixtyColumnsAreNames)
{
    for (const char *name : {"考勤1", "考勤9", "考勤10", "考勤60"})
        EXPECT_EQ(AttendanceFormula::resolveColumn(QString::fromUtf8(name)), QString::fromUtf8(name));
    for (const char *name : {"考勤0", "考勤61", "考勤07", "考勤", "考勤1a", "测试", "编号", "考勤-1"})
        EXPECT_FALSE(AttendanceFormula::resolveColumn(QString::fromUtf8(name))) << name;
}

class AttendanceFormulas : public AttendanceItems {
protected:
    void prepare() override
    {
        AttendanceItems::prepare();
        insertItems({{1, "迟到"}, {2, "早退"}, {3, "迟到次数"}});
        db().exec(u"insert into [考勤管理] ([所属月份],[员工编号],[考勤1],[考勤2],[考勤3]) values ('2024-05','1001',7,2,0)"_s);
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
        return tableRows(db(), u"考勤管理"_s, {u"编号"_s, u"考勤1"_s, u"考勤2"_s, u"考勤3"_s, u"测试"_s}, u"order by [编号]"_s);
    }
    // Types `typed` and presses 校验: the one message it gives.
    QString checked(const char *typed)
    {
        typeFormula(gs.get(), QString::fromUtf8(typed));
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
        const QString sql = AttendanceFormula::emitted(AttendanceFormula::translateFormula(QString::fromUtf8(c.typed), items));
        EXPECT_NEAR(db().scalar(u"select "_s + sql + u" from [考勤管理]"_s).toDouble(), c.value, 1e-9);
        // And as the compute step runs it, in the SET clause of an update.
        db().exec(u"update [考勤管理] set [测试]="_s + sql);
        EXPECT_NEAR(db().scalar(u"select [测试] from [考勤管理]"_s).toDouble(), c.value, 1e-9);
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
        EXPECT_TRUE(said.startsWith(u"公式错误：原因为\r\n"_s)) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.reason))) << said.toStdString();
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        click(gs.get(), "BitBtn2");
        EXPECT_EQ(script.last().text, u"公式错误！请进行【校验】"_s);
        EXPECT_TRUE(gs->isVisible());
        EXPECT_FALSE(gs->isOk());
    }
    EXPECT_EQ(sheet(), before);

    // Nothing typed, or 清空: asked for a formula.
    for (const char *button : {"BitBtn1", "BitBtn2"}) {
        typeFormula(gs.get(), u"  \n "_s);
        click(gs.get(), button);
        EXPECT_EQ(script.last().text, u"请输入公式！"_s);
    }
    typeFormula(gs.get(), u"迟到"_s);
    click(gs.get(), "BitBtn4");
    click(gs.get(), "BitBtn2");
    EXPECT_EQ(script.last().text, u"请输入公式！"_s);
    EXPECT_TRUE(gs->isVisible());
}

// Numbers beyond what the sheet's columns hold (numeric(19,4): 15 digits
// before the point) get one verdict on both engines: 校验 refuses a literal
// or an operation on literals alone with the same words, an accepted
// formula computes the same value, and one whose value over a row is out of
// range is refused by the run on both engines, never as the server's
// "bigint out of range".
TEST_P(AttendanceFormulas, NumbersBeyondTheSheetColumnsHaveOneVerdictOnBothEngines)
{
    const QStringList before = sheet();
    const QString wrong = u"公式错误：原因为\r\n考勤公式有误："_s;
    constexpr double kRunRefuses = -1;
    const struct {
        const char *typed;
        QString said;
        double value; // over the first row when accepted; kRunRefuses: the run refuses it
    } cases[] = {
        {"99999999999*99999999999", wrong + u"运算“99999999999*99999999999”的结果超出允许的范围（整数部分最多15位）（第1个字符）"_s, 0},
        {"迟到+99999999999*99999999999", wrong + u"运算“99999999999*99999999999”的结果超出允许的范围（整数部分最多15位）（第4个字符）"_s, 0},
        {"-(99999999*99999999)", wrong + u"运算“99999999*99999999”的结果超出允许的范围（整数部分最多15位）（第3个字符）"_s, 0},
        {"9999999999999999", wrong + u"数字“9999999999999999”超出允许的范围（整数部分最多15位）（第1个字符）"_s, 0},
        {"迟到*99999999999*99999999999", u"公式正确！"_s, kRunRefuses},
        {"100000*100000", u"公式正确！"_s, 1e10},
        {"999999999999999", u"公式正确！"_s, 999999999999999},
    };
    const QList<AttendanceFormula::Item> items = AttendanceFormula::readItems(db());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(checked(c.typed), c.said);
        EXPECT_EQ(sheet(), before);
        if (c.said != u"公式正确！"_s)
            continue;
        const QString sql = AttendanceFormula::emitted(AttendanceFormula::translateFormula(QString::fromUtf8(c.typed), items));
        const QString set = u"update [考勤管理] set [测试]="_s + db().dialect().storedNumber(sql, 4);
        if (c.value == kRunRefuses) {
            EXPECT_THROW(db().exec(set), NumberOutOfRange);
            continue;
        }
        db().exec(set);
        EXPECT_EQ(db().scalar(u"select [测试] from [考勤管理] order by [编号]"_s).toDouble(), c.value);
        db().exec(u"update [考勤管理] set [测试]=null"_s);
    }
}

// Names are whole tokens, and the explanation points into what was typed:
// 夜班2 is no 夜班 followed by 2, an item named like the columns' prefix
// leaves the columns alone.
TEST_P(AttendanceFormulas, NamesAreWholeTokensAndMessagesPointIntoTheTypedText)
{
    insertItems({{4, "夜班"}, {5, "夜班二"}, {6, "考勤"}});
    db().exec(u"update [考勤管理] set [考勤4]=2,[考勤5]=4,[考勤6]=1"_s);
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
        EXPECT_EQ(checked(c.typed), QString::fromUtf8(c.said));
        if (*c.translated) {
            EXPECT_EQ(gs->translated(), QString::fromUtf8(c.translated));
        }
    }
}

// A name another item holds is refused by 添加项目 and 修改项目 alike,
// compared trimmed, the dialog staying open with what was typed; an item
// keeping its own name is saved, also one whose name another item shared
// before names were checked.
TEST_P(AttendanceItems, ANameInUseIsRefusedWhenAddingAndChanging)
{
    insertItems({{1, "事假"}, {2, "迟到"}, {5, "年假"}, {6, "年假"}});
    CodeTableEditor *e = open();
    CodeItemDialog *dialog = e->itemDialog();
    struct Case {
        int number; // 0: 添加项目, else 修改项目 of the item of this 序号
        const char *name;
        const char *width;
        bool refused;
    };
    const Case cases[] = {
        {0, "事假", "70", true},  {0, " 事假 ", "80", true}, {0, "年假", "70", true},
        {0, "病假", "70", false}, {2, "事假", "90", true},   {2, "病假 ", "90", true},
        {2, "迟到", "90", false}, {5, "年假", "80", false},  {5, "旷工", "80", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + c.name);
        const bool adding = c.number == 0;
        if (!adding) {
            RecordSet &rows = e->recordSet();
            for (int r = 1; r <= rows.recordCount(); ++r) {
                rows.setRecNo(r);
                if (rows.value(u"序号"_s).toInt() == c.number)
                    break;
            }
        }
        bool driven = false;
        whenShown(dialog, [&] {
            const QString number = line(dialog, "序号")->text();
            typeInto(line(dialog, "考勤项目"), QString::fromUtf8(c.name));
            typeInto(line(dialog, "初始值"), QString::fromUtf8(c.width));
            script.clear();
            click(dialog, "BitBtn3"); // 保存退出
            driven = true;
            if (!c.refused) {
                EXPECT_TRUE(script.texts().isEmpty());
                EXPECT_FALSE(dialog->isVisible());
                return;
            }
            EXPECT_EQ(script.texts(), QStringList{u"考勤项目已经存在！"_s});
            EXPECT_EQ(script.last().caption, u"提示"_s);
            EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->focusWidget(), dialog->box(u"考勤项目"_s));
            EXPECT_EQ(e->recordSet().state(), adding ? RecordSet::State::Insert : RecordSet::State::Edit);
            EXPECT_EQ(line(dialog, "序号")->text(), number);
            EXPECT_EQ(line(dialog, "考勤项目")->text(), QString::fromUtf8(c.name));
            EXPECT_EQ(line(dialog, "初始值")->text(), QString::fromUtf8(c.width));
            click(dialog, "BitBtn2"); // 取消退出
        });
        click(e, adding ? "SpeedButton1" : "SpeedButton2");
        ASSERT_TRUE(driven);
        EXPECT_FALSE(dialog->isVisible());
    }
    EXPECT_EQ(items({u"序号"_s, u"考勤项目"_s, u"初始值"_s}),
              (QStringList{u"1|事假|70"_s, u"2|迟到|90"_s, u"5|旷工|80"_s, u"6|年假|70"_s, u"7|病假|70"_s}));
}

// Another workstation saves the same name after this dialog showed and
// commits only once this 保存 has begun: the save waits for it, finds the
// name and refuses it, so no name is held twice.
TEST_P(AttendanceItems, ANameSavedMeanwhileOnAnotherWorkstationIsRefused)
{
    insertItems({{1, "迟到"}});
    const TestDatabase &test = testDb();
    CodeTableEditor *e = open();
    CodeItemDialog *dialog = e->itemDialog();
    std::promise<void> posted;
    std::optional<bool> takenThere;
    QString failure;
    std::thread other;
    bool driven = false;
    whenShown(dialog, [&] {
        typeInto(line(dialog, "考勤项目"), u"事假"_s);
        other = std::thread([&] {
            try {
                auto db2 = test.connectAgain();
                RecordSet rows(*db2);
                rows.open(u"select * from [考勤项目] order by [序号]"_s);
                rows.append();
                rows.setValue(u"序号"_s, 9);
                rows.setValue(u"考勤项目"_s, u"事假"_s);
                // That workstation's save, holding its transaction open.
                Transaction tx(*db2);
                takenThere = distinctTextTaken(rows, attendanceItemsSpec().dialog.distinct.value(0));
                rows.post();
                posted.set_value();
                waitForLockWaiter(*db2);
                tx.commit();
            } catch (const DbError &error) {
                failure = error.message();
                posted.set_value();
            }
        });
        posted.get_future().wait();
        script.clear();
        click(dialog, "BitBtn3");
        EXPECT_EQ(script.texts(), QStringList{u"考勤项目已经存在！"_s});
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(line(dialog, "考勤项目")->text(), u"事假"_s);
        click(dialog, "BitBtn2");
        driven = true;
    });
    click(e, "SpeedButton1");
    if (other.joinable())
        other.join();
    ASSERT_TRUE(driven);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(takenThere, false);
    EXPECT_EQ(items({u"序号"_s, u"考勤项目"_s}), (QStringList{u"1|迟到"_s, u"9|事假"_s}));
}

TEST_P(AttendanceItems, ThePageOpensTheItemsWithAHistoryLine)
{
    dm.op.rightKqSet = true;
    auto *page = windows->as<NavigatorPanel>(u"TfrmSunKq"_s);
    ASSERT_NE(page, nullptr);
    editor = windows->as<CodeTableEditor>(u"TfrmSetKqType"_s);
    ASSERT_NE(editor, nullptr);
    whenShown(editor, [] {});
    EXPECT_EQ(page->clickEntry(u"Image1"_s), OpenOutcome::Shown);
    EXPECT_EQ(db().scalar(u"select count(*) from [历史记录] where [操作内容]=?"_s, {u"进入【考勤项目设置】"_s}).toInt(), 1);
}

// Another workstation renames, renumbers or deletes an item the formula
// names after the editor listed the items: the item's save translates the
// formula again over the items as they stand in its transaction.
TEST_P(AttendanceItems, TheSaveTranslatesTheFormulaAsTheItemsStandWhenItWrites)
{
    const QString unknown = u"公式错误：原因为\r\n公式【旷工】有误：未知的字段“迟到”（第1个字符）"_s;
    struct Case {
        const char *what;
        QString change; // run on the other workstation after the editor accepted the formula
        QString stored; // [计算公式]|[公式]; "<null>|<null>": refused with `message`
        QString message;
    };
    const Case cases[] = {
        {"renamed", u"update [考勤项目] set [考勤项目]='晚到' where [考勤项目]='迟到'"_s, u"<null>|<null>"_s, unknown},
        {"deleted", u"delete from [考勤项目] where [考勤项目]='迟到'"_s, u"<null>|<null>"_s, unknown},
        {"renumbered", u"update [考勤项目] set [序号]=5 where [考勤项目]='迟到'"_s, u"迟到+早退|考勤5+考勤2"_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(u"delete from [考勤项目]"_s);
        insertItems({{1, "迟到"}, {2, "早退"}, {3, "旷工"}});
        CodeTableEditor *e = open();
        e->hide();
        e->show();
        CodeItemDialog *dialog = e->itemDialog();
        bool driven = false;
        whenShown(dialog, [&] {
            qobject_cast<QComboBox *>(dialog->box(u"项目类型"_s))->setEditText(u"自动计算项目"_s);
            KaoqinGsDialog *gs = nullptr;
            QTimer::singleShot(0, [&] {
                gs = dialog->findChild<KaoqinGsDialog *>();
                ASSERT_NE(gs, nullptr);
                whenShown(gs, [&] {
                    typeFormula(gs, u"迟到+早退"_s);
                    click(gs, "BitBtn2");
                });
            });
            click(dialog, "BitBtn4");
            {
                const std::unique_ptr<Db> other = testDb().connectAgain();
                Transaction tx(*other);
                other->exec(c.change);
                tx.commit();
            }
            script.clear();
            click(dialog, "BitBtn3");
            if (c.message.isEmpty()) {
                EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
            } else {
                EXPECT_EQ(script.texts(), QStringList{c.message});
                EXPECT_TRUE(dialog->isVisible());
                click(dialog, "BitBtn2");
            }
            driven = true;
        });
        e->recordSet().setRecNo(3);
        click(e, "SpeedButton2");
        ASSERT_TRUE(driven);
        EXPECT_EQ(tableRows(db(), u"考勤项目"_s, {u"计算公式"_s, u"公式"_s}, u"where [考勤项目]='旷工'"_s),
                  QStringList{c.stored});
    }
}

} // namespace
