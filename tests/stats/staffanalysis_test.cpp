// The establishment and turnover counts, the rate formulas and the
// operator's rows, computed without a window on both engines.
#include "staffanalysis_fixture.h"
#include "support/tablerows.h"

#include "platform/db/dberror.h"
#include "stats/establishment.h"
#include "stats/pathrollup.h"
#include "stats/turnover.h"

namespace {

using S = QString;

TEST(PathRollup, APathCountsForItselfAndWhatCoversItNeverForASibling)
{
    const PathRollup r({{S("A\\B\\C"), 1}, {S("A\\B"), 2}, {S("A\\B二"), 4}, {QVariant(), 8}}, 1);
    EXPECT_EQ(r.sum(S("A\\B\\C")), 1);
    EXPECT_EQ(r.sum(S("A\\B")), 3);
    EXPECT_EQ(r.sum(S("A")), 7);
    EXPECT_EQ(r.sum(S("A\\B二")), 4);
    EXPECT_EQ(r.sum(S("B")), 0);
    EXPECT_EQ(r.total(0), 15);
}

class Establishment : public StaffAnalysisTest {
protected:
    EstablishmentRow production(bool expand = false)
    {
        for (const EstablishmentRow &r : establishmentRows(db(), getDep(db(), S("admin"), expand)))
            if (r.path == kProduction)
                return r;
        ADD_FAILURE() << "no row of 生产部";
        return {};
    }
};
KORVAN_ENGINES(Establishment);

TEST_P(Establishment, HeadcountAgainstEmployeesOverAndUnder)
{
    addDepartments();
    // Employees of 生产部二 never count in 生产部.
    addEmployee(kProductionTwo, S("男"));
    const struct {
        int men, women;
        EstablishmentRow expected;
    } cases[] = {
        {4, 3, {kProduction, 5, 7, 4, 3, 2, 0}},
        {3, 2, {kProduction, 5, 5, 3, 2, 0, 0}},
        {1, 1, {kProduction, 5, 2, 1, 1, 0, 3}},
    };
    for (const auto &c : cases) {
        db().exec(S("delete from [人事档案] where [所属部门]<>?"), {kProductionTwo});
        for (int i = 0; i < c.men; ++i)
            addEmployee(i % 2 ? kWorkshop : kProduction, S("男"));
        for (int i = 0; i < c.women; ++i)
            addEmployee(kProduction, S("女"));
        EXPECT_EQ(production(), c.expected) << c.men + c.women;
    }
    const QList<EstablishmentRow> rows = establishmentRows(db(), getDep(db(), S("admin"), false));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1], (EstablishmentRow{kProductionTwo, 3, 1, 1, 0, 0, 2}));
}

