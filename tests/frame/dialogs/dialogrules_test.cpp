// The dialogs' checks as plain functions, without windows.
#include "frame/deppath.h"
#include "frame/dialogs/dialogrules.h"
#include "frame/dialogs/keyfilters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the dialogs' rules by passing them the texts of the boxes and comparing the verdict. Each
// check gives the first failing step in a fixed order, and message() turns that step into the text
// shown, empty for Ok. The order matters as much as the verdicts, so several cases hold two faults
// at once and expect the earlier one. The date rules also take today's date as an argument; this
// fixed day keeps the two-digit year cases from changing as time passes.
const QDate kToday(2025, 6, 15);

TEST(DepartmentFields, NameThenHeadcountMustBeFilled)
{
    using DepartmentFields::Verdict;
    // With both boxes empty the name is reported, because it is checked first.
    EXPECT_EQ(DepartmentFields::check(QString(), QString()), Verdict::NoName);
    EXPECT_EQ(DepartmentFields::check(QString(), u"5"_s), Verdict::NoName);
    EXPECT_EQ(DepartmentFields::check(u"生产部"_s, QString()), Verdict::NoHeadcount);
    EXPECT_EQ(DepartmentFields::check(u"生产部"_s, u"0"_s), Verdict::Ok);
    // Only an empty text is refused; the caller trims.
    EXPECT_EQ(DepartmentFields::check(u"  "_s, u"3"_s), Verdict::Ok);

    EXPECT_EQ(DepartmentFields::message(Verdict::NoName), u"部门名称必须填写！"_s);
    EXPECT_EQ(DepartmentFields::message(Verdict::NoHeadcount), u"编制人数必须填写！没有填０"_s);
    EXPECT_TRUE(DepartmentFields::message(Verdict::Ok).isEmpty());
}

TEST(DepartmentFields, ANameHoldingThePathSeparatorIsRefusedBeforeTheHeadcount)
{
    using DepartmentFields::Verdict;
    const struct {
        const char *name;
        const char *headcount;
        Verdict verdict;
    } cases[] = {
        {"销售部\\一组", "0", Verdict::SeparatorInName},
        // The name's box comes first: its refusal before the empty headcount.
        {"销售部\\一组", "", Verdict::SeparatorInName},
        {"\\", "3", Verdict::SeparatorInName},
        {"一组\\", "3", Verdict::SeparatorInName},
        {" \\销售部", "3", Verdict::SeparatorInName},
        // Other marks are no separator.
        {"销售部/一组", "0", Verdict::Ok},
        {"销售部-一组", "0", Verdict::Ok},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DepartmentFields::check(QString::fromUtf8(c.name), QString::fromUtf8(c.headcount)), c.verdict);
    }
    // message() gets the verdict but not the name, so the two texts can agree only as long as the
    // refusal does not quote the name.
    EXPECT_EQ(DepartmentFields::message(Verdict::SeparatorInName), departmentNameRefusal(u"销售部\\一组"_s));
    // Guards the comparison above, which two empty texts would also pass.
    EXPECT_FALSE(DepartmentFields::message(Verdict::SeparatorInName).isEmpty());
}

// One date entry as typed, with the expected outcome. A refused entry expects the null QDate, so
// check() must not hand out a date together with an error.
struct DateCase {
    const char *year;
    const char *month;
    const char *day;
    DateEntry::Step step;
    QDate date;
};

