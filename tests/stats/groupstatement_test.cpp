// The month range checks and the grouped statement without a window: its
// rows cell by cell on both engines, the month bounds bound and normalised,
// a Null group first, and item and set names that no SQL text could carry.
#include "salarystats_fixture.h"

#include "stats/groupstatement.h"
#include "stats/monthrange.h"

namespace {

using S = QString;
using Box = MonthRange::Box;

TEST(MonthRangeCheck, ChecksTheFourTextsInOrderAndNormalisesTheMonths)
{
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
        const MonthRange::Verdict v = MonthRange::check(S::fromUtf8(c.yearFrom), S::fromUtf8(c.monthFrom),
                                                        S::fromUtf8(c.yearTo), S::fromUtf8(c.monthTo));
        const std::string label = std::string(c.yearFrom) + "/" + c.monthFrom + "-" + c.yearTo + "/" + c.monthTo;
        EXPECT_EQ(v.failing, c.failing) << label;
        EXPECT_EQ(v.message, S::fromUtf8(c.message)) << label;
        EXPECT_EQ(v.fromMonth, S::fromUtf8(c.from)) << label;
        EXPECT_EQ(v.toMonth, S::fromUtf8(c.to)) << label;
    }
    EXPECT_EQ(MonthRange::normalise(S("2024"), S("3")), S("2024-03"));
    EXPECT_EQ(MonthRange::normalise(S("2024"), S("13")), std::nullopt);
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
            for (int i = 0; i < r.size(); ++i) {
                const QVariant &v = r.at(i);
                if (v.isNull())
                    cells << S("<null>");
                else if (i < q.groupBy.size())
                    cells << v.toString();
                else
                    cells << S::number(v.toDouble(), 'f', 2);
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    GroupQuery query(QStringList groupBy, bool count, StatAggregate::Kind kind, const S &from = S("2024-01"),
                     const S &to = S("2024-06"))
    {
        return GroupQuery{.source = S("工资管理"),
                          .condition = S("[工资帐套]=?"),
                          .conditionBinds = {S("生产")},
                          .groupBy = std::move(groupBy),
                          .count = count,
                          .items = salarySetAggregates(db(), S("生产"), kind),
                          .fromMonth = from,
                          .toMonth = to};
    }
};
KORVAN_ENGINES(GroupStatement_);

TEST_P(GroupStatement_, SumsAndAveragesPerGroupWithTheItemsInTheirOrder)
{
    const GroupQuery sums = query({S("员工编号")}, false, StatAggregate::Kind::Sum);
    const GroupStatement st = buildGroupStatement(sums, db().dialect());
    EXPECT_EQ(st.captions, (QStringList{S("员工编号"), S("基本工资"), S("岗位工资")}));
    EXPECT_EQ(st.binds, (QVariantList{S("生产"), S("2024-01"), S("2024-06")}));
    EXPECT_FALSE(st.sql.contains(S("2024")));
    EXPECT_EQ(rowsOf(sums), (QStringList{S("E1|3000.00|295.75"), S("E2|2000.00|300.00"), S("E3|2000.00|100.00")}));
    EXPECT_EQ(rowsOf(query({S("员工编号")}, false, StatAggregate::Kind::Average)),
              (QStringList{S("E1|1000.00|98.58"), S("E2|1000.00|150.00"), S("E3|1000.00|50.00")}));
    // 人数 counts sheet rows: an employee once per month of the range.
    EXPECT_EQ(rowsOf(query({S("所属部门")}, true, StatAggregate::Kind::Sum)),
              (QStringList{S("总公司\\生产部|7.00|7000.00|695.75")}));
    EXPECT_EQ(rowsOf(query({S("所属部门"), S("职务")}, true, StatAggregate::Kind::Sum)),
              (QStringList{S("总公司\\生产部|车工|5.00|5000.00|395.75"), S("总公司\\生产部|钳工|2.00|2000.00|300.00")}));
    // A range that starts after its end lists nothing.
    EXPECT_TRUE(rowsOf(query({S("员工编号")}, false, StatAggregate::Kind::Sum, S("2024-06"), S("2024-01"))).isEmpty());
    EXPECT_EQ(rowsOf(query({S("员工编号")}, false, StatAggregate::Kind::Sum, S("2024-05"), S("2024-05"))),
              (QStringList{S("E1|1000.00|80.00"), S("E2|1000.00|200.00"), S("E3|1000.00|50.00")}));
}

TEST_P(GroupStatement_, ANullGroupComesFirstOnBothEngines)
{
    insertSheetRow(S("生产"), S("E4"), S("2024-05"), 10, 10, QVariant());
    EXPECT_EQ(rowsOf(query({S("职务")}, true, StatAggregate::Kind::Sum)),
              (QStringList{S("<null>|1.00|10.00|10.00"), S("车工|5.00|5000.00|395.75"), S("钳工|2.00|2000.00|300.00")}));
}

TEST_P(GroupStatement_, ItemAndSetNamesOfAnyKindCaptionTheirColumns)
{
    const S set = S("O'Brien组");
    insertSet(set);
    insertItem(set, 1, S("绩效 奖金"));
    insertItem(set, 2, S("O'Neil补贴"));
    insertSheetRow(set, S("E9"), S("2024-05"), 12.5, 7, S("车工"));
    GroupQuery q = query({S("员工编号")}, false, StatAggregate::Kind::Sum);
    q.conditionBinds = {set};
    q.items = salarySetAggregates(db(), set, StatAggregate::Kind::Sum);
    const GroupStatement st = buildGroupStatement(q, db().dialect());
    EXPECT_EQ(st.captions, (QStringList{S("员工编号"), S("绩效 奖金"), S("O'Neil补贴")}));
    EXPECT_FALSE(st.sql.contains(S("O'")));
    EXPECT_EQ(rowsOf(q), QStringList{S("E9|12.50|7.00")});
    const auto item = salaryItemAggregate(db(), set, S("O'Neil补贴"), StatAggregate::Kind::Average);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->column, S("工资2"));
    EXPECT_FALSE(salaryItemAggregate(db(), set, S("没有"), StatAggregate::Kind::Sum).has_value());
    EXPECT_EQ(salarySetNames(db()), (QStringList{S("生产"), S("其他"), set}));
}

} // namespace
