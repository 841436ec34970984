// The salary formula editor TfrmGongZigs as the item window opens it: its
// lists, keypads and buttons, and what 保存, 校验, 取消 and 清空 leave.
#include "setup_fixture.h"

#include "salary/setup/salaryformulaeditor.h"
#include "salary/setup/salaryitems.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

class SalaryFormulaWindow : public SalarySetup {
protected:
    void prepare() override
    {
        SalarySetup::prepare();
        insertSet(S("生产人员"));
        const QStringList names{S("基本工资"), S("绩效奖金"), S("事假扣款")};
        for (int i = 0; i < names.size(); ++i)
            ids << insertItem(S("生产人员"), i + 1, names.at(i));
        db().exec(S("insert into [考勤项目] ([序号],[考勤项目]) values (2,'事假')"));
        items = open<SalaryItemsWindow>("TfrmSetGzztXm");
        items->items().setRecNo(3);
        editor = windows->as<SalaryFormulaEditor>(S("TfrmGongZigs"));
    }
    QStringList stored()
    {
        return tableRows(db(), S("工资计算公式"),
                         {S("gsid"), S("计算公式"), S("公式"), S("计算条件"), S("条件"), S("fromstr"), S("wherestr"), S("iskaoqin")},
                         S("order by [sid]"));
    }
    static QStringList listNames(QTreeWidget *list)
    {
        QStringList names;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names << list->topLevelItem(i)->text(0);
        return names;
    }
    // Opens the editor through `button` of the item window and runs `act` in it.
    bool inEditor(const char *button, std::function<void()> act)
    {
        bool stillOpen = false;
        whenShown(editor, std::move(act), &stillOpen);
        click(items, button);
        return stillOpen;
    }

    QList<qint64> ids;
    SalaryItemsWindow *items = nullptr;
    SalaryFormulaEditor *editor = nullptr;
};
KORVAN_ENGINES(SalaryFormulaWindow);