TEST(DateEntry, TheStepsInTheirOrder)
{
    using DateEntry::Step;
    // A missing part is found before a range error: an empty year with month 13 and day 40 gives
    // NoYear. The day range is 1 to 31 whatever the month, so 32 is BadDay, while February 31
    // passes the range and fails at the calendar as BadDate. 1900 has no February 29, being
    // divisible by 100 but not by 400; 2000 has one. The count of typed digits matters too: 24
    // becomes 2024, but 024 stays the year 24. A number too large for a 32-bit int fails at its
    // own part, the year as BadDate.
    const DateCase cases[] = {
        {"2024", "02", "29", Step::Ok, QDate(2024, 2, 29)},
        {"2023", "02", "29", Step::BadDate, {}},
        {"2023", "04", "31", Step::BadDate, {}},
        {"1900", "02", "29", Step::BadDate, {}},
        {"2000", "02", "29", Step::Ok, QDate(2000, 2, 29)},
        {"2023", "13", "01", Step::BadMonth, {}},
        {"2023", "0", "01", Step::BadMonth, {}},
        {"2023", "00", "01", Step::BadMonth, {}},
        {"2023", "01", "32", Step::BadDay, {}},
        {"2023", "01", "0", Step::BadDay, {}},
        {"", "", "1", Step::NoYear, {}},
        {"", "13", "40", Step::NoYear, {}},
        {"2023", "", "1", Step::NoMonth, {}},
        {"2023", "5", "", Step::NoDay, {}},
        {"  ", "5", "1", Step::NoYear, {}},
        // Month before day: both wrong shows the month.
        {"2023", "13", "32", Step::BadMonth, {}},
        // The day range comes before the calendar.
        {"2023", "02", "31", Step::BadDate, {}},
        // One or two digits, leading zeros, blanks around.
        {"2008", "7", "5", Step::Ok, QDate(2008, 7, 5)},
        {"2008", "07", "05", Step::Ok, QDate(2008, 7, 5)},
        {"2008", "007", "005", Step::Ok, QDate(2008, 7, 5)},
        {" 2008 ", " 7", "5 ", Step::Ok, QDate(2008, 7, 5)},
        {"2024", "04", "30", Step::Ok, QDate(2024, 4, 30)},
        {"2023", "09", "31", Step::BadDate, {}},
        {"2023", "11", "31", Step::BadDate, {}},
        {"2023", "06", "31", Step::BadDate, {}},
        // No range applies to the year, beyond what a date can hold.
        {"1850", "01", "01", Step::Ok, QDate(1850, 1, 1)},
        {"9999", "12", "31", Step::Ok, QDate(9999, 12, 31)},
        {"10000", "01", "01", Step::BadDate, {}},
        {"0000", "01", "01", Step::BadDate, {}},
        {"99999999999", "01", "01", Step::BadDate, {}},
        {"2023", "99999999999", "01", Step::BadMonth, {}},
        {"2023", "01", "99999999999", Step::BadDay, {}},
        // Two-digit years around 2025: 1975 to 2074.
        {"24", "02", "29", Step::Ok, QDate(2024, 2, 29)},
        {"7", "1", "1", Step::Ok, QDate(2007, 1, 1)},
        {"75", "1", "1", Step::Ok, QDate(1975, 1, 1)},
        {"74", "1", "1", Step::Ok, QDate(2074, 1, 1)},
        {"00", "02", "29", Step::Ok, QDate(2000, 2, 29)},
        {"024", "1", "1", Step::Ok, QDate(24, 1, 1)},
    };
    for (const DateCase &c : cases) {
        // The leading std::string makes the plus signs join text, which two char pointers could
        // not do.
        SCOPED_TRACE(std::string(c.year) + "-" + c.month + "-" + c.day);
        const DateEntry::Verdict v = DateEntry::check(QString::fromUtf8(c.year), QString::fromUtf8(c.month),
                                                      QString::fromUtf8(c.day), kToday);
        EXPECT_EQ(v.step, c.step);
        EXPECT_EQ(v.date, c.date);
    }
}

TEST(DateEntry, MessagesAndIcons)
{
    using DateEntry::Step;
    // Of the six refusals only the impossible calendar date has the Exclamation icon; the others
    // use Information.
    const struct {
        Step step;
        const char *text;
        Prompt::Icon icon;
    } expected[] = {
        {Step::NoYear, "请选择年！", Prompt::Icon::Information},
        {Step::NoMonth, "请选择月！", Prompt::Icon::Information},
        {Step::NoDay, "请选择日！", Prompt::Icon::Information},
        {Step::BadMonth, "月份错误！", Prompt::Icon::Information},
        {Step::BadDay, "日错误！", Prompt::Icon::Information},
        {Step::BadDate, "非法日期，请重新输入！", Prompt::Icon::Exclamation},
    };
    for (const auto &e : expected) {
        EXPECT_EQ(DateEntry::message(e.step), QString::fromUtf8(e.text));
        EXPECT_EQ(DateEntry::icon(e.step), e.icon) << e.text;
    }
    EXPECT_TRUE(DateEntry::message(Step::Ok).isEmpty());
}

TEST(DateEntry, TwoDigitYearsFollowTheFiftyYearWindow)
{
    // The arguments are the number, the count of digits typed and today. The window starts fifty
    // years before today and spans a hundred: for 2000 it is 1950 to 2049, so 49 gives 2049 and 50
    // gives 1950.
    EXPECT_EQ(DateEntry::completeYear(49, 2, QDate(2000, 1, 1)), 2049);
    EXPECT_EQ(DateEntry::completeYear(50, 2, QDate(2000, 1, 1)), 1950);
    // For 2060 the window is 2010 to 2109, so 99 stays in 2099, 9 moves on to 2109 and 10 falls on
    // the first year, 2010.
    EXPECT_EQ(DateEntry::completeYear(99, 2, QDate(2060, 1, 1)), 2099);
    EXPECT_EQ(DateEntry::completeYear(9, 2, QDate(2060, 1, 1)), 2109);
    EXPECT_EQ(DateEntry::completeYear(10, 2, QDate(2060, 1, 1)), 2010);
    // Only one or two digits are completed; with three, the number is the year itself.
    EXPECT_EQ(DateEntry::completeYear(99, 3, QDate(2060, 1, 1)), 99);
}

