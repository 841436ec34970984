// Every statement the program builds from a typed formula or condition runs
// at the largest size the grammar takes, on the local file (whose parser has
// a fixed stack and a bounded depth of expression) and on the server: for
// each kind of nesting, the deepest text the grammar accepts goes through
// every door that runs such a text, and chains of the longest sums it takes
// go through the runs that compute one item after another.
#include "attendance/attendanceformula.h"
#include "attendance/attendancequery.h"
#include "attendance/sheetruns.h"
#include "frame/query/condition.h"
#include "frame/query/sheetquery.h"
#include "platform/expr/expr.h"
#include "salary/payroll/salarycalc.h"
#include "salary/setup/salaryformula.h"
#include "stats/turnover.h"

#include "support/dbtest.h"

#include <QMap>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// One kind of nesting around a name `x`, n levels deep.
struct Nesting {
    const char *name;
    std::function<QString(const QString &x, int n)> text;
};

const Nesting kValueNestings[] = {
    {"round around round", [](const QString &x, int n) { return u"round("_s.repeated(n) + x + u",2)"_s.repeated(n); }},
    {"iif inside iif", [](const QString &x, int n) { return u"iif(%1>0,"_s.arg(x).repeated(n) + x + u",0)"_s.repeated(n); }},
    {"division inside the divisor", [](const QString &x, int n) { return u"1/("_s.repeated(n) + x + u")"_s.repeated(n); }},
    {"division inside the dividend", [](const QString &x, int n) { return u"("_s.repeated(n) + x + u"/2)"_s.repeated(n); }},
    {"parentheses on the right", [](const QString &x, int n) { return u"1+("_s.repeated(n) + x + u")"_s.repeated(n); }},
    {"abs of a negation", [](const QString &x, int n) { return u"abs(-"_s.repeated(n) + x + u")"_s.repeated(n); }},
    {"a long chain", [](const QString &x, int n) { return x + u"+1"_s.repeated(n * 16); }},
};

// Why a door's grammar refuses a text; empty when it takes it.
using RefusalOf = std::function<QString(const QString &text)>;

RefusalOf byOptions(const expr::Options &options)
{
    return [options](const QString &text) { return expr::refusal(text, options); };
}

RefusalOf byParser(const std::function<void(const QString &)> &parse)
{
    return [parse](const QString &text) {
        try {
            parse(text);
        } catch (const expr::ExprError &e) {
            return e.message();
        }
        return QString();
    };
}

// The deepest text of a nesting a door takes.
QString deepest(const Nesting &nesting, const QString &x, const RefusalOf &refusal, const QString &after = {})
{
    int n = 1;
    while (n < 200 && refusal(nesting.text(x, n + 1) + after).isEmpty())
        ++n;
    EXPECT_EQ(refusal(nesting.text(x, n) + after), QString()) << nesting.name;
    return nesting.text(x, n) + after;
}

// The most terms `term` the sum `head` + term + term ... may have for the
// grammar `refusal` stands for.
int longestSum(const QString &head, const QString &term, const RefusalOf &refusal)
{
    // Taken up to some count and refused beyond it: one term is taken, and
    // a text longer than the grammar reads is refused.
    int taken = 1;
    int refused = expr::kMaxTextLength;
    EXPECT_EQ(refusal(head + term), QString());
    EXPECT_NE(refusal(head + term.repeated(refused)), QString());
    while (refused - taken > 1) {
        const int middle = (taken + refused) / 2;
        (refusal(head + term.repeated(middle)).isEmpty() ? taken : refused) = middle;
    }
    return taken;
}

// One item of a chain of sums: its column is the column `reads` plus
// `terms` times the term, which is 1 or, with a `half` column, half that
// column's value ("+1", "+考勤2*0.5").
struct Link {
    int number;
    int reads;
    int terms;
    int half = 0;
};

// Items `from` to `to`, each reading the one before; the first reads the
// one before it, or item 1 its own column as the month holds it.
QList<Link> chainOf(int from, int to, int terms, int half = 0)
{
    QList<Link> links;
    for (int k = from; k <= to; ++k)
        links.append({k, std::max(k - 1, 1), terms, half});
    return links;
}