TEST_P(Establishment, AHeadcountThatIsNoWholeNumberCountsAsZero)
{
    addDepartments(S(""), QVariant());
    addEmployee(kProduction);
    const QList<EstablishmentRow> rows = establishmentRows(db(), getDep(db(), S("admin"), true));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (EstablishmentRow{kProduction, 0, 1, 1, 0, 1, 0}));
    EXPECT_EQ(rows[1], (EstablishmentRow{kWorkshop, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(rows[2], (EstablishmentRow{kProductionTwo, 0, 0, 0, 0, 0, 0}));
}

TEST_P(Establishment, TheSideViewsPositionsOfThePathAndJobsOfItsSubtree)
{
    addDepartments();
    for (const auto &[dep, job, staff] : {std::tuple{kProduction, "钳工", 3}, std::tuple{kProduction, "电工", 2},
                                          std::tuple{kWorkshop, "车工", 4}})
        db().exec(S("insert into [部门编制] ([部门名],[岗位名称],[编制人数]) values (?,?,?)"), {dep, S::fromUtf8(job), staff});
    addEmployee(kProduction, S("男"), S("钳工"));
    addEmployee(kWorkshop, S("男"), S("车工"));
    addEmployee(kWorkshop, S("女"), S("车工"));
    addEmployee(kProduction, S("女"), QVariant());
    addEmployee(kProductionTwo, S("女"), S("钳工"));
    const Rows positions = db().query(positionStaffSql(), {kProduction});
    ASSERT_EQ(positions.size(), 2);
    EXPECT_EQ(positions.data[0].at(0).toString(), S("电工"));
    EXPECT_EQ(positions.data[1].at(0).toString(), S("钳工"));
    const Rows actual = db().query(actualStaffSql(db().dialect(), kProduction));
    ASSERT_EQ(actual.size(), 3);
    EXPECT_TRUE(actual.data[0].at(0).isNull());
    EXPECT_EQ(actual.data[0].at(1).toInt(), 1);
    EXPECT_EQ(actual.data[1].at(0).toString(), S("车工"));
    EXPECT_EQ(actual.data[1].at(1).toInt(), 2);
    EXPECT_EQ(actual.data[2].at(1).toInt(), 1);
}

class Turnover : public StaffAnalysisTest {
protected:
    QList<TurnoverRow> run(const QDate &from, const QDate &to, bool expand = false)
    {
        return turnoverRows(db(), getDep(db(), S("admin"), expand), from, to);
    }
    static QList<double> counts(const TurnoverRow &r)
    {
        return {r.start, r.joined, r.rehired, r.left, r.in, r.out, r.end};
    }
    // Runs May for `opr` into the scratch rows and computes the rates.
    QStringList fillMay(Db &on, const QString &opr)
    {
        QList<QVariantList> values;
        for (const TurnoverRow &r : turnoverRows(on, departmentRows(on, false), QDate(2024, 5, 1), QDate(2024, 5, 31)))
            values << turnoverValues(r);
        turnoverTable().replace(on, opr, values);
        return TurnoverFormula::applyRates(on, opr);
    }
    QStringList rates(const QString &opr)
    {
        return tableRows(db(), S("统计分析流动"), {S("所属部门"), S("新进率"), S("离职率")}, S("where [opr]=? order by [编号]"),
                         {opr});
    }
    void setFormula(const QString &rate, const QVariant &text)
    {
        db().exec(S("update [统计分析流动公式] set [公式]=? where [名称]=?"), {text, rate});
    }
};
KORVAN_ENGINES(Turnover);

TEST_P(Turnover, TheCountsOfAMonthPerDepartmentAndTheCompanyRow)
{
    addDepartments();
    addMayEvents();
    const QList<TurnoverRow> rows = run(QDate(2024, 5, 1), QDate(2024, 5, 31));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].dep, kProduction);
    EXPECT_EQ(counts(rows[0]), (QList<double>{7, 2, 1, 1, 0, 1, 8}));
    EXPECT_EQ(rows[1].dep, kProductionTwo);
    EXPECT_EQ(counts(rows[1]), (QList<double>{0, 1, 0, 1, 1, 0, 1}));
    EXPECT_EQ(rows[2].dep, S("全部"));
    EXPECT_EQ(counts(rows[2]), (QList<double>{7, 3, 1, 2, 1, 1, 9}));

    const QList<TurnoverRow> expanded = run(QDate(2024, 5, 1), QDate(2024, 5, 31), true);
    ASSERT_EQ(expanded.size(), 4);
    EXPECT_EQ(expanded[1].dep, kWorkshop);
    // 一车间: base 1, joiner 05-31, leaver 05-20.
    EXPECT_EQ(counts(expanded[1]), (QList<double>{2, 1, 0, 1, 0, 0, 2}));
}

TEST_P(Turnover, AStartAfterTheEndCountsNoEvents)
{
    addDepartments();
    addMayEvents();
    const QList<TurnoverRow> rows = run(QDate(2024, 6, 1), QDate(2024, 5, 1));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(counts(rows[0]), (QList<double>{8, 0, 0, 0, 0, 0, 8}));
    EXPECT_EQ(counts(rows[2]), (QList<double>{9, 0, 0, 0, 0, 0, 9}));
}

