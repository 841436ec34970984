// 工资计算 of a salary set of 60 items over a month of 1,000 and of 5,000
// members, each with a month of attendance: 8 items typed in, 6 formulas
// over them and the attendance columns, 16 more over the typed items, a
// chain of totals (应发合计, 扣款合计, 应税所得, the income tax over seven
// brackets, 实发工资, 实发取整) and 30 items derived from the first 30, one
// of them from the tax and two from the net pay. Ours is
// SalaryCalculation::run; the baseline is the bare SQL of the same
// formulas on a plain Qt connection in one transaction: one hand-written
// UPDATE of all 52 columns joined to the month's attendance, every chain
// written out.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/payroll_bench [--runs N]
//
// Before every run (not timed) the month's computed columns are set back to
// 0, so every run does the same work; every run's column sums are checked
// against the first run's. PostgreSQL is measured too when KORVAN_TEST_PG
// names a server.
#include "company.h"

#include "salary/payroll/salarycalc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

using S = QString;

const S kSet = S("生产人员");
const S kMonth = S("2024-05");
const S kOtherMonth = S("2024-04");
const S kThreshold = S("5000");
constexpr int kItems = 60;
constexpr int kTyped = 8;

// A computed item: its formula as [公式] stores it, and the same value
// written by hand, {n} standing for the value of item n.
struct Computed {
    int number;
    const char *formula;
    const char *byHand;
};

const Computed kFormulas[] = {
    {9, "工资1/21.75*考勤1", "round([工资1]/21.75*[考勤1],2)"},
    {10, "工资1/21.75*考勤2*0.4", "round([工资1]/21.75*[考勤2]*0.4,2)"},
    {11, "工资1/21.75/8*考勤3*1.5", "round([工资1]/21.75/8*[考勤3]*1.5,2)"},
    {12, "考勤4*30", "round([考勤4]*30,2)"},
    {13, "iif(考勤1+考勤2>0,0,200)", "round(case when [考勤1]+[考勤2]>0 then 0 else 200 end,2)"},
    {14, "考勤5*20", "round([考勤5]*20,2)"},
    {15, "工资4*50", "round([工资4]*50,2)"},
    {16, "round(工资3*1.2,0)", "round(round([工资3]*1.2,0),2)"},
    {17, "300", "300"},
    {18, "iif(工资2>2500,200,100)", "case when [工资2]>2500 then 200 else 100 end"},
    {19, "工资2*0.05", "round([工资2]*0.05,2)"},
    {20, "工资1*0.02", "round([工资1]*0.02,2)"},
    {21, "工资15+工资16", "round({15}+{16},2)"},
    {22, "工资3/4", "round([工资3]/4.0,2)"},
    {23, "工资5+工资6", "round([工资5]+[工资6],2)"},
    {24, "工资7+工资8", "round([工资7]+[工资8],2)"},
    {25, "工资1+工资2+工资11+工资12+工资13+工资21+工资17+工资18+工资19+工资20-工资9-工资10-工资14",
     "round([工资1]+[工资2]+{11}+{12}+{13}+{21}+{17}+{18}+{19}+{20}-{9}-{10}-{14},2)"},
    {26, "工资23+工资24", "round({23}+{24},2)"},
    {27, "工资25-工资26", "round({25}-{26},2)"},
    {28, "工资27", nullptr}, // the income tax: written below
    {29, "工资27-工资28", "round({27}-{28},2)"},
    {30, "round(工资29,0)", "round(round({29},0),2)"},
};

struct BracketRow {
    int level;
    double from, to, rate, deduction;
};
const BracketRow kBrackets[] = {{1, 0, 3000, 3, 0},          {2, 3000, 12000, 10, 210},   {3, 12000, 25000, 20, 1410},
                                {4, 25000, 35000, 25, 2660}, {5, 35000, 55000, 30, 4410}, {6, 55000, 80000, 35, 7160},
                                {7, 80000, 1e8, 45, 15160}};

