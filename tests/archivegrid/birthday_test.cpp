// The birthday lookup: the dialog TfrmIpBirdate as an operator drives it, and
// the lookups by year, month and day over employees of several scopes.
#include "archive/birthdayquery.h"
#include "archive/ipBirdateDlg.h"
#include "frame/dialogs/dialogtest.h"
#include "frame/frame_fixture.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/scriptedprompt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Holds eight employees chosen for the edges of a birthday lookup: a leap day, the last day of a
// year, a missing date, one date shared across scopes, and a department whose name merely begins
// like the operator's.
class BirthdayQueryTest : public DataModuleTest {
protected:
    void prepare() override
    {
        signInToProduction();
        // Inserted out of number order; the lists come in [编号] order.
        const char *const people[][4] = {
            {"1004", "赵六", "1990-12-31", "总公司\\生产部"},
            {"1002", "李四", "1980-02-29", "总公司\\生产部\\一车间"},
            {"1001", "张三", "1980-05-01", "总公司\\生产部"},
            {"1003", "王五", "1979-05-20", "总公司\\生产部\\一车间"},
            {"1005", "孙七", nullptr, "总公司\\生产部"},
            {"1006", "周八", "1980-05-01", "总公司\\销售部"},
            {"1007", "吴九", "1985-03-15", "总公司\\生产部"},
            {"1008", "郑十", "1980-03-03", "总公司\\生产部二"},
        };
        // A missing date is bound as a null value and not as an empty text, so 1005 has no birth
        // date at all.
        for (const auto &p : people)
            db().exec(u"insert into [人事档案] ([编号],[姓名],[出生日期],[所属部门]) values (?,?,?,?)"_s,
                      {utf8(p[0]), utf8(p[1]), p[2] ? QVariant(utf8(p[2])) : QVariant(), utf8(p[3])});
        windows = std::make_unique<WindowRegistry>(dm);
        registerBirthdayQuery(*windows);
        // The dialog comes from the registry and is fetched by name, so the pointer is for use
        // only until TearDown() drops the registry.
        dialog = windows->as<TfrmIpBirdate>(u"TfrmIpBirdate"_s);
    }
    void TearDown() override
    {
        windows.reset();
        DataModuleTest::TearDown();
    }

    QComboBox *box(const char *name) const { return child<QComboBox>(dialog, name); }
    void type(const QString &y, const QString &m, const QString &d)
    {
        // Setting the edit text accepts words that are not in the drop-down list, which lets the
        // tests enter wrong or empty values as an operator could type them.
        box("ComboBox1")->setEditText(y);
        box("ComboBox2")->setEditText(m);
        box("ComboBox3")->setEditText(d);
    }
    // Shows the dialog modally and runs `act` in it; whether it stayed open.
    bool execWith(const std::function<void()> &act, int *result = nullptr)
    {
        bool stillOpen = false;
        // The action has to be registered before exec(), which blocks until the dialog ends. The
        // return value tells whether the action itself closed the dialog.
        whenShown(dialog, act, &stillOpen);
        const int r = dialog->exec();
        if (result)
            *result = r;
        return stillOpen;
    }
    // The employee numbers a statement lists, in its order.
    QStringList listed(const ArchiveQuery::Statement &st)
    {
        const Rows rows = db().query(st.sql, st.binds);
        QStringList out;
        for (qsizetype r = 0; r < rows.size(); ++r)
            out << rows.value(r, u"编号"_s).toString();
        return out;
    }
    QStringList lookup(BirthdayQuery::Kind kind, const QString &y, const QString &m, const QString &d)
    {
        // The scope is read from the signed-in operator at each call, so a test can change it
        // between lookups. A refused input is recorded as a failure and gives an empty list.
        const auto st = BirthdayQuery::statement(dm.op.depRight, kind, y, m, d);
        EXPECT_TRUE(st.has_value()) << (y + QLatin1Char('|') + m + QLatin1Char('|') + d).toStdString();
        return st ? listed(*st) : QStringList{};
    }

