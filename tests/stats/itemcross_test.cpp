// The per-employee item cross-tabs on both engines: the layouts and their
// capacity, the reward amounts and counts per item, kind and in all, the
// operator's scope and each record counted once, the insurance shares and
// their month count, the department summary of a run, the operators' rows
// kept apart and a failed run.
#include "support/shippedkinds.h"
#include "support/dbtest.h"

#include "stats/itemcross.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace {

const QString kScope = u"总公司\\市场部"_s;

class ItemCrossRuns : public DbTest {
protected:
    void prepare() override { clearShippedKinds(db()); }
    ItemCross cross(const QString &opr = u"admin"_s, const QString &scope = kScope) { return ItemCross(db(), opr, scope); }

    void addItem(const QString &name, const QString &kind)
    {
        db().exec(u"insert into [奖惩项目] ([奖惩项目],[奖惩类型]) values (?,?)"_s, {name, kind});
    }
    void addReward(const QString &no, const QString &item, const QString &kind, const QVariant &amount,
                   const QString &month, const QString &dep = kScope, const QString &job = u"职员"_s)
    {
        db().exec(u"insert into [奖惩管理] ([员工编号],[员工姓名],[所属部门],[职务],[奖惩项目],[奖惩类型],[奖惩金额],[所属月份]) "
                    "values (?,?,?,?,?,?,?,?)"_s,
                  {no, u"姓名"_s + no, dep, job, item, kind, amount, month});
    }
    void addType(const QString &type)
    {
        db().exec(u"insert into [保险类型] ([保险类型]) values (?)"_s, {type});
    }
    void addInsurance(const QString &no, const QString &type, double base, double personal, double company,
                      const QVariant &effective, const QString &dep = kScope)
    {
        db().exec(u"insert into [保险管理] ([员工编号],[员工姓名],[所属部门],[保险类型],[保险金额],[个人支付金额],"
                    "[单位支付金额],[生效时间],[保险状态]) values (?,?,?,?,?,?,?,?,'投保中')"_s,
                  {no, u"姓名"_s + no, dep, type, base, personal, company, effective});
    }
    // Items 加班 (奖励), 旷工 and 迟到 (惩罚).
    void addThreeItems()
    {
        addItem(u"加班"_s, u"奖励"_s);
        addItem(u"旷工"_s, u"惩罚"_s);
        addItem(u"迟到"_s, u"惩罚"_s);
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
    addItem(u"其他"_s, u"表彰"_s);
    const ItemCrossLayout layout = cross().rewardLayout();
    EXPECT_EQ(titles(layout), (QStringList{u"奖励|加班|金额"_s, u"奖励|加班|次数"_s, u"奖励|合计|金额"_s, u"奖励|合计|次数"_s,
                                           u"惩罚|旷工|金额"_s, u"惩罚|旷工|次数"_s, u"惩罚|迟到|金额"_s, u"惩罚|迟到|次数"_s,
                                           u"惩罚|合计|金额"_s, u"惩罚|合计|次数"_s, u"总合计|总金额"_s, u"总合计|总次数"_s}));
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
        addReward(u"E1"_s, u"加班"_s, u"奖励"_s, 80, QString::fromLatin1(month));
    addReward(u"E1"_s, u"迟到"_s, u"惩罚"_s, -20, u"2024-04"_s);
    addReward(u"E1"_s, u"迟到"_s, u"惩罚"_s, -20, u"2024-06"_s);
    addReward(u"E1"_s, u"加班"_s, u"奖励"_s, 80, u"2024-07"_s);
    addReward(u"E1"_s, u"加班"_s, u"奖励"_s, 80, u"2024-03"_s);
    addReward(u"E2"_s, u"早退"_s, u"惩罚"_s, -15.5, u"2024-05"_s);
    addReward(u"E3"_s, u"加班"_s, u"奖励"_s, 250000.01, u"2024-04"_s);
    addReward(u"E3"_s, u"加班"_s, u"奖励"_s, 1000000.02, u"2024-05"_s);

    const ItemCrossRun run = cross().rewards(u"2024-04"_s, u"2024-06"_s);
    ASSERT_EQ(run.rows.size(), 3);
    EXPECT_EQ(run.rows.at(0).at(0).toString(), u"E1"_s);
    EXPECT_EQ(run.rows.at(0).at(1).toString(), u"姓名E1"_s);
    EXPECT_EQ(values(run.rows.at(0)), (QList<double>{240, 3, 240, 3, 0, 0, -40, 2, -40, 2, 200, 5}));
    EXPECT_EQ(values(run.rows.at(1)), (QList<double>{0, 0, 0, 0, 0, 0, 0, 0, -15.5, 1, -15.5, 1}));
    EXPECT_EQ(values(run.rows.at(2)),
              (QList<double>{1250000.03, 2, 1250000.03, 2, 0, 0, 0, 0, 0, 0, 1250000.03, 2}));
    // What the run returns is what the operator's rows hold.
    EXPECT_EQ(ItemCross::table().read(db(), u"admin"_s).size(), 3);
}

// The rows are the scope's records in the range (a sibling whose name only
// starts alike is outside); a department or job change gives a row per
// combination, each holding only the records that carry it.
TEST_P(ItemCrossRuns, RewardRowsFollowTheScopeAndTheCombinations)
{
    addItem(u"加班"_s, u"奖励"_s);
    addReward(u"E2"_s, u"加班"_s, u"奖励"_s, 10, u"2024-04"_s, u"总公司\\市场部二"_s);
    addReward(u"E1"_s, u"加班"_s, u"奖励"_s, 10, u"2024-04"_s, u"总公司\\市场部\\一组"_s);
    addReward(u"E1"_s, u"加班"_s, u"奖励"_s, 20, u"2024-05"_s, kScope);
    addReward(u"E1"_s, u"加班"_s, u"奖励"_s, 30, u"2024-05"_s, kScope, u"组长"_s);
    addReward(u"E1"_s, u"加班"_s, u"奖励"_s, 40, u"2024-05"_s, u"总公司\\销售部"_s);
    addReward(u"E0"_s, u"加班"_s, u"奖励"_s, 5, u"2024-08"_s, kScope);
    const ItemCrossRun run = cross().rewards(u"2024-04"_s, u"2024-06"_s);
    EXPECT_EQ(identities(run), (QStringList{u"E1|总公司\\市场部|组长"_s, u"E1|总公司\\市场部|职员"_s,
                                            u"E1|总公司\\市场部\\一组|职员"_s}));
    ASSERT_EQ(run.rows.size(), 3);
    EXPECT_EQ(values(run.rows.at(0)), (QList<double>{30, 1, 30, 1, 0, 0, 30, 1}));
    EXPECT_EQ(values(run.rows.at(1)), (QList<double>{20, 1, 20, 1, 0, 0, 20, 1}));
    EXPECT_EQ(values(run.rows.at(2)), (QList<double>{10, 1, 10, 1, 0, 0, 10, 1}));
    EXPECT_TRUE(cross(u"admin"_s, u"总公司\\市场部二"_s).rewards(u"2024-04"_s, u"2024-04"_s).rows.size() == 1);
}

// An employee with records in two departments of the scope and one outside
// it: a row per department with that department's records only, so the
// rows and the department summary add up to the scope's records, in both
// windows.
TEST_P(ItemCrossRuns, AnEmployeeInTwoDepartmentsCountsEachRecordOnce)
{
    const QString sub = kScope + u"\\一组"_s;
    const QString outside = u"总公司\\销售部"_s;
    addItem(u"加班"_s, u"奖励"_s);
    addItem(u"迟到"_s, u"惩罚"_s);
    addReward(u"E1"_s, u"加班"_s, u"奖励"_s, 100, u"2024-04"_s, kScope);
    addReward(u"E1"_s, u"迟到"_s, u"惩罚"_s, -30, u"2024-04"_s, kScope);
    addReward(u"E1"_s, u"加班"_s, u"奖励"_s, 50, u"2024-05"_s, sub);
    addReward(u"E1"_s, u"加班"_s, u"奖励"_s, 700, u"2024-05"_s, outside);
    addReward(u"E2"_s, u"加班"_s, u"奖励"_s, 8, u"2024-05"_s, sub);
    addType(u"养老保险"_s);
    addInsurance(u"E1"_s, u"养老保险"_s, 3000, 60, 120, QVariant(), kScope);
    addInsurance(u"E1"_s, u"养老保险"_s, 4000, 80, 160, QVariant(), sub);
    addInsurance(u"E1"_s, u"养老保险"_s, 9000, 900, 900, QVariant(), outside);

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

    const ItemCrossRun rewards = cross().rewards(u"2024-04"_s, u"2024-05"_s);
    EXPECT_EQ(identities(rewards), (QStringList{u"E1|"_s + kScope + u"|职员"_s, u"E1|"_s + sub + u"|职员"_s,
                                                u"E2|"_s + sub + u"|职员"_s}));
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
        addItem(u"项目%1"_s.arg(i), u"奖励"_s);
    for (int i = 1; i <= 30; ++i)
        addReward(u"E1"_s, u"项目%1"_s.arg(i), u"奖励"_s, i, u"2024-04"_s);
    const ItemCrossRun run = cross().rewards(u"2024-04"_s, u"2024-04"_s);
    EXPECT_EQ(run.layout.columns.size(), 60);
    EXPECT_EQ(run.layout.items.size(), 27);
    EXPECT_EQ(run.layout.leftOut, (QStringList{u"项目28"_s, u"项目29"_s, u"项目30"_s}));
    EXPECT_EQ(ItemCross::leftOutMessage(run.layout, true),
              u"奖惩项目超过27个，以下项目未单独列出，只计入合计：项目28、项目29、项目30"_s);
    EXPECT_EQ(run.layout.columns.at(53).title, u"奖励|项目27|次数"_s);
    EXPECT_EQ(run.layout.columns.at(58).title, u"总合计|总金额"_s);
    ASSERT_EQ(run.rows.size(), 1);
    const QList<double> v = values(run.rows.first());
    ASSERT_EQ(v.size(), 60);
    EXPECT_EQ(v.at(52), 27);
    EXPECT_EQ(v.at(54), 465); // 奖励|合计|金额: 1 + 2 + ... + 30
    EXPECT_EQ(v.at(55), 30);
    EXPECT_EQ(v.at(58), 465);
    EXPECT_EQ(v.at(59), 30);
    // A penalty item after 27 rewards is left out too.
    addItem(u"迟到"_s, u"惩罚"_s);
    EXPECT_EQ(cross().rewardLayout().leftOut.last(), u"迟到"_s);
}

// The insurance shares: current month once; accumulated from the later of
// 生效时间 and the start to the end; the record with the lowest key per type.
TEST_P(ItemCrossRuns, InsuranceSharesTimesTheMonthsOfTheRange)
{
    addType(u"养老保险"_s);
    addType(u"医疗保险"_s);
    struct Case {
        const char *effective;
        double personal, company;
    };
    const Case cases[] = {{"2024-01-15", 240, 480}, {"2023-06-01", 320, 640}, {"", 320, 640}, {"2024-05-01", 0, 0}};
    for (const Case &c : cases) {
        db().exec(u"delete from [保险管理]"_s);
        const QVariant effective = *c.effective ? QVariant(QString::fromLatin1(c.effective)) : QVariant();
        addInsurance(u"E1"_s, u"养老保险"_s, 5000, 80, 160, effective);
        addInsurance(u"E1"_s, u"养老保险"_s, 9000, 1, 1, u"2023-01-01"_s);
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
    db().exec(u"delete from [保险管理]"_s);
    addInsurance(u"E1"_s, u"养老保险"_s, 1000, 10, 20, u"2023-12-01"_s);
    addInsurance(u"E1"_s, u"医疗保险"_s, 2000, 1, 2, u"2023-10-01"_s);
    addInsurance(u"E2"_s, u"医疗保险"_s, 2000, 1, 2, u"2023-10-01"_s, u"总公司\\市场部二"_s);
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
        addType(u"类型%1"_s.arg(i));
    addInsurance(u"E1"_s, u"类型1"_s, 100, 1, 2, QVariant());
    addInsurance(u"E1"_s, u"类型20"_s, 100, 5, 5, QVariant());
    const ItemCrossRun run = cross().insurance(ItemCross::Months::Current, QDate(2024, 1, 1), QDate(2024, 1, 1));
    EXPECT_EQ(run.layout.columns.size(), 59);
    EXPECT_EQ(run.layout.columns.last().title, u"合计|单位支付"_s);
    EXPECT_EQ(ItemCross::leftOutMessage(run.layout, false), u"保险类型超过19个，以下类型未列出：类型20、类型21"_s);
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
    addType(u"养老保险"_s);
    EXPECT_FALSE(cross().holds(ItemCrossRun{}));
    addReward(u"E1"_s, u"加班"_s, u"奖励"_s, 80, u"2024-04"_s);
    addReward(u"E2"_s, u"加班"_s, u"奖励"_s, 20, u"2024-04"_s);
    addReward(u"E3"_s, u"迟到"_s, u"惩罚"_s, -20, u"2024-04"_s, u"总公司\\市场部\\一组"_s);
    addInsurance(u"E1"_s, u"养老保险"_s, 5000, 80, 160, QVariant());
    const ItemCrossRun run = cross().rewards(u"2024-04"_s, u"2024-04"_s);
    EXPECT_TRUE(cross().holds(run));
    EXPECT_FALSE(cross().holds(cross().rewards(u"2024-05"_s, u"2024-05"_s)));
    EXPECT_FALSE(cross(u"other"_s, u"总公司"_s).holds(run));

    const ItemCrossRun again = cross().rewards(u"2024-04"_s, u"2024-04"_s);
    EXPECT_FALSE(cross().holds(run));
    cross(u"other"_s, u"总公司"_s).rewards(u"2024-04"_s, u"2024-04"_s);
    EXPECT_TRUE(cross().holds(again));
    EXPECT_EQ(ItemCross::table().read(db(), u"admin"_s).size(), 3);

    const ItemCrossStatement st = cross().departmentSummary(again, {1, 2, 11});
    const Rows rows = db().query(st.sql, st.binds);
    EXPECT_EQ(rows.columns, (QStringList{u"所属部门"_s, u"考勤1"_s, u"考勤2"_s, u"考勤11"_s}));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.data.at(0).at(0).toString(), kScope);
    EXPECT_EQ(rows.data.at(0).at(1).toDouble(), 100);
    EXPECT_EQ(rows.data.at(0).at(2).toDouble(), 2);
    EXPECT_EQ(rows.data.at(1).at(0).toString(), kScope + u"\\一组"_s);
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
    addReward(u"E1"_s, u"加班"_s, u"奖励"_s, 80, u"2024-04"_s);
    addType(u"养老保险"_s);
    cross().rewards(u"2024-04"_s, u"2024-04"_s);
    db().exec(u"drop table [保险管理]"_s);
    EXPECT_THROW(cross().insurance(ItemCross::Months::Current, QDate(2024, 1, 1), QDate(2024, 1, 1)), DbError);
    EXPECT_EQ(ItemCross::table().read(db(), u"admin"_s).size(), 1);
    db().exec(u"drop table [奖惩项目]"_s);
    EXPECT_THROW(cross().rewardLayout(), DbError);
}

} // namespace
