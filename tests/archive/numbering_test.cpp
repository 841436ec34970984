// Employee numbering over [系统信息].
#include "archive_fixture.h"

#include "archive/numbering.h"
#include "support/otherworkstation.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Checks how an employee number is put together from prefix, zero-filled counter and suffix, how a
// counter is read back out of one, and how the next or the first free number is found. The
// ZeroFill tests work on values alone. The NumberingTest cases first store width, counter and
// affixes with setNumbering, add employees where a gap matters, and then compare what Numbering
// returns with the stored counter. The last case runs two connections against the same counter.
TEST(ZeroFill, PadsTheCounterToTheWidth)
{
    EXPECT_EQ(Numbering::zeroFill(7, 6, u"A"_s, {}), u"A00007"_s);
    // The width counts the affixes too: 6 less one character each for A and Z leaves four places,
    // so 1 becomes 0001.
    EXPECT_EQ(Numbering::zeroFill(1, 6, u"A"_s, u"Z"_s), u"A0001Z"_s);
    EXPECT_EQ(Numbering::zeroFill(123456, 4, {}, {}), u"123456"_s) << "a long counter is not cut";
    EXPECT_EQ(Numbering::zeroFill(5, 0, {}, {}), u"5"_s);
}

TEST(ZeroFill, CounterOfANumberInTheFormat)
{
    Numbering::Settings s;
    s.width = 6;
    s.prefix = u"A"_s;
    EXPECT_EQ(Numbering::counterOf(u"A00003"_s, s), 3);
    EXPECT_EQ(Numbering::counterOf(u"A1234567"_s, s), 1234567) << "a counter longer than the width";
    EXPECT_FALSE(Numbering::counterOf(u"A3"_s, s)) << "not zero-filled to the width";
    EXPECT_FALSE(Numbering::counterOf(u"B00003"_s, s));
    EXPECT_FALSE(Numbering::counterOf(u"A0000X"_s, s));
    EXPECT_FALSE(Numbering::counterOf(u"A"_s, s));
    s.suffix = u"Z"_s;
    EXPECT_EQ(Numbering::counterOf(u"A0012Z"_s, s), 12);
    // With suffix Z now set, a number that matched before no longer does, because both affixes
    // must be there.
    EXPECT_FALSE(Numbering::counterOf(u"A00012"_s, s));
}

class NumberingTest : public ArchiveTest {};
KORVAN_ENGINES(NumberingTest);

TEST_P(NumberingTest, GetNumIsTheCounterItself)
{
    setNumbering(6, 7, u"A"_s);
    EXPECT_EQ(Numbering::getNum(db()), u"A00007"_s);
    EXPECT_EQ(counter(), 7) << "getNum does not advance the counter";
    setNumbering(6, 1, u"A"_s, u"Z"_s);
    EXPECT_EQ(Numbering::getNum(db()), u"A0001Z"_s);
    setNumbering(4, 123456, {});
    EXPECT_EQ(Numbering::getNum(db()), u"123456"_s);
    // The length is the width from the settings, 4, and not the six characters of the number just
    // formed.
    EXPECT_EQ(Numbering::getNumLength(db()), 4);
}

TEST_P(NumberingTest, NullAffixesAreEmpty)
{
    // With no affixes all five places go to the counter, so 12 becomes 00012.
    db().exec(u"update [系统信息] set [前置字符]=null,[后置字符]=null,[编号值]=12,[编号宽度]=5"_s);
    const Numbering::Settings s = Numbering::readSettings(db());
    EXPECT_TRUE(s.prefix.isEmpty());
    EXPECT_TRUE(s.suffix.isEmpty());
    EXPECT_EQ(Numbering::getNum(db()), u"00012"_s);
}

TEST_P(NumberingTest, IncrementAndInitialise)
{
    setNumbering(6, 7, u"A"_s);
    Numbering::incNum(db());
    EXPECT_EQ(counter(), 8);
    Numbering::initNum(db());
    EXPECT_EQ(counter(), 1);
}

TEST_P(NumberingTest, FirstFreeNumberFillsTheGap)
{
    setNumbering(6, 5, u"A"_s);
    for (const char *no : {"A00001", "A00002", "A00004"})
        insertEmployee(QString::fromLatin1(no), u"员工"_s);
    // The counter stands at 5, yet the answer is 3: the gap is found among the numbers in use and
    // not from the counter.
    EXPECT_EQ(Numbering::getBuNum(db()), u"A00003"_s);
}

