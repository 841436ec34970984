#include "platform/text/clock.h"
#include "platform/text/datetext.h"

#include <QLocale>

#include <clocale>

#include <gtest/gtest.h>

TEST(DateText, FormatsWhateverTheLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const QDateTime t(QDate(2008, 3, 5), QTime(7, 9, 2));
    EXPECT_EQ(DateText::date(t.date()), QStringLiteral("2008-03-05"));
    EXPECT_EQ(DateText::month(t.date()), QStringLiteral("2008-03"));
    EXPECT_EQ(DateText::stamp(t), QStringLiteral("2008-03-05 07:09:02"));
    EXPECT_EQ(DateText::minute(t), QStringLiteral("2008-03-05 07:09"));
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(before);
}

TEST(DateText, DatesAtTheEndsOfTheCalendar)
{
    const struct {
        QDate date;
        const char *text;
    } cases[] = {
        {QDate(1, 1, 1), "0001-01-01"},     {QDate(9999, 12, 31), "9999-12-31"}, {QDate(2000, 2, 29), "2000-02-29"},
        {QDate(10000, 1, 2), "10000-01-02"}, {QDate(-44, 3, 15), "-044-03-15"},   {QDate(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateText::date(c.date), QString::fromLatin1(c.text)) << c.text;
    EXPECT_TRUE(DateText::date(QDate()).isNull());
}

TEST(DateText, ParsesOnlyCalendarDates)
{
    struct Case {
        const char *text;
        bool valid;
        int y, m, d;
    };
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
        ASSERT_EQ(d.has_value(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(*d, QDate(c.y, c.m, c.d)) << c.text;
        }
    }
}

TEST(DateText, NormalisesMonths)
{
    EXPECT_EQ(DateText::normaliseMonth(QStringLiteral("2024-5")), QStringLiteral("2024-05"));
    EXPECT_EQ(DateText::normaliseMonth(QStringLiteral("2024-12")), QStringLiteral("2024-12"));
    EXPECT_FALSE(DateText::normaliseMonth(QStringLiteral("2024-13")).has_value());
    EXPECT_FALSE(DateText::normaliseMonth(QStringLiteral("2024")).has_value());
}

TEST(DateText, APeriodEndingBeforeItStartsIsAProblemNamingBoth)
{
    struct Case {
        QVariant start, end;
        bool problem;
    };
    const Case cases[] = {
        {QStringLiteral("2024-03-01"), QStringLiteral("2024-02-29"), true},
        {QStringLiteral("2024-3-1"), QDate(2024, 2, 1), true},
        {QDateTime(QDate(2024, 3, 1), QTime(8, 0)), QStringLiteral("2024-02-29 23:59:59"), true},
        {QStringLiteral("2024-03-01"), QStringLiteral("2024-03-01"), false}, // one day is a period
        {QStringLiteral("2024-03-01"), QStringLiteral("2025-03-01"), false},
        {QStringLiteral("2024-03-01"), QVariant(), false},                   // no end yet
        {QString(), QStringLiteral("2024-02-29"), false},
        {QStringLiteral("2024-03-01"), QStringLiteral("不详"), false},      // no date: its own check's part
    };
    for (const Case &c : cases) {
        const auto problem = DateText::periodProblem(QStringLiteral("生效时间"), c.start, QStringLiteral("到期时间"), c.end);
        EXPECT_EQ(problem.has_value(), c.problem) << c.start.toString().toStdString() << " " << c.end.toString().toStdString();
        if (problem)
            EXPECT_EQ(*problem, QStringLiteral("【到期时间】不能早于【生效时间】！"));
    }
}

TEST(Clock, CanBeFixed)
{
    const QDateTime fixed(QDate(2008, 3, 5), QTime(7, 9, 2));
    Clock::setFixed(fixed);
    EXPECT_EQ(Clock::now(), fixed);
    EXPECT_EQ(Clock::today(), QDate(2008, 3, 5));
    Clock::reset();
    EXPECT_NE(Clock::now(), fixed);
}
