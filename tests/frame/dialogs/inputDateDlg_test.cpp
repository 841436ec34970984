// The date entry dialog TfrmInputDate: setInputDate, its boxes and keys, the
// steps of 确定, and pickDate from the callers' side.
#include "dialogtest.h"
#include "frame/frame_fixture.h"

#include "frame/dialogs/inputDateDlg.h"
#include "platform/db/recordset.h"
#include "platform/ui/binders.h"
#include "platform/ui/datebox.h"
#include "platform/ui/scriptedprompt.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Drives one date dialog through its real widgets and checks what the operator would see: the box
// texts, the focus, the recorded prompts, and the isOk and selDate the dialog leaves behind. Tests
// load a value with setInputDate, show the window, change the boxes and press a button or key. The
// later tests go through pickDate instead, where a callback armed with whenShown works the dialog
// while the call is running, and the result is read back from a line edit, a DateBox or a record
// set. The script stands in for the message boxes, so a refusal can be checked without anyone
// closing it.
class DateDialog : public ::testing::Test {
protected:
    // The object names tie the boxes to their meaning: ComboBox1 is the year, ComboBox2 the month,
    // ComboBox3 the day. TheStepsOfOk names its expected focus with the same strings, so renaming
    // a box breaks both places.
    QComboBox *year() const { return child<QComboBox>(&dialog, "ComboBox1"); }
    QComboBox *month() const { return child<QComboBox>(&dialog, "ComboBox2"); }
    QComboBox *day() const { return child<QComboBox>(&dialog, "ComboBox3"); }
    QPushButton *ok() const { return child<QPushButton>(&dialog, "BitBtn1"); }
    QPushButton *cancel() const { return child<QPushButton>(&dialog, "BitBtn2"); }
    QStringList boxes() const { return {year()->currentText(), month()->currentText(), day()->currentText()}; }
    // Sets the texts directly and sends no key events, so values such as "13" or "" reach the
    // checks behind the OK button. What the keyboard lets through is tested in
    // BoxesTakeDigitsOnlyAndEnterAccepts.
    void type(const QString &y, const QString &m, const QString &d)
    {
        year()->setEditText(y);
        month()->setEditText(m);
        day()->setEditText(d);
    }

    // Members are built in this order and destroyed in reverse, so the clock and the prompt script
    // are in place before the dialog is constructed and outlive it.
    FixedClock clock{QDateTime(QDate(2025, 6, 15), QTime(10, 0))};
    ScriptedPrompt script;
    TfrmInputDate dialog;
};

