// The summaries of the personal-history tables in the archive's memos, on
// both engines: the line formats, CR alone between lines, '' without rows.
#include "support/dbtest.h"

#include "archive/historysummary.h"
#include "support/otherworkstation.h"

using namespace Qt::StringLiterals;

namespace {

// Checks the text that HistorySummary::rebuild makes from an employee's rows in a history table
// and stores in the archive column named after that table. Each test inserts rows, calls rebuild
// for one table and one employee, and reads the column back through memo. Inserting rows does not
// change the summary by itself; the tests always rebuild before expecting new text. The last test
// interleaves two connections to show that neither loses the other's row.
class HistorySummaryTest : public DbTest {
protected:
    void prepare() override
    {
        // Two employees, so that a rebuild for 1001 can be shown to leave 1002 alone.
        for (const char *no : {"1001", "1002"})
            db().exec(u"insert into [人事档案] ([编号],[姓名]) values (?,'某')"_s, {QString::fromUtf8(no)});
    }
    QVariant memo(const char *table, const char *no = "1001")
    {
        // A column name cannot be bound as a parameter, so it is put into the statement text,
        // while the employee number is bound.
        return db().scalar(u"select [%1] from [人事档案] where [编号]=?"_s.arg(QString::fromUtf8(table)),
                           {QString::fromUtf8(no)});
    }
};
KORVAN_ENGINES(HistorySummaryTest);

TEST_P(HistorySummaryTest, SocialRelationsInRowOrderEachLineEndedByCr)
{
    db().exec(u"insert into [社会关系] ([员工编号],[成员姓名],[与本人关系],[出生日期],[工作单位],[政治面貌],[担任职务]) "
                             "values ('1001','张三','父亲','1960-01-02','单位A','党员','科长')"_s);
    db().exec(u"insert into [社会关系] ([员工编号],[成员姓名],[与本人关系]) values ('1001','李四','母亲')"_s);
    // 1002 has a row of its own, yet its memo stays null, because only 1001 is rebuilt.
    db().exec(u"insert into [社会关系] ([员工编号],[成员姓名],[与本人关系]) values ('1002','王五','兄')"_s);
    HistorySummary::rebuild(db(), u"社会关系"_s, u"1001"_s);
    // The post held is not part of the line. A missing value keeps its label with nothing after
    // it, and the last line ends in CR too.
    EXPECT_EQ(memo("社会关系").toString(),
              u"张三：父亲，出生日期：1960-01-02，工作单位：单位A，政治面貌：党员\r"
                             "李四：母亲，出生日期：，工作单位：，政治面貌：\r"_s);
    EXPECT_TRUE(memo("社会关系", "1002").isNull()) << "another employee's memo is not touched";
}

TEST_P(HistorySummaryTest, TheLinesOfTheOtherThreeTables)
{
    // No dates are given, so the line begins with the bare ～ that otherwise joins start and end.
    // The doubled quote is SQL for a single one.
    db().exec(u"insert into [工作经历] ([员工编号],[工作单位],[担任职务],[工作内容],[离职原因]) "
                             "values ('1001','O''Neil Ltd','工程师','设计','搬家')"_s);
    db().exec(u"insert into [学习经历] ([员工编号],[起始日期],[结束日期],[学校名称],[所学专业],[学习成绩],[学校类型]) "
                             "values ('1001','2000-09-01','2004-07-01','某大学','机械','优','本科')"_s);
    db().exec(u"insert into [奖励处分] ([员工编号],[奖惩日期],[奖惩类型],[奖惩原因],[奖惩内容]) "
                             "values ('1001','2020-01-05','奖励','先进','奖金')"_s);
    const struct {
        const char *table;
        QString text;
    } cases[] = {
        {"工作经历", u"～，O'Neil Ltd，工程师，设计\r"_s},
        {"学习经历", u"2000-09-01～2004-07-01，某大学，机械，优\r"_s},
        {"奖励处分", u"2020-01-05，奖励，先进，奖金\r"_s},
    };
    for (const auto &c : cases) {
        HistorySummary::rebuild(db(), QString::fromUtf8(c.table), u"1001"_s);
        EXPECT_EQ(memo(c.table).toString(), c.text) << c.table;
        EXPECT_FALSE(memo(c.table).toString().contains(QLatin1Char('\n'))) << c.table;
    }
}

TEST_P(HistorySummaryTest, NoRowsLeaveAnEmptyTextNotNull)
{
    db().exec(u"insert into [奖励处分] ([员工编号],[奖惩类型]) values ('1001','惩罚')"_s);
    HistorySummary::rebuild(db(), u"奖励处分"_s, u"1001"_s);
    // Date, reason and content are null here; their separators stay, so each value keeps its place
    // in the line.
    EXPECT_EQ(memo("奖励处分").toString(), u"，惩罚，，\r"_s);
    db().exec(u"delete from [奖励处分]"_s);
    HistorySummary::rebuild(db(), u"奖励处分"_s, u"1001"_s);
    // Kept as a QVariant because toString gives an empty text for null as well, and the two must
    // be told apart.
    const QVariant emptied = memo("奖励处分");
    EXPECT_FALSE(emptied.isNull());
    EXPECT_EQ(emptied.toString(), QString());
}

TEST_P(HistorySummaryTest, OnlyTheFourTablesAreSummedUp)
{
    EXPECT_TRUE(HistorySummary::isSummarised(u"学习经历"_s));
    EXPECT_FALSE(HistorySummary::isSummarised(u"职称评定"_s));
    // A table outside the four is passed over without an error, and no other memo is written in
    // its stead.
    HistorySummary::rebuild(db(), u"职称评定"_s, u"1001"_s);
    EXPECT_TRUE(memo("社会关系").isNull());
}

// Two workstations each add a relation of 1001 and rebuild his summary; the
// second's comes between the first's reading of the rows and its writing of
// the summary. The second waits for the first's hold of the archive row and
// reads both rows: the summary holds both, whoever writes last.
TEST_P(HistorySummaryTest, TwoWorkstationsAddingRowsForOneEmployeeBothStayInTheSummary)
{
    const auto add = [](Db &on, const QString &name) {
        on.exec(u"insert into [社会关系] ([员工编号],[成员姓名],[与本人关系]) values ('1001',?,'兄')"_s, {name});
    };
    {
        Transaction tx(db());
        // Done before the other workstation is armed, so the first write it waits for is the one
        // inside rebuild and not this insert.
        add(db(), u"甲"_s);
        OtherWorkstationAt meanwhile(testDb(), OtherWorkstationAt::firstWrite(), [&](Db &other) {
            add(other, u"乙"_s);
            HistorySummary::rebuild(other, u"社会关系"_s, u"1001"_s);
        });
        HistorySummary::rebuild(db(), u"社会关系"_s, u"1001"_s);
        // The commit releases the archive row. It must come before join, as the second rebuild
        // cannot finish while the first still holds the row.
        tx.commit();
        ASSERT_TRUE(meanwhile.reached());
        EXPECT_TRUE(meanwhile.waited()) << "the second rebuild waits for the first";
        // No value means that the other workstation's work ended without an error.
        EXPECT_EQ(meanwhile.join(), std::nullopt);
    }
    EXPECT_EQ(memo("社会关系").toString(),
              u"甲：兄，出生日期：，工作单位：，政治面貌：\r乙：兄，出生日期：，工作单位：，政治面貌：\r"_s);
}

} // namespace
