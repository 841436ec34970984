// The date entry dialog TfrmInputDate: setInputDate, its boxes and keys, the
// steps of 确定, and pickDate from the callers' side.
#include "dialogtest.h"
#include "frame/frame_fixture.h"

#include "frame/dialogs/inputDateDlg.h"
#include "platform/db/recordset.h"
#include "platform/ui/binders.h"
#include "platform/ui/scriptedprompt.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class DateDialog : public ::testing::Test {
protected:
    QComboBox *year() const { return child<QComboBox>(&dialog, "ComboBox1"); }
    QComboBox *month() const { return child<QComboBox>(&dialog, "ComboBox2"); }
    QComboBox *day() const { return child<QComboBox>(&dialog, "ComboBox3"); }
    QPushButton *ok() const { return child<QPushButton>(&dialog, "BitBtn1"); }
    QPushButton *cancel() const { return child<QPushButton>(&dialog, "BitBtn2"); }
    QStringList boxes() const { return {year()->currentText(), month()->currentText(), day()->currentText()}; }
    void type(const QString &y, const QString &m, const QString &d)
    {
        year()->setEditText(y);
        month()->setEditText(m);
        day()->setEditText(d);
    }

    FixedClock clock{QDateTime(QDate(2025, 6, 15), QTime(10, 0))};
    ScriptedPrompt script;
    TfrmInputDate dialog;
};

TEST_F(DateDialog, CaptionListsAndNoCloseIcon)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("输入日期"));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    ASSERT_EQ(year()->count(), 91);
    EXPECT_EQ(year()->itemText(0), QStringLiteral("2020"));
    EXPECT_EQ(year()->itemText(1), QStringLiteral("2019"));
    EXPECT_EQ(year()->itemText(90), QStringLiteral("1930"));
    ASSERT_EQ(month()->count(), 12);
    EXPECT_EQ(month()->itemText(0), QStringLiteral("01"));
    EXPECT_EQ(month()->itemText(11), QStringLiteral("12"));
    ASSERT_EQ(day()->count(), 31);
    EXPECT_EQ(day()->itemText(0), QStringLiteral("01"));
    EXPECT_EQ(day()->itemText(30), QStringLiteral("31"));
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
    EXPECT_EQ(ok()->text(), QStringLiteral("确定"));
    EXPECT_TRUE(ok()->isDefault());
    EXPECT_EQ(cancel()->text(), QStringLiteral("取消"));
}

TEST_F(DateDialog, SetInputDateFromTheFieldValue)
{
    dialog.setInputDate(QDate(2008, 7, 5));
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("2008"), QStringLiteral("07"), QStringLiteral("05")}));
    dialog.setInputDate(QVariant());
    EXPECT_EQ(boxes(), (QStringList{QString(), QString(), QStringLiteral("1")}));
    dialog.setInputDate(QStringLiteral("2019-12-31"));
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("2019"), QStringLiteral("12"), QStringLiteral("31")}));
    dialog.setInputDate(QDateTime(QDate(2001, 2, 3), QTime(23, 59)));
    EXPECT_EQ(boxes(), (QStringList{QStringLiteral("2001"), QStringLiteral("02"), QStringLiteral("03")}));
    for (const QVariant &none : {QVariant(QMetaType(QMetaType::QString)), QVariant(QString()), QVariant(QStringLiteral("x"))}) {
        dialog.setInputDate(QDate(2008, 7, 5));
        dialog.setInputDate(none);
        EXPECT_EQ(boxes(), (QStringList{QString(), QString(), QStringLiteral("1")}));
    }
}

TEST_F(DateDialog, AnEmptyFieldShowsTheDefaultsAndAsksForTheYear)
{
    dialog.setInputDate(QVariant());
    showActive(&dialog);
    EXPECT_TRUE(year()->hasFocus());
    EXPECT_EQ(boxes(), (QStringList{QString(), QString(), QStringLiteral("1")}));
    ok()->click();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("请选择年！"));
    EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(year()->hasFocus());
}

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
        dialog.isOk = false;
        dialog.selDate = QDate(1999, 1, 1);
        showActive(&dialog);
        type(QString::fromUtf8(c.y), QString::fromUtf8(c.m), QString::fromUtf8(c.d));
        cancel()->setFocus();
        ok()->click();
        const QString want = QString::fromUtf8(c.message);
        if (want.isEmpty()) {
            EXPECT_TRUE(script.shown().isEmpty());
            EXPECT_TRUE(dialog.isOk);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.selDate, c.date);
            continue;
        }
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, want);
        EXPECT_EQ(script.last().caption, QStringLiteral("提示"));
        EXPECT_EQ(script.last().icon,
                  want == QStringLiteral("非法日期，请重新输入！") ? Prompt::Icon::Exclamation : Prompt::Icon::Information);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isOk);
        EXPECT_EQ(dialog.selDate, QDate(1999, 1, 1));
        EXPECT_EQ(dialog.focusWidget(), child<QComboBox>(&dialog, c.focus)) << c.focus;
        // The typed texts stay.
        EXPECT_EQ(boxes(), (QStringList{QString::fromUtf8(c.y), QString::fromUtf8(c.m), QString::fromUtf8(c.d)}));
        dialog.hide();
    }
}