struct Chain {
    const char *name;
    QList<Link> links;
};

// The chains of the longest sums of ones and of halves the grammar
// `refusal` takes over the columns `prefix`<n>, from `first` to the last
// item; item 1 (unless `first` is 1) and item 2 hold 3 and 1.5 before the run.
QList<Chain> longestChains(const QString &prefix, const RefusalOf &refusal, int first)
{
    const int ones = longestSum(prefix + u"1"_s, u"+1"_s, refusal);
    const int halves = longestSum(prefix + u"1"_s, u"+%1%2*0.5"_s.arg(prefix).arg(2), refusal);
    EXPECT_GT(ones, 300);
    EXPECT_GT(halves, 300);
    return {
        {"four of the longest sums of ones", chainOf(2, 5, ones)},
        {"sixty items of seventy ones", chainOf(first, 60, 70)},
        {"a hundred halves of an entered item", chainOf(2, 60, 100, 1)},
        {"a hundred halves of the longest sum", QList<Link>{{2, 1, ones}} + chainOf(3, 60, 100, 2)},
        {"the longest sums of halves of the longest sum", QList<Link>{{2, 1, ones}} + chainOf(3, 60, halves, 2)},
    };
}

// A link as a sum over the columns `prefix`<n>.
QString sumOf(const Link &link, const QString &prefix)
{
    const QString term = link.half ? u"+%1%2*0.5"_s.arg(prefix).arg(link.half) : u"+1"_s;
    return prefix + QString::number(link.reads) + term.repeated(link.terms);
}

// The columns the links leave, run one by one in their order over the
// columns as the month holds them, each stored with `scale` decimals.
QMap<int, double> chainValues(const QList<Link> &links, int scale)
{
    QMap<int, double> values{{1, 3}, {2, 1.5}};
    const double factor = std::pow(10.0, scale);
    for (const Link &link : links) {
        const double term = link.half ? values.value(link.half) * 0.5 : 1;
        values[link.number] = std::round((values.value(link.reads) + link.terms * term) * factor) / factor;
    }
    return values;
}

class LargestInput : public DbTest {
protected:
    void prepare() override
    {
        db().exec(u"insert into [人事档案] ([编号],[姓名],[所属部门],[年龄]) values ('E1','张三','总公司\\生产部',30)"_s);
        db().exec(u"insert into [考勤管理] ([所属月份],[员工编号],[所属部门],[考勤1],[考勤2]) "
                    "values ('2024-05','E1','总公司\\生产部',2,3)"_s);
        db().exec(u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[系统接口]) values "
                    "('甲',1,'基本工资',2,'无'),('甲',2,'奖金',2,'无'),('甲',3,'个人所得税',2,'个人所得税')"_s);
        db().exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[工资1]) values ('甲','2024-05','E1',3000)"_s);
    }
    void attendanceItems(const QString &second, const QString &third)
    {
        db().exec(u"delete from [考勤项目]"_s);
        db().exec(u"insert into [考勤项目] ([序号],[考勤项目],[是否显示],[项目类型],[公式]) values "
                    "(1,'出勤',?,'平时录入项目',null),(3,'甲',?,'自动计算项目',?),(4,'乙',?,'自动计算项目',?)"_s,
                  {true, true, second, true, third});
    }
    void formulaOf(int item, const QString &formula, const QString &condition = {})
    {
        db().exec(u"delete from [工资计算公式]"_s);
        const QVariant id = db().scalar(u"select [id] from [工资帐套项目] where [工资帐套]='甲' and [序号]=?"_s, {item});
        db().exec(u"insert into [工资计算公式] ([gsid],[计算公式],[公式],[计算条件],[条件]) values (?,?,?,?,?)"_s,
                  {id, formula, formula, condition, condition});
    }
};
KORVAN_ENGINES(LargestInput);

