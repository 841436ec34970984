// 数据汇总 then 考勤计算 of the monthly attendance sheet: 5,000 employees with
// a row each in May 2024 (and in April), daily records for 31 days x 20
// entered items in May (and for April's 30 days), and 20 computed items,
// some reading other computed items (chains of up to three), most reading
// entered items only. Ours runs AttendanceSheet::summarise for the whole
// company and AttendanceSheet::compute (the twenty formulas in four
// statements, one per link of the chains) in one transaction; the baseline
// is the bare SQL of the same work on a plain Qt connection in one
// transaction: one hand-written UPDATE for the sums, of the same shape as
// ours, and one for the formulas, the chains written out.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/attendance_sheet_bench [--employees N] [--runs N]
//
// Before every run (not timed) the month's forty item columns are set back
// to 0, so every run does the same work; each run's result is checked
// against the first one's. PostgreSQL is measured too when KORVAN_TEST_PG
// names a server.
#include "company.h"

#include "attendance/attendanceformula.h"
#include "attendance/sheetruns.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int employees = 5000;
    int runs = 5;
};

const QString kMonth = u"2024-05"_s;
const QString kOtherMonth = u"2024-04"_s;
const QString kCompany = u"总公司"_s;
constexpr int kEntered = 20;
constexpr int kComputed = 20;

// A computed item: its number, its formula as stored in [公式] and the same
// value written by hand, every item it reads through written out. A chain
// only passes exact values (sums, products by halves), so both sides store
// the same numbers on both engines.
struct Computed {
    int number;
    const char *formula;
    const char *byHand;
};

const Computed kFormulas[kComputed] = {
    {21, "考勤1+考勤2", "[考勤1]+[考勤2]"},
    {22, "考勤21*2", "([考勤1]+[考勤2])*2"},
    {23, "考勤3-考勤4", "[考勤3]-[考勤4]"},
    {24, "round(考勤5/考勤6,2)", "round(case when [考勤6]=0 then 0 else [考勤5]*1.0/[考勤6] end,2)"},
    {25, "iif(考勤7>10,考勤7,0)", "case when [考勤7]>10 then [考勤7] else 0 end"},
    {26, "考勤22+考勤23", "([考勤1]+[考勤2])*2+([考勤3]-[考勤4])"},
    {27, "考勤8*0.5", "[考勤8]*0.5"},
    {28, "考勤9+考勤10+考勤11", "[考勤9]+[考勤10]+[考勤11]"},
    {29, "abs(考勤12-考勤13)", "abs([考勤12]-[考勤13])"},
    {30, "考勤26-考勤1", "([考勤1]+[考勤2])*2+([考勤3]-[考勤4])-[考勤1]"},
    {31, "考勤14*2+考勤15", "[考勤14]*2+[考勤15]"},
    {32, "考勤16/4", "[考勤16]/4.0"},
    {33, "round(考勤17/3,2)", "round([考勤17]/3.0,2)"},
    {34, "考勤18+考勤19-考勤20", "[考勤18]+[考勤19]-[考勤20]"},
    {35, "考勤1*考勤2", "[考勤1]*[考勤2]"},
    {36, "iif(考勤3>考勤4,考勤3-考勤4,0)", "case when [考勤3]>[考勤4] then [考勤3]-[考勤4] else 0 end"},
    {37, "考勤5+考勤6+考勤7+考勤8", "[考勤5]+[考勤6]+[考勤7]+[考勤8]"},
    {38, "考勤10*1.5", "[考勤10]*1.5"},
    {39, "round(考勤11*0.8,1)", "round([考勤11]*0.8,1)"},
    {40, "考勤12+考勤14", "[考勤12]+[考勤14]"},
};

QString enteredName(int number)
{
    return u"录入项目%1"_s.arg(number);
}

// The items, the sheet rows of both months and the daily records.
void fillAttendance(Db &db, int employees)
{
    createCompany(db, employees);
    Transaction tx(db);
    for (int n = 1; n <= kEntered; ++n)
        db.exec(u"insert into [考勤项目] ([序号],[考勤项目],[初始值],[是否显示],[项目类型]) values (?,?,70,?,'平时录入项目')"_s,
                {n, enteredName(n), true});
    for (const Computed &c : kFormulas)
        db.exec(u"insert into [考勤项目] ([序号],[考勤项目],[初始值],[是否显示],[项目类型],[计算公式],[公式]) "
                  "values (?,?,70,?,'自动计算项目',?,?)"_s,
                {c.number, u"计算项目%1"_s.arg(c.number), true, QString::fromUtf8(c.formula), QString::fromUtf8(c.formula)});
    AttendanceSheet::addJoiners(db, kOtherMonth, kCompany);
    AttendanceSheet::addJoiners(db, kMonth, kCompany);
    // A record per employee, entered item and day, 0 to 1.5 in halves.
    const bool pg = db.engine() == Engine::Postgres;
    for (const auto &[month, days] : {std::pair{kOtherMonth, 30}, std::pair{kMonth, 31}}) {
        const QString date = pg ? u"cast('%1-01' as date)+(d-1)"_s.arg(month)
                          : u"date('%1-01','+'||(d-1)||' days')"_s.arg(month);
        db.exec(u"with recursive days(d) as (select 1 union all select d+1 from days where d<%1) "
                  "insert into [考勤信息] ([员工编号],[员工姓名],[所属部门],[职务],[身份证号],[考勤项目],[项目数值],[考勤日期],"
                  "[所属月份]) select e.[编号],e.[姓名],e.[所属部门],e.[职务],e.[身份证号],i.[考勤项目],"
                  "((d+i.[序号]+e.[年龄]) % 4)*0.5,%2,'%3' "
                  "from [人事档案] e,[考勤项目] i,days where i.[项目类型]='平时录入项目'"_s
                    .arg(days)
                    .arg(date, month));
    }
    tx.commit();
    db.optimize();
}

