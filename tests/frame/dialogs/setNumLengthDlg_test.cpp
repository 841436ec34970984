// The employee number format settings TfrmSetNumLength over [系统信息], on
// both engines.
#include "dialogtest.h"
#include "frame/frame_fixture.h"

#include "frame/dialogs/numberformat.h"
#include "frame/dialogs/setNumLengthDlg.h"
#include "platform/ui/scriptedprompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Checks the number format dialog against the one settings row it reads and writes. A known row is
// put in place and the dialog is built before a test body runs; showing the dialog loads the row
// into four edits, and the save button either writes them back and closes, or refuses with a
// prompt and leaves the row alone. Most tests fill the edits, press a button, then compare the
// prompts, the focus and the stored row. The last two go further: one calls the read and save
// functions without a window, the other changes the row from a second connection while the dialog
// is open.
class NumberFormatSettings : public DataModuleTest {
protected:
    void prepare() override
    {
        // The suffix is null on purpose. A save stores an unused suffix as an empty string, so
        // "5/YG/null/17" can only be the untouched row.
        db().exec(u"update [系统信息] set [编号宽度]=5,[编号值]=17,[前置字符]='YG',[后置字符]=null"_s);
        dialog = std::make_unique<TfrmSetNumLength>(dm);
    }
    void TearDown() override
    {
        // The dialog was built on the data module, so it is destroyed before the base teardown
        // rather than later with the fixture's members.
        dialog.reset();
        DbTest::TearDown();
    }

    QLineEdit *edit(const char *name) const { return child<QLineEdit>(dialog.get(), name); }
    QPushButton *button(const char *name) const { return child<QPushButton>(dialog.get(), name); }
    QStringList edits() const
    {
        return {edit("Edit1")->text(), edit("Edit2")->text(), edit("Edit3")->text(), edit("Edit4")->text()};
    }
    // The arguments follow Edit1 to Edit4: width, prefix, suffix, counter. edits() and stored()
    // use the same order. The texts are set without key events, so the key filters do not touch
    // them.
    void fill(const QString &width, const QString &prefix, const QString &suffix, const QString &counter)
    {
        edit("Edit1")->setText(width);
        edit("Edit2")->setText(prefix);
        edit("Edit3")->setText(suffix);
        edit("Edit4")->setText(counter);
    }
    // The stored row as text: width/prefix/suffix/counter.
    QString stored()
    {
        const Rows rows = db().query(u"select [编号宽度],[前置字符],[后置字符],[编号值] from [系统信息]"_s);
        EXPECT_EQ(rows.size(), 1);
        QStringList out;
        // Null and empty are kept apart in the text: a null column reads "null", an empty one
        // leaves nothing between its slashes, as in "3///0".
        for (const QVariant &v : rows.data.value(0))
            out.append(v.isNull() ? u"null"_s : v.toString());
        return out.join(QLatin1Char('/'));
    }
    // A refusal means one prompt, the dialog still open, the focus on the named edit and the row
    // exactly as prepare() wrote it. The ASSERT leaves just this helper, not the calling test, so
    // the tests call it as their last step.
    void expectRefusal(const QString &text, const char *focus)
    {
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, text);
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->focusWidget(), edit(focus)) << focus;
        EXPECT_EQ(stored(), u"5/YG/null/17"_s);
    }

    ScriptedPrompt script;
    std::unique_ptr<TfrmSetNumLength> dialog;
};

TEST_P(NumberFormatSettings, CaptionLabelsAndButtons)
{
    EXPECT_EQ(dialog->windowTitle(), u"设置编号宽度"_s);
    QStringList labels;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        labels.append(label->text());
    for (const char *text : {"输入编号宽度：", "输入前置字符：", "输入后置字符：", "输入编号数值："})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(button("BitBtn3")->text(), u"举例"_s);
    EXPECT_EQ(button("BitBtn1")->text(), u"保存"_s);
    EXPECT_TRUE(button("BitBtn1")->isDefault());
    EXPECT_EQ(button("BitBtn2")->text(), u"关闭"_s);
    for (const char *name : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
        EXPECT_TRUE(edit(name)->font().bold()) << name;
        EXPECT_EQ(edit(name)->palette().color(QPalette::Text), QColor(Qt::blue)) << name;
    }
}