TEST_P(SalaryFormulaWindow, AFormulaIsWrittenFromTheListsAndKeypadAndSaved)
{
    ASSERT_NE(editor, nullptr);
    script.clear();
    const bool stillOpen = inEditor("SpeedButton5", [&] {
        EXPECT_EQ(editor->windowTitle(), S("工资计算公式"));
        EXPECT_EQ(child<QLabel>(editor, "Label3")->text(), S("生产人员"));
        EXPECT_EQ(child<QLabel>(editor, "Label4")->text(), S("事假扣款"));
        EXPECT_EQ(editor->pages()->tabText(0), S("设置计算公式"));
        EXPECT_EQ(editor->pages()->tabText(1), S("设置计算条件"));
        auto *salary = child<QTreeWidget>(editor, "ListView1");
        EXPECT_EQ(listNames(salary), (QStringList{S("基本工资"), S("绩效奖金"), S("事假扣款")}));
        EXPECT_EQ(listNames(child<QTreeWidget>(editor, "ListView5")), QStringList{S("事假")});
        const QStringList basic = listNames(child<QTreeWidget>(editor, "ListView6"));
        EXPECT_TRUE(basic.contains(S("人事档案.职务")));
        EXPECT_FALSE(basic.contains(S("编号")));
        EXPECT_FALSE(basic.contains(S("出生日期")));

        // A double-click appends the name, a key its text, at the end.
        Q_EMIT salary->itemDoubleClicked(salary->topLevelItem(0), 0);
        click(editor, "KeyDivide");
        for (const char *k : {"Key2", "Key1", "KeyPoint", "Key7", "Key5", "KeyTimes"})
            click(editor, k);
        auto *attendance = child<QTreeWidget>(editor, "ListView2");
        Q_EMIT attendance->itemDoubleClicked(attendance->topLevelItem(0), 0);
        EXPECT_EQ(editor->formulaText()->toPlainText(), S("基本工资/21.75*事假"));
        click(editor, "BitBtn1");
        EXPECT_EQ(script.last().text, S("计算公式正确！"));
        click(editor, "BitBtn2");
    });
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(script.last().text, S("公式设置成功！"));
    EXPECT_EQ(script.last().caption, S("提示"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    const QStringList rows = stored();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.first().startsWith(QString::number(ids.at(2)) + S("|基本工资/21.75*事假|工资1/21.75*考勤2||")));
    EXPECT_TRUE(rows.first().contains(S("| from [考勤管理]| where [考勤管理].[员工编号]=[工资管理].[员工编号]|")));

    // The lists are read again at every showing; the condition page has its keys.
    insertItem(S("生产人员"), 4, S("应发合计"));
    inEditor("SpeedButton6", [&] {
        EXPECT_EQ(listNames(child<QTreeWidget>(editor, "ListView4")).size(), 4);
        EXPECT_EQ(editor->formulaText()->toPlainText(), S("基本工资/21.75*事假"));
        for (const char *k : {"CondKeyQuote", "CondKeyAnd", "CondKeyOr"})
            click(editor, k);
        EXPECT_EQ(editor->conditionText()->toPlainText(), S("' and  or "));
        click(editor, "BitBtn3");
    });
    EXPECT_EQ(stored(), rows);
}

TEST_P(SalaryFormulaWindow, EnterAndPastedLineBreaksPutNoLineBreakIntoTheStoredTexts)
{
    script.clear();
    inEditor("SpeedButton5", [&] {
        QPlainTextEdit *formula = editor->formulaText();
        formula->setFocus();
        typeText(formula, S("基本工资"));
        QTest::keyClick(formula, Qt::Key_Return);
        QTest::keyClick(formula, Qt::Key_Enter);
        typeText(formula, S("/2"));
        EXPECT_EQ(formula->toPlainText(), S("基本工资/2"));
        QGuiApplication::clipboard()->setText(S("\r\n+绩效奖金"));
        QTest::keyClick(formula, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(formula->toPlainText(), S("基本工资/2 +绩效奖金"));
        editor->pages()->setCurrentIndex(1);
        QPlainTextEdit *condition = editor->conditionText();
        condition->setFocus();
        typeText(condition, S("基本工资>0"));
        QTest::keyClick(condition, Qt::Key_Return);
        EXPECT_EQ(condition->toPlainText(), S("基本工资>0"));
        click(editor, "BitBtn2");
    });
    EXPECT_EQ(script.last().text, S("公式设置成功！"));
    const QStringList rows = stored();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.first().startsWith(QString::number(ids.at(2)) + S("|基本工资/2 +绩效奖金|工资1/2 +工资2|基本工资>0|工资1>0|")))
        << rows.first().toStdString();
}

TEST_P(SalaryFormulaWindow, RefusedTextsWriteNothingAndCancelGivesTheRowUp)
{
    insertFormula(ids.at(2), S("100"));
    items->items().setRecNo(1);
    items->items().setRecNo(3);
    const QStringList before = stored();
    script.clear();
    struct Case {
        const char *formula, *condition, *button, *message;
        Prompt::Icon icon;
    };
    const Case cases[] = {
        {"", "", "BitBtn2", "请输入公式！", Prompt::Icon::Exclamation},
        {"不存在*2", "", "BitBtn2", "计算公式错误！", Prompt::Icon::Error},
        {"1;delete from 工资管理", "", "BitBtn1", "计算公式错误！", Prompt::Icon::Error},
        {"基本工资", "事假>0 or", "BitBtn2", "计算条件错误！", Prompt::Icon::Error},
        {"基本工资", "事假>0 or 1=1", "BitBtn1", "计算条件正确！", Prompt::Icon::Information},
        {"基本工资", "事假 >", "BitBtn1", "计算条件错误！", Prompt::Icon::Error},
    };
    const bool stillOpen = inEditor("SpeedButton6", [&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.formula);
            editor->formulaText()->setPlainText(S::fromUtf8(c.formula));
            editor->conditionText()->setPlainText(S::fromUtf8(c.condition));
            const qsizetype shown = script.texts().size();
            click(editor, c.button);
            // 校验 of a right formula says so before the condition's message.
            const bool twice = S::fromLatin1(c.button) == S("BitBtn1") && *c.condition;
            EXPECT_EQ(script.texts().mid(shown),
                      twice ? (QStringList{S("计算公式正确！"), S::fromUtf8(c.message)}) : QStringList{S::fromUtf8(c.message)});
            EXPECT_EQ(script.last().text, S::fromUtf8(c.message));
            EXPECT_EQ(script.last().icon, c.icon);
            EXPECT_TRUE(editor->isVisible());
        }
        click(editor, "BitBtn4");
        EXPECT_TRUE(editor->formulaText()->toPlainText().isEmpty());
        EXPECT_TRUE(editor->conditionText()->toPlainText().isEmpty());
        click(editor, "BitBtn3");
    });
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(items->formulas().state(), RecordSet::State::Browse);
    EXPECT_EQ(db().scalar(S("select count(*) from [工资管理] where [工资测试] is not null")).toInt(), 0);
}

} // namespace