    TempProgramFolder folder;
    ScriptedPrompt script;
    std::unique_ptr<WindowRegistry> windows;
    TfrmIpBirdate *dialog = nullptr;
};
KORVAN_ENGINES(BirthdayQueryTest);

TEST_P(BirthdayQueryTest, TheDialogAsRegistered)
{
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), u"TfrmIpBirdate"_s);
    EXPECT_EQ(dialog->windowTitle(), u"生日查询_输入日期"_s);
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The years run downwards from 2010 to 1930, both included: 2010 - 1930 + 1 = 81.
    ASSERT_EQ(box("ComboBox1")->count(), 81);
    EXPECT_EQ(box("ComboBox1")->itemText(0), u"2010"_s);
    EXPECT_EQ(box("ComboBox1")->itemText(1), u"2009"_s);
    EXPECT_EQ(box("ComboBox1")->itemText(80), u"1930"_s);
    ASSERT_EQ(box("ComboBox2")->count(), 12);
    EXPECT_EQ(box("ComboBox2")->itemText(0), u"01"_s);
    EXPECT_EQ(box("ComboBox2")->itemText(11), u"12"_s);
    ASSERT_EQ(box("ComboBox3")->count(), 31);
    EXPECT_EQ(box("ComboBox3")->itemText(0), u"01"_s);
    EXPECT_EQ(box("ComboBox3")->itemText(30), u"31"_s);
    for (const char *name : {"ComboBox1", "ComboBox2", "ComboBox3"}) {
        EXPECT_TRUE(box(name)->isEditable()) << name;
        EXPECT_TRUE(box(name)->font().bold()) << name;
        EXPECT_EQ(box(name)->palette().color(QPalette::Text), QColor(Qt::blue)) << name;
    }
    QStringList labels;
    for (const QLabel *label : dialog->findChildren<QLabel *>()) {
        labels << label->text();
        EXPECT_TRUE(label->font().bold()) << label->text().toStdString();
    }
    EXPECT_EQ(labels, (QStringList{utf8("年"), utf8("月"), utf8("日")}));
    const char *const buttons[][2] = {{"BitBtn1", "按年查询"}, {"BitBtn3", "按月查询"}, {"BitBtn4", "按日查询"}, {"BitBtn2", "取消"}};
    int left = -1;
    // Button positions and the focus are meaningful only once the dialog has been laid out and
    // made active.
    showActive(dialog);
    for (const auto &b : buttons) {
        QPushButton *button = child<QPushButton>(dialog, b[0]);
        EXPECT_EQ(button->text(), utf8(b[1]));
        // Each button must start further right than the one before. The first is compared with -1,
        // so a button at x = 0 still passes.
        EXPECT_GT(button->x(), left) << b[0];
        left = button->x();
    }
    // Equal minimum and maximum sizes mean the operator cannot resize the dialog.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(dialog->focusWidget(), box("ComboBox1"));
    dialog->hide();
}

