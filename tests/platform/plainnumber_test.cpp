// The one reading of a typed number and the rounding of a decimal column.
#include "platform/text/textutil.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

TEST(PlainNumber, OnlyPlainDecimalNotationIsANumber)
{
    const struct {
        const char *typed;
        std::optional<double> number;
    } cases[] = {
        {"12", 12},       {" -12.5 ", -12.5}, {"+3", 3},      {"3.", 3},        {".5", 0.5},
        {"0", 0},         {"", {}},           {"-", {}},      {".", {}},        {"1e3", {}},
        {"1E3", {}},      {"nan", {}},        {"inf", {}},    {"-inf", {}},     {"infinity", {}},
        {"0x10", {}},     {"1,000", {}},      {"1 000", {}},  {"1.2.3", {}},    {"12a", {}},
        {"--1", {}},      {"１２", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plainNumber(QString::fromUtf8(c.typed)), c.number) << c.typed;
    // Digits beyond what a double holds are still no number when not finite.
    EXPECT_FALSE(plainNumber(QString(400, QLatin1Char('9'))));
}

TEST(PlainNumber, CellsTakeFiniteValuesAndPlainText)
{
    EXPECT_EQ(cellNumber(QVariant(2.5)), 2.5);
    EXPECT_EQ(cellNumber(QVariant(7)), 7.0);
    EXPECT_FALSE(cellNumber(QVariant(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_FALSE(cellNumber(QVariant(std::numeric_limits<double>::infinity())));
    EXPECT_FALSE(cellNumber(QVariant(u"1e308"_s)));
    EXPECT_FALSE(cellNumber(QVariant()));
}

TEST(PlainNumber, DecimalColumnsRoundHalfAwayFromZeroOnTheDecimalDigits)
{
    const struct {
        double value;
        int decimals;
        double rounded;
    } cases[] = {
        {5000.12345, 4, 5000.1235}, {-5000.12345, 4, -5000.1235}, {20.0 / 21.0, 4, 0.9524}, {2857.2, 4, 2857.2},
        {0.00005, 4, 0.0001},       {9.99995, 4, 10},             {1.005, 2, 1.01},        {12.5, 0, 13},
        {-0.5, 0, -1},              {123, 4, 123},                {0.1 + 0.2, 4, 0.3},
        // Half-way points a computation in binary puts a little below the
        // half round away from zero, as the server's exact decimals do.
        {(21.71 * 19.15) * (19.15 - 10.65), 4, 3533.8453},
        {-((21.71 * 19.15) * (19.15 - 10.65)), 4, -3533.8453},
        {13.61 * (19.77 * 19.5), 4, 5246.8592},
        {1.0003 * 1.5, 4, 1.5005},
        {35.746283 * 1.5, 6, 53.619425},
        {0.15, 1, 0.2},
        {2.675, 2, 2.68},
        {0.0000005, 6, 0.000001},
        // Near a half but not at it, and values of many digits.
        {0.12345649, 6, 0.123456},
        {12.3449, 2, 12.34},
        {1234567890123.455, 2, 1234567890123.46},
        {9999999999999.25, 1, 9999999999999.3},
        {1234567890123.456, 6, 1234567890123.456},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(roundedToScale(c.value, c.decimals), c.rounded) << c.value << " to " << c.decimals;
}

} // namespace
