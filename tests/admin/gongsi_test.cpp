// The company form TfrmGongSi and the reminder lead days TfrmSetTiXing
// driven through their widgets on both engines.
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/records/refusal.h"

#include "admin/gongsi.h"
#include "admin/tixing.h"
#include "frame/shell/shellcontext.h"
#include "platform/text/datetext.h"
#include "platform/ui/scriptedprompt.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using Icon = Prompt::Icon;

// Exercises how two settings dialogs load, check and save by typing into their boxes, clicking
// their buttons and comparing the prompts, the focus and the stored row. SettingsWindowTest builds
// the WindowRegistry over the data module, and the two derived fixtures fetch their form from it,
// so the base prepare has to run first. One form is shown several times within a test, and each
// showing reads the row afresh. ScriptedPrompt collects the messages, so loops clear it before
// each round in order to count only their own.
class SettingsWindowTest : public DataModuleTest {
protected:
    void prepare() override
    {
        dm.companyName = u"总公司"_s;
        windows = std::make_unique<WindowRegistry>(dm);
        registerCompanyWindows(*windows);
    }
    // The windows were built on dm, so they are released before the base teardown runs.
    void TearDown() override
    {
        windows.reset();
        DbTest::TearDown();
    }

    // Clearing first makes the result independent of what the form loaded. Typing, rather than
    // setting the text, lets the box apply its own limits, such as digits only or a maximum
    // length.
    void retype(QWidget *window, const char *name, const QString &text) const
    {
        QLineEdit *edit = child<QLineEdit>(window, name);
        edit->clear();
        typeText(edit, text);
    }

    std::unique_ptr<WindowRegistry> windows;
    ScriptedPrompt prompts;
};

// ---- the company form

class CompanyForm : public SettingsWindowTest {
protected:
    // The form comes out of the registry, which exists only once the base prepare has run.
    void prepare() override
    {
        SettingsWindowTest::prepare();
        form = windows->as<TfrmGongSi>(u"TfrmGongSi"_s);
        ASSERT_NE(form, nullptr);
    }
    // A line edit in spite of its name, so it can be empty or hold a text that is no date.
    QLineEdit *picker() const { return child<QLineEdit>(form, "DateTimePicker1"); }
    // The stored founding date as 'yyyy-MM-dd' text; empty when Null.
    QString storedFounding()
    {
        const QVariant v = DateText::fromVariant(db().scalar(u"select [成立日期] from [公司信息]"_s));
        return v.isNull() ? QString() : v.toString();
    }
    // Reads the whole table, so a save that inserted a second row instead of updating would show
    // in the row count. 版本 stands last so that the columns typed into the form can be cut off in
    // front of it.
    Rows companyRows()
    {
        return db().query(u"select [公司名称],[法人姓名],[成立日期],[注册资金],[联系电话],[传真号码],"
                                         "[电子邮件],[详细地址],[公司简介],[版本] from [公司信息] order by [sid]"_s);
    }

    TfrmGongSi *form = nullptr;
};

TEST_P(CompanyForm, NameOfBlanksIsRefusedAndNothingWritten)
{
    // A name of nothing but white space, tabs included, counts as missing.
    for (const QString &name : {QString(), u"   "_s, u" \t "_s}) {
        SCOPED_TRACE(name.toStdString());
        prompts.clear();
        showActive(form);
        retype(form, "Edit1", name);
        // A valid value beside the bad name: 法人姓名 still being Null afterwards shows that no part
        // of the form was saved.
        retype(form, "Edit2", u"张三"_s);
        click(form, "BitBtn2");
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.last().text, u"公司名称必须填写！"_s);
        EXPECT_EQ(prompts.last().caption, u"提示"_s);
        EXPECT_EQ(prompts.last().icon, Icon::Exclamation);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(child<QLineEdit>(form, "Edit1")->hasFocus());
        const Rows rows = companyRows();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.value(0, u"公司名称"_s).toString(), u"总公司"_s);
        EXPECT_TRUE(rows.value(0, u"法人姓名"_s).isNull());
        // The refusal left the form open; closing it lets the next round's showing load the stored
        // row again.
        form->done(QDialog::Rejected);
    }
}