// The month's entered and computed columns back at 0, untimed; on the
// server the rows the previous run left behind are vacuumed away, so every
// run finds the same table.
void resetMonth(Db &db)
{
    QStringList sets;
    for (int n = 1; n <= kEntered + kComputed; ++n)
        sets << u"[%1]=0"_s.arg(AttendanceFormula::columnOf(n));
    db.exec(u"update [考勤管理] set "_s + sets.join(QLatin1Char(',')) + u" where [所属月份]=?"_s, {kMonth});
    if (db.engine() == Engine::Postgres)
        db.execRaw(u"vacuum analyze \"考勤管理\""_s);
}

// The month's column sums, as one text.
QString fingerprint(Db &db)
{
    QStringList sums;
    for (int n = 1; n <= kEntered + kComputed; ++n)
        sums << u"sum([%1])"_s.arg(AttendanceFormula::columnOf(n));
    const Rows rows = db.query(u"select "_s + sums.join(QLatin1Char(',')) + u" from [考勤管理] where [所属月份]=?"_s, {kMonth});
    QStringList out;
    for (const QVariant &v : rows.data.at(0))
        out << QString::number(v.toDouble(), 'f', 2);
    return out.join(QLatin1Char(' '));
}

double ours(BenchDatabase &bench)
{
    Db &db = bench.db();
    QElapsedTimer t;
    t.start();
    Transaction tx(db);
    AttendanceSheet::summarise(db, kMonth, kCompany);
    AttendanceSheet::compute(db, kMonth);
    tx.commit();
    return msSince(t);
}

// The two statements as written by hand in the engine's SQL (the program's
// brackets made the engine's quotes once, here).
struct BareSql {
    QString sums;
    QString formulas;
};

BareSql bareSql(Db &db)
{
    QStringList sets;
    QStringList pivot;
    QStringList names;
    for (int n = 1; n <= kEntered; ++n) {
        const QString column = AttendanceFormula::columnOf(n);
        names << u"'%1'"_s.arg(enteredName(n));
        pivot << u"round(sum(case when g.[item]='%1' then g.[v] end),4) as [v%2]"_s.arg(enteredName(n)).arg(n);
        sets << u"[%1]=coalesce(s.[v%2],[考勤管理].[%1])"_s.arg(column).arg(n);
    }
    // The sums per employee, department and item, then a row per employee
    // of the company's scope, written with the engines' own substr.
    const QString sumsSql = u"with g as materialized (select [员工编号] as [k],[所属部门] as [dep],[考勤项目] as [item],"
                        "sum(coalesce([项目数值],0)) as [v] from [考勤信息] where [所属月份]='%1' and [考勤项目] in ("_s
                          .arg(kMonth)
                      + names.join(QLatin1Char(','))
                      + u") group by [员工编号],[所属部门],[考勤项目]) update [考勤管理] set "_s + sets.join(QLatin1Char(','))
                      + u" from (select g.[k],"_s + pivot.join(QLatin1Char(','))
                      + u" from g where (g.[dep]='总公司' or substr(g.[dep],1,4)='总公司\\') group by g.[k]) s "
                          "where [考勤管理].[所属月份]='%1' and [考勤管理].[员工编号]=s.[k]"_s
                            .arg(kMonth);
    QStringList formulas;
    for (const Computed &c : kFormulas)
        formulas << u"[%1]=%2"_s.arg(AttendanceFormula::columnOf(c.number), QString::fromUtf8(c.byHand));
    const QString formulasSql =
        u"update [考勤管理] set "_s + formulas.join(QLatin1Char(',')) + u" where [所属月份]='%1'"_s.arg(kMonth);
    return {db.translate(sumsSql), db.translate(formulasSql)};
}

double bare(BenchDatabase &bench, const BareSql &sql)
{
    return onBareConnection(bench, [&](QSqlDatabase &conn) {
        QSqlQuery q(conn);
        QElapsedTimer t;
        t.start();
        conn.transaction();
        checkBare(q.exec(sql.sums), q);
        checkBare(q.exec(sql.formulas), q);
        conn.commit();
        return msSince(t);
    });
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    Db &db = bench.db();
    QElapsedTimer setup;
    setup.start();
    fillAttendance(db, o.employees);
    std::printf("%-8s %d employees, %d daily records, filled in %.1f s\n", engine == Engine::Sqlite ? "sqlite" : "postgres",
                o.employees, db.scalar(u"select count(*) from [考勤信息]"_s).toInt(), msSince(setup) / 1000);
    const BareSql sql = bareSql(db);
    QString expected;
    auto check = [&]() {
        const QString got = fingerprint(db);
        if (expected.isEmpty())
            expected = got;
        else if (got != expected)
            throw std::runtime_error((u"the sheet differs from the first run's: "_s + got + u" / "_s + expected).toStdString());
    };
    const BestTimes best = bestInTurns(
        o.runs,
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
    printResult(engine, u"数据汇总 and 考勤计算 of %1 employees:"_s.arg(o.employees), best);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    o.employees = std::max(1, intOption(argc, argv, "employees", o.employees));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    return measureOnBothEngines([&](Engine engine) { measure(engine, o); });
}