TEST_P(NumberFormatSettings, ShowingReadsTheRow)
{
    showActive(dialog.get());
    // The null suffix is shown as an empty edit.
    EXPECT_EQ(edits(), (QStringList{u"5"_s, u"YG"_s, QString(), u"17"_s}));
    EXPECT_FALSE(dialog->isOk);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(NumberFormatSettings, SavesAndStoresInSystemInformation)
{
    showActive(dialog.get());
    fill(u"6"_s, u"A"_s, u"Z"_s, u"1"_s);
    button("BitBtn1")->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, u"保存成功！"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    // Success carries the same exclamation icon and caption as a refusal, so the text and the
    // closed dialog are what tell them apart.
    EXPECT_EQ(script.last().icon, Prompt::Icon::Exclamation);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(stored(), u"6/A/Z/1"_s);
    EXPECT_FALSE(dialog->isOk); // the dialog returns nothing

    // The next showing reads the stored values.
    fill(QString(), QString(), QString(), QString());
    // The edits were blanked while the dialog was hidden, so the values seen now must have been
    // read from the database again.
    showActive(dialog.get());
    EXPECT_EQ(edits(), (QStringList{u"6"_s, u"A"_s, u"Z"_s, u"1"_s}));
}

TEST_P(NumberFormatSettings, NoPrefixOrSuffixAndTrimmedValues)
{
    showActive(dialog.get());
    fill(u"3"_s, QString(), QString(), u"0"_s);
    button("BitBtn1")->click();
    EXPECT_EQ(script.texts(), QStringList{u"保存成功！"_s});
    // Width 3 without prefix or suffix is wide enough, a counter of 0 is allowed, and the two
    // blank edits are stored as empty strings.
    EXPECT_EQ(stored(), u"3///0"_s);

    script.clear();
    showActive(dialog.get());
    fill(u" 8"_s, u"AB "_s, QString(), u"007 "_s);
    // Return in the last edit starts the save without a click. Blanks around the values are
    // dropped and the counter is stored as a number, so "007 " becomes 7.
    QTest::keyClick(edit("Edit4"), Qt::Key_Return);
    EXPECT_EQ(script.texts(), QStringList{u"保存成功！"_s});
    EXPECT_EQ(stored(), u"8/AB//7"_s);
}

TEST_P(NumberFormatSettings, TooSmallAWidthIsRefused)
{
    showActive(dialog.get());
    // One character each for "A" and "Z" uses up the whole width: 2 - 1 - 1 leaves no place for a
    // digit.
    fill(u"2"_s, u"A"_s, u"Z"_s, u"1"_s);
    // Moves the focus away from the width, so that finding it there afterwards is the dialog's
    // doing.
    edit("Edit4")->setFocus();
    button("BitBtn1")->click();
    expectRefusal(u"编号宽度太小！"_s, "Edit1");
}

TEST_P(NumberFormatSettings, AnEmptyWidthIsRefused)
{
    showActive(dialog.get());
    fill(QString(), u"A"_s, u"Z"_s, u"1"_s);
    edit("Edit4")->setFocus();
    button("BitBtn1")->click();
    expectRefusal(u"输入编号宽度！"_s, "Edit1");
}

TEST_P(NumberFormatSettings, AnEmptyCounterIsRefused)
{
    showActive(dialog.get());
    // The width, prefix and suffix are acceptable, so the check gets past them and stops at the
    // counter.
    fill(u"6"_s, u"A"_s, u"Z"_s, QString());
    button("BitBtn1")->click();
    expectRefusal(u"输入编号数值！"_s, "Edit4");
}

TEST_P(NumberFormatSettings, ANumberTooLargeIsRefused)
{
    showActive(dialog.get());
    // Eleven digits pass a digits-only filter but exceed 2147483647, the largest 32-bit integer.
    // The refusal speaks of the counter, although the number is also longer than the width of 6.
    fill(u"6"_s, QString(), QString(), u"99999999999"_s);
    button("BitBtn1")->click();
    expectRefusal(u"编号数值必须是整数！"_s, "Edit4");
}

TEST_P(NumberFormatSettings, CloseAndEscapeSaveNothing)
{
    // Both ways of leaving, the close button and Escape, go through the same steps. Changed values
    // are typed first, so a save on the way out would alter the stored row.
    for (const std::function<void()> &quit :
         std::initializer_list<std::function<void()>>{[&] { button("BitBtn2")->click(); },
                                                      [&] { QTest::keyClick(edit("Edit1"), Qt::Key_Escape); }}) {
        showActive(dialog.get());
        fill(u"9"_s, u"Q"_s, u"R"_s, u"3"_s);
        quit();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(stored(), u"5/YG/null/17"_s);
        // Showing the dialog again must bring back the row's values, not the ones abandoned in the
        // edits.
        showActive(dialog.get());
        EXPECT_EQ(edits(), (QStringList{u"5"_s, u"YG"_s, QString(), u"17"_s}));
        dialog->hide();
    }
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_P(NumberFormatSettings, TheExample)
{
    showActive(dialog.get());
    button("BitBtn3")->click();
    ASSERT_EQ(script.shown().size(), 1);
    // The example is a fixed text: the row holds 5, YG and 17, yet it speaks of width 6, "A" and
    // "Z". In A0001Z the two letters leave 6 - 1 - 1 = 4 places, so the number 1 is padded to
    // 0001.
    EXPECT_EQ(script.last().text, u"如果编号宽度为６位，前置字符为“A”，后置字符为“Z”\n则员工编号为【A0001Z】"_s);
    EXPECT_EQ(script.last().text.split(QLatin1Char('\n')).size(), 2);
    EXPECT_EQ(script.last().caption, u"举例"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(stored(), u"5/YG/null/17"_s);
}

TEST_P(NumberFormatSettings, KeyFilters)
{
    showActive(dialog.get());
    // Empties the edits so that the loaded 5, YG and 17 do not mix with the typed keys.
    fill(QString(), QString(), QString(), QString());
    const struct {
        const char *name;
        const char *typed;
        const char *kept;
    } cases[] = {
        {"Edit1", "a6b", "6"},
        {"Edit2", "A1b2-中", "Ab"},
        {"Edit3", "9Zz ", "Zz"},
        {"Edit4", "x1y0", "10"},
    };
    for (const auto &c : cases) {
        edit(c.name)->setFocus();
        typeText(edit(c.name), QString::fromUtf8(c.typed));
        EXPECT_EQ(edit(c.name)->text(), QString::fromUtf8(c.kept)) << c.name;
    }
    edit("Edit2")->setFocus();
    // Backspace and Tab must get past the letter filter: the first shortens "Ab" to "A", the
    // second moves on to the suffix.
    QTest::keyClick(edit("Edit2"), Qt::Key_Backspace);
    EXPECT_EQ(edit("Edit2")->text(), u"A"_s);
    QTest::keyClick(edit("Edit2"), Qt::Key_Tab);
    EXPECT_EQ(dialog->focusWidget(), edit("Edit3"));
}

TEST_P(NumberFormatSettings, WithoutARowTheSaveAddsOne)
{
    // Removes the row that prepare() updated. The dialog then opens blank, and stored() also
    // confirms that the save left exactly one row.
    db().exec(u"delete from [系统信息]"_s);
    showActive(dialog.get());
    EXPECT_EQ(edits(), (QStringList{QString(), QString(), QString(), QString()}));
    fill(u"6"_s, u"A"_s, u"Z"_s, u"1"_s);
    button("BitBtn1")->click();
    EXPECT_EQ(script.texts(), QStringList{u"保存成功！"_s});
    EXPECT_EQ(stored(), u"6/A/Z/1"_s);
}

TEST_P(NumberFormatSettings, ReadAndSaveWithoutTheWindow)
{
    const NumberFormatTexts texts = readNumberFormat(db());
    EXPECT_EQ(texts.width, u"5"_s);
    EXPECT_EQ(texts.prefix, u"YG"_s);
    EXPECT_EQ(texts.suffix, QString());
    EXPECT_EQ(texts.counter, u"17"_s);
    // The last argument is the counter as it was read, 17. The format asks for 42, which differs
    // from it, so 42 is written.
    saveNumberFormat(db(), NumberFormat::check(u"7"_s, u"O"_s, QString(), u"42"_s), texts.counter);
    EXPECT_EQ(stored(), u"7/O//42"_s);
    // Other columns of the row stay.
    EXPECT_EQ(db().scalar(u"select count(*) from [系统信息] where [是否显示] is not null"_s).toInt(),
              db().scalar(u"select count(*) from [系统信息]"_s).toInt());
}

// Another workstation saves new employees while the dialog stands open: the
// counter they moved is kept when the operator saves the format with the
// counter as shown, and replaced when he typed another.
TEST_P(NumberFormatSettings, ACounterMovedMeanwhileIsKeptUnlessTheOperatorTypedAnother)
{
    // A second connection to the same database plays the other workstation.
    std::unique_ptr<Db> other = testDb().connectAgain();
    const auto saveElsewhere = [&] { other->exec(u"update [系统信息] set [编号值]=[编号值]+1"_s); };
    const struct {
        const char *name;
        const char *typedCounter; // null: as shown
        const char *stored;
    } cases[] = {
        {"as shown", nullptr, "6/A//18"},
        {"typed", "30", "6/A//30"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The first case has changed the row, so each case starts again from counter 17.
        db().exec(u"update [系统信息] set [编号宽度]=5,[编号值]=17,[前置字符]='YG',[后置字符]=null"_s);
        script.clear();
        showActive(dialog.get());
        ASSERT_EQ(edit("Edit4")->text(), u"17"_s);
        // This has to fall between showing and saving: the dialog has 17 on screen while the table
        // now holds 18. Saving the unchanged 17 must leave 18, whereas a typed 30 replaces it.
        saveElsewhere();
        // A null typedCounter puts the edit's own text back, which is the operator leaving the
        // counter as shown.
        fill(u"6"_s, u"A"_s, QString(), c.typedCounter ? QString::fromLatin1(c.typedCounter) : edit("Edit4")->text());
        button("BitBtn1")->click();
        EXPECT_EQ(script.texts(), QStringList{u"保存成功！"_s});
        EXPECT_EQ(stored(), QString::fromUtf8(c.stored));
    }
}

KORVAN_ENGINES(NumberFormatSettings);

} // namespace
