// The establishment and turnover counts, the rate formulas and the
// operator's rows, computed without a window on both engines.
#include "staffanalysis_fixture.h"
#include "support/commitcount.h"
#include "support/tablerows.h"

#include "platform/db/dberror.h"
#include "stats/establishment.h"
#include "stats/pathrollup.h"
#include "stats/turnover.h"
#include "platform/text/formatfloat.h"

using namespace Qt::StringLiterals;

namespace {

// A parent's sum takes in the rows below it, and the backslash marks where a name ends, so a
// sibling whose name merely begins alike stays apart.
TEST(PathRollup, APathCountsForItselfAndWhatCoversItNeverForASibling)
{
    // The figures are powers of two, so a sum tells exactly which rows went into it. The last row
    // has no path at all.
    const PathRollup r({{u"A\\B\\C"_s, 1}, {u"A\\B"_s, 2}, {u"A\\B二"_s, 4}, {QVariant(), 8}}, 1);
    EXPECT_EQ(r.sum(u"A\\B\\C"_s), 1);
    EXPECT_EQ(r.sum(u"A\\B"_s), 3);
    // The root takes 1 + 2 + 4 = 7, though no row bears the path A itself. The 8 without a path is
    // missing here.
    EXPECT_EQ(r.sum(u"A"_s), 7);
    EXPECT_EQ(r.sum(u"A\\B二"_s), 4);
    // B occurs inside stored paths but starts none of them, so matching a middle part of a path
    // would show up as a sum above 0.
    EXPECT_EQ(r.sum(u"B"_s), 0);
    // The total also takes the row without a path: 1 + 2 + 4 + 8 = 15, against 7 for the root.
    EXPECT_EQ(r.total(0), 15);
}

class Establishment : public StaffAnalysisTest {
protected:
    // Counts the departments afresh on every call and picks the one row, so a test can change the
    // employees between two calls and compare again.
    EstablishmentRow production(bool expand = false)
    {
        for (const EstablishmentRow &r : establishmentRows(db(), getDep(db(), u"admin"_s, expand)))
            if (r.path == kProduction)
                return r;
        // A fatal assertion cannot be used in a function that returns a value. This one records
        // the failure, and the empty row returned then fails the caller's comparison too.
        ADD_FAILURE() << "no row of 生产部";
        return {};
    }
};
KORVAN_ENGINES(Establishment);

// Reruns the count over three staffings of one department whose establishment is 5: above it,
// equal to it and below it.
TEST_P(Establishment, HeadcountAgainstEmployeesOverAndUnder)
{
    addDepartments();
    // Employees of 生产部二 never count in 生产部.
    addEmployee(kProductionTwo, u"男"_s);
    // The figures of an expected row are establishment, employees, men, women, over and short. 4
    // men and 3 women make 7 against 5, so 2 over and 0 short; 1 and 1 make 2, so 0 over and 3
    // short.
    const struct {
        int men, women;
        EstablishmentRow expected;
    } cases[] = {
        {4, 3, {kProduction, 5, 7, 4, 3, 2, 0}},
        {3, 2, {kProduction, 5, 5, 3, 2, 0, 0}},
        {1, 1, {kProduction, 5, 2, 1, 1, 0, 3}},
    };
    for (const auto &c : cases) {
        // Clears the employees of the case before, or the counts would add up from case to case.
        // The one in 生产部二 is spared because the check after the loop needs him.
        db().exec(u"delete from [人事档案] where [所属部门]<>?"_s, {kProductionTwo});
        // Odd numbers go to the workshop below 生产部, so of 4 men 2 are there. The expected 4 holds
        // only if the department's row takes in its subtree.
        for (int i = 0; i < c.men; ++i)
            addEmployee(i % 2 ? kWorkshop : kProduction, u"男"_s);
        for (int i = 0; i < c.women; ++i)
            addEmployee(kProduction, u"女"_s);
        EXPECT_EQ(production(), c.expected) << c.men + c.women;
    }
    // Not expanded, the list has the two first-level departments and no row for the workshop. 生产部二
    // has 1 man against 3, so it is 2 short, whatever the cases did to its neighbour.
    const QList<EstablishmentRow> rows = establishmentRows(db(), getDep(db(), u"admin"_s, false));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1], (EstablishmentRow{kProductionTwo, 3, 1, 1, 0, 0, 2}));
}