TEST_F(DateDialog, AWrongMonthOrDayIsSelected)
{
    showActive(&dialog);
    type(QStringLiteral("2023"), QStringLiteral("13"), QStringLiteral("01"));
    ok()->click();
    EXPECT_EQ(month()->lineEdit()->selectedText(), QStringLiteral("13"));
    type(QStringLiteral("2023"), QStringLiteral("12"), QStringLiteral("32"));
    ok()->click();
    EXPECT_EQ(day()->lineEdit()->selectedText(), QStringLiteral("32"));
}

TEST_F(DateDialog, AnImpossibleDateKeepsTheEarlierIsOk)
{
    dialog.isOk = true;
    showActive(&dialog);
    type(QStringLiteral("2023"), QStringLiteral("02"), QStringLiteral("29"));
    ok()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.isOk); // step 6 leaves isOk as it was
}

TEST_F(DateDialog, ShowingDoesNotClearIsOkButCancelDoes)
{
    showActive(&dialog);
    type(QStringLiteral("2024"), QStringLiteral("02"), QStringLiteral("29"));
    ok()->click();
    ASSERT_TRUE(dialog.isOk);

    showActive(&dialog);
    EXPECT_TRUE(dialog.isOk); // kept from the previous use
    cancel()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.isOk);
    EXPECT_EQ(dialog.selDate, QDate(2024, 2, 29)); // the last accepted date stays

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
    QTest::keyClicks(year(), QStringLiteral("2o24a"));
    EXPECT_EQ(year()->currentText(), QStringLiteral("224"));
    QTest::keyClick(year(), Qt::Key_Backspace);
    QTest::keyClick(year(), Qt::Key_Backspace);
    QTest::keyClicks(year(), QStringLiteral("024"));
    EXPECT_EQ(year()->currentText(), QStringLiteral("2024"));
    QTest::keyClick(year(), Qt::Key_Tab);
    EXPECT_TRUE(month()->hasFocus());
    QTest::keyClicks(month(), QStringLiteral("-3/"));
    EXPECT_EQ(month()->currentText(), QStringLiteral("3"));
    QTest::keyClick(month(), Qt::Key_Tab);
    EXPECT_TRUE(day()->hasFocus());
    day()->lineEdit()->selectAll();
    QTest::keyClicks(day(), QStringLiteral("x9"));
    EXPECT_EQ(day()->currentText(), QStringLiteral("9"));
    QTest::keyClick(day(), Qt::Key_Return);
    EXPECT_TRUE(script.shown().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialog.isOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.selDate, QDate(2024, 3, 9));

    // A typed "1" is the first, not an item of the list that starts with 1.
    showActive(&dialog);
    day()->setFocus();
    day()->lineEdit()->selectAll();
    QTest::keyClicks(day(), QStringLiteral("1"));
    EXPECT_EQ(day()->currentText(), QStringLiteral("1"));
    QTest::keyClick(day(), Qt::Key_Return);
    EXPECT_EQ(dialog.selDate, QDate(2024, 3, 1));
}

TEST_F(DateDialog, PickingFromTheListsMovesOn)
{
    dialog.setInputDate(QVariant());
    showActive(&dialog);
    year()->setCurrentIndex(1);
    Q_EMIT year()->activated(1);
    EXPECT_EQ(year()->currentText(), QStringLiteral("2019"));
    EXPECT_TRUE(month()->hasFocus());
    month()->setCurrentIndex(4);
    Q_EMIT month()->activated(4);
    EXPECT_TRUE(day()->hasFocus());
    day()->setCurrentIndex(0);
    ok()->click();
    EXPECT_TRUE(dialog.isOk);
    EXPECT_EQ(dialog.selDate, QDate(2019, 5, 1));
}

