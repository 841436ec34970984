/*
 * Checks how numbers become display text and how decimal sums keep their digits. Rows of format,
 * input and expected text feed two parameterised tests, one giving doubles to formatFloat and the
 * other decimal strings to formatDecimal. The remaining tests cover the exact sum, the digit
 * helpers beneath such texts, the short path for plain formats and the splitting of a format. A
 * format has up to three sections parted by semicolons, for positive, negative and zero values.
 * Rows share no state, so they can be added or moved freely.
 */
#include "platform/text/decimaltext.h"
#include "platform/text/formatfloat.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The value is a double, so a row tests the nearest binary number to the figure written, not the
// figure itself.
struct FormatCase {
    const char *format;
    double value;
    const char *shown;
};

void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << "formatFloat('" << c.format << "', " << c.value << ") -> \"" << c.shown << '"';
}

// The fixture holds nothing and serves to tie the suites below to one row type.
class FormatFloatCase : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatFloatCase, ShowsAsTheGridDoes)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(formatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Money, FormatFloatCase, testing::Values(
    FormatCase{"￥,0.00;-￥,0.00", 1234.5, "￥1,234.50"},
    FormatCase{"￥,0.00;-￥,0.00", -1234.5, "-￥1,234.50"},
    FormatCase{"￥,0.00;-￥,0.00", 0, "￥0.00"},
    FormatCase{"￥,0.00;-￥,0.00", 1234567.891, "￥1,234,567.89"},
    FormatCase{"￥,0.00;-￥,0.00", 999.999, "￥1,000.00"},
    FormatCase{"#,##0.00", 1234567.891, "1,234,567.89"},
    FormatCase{"#,##0.00", -1234.5, "-1,234.50"},
    FormatCase{"#,##0.00", 0.5, "0.50"},
    FormatCase{"#,##0.00", 123456789012.345, "123,456,789,012.35"},
    FormatCase{"#,##0", 1e15, "1,000,000,000,000,000"},
    FormatCase{"0.00 元", 12, "12.00 元"}));

// Halves go away from zero and are judged on the decimal digits. The double nearest to 1.005 lies
// slightly below it, so rounding the binary value would give 1.00 where 1.01 is expected.
INSTANTIATE_TEST_SUITE_P(Rounding, FormatFloatCase, testing::Values(
    FormatCase{"0.00", 2.345, "2.35"},
    FormatCase{"0.00", -2.345, "-2.35"},
    FormatCase{"0.00", 1.005, "1.01"},
    FormatCase{"0.00", 0.1 + 0.2, "0.30"},
    FormatCase{"0.00", 0, "0.00"},
    // What shows as zero carries no sign.
    FormatCase{"0.00", -0.001, "0.00"},
    FormatCase{"0", 2.5, "3"},
    FormatCase{"0", -2.5, "-3"},
    FormatCase{"0", 0.4, "0"},
    FormatCase{"0", 1234567, "1234567"},
    FormatCase{"0.00000000;-0.00000000", 0.123456789, "0.12345679"},
    FormatCase{"0.00000000;-0.00000000", -0.123456789, "-0.12345679"},
    FormatCase{"0.00000000;-0.00000000", 0, "0.00000000"}));

INSTANTIATE_TEST_SUITE_P(Placeholders, FormatFloatCase, testing::Values(
    // The percent sign is a literal: no scaling.
    FormatCase{"0.0,%", 5, "5.0%"},
    FormatCase{"0.0,%", 12.34, "12.3%"},
    FormatCase{"#.##", 5, "5"},
    FormatCase{"#.##", 0.5, ".5"},
    FormatCase{"#.##", 1.25, "1.25"},
    FormatCase{"000", 7, "007"},
    FormatCase{"0.00;;\"零\"", 0, "零"},
    FormatCase{"0.00;;'零'", -3, "-3.00"},
    FormatCase{"'No.'0", 12, "No.12"}));

// The sum in the third row has 16 digits but is below 2^53, so the double holds it exactly and all
// its digits are shown.
INSTANTIATE_TEST_SUITE_P(NoFormat, FormatFloatCase, testing::Values(
    FormatCase{"", 1234.5, "1234.5"},
    // The double's own shortest text, every digit of it.
    FormatCase{"", 0.1 + 0.2, "0.30000000000000004"},
    FormatCase{"", 987654321098765.0 + 987654321098766.0, "1975308642197531"},
    FormatCase{"", 123456789012345.67, "123456789012345.67"},
    FormatCase{"", -123456789012345.67, "-123456789012345.67"},
    FormatCase{"", -0.0, "0"},
    FormatCase{"", -7, "-7"},
    FormatCase{"", 0, "0"},
    FormatCase{"", 123456789012.5, "123456789012.5"}));