// With an establishment of 0, a department's employees are all surplus: the 1 in 生产部 gives 1 over.
// A department with nobody is neither over nor short.
TEST_P(Establishment, AHeadcountThatIsNoWholeNumberCountsAsZero)
{
    addDepartments(u""_s, QVariant());
    addEmployee(kProduction);
    // Expanded, the workshop gets a row of its own between the two first-level departments, so the
    // three rows are checked by position.
    const QList<EstablishmentRow> rows = establishmentRows(db(), getDep(db(), u"admin"_s, true));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (EstablishmentRow{kProduction, 0, 1, 1, 0, 1, 0}));
    EXPECT_EQ(rows[1], (EstablishmentRow{kWorkshop, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(rows[2], (EstablishmentRow{kProductionTwo, 0, 0, 0, 0, 0, 0}));
}

// The two side queries differ in reach: the planned positions match the one path exactly, while
// the actual jobs are counted over the path and what lies below it.
TEST_P(Establishment, TheSideViewsPositionsOfThePathAndJobsOfItsSubtree)
{
    addDepartments();
    // The workshop's position 车工 is there to be left out of the first query. 钳工 goes in before 电工,
    // so the order checked below is not the order of insertion.
    for (const auto &[dep, job, staff] : {std::tuple{kProduction, "钳工", 3}, std::tuple{kProduction, "电工", 2},
                                          std::tuple{kWorkshop, "车工", 4}})
        db().exec(u"insert into [部门编制] ([部门名],[岗位名称],[编制人数]) values (?,?,?)"_s, {dep, QString::fromUtf8(job), staff});
    addEmployee(kProduction, u"男"_s, u"钳工"_s);
    addEmployee(kWorkshop, u"男"_s, u"车工"_s);
    addEmployee(kWorkshop, u"女"_s, u"车工"_s);
    // An employee without a job must form a group of his own, not drop out of the count.
    addEmployee(kProduction, u"女"_s, QVariant());
    addEmployee(kProductionTwo, u"女"_s, u"钳工"_s);
    const Rows positions = db().query(positionStaffSql(), {kProduction});
    ASSERT_EQ(positions.size(), 2);
    EXPECT_EQ(positions.data[0].at(0).toString(), u"电工"_s);
    EXPECT_EQ(positions.data[1].at(0).toString(), u"钳工"_s);
    // The path is handed to the function that builds the statement, so nothing is bound here,
    // unlike in the positions query above.
    const Rows actual = db().query(actualStaffSql(db().dialect(), kProduction));
    ASSERT_EQ(actual.size(), 3);
    // The group without a job comes first. The 2 of 车工 work in the workshop, which shows that the
    // subtree is counted.
    EXPECT_TRUE(actual.data[0].at(0).isNull());
    EXPECT_EQ(actual.data[0].at(1).toInt(), 1);
    EXPECT_EQ(actual.data[1].at(0).toString(), u"车工"_s);
    EXPECT_EQ(actual.data[1].at(1).toInt(), 2);
    // 钳工 is 1 and not 2, since the second one belongs to 生产部二, a sibling whose path merely begins
    // with the same characters.
    EXPECT_EQ(actual.data[2].at(1).toInt(), 1);
}

class Turnover : public StaffAnalysisTest {
protected:
    QList<TurnoverRow> run(const QDate &from, const QDate &to, bool expand = false)
    {
        return turnoverRows(db(), getDep(db(), u"admin"_s, expand), from, to);
    }
    // Puts the seven counts in the order of the sum they must satisfy: start + joined + rehired -
    // left + in - out = end. A test can then compare a row with one list.
    static QList<double> counts(const TurnoverRow &r)
    {
        return {r.start, r.joined, r.rehired, r.left, r.in, r.out, r.end};
    }
    // Runs May for `opr` into the scratch rows with the rates, as the
    // window runs it; the messages of the rates that failed.
    QStringList fillMay(Db &on, const QString &opr)
    {
        // The same department list goes into the counting and the writing, so both work on the
        // same departments in the same order.
        const QList<DepRow> deps = departmentRows(on, false);
        return writeTurnover(on, opr, deps, turnoverRows(on, deps, QDate(2024, 5, 1), QDate(2024, 5, 31)),
                             [](RowReader &) {});
    }
    // Gives one text per stored row in the order of 编号, its columns parted by a bar; a null column
    // reads <null>, which keeps an empty rate apart from a rate of 0.
    QStringList rates(const QString &opr)
    {
        return tableRows(db(), u"统计分析流动"_s, {u"所属部门"_s, u"新进率"_s, u"离职率"_s}, u"where [opr]=? order by [编号]"_s,
                         {opr});
    }
    // Writes the text straight into the table, past TurnoverFormula::store, so it arrives
    // untrimmed and unchecked. It is an update, so the rate's row must already exist.
    void setFormula(const QString &rate, const QVariant &text)
    {
        db().exec(u"update [统计分析流动公式] set [公式]=? where [名称]=?"_s, {text, rate});
    }
};
KORVAN_ENGINES(Turnover);

// Each expected row balances: for 生产部 7 + 2 + 1 - 1 + 0 - 1 = 8, for 生产部二 0 + 1 + 0 - 1 + 1 - 0 =
// 1.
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
    EXPECT_EQ(rows[2].dep, u"全部"_s);
    // The company row is the sum of the first-level rows. The one transfer shows as 1 in and 1
    // out, so it cancels: 7 + 3 + 1 - 2 + 1 - 1 = 9.
    EXPECT_EQ(counts(rows[2]), (QList<double>{7, 3, 1, 2, 1, 1, 9}));

    // Expanding adds the workshop's row but takes nothing from its parent, so adding up the
    // expanded rows would count the workshop twice.
    const QList<TurnoverRow> expanded = run(QDate(2024, 5, 1), QDate(2024, 5, 31), true);
    ASSERT_EQ(expanded.size(), 4);
    EXPECT_EQ(expanded[1].dep, kWorkshop);
    // 一车间: base 1, joiner 05-31, leaver 05-20.
    EXPECT_EQ(counts(expanded[1]), (QList<double>{2, 1, 0, 1, 0, 0, 2}));

    // The window reads the departments with the counts, in one statement.
    const auto [deps, together] = departmentTurnover(db(), true, QDate(2024, 5, 1), QDate(2024, 5, 31));
    // Both halves of the combined result must equal what the separate functions return, so either
    // way of reading can be used for the other.
    EXPECT_EQ(deps, departmentRows(db(), true));
    EXPECT_EQ(together, expanded);
}

// A reversed range is no error: the start is the headcount before 1 June, which is the 8 that 生产部
// had at the end of May, and with no events the end equals it.
TEST_P(Turnover, AStartAfterTheEndCountsNoEvents)
{
    addDepartments();
    addMayEvents();
    const QList<TurnoverRow> rows = run(QDate(2024, 6, 1), QDate(2024, 5, 1));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(counts(rows[0]), (QList<double>{8, 0, 0, 0, 0, 0, 8}));
    EXPECT_EQ(counts(rows[2]), (QList<double>{9, 0, 0, 0, 0, 0, 9}));
}

// For 生产部 the rates are 2 * 100 / 7 = 28.57 and 1 * 100 / 7 = 14.29. 生产部二 starts the month with 0,
// and its rates come out as 0 instead of failing the run.
TEST_P(Turnover, RatesFromTheStoredFormulasZeroWhereTheDivisorIsZero)
{
    addDepartments();
    addMayEvents();
    // The seeded formulas, then one typed without brackets.
    EXPECT_TRUE(fillMay(db(), u"admin"_s).isEmpty());
    EXPECT_EQ(rates(u"admin"_s), (QStringList{kProduction + u"|28.57|14.29"_s, kProductionTwo + u"|0|0"_s,
                                              u"全部|42.86|28.57"_s}));
    // This formula divides before it multiplies. Were 2 / 7 cut to a whole number the rate would
    // be 0, so the same 28.57 shows that the decimals are kept. The blanks around the text are
    // dropped on storing.
    TurnoverFormula::store(db(), TurnoverFormula::kIntake, u"  入职人数/月初人数*100 "_s);
    EXPECT_EQ(TurnoverFormula::read(db(), TurnoverFormula::kIntake), u"入职人数/月初人数*100"_s);
    EXPECT_TRUE(fillMay(db(), u"admin"_s).isEmpty());
    EXPECT_EQ(rates(u"admin"_s).first(), kProduction + u"|28.57|14.29"_s);
    // An emptied formula leaves its rate empty.
    TurnoverFormula::store(db(), TurnoverFormula::kLeaving, u"   "_s);
    EXPECT_TRUE(fillMay(db(), u"admin"_s).isEmpty());
    // A rate without a formula is null, not 0, and yields no failure message; 0 is kept for a
    // formula that was computed with a zero divisor.
    EXPECT_EQ(rates(u"admin"_s).first(), kProduction + u"|28.57|<null>"_s);
}

// The texts are put straight into the table, so it is the run itself that has to refuse them, not
// the check made when a formula is typed.
TEST_P(Turnover, ARefusedFormulaComputesNoRateAndTouchesNothing)
{
    addDepartments();
    addMayEvents();
    const int employees = db().scalar(u"select count(*) from [人事档案]"_s).toInt();
    // The first closes a bracket and adds a statement, the second adds a from clause, the third
    // names a column that is not one of the counts.
    for (const char *text : {"0);drop table 人事档案;--", "月初人数 from 人事档案", "[编号]*2"}) {
        setFormula(TurnoverFormula::kIntake, QString::fromUtf8(text));
        const QStringList failures = fillMay(db(), u"admin"_s);
        // Must be fatal, since the next line takes the first message and an empty list has none.
        ASSERT_EQ(failures.size(), 1) << text;
        EXPECT_TRUE(failures.first().startsWith(u"公式【新进率】"_s)) << failures.first().toStdString();
        // The other rate is computed all the same.
        EXPECT_EQ(rates(u"admin"_s).first(), kProduction + u"|<null>|14.29"_s) << text;
        EXPECT_EQ(db().scalar(u"select count(*) from [人事档案]"_s).toInt(), employees);
    }
}

// The check returns an empty reason for a formula it accepts. Names with or without brackets,
// parentheses and round are accepted; an unfinished operation, a column that is no count and a
// quoted text are not.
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
        const QString reason = TurnoverFormula::problem(db(), QString::fromUtf8(c.text), TurnoverFormula::kLeaving);
        EXPECT_EQ(reason.isEmpty(), c.right) << c.text << " " << reason.toStdString();
    }
    // Checking a formula must leave no trial rows behind in the result table.
    EXPECT_EQ(db().scalar(u"select count(*) from [统计分析流动]"_s).toInt(), 0);
}

