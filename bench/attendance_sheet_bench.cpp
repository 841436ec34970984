// 数据汇总 and 考勤计算 of the monthly attendance sheet: 5,000 employees with
// a row each in May 2024 (and in April), daily records for 31 days x 20
// entered items in May (and for April's 30 days), and 20 computed items,
// some reading other computed items (chains of up to three), most reading
// entered items only. The database is as the program leaves it: created with
// the shipped schema and filled by the program's statements, never analyzed
// or vacuumed, so SQLite plans without statistics as it does for the user.
//
// Ours runs AttendanceSheet::summarise for the whole company and
// AttendanceSheet::compute (the twenty formulas in four statements, one per
// link of the chains), each in its transaction, as the window's two buttons
// do; the baseline is the bare SQL of the same work on one plain Qt
// connection held open across all runs (as the program holds its own), each
// operation in one transaction: one hand-written UPDATE for the sums, in the
// form the engine runs fastest (--forms times every form), and one for the
// formulas, the chains written out. Measured: 数据汇总 alone, 考勤计算 alone
// (over the sums 数据汇总 left) and both in turn.
// Before the runs, the plans of the program's UPDATEs (the statements its
// first run left prepared on its connection) and of the bare ones: SQLite's
// explain query plan, the server's EXPLAIN lines of its scans, joins and
// indexes.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/attendance_sheet_bench [--employees N] [--runs N] [--forms 1] [--days N]
//
// --days N keeps the daily records to the first N days of each month, for a
// company too large to hold every day's (100,000 employees: --days 1).
//
// Before every run (not timed, on the bare connection) the columns the run
// writes are set back to 0, so every run does the same work; each run's
// result is checked against the first one's. PostgreSQL is measured too when
// KORVAN_TEST_PG names a server.
#include "company.h"

#include "attendance/attendanceformula.h"
#include "attendance/sheetruns.h"
#include "platform/db/sqlitefunctions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int employees = 5000;
    int runs = 5;
    bool forms = false;
    // Days of daily records a month (at most the month's), for a company too
    // large to hold every day's records.
    int days = 31;
};

const QString kMonth = u"2024-05"_s;
const QString kMonthLiteral = u"'2024-05'"_s;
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
void fillAttendance(Db &db, int employees, int recordDays)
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
                    .arg(std::min(days, recordDays))
                    .arg(date, month));
    }
    tx.commit();
}

// The bare side's connection: a plain Qt connection opened once and held
// across every run, as the program holds its own.
class HeldConnection {
public:
    // On the local file the bare side stores its values as the program
    // must, rounded by the program's own function, registered on its handle.
    explicit HeldConnection(const BenchDatabase &bench) : m_conn(bench.openBare(kName))
    {
        if (bench.engine() != Engine::Sqlite)
            return;
        const QVariant handle = m_conn.driver()->handle();
        if (auto *sqlite = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.data()) : nullptr)
            registerSqliteFunctions(sqlite);
    }
    ~HeldConnection()
    {
        m_conn.close();
        m_conn = QSqlDatabase();
        QSqlDatabase::removeDatabase(kName);
    }
    HeldConnection(const HeldConnection &) = delete;
    HeldConnection &operator=(const HeldConnection &) = delete;
    QSqlDatabase &conn() { return m_conn; }
    static inline const QString kName = u"held bare"_s;

private:
    QSqlDatabase m_conn;
};

void execBare(QSqlDatabase &conn, const QString &sql)
{
    QSqlQuery q(conn);
    checkBare(q.exec(sql), q);
}