TEST_P(BirthdayQueryTest, RefusalsLeaveTheDialogOpenOnTheBoxConcerned)
{
    // The rows also fix the order of the checks. For the day query both boxes are tested for being
    // empty before the month is tested for its range: month 13 with no day asks for the day first.
    // The year has one message for empty and wrong input, month and day have two.
    const struct {
        const char *button, *year, *month, *day, *message, *focus;
        bool selected;
    } cases[] = {
        {"BitBtn1", "", "05", "01", "请选择年！", "ComboBox1", false},
        {"BitBtn1", "  ", "05", "01", "请选择年！", "ComboBox1", false},
        {"BitBtn1", "1980 or 1=1", "05", "01", "请选择年！", "ComboBox1", false},
        {"BitBtn1", "abc", "", "", "请选择年！", "ComboBox1", false},
        {"BitBtn1", "19.5", "", "", "请选择年！", "ComboBox1", false},
        {"BitBtn3", "1980", "", "01", "请选择月！", "ComboBox2", false},
        {"BitBtn3", "1980", "13", "01", "月份错误！", "ComboBox2", true},
        {"BitBtn3", "1980", "0", "01", "月份错误！", "ComboBox2", true},
        {"BitBtn3", "1980", "00", "01", "月份错误！", "ComboBox2", true},
        {"BitBtn3", "1980", "5 or 1=1", "01", "月份错误！", "ComboBox2", true},
        {"BitBtn4", "", "", "01", "请选择月！", "ComboBox2", false},
        {"BitBtn4", "", "", "", "请选择月！", "ComboBox2", false},
        {"BitBtn4", "", "05", "", "请选择日！", "ComboBox3", false},
        {"BitBtn4", "", "13", "", "请选择日！", "ComboBox3", false},
        {"BitBtn4", "", "13", "01", "月份错误！", "ComboBox2", true},
        {"BitBtn4", "", "0", "01", "月份错误！", "ComboBox2", true},
        {"BitBtn4", "", "05", "0", "日错误！", "ComboBox3", true},
        {"BitBtn4", "", "05", "32", "日错误！", "ComboBox3", true},
        {"BitBtn4", "", "05", "1;drop", "日错误！", "ComboBox3", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " [" + c.year + "|" + c.month + "|" + c.day + "]");
        script.clear();
        type(utf8(c.year), utf8(c.month), utf8(c.day));
        // A marker no button would set, so that a refused click can be seen to leave the previous
        // kind alone.
        dialog->birthQueryKind = u"上次"_s;
        QWidget *focused = nullptr;
        QString selected;
        // Focus and selection are read inside the callback, while the dialog is still open on the
        // refused input.
        const bool stillOpen = execWith([&] {
            child<QPushButton>(dialog, c.button)->click();
            focused = dialog->focusWidget();
            selected = box(c.focus)->lineEdit()->selectedText();
        });
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(dialog->birthQueryKind, u"上次"_s);
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, utf8(c.message));
        EXPECT_EQ(script.last().caption, u"提示"_s);
        EXPECT_EQ(script.last().icon, Prompt::Icon::Information);
        EXPECT_EQ(focused, box(c.focus));
        // A wrong value is selected so that typing replaces it. Where the flag is false, the
        // selection is simply not checked.
        if (c.selected) {
            EXPECT_EQ(selected, box(c.focus)->currentText());
        }
        // The texts stay as typed.
        EXPECT_EQ(box("ComboBox1")->currentText(), utf8(c.year));
    }
}

