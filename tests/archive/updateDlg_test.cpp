// The batch modify builder TfrmUpdate driven offscreen as the operator drives
// it, with the frame's department picker and date dialog, on both engines;
// what it accepts is run by BatchModify::apply.
#include "archive_fixture.h"
#include "frame/dialogs/dialogtest.h"

#include "archive/updateDlg.h"
#include "frame/dialogs/departDlg.h"
#include "frame/dialogs/inputDateDlg.h"
#include "frame/dmtrees.h"
#include "frame/scope.h"
#include "frame/shell/framewindows.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/datebox.h"
#include "platform/ui/scriptedprompt.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;

using BatchModify::Assignment;
using BatchModify::Kind;

namespace {

// Each test starts with three employees in a small department tree and a builder already given its
// field lists, but not yet shown. Tests show it themselves, because showing resets its state.
class UpdateBuilder : public ArchiveTest {
protected:
    // The base fixture goes first, since the inserts need its database. The departments and
    // employees follow, and the windows are made last.
    void prepare() override
    {
        ArchiveTest::prepare();
        // The clock stands at 2024-05-06, which is the date the builder's date box is expected to
        // show when nothing else was chosen.
        clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
        dm.op.firstDep = u"总公司"_s;
        const int root = rootDepartmentId(db());
        const int sales = insertDepartment(db(), root, u"销售部"_s, 1);
        insertDepartment(db(), sales, u"一组"_s, 1);
        // The name begins with the same text as 销售部 but is a separate branch. A scope matched by a
        // bare prefix would wrongly take in employee 0003.
        insertDepartment(db(), root, u"销售部二"_s, 2);
        insertEmployee(u"0001"_s, u"张三"_s, u"总公司\\销售部"_s);
        insertEmployee(u"0002"_s, u"李四"_s, u"总公司\\销售部\\一组"_s);
        insertEmployee(u"0003"_s, u"王五"_s, u"总公司\\销售部二"_s);
        windows = std::make_unique<WindowRegistry>(dm);
        // Both registrations have to come before a window is asked for by name: the builder
        // itself, and the department picker and date dialog it opens.
        registerFrameWindows(*windows);
        registerBatchModifyBuilder(*windows);
        dialog = windows->as<TfrmUpdate>(u"TfrmUpdate"_s);
        EXPECT_EQ(dialog->windowTitle(), u"人事档案_批量修改"_s);
        const BatchModify::Fields fields = BatchModify::fieldLists(db());
        // The first argument becomes the window title when the dialog is shown. The three lists
        // fill ComboBox1, ComboBox3 and ComboBox7 for text, number and date fields.
        dialog->prepare(u"人事档案_批量修改_修改全部数据"_s, fields.text, fields.number, fields.date);
    }
    // Takes things down in the reverse order of prepare: the windows, then the clock, then what
    // the base fixture set up. The dialog pointer must not be used after this.
    void TearDown() override
    {
        windows.reset();
        clock.reset();
        ArchiveTest::TearDown();
    }

