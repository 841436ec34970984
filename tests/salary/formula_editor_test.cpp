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

using namespace Qt::StringLiterals;

namespace {

// Each test opens the formula editor from the item window, fills in a formula and a condition by
// key, list or text, and then reads [工资计算公式] to see what was stored. The item window decides which
// item the formula belongs to, through its current record. The stored row keeps the text as typed
// beside its translation, in which item names have become numbered columns. Everything done in the
// editor runs inside inEditor(), between the click that opens it and the return of that click.
class SalaryFormulaWindow : public SalarySetup {
protected:
    // The set and its items are inserted before the item window opens, so that it finds them when
    // it reads its rows.
    void prepare() override
    {
        SalarySetup::prepare();
        insertSet(u"生产人员"_s);
        const QStringList names{u"基本工资"_s, u"绩效奖金"_s, u"事假扣款"_s};
        // The ids are kept in item order from index 0 while the items are numbered from 1, so
        // ids.at(2) belongs to item 3, 事假扣款.
        for (int i = 0; i < names.size(); ++i)
            ids << insertItem(u"生产人员"_s, i + 1, names.at(i));
        // The attendance item has number 2, so that its translation 考勤2 cannot be mistaken for a
        // first entry.
        db().exec(u"insert into [考勤项目] ([序号],[考勤项目]) values (2,'事假')"_s);
        items = open<SalaryItemsWindow>("TfrmSetGzztXm");
        // Record numbers count from 1, so this is 事假扣款. The editor opens for the current record,
        // and the messages expected below name this item.
        items->items().setRecNo(3);
        editor = windows->as<SalaryFormulaEditor>(u"TfrmGongZigs"_s);
    }
    QStringList stored()
    {
        return tableRows(db(), u"工资计算公式"_s,
                         {u"gsid"_s, u"计算公式"_s, u"公式"_s, u"计算条件"_s, u"条件"_s, u"fromstr"_s, u"wherestr"_s, u"iskaoqin"_s},
                         u"order by [sid]"_s);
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
        // The action is handed over before the click, since the click itself brings the editor up.
        // The flag is a local variable, so the action must be finished when the click returns.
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
        EXPECT_EQ(editor->windowTitle(), u"工资计算公式"_s);
        EXPECT_EQ(child<QLabel>(editor, "Label3")->text(), u"生产人员"_s);
        EXPECT_EQ(child<QLabel>(editor, "Label4")->text(), u"事假扣款"_s);
        EXPECT_EQ(editor->pages()->tabText(0), u"设置计算公式"_s);
        EXPECT_EQ(editor->pages()->tabText(1), u"设置计算条件"_s);
        auto *salary = child<QTreeWidget>(editor, "ListView1");
        EXPECT_EQ(listNames(salary), (QStringList{u"基本工资"_s, u"绩效奖金"_s, u"事假扣款"_s}));
        EXPECT_EQ(listNames(child<QTreeWidget>(editor, "ListView5")), QStringList{u"事假"_s});
        const QStringList basic = listNames(child<QTreeWidget>(editor, "ListView6"));
        EXPECT_TRUE(basic.contains(u"人事档案.职务"_s));
        EXPECT_FALSE(basic.contains(u"编号"_s));
        EXPECT_FALSE(basic.contains(u"出生日期"_s));

        // A double-click appends the name, a key its text, at the end.
        Q_EMIT salary->itemDoubleClicked(salary->topLevelItem(0), 0);
        click(editor, "KeyDivide");
        // After the division sign these keys spell 21.75 and a multiplication sign, ready for the
        // attendance item that follows.
        for (const char *k : {"Key2", "Key1", "KeyPoint", "Key7", "Key5", "KeyTimes"})
            click(editor, k);
        auto *attendance = child<QTreeWidget>(editor, "ListView2");
        // The signal is raised directly, so the test needs no mouse position inside the list.
        Q_EMIT attendance->itemDoubleClicked(attendance->topLevelItem(0), 0);
        EXPECT_EQ(editor->formulaText()->toPlainText(), u"基本工资/21.75*事假"_s);
        click(editor, "BitBtn1");
        EXPECT_EQ(script.last().text, u"计算公式正确！"_s);
        click(editor, "BitBtn2");
    });
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(script.last().text, u"公式设置成功！"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    const QStringList rows = stored();
    ASSERT_EQ(rows.size(), 1);
    // 基本工资 is item 1 and becomes 工资1; 事假 has number 2 and becomes 考勤2; the number 21.75 is taken
    // over as it is. The two bars at the end enclose an empty condition.
    EXPECT_TRUE(rows.first().startsWith(QString::number(ids.at(2)) + u"|基本工资/21.75*事假|工资1/21.75*考勤2||"_s));
    // The formula uses an attendance item, so the row also holds the table to read it from and the
    // link to the employee's salary row.
    EXPECT_TRUE(rows.first().contains(u"| from [考勤管理]| where [考勤管理].[员工编号]=[工资管理].[员工编号]|"_s));

    // The lists are read again at every showing; the condition page has its keys.
    insertItem(u"生产人员"_s, 4, u"应发合计"_s);
    inEditor("SpeedButton6", [&] {
        EXPECT_EQ(listNames(child<QTreeWidget>(editor, "ListView4")).size(), 4);
        // The formula saved in the first showing is offered again as typed, not in its translated
        // form.
        EXPECT_EQ(editor->formulaText()->toPlainText(), u"基本工资/21.75*事假"_s);
        for (const char *k : {"CondKeyQuote", "CondKeyAnd", "CondKeyOr"})
            click(editor, k);
        // The and and or keys bring a space on either side, which makes two spaces where they
        // meet.
        EXPECT_EQ(editor->conditionText()->toPlainText(), u"' and  or "_s);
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
        typeText(formula, u"基本工资"_s);
        // Return and the keypad's Enter are different keys in Qt, so both are tried. Neither may
        // leave anything in the text: the typing after them joins on directly.
        QTest::keyClick(formula, Qt::Key_Return);
        QTest::keyClick(formula, Qt::Key_Enter);
        typeText(formula, u"/2"_s);
        EXPECT_EQ(formula->toPlainText(), u"基本工资/2"_s);
        // Unlike the keys, a pasted line break is not dropped but turned into a space, and the
        // pair of carriage return and line feed gives just one.
        QGuiApplication::clipboard()->setText(u"\r\n+绩效奖金"_s);
        QTest::keyClick(formula, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(formula->toPlainText(), u"基本工资/2 +绩效奖金"_s);
        // The page has to be in front first, because a widget on a hidden page cannot take the
        // focus.
        editor->pages()->setCurrentIndex(1);
        QPlainTextEdit *condition = editor->conditionText();
        condition->setFocus();
        typeText(condition, u"基本工资>0"_s);
        QTest::keyClick(condition, Qt::Key_Return);
        EXPECT_EQ(condition->toPlainText(), u"基本工资>0"_s);
        click(editor, "BitBtn2");
    });
    EXPECT_EQ(script.last().text, u"公式设置成功！"_s);
    const QStringList rows = stored();
    ASSERT_EQ(rows.size(), 1);
    // Both texts are translated, 绩效奖金 to 工资2 and the condition to 工资1>0. The space from the paste
    // stays in the typed and in the translated formula.
    EXPECT_TRUE(rows.first().startsWith(QString::number(ids.at(2)) + u"|基本工资/2 +绩效奖金|工资1/2 +工资2|基本工资>0|工资1>0|"_s))
        << rows.first().toStdString();
}

// Divisions inside divisors, `levels` deep: each safe division writes its
// divisor twice, so the SQL doubles at every level.
QString nestedDivisions(const QString &innermost, int levels)
{
    // Two levels around 基本工资 give 1/(1/(基本工资)). Every opening gets its closing bracket, so a
    // refusal is due to the depth and not to the syntax.
    return u"1/("_s.repeated(levels) + innermost + QString(levels, QLatin1Char(')'));
}

// A refused text writes nothing, the grammar's reason said under the
// editor's sentence, naming the item whose formula it is; 取消 gives the
// row up.
TEST_P(SalaryFormulaWindow, RefusedTextsWriteNothingAndCancelGivesTheRowUp)
{
    insertFormula(ids.at(2), u"100"_s);
    // Leaving record 3 and coming back puts the window on the item anew, now that its formula has
    // been inserted.
    items->items().setRecNo(1);
    items->items().setRecNo(3);
    const QStringList before = stored();
    script.clear();
    const QString tooDeep = u"括号、函数和除法嵌套过深，请简化"_s;
    // The two limits differ by one: a formula is refused at 9 levels and taken at 8, a condition
    // is refused at 10 and taken at 9. The last case below checks the accepted side of both.
    const QString deepFormula = nestedDivisions(u"基本工资"_s, 9);
    const QString deepCondition = u"事假>"_s + nestedDivisions(u"基本工资"_s, 10);
    const QString unfinished = u"计算条件错误！\r\n计算条件【事假扣款】有误：内容不完整，缺少字段、数值或条件（在末尾）"_s;
    struct Case {
        QString formula, condition;
        const char *button; // BitBtn1 校验, BitBtn2 保存
        QString message;
        Prompt::Icon icon;
    };
    // The formula is checked before the condition, so a formula nested too deep is the only thing
    // reported even when a condition stands beside it. A comparison of two plain numbers such as
    // 1=1 is accepted in a condition.
    const Case cases[] = {
        {{}, {}, "BitBtn2", u"请输入公式！"_s, Prompt::Icon::Exclamation},
        {u"不存在*2"_s, {}, "BitBtn2", u"计算公式错误！\r\n公式【事假扣款】有误：未知的字段“不存在”（第1个字符）"_s,
         Prompt::Icon::Error},
        {u"1;delete from 工资管理"_s, {}, "BitBtn1",
         u"计算公式错误！\r\n公式【事假扣款】有误：不允许出现分号“;”（第2个字符）"_s, Prompt::Icon::Error},
        {u"基本工资"_s, u"事假>0 or"_s, "BitBtn2", unfinished, Prompt::Icon::Error},
        {u"基本工资"_s, u"事假>0 or 1=1"_s, "BitBtn1", u"计算条件正确！"_s, Prompt::Icon::Information},
        {u"基本工资"_s, u"事假 >"_s, "BitBtn1", unfinished, Prompt::Icon::Error},
        // Nested too deep for either engine: the reason, on 校验 and on 保存.
        {deepFormula, {}, "BitBtn1", u"计算公式错误！\r\n公式【事假扣款】有误："_s + tooDeep, Prompt::Icon::Error},
        {deepFormula, u"事假>0"_s, "BitBtn2", u"计算公式错误！\r\n公式【事假扣款】有误："_s + tooDeep, Prompt::Icon::Error},
        {u"基本工资"_s, deepCondition, "BitBtn1", u"计算条件错误！\r\n计算条件【事假扣款】有误："_s + tooDeep,
         Prompt::Icon::Error},
        {u"基本工资"_s, deepCondition, "BitBtn2", u"计算条件错误！\r\n计算条件【事假扣款】有误："_s + tooDeep,
         Prompt::Icon::Error},
        // One level less is taken.
        {nestedDivisions(u"基本工资"_s, 8), u"事假>"_s + nestedDivisions(u"基本工资"_s, 9), "BitBtn1",
         u"计算条件正确！"_s, Prompt::Icon::Information},
    };
    const bool stillOpen = inEditor("SpeedButton6", [&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.formula.left(30).toStdString() + " / " + c.condition.left(30).toStdString());
            editor->formulaText()->setPlainText(c.formula);
            editor->conditionText()->setPlainText(c.condition);
            // The prompts add up over the cases, so the count before the click marks where this
            // case's own prompts begin.
            const qsizetype shown = script.texts().size();
            click(editor, c.button);
            // 校验 of a right formula says so before the condition's message.
            const bool twice = QString::fromLatin1(c.button) == u"BitBtn1"_s && !c.condition.isEmpty()
                && !c.message.startsWith(u"计算公式"_s);
            // For 基本工资 with the condition 事假 > the check button gives two prompts, first that the
            // formula is right and then the error. Saving an unfinished condition gives the error
            // alone, since a save does not announce a right formula.
            EXPECT_EQ(script.texts().mid(shown),
                      twice ? (QStringList{u"计算公式正确！"_s, c.message}) : QStringList{c.message});
            EXPECT_EQ(script.last().text, c.message);
            EXPECT_EQ(script.last().caption, u"提示"_s);
            EXPECT_EQ(script.last().icon, c.icon);
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(editor->formulaText()->toPlainText(), c.formula) << "the texts stay as typed";
            EXPECT_EQ(editor->conditionText()->toPlainText(), c.condition);
        }
        // 清空 empties both boxes on the screen only. The editor is then cancelled, and the stored
        // formula must still be there.
        click(editor, "BitBtn4");
        EXPECT_TRUE(editor->formulaText()->toPlainText().isEmpty());
        EXPECT_TRUE(editor->conditionText()->toPlainText().isEmpty());
        click(editor, "BitBtn3");
    });
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(stored(), before);
    // Back in browse state, the formula list has no half-finished edit left that a later action
    // could write.
    EXPECT_EQ(items->formulas().state(), RecordSet::State::Browse);
    // Checking a text must leave nothing behind in the salary rows either.
    EXPECT_EQ(db().scalar(u"select count(*) from [工资管理] where [工资测试] is not null"_s).toInt(), 0);
}


