// ID-number rules.
#include "archive_fixture.h"

#include "archive/idnumber.h"

using namespace Qt::StringLiterals;

namespace {

using Verdict = IdNumber::Parts::Verdict;

// Checks the ID-number rules by themselves: check character, conversion from 15 to 18 characters,
// parsing into sex, birth date and area, age, and the look-up of the native place. All but the
// look-up work on plain text and need no database; the look-up runs on each engine. Parsing
// reports a verdict, and message turns that verdict into the text for the operator.
TEST(IdNumberRules, CheckCharacterAndConversion)
{
    EXPECT_EQ(IdNumber::sfzjy(u"110101491231001"_s), u"6"_s);
    EXPECT_EQ(IdNumber::to18(u"110101491231001"_s), u"110101194912310016"_s);
    // Remainder 2 gives X.
    EXPECT_EQ(IdNumber::sfzjy(u"110105491231002"_s), u"X"_s);
    // 19 goes in after the six digits of the area, and the check character is then computed from
    // the resulting 17. Their weighted sum is 167 = 15 * 11 + 2, and remainder 2 is written as X.
    EXPECT_EQ(IdNumber::to18(u"110105491231002"_s), u"11010519491231002X"_s);
    // Only 15 characters have a check character to compute.
    EXPECT_TRUE(IdNumber::sfzjy(u"110101194912310016"_s).isEmpty());
    EXPECT_TRUE(IdNumber::sfzjy(u"11010149123100"_s).isEmpty());
    EXPECT_TRUE(IdNumber::to18(u"1101014912310"_s).isEmpty());
    // The body of a valid 18-character number gives its own check character.
    EXPECT_EQ(IdNumber::checkCharacter(u"11010519491231002"_s), u"X"_s);
    // 17 characters long but ending in a letter, so there is no sum to form and the result is
    // empty.
    EXPECT_TRUE(IdNumber::checkCharacter(u"1101051949123100A"_s).isEmpty());
}

TEST(IdNumberRules, FifteenCharacters)
{
    const IdNumber::Parts p = IdNumber::parse(u"110101491231001"_s);
    ASSERT_EQ(p.verdict, Verdict::Ok);
    EXPECT_EQ(p.sex, u"男"_s);
    EXPECT_EQ(p.birthDate, QDate(1949, 12, 31));
    EXPECT_EQ(p.area, u"110101"_s);
    EXPECT_EQ(IdNumber::parse(u"110105491231002"_s).sex, u"女"_s);
}

TEST(IdNumberRules, EighteenCharacters)
{
    const IdNumber::Parts p = IdNumber::parse(u"11010519900228123X"_s);
    ASSERT_EQ(p.verdict, Verdict::Ok);
    // In the long form the 17th character decides the sex, here an odd 3; the last one is the
    // check character.
    EXPECT_EQ(p.sex, u"男"_s);
    EXPECT_EQ(p.birthDate, QDate(1990, 2, 28));
    // 2000 was a leap year, so 29 February stands.
    EXPECT_EQ(IdNumber::parse(u"110105200002291244"_s).birthDate, QDate(2000, 2, 29));
}

TEST(IdNumberRules, LengthsOtherThan15And18AreRefused)
{
    EXPECT_EQ(IdNumber::parse(QString()).verdict, Verdict::Empty);
    EXPECT_EQ(IdNumber::parse(u"11010519491231002"_s).verdict, Verdict::BadLength);
    EXPECT_EQ(IdNumber::message(Verdict::BadLength), u"身份证号码位数错误！应为15位或18位"_s);
    EXPECT_TRUE(IdNumber::message(Verdict::Ok).isEmpty());
}

TEST(IdNumberRules, BirthDatesThatAreNoCalendarDatesAreRefused)
{
    // Months 13 and 00, day 00 and days the month lacks, in both lengths; 1991 had no 29 February.
    // The last two contain a letter, one in the month and one in the 17th place, where the date
    // itself is fine.
    for (const char *number : {"110105199013011234", "110105199000011234", "110105199001001234", "110105199002311234",
                               "110105199102291234", "110105491301001", "110105490001001", "110105490200001",
                               "110105490231001", "1101051990A1011234", "1101051990010112A4"}) {
        const IdNumber::Parts p = IdNumber::parse(QString::fromLatin1(number));
        EXPECT_EQ(p.verdict, Verdict::BadNumber) << number;
    }
    EXPECT_EQ(IdNumber::message(Verdict::BadNumber), u"请输入正确的身份证号码！"_s);
}

TEST(IdNumberRules, AgeIsTheDifferenceOfTheYears)
{
    // ageFrom takes no date of today, it reads the clock, so this object must stay alive for both
    // calls. Even on 2 January the full difference counts: 2024 - 1949 = 75.
    FixedClock clock(QDateTime(QDate(2024, 1, 2), QTime(9, 0)));
    EXPECT_EQ(IdNumber::ageFrom(QDate(1949, 12, 31)), 75);
    EXPECT_EQ(IdNumber::ageFrom(QDate(1990, 12, 31)), 34);
}

// Adds nothing to the base; it only gives these tests their own name and a database holding the
// area table.
class NativePlaceTest : public ArchiveTest {};
KORVAN_ENGINES(NativePlaceTest);

TEST_P(NativePlaceTest, AreaCodesFromTheTable)
{
    EXPECT_EQ(IdNumber::nativePlace(db(), u"110101"_s), u"北京市东城区"_s);
    EXPECT_EQ(IdNumber::nativePlace(db(), u"110105"_s), u"北京市朝阳区"_s);
    EXPECT_TRUE(IdNumber::nativePlace(db(), u"999999"_s).isEmpty()) << "an area the table lacks";
    // Six characters, but one is a letter; the next code is all digits but too short.
    EXPECT_TRUE(IdNumber::nativePlace(db(), u"11010A"_s).isEmpty()) << "no six digits, no look-up";
    EXPECT_TRUE(IdNumber::nativePlace(db(), u"1101"_s).isEmpty());
}

} // namespace