    QComboBox *combo(const char *name) const { return child<QComboBox>(dialog, name); }
    QLineEdit *edit2() const { return child<QLineEdit>(dialog, "Edit2"); }
    // The line edit inside the editable value combo. Focus checks name the combo instead, because
    // Qt makes it the focus proxy of its line edit.
    QLineEdit *valueEdit() const { return combo("ComboBox10")->lineEdit(); }
    DateBox *picker() const { return child<DateBox>(dialog, "DateTimePicker1"); }
    QTreeWidget *list() const { return child<QTreeWidget>(dialog, "ListView1"); }
    void click(const char *name) const { QTest::mouseClick(child<QAbstractButton>(dialog, name), Qt::LeftButton); }
    // Picks a field or value as the operator does: the item, then its activation.
    void pick(const char *name, const QString &text) const
    {
        QComboBox *c = combo(name);
        // The text must match an item of the list. On failure the assertion leaves only this
        // helper, and the calling test runs on.
        const int index = c->findText(text);
        ASSERT_GE(index, 0) << name << ": " << text.toStdString();
        c->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand to run the dialog's handler.
        Q_EMIT c->activated(index);
    }
    // The pending rows: 字段名称|修改的内容|sql.
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = list()->topLevelItem(i);
            out << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') + item->text(2);
        }
        return out;
    }
    // Expects exactly one message since the script was last cleared, so a test with several
    // refusals clears it before each. A null focus skips the focus check.
    void expectRefusal(const QString &message, QWidget *focus)
    {
        ASSERT_EQ(script.shown().size(), 1) << script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(script.last().text, message);
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->isOk);
        if (focus) {
            EXPECT_EQ(dialog->focusWidget(), focus) << message.toStdString();
        }
    }
    // Answers the department picker: the node of `path`, or 退出 for none.
    void answerDepartment(const std::optional<QString> &path)
    {
        // Call this before the field is picked: the picker opens during that pick, and the steps
        // must already be waiting for it. The path is captured by value because they run after
        // this function has returned.
        auto *departments = windows->as<TfrmDepart>(u"TfrmDepart"_s);
        whenShown(departments, [departments, path] {
            if (!path) {
                ::click(departments, "Button6");
                return;
            }
            auto *tree = departments->findChild<QTreeWidget *>(u"TreeView1"_s);
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                if (getNodePath(*it) == *path)
                    tree->setCurrentItem(*it);
            }
            ::click(departments, "Button1");
        });
    }
    // The column name is put into the SQL text because a parameter cannot stand for a name; the
    // employee number is bound. A NULL reads back as an empty string.
    QString column(const QString &number, const QString &name)
    {
        return db().scalar(u"select [%1] from [人事档案] where [编号]=?"_s.arg(name), {number}).toString();
    }

    ScriptedPrompt script;
    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<WindowRegistry> windows;
    TfrmUpdate *dialog = nullptr;
};
KORVAN_ENGINES(UpdateBuilder);