TEST_P(Turnover, RatesFromTheStoredFormulasZeroWhereTheDivisorIsZero)
{
    addDepartments();
    addMayEvents();
    // The seeded formulas, then one typed without brackets.
    EXPECT_TRUE(fillMay(db(), S("admin")).isEmpty());
    EXPECT_EQ(rates(S("admin")), (QStringList{kProduction + S("|28.57|14.29"), kProductionTwo + S("|0|0"),
                                              S("全部|42.86|28.57")}));
    TurnoverFormula::store(db(), TurnoverFormula::kIntake, S("  入职人数/月初人数*100 "));
    EXPECT_EQ(TurnoverFormula::read(db(), TurnoverFormula::kIntake), S("入职人数/月初人数*100"));
    EXPECT_TRUE(fillMay(db(), S("admin")).isEmpty());
    EXPECT_EQ(rates(S("admin")).first(), kProduction + S("|28.57|14.29"));
    // An emptied formula leaves its rate empty.
    TurnoverFormula::store(db(), TurnoverFormula::kLeaving, S("   "));
    EXPECT_TRUE(fillMay(db(), S("admin")).isEmpty());
    EXPECT_EQ(rates(S("admin")).first(), kProduction + S("|28.57|<null>"));
}

TEST_P(Turnover, ARefusedFormulaComputesNoRateAndTouchesNothing)
{
    addDepartments();
    addMayEvents();
    const int employees = db().scalar(S("select count(*) from [人事档案]")).toInt();
    for (const char *text : {"0);drop table 人事档案;--", "月初人数 from 人事档案", "[编号]*2"}) {
        setFormula(TurnoverFormula::kIntake, S::fromUtf8(text));
        const QStringList failures = fillMay(db(), S("admin"));
        ASSERT_EQ(failures.size(), 1) << text;
        EXPECT_TRUE(failures.first().startsWith(S("公式【新进率】"))) << failures.first().toStdString();
        // The other rate is computed all the same.
        EXPECT_EQ(rates(S("admin")).first(), kProduction + S("|<null>|14.29")) << text;
        EXPECT_EQ(db().scalar(S("select count(*) from [人事档案]")).toInt(), employees);
    }
}

TEST_P(Turnover, CheckingAFormulaSaysWhyItIsRefused)
{
    const struct {
        const char *text;
        bool right;
    } cases[] = {
        {"(离职人数+调出人数)/月初人数", true},
        {"[入职人数]*100/[月初人数]", true},
        {"round(离职人数*100/月初人数,1)", true},
        {"离职人数*", false},
        {"0);drop table 人事档案;--", false},
        {"月初人数 from 人事档案", false},
        {"所属部门", false},
        {"'a'", false},
    };
    for (const auto &c : cases) {
        const QString reason = TurnoverFormula::problem(db(), S::fromUtf8(c.text), TurnoverFormula::kLeaving);
        EXPECT_EQ(reason.isEmpty(), c.right) << c.text << " " << reason.toStdString();
    }
    EXPECT_EQ(db().scalar(S("select count(*) from [统计分析流动]")).toInt(), 0);
}

TEST_P(Turnover, AMissingFormulaRowIsCreatedWithItsName)
{
    db().exec(S("delete from [统计分析流动公式] where [名称]=?"), {TurnoverFormula::kLeaving});
    EXPECT_EQ(TurnoverFormula::read(db(), TurnoverFormula::kLeaving), S(""));
    TurnoverFormula::store(db(), TurnoverFormula::kLeaving, S("离职人数"));
    EXPECT_EQ(tableRows(db(), S("统计分析流动公式"), {S("名称"), S("公式")}, S("order by [sid]")),
              (QStringList{S("新进率|[入职人数]*100/[月初人数]"), S("离职率|离职人数")}));
}

TEST_P(Turnover, TwoOperatorsKeepTheirRowsApart)
{
    addDepartments();
    addMayEvents();
    std::unique_ptr<Db> other = testDb().connectAgain();
    EXPECT_TRUE(fillMay(db(), S("张三")).isEmpty());
    TurnoverFormula::store(*other, TurnoverFormula::kIntake, S("月末人数"));
    EXPECT_TRUE(fillMay(*other, S("李四")).isEmpty());
    EXPECT_TRUE(fillMay(*other, S("李四")).isEmpty());
    EXPECT_EQ(rates(S("张三")).size(), 3);
    EXPECT_EQ(rates(S("张三")).first(), kProduction + S("|28.57|14.29"));
    EXPECT_EQ(rates(S("李四")), (QStringList{kProduction + S("|8|14.29"), kProductionTwo + S("|1|0"), S("全部|9|28.57")}));
}

} // namespace