TEST_P(LargestInput, TheDeepestFormulasRunThroughEveryDoor)
{
    const RefusalOf attendance = byOptions(AttendanceFormula::options(u"甲"_s));
    const SalaryFormula::BasicFields basic = SalaryFormula::readBasicNames(db());
    const RefusalOf salaryFormula = byParser([&](const QString &t) { SalaryFormula::parseFormula(t, basic); });
    const RefusalOf salaryCondition = byParser([&](const QString &t) { SalaryFormula::parseCondition(t, basic); });
    for (const Nesting &nesting : kValueNestings) {
        SCOPED_TRACE(nesting.name);
        // 考勤计算: the deepest formula, and a second as deep reading it.
        const QString first = deepest(nesting, u"考勤1"_s, attendance);
        const QString second = deepest(nesting, u"考勤3"_s, attendance);
        attendanceItems(first, second);
        EXPECT_NO_THROW(AttendanceSheet::compute(db(), u"2024-05"_s));
        EXPECT_EQ(AttendanceFormula::problem(db(), first, AttendanceFormula::readItems(db()), u"甲"_s), QString());
        // The batch modify of the attendance sheet.
        SheetAssignments rows(attendanceQuerySpec());
        EXPECT_FALSE(rows.add(u"甲"_s, u"考勤3"_s, first).has_value());
        EXPECT_NO_THROW(SheetBatch::modifyAll(db(), attendanceQuerySpec(), rows.rows(), u"总公司"_s));

        // 工资计算: the deepest formula as an item's, as the tax's, under the
        // deepest condition.
        const QString salary = deepest(nesting, u"工资1"_s, salaryFormula);
        formulaOf(2, salary);
        EXPECT_NO_THROW(SalaryCalculation::run(db(), u"甲"_s, u"2024-05"_s, u"5000"_s));
        formulaOf(3, salary);
        EXPECT_NO_THROW(SalaryCalculation::run(db(), u"甲"_s, u"2024-05"_s, u"5000"_s));
        const QString condition = deepest(nesting, u"工资1"_s, salaryCondition, u">0"_s);
        formulaOf(2, salary, condition);
        EXPECT_NO_THROW(SalaryCalculation::run(db(), u"甲"_s, u"2024-05"_s, u"5000"_s));
        SalaryFormula::Checker checker(db(), SalaryFormula::readNames(db(), u"甲"_s));
        EXPECT_TRUE(checker.checkGs(salary));
        EXPECT_TRUE(checker.checkTj(condition));

        // The rates of 人员流动分析.
        const QString rate = deepest(nesting, u"月初人数"_s, byOptions(TurnoverFormula::options(TurnoverFormula::kIntake)));
        EXPECT_EQ(TurnoverFormula::problem(db(), rate, TurnoverFormula::kIntake), QString());
        TurnoverFormula::store(db(), TurnoverFormula::kIntake, rate);
        EXPECT_NO_THROW(TurnoverFormula::applyRate(db(), u"admin"_s, TurnoverFormula::kIntake));
    }
}

// 考勤计算 writes an earlier item's value in place of its column inside a
// later item's: chains of the longest sums the grammar takes, each read by
// the next, would nest deeper than the local file takes one expression. The
// run cuts them into statements both engines take, and leaves what running
// the items one by one leaves.
TEST_P(LargestInput, ChainsOfTheLongestSumsComputeInAttendance)
{
    const QString may = u"2024-05"_s;
    for (const Chain &chain : longestChains(u"考勤"_s, byOptions(AttendanceFormula::options(u"甲"_s)), 1)) {
        SCOPED_TRACE(chain.name);
        db().exec(u"delete from [考勤项目]"_s);
        AttendanceSheet::zero(db(), may);
        db().exec(u"update [考勤管理] set [考勤1]=3,[考勤2]=1.5 where [所属月份]=?"_s, {may});
        if (chain.links.first().number > 1)
            db().exec(u"insert into [考勤项目] ([序号],[考勤项目],[是否显示],[项目类型]) values (1,'出勤',?,'平时录入项目')"_s,
                      {true});
        for (const Link &link : chain.links)
            db().exec(u"insert into [考勤项目] ([序号],[考勤项目],[是否显示],[项目类型],[公式]) values (?,?,?,'自动计算项目',?)"_s,
                      {link.number, u"项目%1"_s.arg(link.number), true, sumOf(link, u"考勤"_s)});

        ASSERT_NO_THROW(AttendanceSheet::compute(db(), may));
        const QMap<int, double> expected = chainValues(chain.links, 4);
        for (const Link &link : chain.links) {
            const QVariant stored = db().scalar(u"select [%1] from [考勤管理] where [所属月份]=? and [员工编号]='E1'"_s
                                                    .arg(AttendanceFormula::columnOf(link.number)),
                                                {may});
            EXPECT_EQ(stored.toDouble(), expected.value(link.number)) << "item " << link.number;
        }
    }
}