TEST_P(UpdateBuilder, TextNumberAndDateMakeTheSetList)
{
    showActive(dialog);
    EXPECT_EQ(dialog->windowTitle(), u"人事档案_批量修改_修改全部数据"_s);
    // The employee number identifies the record and is not offered for batch changes.
    EXPECT_EQ(combo("ComboBox1")->findText(u"编号"_s), -1);

    // A value picked from the value list is added at once.
    pick("ComboBox1", u"性别"_s);
    EXPECT_EQ(dialog->curColName, u"性别"_s);
    QComboBox *values = combo("ComboBox10");
    // Choosing a field loads its own list of values, and none of them is preselected. Otherwise
    // the first value could be added without being chosen.
    ASSERT_EQ(values->count(), 2);
    EXPECT_EQ(values->itemText(0), u"男"_s);
    EXPECT_TRUE(values->currentText().isEmpty());
    EXPECT_EQ(dialog->focusWidget(), values);
    pick("ComboBox10", u"男"_s);
    EXPECT_EQ(rows(), QStringList{u"性别|男|性别='男'"_s});
    // Adding a text row clears the chosen field and its value list and puts the focus back on the
    // field box, ready for the next entry.
    EXPECT_EQ(combo("ComboBox1")->currentIndex(), -1);
    EXPECT_EQ(values->count(), 0);
    EXPECT_EQ(dialog->focusWidget(), combo("ComboBox1"));

    // Enter in Edit2 adds the number.
    pick("ComboBox3", u"基本工资"_s);
    EXPECT_EQ(dialog->focusWidget(), edit2());
    typeText(edit2(), u"3000"_s);
    // The number is written without quotes in the third column, while text and dates are quoted
    // there.
    QTest::keyClick(edit2(), Qt::Key_Return);
    EXPECT_EQ(combo("ComboBox3")->currentIndex(), -1);
    EXPECT_TRUE(edit2()->text().isEmpty());
    EXPECT_EQ(dialog->focusWidget(), combo("ComboBox3"));

    // A click on the picker opens the date dialog; its date is added at once.
    pick("ComboBox7", u"调入时间"_s);
    EXPECT_EQ(picker()->date(), QDate(2024, 5, 6));
    auto *dates = windows->as<TfrmInputDate>(u"TfrmInputDate"_s);
    bool asked = false;
    // The answer is arranged before the click, because the click opens the dialog and the steps
    // must run while it is up. The flag shows that they did run.
    whenShown(dates, [&] {
        asked = true;
        // The date dialog starts from the date in the box, here the year of the fixed clock.
        EXPECT_EQ(dates->ComboBox1()->currentText(), u"2024"_s);
        dates->ComboBox1()->setEditText(u"2008"_s);
        dates->ComboBox2()->setEditText(u"01"_s);
        dates->ComboBox3()->setEditText(u"01"_s);
        ::click(dates, "BitBtn1");
    });
    QTest::mouseClick(picker(), Qt::LeftButton);
    EXPECT_TRUE(asked);
    // Back in the builder once the date dialog has closed.
    showActive(dialog);
    EXPECT_EQ(picker()->date(), QDate(2008, 1, 1));
    EXPECT_EQ(combo("ComboBox7")->currentText(), u"调入时间"_s) << "the date field stays chosen";

    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows(), (QStringList{u"性别|男|性别='男'"_s, u"基本工资|3000|基本工资=3000"_s,
                                   u"调入时间|2008-01-01|调入时间='2008-01-01'"_s}));

    // F3 does the same as BitBtn1: it closes the dialog and publishes the result.
    QTest::keyClick(dialog, Qt::Key_F3);
    EXPECT_TRUE(dialog->isOk);
    EXPECT_FALSE(dialog->isVisible());
    // The list joins the third column of the rows with commas, in the order they were added.
    EXPECT_EQ(dialog->setList, u"性别='男',基本工资=3000,调入时间='2008-01-01'"_s);
    // The assignments hold the plain value and its kind, without SQL quoting. These, not the text
    // of setList, are what BatchModify::apply is given.
    EXPECT_EQ(dialog->assignments, (QList<Assignment>{{u"性别"_s, u"性别"_s, Kind::Text, u"男"_s},
                                                      {u"基本工资"_s, u"基本工资"_s, Kind::Number, u"3000"_s},
                                                      {u"调入时间"_s, u"调入时间"_s, Kind::Date,
                                                       u"2008-01-01"_s}}));

    // 修改全部数据 of the scope 总公司\销售部: the department and below, not 销售部二.
    EXPECT_EQ(BatchModify::apply(db(), dialog->assignments, whereDep(u"总公司\\销售部"_s), u"总公司\\销售部"_s), 2);
    for (const char *number : {"0001", "0002"}) {
        EXPECT_EQ(column(QString::fromLatin1(number), u"性别"_s), u"男"_s);
        // Read as a number, so the result does not depend on how an engine writes the decimals.
        EXPECT_EQ(db().scalar(u"select [基本工资] from [人事档案] where [编号]=?"_s, {QString::fromLatin1(number)}).toDouble(), 3000.0);
        EXPECT_EQ(column(QString::fromLatin1(number), u"调入时间"_s), u"2008-01-01"_s);
    }
    EXPECT_TRUE(column(u"0003"_s, u"性别"_s).isEmpty());
}