TEST_P(BirthdayQueryTest, EachQueryButtonClosesWithItsKindAndTheBoxesKeepTheirTexts)
{
    // Boxes that a query does not use may hold anything: xx as the day of a month query, year as
    // the year of a day query. 30 February passes, since the day is within 1 to 31, and finds
    // nobody.
    const struct {
        const char *button, *year, *month, *day, *kind;
        QStringList found;
    } cases[] = {
        {"BitBtn1", "1980", "", "", "年", {u"1001"_s, u"1002"_s}},
        {"BitBtn3", "", "05", "xx", "月", {u"1001"_s, u"1003"_s}},
        {"BitBtn4", "year", "05", "01", "日", {u"1001"_s}},
        {"BitBtn4", "", "02", "30", "日", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        script.clear();
        type(utf8(c.year), utf8(c.month), utf8(c.day));
        // Starts at a value that is neither Accepted nor Rejected, so the check cannot pass on a
        // result that was never set.
        int result = -1;
        EXPECT_FALSE(execWith([&] { child<QPushButton>(dialog, c.button)->click(); }, &result));
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_TRUE(script.shown().isEmpty());
        EXPECT_EQ(dialog->birthQueryKind, utf8(c.kind));
        // The statement is built after the dialog has closed, from the kind it stored and the
        // texts its boxes still hold.
        const auto st = dialog->query(dm.op.depRight);
        ASSERT_TRUE(st.has_value());
        EXPECT_EQ(listed(*st), c.found);

        // Shown again: the texts are still there and the year box has the focus.
        QWidget *focused = nullptr;
        // The click had left the focus elsewhere, so this shows that opening the dialog again puts
        // it back on the year box.
        execWith([&] { focused = dialog->focusWidget(); });
        EXPECT_EQ(focused, box("ComboBox1"));
        EXPECT_EQ(box("ComboBox1")->currentText(), utf8(c.year));
        EXPECT_EQ(box("ComboBox2")->currentText(), utf8(c.month));
        EXPECT_EQ(box("ComboBox3")->currentText(), utf8(c.day));
    }
}

TEST_P(BirthdayQueryTest, CancelAndEscapeGiveCancelAndNoQuery)
{
    const std::function<void()> ways[] = {
        [&] { child<QPushButton>(dialog, "BitBtn2")->click(); },
        [&] { QTest::keyClick(box("ComboBox1"), Qt::Key_Escape); },
    };
    for (const auto &way : ways) {
        // All three boxes are valid and the kind is 年, so a query would be possible; that none
        // comes back is due to the cancelling alone.
        type(u"1980"_s, u"05"_s, u"01"_s);
        dialog->birthQueryKind = u"年"_s;
        int result = -1;
        EXPECT_FALSE(execWith(way, &result));
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(dialog->birthQueryKind, u"取消"_s);
        EXPECT_FALSE(dialog->query(dm.op.depRight).has_value());
        EXPECT_TRUE(script.shown().isEmpty());
    }
}

TEST_P(BirthdayQueryTest, LookupsFindTheScopesBirthdaysInNumberOrder)
{
    using K = BirthdayQuery::Kind;
    // Numbers count by value: 5 and 05 give the same month, and blanks around the year are
    // ignored. A day lookup ignores the year, so 1979 with 05 and 01 still finds 1001, born in
    // 1980. 1008, born in March 1980, is missing from both the year and the month results because
    // of the scope.
    const struct {
        K kind;
        const char *year, *month, *day;
        QStringList found;
    } cases[] = {
        {K::Year, "1980", "", "", {u"1001"_s, u"1002"_s}},
        {K::Year, " 1980 ", "", "", {u"1001"_s, u"1002"_s}},
        {K::Year, "1979", "", "", {u"1003"_s}},
        {K::Year, "2000", "", "", {}},
        {K::Month, "", "05", "", {u"1001"_s, u"1003"_s}},
        {K::Month, "", "5", "", {u"1001"_s, u"1003"_s}},
        {K::Month, "", "03", "", {u"1007"_s}},
        {K::Month, "", "3", "", {u"1007"_s}},
        {K::Month, "", "12", "", {u"1004"_s}},
        {K::Day, "", "05", "01", {u"1001"_s}},
        {K::Day, "", "5", "1", {u"1001"_s}},
        {K::Day, "1979", "05", "01", {u"1001"_s}},
        {K::Day, "", "02", "29", {u"1002"_s}},
        {K::Day, "", "02", "30", {}},
        {K::Day, "", "12", "31", {u"1004"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.year) + "|" + c.month + "|" + c.day);
        EXPECT_EQ(lookup(c.kind, utf8(c.year), utf8(c.month), utf8(c.day)), c.found);
    }
}

TEST_P(BirthdayQueryTest, NoBirthDateAndOutsideTheScopeAreNeverFound)
{
    QStringList everyMonth;
    // Each birth date lies in exactly one month, so the twelve results together name every
    // findable employee once, and a duplicate would show.
    for (int m = 1; m <= 12; ++m)
        everyMonth << lookup(BirthdayQuery::Kind::Month, {}, QString::number(m), {});
    // The numbers arrive month by month, as 1002, 1007, 1001, 1003, 1004, and need sorting before
    // the comparison.
    everyMonth.sort();
    // 1005 has no birth date; 1006 (销售部) and 1008 (生产部二) are outside.
    EXPECT_EQ(everyMonth, (QStringList{utf8("1001"), utf8("1002"), utf8("1003"), utf8("1004"), utf8("1007")}));

    // The same year now finds 1006 and neither 1001 nor 1002, so the result follows the scope and
    // not only the date.
    dm.op.depRight = u"总公司\\销售部"_s;
    EXPECT_EQ(lookup(BirthdayQuery::Kind::Year, u"1980"_s, {}, {}), QStringList{utf8("1006")});
    dm.op.depRight = u"无"_s;
    EXPECT_EQ(lookup(BirthdayQuery::Kind::Year, u"1980"_s, {}, {}), QStringList{});
}

TEST_P(BirthdayQueryTest, TheNumbersAreBoundAndOtherTextRunsNothing)
{
    using K = BirthdayQuery::Kind;
    const auto byDay = BirthdayQuery::statement(dm.op.depRight, K::Day, {}, u"03"_s, u"09"_s);
    ASSERT_TRUE(byDay.has_value());
    EXPECT_TRUE(byDay->sql.endsWith(u" and month([出生日期])=? and day([出生日期])=? order by [编号]"_s))
        << byDay->sql.toStdString();
    // The texts 03 and 09 arrive as the integers 3 and 9. These are the only bound values, so the
    // scope condition in the middle of the statement adds none of its own.
    EXPECT_EQ(byDay->binds, (QVariantList{3, 9}));
    const auto byYear = BirthdayQuery::statement(dm.op.depRight, K::Year, u"1980"_s, {}, {});
    ASSERT_TRUE(byYear.has_value());
    EXPECT_TRUE(byYear->sql.startsWith(u"select * from [人事档案] where "_s));
    EXPECT_TRUE(byYear->sql.endsWith(u" and year([出生日期])=? order by [编号]"_s)) << byYear->sql.toStdString();
    EXPECT_EQ(byYear->binds, QVariantList{1980});

    // Covers trailing SQL text, a minus sign, a stray quote, values out of range and a missing
    // month. 99999999999 does not fit a 32-bit integer, so it must be refused and not wrapped to
    // some other year.
    const struct {
        K kind;
        const char *year, *month, *day;
    } refused[] = {
        {K::Year, "1980 or 1=1", "", ""}, {K::Year, "abc", "", ""},        {K::Year, "-1980", "", ""},
        {K::Year, "99999999999", "", ""}, {K::Month, "", "5'", ""},        {K::Month, "", "13", ""},
        {K::Day, "", "05", "1 or 1=1"},   {K::Day, "", "02", "32"},       {K::Day, "", "", "01"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(std::string(c.year) + "|" + c.month + "|" + c.day);
        // The two results read in opposite ways: check() holds a value when the input is refused,
        // statement() holds one when it is accepted. They must agree on every row.
        EXPECT_TRUE(BirthdayQuery::check(c.kind, utf8(c.year), utf8(c.month), utf8(c.day)).has_value());
        EXPECT_FALSE(BirthdayQuery::statement(dm.op.depRight, c.kind, utf8(c.year), utf8(c.month), utf8(c.day)).has_value());
    }
}

TEST_P(BirthdayQueryTest, KindTexts)
{
    using K = BirthdayQuery::Kind;
    // Kind and text must convert both ways without loss, because the dialog stores its choice as
    // text.
    for (const K kind : {K::Year, K::Month, K::Day})
        EXPECT_EQ(BirthdayQuery::kindOf(BirthdayQuery::kindText(kind)), kind);
    // The dialog stores 取消 after a cancel, so this text must not turn into a kind of query;
    // neither must an empty one.
    EXPECT_FALSE(BirthdayQuery::kindOf(u"取消"_s).has_value());
    EXPECT_FALSE(BirthdayQuery::kindOf(QString()).has_value());
}

} // namespace