TEST_P(CompanyForm, SaveInsertsTheRowIntoAnEmptyTable)
{
    // Without a row there is nothing to update, so the save has to insert one.
    db().exec(u"delete from [公司信息]"_s);
    showActive(form);
    EXPECT_TRUE(child<QLineEdit>(form, "Edit1")->text().isEmpty());
    EXPECT_TRUE(picker()->text().isEmpty());
    // Blanks around this name and the one in Edit2 are stripped on saving, while the ones typed
    // into Edit5 are stored as they are.
    retype(form, "Edit1", u"  新华公司 "_s);
    retype(form, "Edit2", u" 王五 "_s);
    retype(form, "DateTimePicker1", u"2001-05-06"_s);
    retype(form, "Edit5", u" 100万 "_s);
    retype(form, "Edit3", u"010-1234"_s);
    retype(form, "Edit4", u"010-5678"_s);
    retype(form, "Edit6", u"hr@o'neil.cn"_s);
    retype(form, "Edit7", u"北京市 东城区"_s);
    child<QPlainTextEdit>(form, "Memo1")->setPlainText(u"第一行\n第二行"_s);
    click(form, "BitBtn2");

    EXPECT_EQ(prompts.texts(), QStringList{u"保存成功！"_s});
    EXPECT_EQ(prompts.last().icon, Icon::Information);
    EXPECT_FALSE(form->isVisible());
    const Rows rows = companyRows();
    ASSERT_EQ(rows.size(), 1);
    // The first nine columns, without 版本. The apostrophe in the mail address and the line break in
    // the memo have to come through unchanged.
    EXPECT_EQ(rows.data.at(0).mid(0, 9),
              (QVariantList{u"新华公司"_s, u"王五"_s, u"2001-05-06"_s,
                            u" 100万 "_s, u"010-1234"_s, u"010-5678"_s,
                            u"hr@o'neil.cn"_s, u"北京市 东城区"_s,
                            u"第一行\n第二行"_s}));
    // The caption of the main window changes from the next login on.
    EXPECT_EQ(dm.companyName, u"总公司"_s);
}

TEST_P(CompanyForm, NullFoundingDateShowsEmptyAndStaysNull)
{
    showActive(form);
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), u"总公司"_s);
    EXPECT_TRUE(picker()->text().isEmpty());
    // Only the name is changed, so the save runs with an untouched date box, which must not turn
    // Null into some default day.
    retype(form, "Edit1", u"总公司二"_s);
    click(form, "BitBtn2");

    const Rows rows = companyRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.value(0, u"公司名称"_s).toString(), u"总公司二"_s);
    EXPECT_TRUE(rows.value(0, u"成立日期"_s).isNull());
    // The test never types a 版本, so a save that rewrote the whole row would lose it.
    EXPECT_EQ(rows.value(0, u"版本"_s).toString(), u"1.0"_s);
}

// 成立日期 typed as the operator types it, key by key, then left for the
// next box: the box keeps the date, the save stores it and the next showing
// reads it back. A cleared box stores Null.
TEST_P(CompanyForm, TypedFoundingDateIsKeptWhenLeftAndSaved)
{
    // Starts from a stored day that is in none of the cases, so the empty case has to overwrite it
    // with Null.
    db().exec(u"update [公司信息] set [成立日期]=?"_s, {u"1999-12-31"_s});
    const struct {
        const char *typed;
        const char *shown; // in the box once it is left, and at the next showing
    } cases[] = {
        {"20080520", "2008-05-20"},
        {"2008-05-20", "2008-05-20"},
        {"2008-5-20", "2008-5-20"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        prompts.clear();
        showActive(form);
        typeInto(picker(), QString::fromLatin1(c.typed));
        // Tab takes the focus away, and by then 20080520 has to stand in the box as 2008-05-20.
        QTest::keyClick(picker(), Qt::Key_Tab);
        EXPECT_FALSE(picker()->hasFocus());
        EXPECT_EQ(picker()->text(), QString::fromLatin1(c.shown)) << "when left";
        click(form, "BitBtn2");
        EXPECT_EQ(prompts.texts(), QStringList{u"保存成功！"_s});
        EXPECT_FALSE(form->isVisible());
        // The box keeps "2008-5-20" as typed, but it is stored, and shown the next time, as
        // "2008-05-20". Every case that is not empty means this same day, so one constant serves
        // them all.
        const QString stored = QString::fromLatin1(c.shown).isEmpty() ? QString() : u"2008-05-20"_s;
        EXPECT_EQ(storedFounding(), stored);
        showActive(form);
        EXPECT_EQ(picker()->text(), stored) << "shown again";
        form->done(QDialog::Rejected);
    }
}

// A text that is no calendar date is refused at the box, which keeps it, and
// nothing is written.
TEST_P(CompanyForm, FoundingDateThatIsNoDateIsRefusedAndKept)
{
    db().exec(u"update [公司信息] set [成立日期]=?"_s, {u"1999-12-31"_s});
    // Four ways to miss the calendar: a day February lacks, a thirteenth month, a day 32 in the
    // form without dashes, and a text without digits.
    for (const QString &typed : {u"2008-02-30"_s, u"2008-13-01"_s, u"20080532"_s, u"五月"_s}) {
        SCOPED_TRACE(typed.toStdString());
        prompts.clear();
        showActive(form);
        // Changed together with the bad date, so that a partial save would show in 法人姓名.
        retype(form, "Edit2", u"王五"_s);
        typeInto(picker(), typed);
        QTest::keyClick(picker(), Qt::Key_Tab);
        click(form, "BitBtn2");
        // Leaving the box and clicking save raise one message between them, not one each.
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.last().text, u"【成立日期】不是正确的日期！"_s);
        EXPECT_EQ(prompts.last().caption, u"提示"_s);
        EXPECT_EQ(prompts.last().icon, Icon::Exclamation);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(picker()->hasFocus());
        EXPECT_EQ(picker()->text(), typed);
        EXPECT_EQ(storedFounding(), u"1999-12-31"_s);
        EXPECT_TRUE(db().scalar(u"select [法人姓名] from [公司信息]"_s).isNull());
        form->done(QDialog::Rejected);
    }
}

