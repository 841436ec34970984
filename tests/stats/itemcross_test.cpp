// The per-employee item cross-tabs on both engines: the layouts and their
// capacity, the reward amounts and counts per item, kind and in all, the
// operator's scope and each record counted once, the insurance shares and
// their month count, the department summary of a run, the operators' rows
// kept apart and a failed run.
#include "support/shippedkinds.h"
#include "support/dbtest.h"

#include "stats/itemcross.h"

#include <QDate>

namespace {

using S = QString;

const S kScope = S("总公司\\市场部");

class ItemCrossRuns : public DbTest {
protected:
    void prepare() override { clearShippedKinds(db()); }
    ItemCross cross(const QString &opr = S("admin"), const QString &scope = kScope) { return ItemCross(db(), opr, scope); }

    void addItem(const QString &name, const QString &kind)
    {
        db().exec(S("insert into [奖惩项目] ([奖惩项目],[奖惩类型]) values (?,?)"), {name, kind});
    }
    void addReward(const QString &no, const QString &item, const QString &kind, const QVariant &amount,
                   const QString &month, const QString &dep = kScope, const QString &job = S("职员"))
    {
        db().exec(S("insert into [奖惩管理] ([员工编号],[员工姓名],[所属部门],[职务],[奖惩项目],[奖惩类型],[奖惩金额],[所属月份]) "
                    "values (?,?,?,?,?,?,?,?)"),
                  {no, S("姓名") + no, dep, job, item, kind, amount, month});
    }
    void addType(const QString &type)
    {
        db().exec(S("insert into [保险类型] ([保险类型]) values (?)"), {type});
    }
    void addInsurance(const QString &no, const QString &type, double base, double personal, double company,
                      const QVariant &effective, const QString &dep = kScope)
    {
        db().exec(S("insert into [保险管理] ([员工编号],[员工姓名],[所属部门],[保险类型],[保险金额],[个人支付金额],"
                    "[单位支付金额],[生效时间],[保险状态]) values (?,?,?,?,?,?,?,?,'投保中')"),
                  {no, S("姓名") + no, dep, type, base, personal, company, effective});
    }
    // Items 加班 (奖励), 旷工 and 迟到 (惩罚).
    void addThreeItems()
    {
        addItem(S("加班"), S("奖励"));
        addItem(S("旷工"), S("惩罚"));
        addItem(S("迟到"), S("惩罚"));
    }
    static QStringList titles(const ItemCrossLayout &layout)
    {
        QStringList out;
        for (const ItemCrossColumn &c : layout.columns)
            out << c.title;
        return out;
    }
    // The value columns of a row.
    static QList<double> values(const QVariantList &row)
    {
        QList<double> out;
        for (qsizetype i = ItemCross::identityColumns().size(); i < row.size(); ++i)
            out << row.at(i).toDouble();
        return out;
    }
    // 员工编号|所属部门|职务 of each row.
    static QStringList identities(const ItemCrossRun &run)
    {
        QStringList out;
        for (const QVariantList &r : run.rows)
            out << r.at(0).toString() + QLatin1Char('|') + r.at(2).toString() + QLatin1Char('|') + r.at(3).toString();
        return out;
    }
};
KORVAN_ENGINES(ItemCrossRuns);

TEST_P(ItemCrossRuns, TheRewardLayoutHasTwoColumnsPerItemThenSubtotalsAndTotals)
{
    addThreeItems();
    addItem(S("其他"), S("表彰"));
    const ItemCrossLayout layout = cross().rewardLayout();
    EXPECT_EQ(titles(layout), (QStringList{S("奖励|加班|金额"), S("奖励|加班|次数"), S("奖励|合计|金额"), S("奖励|合计|次数"),
                                           S("惩罚|旷工|金额"), S("惩罚|旷工|次数"), S("惩罚|迟到|金额"), S("惩罚|迟到|次数"),
                                           S("惩罚|合计|金额"), S("惩罚|合计|次数"), S("总合计|总金额"), S("总合计|总次数")}));
    QList<int> colours;
    for (const ItemCrossColumn &c : layout.columns)
        colours << c.colour;
    const int sub = kItemCrossSubtotalColour;
    const int all = kItemCrossTotalColour;
    EXPECT_EQ(colours, (QList<int>{0, 0, sub, sub, 0, 0, 0, 0, sub, sub, all, all}));
    EXPECT_TRUE(layout.leftOut.isEmpty());
    EXPECT_TRUE(ItemCross::leftOutMessage(layout, true).isEmpty());
}

// Per item its amount and count over the range, the subtotals by kind and
// the totals over every record: an item missing from [奖惩项目] counts in its
// kind's subtotal and the totals only. Amounts add up exactly.
TEST_P(ItemCrossRuns, RewardsCountEachItemKindAndAllOverTheRange)
{
    addThreeItems();
    for (const char *month : {"2024-04", "2024-05", "2024-06"})
        addReward(S("E1"), S("加班"), S("奖励"), 80, S::fromLatin1(month));
    addReward(S("E1"), S("迟到"), S("惩罚"), -20, S("2024-04"));
    addReward(S("E1"), S("迟到"), S("惩罚"), -20, S("2024-06"));
    addReward(S("E1"), S("加班"), S("奖励"), 80, S("2024-07"));
    addReward(S("E1"), S("加班"), S("奖励"), 80, S("2024-03"));
    addReward(S("E2"), S("早退"), S("惩罚"), -15.5, S("2024-05"));
    addReward(S("E3"), S("加班"), S("奖励"), 250000.01, S("2024-04"));
    addReward(S("E3"), S("加班"), S("奖励"), 1000000.02, S("2024-05"));

    const ItemCrossRun run = cross().rewards(S("2024-04"), S("2024-06"));
    ASSERT_EQ(run.rows.size(), 3);
    EXPECT_EQ(run.rows.at(0).at(0).toString(), S("E1"));
    EXPECT_EQ(run.rows.at(0).at(1).toString(), S("姓名E1"));
    EXPECT_EQ(values(run.rows.at(0)), (QList<double>{240, 3, 240, 3, 0, 0, -40, 2, -40, 2, 200, 5}));
    EXPECT_EQ(values(run.rows.at(1)), (QList<double>{0, 0, 0, 0, 0, 0, 0, 0, -15.5, 1, -15.5, 1}));
    EXPECT_EQ(values(run.rows.at(2)),
              (QList<double>{1250000.03, 2, 1250000.03, 2, 0, 0, 0, 0, 0, 0, 1250000.03, 2}));
    // What the run returns is what the operator's rows hold.
    EXPECT_EQ(ItemCross::table().read(db(), S("admin")).size(), 3);
}

// The rows are the scope's records in the range (a sibling whose name only
// starts alike is outside); a department or job change gives a row per
// combination, each holding only the records that carry it.
TEST_P(ItemCrossRuns, RewardRowsFollowTheScopeAndTheCombinations)
{
    addItem(S("加班"), S("奖励"));
    addReward(S("E2"), S("加班"), S("奖励"), 10, S("2024-04"), S("总公司\\市场部二"));
    addReward(S("E1"), S("加班"), S("奖励"), 10, S("2024-04"), S("总公司\\市场部\\一组"));
    addReward(S("E1"), S("加班"), S("奖励"), 20, S("2024-05"), kScope);
    addReward(S("E1"), S("加班"), S("奖励"), 30, S("2024-05"), kScope, S("组长"));
    addReward(S("E1"), S("加班"), S("奖励"), 40, S("2024-05"), S("总公司\\销售部"));
    addReward(S("E0"), S("加班"), S("奖励"), 5, S("2024-08"), kScope);
    const ItemCrossRun run = cross().rewards(S("2024-04"), S("2024-06"));
    EXPECT_EQ(identities(run), (QStringList{S("E1|总公司\\市场部|组长"), S("E1|总公司\\市场部|职员"),
                                            S("E1|总公司\\市场部\\一组|职员")}));
    ASSERT_EQ(run.rows.size(), 3);
    EXPECT_EQ(values(run.rows.at(0)), (QList<double>{30, 1, 30, 1, 0, 0, 30, 1}));
    EXPECT_EQ(values(run.rows.at(1)), (QList<double>{20, 1, 20, 1, 0, 0, 20, 1}));
    EXPECT_EQ(values(run.rows.at(2)), (QList<double>{10, 1, 10, 1, 0, 0, 10, 1}));
    EXPECT_TRUE(cross(S("admin"), S("总公司\\市场部二")).rewards(S("2024-04"), S("2024-04")).rows.size() == 1);
}

// An employee with records in two departments of the scope and one outside
// it: a row per department with that department's records only, so the
// rows and the department summary add up to the scope's records, in both
// windows.
TEST_P(ItemCrossRuns, AnEmployeeInTwoDepartmentsCountsEachRecordOnce)
{
    const S sub = kScope + S("\\一组");
    const S outside = S("总公司\\销售部");
    addItem(S("加班"), S("奖励"));
    addItem(S("迟到"), S("惩罚"));
    addReward(S("E1"), S("加班"), S("奖励"), 100, S("2024-04"), kScope);
    addReward(S("E1"), S("迟到"), S("惩罚"), -30, S("2024-04"), kScope);
    addReward(S("E1"), S("加班"), S("奖励"), 50, S("2024-05"), sub);
    addReward(S("E1"), S("加班"), S("奖励"), 700, S("2024-05"), outside);
    addReward(S("E2"), S("加班"), S("奖励"), 8, S("2024-05"), sub);
    addType(S("养老保险"));
    addInsurance(S("E1"), S("养老保险"), 3000, 60, 120, QVariant(), kScope);
    addInsurance(S("E1"), S("养老保险"), 4000, 80, 160, QVariant(), sub);
    addInsurance(S("E1"), S("养老保险"), 9000, 900, 900, QVariant(), outside);

    const auto sumOf = [](const ItemCrossRun &run) {
        QList<double> total(run.layout.columns.size(), 0.0);
        for (const QVariantList &row : run.rows) {
            const QList<double> v = values(row);
            for (qsizetype i = 0; i < v.size(); ++i)
                total[i] += v.at(i);
        }
        return total;
    };
    const auto summaryOf = [this](const ItemCrossRun &run) {
        QList<int> all;
        for (int k = 1; k <= run.layout.columns.size(); ++k)
            all << k;
        const ItemCrossStatement st = cross().departmentSummary(run, all);
        QList<double> total(all.size(), 0.0);
        const Rows rows = db().query(st.sql, st.binds);
        for (const QVariantList &r : rows.data)
            for (qsizetype i = 1; i < r.size(); ++i)
                total[i - 1] += r.at(i).toDouble();
        return std::pair{rows.size(), total};
    };

    const ItemCrossRun rewards = cross().rewards(S("2024-04"), S("2024-05"));
    EXPECT_EQ(identities(rewards), (QStringList{S("E1|") + kScope + S("|职员"), S("E1|") + sub + S("|职员"),
                                                S("E2|") + sub + S("|职员")}));
    ASSERT_EQ(rewards.rows.size(), 3);
    EXPECT_EQ(values(rewards.rows.at(0)), (QList<double>{100, 1, 100, 1, -30, 1, -30, 1, 70, 2}));
    EXPECT_EQ(values(rewards.rows.at(1)), (QList<double>{50, 1, 50, 1, 0, 0, 0, 0, 50, 1}));
    const QList<double> rewardTotal{158, 3, 158, 3, -30, 1, -30, 1, 128, 4};
    EXPECT_EQ(sumOf(rewards), rewardTotal);
    EXPECT_EQ(summaryOf(rewards), std::pair(qsizetype(2), rewardTotal));

    const ItemCrossRun insurance = cross().insurance(ItemCross::Months::Current, QDate(2024, 1, 1), QDate(2024, 1, 1));
    ASSERT_EQ(insurance.rows.size(), 2);
    EXPECT_EQ(values(insurance.rows.at(0)), (QList<double>{3000, 60, 120, 60, 120}));
    EXPECT_EQ(values(insurance.rows.at(1)), (QList<double>{4000, 80, 160, 80, 160}));
    const QList<double> insuranceTotal{7000, 140, 280, 140, 280};
    EXPECT_EQ(sumOf(insurance), insuranceTotal);
    EXPECT_EQ(summaryOf(insurance), std::pair(qsizetype(2), insuranceTotal));
}

// 27 items get columns, rewards first; the rest count in the totals only.
TEST_P(ItemCrossRuns, PastTwentySevenItemsTheRestCountInTheTotalsOnly)
{
    for (int i = 1; i <= 30; ++i)
        addItem(S("项目%1").arg(i), S("奖励"));
    for (int i = 1; i <= 30; ++i)
        addReward(S("E1"), S("项目%1").arg(i), S("奖励"), i, S("2024-04"));
    const ItemCrossRun run = cross().rewards(S("2024-04"), S("2024-04"));
    EXPECT_EQ(run.layout.columns.size(), 60);
    EXPECT_EQ(run.layout.items.size(), 27);
    EXPECT_EQ(run.layout.leftOut, (QStringList{S("项目28"), S("项目29"), S("项目30")}));
    EXPECT_EQ(ItemCross::leftOutMessage(run.layout, true),
              S("奖惩项目超过27个，以下项目未单独列出，只计入合计：项目28、项目29、项目30"));
    EXPECT_EQ(run.layout.columns.at(53).title, S("奖励|项目27|次数"));
    EXPECT_EQ(run.layout.columns.at(58).title, S("总合计|总金额"));
    ASSERT_EQ(run.rows.size(), 1);
    const QList<double> v = values(run.rows.first());
    ASSERT_EQ(v.size(), 60);
    EXPECT_EQ(v.at(52), 27);
    EXPECT_EQ(v.at(54), 465); // 奖励|合计|金额: 1 + 2 + ... + 30
    EXPECT_EQ(v.at(55), 30);
    EXPECT_EQ(v.at(58), 465);
    EXPECT_EQ(v.at(59), 30);
    // A penalty item after 27 rewards is left out too.
    addItem(S("迟到"), S("惩罚"));
    EXPECT_EQ(cross().rewardLayout().leftOut.last(), S("迟到"));
}

// The insurance shares: current month once; accumulated from the later of
// 生效时间 and the start to the end; the record with the lowest key per type.
TEST_P(ItemCrossRuns, InsuranceSharesTimesTheMonthsOfTheRange)
{
    addType(S("养老保险"));
    addType(S("医疗保险"));
    struct Case {
        const char *effective;
        double personal, company;
    };
    const Case cases[] = {{"2024-01-15", 240, 480}, {"2023-06-01", 320, 640}, {"", 320, 640}, {"2024-05-01", 0, 0}};
    for (const Case &c : cases) {
        db().exec(S("delete from [保险管理]"));
        const QVariant effective = *c.effective ? QVariant(S::fromLatin1(c.effective)) : QVariant();
        addInsurance(S("E1"), S("养老保险"), 5000, 80, 160, effective);
        addInsurance(S("E1"), S("养老保险"), 9000, 1, 1, S("2023-01-01"));
        const ItemCrossRun accumulated =
            cross().insurance(ItemCross::Months::Accumulated, QDate(2023, 12, 10), QDate(2024, 3, 31));
        ASSERT_EQ(accumulated.rows.size(), 1) << c.effective;
        EXPECT_EQ(values(accumulated.rows.first()),
                  (QList<double>{5000, c.personal, c.company, 0, 0, 0, c.personal, c.company}))
            << c.effective;
        const ItemCrossRun current = cross().insurance(ItemCross::Months::Current, QDate(2023, 12, 10), QDate(2024, 3, 31));
        EXPECT_EQ(values(current.rows.first()), (QList<double>{5000, 80, 160, 0, 0, 0, 80, 160})) << c.effective;
    }
    // Across a year end: from 2023-11-15 to 2024-02-10, in effect from
    // 2023-12-01 three months, from before the start four.
    db().exec(S("delete from [保险管理]"));
    addInsurance(S("E1"), S("养老保险"), 1000, 10, 20, S("2023-12-01"));
    addInsurance(S("E1"), S("医疗保险"), 2000, 1, 2, S("2023-10-01"));
    addInsurance(S("E2"), S("医疗保险"), 2000, 1, 2, S("2023-10-01"), S("总公司\\市场部二"));
    const ItemCrossRun run = cross().insurance(ItemCross::Months::Accumulated, QDate(2023, 11, 15), QDate(2024, 2, 10));
    ASSERT_EQ(run.rows.size(), 1);
    EXPECT_EQ(values(run.rows.first()), (QList<double>{1000, 30, 60, 2000, 4, 8, 34, 68}));
    // A start after the end counts no month.
    const ItemCrossRun reversed = cross().insurance(ItemCross::Months::Accumulated, QDate(2024, 3, 1), QDate(2024, 1, 31));
    EXPECT_EQ(values(reversed.rows.first()), (QList<double>{1000, 0, 0, 2000, 0, 0, 0, 0}));
}

TEST_P(ItemCrossRuns, PastNineteenTypesTheRestHaveNoColumns)
{
    for (int i = 1; i <= 21; ++i)
        addType(S("类型%1").arg(i));
    addInsurance(S("E1"), S("类型1"), 100, 1, 2, QVariant());
    addInsurance(S("E1"), S("类型20"), 100, 5, 5, QVariant());
    const ItemCrossRun run = cross().insurance(ItemCross::Months::Current, QDate(2024, 1, 1), QDate(2024, 1, 1));
    EXPECT_EQ(run.layout.columns.size(), 59);
    EXPECT_EQ(run.layout.columns.last().title, S("合计|单位支付"));
    EXPECT_EQ(ItemCross::leftOutMessage(run.layout, false), S("保险类型超过19个，以下类型未列出：类型20、类型21"));
    const QList<double> v = values(run.rows.first());
    ASSERT_EQ(v.size(), 59);
    EXPECT_EQ(v.mid(57), (QList<double>{1, 2}));
}

// 按部门统计 sums the chosen value columns per department path of the rows
// a run wrote; they are the run's while no later run of the operator, in
// either window, has replaced them; another operator's run leaves them alone.
TEST_P(ItemCrossRuns, TheDepartmentSummaryReadsTheRowsOfItsRun)
{
    addThreeItems();
    addType(S("养老保险"));
    EXPECT_FALSE(cross().holds(ItemCrossRun{}));
    addReward(S("E1"), S("加班"), S("奖励"), 80, S("2024-04"));
    addReward(S("E2"), S("加班"), S("奖励"), 20, S("2024-04"));
    addReward(S("E3"), S("迟到"), S("惩罚"), -20, S("2024-04"), S("总公司\\市场部\\一组"));
    addInsurance(S("E1"), S("养老保险"), 5000, 80, 160, QVariant());
    const ItemCrossRun run = cross().rewards(S("2024-04"), S("2024-04"));
    EXPECT_TRUE(cross().holds(run));
    EXPECT_FALSE(cross().holds(cross().rewards(S("2024-05"), S("2024-05"))));
    EXPECT_FALSE(cross(S("other"), S("总公司")).holds(run));

    const ItemCrossRun again = cross().rewards(S("2024-04"), S("2024-04"));
    EXPECT_FALSE(cross().holds(run));
    cross(S("other"), S("总公司")).rewards(S("2024-04"), S("2024-04"));
    EXPECT_TRUE(cross().holds(again));
    EXPECT_EQ(ItemCross::table().read(db(), S("admin")).size(), 3);

    const ItemCrossStatement st = cross().departmentSummary(again, {1, 2, 11});
    const Rows rows = db().query(st.sql, st.binds);
    EXPECT_EQ(rows.columns, (QStringList{S("所属部门"), S("考勤1"), S("考勤2"), S("考勤11")}));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.data.at(0).at(0).toString(), kScope);
    EXPECT_EQ(rows.data.at(0).at(1).toDouble(), 100);
    EXPECT_EQ(rows.data.at(0).at(2).toDouble(), 2);
    EXPECT_EQ(rows.data.at(1).at(0).toString(), kScope + S("\\一组"));
    EXPECT_EQ(rows.data.at(1).at(3).toDouble(), -20);

    // The insurance window's run replaces the reward rows.
    const ItemCrossRun insurance = cross().insurance(ItemCross::Months::Current, QDate(2024, 1, 1), QDate(2024, 1, 1));
    EXPECT_FALSE(cross().holds(again));
    EXPECT_TRUE(cross().holds(insurance));
}

// A failed run throws the database's message and keeps the operator's rows.
TEST_P(ItemCrossRuns, AFailedRunKeepsTheRows)
{
    addThreeItems();
    addReward(S("E1"), S("加班"), S("奖励"), 80, S("2024-04"));
    addType(S("养老保险"));
    cross().rewards(S("2024-04"), S("2024-04"));
    db().exec(S("drop table [保险管理]"));
    EXPECT_THROW(cross().insurance(ItemCross::Months::Current, QDate(2024, 1, 1), QDate(2024, 1, 1)), DbError);
    EXPECT_EQ(ItemCross::table().read(db(), S("admin")).size(), 1);
    db().exec(S("drop table [奖惩项目]"));
    EXPECT_THROW(cross().rewardLayout(), DbError);
}

} // namespace