TEST_F(DateDialog, PickDateForAPlainDateEdit)
{
    QLineEdit edit;
    edit.setText(QStringLiteral("2008-07-05"));
    QStringList shown;
    whenShown(&dialog, [&] {
        shown = boxes();
        day()->setEditText(QStringLiteral("6"));
        ok()->click();
    });
    EXPECT_TRUE(pickDate(dialog, &edit));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("2008"), QStringLiteral("07"), QStringLiteral("05")}));
    EXPECT_EQ(edit.text(), QStringLiteral("2008-07-06"));

    // Cancelled after that success: the caller writes nothing.
    whenShown(&dialog, [&] {
        day()->setEditText(QStringLiteral("7"));
        cancel()->click();
    });
    EXPECT_FALSE(pickDate(dialog, &edit));
    EXPECT_FALSE(dialog.isOk);
    EXPECT_EQ(edit.text(), QStringLiteral("2008-07-06"));

    // An empty edit opens with the defaults.
    edit.clear();
    whenShown(&dialog, [&] {
        shown = boxes();
        cancel()->click();
    });
    EXPECT_FALSE(pickDate(dialog, &edit));
    EXPECT_EQ(shown, (QStringList{QString(), QString(), QStringLiteral("1")}));
    EXPECT_TRUE(edit.text().isEmpty());
}

TEST_F(DateDialog, PickDateForADatePickerAndThroughTheEditButton)
{
    QDateEdit picker(QDate(2010, 1, 2));
    whenShown(&dialog, [&] {
        type(QStringLiteral("2011"), QStringLiteral("3"), QStringLiteral("4"));
        ok()->click();
    });
    EXPECT_TRUE(pickDate(dialog, &picker));
    EXPECT_EQ(picker.date(), QDate(2011, 3, 4));

    QLineEdit edit;
    QAction *button = addPickDateButton(dialog, &edit);
    EXPECT_EQ(button->toolTip(), QStringLiteral("单击更换日期输入方法"));
    whenShown(&dialog, [&] {
        type(QStringLiteral("2012"), QStringLiteral("12"), QStringLiteral("12"));
        ok()->click();
    });
    button->trigger();
    EXPECT_EQ(edit.text(), QStringLiteral("2012-12-12"));
}

// The record forms' date edits are bound to a field of their list's row.
class BoundDateEdit : public DataModuleTest {
protected:
    ScriptedPrompt script;
    TfrmInputDate dialog;
};

TEST_P(BoundDateEdit, ThePickedDateReachesTheField)
{
    db().exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[出生日期]) values ('001','张三','1980-05-06')"));
    RecordSet rs(db());
    rs.open(QStringLiteral("select * from [人事档案] order by [编号]"));
    QLineEdit birth;
    FieldBindings bindings(&rs);
    bindings.bind(&birth, QStringLiteral("出生日期"));
    EXPECT_EQ(birth.text(), QStringLiteral("1980-05-06"));

    QStringList shown;
    whenShown(&dialog, [&] {
        shown = {child<QComboBox>(&dialog, "ComboBox1")->currentText(), child<QComboBox>(&dialog, "ComboBox2")->currentText(),
                 child<QComboBox>(&dialog, "ComboBox3")->currentText()};
        child<QComboBox>(&dialog, "ComboBox1")->setEditText(QStringLiteral("1981"));
        child<QPushButton>(&dialog, "BitBtn1")->click();
    });
    EXPECT_TRUE(pickDate(dialog, &birth));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("1980"), QStringLiteral("05"), QStringLiteral("06")}));
    EXPECT_EQ(rs.value(QStringLiteral("出生日期")).toString(), QStringLiteral("1981-05-06"));
    rs.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select [出生日期] from [人事档案] where [编号]='001'")).toString(),
              QStringLiteral("1981-05-06"));

    // Straight into the field, the bound edit following.
    whenShown(&dialog, [&] {
        child<QComboBox>(&dialog, "ComboBox3")->setEditText(QStringLiteral("7"));
        child<QPushButton>(&dialog, "BitBtn1")->click();
    });
    EXPECT_TRUE(pickDate(dialog, rs, QStringLiteral("出生日期")));
    EXPECT_EQ(birth.text(), QStringLiteral("1981-05-07"));
    rs.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select [出生日期] from [人事档案] where [编号]='001'")).toString(),
              QStringLiteral("1981-05-07"));
}

KORVAN_ENGINES(BoundDateEdit);

} // namespace