TEST_F(DateDialog, CaptionListsAndNoCloseIcon)
{
    EXPECT_EQ(dialog.windowTitle(), u"输入日期"_s);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The years run downwards from 2020 to 1930, so item i is 2020 - i and there are 2020 - 1930 +
    // 1 = 91 of them. The list starts at 2020 although the fixed clock stands in 2025. The count
    // is asserted because the item checks below rely on it.
    ASSERT_EQ(year()->count(), 91);
    EXPECT_EQ(year()->itemText(0), u"2020"_s);
    EXPECT_EQ(year()->itemText(1), u"2019"_s);
    EXPECT_EQ(year()->itemText(90), u"1930"_s);
    ASSERT_EQ(month()->count(), 12);
    EXPECT_EQ(month()->itemText(0), u"01"_s);
    EXPECT_EQ(month()->itemText(11), u"12"_s);
    ASSERT_EQ(day()->count(), 31);
    EXPECT_EQ(day()->itemText(0), u"01"_s);
    EXPECT_EQ(day()->itemText(30), u"31"_s);
    for (const QComboBox *box : {year(), month(), day()}) {
        EXPECT_TRUE(box->isEditable());
        EXPECT_TRUE(box->font().bold());
        EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::blue));
    }
    QStringList labels;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        labels.append(label->text());
    for (const char *text : {"年", "月", "日", "年、月、日可以从列表中选择", "也可以手动直接输入"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(ok()->text(), u"确定"_s);
    EXPECT_TRUE(ok()->isDefault());
    EXPECT_EQ(cancel()->text(), u"取消"_s);
}

TEST_F(DateDialog, SetInputDateFromTheFieldValue)
{
    dialog.setInputDate(QDate(2008, 7, 5));
    EXPECT_EQ(boxes(), (QStringList{u"2008"_s, u"07"_s, u"05"_s}));
    dialog.setInputDate(QVariant());
    // Without a date the year and month are blank and the day is a plain "1", not the padded "01"
    // that the list holds and that a real date would give.
    EXPECT_EQ(boxes(), (QStringList{QString(), QString(), u"1"_s}));
    dialog.setInputDate(u"2019-12-31"_s);
    EXPECT_EQ(boxes(), (QStringList{u"2019"_s, u"12"_s, u"31"_s}));
    dialog.setInputDate(QDateTime(QDate(2001, 2, 3), QTime(23, 59)));
    EXPECT_EQ(boxes(), (QStringList{u"2001"_s, u"02"_s, u"03"_s}));
    // A null string variant, a null string inside a valid variant and a text that is no date must
    // all count as no date. A real date is loaded before each, so texts left over from it would
    // show up as a failure.
    for (const QVariant &none : {QVariant(QMetaType(QMetaType::QString)), QVariant(QString()), QVariant(u"x"_s)}) {
        dialog.setInputDate(QDate(2008, 7, 5));
        dialog.setInputDate(none);
        EXPECT_EQ(boxes(), (QStringList{QString(), QString(), u"1"_s}));
    }
}

TEST_F(DateDialog, AnEmptyFieldShowsTheDefaultsAndAsksForTheYear)
{
    dialog.setInputDate(QVariant());
    showActive(&dialog);
    EXPECT_TRUE(year()->hasFocus());
    EXPECT_EQ(boxes(), (QStringList{QString(), QString(), u"1"_s}));
    ok()->click();
    // Year and month are both blank here, yet one prompt appears: the check stops at the first box
    // that fails, and the year comes first.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, u"请选择年！"_s);
    EXPECT_EQ(script.last().caption, u"提示"_s);
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(year()->hasFocus());
}

// One row of TheStepsOfOk. An accepted row uses date and leaves focus empty; a refused row names
// the box that must get the focus and leaves date invalid, since it is not compared.
struct Case {
    const char *y;
    const char *m;
    const char *d;
    const char *message; // empty: accepted
    const char *focus;
    QDate date;
};

TEST_F(DateDialog, TheStepsOfOk)
{
    // 29 February passes for 2024 but not for 2023, nor for 1900, which divides by 100 but not by
    // 400. 31 April has a day within 1 to 31, so it gets past the day check and fails as a whole
    // date, with the focus going to the year. 1850 is accepted although the list ends at 1930, and
    // unpadded "7" and "5" are as good as "07" and "05".
    const Case cases[] = {
        {"2024", "02", "29", "", "", QDate(2024, 2, 29)},
        {"2023", "02", "29", "非法日期，请重新输入！", "ComboBox1", {}},
        {"2023", "04", "31", "非法日期，请重新输入！", "ComboBox1", {}},
        {"1900", "02", "29", "非法日期，请重新输入！", "ComboBox1", {}},
        {"2023", "13", "01", "月份错误！", "ComboBox2", {}},
        {"2023", "0", "01", "月份错误！", "ComboBox2", {}},
        {"2023", "01", "32", "日错误！", "ComboBox3", {}},
        {"", "05", "01", "请选择年！", "ComboBox1", {}},
        {"2023", "", "01", "请选择月！", "ComboBox2", {}},
        {"2023", "05", "", "请选择日！", "ComboBox3", {}},
        {"2008", "7", "5", "", "", QDate(2008, 7, 5)},
        {"1850", "1", "1", "", "", QDate(1850, 1, 1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.y) + "-" + c.m + "-" + c.d);
        script.clear();
        // The dialog object is shared by all rows, so the flag, the date and the prompts are reset
        // for each. 1999-01-01 appears in no row, which makes an unwanted write to selDate
        // visible.
        dialog.isOk = false;
        dialog.selDate = QDate(1999, 1, 1);
        showActive(&dialog);
        type(QString::fromUtf8(c.y), QString::fromUtf8(c.m), QString::fromUtf8(c.d));
        // The focus is parked on the cancel button because click() does not move it. If a box has
        // it afterwards, the dialog put it there.
        cancel()->setFocus();
        ok()->click();
        const QString want = QString::fromUtf8(c.message);
        if (want.isEmpty()) {
            EXPECT_TRUE(script.shown().isEmpty());
            EXPECT_TRUE(dialog.isOk);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.selDate, c.date);
            // An accepted row has already closed the dialog, so it skips the refusal checks and
            // the hide() at the end of the loop.
            continue;
        }
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, want);
        EXPECT_EQ(script.last().caption, u"提示"_s);
        // The impossible date warns with an exclamation mark; a missing or out-of-range part is
        // shown as information.
        EXPECT_EQ(script.last().icon,
                  want == u"非法日期，请重新输入！"_s ? Prompt::Icon::Exclamation : Prompt::Icon::Information);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isOk);
        EXPECT_EQ(dialog.selDate, QDate(1999, 1, 1));
        EXPECT_EQ(dialog.focusWidget(), child<QComboBox>(&dialog, c.focus)) << c.focus;
        // The typed texts stay.
        EXPECT_EQ(boxes(), (QStringList{QString::fromUtf8(c.y), QString::fromUtf8(c.m), QString::fromUtf8(c.d)}));
        // A refusal leaves the dialog open. Hiding it makes the next row start with a new showing,
        // as a separate use would.
        dialog.hide();
    }
}