TEST_P(CompanyForm, ShowsTheStoredRowAndCancelWritesNothing)
{
    db().exec(u"update [公司信息] set [法人姓名]=?, [成立日期]=?, [公司简介]=?"_s,
              {u"李四"_s, u"1999-12-31"_s, u"简介"_s});
    showActive(form);
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), u"李四"_s);
    EXPECT_EQ(picker()->text(), u"1999-12-31"_s);
    EXPECT_EQ(child<QPlainTextEdit>(form, "Memo1")->toPlainText(), u"简介"_s);
    // An edit that is then cancelled: BitBtn3 closes the form without a question, and the stored
    // 李四 stays.
    retype(form, "Edit2", u"赵六"_s);
    click(form, "BitBtn3");
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(db().scalar(u"select [法人姓名] from [公司信息]"_s).toString(), u"李四"_s);
}

TEST_P(CompanyForm, RefusedSaveShowsTheMessageAndKeepsTheForm)
{
    showActive(form);
    retype(form, "Edit1", u"新公司"_s);
    retype(form, "Edit2", QString(51, QLatin1Char('x')));
    EXPECT_EQ(child<QLineEdit>(form, "Edit2")->text(), QString(50, QLatin1Char('x'))) << "typing stops at the column's length";
    // A text longer than its column that got into the box is refused at the box.
    child<QLineEdit>(form, "Edit2")->setText(QString(51, QLatin1Char('x')));
    // This refusal comes from the form, not the database: the message names the box and its limit,
    // and the focus goes to it.
    click(form, "BitBtn2");
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_EQ(prompts.last().text, u"【法人姓名】的内容超过 50 个字符，不能保存！"_s);
    EXPECT_EQ(prompts.last().caption, u"提示"_s);
    EXPECT_TRUE(child<QLineEdit>(form, "Edit2")->hasFocus());
    EXPECT_TRUE(form->isVisible());

    prompts.clear();
    // The condition holds for every row, so any update of the table now fails. With a name of
    // valid length typed below, the save passes the form's check and meets the database's refusal.
    DbRefusal refusal(db(), u"公司信息"_s, u"update"_s, u"1=1"_s,
                      u"公司信息已锁定"_s);
    retype(form, "Edit2", u"王五"_s);
    click(form, "BitBtn2");
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_TRUE(prompts.last().text.startsWith(u"保存【公司信息】失败，没有保存任何内容。\n数据库信息："_s))
        << prompts.last().text.toStdString();
    EXPECT_TRUE(prompts.last().text.contains(u"公司信息已锁定"_s));
    EXPECT_EQ(prompts.last().icon, Icon::Error);
    EXPECT_TRUE(form->isVisible());
    // The typed name stays in the box while the row keeps its old one, so the operator loses
    // nothing and can save again.
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), u"新公司"_s);
    EXPECT_EQ(db().scalar(u"select [公司名称] from [公司信息]"_s).toString(), u"总公司"_s);
}