// Another workstation renames, renumbers or deletes an item while the editor
// is open: 保存 translates the names as the items stand in its transaction,
// never as the lists read them when the editor opened.
TEST_P(SalaryFormulaWindow, SaveTranslatesTheNamesAsTheItemsStandWhenItWrites)
{
    // The position can be fixed at the first character because in every refused case the unknown
    // name opens the typed text.
    const QString unknown = u"计算公式错误！\r\n公式【事假扣款】有误：未知的字段“%1”（第1个字符）"_s;
    struct Case {
        const char *what;
        QString change;  // run on the other workstation while the editor is open
        QString typed;
        QString written; // [公式] stored; empty: refused with `message`
        QString message;
    };
    // Refused cases leave the written text empty and give a message instead. In the last case the
    // order of the two updates matters: item 1 has to give up the name before item 2 takes it, or
    // both would end up as 岗位工资. 基本工资 then means item 2, and the stored text is 工资2*2.
    const Case cases[] = {
        {"renamed", u"update [工资帐套项目] set [工资项目]='岗位工资' where [工资项目]='基本工资'"_s, u"基本工资*2"_s, {},
         unknown.arg(u"基本工资"_s)},
        {"deleted", u"delete from [工资帐套项目] where [工资项目]='绩效奖金'"_s, u"绩效奖金+1"_s, {},
         unknown.arg(u"绩效奖金"_s)},
        {"renumbered", u"update [工资帐套项目] set [序号]=7 where [工资项目]='基本工资'"_s, u"基本工资*2"_s, u"工资7*2"_s, {}},
        {"attendance item renamed", u"update [考勤项目] set [考勤项目]='病假' where [考勤项目]='事假'"_s, u"事假"_s, {},
         unknown.arg(u"事假"_s)},
        {"name given to another item", u"update [工资帐套项目] set [工资项目]='岗位工资' where [工资项目]='基本工资';"
                                        "update [工资帐套项目] set [工资项目]='基本工资' where [工资项目]='绩效奖金'"_s,
         u"基本工资*2"_s, u"工资2*2"_s, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto saved = db().scalar(u"select count(*) from [工资计算公式]"_s).toInt();
        script.clear();
        const bool stillOpen = inEditor("SpeedButton5", [&] {
            editor->formulaText()->setPlainText(c.typed);
            {
                // A second connection plays the other workstation. It is declared before its
                // transaction, so the transaction ends first, and both are gone before the save is
                // clicked.
                const std::unique_ptr<Db> other = testDb().connectAgain();
                Transaction tx(*other);
                // One statement is run at a time, so a change text may use the semicolon only
                // between two statements.
                for (const QString &statement : c.change.split(u';'))
                    other->exec(statement);
                // The commit has to come before the save, or the editor's own transaction could
                // not see the change.
                tx.commit();
            }
            click(editor, "BitBtn2");
            // A refused save leaves the editor open, so it is cancelled here; after a successful
            // one it has closed by itself. Either way the editor must be closed afterwards.
            if (c.written.isEmpty())
                click(editor, "BitBtn3");
        });
        EXPECT_FALSE(stillOpen);
        if (c.written.isEmpty()) {
            EXPECT_EQ(script.texts(), QStringList{c.message});
            EXPECT_EQ(db().scalar(u"select count(*) from [工资计算公式]"_s).toInt(), saved);
        } else {
            EXPECT_EQ(script.texts(), QStringList{u"公式设置成功！"_s});
            // The newest row has the highest sid, so this reads the formula just saved.
            EXPECT_EQ(db().scalar(u"select [公式] from [工资计算公式] order by [sid] desc limit 1"_s).toString(), c.written);
        }
        // Back as prepared for the next case.
        db().exec(u"delete from [工资计算公式]"_s);
        // All items are deleted and inserted again instead of undoing each change, which works
        // whatever the case did. They get new rows, so the kept ids are collected afresh.
        db().exec(u"delete from [工资帐套项目]"_s);
        // No condition is needed, as 事假 is the one attendance item the test has.
        db().exec(u"update [考勤项目] set [考勤项目]='事假'"_s);
        const QStringList names{u"基本工资"_s, u"绩效奖金"_s, u"事假扣款"_s};
        ids.clear();
        for (int i = 0; i < names.size(); ++i)
            ids << insertItem(u"生产人员"_s, i + 1, names.at(i));
        // Hiding and showing the item window makes it work with the new item rows, and the record
        // is set back to 事假扣款, which the next case expects to be current.
        items->hide();
        items->show();
        items->items().setRecNo(3);
    }
}

} // namespace
