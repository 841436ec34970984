// The month range checks and the grouped statement without a window: its
// rows cell by cell on both engines, the month bounds bound and normalised,
// a Null group first, and item and set names that no SQL text could carry.
#include "salarystats_fixture.h"

#include "stats/groupstatement.h"
#include "stats/monthrange.h"

using namespace Qt::StringLiterals;

namespace {

using Box = MonthRange::Box;

// Runs a table of four typed texts through MonthRange::check and compares the failing box, its
// message and the two normalised months. The texts are judged left to right, year before month.
// Order of the two months is not judged here: 2024-06 to 2024-01 passes, and the grouped statement
// then returns no rows for such a range.
TEST(MonthRangeCheck, ChecksTheFourTextsInOrderAndNormalisesTheMonths)
{
    // The rows fill these members by position, so a new member must keep its place in every row.
    // Rejected input expects both months empty, even where the first pair was good: 2024/04 with
    // an empty end month still gives an empty start.
    const struct {
        const char *yearFrom, *monthFrom, *yearTo, *monthTo;
        std::optional<Box> failing;
        const char *message;
        const char *from, *to;
    } cases[] = {
        {"", "04", "2024", "06", Box::YearFrom, "请选择年！", "", ""},
        {"2024", " ", "2024", "06", Box::MonthFrom, "请选择月！", "", ""},
        {"2024", "04", "", "06", Box::YearTo, "请选择年！", "", ""},
        {"2024", "04", "2024", "", Box::MonthTo, "请选择月！", "", ""},
        {"24", "04", "2024", "06", Box::YearFrom, "请选择年！", "", ""},
        {"2024x", "04", "2024", "06", Box::YearFrom, "请选择年！", "", ""},
        {"2024", "13", "2024", "06", Box::MonthFrom, "请选择月！", "", ""},
        {"2024", "0", "2024", "06", Box::MonthFrom, "请选择月！", "", ""},
        {"2024", "04", "2024", "1a", Box::MonthTo, "请选择月！", "", ""},
        {"2024", "3", "2024", "6", std::nullopt, "", "2024-03", "2024-06"},
        {" 2024 ", "03 ", "2025", "12", std::nullopt, "", "2024-03", "2025-12"},
        {"2024", "06", "2024", "01", std::nullopt, "", "2024-06", "2024-01"},
    };
    for (const auto &c : cases) {
        const MonthRange::Verdict v = MonthRange::check(QString::fromUtf8(c.yearFrom), QString::fromUtf8(c.monthFrom),
                                                        QString::fromUtf8(c.yearTo), QString::fromUtf8(c.monthTo));
        // Names the table row in a failure, since all rows share one test body and the EXPECT
        // checks carry on after a mismatch.
        const std::string label = std::string(c.yearFrom) + "/" + c.monthFrom + "-" + c.yearTo + "/" + c.monthTo;
        EXPECT_EQ(v.failing, c.failing) << label;
        EXPECT_EQ(v.message, QString::fromUtf8(c.message)) << label;
        EXPECT_EQ(v.fromMonth, QString::fromUtf8(c.from)) << label;
        EXPECT_EQ(v.toMonth, QString::fromUtf8(c.to)) << label;
    }
    EXPECT_EQ(MonthRange::normalise(u"2024"_s, u"3"_s), u"2024-03"_s);
    EXPECT_EQ(MonthRange::normalise(u"2024"_s, u"13"_s), std::nullopt);
}

class GroupStatement_ : public SalaryStatData {
protected:
    // The statement's rows, cells joined by '|'; numbers with two decimals.
    QStringList rowsOf(const GroupQuery &q)
    {
        const GroupStatement st = buildGroupStatement(q, db().dialect());
        const Rows rows = db().query(st.sql, st.binds);
        QStringList out;
        for (const QVariantList &r : rows.data) {
            QStringList cells;
            // Relies on the column order of the statement: group columns first, then the optional
            // count, then the items. With one group column, index 0 is text and the rest are
            // numbers, as in 7.00|7000.00|695.75.
            for (int i = 0; i < r.size(); ++i) {
                const QVariant &v = r.at(i);
                // Must come before the conversions, which would turn Null into an empty text or
                // 0.00 and hide it.
                if (v.isNull())
                    cells << u"<null>"_s;
                else if (i < q.groupBy.size())
                    cells << v.toString();
                else
                    cells << QString::number(v.toDouble(), 'f', 2);
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    GroupQuery query(QStringList groupBy, bool count, StatAggregate::Kind kind, const QString &from = u"2024-01"_s,
                     const QString &to = u"2024-06"_s)
    {
        // The condition has one placeholder and so one bind. Designated initialisers must follow
        // the declaration order of GroupQuery's members.
        return GroupQuery{.source = u"工资管理"_s,
                          .condition = u"[工资帐套]=?"_s,
                          .conditionBinds = {u"生产"_s},
                          .groupBy = std::move(groupBy),
                          .count = count,
                          .items = salarySetAggregates(db(), u"生产"_s, kind),
                          .fromMonth = from,
                          .toMonth = to};
    }
};
KORVAN_ENGINES(GroupStatement_);

TEST_P(GroupStatement_, SumsAndAveragesPerGroupWithTheItemsInTheirOrder)
{
    const GroupQuery sums = query({u"员工编号"_s}, false, StatAggregate::Kind::Sum);
    const GroupStatement st = buildGroupStatement(sums, db().dialect());
    EXPECT_EQ(st.captions, (QStringList{u"员工编号"_s, u"基本工资"_s, u"岗位工资"_s}));
    // The condition's binds come before the two months, matching the order of the placeholders.
    EXPECT_EQ(st.binds, (QVariantList{u"生产"_s, u"2024-01"_s, u"2024-06"_s}));
    EXPECT_FALSE(st.sql.contains(u"2024"_s));
    EXPECT_EQ(rowsOf(sums), (QStringList{u"E1|3000.00|295.75"_s, u"E2|2000.00|300.00"_s, u"E3|2000.00|100.00"_s}));
    // The average divides by the rows in range: E1 has three, so 295.75 / 3 gives 98.58.
    EXPECT_EQ(rowsOf(query({u"员工编号"_s}, false, StatAggregate::Kind::Average)),
              (QStringList{u"E1|1000.00|98.58"_s, u"E2|1000.00|150.00"_s, u"E3|1000.00|50.00"_s}));
    // 人数 counts sheet rows: an employee once per month of the range.
    EXPECT_EQ(rowsOf(query({u"所属部门"_s}, true, StatAggregate::Kind::Sum)),
              (QStringList{u"总公司\\生产部|7.00|7000.00|695.75"_s}));
    // Adding a group column only splits the rows: 5 + 2 gives the 7 above, and 395.75 + 300.00
    // gives 695.75.
    EXPECT_EQ(rowsOf(query({u"所属部门"_s, u"职务"_s}, true, StatAggregate::Kind::Sum)),
              (QStringList{u"总公司\\生产部|车工|5.00|5000.00|395.75"_s, u"总公司\\生产部|钳工|2.00|2000.00|300.00"_s}));
    // A range that starts after its end lists nothing.
    EXPECT_TRUE(rowsOf(query({u"员工编号"_s}, false, StatAggregate::Kind::Sum, u"2024-06"_s, u"2024-01"_s)).isEmpty());
    // Equal bounds return that month's rows, so both ends are inclusive.
    EXPECT_EQ(rowsOf(query({u"员工编号"_s}, false, StatAggregate::Kind::Sum, u"2024-05"_s, u"2024-05"_s)),
              (QStringList{u"E1|1000.00|80.00"_s, u"E2|1000.00|200.00"_s, u"E3|1000.00|50.00"_s}));
}

TEST_P(GroupStatement_, ANullGroupComesFirstOnBothEngines)
{
    // The last argument leaves 职务 Null. Database engines differ in where they sort Null by
    // default, so the list comparison pins its place.
    insertSheetRow(u"生产"_s, u"E4"_s, u"2024-05"_s, 10, 10, QVariant());
    EXPECT_EQ(rowsOf(query({u"职务"_s}, true, StatAggregate::Kind::Sum)),
              (QStringList{u"<null>|1.00|10.00|10.00"_s, u"车工|5.00|5000.00|395.75"_s, u"钳工|2.00|2000.00|300.00"_s}));
}

TEST_P(GroupStatement_, ItemAndSetNamesOfAnyKindCaptionTheirColumns)
{
    const QString set = u"O'Brien组"_s;
    insertSet(set);
    insertItem(set, 1, u"绩效 奖金"_s);
    insertItem(set, 2, u"O'Neil补贴"_s);
    insertSheetRow(set, u"E9"_s, u"2024-05"_s, 12.5, 7, u"车工"_s);
    GroupQuery q = query({u"员工编号"_s}, false, StatAggregate::Kind::Sum);
    // Binds and items have to change together: the bind picks the set's rows, the items pick its
    // columns and captions.
    q.conditionBinds = {set};
    q.items = salarySetAggregates(db(), set, StatAggregate::Kind::Sum);
    const GroupStatement st = buildGroupStatement(q, db().dialect());
    EXPECT_EQ(st.captions, (QStringList{u"员工编号"_s, u"绩效 奖金"_s, u"O'Neil补贴"_s}));
    // The set name and the second item both start with O', so one search covers the two.
    EXPECT_FALSE(st.sql.contains(u"O'"_s));
    EXPECT_EQ(rowsOf(q), QStringList{u"E9|12.50|7.00"_s});
    const auto item = salaryItemAggregate(db(), set, u"O'Neil补贴"_s, StatAggregate::Kind::Average);
    // Stops the test here if the item is not found, because the next line dereferences the
    // optional.
    ASSERT_TRUE(item);
    EXPECT_EQ(item->column, u"工资2"_s);
    EXPECT_FALSE(salaryItemAggregate(db(), set, u"没有"_s, StatAggregate::Kind::Sum).has_value());
    EXPECT_EQ(salarySetNames(db()), (QStringList{u"生产"_s, u"其他"_s, set}));
}

} // namespace