// The tax by hand: the brackets from the top, as an operator reads them.
const char *kTaxByHand
    = "case when ({27}-5000)>80000 then round(({27}-5000)*0.45-15160,2) when ({27}-5000)>55000 then "
      "round(({27}-5000)*0.35-7160,2) when ({27}-5000)>35000 then round(({27}-5000)*0.3-4410,2) when ({27}-5000)>25000 "
      "then round(({27}-5000)*0.25-2660,2) when ({27}-5000)>12000 then round(({27}-5000)*0.2-1410,2) when "
      "({27}-5000)>3000 "
      "then round(({27}-5000)*0.1-210,2) when ({27}-5000)>0 then round(({27}-5000)*0.03,2) else 0 end";

// Items 31..60: a tenth of item n-30 (so 58 reads the tax, 59 and 60 the net pay).
S derivedFormula(int number)
{
    return S("工资%1*0.1").arg(number - 30);
}

void fill(Db &db, int employees)
{
    createCompany(db, employees);
    Transaction tx(db);
    db.exec(S("insert into [工资帐套] ([工资帐套],[启用密码]) values (?,?)"), {kSet, false});
    QHash<int, S> formulas;
    for (const Computed &c : kFormulas)
        formulas.insert(c.number, S::fromUtf8(c.formula));
    for (int n = 31; n <= kItems; ++n)
        formulas.insert(n, derivedFormula(n));
    for (int n = 1; n <= kItems; ++n) {
        const qint64 id = db.insertReturningKey(
            S("insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[显示宽度],[是否显示],[系统接口]) "
              "values (?,?,?,2,70,?,?)"),
            {kSet, n, S("项目%1").arg(n), true, n == 28 ? S("个人所得税") : S("无")}, S("id"));
        if (formulas.contains(n))
            db.exec(S("insert into [工资计算公式] ([gsid],[计算公式],[公式],[计算条件],[条件]) values (?,?,?,'','')"),
                    {id, formulas.value(n), formulas.value(n)});
    }
    db.exec(S("delete from [个人所得税]"));
    for (const BracketRow &b : kBrackets)
        db.exec(S("insert into [个人所得税] ([级数],[起始金额],[结束金额],[税率],[速扣]) values (?,?,?,?,?)"),
                {b.level, b.from, b.to, b.rate, b.deduction});
    const S unlocked = db.dialect().boolLiteral(false);
    for (const S &month : {kOtherMonth, kMonth}) {
        // A month of attendance: days of leave, sick leave, overtime hours,
        // night shifts and late arrivals.
        db.exec(S("insert into [考勤管理] "
                  "([所属月份],[员工编号],[员工姓名],[所属部门],[考勤1],[考勤2],[考勤3],[考勤4],[考勤5],[锁定]) "
                  "select ?,[编号],[姓名],[所属部门],[年龄]%4*0.5,[年龄]%3,[年龄]%11*2,[年龄]%6,[年龄]%5,")
                    + unlocked + S(" from [人事档案] order by [编号]"),
                {month});
        // The typed items: base and post pay, a bonus base, years of service
        // and four insurances; a few high earners.
        db.exec(
            S("insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],[所属部门],[工资1],[工资2],[工资3],"
              "[工资4],[工资5],[工资6],[工资7],[工资8],[锁定]) select ?,?,[编号],[姓名],[所属部门],"
              "3000+[年龄]%20*250+case when [年龄]%13=0 then 60000 else 0 end,1000+[年龄]%7*300,2000+[年龄]%9*500,"
              "[年龄]%30,[基本工资]*0.08,[基本工资]*0.02,[基本工资]*0.005,[基本工资]*0.12,")
                + unlocked + S(" from [人事档案] order by [编号]"),
            {kSet, month});
    }
    tx.commit();
    db.optimize();
}

// The month's computed columns back at 0, untimed; on the server the rows
// the previous run left behind are vacuumed away.
void resetMonth(Db &db)
{
    QStringList sets;
    for (int n = kTyped + 1; n <= kItems; ++n)
        sets << S("[工资%1]=0").arg(n);
    db.exec(S("update [工资管理] set ") + sets.join(QLatin1Char(',')) + S(" where [工资帐套]=? and [所属月份]=?"),
            {kSet, kMonth});
    if (db.engine() == Engine::Postgres)
        db.execRaw(S("vacuum analyze \"工资管理\""));
}

