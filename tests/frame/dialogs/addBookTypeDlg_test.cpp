// The department dialog TfrmAddBookType: its fields, checks and keys.
#include "dialogtest.h"

#include "frame/dialogs/addBookTypeDlg.h"
#include "platform/ui/scriptedprompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Tests the department dialog through its named child widgets: a test fills boxes, shows the
// window, sends clicks or keys, then reads isOk, visibility, result() and the recorded prompts.
// Each test gets a fresh dialog and a fresh ScriptedPrompt, which stands in for message boxes so
// that a refusal is recorded instead of blocking the run. Showing the dialog clears isOk and puts
// the focus in the name box, so a test that needs another starting state sets it after
// showActive(). An accepted save closes the window with isOk true; a refused one leaves it open.
class DepartmentDialog : public ::testing::Test {
protected:
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(&dialog, name); }
    QPushButton *save() const { return child<QPushButton>(&dialog, "BitBtn1"); }
    QPushButton *cancel() const { return child<QPushButton>(&dialog, "BitBtn2"); }
    // The box numbers run against the reading order: the name lives in Edit2 and the headcount in
    // Edit1. setText() also bypasses the key handling, so tests of typing use key events instead.
    void fill(const QString &name, const QString &headcount)
    {
        edit("Edit2")->setText(name);
        edit("Edit1")->setText(headcount);
    }
    // 保存 was refused with `text` alone: the dialog stays open, not
    // accepted, with the focus in the box refused.
    void expectRefusedAt(const QString &text, const char *box) const
    {
        // Stops here when nothing was recorded, so last() is not asked of an empty list. ASSERT_EQ
        // leaves only this helper; the calling test goes on.
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, text);
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isOk);
        EXPECT_TRUE(edit(box)->hasFocus());
    }

    // Declared before the dialog, so it is constructed first and destroyed last, and is there for
    // the dialog's whole life.
    ScriptedPrompt script;
    TfrmAddBookType dialog;
};

TEST_F(DepartmentDialog, CaptionLabelsAndNoCloseIcon)
{
    EXPECT_EQ(dialog.windowTitle(), u"添加修改部门"_s);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QStringList labels;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        labels.append(label->text());
    // Looks each text up in the collected list, so the order in which findChildren() returns the
    // labels does not matter.
    for (const char *text : {"部门名称：", "部门编号：", "编制人数：", "部门职能："})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(save()->text(), u"保存"_s);
    EXPECT_TRUE(save()->isDefault());
    EXPECT_EQ(cancel()->text(), u"取消"_s);
    EXPECT_NE(edit("Edit2")->palette().color(QPalette::Base), edit("Edit3")->palette().color(QPalette::Base));
    auto *memo = child<QPlainTextEdit>(&dialog, "Memo1");
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(dialog.Edit1(), edit("Edit1"));
    EXPECT_EQ(dialog.Memo1(), memo);

    // A caption set by the caller must survive the showing, since one dialog serves both adding
    // and changing.
    dialog.setWindowTitle(u"修改部门"_s);
    showActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), u"修改部门"_s);
}

TEST_F(DepartmentDialog, ShowingClearsIsOkKeepsTheFieldsAndFocusesTheName)
{
    fill(u"生产部"_s, u"12"_s);
    edit("Edit3")->setText(u"A01"_s);
    dialog.Memo1()->setPlainText(u"生产\n装配"_s);
    // Set to true beforehand; otherwise the false read after the showing would prove nothing.
    dialog.isOk = true;
    showActive(&dialog);
    EXPECT_FALSE(dialog.isOk);
    EXPECT_TRUE(edit("Edit2")->hasFocus());
    EXPECT_EQ(edit("Edit2")->text(), u"生产部"_s);
    EXPECT_EQ(edit("Edit1")->text(), u"12"_s);
    EXPECT_EQ(edit("Edit3")->text(), u"A01"_s);
    EXPECT_EQ(dialog.Memo1()->toPlainText(), u"生产\n装配"_s);
}

TEST_F(DepartmentDialog, EmptyNameIsRefused)
{
    fill(QString(), u"3"_s);
    showActive(&dialog);
    // Moves the focus away from the name box, where the showing puts it, so that finding it there
    // afterwards is the work of the refusal.
    edit("Edit1")->setFocus();
    save()->click();
    expectRefusedAt(u"部门名称必须填写！"_s, "Edit2");
}