// 工资计算 computes each item in a level of its own, over the columns of the
// level before: the same chains never nest one item's value inside
// another's.
TEST_P(LargestInput, ChainsOfTheLongestSumsComputeInSalary)
{
    const QString may = u"2024-05"_s;
    for (int number = 1; number <= SalaryFormula::kItemColumns; ++number)
        db().exec(u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[系统接口]) values ('乙',?,?,2,'无')"_s,
                  {number, u"项目%1"_s.arg(number)});
    db().exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号]) values ('乙',?,'E1')"_s, {may});
    const SalaryFormula::BasicFields basic = SalaryFormula::readBasicNames(db());
    const RefusalOf salary = byParser([&](const QString &t) { SalaryFormula::parseFormula(t, basic); });
    // Item 1 reading itself would run again in the last pass. Each value is
    // as deep as its formula alone whatever the chain, so the first chains
    // show it; the longer ones would only take the server longer.
    for (const Chain &chain : longestChains(u"工资"_s, salary, 2).first(3)) {
        SCOPED_TRACE(chain.name);
        db().exec(u"delete from [工资计算公式]"_s);
        db().exec(u"update [工资管理] set [工资1]=3,[工资2]=1.5 where [工资帐套]='乙'"_s);
        for (int number = 3; number <= SalaryFormula::kItemColumns; ++number)
            db().exec(u"update [工资管理] set [工资%1]=0 where [工资帐套]='乙'"_s.arg(number));
        for (const Link &link : chain.links) {
            const QString formula = sumOf(link, u"工资"_s);
            db().exec(u"insert into [工资计算公式] ([gsid],[计算公式],[公式]) select [id],?,? from [工资帐套项目] "
                        "where [工资帐套]='乙' and [序号]=?"_s,
                      {formula, formula, link.number});
        }

        ASSERT_NO_THROW(SalaryCalculation::run(db(), u"乙"_s, may, u"5000"_s));
        const QMap<int, double> expected = chainValues(chain.links, 2);
        for (const Link &link : chain.links) {
            const QVariant stored = db().scalar(u"select [工资%1] from [工资管理] where [工资帐套]='乙' and [员工编号]='E1'"_s
                                                    .arg(link.number));
            EXPECT_EQ(stored.toDouble(), expected.value(link.number)) << "item " << link.number;
        }
    }
}

TEST_P(LargestInput, TheDeepestConditionsRunInTheQueryWindowsStatements)
{
    const expr::Options options = cond::conditionOptions({});
    const RefusalOf refusal = byOptions(options);
    const Nesting conditionsOnly[] = {
        {"not inside not", [](const QString &x, int n) { return u"not ("_s.repeated(n) + x + u">0"_s + u")"_s.repeated(n); }},
        {"parentheses around a comparison", [](const QString &x, int n) { return u"("_s.repeated(n) + x + u">0"_s + u")"_s.repeated(n); }},
    };
    QStringList texts;
    for (const Nesting &nesting : kValueNestings)
        texts << deepest(nesting, u"年龄"_s, refusal, u">0"_s);
    for (const Nesting &nesting : conditionsOnly)
        texts << deepest(nesting, u"年龄"_s, refusal);
    for (const QString &text : texts) {
        SCOPED_TRACE(text.left(60).toStdString());
        // The archive and its pickers list "select * from [人事档案] " + whereStr.
        EXPECT_NO_THROW(db().query(u"select * from [人事档案] "_s + cond::scopedWhere(text, u"总公司"_s, options)));
        // The recruitment list reads a bare condition inside its own.
        EXPECT_NO_THROW(db().query(u"select * from [人事档案] where [编号] in (select [编号] from [人事档案] where "_s
                                   + cond::bareCondition(text, options) + u")"_s));
    }
}

} // namespace