TEST_F(DateDialog, AWrongMonthOrDayIsSelected)
{
    showActive(&dialog);
    type(u"2023"_s, u"13"_s, u"01"_s);
    ok()->click();
    // The wrong text is selected as well as focused, so the next key typed replaces it.
    EXPECT_EQ(month()->lineEdit()->selectedText(), u"13"_s);
    // The dialog is still open from the refusal above. With the month now a valid 12, the check
    // gets as far as the day.
    type(u"2023"_s, u"12"_s, u"32"_s);
    ok()->click();
    EXPECT_EQ(day()->lineEdit()->selectedText(), u"32"_s);
}

TEST_F(DateDialog, AnImpossibleDateKeepsTheEarlierIsOk)
{
    // The flag is set by hand as an earlier accepted use would leave it. Starting from true is
    // what tells "left alone" from "set to false"; TheStepsOfOk starts from false and cannot see
    // the difference.
    dialog.isOk = true;
    showActive(&dialog);
    type(u"2023"_s, u"02"_s, u"29"_s);
    ok()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.isOk); // step 6 leaves isOk as it was
}

TEST_F(DateDialog, ShowingDoesNotClearIsOkButCancelDoes)
{
    showActive(&dialog);
    type(u"2024"_s, u"02"_s, u"29"_s);
    ok()->click();
    ASSERT_TRUE(dialog.isOk);

    // No setInputDate and no reset between the two showings, so whatever isOk says here comes from
    // the first use.
    showActive(&dialog);
    EXPECT_TRUE(dialog.isOk); // kept from the previous use
    cancel()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.isOk);
    EXPECT_EQ(dialog.selDate, QDate(2024, 2, 29)); // the last accepted date stays

    // Cancel has just cleared the flag, so it is raised again to prove that Escape clears it too.
    dialog.isOk = true;
    showActive(&dialog);
    QTest::keyClick(year(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.isOk);
}

