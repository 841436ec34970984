// The archive query builder Tfrmfind and the saved-condition list TfrmZhtj,
// driven offscreen through their widgets on both engines.
#include "builder_fixture.h"
#include "window_helpers.h"

#include "frame/dialogs/dialogtest.h"
#include "frame/query/findDlg.h"

#include "platform/ui/scriptedprompt.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

const QString kFindSalesScope = u"([所属部门]='公司\\销售部' or left([所属部门],7)='公司\\销售部\\')"_s;

class FindWindow : public ArchiveBuilderTest {
protected:
    QComboBox *combo(const char *name) { return child<QComboBox>(find.get(), name); }
    QPlainTextEdit *memo() { return child<QPlainTextEdit>(find.get(), "Memo1"); }
    QTreeWidget *list() { return child<QTreeWidget>(find.get(), "ListView1"); }

    // Picking a field empties the value box, so the value is written afterwards. The join belongs
    // to the row being added and stands between it and the next row, not before it.
    void textCondition(const QString &field, const QString &op, const QString &value, const QString &join = cond::kAnd)
    {
        pick(find.get(), "ComboBox1", field);
        pick(find.get(), "ComboBox2", op);
        combo("ComboBox10")->setEditText(value);
        pick(find.get(), "ComboBox4", join);
        click(find.get(), "Button1");
    }
    // Number fields have their own operator, value and join boxes, so this path shares nothing
    // with textCondition but the list and the memo.
    void numberCondition(const QString &field, const QString &op, const QString &value, const QString &join = cond::kAnd)
    {
        pick(find.get(), "ComboBox3", field);
        pick(find.get(), "ComboBox5", op);
        child<QLineEdit>(find.get(), "Edit2")->setText(value);
        pick(find.get(), "ComboBox6", join);
        click(find.get(), "Button2");
    }
    // Checks the last message shown, so callers clear the script first; otherwise an older message
    // could satisfy it. The ASSERT guards last() against an empty record and leaves only this
    // helper, not the calling test.
    void expectRefusal(const QString &message)
    {
        ASSERT_FALSE(script.shown().isEmpty());
        EXPECT_EQ(script.last().text, message);
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_TRUE(find->isVisible());
        EXPECT_FALSE(find->isOk);
    }

    ScriptedPrompt script;
};

TEST_P(FindWindow, MalesAgedThirtyAndMoreInsideTheScope)
{
    showActive(find.get());
    EXPECT_EQ(find->windowTitle(), u"人事档案_高级查询"_s);
    textCondition(u"性别"_s, u"="_s, u"男"_s);
    numberCondition(u"年龄"_s, u">="_s, u"30"_s);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();

    // Must show: the text shown.
    EXPECT_EQ(memo()->toPlainText(), u"性别='男' and 年龄>=30"_s);
    ASSERT_EQ(list()->topLevelItemCount(), 2);
    // The second row keeps its join 并且 although nothing follows it. The memo leaves that last join
    // out, and column 4 holds the row's own piece without it.
    const QTreeWidgetItem *row = list()->topLevelItem(1);
    EXPECT_EQ(row->text(0), u"年龄"_s);
    EXPECT_EQ(row->text(1), u">="_s);
    EXPECT_EQ(row->text(2), u"30"_s);
    EXPECT_EQ(row->text(3), u"并且"_s);
    EXPECT_EQ(row->text(4), u"年龄>=30"_s);

    click(find.get(), "BitBtn1");
    EXPECT_TRUE(find->isOk);
    EXPECT_FALSE(find->isVisible());
    // The parentheses around the operator's text make the scope apply to the whole of it; without
    // them an or inside would bind more loosely than the and before the scope.
    EXPECT_EQ(find->whereStr, u"where ([性别]='男' and [年龄]>=30) and "_s + kFindSalesScope);
    // With no sort entries the two strings are equal; the sorting test shows where they part.
    EXPECT_EQ(find->lastWhere, find->whereStr);
    EXPECT_EQ(archiveNumbers(find->whereStr + u" order by [编号]"_s),
              (QStringList{u"0001"_s, u"0004"_s}));
}