// Items `first`..`last` of the month back at 0, untimed, on the bare
// connection (so that the program's connection holds only its own
// statements). Nothing is vacuumed or analyzed: every run finds the table as
// the runs before it left it, as the program's runs find it.
void resetMonth(Db &db, QSqlDatabase &conn, int first, int last)
{
    QStringList sets;
    for (int n = first; n <= last; ++n)
        sets << u"[%1]=0"_s.arg(AttendanceFormula::columnOf(n));
    execBare(conn, db.translate(u"update [考勤管理] set "_s + sets.join(QLatin1Char(',')) + u" where [所属月份]='%1'"_s.arg(kMonth)));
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

double oursSummarise(Db &db)
{
    QElapsedTimer t;
    t.start();
    // As the sheet does before every month-wide run.
    db.keepStatistics();
    AttendanceSheet::summarise(db, kMonth, kCompany);
    return msSince(t);
}

double oursCompute(Db &db)
{
    QElapsedTimer t;
    t.start();
    // As the sheet does before every month-wide run.
    db.keepStatistics();
    AttendanceSheet::compute(db, kMonth);
    return msSince(t);
}

// The forms the hand-written sums can take.
enum class SumsForm {
    // The sums per employee, department and item a materialized common
    // table expression, pivoted to a row per employee.
    Materialized,
    // The same sums a subquery the planner may not merge into the pivot
    // ("offset 0"): passed on as they are summed, without being stored.
    Fenced,
    // One pivot of the records straight to a row per employee, the scope
    // tested on every record.
    Flat,
};

const char *formName(SumsForm form)
{
    switch (form) {
    case SumsForm::Materialized:
        return "materialized sums";
    case SumsForm::Fenced:
        return "fenced sums";
    case SumsForm::Flat:
        return "flat pivot";
    }
    return "";
}

// 数据汇总 by hand in `form`, in the engine's SQL (the program's brackets made
// the engine's quotes once, here); the scope written with the engine's own
// substr.
QString bareSums(Db &db, SumsForm form)
{
    QStringList sets;
    QStringList names;
    for (int n = 1; n <= kEntered; ++n) {
        sets << u"[%1]=coalesce(s.[v%2],[考勤管理].[%1])"_s.arg(AttendanceFormula::columnOf(n)).arg(n);
        names << u"'%1'"_s.arg(enteredName(n));
    }
    const QString scope = u"([dep]='总公司' or substr([dep],1,4)='总公司\\')"_s;
    const QString records = u"from [考勤信息] where [所属月份]='%1' and [考勤项目] in ("_s.arg(kMonth) + names.join(QLatin1Char(','))
                            + u")"_s;
    QString sql;
    if (form == SumsForm::Flat) {
        QStringList pivot;
        for (int n = 1; n <= kEntered; ++n)
            pivot << u"round(sum(case when [考勤项目]='%1' then coalesce([项目数值],0) end),4) as [v%2]"_s.arg(enteredName(n)).arg(n);
        sql = u"update [考勤管理] set "_s + sets.join(QLatin1Char(',')) + u" from (select [员工编号] as [k],"_s
              + pivot.join(QLatin1Char(',')) + u" "_s + records + u" and "_s
              + QString(scope).replace(u"[dep]"_s, u"[所属部门]"_s)
              + u" group by [员工编号]) s where [考勤管理].[所属月份]='%1' and [考勤管理].[员工编号]=s.[k]"_s.arg(kMonth);
    } else {
        QStringList pivot;
        for (int n = 1; n <= kEntered; ++n)
            pivot << u"round(sum(case when g.[item]='%1' then g.[v] end),4) as [v%2]"_s.arg(enteredName(n)).arg(n);
        const QString sums = u"select [员工编号] as [k],[所属部门] as [dep],[考勤项目] as [item],sum(coalesce([项目数值],0)) as [v] "_s
                             + records + u" group by [员工编号],[所属部门],[考勤项目]"_s;
        const QString fence = db.engine() == Engine::Sqlite ? u" limit -1 offset 0"_s : u" offset 0"_s;
        const QString with = form == SumsForm::Materialized ? u"with g as materialized ("_s + sums + u") "_s : QString();
        const QString from = form == SumsForm::Materialized ? u"g"_s : u"("_s + sums + fence + u") g"_s;
        sql = with + u"update [考勤管理] set "_s + sets.join(QLatin1Char(',')) + u" from (select g.[k],"_s
              + pivot.join(QLatin1Char(',')) + u" from "_s + from + u" where "_s + QString(scope).replace(u"[dep]"_s, u"g.[dep]"_s)
              + u" group by g.[k]) s where [考勤管理].[所属月份]='%1' and [考勤管理].[员工编号]=s.[k]"_s.arg(kMonth);
    }
    return db.translate(sql);
}

// 考勤计算 by hand: one UPDATE of the twenty items, the chains written out,
// each value stored as its column keeps it: the server's numeric column
// rounds it, on the local file the program's rounding function does (plain
// round() rounds a binary value such as 0.00005 the other way now and then,
// where the server rounds the decimal).
QString bareFormulas(Db &db)
{
    QStringList formulas;
    for (const Computed &c : kFormulas)
        formulas << u"[%1]=%2"_s.arg(AttendanceFormula::columnOf(c.number),
                                     db.dialect().storedNumber(QString::fromUtf8(c.byHand), 4));
    return db.translate(u"update [考勤管理] set "_s + formulas.join(QLatin1Char(',')) + u" where [所属月份]='%1'"_s.arg(kMonth));
}

// The form of the hand-written sums each engine runs fastest, as timed by
// --forms at 5,000 employees: on SQLite the fenced sums (the materialized
// ones as fast, the flat pivot twice as long); on the server, without
// statistics, the flat pivot (its sort of the month's records the smallest,
// the fenced and materialized sums 10 and 25% slower).
SumsForm fastestForm(Engine engine)
{
    return engine == Engine::Sqlite ? SumsForm::Fenced : SumsForm::Flat;
}


const QRegularExpression kShownPlanLines(u"Scan|Index|Join|Nested Loop|Hash|Update|Materialize|Subquery|CTE|Aggregate|Sort"_s);

// The plan of the bare statement `sql` (the engine's SQL, every value written
// in): SQLite's explain query plan, or the server's EXPLAIN without running
// it, the lines naming its scans, joins, aggregates and indexes.
QStringList barePlan(Engine engine, QSqlDatabase &conn, const QString &sql)
{
    QSqlQuery q(conn);
    const bool sqlite = engine == Engine::Sqlite;
    checkBare(q.exec((sqlite ? u"explain query plan "_s : u"explain "_s) + sql), q);
    QStringList lines;
    while (q.next()) {
        const QString line = q.value(sqlite ? 3 : 0).toString();
        if (sqlite || line.contains(kShownPlanLines))
            lines << line;
    }
    return lines;
}

// The plans of the UPDATEs of [考勤管理] the program's connection keeps
// prepared, each bound with the month for every value: on SQLite every
// statement of the connection (sqlite3_next_stmt) explained on it; on the
// server the session's prepared statements explained with EXECUTE, through
// a function of the session, as the program's own statements are.
QList<std::pair<QString, QStringList>> programPlans(Db &db)
{
    QList<std::pair<QString, QStringList>> plans;
    static const QRegularExpression update(u"(^|\\s)update\\s+[\"\\[]考勤管理[\"\\]]"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    if (db.engine() == Engine::Sqlite) {
        QStringList statements;
        for (const QString &name : QSqlDatabase::connectionNames()) {
            if (name == HeldConnection::kName)
                continue;
            const QVariant handle = QSqlDatabase::database(name, false).driver()->handle();
            auto *sqlite = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.data()) : nullptr;
            for (sqlite3_stmt *stmt = sqlite ? sqlite3_next_stmt(sqlite, nullptr) : nullptr; stmt;
                 stmt = sqlite3_next_stmt(sqlite, stmt)) {
                const QString sql = QString::fromUtf8(sqlite3_sql(stmt));
                if (sql.contains(update) && !statements.contains(sql))
                    statements << sql;
            }
        }
        for (QString sql : std::as_const(statements)) {
            const QString shown = sql.left(90);
            // Qt hands SQLite its placeholders as :0, :1, ...
            static const QRegularExpression placeholder(u"\\?|:\\d+"_s);
            sql.replace(placeholder, kMonthLiteral);
            QStringList lines;
            for (const QVariantList &row : db.query(u"explain query plan "_s + sql).data)
                lines << row.last().toString();
            plans.append({shown, lines});
        }
        return plans;
    }
    db.execRaw(u"create or replace function pg_temp.plan(q text) returns setof text language plpgsql as $$ "
                 "declare line text; begin for line in execute 'explain ' || q loop return next line; end loop; end $$"_s);
    const Rows prepared = db.query(u"select name,statement,coalesce(array_length(parameter_types,1),0) from "
                                     "pg_prepared_statements order by prepare_time"_s);
    for (const QVariantList &r : prepared.data) {
        const QString statement = r.at(1).toString();
        if (!statement.contains(update))
            continue;
        const QStringList values(r.at(2).toInt(), kMonthLiteral);
        QStringList lines;
        for (const QVariantList &row : db.query(u"select * from pg_temp.plan(?)"_s,
                                                {u"execute "_s + r.at(0).toString() + u"("_s + values.join(QLatin1Char(',')) + u")"_s})
                                           .data) {
            if (row.first().toString().contains(kShownPlanLines))
                lines << row.first().toString();
        }
        static const QRegularExpression preparedHead(u"^\\s*prepare\\s+\\S+\\s+as\\s+"_s, QRegularExpression::CaseInsensitiveOption);
        plans.append({QString(statement).remove(preparedHead).left(90), lines});
    }
    return plans;
}

void printPlan(Engine engine, const QString &whose, const QStringList &plan)
{
    std::printf("%-8s plan of %s:\n", engine == Engine::Sqlite ? "sqlite" : "postgres", qPrintable(whose));
    for (const QString &line : plan)
        std::printf("           %s\n", qPrintable(line));
    std::fflush(stdout);
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    Db &db = bench.db();
    QElapsedTimer setup;
    setup.start();
    fillAttendance(db, o.employees, o.days);
    std::printf("%-8s %d employees, %d daily records, filled in %.1f s\n", engine == Engine::Sqlite ? "sqlite" : "postgres",
                o.employees, db.scalar(u"select count(*) from [考勤信息]"_s).toInt(), msSince(setup) / 1000);
    std::fflush(stdout);
    HeldConnection held(bench);
    QSqlDatabase &conn = held.conn();
    const QString sums = bareSums(db, fastestForm(engine));
    const QString formulas = bareFormulas(db);
    const char *name = engine == Engine::Sqlite ? "sqlite" : "postgres";

    // Each kind of run leaves the same month every time.
    QHash<QString, QString> expected;
    auto check = [&](const QString &kind) {
        const QString got = fingerprint(db);
        const QString want = expected.value(kind);
        if (want.isEmpty())
            expected.insert(kind, got);
        else if (got != want)
            throw std::runtime_error((kind + u": the sheet differs from the first run's: "_s + got + u" / "_s + want).toStdString());
    };
    // 数据汇总 from a sheet of zeros; 考勤计算 over the sums, its own columns at 0.
    auto summariseRun = [&](const std::function<double()> &timed) {
        return [&, timed](int) {
            resetMonth(db, conn, 1, kEntered + kComputed);
            const double ms = timed();
            check(u"数据汇总"_s);
            return ms;
        };
    };
    auto computeRun = [&](const std::function<double()> &timed) {
        return [&, timed](int) {
            resetMonth(db, conn, kEntered + 1, kEntered + kComputed);
            const double ms = timed();
            check(u"考勤计算"_s);
            return ms;
        };
    };
    auto bothRun = [&](const std::function<double()> &timed) {
        return [&, timed](int) {
            resetMonth(db, conn, 1, kEntered + kComputed);
            const double ms = timed();
            check(u"考勤计算"_s);
            return ms;
        };
    };

    // The program's statements as its first runs leave them prepared.
    summariseRun([&] { return oursSummarise(db); })(0);
    computeRun([&] { return oursCompute(db); })(0);
    for (const auto &[statement, plan] : programPlans(db))
        printPlan(engine, u"the program's "_s + statement + u"..."_s, plan);
    printPlan(engine, u"the bare 数据汇总 ("_s + QString::fromUtf8(formName(fastestForm(engine))) + u")"_s,
              barePlan(engine, conn, sums));
    printPlan(engine, u"the bare 考勤计算"_s, barePlan(engine, conn, formulas));

    if (o.forms) {
        for (SumsForm f : {SumsForm::Materialized, SumsForm::Fenced, SumsForm::Flat}) {
            const QString formSql = bareSums(db, f);
            double best = 1e300;
            for (int run = 0; run < o.runs; ++run)
                best = std::min(best, summariseRun([&] { return timedBareTransaction(conn, {formSql}); })(run));
            std::printf("%-8s bare 数据汇总 of %d employees as %s: %.1f ms\n", name, o.employees, formName(f), best);
            std::fflush(stdout);
        }
    }
    const BestTimes summarised = bestInTurns(o.runs, summariseRun([&] { return timedBareTransaction(conn, {sums}); }),
                                             summariseRun([&] { return oursSummarise(db); }));
    printResult(engine, u"数据汇总 of %1 employees:"_s.arg(o.employees), summarised);
    const BestTimes computed = bestInTurns(o.runs, computeRun([&] { return timedBareTransaction(conn, {formulas}); }),
                                           computeRun([&] { return oursCompute(db); }));
    printResult(engine, u"考勤计算 of %1 employees:"_s.arg(o.employees), computed);
    const BestTimes both = bestInTurns(o.runs, bothRun([&] { return timedBareTransaction(conn, {sums}) + timedBareTransaction(conn, {formulas}); }),
                                       bothRun([&] { return oursSummarise(db) + oursCompute(db); }));
    printResult(engine, u"数据汇总 and 考勤计算 of %1 employees:"_s.arg(o.employees), both);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    o.employees = std::max(1, intOption(argc, argv, "employees", o.employees));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    o.forms = intOption(argc, argv, "forms", 0) != 0;
    o.days = std::max(1, intOption(argc, argv, "days", o.days));
    return measureOnBothEngines([&](Engine engine) { measure(engine, o); });
}