// A rate's numbers are bounded as a numeric(19,4) column's (15 digits
// before the point): each formula is checked with the same words on both
// engines, and computed to values the grid writes as plain decimals or
// refused whole, naming the rate; never an infinity or an exponent.
TEST_P(Turnover, LargeNumbersInARateHaveOneVerdictOnBothEngines)
{
    addDepartments();
    addMayEvents();
    const QString intake = u"公式【新进率】有误："_s;
    // A product of constants is too large whatever the counts are, so the check already refuses
    // it. One that depends on a count passes the check and fails at the run: 7 * 999999999999999
    // has 16 digits. The position counts characters from 1, so after 入职人数*( comes the 7th.
    const struct {
        const char *text;
        QString checked;  // what 校验 says; empty: accepted
        QString computed; // what the run says; empty: computed
    } cases[] = {
        {"99999999999*99999999999", intake + u"运算“99999999999*99999999999”的结果超出允许的范围（整数部分最多15位）（第1个字符）"_s,
         intake + u"运算“99999999999*99999999999”的结果超出允许的范围（整数部分最多15位）（第1个字符）"_s},
        {"入职人数*(99999999999*99999999999)", intake + u"运算“99999999999*99999999999”的结果超出允许的范围（整数部分最多15位）（第7个字符）"_s,
         intake + u"运算“99999999999*99999999999”的结果超出允许的范围（整数部分最多15位）（第7个字符）"_s},
        {"9999999999999999", intake + u"数字“9999999999999999”超出允许的范围（整数部分最多15位）（第1个字符）"_s,
         intake + u"数字“9999999999999999”超出允许的范围（整数部分最多15位）（第1个字符）"_s},
        {"入职人数*99999999999*99999999999", {}, intake + u"计算结果超出允许的范围（整数部分最多15位）"_s},
        {"月初人数*999999999999999", {}, intake + u"计算结果超出允许的范围（整数部分最多15位）"_s},
        {"入职人数*100000*100000", {}, {}},
        {"100000*100000", {}, {}},
        {"999999999999999", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(TurnoverFormula::problem(db(), text, TurnoverFormula::kIntake), c.checked);
        // The text is stored even where the check has just refused it, to see that the run reaches
        // its own verdict.
        setFormula(TurnoverFormula::kIntake, text);
        const QStringList failures = fillMay(db(), u"admin"_s);
        EXPECT_EQ(failures, c.computed.isEmpty() ? QStringList() : QStringList{c.computed});
        const Rows shown = db().query(u"select [新进率],[离职率] from [统计分析流动] where [opr]='admin' order by [编号]"_s);
        ASSERT_FALSE(shown.isEmpty());
        for (const QVariantList &r : shown.data) {
            // The other rate is computed all the same.
            EXPECT_FALSE(r.at(1).isNull());
            // A refused rate is null in every row, even in 生产部二, where 月初人数 is 0 and the product
            // would have fitted.
            if (!c.computed.isEmpty()) {
                EXPECT_TRUE(r.at(0).isNull());
                continue;
            }
            const QString cell = formatFloat({}, r.at(0).toDouble());
            EXPECT_FALSE(cell.contains(u"e"_s, Qt::CaseInsensitive) || cell.contains(u"INF"_s) || cell.contains(u"NAN"_s))
                << cell.toStdString();
        }
    }
    // The last formula, a constant, as the grid writes it.
    EXPECT_EQ(formatFloat({}, db().scalar(u"select [新进率] from [统计分析流动] where [所属部门]='全部'"_s).toDouble()),
              u"999999999999999"_s);
}

// Counts are taken once and written twice, first with the seeded formulas and then with one that
// overflows, so a difference between the two results comes from the formula.
TEST_P(Turnover, ARunWritesItsCountsAndRatesInOneCommitAndShowsThemAsStored)
{
    addDepartments();
    addMayEvents();
    const QList<DepRow> deps = departmentRows(db(), false);
    const QList<TurnoverRow> rows = turnoverRows(db(), deps, QDate(2024, 5, 1), QDate(2024, 5, 31));
    Rows shown;
    // Keeps the rows that the run hands back through its reader, to compare them with a fresh
    // select afterwards.
    const auto show = [&](RowReader &reader) { shown = Rows::readAll(reader); };
    QStringList failures;
    {
        // The counter lives only in this block, so it sees the run and none of the statements
        // before or after it.
        const CommitCount commits(db());
        failures = writeTurnover(db(), u"admin"_s, deps, rows, show);
        EXPECT_EQ(commits.count(), 1);
    }
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(rates(u"admin"_s), (QStringList{kProduction + u"|28.57|14.29"_s, kProductionTwo + u"|0|0"_s,
                                              u"全部|42.86|28.57"_s}));
    EXPECT_EQ(shown.data, db().query(turnoverTable().selectSql(u"[编号]"_s), {u"admin"_s}).data);
    // The run also stores the operator's department list. 全部 is a row of the result but no
    // department, so it is missing here.
    EXPECT_EQ(tableRows(db(), u"部门名"_s, {u"部门名"_s}, u"where [opr]='admin' order by [sid]"_s),
              (QStringList{kProduction, kProductionTwo}));

    // A rate the database refuses for a row: the counts and the other rate
    // are written all the same, the refused rate left empty and named.
    setFormula(TurnoverFormula::kIntake, u"月初人数*999999999999999"_s);
    failures = writeTurnover(db(), u"admin"_s, deps, rows, show);
    EXPECT_EQ(failures, QStringList{u"公式【新进率】有误：计算结果超出允许的范围（整数部分最多15位）"_s});
    // The rate is empty in 生产部二 too, although 0 * 999999999999999 is in range: a formula that
    // fails for one row is dropped for the whole run.
    EXPECT_EQ(rates(u"admin"_s), (QStringList{kProduction + u"|<null>|14.29"_s, kProductionTwo + u"|<null>|0"_s,
                                              u"全部|<null>|28.57"_s}));
    EXPECT_EQ(shown.data, db().query(turnoverTable().selectSql(u"[编号]"_s), {u"admin"_s}).data);
}

// Reading a formula whose row is gone gives an empty text, and storing then inserts the row.
// Ordered by sid, the new row comes after the seeded one.
TEST_P(Turnover, AMissingFormulaRowIsCreatedWithItsName)
{
    db().exec(u"delete from [统计分析流动公式] where [名称]=?"_s, {TurnoverFormula::kLeaving});
    EXPECT_EQ(TurnoverFormula::read(db(), TurnoverFormula::kLeaving), QString());
    TurnoverFormula::store(db(), TurnoverFormula::kLeaving, u"离职人数"_s);
    EXPECT_EQ(tableRows(db(), u"统计分析流动公式"_s, {u"名称"_s, u"公式"_s}, u"order by [sid]"_s),
              (QStringList{u"新进率|[入职人数]*100/[月初人数]"_s, u"离职率|离职人数"_s}));
}

// Rows belong to an operator, while the formulas are shared by everyone. The formula changes
// between the two operators' runs, so a rate recomputed for the wrong one would show.
TEST_P(Turnover, TwoOperatorsKeepTheirRowsApart)
{
    addDepartments();
    addMayEvents();
    std::unique_ptr<Db> other = testDb().connectAgain();
    EXPECT_TRUE(fillMay(db(), u"张三"_s).isEmpty());
    TurnoverFormula::store(*other, TurnoverFormula::kIntake, u"月末人数"_s);
    EXPECT_TRUE(fillMay(*other, u"李四"_s).isEmpty());
    // The second run for the same operator must replace his rows: the list compared below has
    // three entries, not six.
    EXPECT_TRUE(fillMay(*other, u"李四"_s).isEmpty());
    EXPECT_EQ(rates(u"张三"_s).size(), 3);
    EXPECT_EQ(rates(u"张三"_s).first(), kProduction + u"|28.57|14.29"_s);
    // These rows were written on the other connection and are read on the first. The rate is now
    // 月末人数 itself, hence 8, 1 and 9.
    EXPECT_EQ(rates(u"李四"_s), (QStringList{kProduction + u"|8|14.29"_s, kProductionTwo + u"|1|0"_s, u"全部|9|28.57"_s}));
}

} // namespace