// More significant digits than the 15 a double holds for certain: the
// number's own digits, never zeros padded for digits it has beyond them.
INSTANTIATE_TEST_SUITE_P(LongFigures, FormatFloatCase, testing::Values(
    FormatCase{"#,##0.00", 987654321098765.0 + 987654321098766.0, "1,975,308,642,197,531"},
    FormatCase{"0.00", 987654321098765.0 + 987654321098766.0, "1975308642197531"},
    FormatCase{"0.00", 123456789012345.67, "123456789012345.67"},
    FormatCase{"0.00", 111111110111111.69, "111111110111111.69"},
    FormatCase{"￥,0.00;-￥,0.00", 79999998211860.58, "￥79,999,998,211,860.58"},
    FormatCase{"￥,0.00;-￥,0.00", -79999998211860.58, "-￥79,999,998,211,860.58"},
    FormatCase{"￥,0.00;-￥,0.00", -(987654321098765.0 + 987654321098766.0), "-￥1,975,308,642,197,531"},
    FormatCase{"#,##0.00", -123456789012345.67, "-123,456,789,012,345.67"},
    FormatCase{"0.00", 123456789012345.6, "123456789012345.6"},
    // Rounded at the shown decimals where the number has more.
    FormatCase{"0.00000000;-0.00000000", 12345678.123456789, "12345678.12345679"},
    FormatCase{"0", 123456789012345.67, "123456789012346"},
    // 999999999999999.9 is 999999999999999.875 in binary: its shortest text.
    FormatCase{"#,##0.00", 999999999999999.9, "999,999,999,999,999.9"},
    // 15 significant digits of its own: the usual look, zeros and all.
    FormatCase{"￥,0.00;-￥,0.00", 987654321098765, "￥987,654,321,098,765.00"},
    FormatCase{"0.00000000;-0.00000000", 12345678.5, "12345678.50000000"},
    FormatCase{"0.00", 12345678901234.5, "12345678901234.50"},
    FormatCase{"0.00", 9999999999999.99, "9999999999999.99"},
    FormatCase{"0.00", 1234567890123.4, "1234567890123.40"},
    FormatCase{"￥,0.00;-￥,0.00", -0.0, "￥0.00"},
    FormatCase{"￥,0.00;-￥,0.00", 5000.1235, "￥5,000.12"}));

// The number is text because it may have more digits than a double can hold, such as
// 1234567890123456.789.
struct DecimalCase {
    const char *format;
    const char *decimal;
    const char *shown;
};

void PrintTo(const DecimalCase &c, std::ostream *os)
{
    *os << "formatDecimal('" << c.format << "', \"" << c.decimal << "\") -> \"" << c.shown << '"';
}

class FormatDecimalCase : public testing::TestWithParam<DecimalCase> {};

TEST_P(FormatDecimalCase, ShowsTheDigitsItHas)
{
    const DecimalCase &c = GetParam();
    EXPECT_EQ(formatDecimal(QString::fromUtf8(c.format), QString::fromUtf8(c.decimal)), QString::fromUtf8(c.shown));
}

// Zeros are padded by the digits left after rounding. 100000000000000.0001 rounds to a figure of
// 15 digits and shows .00, whereas 1975308642197531.0000 has 16 and shows no decimals. A text that
// is no number, such as 合计, comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Sums, FormatDecimalCase, testing::Values(
    DecimalCase{"￥,0.00;-￥,0.00", "1975308642197531.0000", "￥1,975,308,642,197,531"},
    DecimalCase{"￥,0.00;-￥,0.00", "-111111110111111.6900", "-￥111,111,110,111,111.69"},
    DecimalCase{"#,##0.00", "100000000000000.0001", "100,000,000,000,000.00"},
    DecimalCase{"0.00", "1234567890123456.789", "1234567890123456.79"},
    DecimalCase{"￥,0.00;-￥,0.00", "1234.5", "￥1,234.50"},
    DecimalCase{"0.00", "2.345", "2.35"},
    DecimalCase{"0.00", "-2.345", "-2.35"},
    DecimalCase{"0.00", "-0", "0.00"},
    DecimalCase{"0.00", "-0.001", "0.00"},
    DecimalCase{"0.00;;'零'", "0.0000", "零"},
    DecimalCase{"", "-12.50", "-12.5"},
    DecimalCase{"", "1975308642197531.0000", "1975308642197531"},
    DecimalCase{"0.00", "合计", "合计"}));