// The month's column sums, as one text.
S fingerprint(Db &db)
{
    QStringList sums;
    for (int n = 1; n <= kItems; ++n)
        sums << S("sum([工资%1])").arg(n);
    const Rows rows = db.query(S("select ") + sums.join(QLatin1Char(','))
                                   + S(" from [工资管理] where [工资帐套]=? and [所属月份]=?"),
                               {kSet, kMonth});
    QStringList out;
    for (const QVariant &v : rows.data.at(0))
        out << QString::number(v.toDouble(), 'f', 2);
    return out.join(QLatin1Char(' '));
}

// The UPDATE by hand: each {n} replaced by item n's value written out.
S bareSql(Db &db)
{
    QHash<int, S> byHand;
    for (const Computed &c : kFormulas)
        byHand.insert(c.number, c.byHand ? S::fromUtf8(c.byHand) : S::fromUtf8(kTaxByHand));
    for (int n = 31; n <= kItems; ++n)
        byHand.insert(n, S("round({%1}*0.1,2)").arg(n - 30));
    static const QRegularExpression reference(S("\\{(\\d+)\\}"));
    std::function<S(int)> value = [&](int n) -> S {
        if (!byHand.contains(n))
            return S("[工资%1]").arg(n);
        S text = byHand.value(n);
        QRegularExpressionMatch m;
        while ((m = reference.match(text)).hasMatch())
            text.replace(m.capturedStart(), m.capturedLength(), S("(") + value(m.captured(1).toInt()) + S(")"));
        return text;
    };
    QStringList sets;
    for (int n = kTyped + 1; n <= kItems; ++n) {
        // Unqualified names of [工资管理], qualified ones of the attendance.
        S v = value(n);
        v.replace(QRegularExpression(S("\\[考勤(\\d)\\]")), S("[考勤管理].[考勤\\1]"));
        v.replace(QRegularExpression(S("\\[工资(\\d+)\\]")), S("[工资管理].[工资\\1]"));
        sets << S("[工资%1]=%2").arg(n).arg(v);
    }
    return db.translate(
        S("update [工资管理] set ") + sets.join(QLatin1Char(','))
        + S(" from [考勤管理] where [考勤管理].[员工编号]=[工资管理].[员工编号] and [工资管理].[工资帐套]='%1' "
            "and [工资管理].[所属月份]='%2' and [考勤管理].[所属月份]='%2'")
              .arg(kSet, kMonth));
}

double bare(BenchDatabase &bench, const S &sql)
{
    return onBareConnection(bench, [&](QSqlDatabase &conn) {
        QSqlQuery q(conn);
        QElapsedTimer t;
        t.start();
        conn.transaction();
        checkBare(q.exec(sql), q);
        conn.commit();
        return msSince(t);
    });
}

double ours(BenchDatabase &bench)
{
    QElapsedTimer t;
    t.start();
    SalaryCalculation::run(bench.db(), kSet, kMonth, kThreshold);
    return msSince(t);
}

void measure(Engine engine, int employees, int runs)
{
    BenchDatabase bench(engine);
    Db &db = bench.db();
    QElapsedTimer setup;
    setup.start();
    fill(db, employees);
    std::printf("%-8s %d members, %d formula statements, filled in %.1f s\n",
                engine == Engine::Sqlite ? "sqlite" : "postgres", employees,
                int(SalaryCalculation::statements(db, kSet, kThreshold).size()), msSince(setup) / 1000);
    const S sql = bareSql(db);
    S expected;
    auto check = [&]() {
        const S got = fingerprint(db);
        if (expected.isEmpty())
            expected = got;
        else if (got != expected)
            throw std::runtime_error(
                ("the month differs from the first run's: " + got + " / " + expected).toStdString());
    };
    const BestTimes best = bestInTurns(
        runs,
        [&](int) {
            resetMonth(db);
            const double ms = bare(bench, sql);
            check();
            return ms;
        },
        [&](int) {
            resetMonth(db);
            const double ms = ours(bench);
            check();
            return ms;
        });
    printResult(engine, S("工资计算 of %1 members:").arg(employees), best);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, intOption(argc, argv, "runs", 5));
    return measureOnBothEngines([&](Engine engine) {
        for (int employees : {1000, 5000})
            measure(engine, employees, runs);
    });
}