TEST(NumberFormat, WidthMustLeaveRoomForTheCounter)
{
    using NumberFormat::Step;
    // The width must hold prefix, suffix and at least one digit. A and Z need 1 + 1 + 1 = 3, so 3
    // passes and 2 fails; AB and CD need 5, so 4 fails. Without either, width 1 is enough and 0 is
    // too small. A blank text counts as missing, and a missing width is reported before a missing
    // counter.
    const struct {
        const char *width;
        const char *prefix;
        const char *suffix;
        const char *counter;
        Step step;
    } cases[] = {
        {"6", "A", "Z", "1", Step::Ok},
        {"3", "A", "Z", "1", Step::Ok},
        {"2", "A", "Z", "1", Step::WidthTooSmall},
        {"3", "", "", "1", Step::Ok},
        {"1", "", "", "0", Step::Ok},
        {"0", "", "", "0", Step::WidthTooSmall},
        {"", "A", "Z", "1", Step::NoWidth},
        {"  ", "", "", "", Step::NoWidth},
        {"6", "A", "Z", "", Step::NoCounter},
        {"6", "A", "Z", " ", Step::NoCounter},
        {"", "", "", "", Step::NoWidth},
        {"99999999999", "", "", "1", Step::WidthNotNumber},
        {"6", "", "", "99999999999", Step::CounterNotNumber},
        {"4", "AB", "CD", "1", Step::WidthTooSmall},
        {"5", "AB", "CD", "1", Step::Ok},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.width) + "/" + c.prefix + "/" + c.suffix + "/" + c.counter);
        EXPECT_EQ(NumberFormat::check(QString::fromUtf8(c.width), QString::fromUtf8(c.prefix),
                                      QString::fromUtf8(c.suffix), QString::fromUtf8(c.counter))
                      .step,
                  c.step);
    }
}

TEST(NumberFormat, TheCheckedValuesAreTrimmedAndNumbers)
{
    const NumberFormat::Verdict v =
        NumberFormat::check(u" 6 "_s, u" A"_s, u"Z "_s, u"0012"_s);
    // The other members are compared only after an Ok, so a refusal stops the test here.
    ASSERT_EQ(v.step, NumberFormat::Step::Ok);
    EXPECT_EQ(v.width, 6);
    EXPECT_EQ(v.prefix, u"A"_s);
    EXPECT_EQ(v.suffix, u"Z"_s);
    // The counter is returned as a number, so the leading zeros of 0012 are gone; padding has to
    // come from the width.
    EXPECT_EQ(v.counter, 12);
}

TEST(NumberFormat, MessagesAndTheExample)
{
    using NumberFormat::Step;
    EXPECT_EQ(NumberFormat::message(Step::NoWidth), u"输入编号宽度！"_s);
    EXPECT_EQ(NumberFormat::message(Step::NoCounter), u"输入编号数值！"_s);
    EXPECT_EQ(NumberFormat::message(Step::WidthTooSmall), u"编号宽度太小！"_s);
    EXPECT_EQ(NumberFormat::message(Step::WidthNotNumber), u"编号宽度必须是整数！"_s);
    EXPECT_EQ(NumberFormat::message(Step::CounterNotNumber), u"编号数值必须是整数！"_s);
    EXPECT_TRUE(NumberFormat::message(Step::Ok).isEmpty());
    // The example follows the width rule: 6 less one character each for A and Z leaves four
    // digits, so counter 1 reads 0001.
    EXPECT_EQ(NumberFormat::exampleText(),
              u"如果编号宽度为６位，前置字符为“A”，后置字符为“Z”\n则员工编号为【A0001Z】"_s);
}

TEST(KeyFilters, DigitsAndLetters)
{
    // Empty text passes both filters, so a box can be cleared while typing; refusing an empty
    // field is left to the checks on saving.
    EXPECT_TRUE(isDigitsOnly(QString()));
    EXPECT_TRUE(isDigitsOnly(u"0123456789"_s));
    EXPECT_FALSE(isDigitsOnly(u"12a"_s));
    EXPECT_FALSE(isDigitsOnly(u"-1"_s));
    EXPECT_FALSE(isDigitsOnly(u" 1"_s));
    // QChar::isDigit() would accept these, and QChar::isLetter() would accept 中 and Ａ below. The
    // filters must therefore compare with the ASCII ranges.
    EXPECT_FALSE(isDigitsOnly(u"１２"_s)); // full-width digits
    EXPECT_TRUE(isLettersOnly(QString()));
    EXPECT_TRUE(isLettersOnly(u"AZaz"_s));
    EXPECT_FALSE(isLettersOnly(u"A1"_s));
    EXPECT_FALSE(isLettersOnly(u"中"_s));
    EXPECT_FALSE(isLettersOnly(u"Ａ"_s)); // full-width letter
    EXPECT_FALSE(isLettersOnly(u"A-Z"_s));
}

} // namespace