TEST_F(DepartmentDialog, EmptyHeadcountIsRefusedEvenWithAName)
{
    fill(u"生产部"_s, QString());
    showActive(&dialog);
    save()->click();
    expectRefusedAt(u"编制人数必须填写！没有填０"_s, "Edit1");
}

TEST_F(DepartmentDialog, ANameHoldingThePathSeparatorIsRefusedAndKeptInItsBox)
{
    // The headcount is already valid, so the name alone can cause the refusal.
    fill(QString(), u"0"_s);
    showActive(&dialog);
    edit("Edit2")->setFocus();
    typeText(edit("Edit2"), u"销售部\\一组"_s);
    edit("Edit1")->setFocus();
    save()->click();
    expectRefusedAt(u"部门名称中不能含有符号“\\”，它用来分隔上下级部门！"_s, "Edit2");
    EXPECT_EQ(edit("Edit2")->text(), u"销售部\\一组"_s);

    // Corrected in the same box, the name is taken.
    edit("Edit2")->setText(u"销售一组"_s);
    save()->click();
    // Still the one prompt from the first attempt: the accepted save adds none.
    EXPECT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(dialog.isOk);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(DepartmentDialog, LettersCannotBeTypedIntoTheHeadcount)
{
    showActive(&dialog);
    QLineEdit *headcount = edit("Edit1");
    headcount->clear();
    headcount->setFocus();
    // Keys are judged one by one: a, b, the minus, the blank, the point and x are dropped, while
    // 1, 2 and 3 stay.
    QTest::keyClicks(headcount, u"a1b2-3 .x"_s);
    EXPECT_EQ(headcount->text(), u"123"_s);
    QTest::keyClick(headcount, Qt::Key_Backspace);
    EXPECT_EQ(headcount->text(), u"12"_s);
    // A pasted text with letters is refused whole.
    headcount->clear();
    headcount->selectAll();
    // insert() has its result validated, which setText() does not. The text is taken or dropped as
    // a unit, so 1x leaves the box empty and not holding 1.
    headcount->insert(u"1x"_s);
    EXPECT_EQ(headcount->text(), QString());
    // The other boxes take anything.
    QTest::keyClicks(edit("Edit3"), u"A-01"_s);
    EXPECT_EQ(edit("Edit3")->text(), u"A-01"_s);
}

TEST_F(DepartmentDialog, ZeroIsAcceptedByEnter)
{
    fill(u"生产部"_s, QString());
    showActive(&dialog);
    edit("Edit1")->setFocus();
    QTest::keyClicks(edit("Edit1"), u"0"_s);
    // Return is pressed inside the headcount box and reaches the save button because that is the
    // default button.
    QTest::keyClick(edit("Edit1"), Qt::Key_Return);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(dialog.isOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(edit("Edit1")->text(), u"0"_s);
}

TEST_F(DepartmentDialog, ANameOfBlanksPasses)
{
    // The name is tested for emptiness without trimming, so three blanks count as filled.
    fill(u"   "_s, u"5"_s);
    showActive(&dialog);
    save()->click();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(dialog.isOk);
}

TEST_F(DepartmentDialog, CancelAndEscapeLeaveIsOkFalse)
{
    fill(u"生产部"_s, u"5"_s);
    const std::function<void()> ways[] = {
        [&] { cancel()->click(); },
        [&] { QTest::keyClick(edit("Edit2"), Qt::Key_Escape); },
    };
    for (const auto &quit : ways) {
        showActive(&dialog);
        // Must follow the showing, which clears isOk. Only then does the false read below show
        // that quitting itself resets it.
        dialog.isOk = true;
        quit();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.isOk);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(DepartmentDialog, ModalCallAsTheDepartmentEditorMakesIt)
{
    dialog.setWindowTitle(u"添加部门"_s);
    fill(QString(), QString());
    // Registered before exec(), which does not return until the dialog closes; the save at the end
    // of the callback is what ends it.
    whenShown(&dialog, [&] {
        typeText(edit("Edit2"), u"质检部"_s);
        edit("Edit1")->setFocus();
        QTest::keyClicks(edit("Edit1"), u"8"_s);
        save()->click();
    });
    dialog.exec();
    EXPECT_TRUE(dialog.isOk);
    // The boxes keep their text after the dialog closes, so the caller can read the entry from
    // them.
    EXPECT_EQ(dialog.Edit2()->text(), u"质检部"_s);
    EXPECT_EQ(dialog.Edit1()->text(), u"8"_s);
}

} // namespace
