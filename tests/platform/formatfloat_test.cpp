#include "platform/text/formatfloat.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct FormatCase {
    const char *format;
    double value;
    const char *shown;
};

void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << "formatFloat('" << c.format << "', " << c.value << ") -> \"" << c.shown << '"';
}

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

INSTANTIATE_TEST_SUITE_P(NoFormat, FormatFloatCase, testing::Values(
    FormatCase{"", 1234.5, "1234.5"},
    FormatCase{"", 0.1 + 0.2, "0.3"},
    FormatCase{"", -7, "-7"},
    FormatCase{"", 0, "0"},
    FormatCase{"", 123456789012.5, "123456789012.5"}));

// Plain fixed formats ("0", "0.00" ...) take a shorter path; a format of the
// same meaning written with empty further sections takes the general one.
TEST(FormatFloat, PlainFixedFormatsShowAsTheGeneralPath)
{
    const double values[] = {0, -0.0, 0.5, -0.5, 1.005, 2.345, -2.345, 0.004999, 0.0049999999999999999, 9.9999995,
                             99.995, 999999.995, 1234.505, -1234.505, 88, 1e-7, -1e-7, 123456789012.345, 999999999999999.0,
                             1e15, -3e20, 0.000000123456, 5e-300, 7.25, 0.125, 1.0 / 3};
    for (int decimals = 0; decimals <= 6; ++decimals) {
        const QString format = decimals == 0 ? u"0"_s : u"0."_s + QString(decimals, QLatin1Char('0'));
        for (double v : values)
            EXPECT_EQ(formatFloat(format, v), formatFloat(format + u";;"_s, v)) << format.toStdString() << " " << v;
    }
    EXPECT_EQ(formatFloat(u"0.00"_s, 1234.505), u"1234.51"_s);
    EXPECT_EQ(formatFloat(u"0"_s, -0.4), u"0"_s);
}

TEST(FormatSections, SplitsOutsideQuotesOnly)
{
    EXPECT_EQ(formatSections(u"0.00;'a;b'0;"_s),
              (QStringList{u"0.00"_s, u"'a;b'0"_s, QString()}));
}

} // namespace
