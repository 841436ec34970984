/*
 * Checks how dates are written to and read from text, and how the clock can be pinned. Most tests
 * walk a table of inputs, where an invalid QDate or a false flag stands for a refusal, and print
 * the input next to a failure. Writing is checked first, then strict and lenient reading,
 * spreadsheet day numbers, months and the order of a period's two ends. The default locale, the C
 * locale and the fixed time outlive a single test, so the tests that change them set them back.
 */
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

#include <QLocale>

#include <clocale>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(DateText, FormatsWhateverTheLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // Month, day, hour, minute and second all have one digit, so a missing leading zero shows in
    // each expected text.
    const QDateTime t(QDate(2008, 3, 5), QTime(7, 9, 2));
    EXPECT_EQ(DateText::date(t.date()), u"2008-03-05"_s);
    EXPECT_EQ(DateText::month(t.date()), u"2008-03"_s);
    EXPECT_EQ(DateText::stamp(t), u"2008-03-05 07:09:02"_s);
    EXPECT_EQ(DateText::minute(t), u"2008-03-05 07:09"_s);
    // A failed EXPECT does not leave the test, so both locales are put back even after a mismatch.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(before);
}

TEST(DateText, DatesAtTheEndsOfTheCalendar)
{
    // Years are padded to four places but not cut: 10000 keeps five digits, and in -44 the sign
    // takes one of the four places, giving -044.
    const struct {
        QDate date;
        const char *text;
    } cases[] = {
        {QDate(1, 1, 1), "0001-01-01"},     {QDate(9999, 12, 31), "9999-12-31"}, {QDate(2000, 2, 29), "2000-02-29"},
        {QDate(10000, 1, 2), "10000-01-02"}, {QDate(-44, 3, 15), "-044-03-15"},   {QDate(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateText::date(c.date), QString::fromLatin1(c.text)) << c.text;
    // A null QString compares equal to an empty one, so the table's row for the invalid date
    // cannot tell them apart; this line does.
    EXPECT_TRUE(DateText::date(QDate()).isNull());
}

TEST(DateText, ParsesOnlyCalendarDates)
{
    struct Case {
        const char *text;
        bool valid;
        int y, m, d;
    };
    // Month and day may have one digit, but the year needs exactly four, and a day running on into
    // another digit or letter is refused. A time after a space or a T is dropped. Full-width
    // digits are refused although Unicode counts them as digits.
    const Case cases[] = {
        {"2008-03-05", true, 2008, 3, 5},     {"2008-3-5", true, 2008, 3, 5},
        {"2008-03-05 12:00:00", true, 2008, 3, 5}, {"2024-02-29", true, 2024, 2, 29},
        {"2023-02-29", false, 0, 0, 0},       {"2008-13-01", false, 0, 0, 0},
        {"2008/03/05", false, 0, 0, 0},       {"", false, 0, 0, 0},
        {"abc", false, 0, 0, 0},              {"  2008-03-05", true, 2008, 3, 5},
        {"2008-03-05T08:30", true, 2008, 3, 5}, {"2008-03-05\n", true, 2008, 3, 5},
        {"2008-03-05 x\ny", false, 0, 0, 0}, {"2008-03-051", false, 0, 0, 0},
        {"2008-03-05x", false, 0, 0, 0},      {"208-03-05", false, 0, 0, 0},
        {"20080-03-05", false, 0, 0, 0},      {"2008--05", false, 0, 0, 0},
        {"\uff12\uff10\uff10\uff18-03-05", false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const auto d = DateText::parseDate(QString::fromUtf8(c.text));
        // ASSERT rather than EXPECT, because the next lines dereference the optional, which must
        // hold a value by then.
        ASSERT_EQ(d.has_value(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(*d, QDate(c.y, c.m, c.d)) << c.text;
        }
    }
}

// The forms people type into a sheet; the storage form alone stays what
// parseDate takes.
TEST(DateText, ReadsTheDatesPeopleType)
{
    // Both separators have to be of one kind, so 1990/3-7 is refused. The closing 日 may be missing
    // after 年 and 月 but may not follow slashes. A bare 32939 is refused here, though serialDate
    // reads that number as 1990-03-07.
    const struct {
        const char *text;
        QDate date; // invalid: refused
    } cases[] = {
        {"1990/3/7", QDate(1990, 3, 7)},       {"1990-3-7", QDate(1990, 3, 7)},
        {"1990.3.7", QDate(1990, 3, 7)},       {"1990年3月7日", QDate(1990, 3, 7)},
        {"1990年03月07日", QDate(1990, 3, 7)}, {"1990年3月7", QDate(1990, 3, 7)},
        {" 1990/03/07 ", QDate(1990, 3, 7)},   {"1990/3/7 8:30", QDate(1990, 3, 7)},
        {"1990-03-07 08:30:00", QDate(1990, 3, 7)},
        {"1990/3-7", QDate()},                 {"1990.3/7", QDate()},
        {"1990年3-7", QDate()},                {"1990/2/30", QDate()},
        {"90/3/7", QDate()},                   {"1990/3/7日", QDate()},
        {"三月七日", QDate()},                 {"32939", QDate()},
        {"", QDate()},
    };
    for (const auto &c : cases) {
        const std::optional<QDate> d = DateText::parseTypedDate(QString::fromUtf8(c.text));
        EXPECT_EQ(d.value_or(QDate()), c.date) << c.text;
    }
    EXPECT_FALSE(DateText::parseDate(u"1990/3/7"_s));
    EXPECT_FALSE(DateText::parseDate(u"1990年3月7日"_s));
}

// Spreadsheet serial days: 1900-01-01 is day 1, the spreadsheets' own
// 1900-02-29 (day 60) is counted, the time of day is left out.
TEST(DateText, ReadsSerialDays)
{
    // Serials 59 and 61 are neighbouring real days, 28 February and 1 March, so from 61 on the
    // serial runs one ahead of the true count. The 1904 system starts at 0 and lies 1462 lower:
    // 32939 and 31477 are the same day. Day 0 is therefore valid only there, and 2958465 is the
    // last day accepted.
    const struct {
        double serial;
        bool date1904;
        QDate date;
    } cases[] = {
        {1, false, QDate(1900, 1, 1)},       {59, false, QDate(1900, 2, 28)},
        {61, false, QDate(1900, 3, 1)},      {32939, false, QDate(1990, 3, 7)},
        {32939.75, false, QDate(1990, 3, 7)}, {2958465, false, QDate(9999, 12, 31)},
        {0, true, QDate(1904, 1, 1)},        {31477, true, QDate(1990, 3, 7)},
        {0, false, QDate()},                 {2958466, false, QDate()},
        {-1, true, QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateText::serialDate(c.serial, c.date1904).value_or(QDate()), c.date) << c.serial;
}

TEST(DateText, NormalisesMonths)
{
    EXPECT_EQ(DateText::normaliseMonth(u"2024-5"_s), u"2024-05"_s);
    EXPECT_EQ(DateText::normaliseMonth(u"2024-12"_s), u"2024-12"_s);
    EXPECT_FALSE(DateText::normaliseMonth(u"2024-13"_s).has_value());
    EXPECT_FALSE(DateText::normaliseMonth(u"2024"_s).has_value());
}

TEST(DateText, APeriodEndingBeforeItStartsIsAProblemNamingBoth)
{
    // The ends are QVariants because a period may come as text, QDate or QDateTime, even mixed
    // within one pair.
    struct Case {
        QVariant start, end;
        bool problem;
    };
    const Case cases[] = {
        {u"2024-03-01"_s, u"2024-02-29"_s, true},
        {u"2024-3-1"_s, QDate(2024, 2, 1), true},
        {QDateTime(QDate(2024, 3, 1), QTime(8, 0)), u"2024-02-29 23:59:59"_s, true},
        {u"2024-03-01"_s, u"2024-03-01"_s, false}, // one day is a period
        {u"2024-03-01"_s, u"2025-03-01"_s, false},
        {u"2024-03-01"_s, QVariant(), false},                   // no end yet
        {QString(), u"2024-02-29"_s, false},
        {u"2024-03-01"_s, u"不详"_s, false},      // no date: its own check's part
    };
    for (const Case &c : cases) {
        const auto problem = DateText::periodProblem(u"生效时间"_s, c.start, u"到期时间"_s, c.end);
        EXPECT_EQ(problem.has_value(), c.problem) << c.start.toString().toStdString() << " " << c.end.toString().toStdString();
        if (problem) {
            // The message names the end before the start, the reverse of the argument order.
            EXPECT_EQ(*problem, u"【到期时间】不能早于【生效时间】！"_s);
        }
    }
}

TEST(Clock, CanBeFixed)
{
    const QDateTime fixed(QDate(2008, 3, 5), QTime(7, 9, 2));
    Clock::setFixed(fixed);
    EXPECT_EQ(Clock::now(), fixed);
    EXPECT_EQ(Clock::today(), QDate(2008, 3, 5));
    // Without the reset the fixed time would stay in force for whatever runs later in the same
    // process.
    Clock::reset();
    EXPECT_NE(Clock::now(), fixed);
}