// A database that cannot give the row: the form says which read failed and
// shows empty boxes.
TEST_P(CompanyForm, AFailedReadNamesTheCompanyInformation)
{
    // Taking the table away under its name makes the reading statement itself fail, which is a
    // different case from a table without a row.
    db().execRaw(u"alter table \"公司信息\" rename to \"公司信息旧\""_s);
    showActive(form);
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_TRUE(prompts.last().text.startsWith(u"读取【公司信息】失败，窗口中的各项是空的。\n数据库信息："_s))
        << prompts.last().text.toStdString();
    EXPECT_EQ(prompts.last().icon, Icon::Error);
    EXPECT_TRUE(child<QLineEdit>(form, "Edit1")->text().isEmpty());
    form->hide();
    // Put back so that whatever runs after this finds the table under its own name.
    db().execRaw(u"alter table \"公司信息旧\" rename to \"公司信息\""_s);
}

KORVAN_ENGINES(CompanyForm);

// ---- the reminder lead days

class ReminderDays : public SettingsWindowTest {
protected:
    void prepare() override
    {
        SettingsWindowTest::prepare();
        // Distinct values, so that every edit shows its own column.
        QStringList sets;
        // The columns get 11, 22, 33 and so on up to 88, in the order of ReminderDaysColumns, so a
        // number in a failed comparison tells which column it came from.
        for (qsizetype i = 0; i < ReminderDaysColumns.size(); ++i)
            sets << u"[%1]=%2"_s.arg(ReminderDaysColumns.at(i)).arg(11 * (i + 1));
        db().exec(u"update [系统信息] set "_s + sets.join(QLatin1Char(',')));
        form = windows->as<TfrmSetTiXing>(u"TfrmSetTiXing"_s);
        ASSERT_NE(form, nullptr);
    }
    // The converted name is a temporary that lives until the call to child has returned, so its
    // pointer must not be kept any longer than that.
    QLineEdit *edit(int n) const { return child<QLineEdit>(form, u"Edit%1"_s.arg(n).toLatin1().constData()); }
    // The eight columns in the order of Edit1..Edit8.
    QVariantList stored()
    {
        QStringList columns;
        for (const QString &c : ReminderDaysColumns)
            columns << u"[%1]"_s.arg(c);
        const Rows rows = db().query(u"select %1 from [系统信息]"_s.arg(columns.join(QLatin1Char(','))));
        EXPECT_EQ(rows.size(), 1);
        QVariantList out;
        // A Null reads as 0 here, so this helper cannot tell the two apart. Without a row,
        // value(0) gives an empty list and the loop does nothing.
        for (const QVariant &v : rows.data.value(0))
            out << v.toInt();
        return out;
    }

    TfrmSetTiXing *form = nullptr;
};

TEST_P(ReminderDays, EditsShowTheirColumns)
{
    showActive(form);
    // The pairs are spelled out instead of being taken from ReminderDaysColumns, so a changed
    // order in that list would be noticed.
    const QList<std::pair<int, QString>> cases = {
        {1, u"合同试用到期"_s}, {2, u"合同到期"_s},     {3, u"生日提醒"_s},
        {4, u"证照到期"_s},     {5, u"培训计划"_s},     {6, u"保险到期"_s},
        {7, u"招聘计划提醒"_s}, {8, u"职称申报提醒"_s},
    };
    for (const auto &[n, column] : cases) {
        const QString value = db().scalar(u"select [%1] from [系统信息]"_s.arg(column)).toString();
        EXPECT_EQ(edit(n)->text(), value) << n;
    }
    form->done(QDialog::Rejected);

    // Null has to show as an empty box, not as 0.
    db().exec(u"update [系统信息] set [保险到期]=null"_s);
    showActive(form);
    EXPECT_TRUE(edit(6)->text().isEmpty());
}

TEST_P(ReminderDays, ClearingOneWritesNothing)
{
    const QVariantList before = stored();
    // The empty box moves through all eight, so each one's own check is seen to stop the save.
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        prompts.clear();
        showActive(form);
        // Every box gets a new valid value first, so only box n can be the cause of the refusal,
        // and a partial save would show as a 42.
        for (int other = 1; other <= 8; ++other)
            retype(form, u"Edit%1"_s.arg(other).toLatin1().constData(), u"42"_s);
        edit(n)->clear();
        typeText(edit(n), u" "_s);
        click(form, "BitBtn1");
        ASSERT_EQ(prompts.shown().size(), 1);
        EXPECT_EQ(prompts.last().text, u"提醒天数不能为空！"_s);
        EXPECT_EQ(prompts.last().caption, u"提示"_s);
        EXPECT_EQ(prompts.last().icon, Icon::Exclamation);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(stored(), before);
        form->done(QDialog::Rejected);
    }
}