TEST_P(FindWindow, RefusalsOfTheArchiveBuilder)
{
    struct Case {
        const char *message;
        std::function<void()> act;
    };
    // Each action starts from a freshly shown builder and leaves exactly one thing missing, so the
    // message tells which check refused it.
    const std::vector<Case> cases = {
        {"查询字段不能为空！", [&] { click(find.get(), "Button1"); }},
        {"查询字段不能为空！", [&] { click(find.get(), "Button2"); }},
        {"查询方法不能为空！",
         [&] {
             pick(find.get(), "ComboBox1", u"性别"_s);
             // Showing preselects = as the operator, so it has to be deselected to reach this
             // refusal.
             combo("ComboBox2")->setCurrentIndex(-1);
             combo("ComboBox10")->setEditText(u"男"_s);
             click(find.get(), "Button1");
         }},
        {"查询内容不能为空！",
         [&] {
             // The operator is already = by default, which leaves the value as the missing part.
             pick(find.get(), "ComboBox1", u"性别"_s);
             click(find.get(), "Button1");
         }},
        {"查询内容不能为空！",
         [&] {
             pick(find.get(), "ComboBox3", u"年龄"_s);
             click(find.get(), "Button2");
         }},
        {"查询条件不能为空！", [&] { click(find.get(), "BitBtn1"); }},
        {"查询条件不能为空！", [&] { click(find.get(), "BitBtn4"); }},
        {"请选择要排序的字段！", [&] { click(find.get(), "SpeedButton6"); }},
        {"请从下拉列表中选择字段！",
         [&] {
             // Renames the caption in the table while the list still offers the old one, so the
             // picked entry no longer leads to a column and the choice is dropped.
             db().exec(u"update [人事档案界面] set [标题名]='名字' where [列名]='姓名'"_s);
             pick(find.get(), "ComboBox1", u"姓名"_s);
             EXPECT_EQ(combo("ComboBox1")->currentText(), QString());
             // Put back because the following cases run on the same database.
             db().exec(u"update [人事档案界面] set [标题名]='姓名' where [列名]='姓名'"_s);
         }},
        {"查询字段不能为空！",
         [&] {
             // Picking a number field clears the text field list.
             pick(find.get(), "ComboBox1", u"性别"_s);
             pick(find.get(), "ComboBox3", u"年龄"_s);
             EXPECT_EQ(combo("ComboBox1")->currentText(), QString());
             // The value is supplied so that the emptied field list is the cause of the refusal.
             combo("ComboBox10")->setEditText(u"男"_s);
             click(find.get(), "Button1");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // The builder resets itself when it is shown, so it is hidden first to make the next
        // showing a real one.
        find->hide();
        showActive(find.get());
        script.clear();
        c.act();
        expectRefusal(QString::fromUtf8(c.message));
        EXPECT_EQ(list()->topLevelItemCount(), 0);
    }
}

TEST_P(FindWindow, ShowingResetsTheBuilderAndClearsLastWhere)
{
    // Leftovers of an earlier use. The showing must clear three of them but keep whereStr, which
    // stays valid until another condition is accepted.
    find->whereStr = u"where x"_s;
    find->lastWhere = u"where x"_s;
    find->selField = u"姓名"_s;
    find->isOk = true;
    showActive(find.get());
    EXPECT_FALSE(find->isOk);
    EXPECT_TRUE(find->lastWhere.isEmpty());
    EXPECT_EQ(find->whereStr, u"where x"_s) << "kept until the next accept";
    EXPECT_TRUE(find->selField.isEmpty());
    EXPECT_EQ(combo("ComboBox2")->currentText(), u"="_s);
    EXPECT_EQ(combo("ComboBox4")->currentText(), u"并且"_s);
    EXPECT_EQ(combo("ComboBox12")->currentText(), u"升序"_s);
    EXPECT_EQ(combo("ComboBox1")->currentIndex(), -1);
    EXPECT_TRUE(combo("ComboBox1")->hasFocus());

    // Cancelling leaves whereStr as it was and lastWhere empty.
    textCondition(u"性别"_s, u"="_s, u"男"_s);
    // A condition was added before the cancel, so unchanged strings prove that they are written on
    // accept and not while conditions are being added.
    click(find.get(), "BitBtn2");
    EXPECT_FALSE(find->isOk);
    EXPECT_FALSE(find->isVisible());
    EXPECT_EQ(find->whereStr, u"where x"_s);
    EXPECT_TRUE(find->lastWhere.isEmpty());

    // Escape cancels too; showing again empties the rows and the text.
    showActive(find.get());
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_TRUE(memo()->toPlainText().isEmpty());
    QTest::keyClick(find.get(), Qt::Key_Escape);
    EXPECT_FALSE(find->isVisible());
    EXPECT_FALSE(find->isOk);
}

TEST_P(FindWindow, ValueListsAndTheDepartmentPicker)
{
    int asked = 0;
    std::optional<QString> answer = u"公司\\销售部\\华东"_s;
    // Captures answer by reference, so the reset further down turns the same callback into a
    // cancelled dialog.
    find->pickDepartment = [&]() { ++asked; return answer; };
    showActive(find.get());
    pick(find.get(), "ComboBox1", u"性别"_s);
    QComboBox *values = combo("ComboBox10");
    EXPECT_EQ(values->count(), 2);
    EXPECT_EQ(values->itemText(0), u"男"_s);
    EXPECT_TRUE(values->currentText().isEmpty());
    EXPECT_TRUE(values->hasFocus());
    // Picking an item of the value box's list adds the condition.
    values->setCurrentIndex(1);
    // In Qt, setCurrentIndex does not emit activated, which is reserved for a choice by the user,
    // so the test emits it by hand.
    Q_EMIT values->activated(1);
    EXPECT_EQ(memo()->toPlainText(), u"性别='女'"_s);
    EXPECT_TRUE(combo("ComboBox1")->hasFocus());

    pick(find.get(), "ComboBox1", u"所属部门"_s);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(values->currentText(), u"公司\\销售部\\华东"_s);
    // The two values offered for 性别 are gone, since a department comes from the picker and not
    // from a list.
    EXPECT_EQ(values->count(), 0);
    QTest::keyClick(values->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(memo()->toPlainText(),
              u"性别='女' and (所属部门='公司\\销售部\\华东' or left(所属部门,10)='公司\\销售部\\华东\\')"_s);

    // A cancelled picker leaves the box empty and the focus where it was.
    answer.reset();
    pick(find.get(), "ComboBox1", u"所属部门"_s);
    EXPECT_EQ(asked, 2);
    // The department chosen before must not linger, or the next add would use a value the operator
    // had just declined.
    EXPECT_TRUE(values->currentText().isEmpty());
    EXPECT_FALSE(values->hasFocus());

    click(find.get(), "BitBtn1");
    EXPECT_TRUE(find->isOk);
    // The cancelled pick added no third condition; 女 within 华东 leaves 0003.
    EXPECT_EQ(archiveNumbers(find->whereStr + u" order by [编号]"_s), QStringList{u"0003"_s});
}

TEST_P(FindWindow, DatesThroughTheDateDialog)
{
    // The dialog is handed the date standing in the box, which here is the fixed clock's day.
    find->pickDate = [](const QDate &current) -> std::optional<QDate> {
        EXPECT_EQ(current, QDate(2024, 5, 1));
        return QDate(1985, 1, 1);
    };
    // Set before the showing, because that is when the date box receives the current day.
    FixedClock clock(QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
    showActive(find.get());
    EXPECT_EQ(child<QLineEdit>(find.get(), "DateTimePicker1")->text(), u"2024-05-01"_s);
    pick(find.get(), "ComboBox7", u"出生日期"_s);
    pick(find.get(), "ComboBox8", u"<"_s);
    // Clicking the date box opens the dialog, and the chosen date adds the condition at once, with
    // no add button pressed.
    QTest::mouseClick(child<QLineEdit>(find.get(), "DateTimePicker1"), Qt::LeftButton);
    EXPECT_EQ(memo()->toPlainText(), u"出生日期<'1985-01-01'"_s);
    ASSERT_EQ(list()->topLevelItemCount(), 1);
    EXPECT_EQ(list()->topLevelItem(0)->text(2), u"1985-01-01"_s);
    QTest::keyClick(find.get(), Qt::Key_F3);
    EXPECT_TRUE(find->isOk);
    EXPECT_EQ(archiveNumbers(find->whereStr + u" order by [编号]"_s),
              (QStringList{u"0003"_s, u"0004"_s}));
}

// Dates typed into the date box as the operator types them are added by
// 添加条件(&C); a text that is no date is refused naming the field, kept in
// the box, and adds nothing.
TEST_P(FindWindow, TypedDatesAreAddedAndNoDateIsRefused)
{
    showActive(find.get());
    QLineEdit *box = child<QLineEdit>(find.get(), "DateTimePicker1");
    // The first two texts show that a date is taken with or without dashes; month 13 and an empty
    // box are refused.
    const struct {
        const char *typed;
        const char *message; // empty: added
    } cases[] = {
        {"19850101", ""},
        {"1990-12-31", ""},
        {"1985-13-01", "【出生日期】的查询内容不是正确的日期！"},
        {"", "【出生日期】的查询内容不是正确的日期！"},
    };
    // The window is not shown again between the rounds, so accepted rows pile up and the count
    // after the loop covers all four texts.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        script.clear();
        pick(find.get(), "ComboBox7", u"出生日期"_s);
        pick(find.get(), "ComboBox8", u"<"_s);
        typeInto(box, QString::fromLatin1(c.typed));
        click(find.get(), "Button5");
        if (*c.message) {
            expectRefusal(QString::fromUtf8(c.message));
            // The focus returns to the date box so that the wrong text can be corrected where it
            // stands.
            EXPECT_EQ(find->focusWidget(), box);
            EXPECT_EQ(box->text(), QString::fromLatin1(c.typed));
        } else {
            EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(u'|').toStdString();
        }
    }
    ASSERT_EQ(list()->topLevelItemCount(), 2);
    // Typed as 19850101, the date is stored in the dashed form, the same as one typed with dashes.
    EXPECT_EQ(list()->topLevelItem(0)->text(2), u"1985-01-01"_s);
    EXPECT_EQ(list()->topLevelItem(1)->text(2), u"1990-12-31"_s);
}

TEST_P(FindWindow, SortingAppendsTheOrderAfterLastWhere)
{
    showActive(find.get());
    numberCondition(u"年龄"_s, u">"_s, u"20"_s);
    pick(find.get(), "ComboBox11", u"性别"_s);
    click(find.get(), "SpeedButton6");
    pick(find.get(), "ComboBox11", u"年龄"_s);
    pick(find.get(), "ComboBox12", u"降序"_s);
    click(find.get(), "SpeedButton6");
    QListWidget *sorts = child<QListWidget>(find.get(), "ListBox1");
    ASSERT_EQ(sorts->count(), 2);
    EXPECT_EQ(sorts->item(0)->text(), u"性别"_s);
    // The list entries are joined as they stand into the order by, so an entry after the first
    // carries its own comma. Ascending is the default and adds no word.
    EXPECT_EQ(sorts->item(1)->text(), u",年龄 desc"_s);
    click(find.get(), "BitBtn1");
    ASSERT_TRUE(find->isOk);
    // lastWhere stops before the order by, so it holds the bare filter even when the result is
    // sorted.
    EXPECT_EQ(find->lastWhere, u"where ([年龄]>20) and "_s + kFindSalesScope);
    EXPECT_EQ(find->whereStr, find->lastWhere + u" order by [性别],[年龄] desc"_s);
    // Sorted by 性别 first. 0004 and 0001 are both 男, so the second key puts them in order of
    // falling age.
    EXPECT_EQ(archiveNumbers(find->whereStr),
              (QStringList{u"0003"_s, u"0007"_s, u"0004"_s, u"0001"_s,
                           u"0005"_s}));

    showActive(find.get());
    // Sort entries belong to one showing, like the condition rows.
    EXPECT_EQ(sorts->count(), 0);
    click(find.get(), "SpeedButton7");
    EXPECT_EQ(combo("ComboBox11")->currentIndex(), -1);
}

TEST_P(FindWindow, RowsAreDeletedOneOrAll)
{
    showActive(find.get());
    textCondition(u"性别"_s, u"="_s, u"男"_s);
    textCondition(u"姓名"_s, cond::kLike, u"李"_s, cond::kOr);
    numberCondition(u"年龄"_s, u"<"_s, u"40"_s);
    // The or given with the second row stands after it: row one and row two or row three.
    EXPECT_EQ(memo()->toPlainText(), u"性别='男' and 姓名 like '%李%' or 年龄<40"_s);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
    // Nothing selected: nothing deleted.
    list()->clearSelection();
    click(find.get(), "Button3");
    EXPECT_EQ(list()->topLevelItemCount(), 3);
    list()->setCurrentItem(list()->topLevelItem(1));
    click(find.get(), "Button3");
    // The or left together with its row. The first row's and now joins it to what was the third
    // row.
    EXPECT_EQ(memo()->toPlainText(), u"性别='男' and 年龄<40"_s);
    click(find.get(), "Button4");
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_TRUE(memo()->toPlainText().isEmpty());
}

TEST_P(FindWindow, EditedTextIsCheckedByTheGrammar)
{
    showActive(find.get());
    // Each text breaks the grammar in its own way: unbalanced parentheses, a second statement, a
    // comment, a subquery and an unknown field. The first would close the parentheses added on
    // accept and move its or outside the scope.
    for (const char *text : {"1=1) or (1=1", "性别='男'; delete from [人事档案]", "性别='男' -- x",
                             "编号 in (select [编号] from [人事档案])", "密码码='1'"}) {
        SCOPED_TRACE(text);
        script.clear();
        memo()->setPlainText(QString::fromUtf8(text));
        click(find.get(), "BitBtn1");
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_TRUE(script.last().text.startsWith(u"查询条件有误："_s)) << script.last().text.toStdString();
        // Passes the message back to itself, so what this call really checks is the caption, the
        // icon and that the window stayed open unaccepted.
        expectRefusal(script.last().text);
        EXPECT_TRUE(memo()->hasFocus());
    }
    // Still the message for the last text of the loop; positions are counted from one.
    EXPECT_EQ(script.last().text, u"查询条件有误：未知的字段“密码码”（第1个字符）"_s);

    // A hand-written text the grammar accepts runs inside the scope.
    script.clear();
    // The doubled quote stands for a single one, so the pattern is O'%.
    memo()->setPlainText(u"姓名 like 'O''%' or 性别='女'"_s);
    click(find.get(), "BitBtn1");
    EXPECT_TRUE(script.shown().isEmpty());
    ASSERT_TRUE(find->isOk);
    EXPECT_EQ(archiveNumbers(find->whereStr + u" order by [编号]"_s),
              (QStringList{u"0003"_s, u"0007"_s}));
}

TEST_P(FindWindow, SavingAndOpeningConditions)
{
    showActive(find.get());
    textCondition(u"姓名"_s, u"="_s, u"O'Hara"_s);
    script.answerText(u"O'Hara"_s);
    click(find.get(), "BitBtn4");
    // Two prompts in a row: the name box, then the confirmation.
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown().at(0).caption, u"输入"_s);
    EXPECT_EQ(script.shown().at(0).text, u"输入要保存的条件名称：　　　　　"_s);
    EXPECT_EQ(script.last().text, u"查询条件保存成功！"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);

    // Must show: the same name again.
    script.clear();
    script.answerText(u"O'Hara"_s);
    click(find.get(), "BitBtn4");
    EXPECT_EQ(script.last().text, u"此名称已经存在！请保存为其他名称！"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(db().scalar(u"select count(*) from [综合查询条件]"_s).toInt(), 1);
    // The stored text is the readable form, without brackets and without the scope. The scope is
    // therefore added anew for whoever accepts it later.
    EXPECT_EQ(db().scalar(u"select [条件内容] from [综合查询条件]"_s).toString(), u"姓名='O''Hara'"_s);

    // A cancelled name box stores nothing and says nothing.
    script.clear();
    // No answer is queued, which the script treats as a cancelled name box.
    click(find.get(), "BitBtn4");
    EXPECT_EQ(script.shown().size(), 1);
    EXPECT_EQ(db().scalar(u"select count(*) from [综合查询条件]"_s).toInt(), 1);

    // Opening it again replaces the text, not the rows.
    click(find.get(), "Button4");
    textCondition(u"性别"_s, u"="_s, u"男"_s);
    // The list runs modally inside the click on BitBtn5, which does not return until it closes.
    // The step is queued beforehand so that it runs in the list's own event loop.
    QTimer::singleShot(0, zhtj.get(), [&] {
        ASSERT_TRUE(zhtj->isVisible());
        click(zhtj.get(), "SpeedButton7");
    });
    click(find.get(), "BitBtn5");
    EXPECT_TRUE(zhtj->isOk);
    EXPECT_EQ(memo()->toPlainText(), u"姓名='O''Hara'"_s);
    EXPECT_EQ(list()->topLevelItemCount(), 1);
    // Accepting works from the memo, not from the rows: the remaining row says 性别='男', yet the
    // result follows the opened text.
    click(find.get(), "BitBtn1");
    ASSERT_TRUE(find->isOk);
    EXPECT_EQ(archiveNumbers(find->whereStr), QStringList{u"0007"_s});
}

TEST_P(FindWindow, SavedTextsReopenOnlyThroughTheGrammar)
{
    // An entry of the combined query (a whole select) and a tampered text.
    db().exec(u"insert into [综合查询条件] ([条件名称],[条件内容]) values (?,?)"_s,
              {u"合并"_s, u"select * from [人事档案] where [姓名] like :d0"_s});
    // The memo gets a text of its own first, so that a refused opening can be seen to leave it
    // untouched.
    showActive(find.get());
    memo()->setPlainText(u"性别='女'"_s);
    QTimer::singleShot(0, zhtj.get(), [&] { click(zhtj.get(), "SpeedButton7"); });
    click(find.get(), "BitBtn5");
    // The saved entry is a complete select, so the check stops at its first word.
    EXPECT_EQ(script.last().text, u"查询条件有误：不允许出现子查询或其他语句“select”（第1个字符）"_s);
    EXPECT_EQ(memo()->toPlainText(), u"性别='女'"_s);

    // A cancelled list changes nothing.
    script.clear();
    QTimer::singleShot(0, zhtj.get(), [&] { click(zhtj.get(), "SpeedButton4"); });
    click(find.get(), "BitBtn5");
    EXPECT_FALSE(zhtj->isOk);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(memo()->toPlainText(), u"性别='女'"_s);
}

TEST_P(FindWindow, DeletingASavedConditionRemovesItsLines)
{
    for (const char *name : {"甲", "乙"})
        db().exec(u"insert into [综合查询条件] ([条件名称],[条件内容]) values (?,?)"_s,
                  {QString::fromUtf8(name), u"性别='男'"_s});
    // 甲 has two detail lines, so the delete must remove more than one, while the line of 乙 shows
    // that it goes by name.
    for (const char *name : {"甲", "甲", "乙"})
        db().exec(u"insert into [综合查询明细] ([条件名称],[条件明细]) values (?,'x')"_s, {QString::fromUtf8(name)});

    showActive(zhtj.get());
    EXPECT_EQ(zhtj->windowTitle(), u"综合查询条件"_s);
    ASSERT_EQ(zhtj->ADOQuery1().recordCount(), 2);
    EXPECT_EQ(zhtj->conditionName(), u"甲"_s);

    // Answering no must leave the list as it was.
    script.answer(Prompt::Answer::No);
    click(zhtj.get(), "SpeedButton5");
    EXPECT_EQ(script.last().text, u"是否确定删除当前查询条件？"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().buttons, Prompt::Buttons::YesNo);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(zhtj->ADOQuery1().recordCount(), 2);

    script.answer(Prompt::Answer::Yes);
    click(zhtj.get(), "SpeedButton5");
    EXPECT_EQ(zhtj->ADOQuery1().recordCount(), 1);
    // The next record becomes the current one after the delete, so the list still has a selected
    // condition.
    EXPECT_EQ(zhtj->conditionName(), u"乙"_s);
    EXPECT_EQ(firstColumn(db(), u"select [条件名称] from [综合查询明细]"_s), QStringList{u"乙"_s});
    EXPECT_TRUE(zhtj->isVisible());

    // An empty list: 删除 asks nothing and 打开 does nothing.
    script.answer(Prompt::Answer::Yes);
    // Removes 乙, the last entry, and the script is cleared afterwards so that the check below sees
    // only what the empty list does.
    click(zhtj.get(), "SpeedButton5");
    script.clear();
    click(zhtj.get(), "SpeedButton5");
    click(zhtj.get(), "SpeedButton7");
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(zhtj->isVisible());
    EXPECT_FALSE(zhtj->isOk);
}

KORVAN_ENGINES(FindWindow);

} // namespace
