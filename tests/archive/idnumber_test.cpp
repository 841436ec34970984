// ID-number rules.
#include "archive_fixture.h"

#include "archive/idnumber.h"

namespace {

using Verdict = IdNumber::Parts::Verdict;

TEST(IdNumberRules, CheckCharacterAndConversion)
{
    EXPECT_EQ(IdNumber::sfzjy(QStringLiteral("110101491231001")), QStringLiteral("6"));
    EXPECT_EQ(IdNumber::to18(QStringLiteral("110101491231001")), QStringLiteral("110101194912310016"));
    // Remainder 2 gives X.
    EXPECT_EQ(IdNumber::sfzjy(QStringLiteral("110105491231002")), QStringLiteral("X"));
    EXPECT_EQ(IdNumber::to18(QStringLiteral("110105491231002")), QStringLiteral("11010519491231002X"));
    // Only 15 characters have a check character to compute.
    EXPECT_TRUE(IdNumber::sfzjy(QStringLiteral("110101194912310016")).isEmpty());
    EXPECT_TRUE(IdNumber::sfzjy(QStringLiteral("11010149123100")).isEmpty());
    EXPECT_TRUE(IdNumber::to18(QStringLiteral("1101014912310")).isEmpty());
    // The body of a valid 18-character number gives its own check character.
    EXPECT_EQ(IdNumber::checkCharacter(QStringLiteral("11010519491231002")), QStringLiteral("X"));
    EXPECT_TRUE(IdNumber::checkCharacter(QStringLiteral("1101051949123100A")).isEmpty());
}

TEST(IdNumberRules, FifteenCharacters)
{
    const IdNumber::Parts p = IdNumber::parse(QStringLiteral("110101491231001"));
    ASSERT_EQ(p.verdict, Verdict::Ok);
    EXPECT_EQ(p.sex, QStringLiteral("男"));
    EXPECT_EQ(p.birthDate, QDate(1949, 12, 31));
    EXPECT_EQ(p.area, QStringLiteral("110101"));
    EXPECT_EQ(IdNumber::parse(QStringLiteral("110105491231002")).sex, QStringLiteral("女"));
}

TEST(IdNumberRules, EighteenCharacters)
{
    const IdNumber::Parts p = IdNumber::parse(QStringLiteral("11010519900228123X"));
    ASSERT_EQ(p.verdict, Verdict::Ok);
    EXPECT_EQ(p.sex, QStringLiteral("男"));
    EXPECT_EQ(p.birthDate, QDate(1990, 2, 28));
    EXPECT_EQ(IdNumber::parse(QStringLiteral("110105200002291244")).birthDate, QDate(2000, 2, 29));
}

TEST(IdNumberRules, LengthsOtherThan15And18AreRefused)
{
    EXPECT_EQ(IdNumber::parse(QString()).verdict, Verdict::Empty);
    EXPECT_EQ(IdNumber::parse(QStringLiteral("11010519491231002")).verdict, Verdict::BadLength);
    EXPECT_EQ(IdNumber::message(Verdict::BadLength), QStringLiteral("身份证号码位数错误！应为15位或18位"));
    EXPECT_TRUE(IdNumber::message(Verdict::Ok).isEmpty());
}

TEST(IdNumberRules, BirthDatesThatAreNoCalendarDatesAreRefused)
{
    for (const char *number : {"110105199013011234", "110105199000011234", "110105199001001234", "110105199002311234",
                               "110105199102291234", "110105491301001", "110105490001001", "110105490200001",
                               "110105490231001", "1101051990A1011234", "1101051990010112A4"}) {
        const IdNumber::Parts p = IdNumber::parse(QString::fromLatin1(number));
        EXPECT_EQ(p.verdict, Verdict::BadNumber) << number;
    }
    EXPECT_EQ(IdNumber::message(Verdict::BadNumber), QStringLiteral("请输入正确的身份证号码！"));
}

TEST(IdNumberRules, AgeIsTheDifferenceOfTheYears)
{
    FixedClock clock(QDateTime(QDate(2024, 1, 2), QTime(9, 0)));
    EXPECT_EQ(IdNumber::ageFrom(QDate(1949, 12, 31)), 75);
    EXPECT_EQ(IdNumber::ageFrom(QDate(1990, 12, 31)), 34);
}

class NativePlaceTest : public ArchiveTest {};
KORVAN_ENGINES(NativePlaceTest);

TEST_P(NativePlaceTest, AreaCodesFromTheTable)
{
    EXPECT_EQ(IdNumber::nativePlace(db(), QStringLiteral("110101")), QStringLiteral("北京市东城区"));
    EXPECT_EQ(IdNumber::nativePlace(db(), QStringLiteral("110105")), QStringLiteral("北京市朝阳区"));
    EXPECT_TRUE(IdNumber::nativePlace(db(), QStringLiteral("999999")).isEmpty()) << "an area the table lacks";
    EXPECT_TRUE(IdNumber::nativePlace(db(), QStringLiteral("11010A")).isEmpty()) << "no six digits, no look-up";
    EXPECT_TRUE(IdNumber::nativePlace(db(), QStringLiteral("1101")).isEmpty());
}

} // namespace