// A leaver's number, or one that only his records still carry, is in use:
// the gap filler passes over it.
TEST_P(NumberingTest, ALeaversNumberIsNeverHandedOutAgain)
{
    setNumbering(6, 6, u"A"_s);
    for (const char *no : {"A00001", "A00002", "A00005"})
        insertEmployee(QString::fromLatin1(no), u"员工"_s);
    db().exec(u"insert into [员工离职] ([编号],[姓名]) values ('A00003','走了')"_s);
    db().exec(u"insert into [培训管理] ([员工编号],[员工姓名]) values ('A00004','删了')"_s);
    // A00003 belongs to a leaver and A00004 only to a training row, so with the three archive
    // numbers 1 to 5 are in use and 6 is the first free one.
    EXPECT_EQ(Numbering::getBuNum(db()), u"A00006"_s);
    // O'Neil carries a quote, which would end the text early in a statement that pasted the number
    // in unescaped.
    const struct {
        const char *number;
        bool used;
    } cases[] = {{"A00001", true}, {"A00003", true}, {"A00004", true}, {"A00006", false}, {"O'Neil", false}};
    for (const auto &c : cases)
        EXPECT_EQ(Numbering::numberInUse(db(), QString::fromLatin1(c.number)), c.used) << c.number;
}

TEST_P(NumberingTest, FirstFreeNumberIsOneWhenOneIsFree)
{
    setNumbering(6, 4, u"A"_s);
    for (const char *no : {"A00002", "A00003"})
        insertEmployee(QString::fromLatin1(no), u"员工"_s);
    EXPECT_EQ(Numbering::getBuNum(db()), u"A00001"_s);
}

TEST_P(NumberingTest, WithoutAGapTheNextAfterTheLast)
{
    setNumbering(6, 4, u"A"_s);
    // Inserted out of order, so that the result cannot rest on the order of the rows.
    for (const char *no : {"A00003", "A00001", "A00002"})
        insertEmployee(QString::fromLatin1(no), u"员工"_s);
    EXPECT_EQ(Numbering::getBuNum(db()), u"A00004"_s);
    EXPECT_EQ(Numbering::getBuNum(db()), Numbering::getNum(db()));
}

TEST_P(NumberingTest, NumbersInAnotherFormatAreNotCounted)
{
    setNumbering(6, 9, u"A"_s);
    // Typed by hand or from an earlier format: they neither fill nor open a gap.
    for (const char *no : {"1005", "A1", "A00001", "A00002", "B00003", "A0000X"})
        insertEmployee(QString::fromLatin1(no), u"员工"_s);
    // B00003 has another prefix and does not occupy 3; A1 is too short for the width. Only A00001
    // and A00002 count, so 3 is free.
    EXPECT_EQ(Numbering::getBuNum(db()), u"A00003"_s);
}

TEST_P(NumberingTest, NothingToFillInAnArchiveWithoutNumbersOfTheFormat)
{
    setNumbering(6, 1, u"A"_s);
    // Empty although the counter could supply A00001: without a number of the format there is no
    // gap to fill.
    EXPECT_TRUE(Numbering::getBuNum(db()).isEmpty());
    insertEmployee(u"1001"_s, u"员工"_s);
    EXPECT_TRUE(Numbering::getBuNum(db()).isEmpty());
}

// Two workstations saving new employees at once: the other's save moves the
// counter right before this one's does. Each move is the counter's own
// relative change, so neither is lost, and the numbers the two saves take
// are two.
TEST_P(NumberingTest, TwoWorkstationsMovingTheCounterAtOnceLoseNeitherMove)
{
    // Number and row are written through the connection passed in, so the same steps serve both
    // workstations.
    const auto save = [](Db &on, const QString &name) {
        const QString number = Numbering::takeNum(on);
        on.exec(u"insert into [人事档案] ([编号],[姓名],[所属部门]) values (?,?,'总公司\\生产部')"_s, {number, name});
        return number;
    };
    setNumbering(6, 7, u"A"_s);
    QString theirs;
    QString ours;
    {
        // Set up before the transaction begins, so that the first write inside it is the one that
        // lets the other save in.
        OtherWorkstationAt meanwhile(testDb(), OtherWorkstationAt::firstWrite(),
                                     [&](Db &other) { theirs = save(other, u"他"_s); });
        Transaction tx(db());
        ours = save(db(), u"我"_s);
        tx.commit();
        ASSERT_TRUE(meanwhile.reached());
        EXPECT_EQ(meanwhile.join(), std::nullopt);
    }
    // The other save fills theirs by reference, so it is compared only after join().
    EXPECT_NE(ours, theirs);
    EXPECT_EQ(QSet<QString>({ours, theirs}), QSet<QString>({u"A00007"_s, u"A00008"_s}));
    EXPECT_EQ(counter(), 9);
    EXPECT_EQ(employeeCount(), 2);

    // A typed number moves the counter by one, another workstation's typed number too.
    {
        OtherWorkstationAt meanwhile(testDb(), OtherWorkstationAt::firstWrite(),
                                     [](Db &other) { Numbering::incNum(other); });
        Transaction tx(db());
        Numbering::incNum(db());
        tx.commit();
        EXPECT_EQ(meanwhile.join(), std::nullopt);
    }
    // 9 after the two saves, plus one for each of the two typed numbers.
    EXPECT_EQ(counter(), 11);
}

} // namespace