TEST_F(DateDialog, BoxesTakeDigitsOnlyAndEnterAccepts)
{
    dialog.setInputDate(QVariant());
    showActive(&dialog);
    // The letters are dropped and the digits kept, so "2o24a" leaves "224". Two backspaces reduce
    // that to "2", and "024" then completes "2024", which also shows that editing keys get past
    // the filter.
    QTest::keyClicks(year(), u"2o24a"_s);
    EXPECT_EQ(year()->currentText(), u"224"_s);
    QTest::keyClick(year(), Qt::Key_Backspace);
    QTest::keyClick(year(), Qt::Key_Backspace);
    QTest::keyClicks(year(), u"024"_s);
    EXPECT_EQ(year()->currentText(), u"2024"_s);
    QTest::keyClick(year(), Qt::Key_Tab);
    EXPECT_TRUE(month()->hasFocus());
    QTest::keyClicks(month(), u"-3/"_s);
    EXPECT_EQ(month()->currentText(), u"3"_s);
    QTest::keyClick(month(), Qt::Key_Tab);
    EXPECT_TRUE(day()->hasFocus());
    // The day box still holds its default "1". Selecting it lets the 9 replace that digit instead
    // of standing beside it.
    day()->lineEdit()->selectAll();
    QTest::keyClicks(day(), u"x9"_s);
    EXPECT_EQ(day()->currentText(), u"9"_s);
    // Return in the day box does the work of the OK button: 2024, 3 and 9 are checked, stored as
    // 2024-03-09, and the dialog closes.
    QTest::keyClick(day(), Qt::Key_Return);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialog.isOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.selDate, QDate(2024, 3, 9));

    // A typed "1" is the first, not an item of the list that starts with 1.
    showActive(&dialog);
    day()->setFocus();
    day()->lineEdit()->selectAll();
    QTest::keyClicks(day(), u"1"_s);
    EXPECT_EQ(day()->currentText(), u"1"_s);
    QTest::keyClick(day(), Qt::Key_Return);
    // Year and month were not touched in this second showing, so the boxes still held 2024 and 3
    // from the first one.
    EXPECT_EQ(dialog.selDate, QDate(2024, 3, 1));
}

TEST_F(DateDialog, PickingFromTheListsMovesOn)
{
    dialog.setInputDate(QVariant());
    showActive(&dialog);
    // setCurrentIndex changes the text but does not emit activated, which Qt keeps for a choice
    // made by the user. The test emits it by hand, since moving on to the next box is what follows
    // such a choice.
    year()->setCurrentIndex(1);
    Q_EMIT year()->activated(1);
    EXPECT_EQ(year()->currentText(), u"2019"_s);
    EXPECT_TRUE(month()->hasFocus());
    month()->setCurrentIndex(4);
    Q_EMIT month()->activated(4);
    EXPECT_TRUE(day()->hasFocus());
    // The lists count from 0, so index 4 was month "05" and index 0 is day "01", which together
    // with 2019 gives 2019-05-01.
    day()->setCurrentIndex(0);
    ok()->click();
    EXPECT_TRUE(dialog.isOk);
    EXPECT_EQ(dialog.selDate, QDate(2019, 5, 1));
}

TEST_F(DateDialog, PickDateForAPlainDateEdit)
{
    QLineEdit edit;
    edit.setText(u"2008-07-05"_s);
    QStringList shown;
    // The callback has to be armed before pickDate is called, because pickDate returns its answer
    // after the dialog has been closed. It copies the boxes before changing the day, so shown
    // holds what the edit's text was turned into.
    whenShown(&dialog, [&] {
        shown = boxes();
        day()->setEditText(u"6"_s);
        ok()->click();
    });
    EXPECT_TRUE(pickDate(dialog, &edit));
    EXPECT_EQ(shown, (QStringList{u"2008"_s, u"07"_s, u"05"_s}));
    EXPECT_EQ(edit.text(), u"2008-07-06"_s);

    // Cancelled after that success: the caller writes nothing.
    whenShown(&dialog, [&] {
        // The 7 is there to be lost: if a cancelled pick were written back, the edit would read
        // 2008-07-07.
        day()->setEditText(u"7"_s);
        cancel()->click();
    });
    EXPECT_FALSE(pickDate(dialog, &edit));
    EXPECT_FALSE(dialog.isOk);
    EXPECT_EQ(edit.text(), u"2008-07-06"_s);

    // An empty edit opens with the defaults.
    edit.clear();
    whenShown(&dialog, [&] {
        shown = boxes();
        cancel()->click();
    });
    EXPECT_FALSE(pickDate(dialog, &edit));
    // shown still held the 2008 texts from the first pick, so blank boxes here prove that this
    // callback ran and that the dialog did not keep the earlier date.
    EXPECT_EQ(shown, (QStringList{QString(), QString(), u"1"_s}));
    EXPECT_TRUE(edit.text().isEmpty());
}