TEST_P(UpdateBuilder, ANumberThatIsNoNumberIsRefusedWhenAdded)
{
    showActive(dialog);
    // Typed keys: only digits and "." reach the box.
    pick("ComboBox3", u"基本工资"_s);
    // Of the typed keys "-1e3a.5 " the minus, the letters and the space are dropped, which leaves
    // 1, 3, the point and 5.
    typeText(edit2(), u"-1e3a.5 "_s);
    EXPECT_EQ(edit2()->text(), u"13.5"_s);
    edit2()->clear();

    struct Case {
        const char *field;
        const char *typed; // pasted when it holds what the keys refuse
        const char *message;
    };
    // Covers a second point, a trailing unit, SQL text, a point without digits, a fraction in a
    // whole-number column, and a value beyond the 32-bit range. The same 3.5 is accepted further
    // down for 基本工资.
    const Case cases[] = {
        {"基本工资", "3.5.1", "【基本工资】必须输入数字！"},
        {"基本工资", "3000元", "【基本工资】必须输入数字！"},
        {"年龄", "30 or 1=1", "【年龄】必须输入数字！"},
        {"年龄", ".", "【年龄】必须输入数字！"},
        {"年龄", "3.5", "【年龄】必须输入整数！"},
        {"年龄", "99999999999", "【年龄】超出允许的范围（-2147483648～2147483647）！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        script.clear();
        pick("ComboBox3", QString::fromUtf8(c.field));
        // setText goes past the key filter as pasting does, so the check made on adding has to
        // catch the text.
        edit2()->setText(QString::fromUtf8(c.typed));
        QTest::keyClick(edit2(), Qt::Key_Return);
        expectRefusal(QString::fromUtf8(c.message), edit2());
        EXPECT_EQ(edit2()->text(), QString::fromUtf8(c.typed)) << "kept for correcting";
        EXPECT_EQ(combo("ComboBox3")->currentText(), QString::fromUtf8(c.field));
        EXPECT_TRUE(rows().isEmpty());
    }

    // 3.5 passes where the column holds decimals.
    script.clear();
    pick("ComboBox3", u"基本工资"_s);
    edit2()->setText(u"3.5"_s);
    click("SpeedButton7");
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(rows(), QStringList{u"基本工资|3.5|基本工资=3.5"_s});
}

// A date typed into the date box, eight digits or with dashes, goes in as
// 'yyyy-mm-dd' by 添加内容(&C); a text that is no date is refused naming the
// field and kept for correcting.
TEST_P(UpdateBuilder, ATypedDateIsAddedAndNoDateIsRefused)
{
    showActive(dialog);
    // "20080520" and "2009-6-1" are both stored in the full form, the latter as 2009-06-01.
    // 2008-02-30 has the right shape but is no day of the calendar, and an empty box is refused
    // with the same message.
    const struct {
        const char *typed;
        const char *message; // empty: added
    } cases[] = {
        {"20080520", ""},
        {"2009-6-1", ""},
        {"2008-02-30", "【调入时间】不是正确的日期！"},
        {"", "【调入时间】不是正确的日期！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        script.clear();
        pick("ComboBox7", u"调入时间"_s);
        typeInto(picker(), QString::fromLatin1(c.typed));
        click("SpeedButton8");
        // An empty message marks a case that must be added without any prompt.
        if (*c.message) {
            expectRefusal(QString::fromUtf8(c.message), picker());
            EXPECT_EQ(picker()->text(), QString::fromLatin1(c.typed)) << "kept for correcting";
        } else {
            EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
        }
    }
    // Only the two valid dates left a row; the refused ones added nothing and removed nothing.
    EXPECT_EQ(rows(), (QStringList{u"调入时间|2008-05-20|调入时间='2008-05-20'"_s,
                                   u"调入时间|2009-06-01|调入时间='2009-06-01'"_s}));
}

TEST_P(UpdateBuilder, APastedQuoteIsKeptAndStoredAsTyped)
{
    showActive(dialog);
    pick("ComboBox1", u"姓名"_s);
    typeText(valueEdit(), u"O'Neil"_s);
    EXPECT_EQ(valueEdit()->text(), u"ONeil"_s) << "the quote key is dropped";

    // Set directly, the quote stays. The value column shows it as typed, and the SQL column
    // doubles it so that it does not end the string.
    valueEdit()->setText(u"O'Neil"_s);
    QTest::keyClick(valueEdit(), Qt::Key_Return);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(rows(), QStringList{u"姓名|O'Neil|姓名='O''Neil'"_s});

    // Too long for its column: refused at the box, naming the field.
    pick("ComboBox1", u"性别"_s);
    // 21 characters, one more than the column's limit of 20 that the message names.
    valueEdit()->setText(QString(21, QChar(0x7537)));
    click("SpeedButton6");
    expectRefusal(u"【性别】的内容超过 20 个字符，不能保存！"_s, combo("ComboBox10"));
    // The row added for 姓名 before the refusal is still pending.
    EXPECT_EQ(rows().size(), 1);
    click("SpeedButton10");
    EXPECT_TRUE(rows().isEmpty());

    // Through a modal showing, as the caller runs it.
    script.clear();
    dialog->hide();
    // The steps are set up first because exec does not return until the dialog closes. The field
    // is picked inside them, since showing the dialog clears earlier choices.
    whenShown(dialog, [&] {
        pick("ComboBox1", u"姓名"_s);
        valueEdit()->setText(u"O'Neil"_s);
        click("SpeedButton6");
        click("BitBtn1");
    });
    EXPECT_EQ(dialog->exec(), QDialog::Accepted);
    ASSERT_TRUE(dialog->isOk);
    EXPECT_EQ(dialog->setList, u"姓名='O''Neil'"_s);
    EXPECT_EQ(BatchModify::apply(db(), dialog->assignments, whereDep(u"总公司\\销售部"_s), u"总公司\\销售部"_s), 2);
    // Stored with a single quote mark, so the doubling belongs to the SQL text and not to the
    // value.
    EXPECT_EQ(column(u"0002"_s, u"姓名"_s), u"O'Neil"_s);
    EXPECT_EQ(column(u"0003"_s, u"姓名"_s), u"王五"_s);
}

TEST_P(UpdateBuilder, TheDepartmentComesFromThePicker)
{
    showActive(dialog);
    // Cancelled: the value box stays empty and unfocused.
    answerDepartment(std::nullopt);
    // Choosing 所属部门 opens the department picker, so its answer is prepared on the line before.
    // After a cancel the field remains chosen, and only its value is missing.
    pick("ComboBox1", u"所属部门"_s);
    EXPECT_EQ(dialog->curColName, u"所属部门"_s);
    EXPECT_TRUE(valueEdit()->text().isEmpty());
    EXPECT_EQ(dialog->focusWidget(), combo("ComboBox1"));
    EXPECT_TRUE(script.shown().isEmpty());
    click("SpeedButton6");
    expectRefusal(u"请输入要修改的内容！"_s, combo("ComboBox10"));
    EXPECT_TRUE(rows().isEmpty());

    // Accepted: its path stands in the box, focused; Enter adds it.
    script.clear();
    answerDepartment(u"总公司\\销售部\\一组"_s);
    pick("ComboBox1", u"所属部门"_s);
    EXPECT_EQ(valueEdit()->text(), u"总公司\\销售部\\一组"_s);
    EXPECT_EQ(dialog->focusWidget(), combo("ComboBox10"));
    QTest::keyClick(valueEdit(), Qt::Key_Return);
    EXPECT_TRUE(script.shown().isEmpty());
    // The doubled backslashes are C++ escapes. The stored path has single ones, and the SQL text
    // leaves them as they are.
    EXPECT_EQ(rows(), QStringList{u"所属部门|总公司\\销售部\\一组|所属部门='总公司\\销售部\\一组'"_s});
}

TEST_P(UpdateBuilder, RefusalsKeepTheDialogOpen)
{
    // Each case names the message, the control that must hold the focus afterwards, and the steps
    // that lead to the refusal.
    struct Case {
        const char *message;
        const char *focus;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"查询条件不能为空！", "ComboBox1", [&] { click("BitBtn1"); }},
        {"查询条件不能为空！", "ComboBox1", [&] { QTest::keyClick(dialog, Qt::Key_F3); }},
        {"请选择要修改的字段！", "ComboBox1", [&] { click("SpeedButton6"); }},
        {"请选择要修改的字段！", "ComboBox3", [&] { click("SpeedButton7"); }},
        {"请选择要修改的字段！", "ComboBox7", [&] { click("SpeedButton8"); }},
        {"请输入要修改的内容！", "ComboBox10",
         [&] {
             pick("ComboBox1", u"姓名"_s);
             // Blanks alone count as no content.
             valueEdit()->setText(u"   "_s);
             click("SpeedButton6");
         }},
        {"请输入要修改的内容！", "Edit2",
         [&] {
             pick("ComboBox3", u"年龄"_s);
             click("SpeedButton7");
         }},
        {"请选择要修改的字段！", "ComboBox1",
         [&] {
             // Choosing a number field clears the text field's choice.
             pick("ComboBox1", u"姓名"_s);
             pick("ComboBox3", u"年龄"_s);
             EXPECT_EQ(combo("ComboBox1")->currentIndex(), -1);
             valueEdit()->setText(u"张"_s);
             click("SpeedButton6");
         }},
        {"请从下拉列表中选择字段！", "ComboBox1",
         [&] {
             // The title was changed after the lists were filled.
             db().exec(u"update [人事档案界面] set [标题名]='名字' where [列名]='姓名'"_s);
             // The title is looked up in 人事档案界面 again at the moment of choosing. With the title
             // renamed there is no matching row, so the choice is taken back.
             pick("ComboBox1", u"姓名"_s);
             EXPECT_EQ(combo("ComboBox1")->currentText(), QString());
             // Puts the title back, because the later cases and steps use the same database.
             db().exec(u"update [人事档案界面] set [标题名]='姓名' where [列名]='姓名'"_s);
         }},
        {"请从下拉列表中选择字段！", "ComboBox3",
         [&] {
             // A title whose column is no column of the archive.
             db().exec(u"update [人事档案界面] set [列名]='工资' where [列名]='基本工资'"_s);
             // Here the title is found but leads to 工资, which the archive table does not have. The
             // field is refused on choosing, before any value is entered.
             pick("ComboBox3", u"基本工资"_s);
             EXPECT_EQ(combo("ComboBox3")->currentText(), QString());
             db().exec(u"update [人事档案界面] set [列名]='基本工资' where [列名]='工资'"_s);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // Hiding and showing again resets the form, so no case inherits a field or text from the
        // one before. The script is cleared after that, leaving only the messages of the case
        // itself.
        dialog->hide();
        showActive(dialog);
        script.clear();
        c.act();
        expectRefusal(QString::fromUtf8(c.message), child<QWidget>(dialog, c.focus));
        EXPECT_TRUE(rows().isEmpty());
    }

    // Accepting an empty list in a modal showing keeps the dialog open.
    dialog->hide();
    script.clear();
    bool stillOpen = false;
    // The flag tells whether the dialog was still up after the click. Being refused must not end
    // the modal showing.
    whenShown(dialog, [&] { click("BitBtn1"); }, &stillOpen);
    dialog->exec();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(script.texts(), QStringList{u"查询条件不能为空！"_s});
    EXPECT_FALSE(dialog->isOk);
}

TEST_P(UpdateBuilder, TheSameFieldTwiceGoesInTwiceInListOrder)
{
    showActive(dialog);
    for (const char *amount : {"1000", "2000"}) {
        // The field is picked again in each round because adding a number clears the choice.
        pick("ComboBox3", u"基本工资"_s);
        typeText(edit2(), QString::fromLatin1(amount));
        click("SpeedButton7");
    }
    click("BitBtn1");
    ASSERT_TRUE(dialog->isOk);
    // The second entry neither replaces the first nor is refused; both stay in the order they were
    // added.
    EXPECT_EQ(dialog->setList, u"基本工资=1000,基本工资=2000"_s);
    ASSERT_EQ(dialog->assignments.size(), 2);
    EXPECT_EQ(dialog->assignments.at(1).value, u"2000"_s);
    // Run as the list reads: the later value stays.
    EXPECT_EQ(BatchModify::apply(db(), dialog->assignments, whereDep(u"总公司\\销售部"_s), u"总公司\\销售部"_s), 2);
    EXPECT_EQ(db().scalar(u"select [基本工资] from [人事档案] where [编号]='0001'"_s).toDouble(), 2000.0);
}

TEST_P(UpdateBuilder, DeletingPendingRows)
{
    showActive(dialog);
    pick("ComboBox1", u"性别"_s);
    pick("ComboBox10", u"女"_s);
    pick("ComboBox3", u"年龄"_s);
    typeText(edit2(), u"30"_s);
    click("SpeedButton7");
    pick("ComboBox7", u"出生日期"_s);
    // No date was entered, so the row takes the 2024-05-06 that the box shows from the fixed
    // clock.
    click("SpeedButton8");
    ASSERT_EQ(rows().size(), 3);
    EXPECT_EQ(rows().at(2), u"出生日期|2024-05-06|出生日期='2024-05-06'"_s);

    // Without a selected row nothing goes, but the field lists are cleared.
    list()->clearSelection();
    click("SpeedButton9");
    EXPECT_EQ(rows().size(), 3);
    // A date field stays chosen after its row is added, so the -1 comes from the delete button.
    EXPECT_EQ(combo("ComboBox7")->currentIndex(), -1);

    // A double-click deletes the row under it.
    const QRect second = list()->visualItemRect(list()->topLevelItem(1));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(rows(), (QStringList{u"性别|女|性别='女'"_s, u"出生日期|2024-05-06|出生日期='2024-05-06'"_s}));

    // Making the row current also selects it, which is what the delete button goes by.
    list()->setCurrentItem(list()->topLevelItem(0));
    click("SpeedButton9");
    EXPECT_EQ(rows(), QStringList{u"出生日期|2024-05-06|出生日期='2024-05-06'"_s});

    // A field is chosen first to show that emptying the list also takes back an unfinished choice.
    pick("ComboBox1", u"姓名"_s);
    click("SpeedButton10");
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(combo("ComboBox1")->currentIndex(), -1);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(UpdateBuilder, ShowingStartsAfreshAndEscapeCancels)
{
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    showActive(dialog);
    pick("ComboBox1", u"性别"_s);
    pick("ComboBox10", u"男"_s);
    // The field is picked again after its row was added, which leaves a filled value list behind.
    // With the number, the date and the pending row, there is something in each part for the next
    // showing to clear.
    pick("ComboBox1", u"性别"_s);
    pick("ComboBox3", u"年龄"_s);
    edit2()->setText(u"40"_s);
    picker()->setDate(QDate(2000, 1, 1));
    click("BitBtn2");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->isOk);

    // Set by hand to show that the next showing resets it, so a caller cannot take an earlier
    // acceptance for a new one.
    dialog->isOk = true;
    showActive(dialog);
    EXPECT_FALSE(dialog->isOk);
    EXPECT_TRUE(dialog->curColName.isEmpty());
    EXPECT_TRUE(rows().isEmpty());
    for (const char *name : {"ComboBox1", "ComboBox3", "ComboBox7"}) {
        EXPECT_EQ(combo(name)->currentIndex(), -1) << name;
        // The field lists are filled by prepare and not by showing, so the reset drops the choice
        // but must keep the items.
        EXPECT_GT(combo(name)->count(), 0) << name << " keeps the caller's items";
    }
    // The value list belongs to a chosen field and therefore empties with the choice.
    EXPECT_EQ(combo("ComboBox10")->count(), 0);
    EXPECT_TRUE(valueEdit()->text().isEmpty());
    EXPECT_TRUE(edit2()->text().isEmpty());
    EXPECT_EQ(picker()->date(), QDate(2024, 5, 6));
    EXPECT_EQ(dialog->focusWidget(), combo("ComboBox1"));

    pick("ComboBox1", u"性别"_s);
    pick("ComboBox10", u"男"_s);
    // Escape closes without asking, even though a row is pending, and isOk stays false.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->isOk);
    EXPECT_TRUE(script.shown().isEmpty());
}

} // namespace