TEST_P(ReminderDays, SavesValuesAsTyped)
{
    showActive(form);
    // 150 and 365 lie beyond the 100 at which the arrows stop; typed values are not held to that
    // limit, and 0 is accepted.
    const QStringList typed = {u"150"_s, u"0"_s,   u"1"_s,  u"100"_s,
                               u"7"_s,   u"365"_s, u"30"_s, u"0"_s};
    for (int n = 1; n <= 8; ++n)
        retype(form, u"Edit%1"_s.arg(n).toLatin1().constData(), typed.at(n - 1));
    click(form, "BitBtn1");
    EXPECT_EQ(prompts.texts(), QStringList{u"保存成功！"_s});
    EXPECT_EQ(prompts.last().icon, Icon::Information);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stored(), (QVariantList{150, 0, 1, 100, 7, 365, 30, 0}));
}

// Another workstation saves two days while the form is open; the operator
// changes one of them and another one. The save writes the two he changed
// and keeps the other workstation's day he left as shown.
TEST_P(ReminderDays, ADayAnotherWorkstationSavedMeanwhileIsKept)
{
    showActive(form);
    // A second connection plays the other workstation, so its update passes the open form by.
    std::unique_ptr<Db> other = testDb().connectAgain();
    other->exec(u"update [系统信息] set [合同到期]=45,[生日提醒]=3"_s);
    retype(form, "Edit1", u"9"_s);
    // 生日提醒 was shown as 33 and is 3 in the database by now; the operator changed it as well, so
    // his 5 wins.
    retype(form, "Edit3", u"5"_s);
    click(form, "BitBtn1");
    EXPECT_EQ(prompts.texts(), QStringList{u"保存成功！"_s});
    // 合同到期 still showed 22 but was left alone, so the other's 45 stays. Columns nobody touched
    // keep their multiples of 11.
    EXPECT_EQ(stored(), (QVariantList{9, 45, 5, 44, 55, 66, 77, 88}));

    // Shown again, the form reads what is stored; saved unchanged, it
    // writes nothing over another workstation's change.
    showActive(form);
    EXPECT_EQ(edit(2)->text(), u"45"_s);
    other->exec(u"update [系统信息] set [证照到期]=60"_s);
    // The box for 证照到期 still shows 44. The save compares with what was shown, finds no change, and
    // so does not put 44 back over 60.
    click(form, "BitBtn1");
    EXPECT_EQ(stored(), (QVariantList{9, 45, 5, 60, 55, 66, 77, 88}));
}

TEST_P(ReminderDays, DigitsOnlyAndArrowsWithinZeroToHundred)
{
    showActive(form);
    // The letters, the minus and the point are dropped while typing, which leaves 1 and 2.
    retype(form, "Edit3", u"1a-2.x"_s);
    EXPECT_EQ(edit(3)->text(), u"12"_s);

    struct Case {
        QString start;
        const char *arrow;
        QString after;
    };
    // An arrow first brings the value into 0 to 100 and then steps: 150 becomes 100, and down
    // gives 99, not 149. An empty box counts as 0, so up gives 1.
    const QList<Case> cases = {
        {u"5"_s, "up", u"6"_s},      {u"5"_s, "down", u"4"_s},
        {u"100"_s, "up", u"100"_s},  {u"0"_s, "down", u"0"_s},
        {u"150"_s, "down", u"99"_s}, {QString(), "up", u"1"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start.toStdString() + " " + c.arrow);
        retype(form, "Edit7", c.start);
        // UpDown7 is the pair of arrows beside Edit7; its two buttons are found by the names up
        // and down.
        auto *arrows = child<QWidget>(form, "UpDown7");
        child<QToolButton>(arrows, c.arrow)->click();
        EXPECT_EQ(edit(7)->text(), c.after);
    }
}

TEST_P(ReminderDays, RefusedSaveKeepsTheFormAndTheRow)
{
    const QVariantList before = stored();
    // Refuses every update of the table, so the values pass the form's check and only the write
    // fails.
    DbRefusal refusal(db(), u"系统信息"_s, u"update"_s, u"1=1"_s,
                      u"系统信息已锁定"_s);
    showActive(form);
    retype(form, "Edit1", u"9"_s);
    click(form, "BitBtn1");
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_TRUE(prompts.last().text.contains(u"系统信息已锁定"_s));
    EXPECT_EQ(prompts.last().caption, u"错误"_s);
    EXPECT_TRUE(form->isVisible());
    // The typed value must not fall back to the stored one after a failure.
    EXPECT_EQ(edit(1)->text(), u"9"_s);
    EXPECT_EQ(stored(), before);
}

KORVAN_ENGINES(ReminderDays);

} // namespace