// Sums added as decimals: no binary error, no digit lost.
TEST(DecimalSum, AddsExactly)
{
    // Doubles enter by their shortest text, so 0.1 and 0.2 give 0.3, while the already inexact 0.1
    // + 0.2 brings its 0.30000000000000004 along. Null, empty and non-numeric cells add nothing,
    // and an empty list sums to 0. Between 1e300 and -1e300 a double total would lose the 0.5.
    const struct {
        QVariantList cells;
        const char *sum;
    } cases[] = {
        {{}, "0"},
        {{0.1, 0.2}, "0.3"},
        {{987654321098765.0, 987654321098766.0}, "1975308642197531"},
        {{111111110111111.0, 0.69}, "111111110111111.69"},
        {{79999998211860.0, 0.58}, "79999998211860.58"},
        {{-5.0, 3.25}, "-1.75"},
        {{1.5, -1.5}, "0"},
        {{-0.0, -0.0}, "0"},
        {{u"1234.5000"_s, 0.01, 7}, "1241.51"},
        {{QVariant(), u"abc"_s, u""_s, 2}, "2"},
        {{1e-20, 1.0}, "1.00000000000000000001"},
        {{0.1 + 0.2, 0.7}, "1.00000000000000004"},
        {{1e300, 0.5, -1e300}, "0.5"},
        {{-123456789012345.67, 0.33, 123456789012345.0}, "-0.34"},
        {{999999999999999.0, 999999999999999.0, 999999999999999.0, 0.0001}, "2999999999999997.0001"},
    };
    for (const auto &c : cases) {
        // The sum accumulates, so each row needs a fresh one.
        DecimalSum sum;
        for (const QVariant &v : c.cells)
            sum.add(v);
        EXPECT_EQ(sum.text(), QString::fromLatin1(c.sum));
    }
}

TEST(DecimalText, RoundsAndCountsOnTheDigits)
{
    EXPECT_EQ(shortestDecimal(987654321098765.0 + 987654321098766.0), u"1975308642197531"_s);
    EXPECT_EQ(shortestDecimal(-0.5), u"-0.5"_s);
    EXPECT_EQ(shortestDecimal(-0.0), u"0"_s);
    // The carry runs through all the nines and adds a digit; the decimals, now zero, are dropped.
    EXPECT_EQ(roundedDecimal(u"999999999999999.99995"_s, 4), u"1000000000000000"_s);
    // The 4 is an upper limit: a text with two decimals is not padded to four.
    EXPECT_EQ(roundedDecimal(u"999999999999999.99"_s, 4), u"999999999999999.99"_s);
    EXPECT_EQ(roundedDecimal(u"5000.12345"_s, 4), u"5000.1235"_s);
    EXPECT_EQ(roundedDecimal(u"-2.5"_s, 0), u"-3"_s);
    EXPECT_EQ(roundedDecimal(u"-0.00004"_s, 4), u"0"_s);
    // Blanks, a plus sign and a missing leading zero are accepted and tidied away.
    EXPECT_EQ(roundedDecimal(u" +.5 "_s, 4), u"0.5"_s);
    // Leading zeros do not count, so 0.5 has no integer digits and -000120.25 has three.
    EXPECT_EQ(integerDigits(u"0.5"_s), 0);
    EXPECT_EQ(integerDigits(u"-000120.25"_s), 3);
    EXPECT_EQ(integerDigits(u"1000000000000000"_s), 16);
}

// Plain fixed formats ("0", "0.00" ...) take a shorter path; a format of the
// same meaning written with empty further sections takes the general one.
TEST(FormatFloat, PlainFixedFormatsShowAsTheGeneralPath)
{
    // Chosen to part the two paths if they can be parted: halves, both zeros, values that round to
    // zero, carries such as 99.995, and figures of more than 15 digits.
    const double values[] = {0, -0.0, 0.5, -0.5, 1.005, 2.345, -2.345, 0.004999, 0.0049999999999999999, 9.9999995,
                             99.995, 999999.995, 1234.505, -1234.505, 88, 1e-7, -1e-7, 123456789012.345, 999999999999999.0,
                             1e15, -3e20, 0.000000123456, 5e-300, 7.25, 0.125, 1.0 / 3, 123456789012345.67,
                             -1975308642197531.0, 12345678.123456789};
    for (int decimals = 0; decimals <= 6; ++decimals) {
        // No decimals means a bare 0, since 0. would leave a point in the format.
        const QString format = decimals == 0 ? u"0"_s : u"0."_s + QString(decimals, QLatin1Char('0'));
        for (double v : values)
            EXPECT_EQ(formatFloat(format, v), formatFloat(format + u";;"_s, v)) << format.toStdString() << " " << v;
    }
    // The loop would also pass if both paths were wrong in the same way, so two results are fixed
    // here.
    EXPECT_EQ(formatFloat(u"0.00"_s, 1234.505), u"1234.51"_s);
    EXPECT_EQ(formatFloat(u"0"_s, -0.4), u"0"_s);
}

TEST(FormatSections, SplitsOutsideQuotesOnly)
{
    // The semicolon inside the quotes does not split, the quotes stay in the section, and the
    // semicolon at the end yields a last, empty section.
    EXPECT_EQ(formatSections(u"0.00;'a;b'0;"_s),
              (QStringList{u"0.00"_s, u"'a;b'0"_s, QString()}));
}

} // namespace
