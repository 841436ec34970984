// The department dialog TfrmAddBookType: its fields, checks and keys.
#include "dialogtest.h"

#include "frame/dialogs/addBookTypeDlg.h"
#include "platform/ui/scriptedprompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class DepartmentDialog : public ::testing::Test {
protected:
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(&dialog, name); }
    QPushButton *save() const { return child<QPushButton>(&dialog, "BitBtn1"); }
    QPushButton *cancel() const { return child<QPushButton>(&dialog, "BitBtn2"); }
    void fill(const QString &name, const QString &headcount)
    {
        edit("Edit2")->setText(name);
        edit("Edit1")->setText(headcount);
    }

    ScriptedPrompt script;
    TfrmAddBookType dialog;
};

TEST_F(DepartmentDialog, CaptionLabelsAndNoCloseIcon)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("添加修改部门"));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QStringList labels;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        labels.append(label->text());
    for (const char *text : {"部门名称：", "部门编号：", "编制人数：", "部门职能："})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(save()->text(), QStringLiteral("保存"));
    EXPECT_TRUE(save()->isDefault());
    EXPECT_EQ(cancel()->text(), QStringLiteral("取消"));
    EXPECT_NE(edit("Edit2")->palette().color(QPalette::Base), edit("Edit3")->palette().color(QPalette::Base));
    auto *memo = child<QPlainTextEdit>(&dialog, "Memo1");
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(dialog.Edit1(), edit("Edit1"));
    EXPECT_EQ(dialog.Memo1(), memo);

    dialog.setWindowTitle(QStringLiteral("修改部门"));
    showActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("修改部门"));
}

TEST_F(DepartmentDialog, ShowingClearsIsOkKeepsTheFieldsAndFocusesTheName)
{
    fill(QStringLiteral("生产部"), QStringLiteral("12"));
    edit("Edit3")->setText(QStringLiteral("A01"));
    dialog.Memo1()->setPlainText(QStringLiteral("生产\n装配"));
    dialog.isOk = true;
    showActive(&dialog);
    EXPECT_FALSE(dialog.isOk);
    EXPECT_TRUE(edit("Edit2")->hasFocus());
    EXPECT_EQ(edit("Edit2")->text(), QStringLiteral("生产部"));
    EXPECT_EQ(edit("Edit1")->text(), QStringLiteral("12"));
    EXPECT_EQ(edit("Edit3")->text(), QStringLiteral("A01"));
    EXPECT_EQ(dialog.Memo1()->toPlainText(), QStringLiteral("生产\n装配"));
}

TEST_F(DepartmentDialog, EmptyNameIsRefused)
{
    fill(QString(), QStringLiteral("3"));
    showActive(&dialog);
    edit("Edit1")->setFocus();
    save()->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("部门名称必须填写！"));
    EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.isOk);
    EXPECT_TRUE(edit("Edit2")->hasFocus());
}

TEST_F(DepartmentDialog, EmptyHeadcountIsRefusedEvenWithAName)
{
    fill(QStringLiteral("生产部"), QString());
    showActive(&dialog);
    save()->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("编制人数必须填写！没有填０"));
    EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.isOk);
    EXPECT_TRUE(edit("Edit1")->hasFocus());
}

TEST_F(DepartmentDialog, LettersCannotBeTypedIntoTheHeadcount)
{
    showActive(&dialog);
    QLineEdit *headcount = edit("Edit1");
    headcount->clear();
    headcount->setFocus();
    QTest::keyClicks(headcount, QStringLiteral("a1b2-3 .x"));
    EXPECT_EQ(headcount->text(), QStringLiteral("123"));
    QTest::keyClick(headcount, Qt::Key_Backspace);
    EXPECT_EQ(headcount->text(), QStringLiteral("12"));
    // A pasted text with letters is refused whole.
    headcount->clear();
    headcount->selectAll();
    headcount->insert(QStringLiteral("1x"));
    EXPECT_EQ(headcount->text(), QString());
    // The other boxes take anything.
    QTest::keyClicks(edit("Edit3"), QStringLiteral("A-01"));
    EXPECT_EQ(edit("Edit3")->text(), QStringLiteral("A-01"));
}

TEST_F(DepartmentDialog, ZeroIsAcceptedByEnter)
{
    fill(QStringLiteral("生产部"), QString());
    showActive(&dialog);
    edit("Edit1")->setFocus();
    QTest::keyClicks(edit("Edit1"), QStringLiteral("0"));
    QTest::keyClick(edit("Edit1"), Qt::Key_Return);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(dialog.isOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(edit("Edit1")->text(), QStringLiteral("0"));
}

TEST_F(DepartmentDialog, ANameOfBlanksPasses)
{
    fill(QStringLiteral("   "), QStringLiteral("5"));
    showActive(&dialog);
    save()->click();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(dialog.isOk);
}

TEST_F(DepartmentDialog, CancelAndEscapeLeaveIsOkFalse)
{
    fill(QStringLiteral("生产部"), QStringLiteral("5"));
    const std::function<void()> ways[] = {
        [&] { cancel()->click(); },
        [&] { QTest::keyClick(edit("Edit2"), Qt::Key_Escape); },
    };
    for (const auto &quit : ways) {
        showActive(&dialog);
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
    dialog.setWindowTitle(QStringLiteral("添加部门"));
    fill(QString(), QString());
    whenShown(&dialog, [&] {
        typeText(edit("Edit2"), QStringLiteral("质检部"));
        edit("Edit1")->setFocus();
        QTest::keyClicks(edit("Edit1"), QStringLiteral("8"));
        save()->click();
    });
    dialog.exec();
    EXPECT_TRUE(dialog.isOk);
    EXPECT_EQ(dialog.Edit2()->text(), QStringLiteral("质检部"));
    EXPECT_EQ(dialog.Edit1()->text(), QStringLiteral("8"));
}

} // namespace
