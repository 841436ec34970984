/*
 * Pins down the arithmetic of Currency, which counts ten-thousandths in a 64-bit integer, and of
 * roundCurr, which rounds such an amount to n decimal places. Parsing, fromDouble, printing and
 * roundCurr take halves away from zero, while fromDoubleHalfEven takes them to the even neighbour.
 * Large amounts check that rounding near the ends of the range does not wrap.
 */
#include "frame/currency.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

TEST(RoundCurr, HalvesAwayFromZero)
{
    struct Case {
        const char *value;
        int n;
        const char *expected;
    };
    const Case cases[] = {
        {"2.345", 2, "2.35"},  {"-2.345", 2, "-2.35"}, {"2.344", 2, "2.34"}, {"1.005", 2, "1.01"},
        {"-0.004", 2, "0"},    {"12.5", 0, "13"},      {"-12.5", 0, "-13"},  {"12.4999", 0, "12"},
        {"0.5", 0, "1"},       {"-0.5", 0, "-1"},      {"7", 2, "7"},        {"1.2345", 4, "1.2345"},
    };
    for (const Case &c : cases) {
        bool ok = false;
        // Values come as text because the double nearest to 1.005 lies just below it and would
        // hide the half from roundCurr.
        const Currency v = Currency::fromString(QString::fromLatin1(c.value), &ok);
        ASSERT_TRUE(ok) << c.value;
        const Currency expected = Currency::fromString(QString::fromLatin1(c.expected));
        EXPECT_EQ(roundCurr(v, c.n), expected) << c.value << " to " << c.n;
    }
}

TEST(Currency, ParsesAndPrintsExactly)
{
    // Starting from true, the check below fails unless fromString itself clears the flag.
    bool ok = true;
    Currency::fromString(u"12a"_s, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Currency::fromString(u"-0.00005"_s).units(), -1);
    EXPECT_EQ(Currency::fromString(u".5"_s).units(), 5000);
    EXPECT_EQ(Currency::fromDouble(1.005).units(), 10050);
    EXPECT_EQ(Currency::fromString(u"1234.5"_s).toString(2), u"1234.50"_s);
    EXPECT_EQ(Currency::fromString(u"-2.345"_s).toString(2), u"-2.35"_s);
    EXPECT_EQ(Currency::fromString(u"-0.004"_s).toString(2), u"0.00"_s);
    EXPECT_EQ(Currency::fromString(u"3"_s).toString(0), u"3"_s);
}

TEST(Currency, FromADoubleHalvesGoToTheEvenPlace)
{
    // Of the halves, 2.5 goes down to 2 and 3.5 up to 4. 5.00499989 is 50049.9989 units, no half,
    // so it goes to the nearest, 50050.
    struct Case {
        double value;
        std::int64_t units;
    };
    // Values whose ten-thousandths are exact halves, and values near them.
    const Case cases[] = {{0.5 / 10000, 0},   {2.5 / 10000, 2},       {3.5 / 10000, 4},         {-2.5 / 10000, -2},
                          {1.0625, 10625},    {2.000049999, 20000},   {5.00499989, 50050},      {-5.00499989, -50050},
                          {0.0, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(Currency::fromDoubleHalfEven(c.value).units(), c.units) << c.value;
    EXPECT_EQ(Currency::fromDouble(2.5 / 10000).units(), 3) << "away from zero";
}

TEST(RoundCurr, LargeAmountsAreRoundedWithoutWrapping)
{
    struct Case {
        std::int64_t units;
        int n;
        std::int64_t expected;
    };
    // Two places mean steps of 100 units, so an ending of 37 drops to 00 and 50 goes on to the
    // next hundred. With n = 0 the step is 10000, and the minimum ends in 5808, past the half.
    const Case cases[] = {
        {799999982118606637, 2, 799999982118606600},
        {-799999982118606650, 2, -799999982118606700},
        {std::numeric_limits<std::int64_t>::max(), 2, 9223372036854775800},
        // Rounded away from zero it would pass the range: it stays as it is.
        {std::numeric_limits<std::int64_t>::min(), 0, std::numeric_limits<std::int64_t>::min()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(roundCurr(Currency::fromUnits(c.units), c.n).units(), c.expected) << c.units << " to " << c.n;
    // The largest amount is 2^63 - 1 units, about 9.22e14.
    EXPECT_TRUE(Currency::holds(9.2e14));
    EXPECT_FALSE(Currency::holds(9.3e14));
    EXPECT_FALSE(Currency::holds(-1e15));
}