TEST_F(DateDialog, PickDateForADateBoxAndThroughTheEditButton)
{
    DateBox picker;
    picker.setDate(QDate(2010, 1, 2));
    QStringList shown;
    whenShown(&dialog, [&] {
        shown = boxes();
        // The parts are typed without padding; the box must still come back as 2011-03-04.
        type(u"2011"_s, u"3"_s, u"4"_s);
        ok()->click();
    });
    EXPECT_TRUE(pickDate(dialog, &picker));
    EXPECT_EQ(shown, (QStringList{u"2010"_s, u"01"_s, u"02"_s}));
    EXPECT_EQ(picker.date(), QDate(2011, 3, 4));
    EXPECT_EQ(picker.text(), u"2011-03-04"_s);

    QLineEdit edit;
    // The button is an action tied to this dialog and edit. Triggering it runs the whole pick, so
    // the callback is armed first here as well.
    QAction *button = addPickDateButton(dialog, &edit);
    EXPECT_EQ(button->toolTip(), u"单击更换日期输入方法"_s);
    whenShown(&dialog, [&] {
        type(u"2012"_s, u"12"_s, u"12"_s);
        ok()->click();
    });
    button->trigger();
    EXPECT_EQ(edit.text(), u"2012-12-12"_s);
}

// The record forms' date edits are bound to a field of their list's row.
class BoundDateEdit : public DataModuleTest {
protected:
    ScriptedPrompt script;
    TfrmInputDate dialog;
};

TEST_P(BoundDateEdit, ThePickedDateReachesTheField)
{
    db().exec(u"insert into [人事档案] ([编号],[姓名],[出生日期]) values ('001','张三','1980-05-06')"_s);
    RecordSet rs(db());
    rs.open(u"select * from [人事档案] order by [编号]"_s);
    QLineEdit birth;
    FieldBindings bindings(&rs);
    // Binding fills the edit from the current row at once, before any dialog is involved.
    bindings.bind(&birth, u"出生日期"_s);
    EXPECT_EQ(birth.text(), u"1980-05-06"_s);

    QStringList shown;
    whenShown(&dialog, [&] {
        shown = {child<QComboBox>(&dialog, "ComboBox1")->currentText(), child<QComboBox>(&dialog, "ComboBox2")->currentText(),
                 child<QComboBox>(&dialog, "ComboBox3")->currentText()};
        // Only the year is changed, so the month and day loaded from the bound edit must survive
        // into 1981-05-06.
        child<QComboBox>(&dialog, "ComboBox1")->setEditText(u"1981"_s);
        child<QPushButton>(&dialog, "BitBtn1")->click();
    });
    EXPECT_TRUE(pickDate(dialog, &birth));
    EXPECT_EQ(shown, (QStringList{u"1980"_s, u"05"_s, u"06"_s}));
    // The new date is in the record set's row before post(); the query after post() checks that it
    // also reached the table.
    EXPECT_EQ(rs.value(u"出生日期"_s).toString(), u"1981-05-06"_s);
    rs.post();
    EXPECT_EQ(db().scalar(u"select [出生日期] from [人事档案] where [编号]='001'"_s).toString(),
              u"1981-05-06"_s);

    // Straight into the field, the bound edit following.
    whenShown(&dialog, [&] {
        child<QComboBox>(&dialog, "ComboBox3")->setEditText(u"7"_s);
        child<QPushButton>(&dialog, "BitBtn1")->click();
    });
    // This overload takes the record set and the field name instead of a widget. The edit is not
    // passed in, so its new text can come only through the binding.
    EXPECT_TRUE(pickDate(dialog, rs, u"出生日期"_s));
    EXPECT_EQ(birth.text(), u"1981-05-07"_s);
    rs.post();
    EXPECT_EQ(db().scalar(u"select [出生日期] from [人事档案] where [编号]='001'"_s).toString(),
              u"1981-05-07"_s);
}

// TEST_P merely defines a parameterised test. The suite has to be instantiated for it to run, so
// the class name here must match the fixture.
KORVAN_ENGINES(BoundDateEdit);

} // namespace
