// Employee numbering over [系统信息].
#include "archive_fixture.h"

#include "archive/numbering.h"

namespace {

TEST(ZeroFill, PadsTheCounterToTheWidth)
{
    EXPECT_EQ(Numbering::zeroFill(7, 6, QStringLiteral("A"), {}), QStringLiteral("A00007"));
    EXPECT_EQ(Numbering::zeroFill(1, 6, QStringLiteral("A"), QStringLiteral("Z")), QStringLiteral("A0001Z"));
    EXPECT_EQ(Numbering::zeroFill(123456, 4, {}, {}), QStringLiteral("123456")) << "a long counter is not cut";
    EXPECT_EQ(Numbering::zeroFill(5, 0, {}, {}), QStringLiteral("5"));
}

TEST(ZeroFill, CounterOfANumberInTheFormat)
{
    Numbering::Settings s;
    s.width = 6;
    s.prefix = QStringLiteral("A");
    EXPECT_EQ(Numbering::counterOf(QStringLiteral("A00003"), s), 3);
    EXPECT_EQ(Numbering::counterOf(QStringLiteral("A1234567"), s), 1234567) << "a counter longer than the width";
    EXPECT_FALSE(Numbering::counterOf(QStringLiteral("A3"), s)) << "not zero-filled to the width";
    EXPECT_FALSE(Numbering::counterOf(QStringLiteral("B00003"), s));
    EXPECT_FALSE(Numbering::counterOf(QStringLiteral("A0000X"), s));
    EXPECT_FALSE(Numbering::counterOf(QStringLiteral("A"), s));
    s.suffix = QStringLiteral("Z");
    EXPECT_EQ(Numbering::counterOf(QStringLiteral("A0012Z"), s), 12);
    EXPECT_FALSE(Numbering::counterOf(QStringLiteral("A00012"), s));
}

class NumberingTest : public ArchiveTest {};
KORVAN_ENGINES(NumberingTest);

TEST_P(NumberingTest, GetNumIsTheCounterItself)
{
    setNumbering(6, 7, QStringLiteral("A"));
    EXPECT_EQ(Numbering::getNum(db()), QStringLiteral("A00007"));
    EXPECT_EQ(counter(), 7) << "getNum does not advance the counter";
    setNumbering(6, 1, QStringLiteral("A"), QStringLiteral("Z"));
    EXPECT_EQ(Numbering::getNum(db()), QStringLiteral("A0001Z"));
    setNumbering(4, 123456, {});
    EXPECT_EQ(Numbering::getNum(db()), QStringLiteral("123456"));
    EXPECT_EQ(Numbering::getNumLength(db()), 4);
}

TEST_P(NumberingTest, NullAffixesAreEmpty)
{
    db().exec(QStringLiteral("update [系统信息] set [前置字符]=null,[后置字符]=null,[编号值]=12,[编号宽度]=5"));
    const Numbering::Settings s = Numbering::readSettings(db());
    EXPECT_TRUE(s.prefix.isEmpty());
    EXPECT_TRUE(s.suffix.isEmpty());
    EXPECT_EQ(Numbering::getNum(db()), QStringLiteral("00012"));
}

TEST_P(NumberingTest, IncrementAndInitialise)
{
    setNumbering(6, 7, QStringLiteral("A"));
    Numbering::incNum(db());
    EXPECT_EQ(counter(), 8);
    Numbering::initNum(db());
    EXPECT_EQ(counter(), 1);
}

TEST_P(NumberingTest, FirstFreeNumberFillsTheGap)
{
    setNumbering(6, 5, QStringLiteral("A"));
    for (const char *no : {"A00001", "A00002", "A00004"})
        insertEmployee(QString::fromLatin1(no), QStringLiteral("员工"));
    EXPECT_EQ(Numbering::getBuNum(db()), QStringLiteral("A00003"));
}

// A leaver's number, or one that only his records still carry, is in use:
// the gap filler passes over it.
TEST_P(NumberingTest, ALeaversNumberIsNeverHandedOutAgain)
{
    setNumbering(6, 6, QStringLiteral("A"));
    for (const char *no : {"A00001", "A00002", "A00005"})
        insertEmployee(QString::fromLatin1(no), QStringLiteral("员工"));
    db().exec(QStringLiteral("insert into [员工离职] ([编号],[姓名]) values ('A00003','走了')"));
    db().exec(QStringLiteral("insert into [培训管理] ([员工编号],[员工姓名]) values ('A00004','删了')"));
    EXPECT_EQ(Numbering::getBuNum(db()), QStringLiteral("A00006"));
    const struct {
        const char *number;
        bool used;
    } cases[] = {{"A00001", true}, {"A00003", true}, {"A00004", true}, {"A00006", false}, {"O'Neil", false}};
    for (const auto &c : cases)
        EXPECT_EQ(Numbering::numberInUse(db(), QString::fromLatin1(c.number)), c.used) << c.number;
}

TEST_P(NumberingTest, FirstFreeNumberIsOneWhenOneIsFree)
{
    setNumbering(6, 4, QStringLiteral("A"));
    for (const char *no : {"A00002", "A00003"})
        insertEmployee(QString::fromLatin1(no), QStringLiteral("员工"));
    EXPECT_EQ(Numbering::getBuNum(db()), QStringLiteral("A00001"));
}

TEST_P(NumberingTest, WithoutAGapTheNextAfterTheLast)
{
    setNumbering(6, 4, QStringLiteral("A"));
    for (const char *no : {"A00003", "A00001", "A00002"})
        insertEmployee(QString::fromLatin1(no), QStringLiteral("员工"));
    EXPECT_EQ(Numbering::getBuNum(db()), QStringLiteral("A00004"));
    EXPECT_EQ(Numbering::getBuNum(db()), Numbering::getNum(db()));
}

TEST_P(NumberingTest, NumbersInAnotherFormatAreNotCounted)
{
    setNumbering(6, 9, QStringLiteral("A"));
    // Typed by hand or from an earlier format: they neither fill nor open a gap.
    for (const char *no : {"1005", "A1", "A00001", "A00002", "B00003", "A0000X"})
        insertEmployee(QString::fromLatin1(no), QStringLiteral("员工"));
    EXPECT_EQ(Numbering::getBuNum(db()), QStringLiteral("A00003"));
}

TEST_P(NumberingTest, NothingToFillInAnArchiveWithoutNumbersOfTheFormat)
{
    setNumbering(6, 1, QStringLiteral("A"));
    EXPECT_TRUE(Numbering::getBuNum(db()).isEmpty());
    insertEmployee(QStringLiteral("1001"), QStringLiteral("员工"));
    EXPECT_TRUE(Numbering::getBuNum(db()).isEmpty());
}

} // namespace
