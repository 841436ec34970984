// 人事刷新 (同时刷新入职员工和离职员工) of the attendance sheet and of the
// salary sheet, each with its 刷新入职员工 alone, and the question 接口数据
// asks before it runs (the members without a row in the month), over a
// company of 20,000 and of 100,000 employees (--employees N for one size):
// every tenth employee has no row in May (a joiner), every hundredth row of
// May is of a number the archive and the set no longer hold (a leaver).
// Each is measured against the bare SQL of the same work on one plain Qt
// connection held open across the runs (as the program holds its own), in
// one transaction, in the form the engine runs fastest on this database:
// on the local file the NOT EXISTS of each row's key (an index lookup per
// row), on the server the anti-join as one sort of the rows and the month's
// numbers together (no join the planner could turn into a nested loop).
//
// The database is as `korvane-db create` and the program leave it: the
// months are made by 新建月份 (the program's statement, after the statistics
// check the months window makes first), never analyzed or vacuumed but by
// the program itself. On the server another workstation is analyzing
// meanwhile: it holds the statistics lock, so every check of ours
// (Db::keepStatistics, which the windows run before a month-wide run) goes
// on without analyzing, and the planner knows nothing of the tables: it
// takes the archive, whose declared row is wider than a page, for one row.
// So that the server's autovacuum (a minute after the fill) does not race
// these runs, it is kept off the benchmark's tables while they run
// (autovacuum_enabled=false); each line says whether the tables had
// statistics. Then the other workstation is done, the setting is reset, and
// the same is measured again after the first check of ours has analyzed the
// tables (--analyzed 0 skips this).
//
// Before the runs, the plans of the program's statements as they ran (the
// statement observer's text with the values written in) and of the bare
// ones: SQLite's explain query plan, the server's EXPLAIN lines of its
// scans, joins and subplans.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/refresh_bench [--employees N] [--runs N] [--analyzed 0]
//
// Before every run (not timed) the joiners' rows are deleted and the
// leavers' rows written again; after it the month is checked: one row per
// employee (member), every row with its name and department, no leaver.
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "company.h"

#include "attendance/attendancemonths.h"
#include "attendance/sheetruns.h"
#include "salary/payroll/interfacedata.h"
#include "salary/payroll/salarysheet.h"
#include "salary/setup/salarymonths.h"

#include "platform/db/sqlliteral.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString kScope = u"总公司"_s;
const QString kSet = u"生产人员"_s;
const QString kMonth = u"2024-05"_s;
const QString kEarlier = u"2024-04"_s;
const QStringList kTables = {u"人事档案"_s, u"考勤管理"_s, u"工资管理"_s, u"工资帐套员工"_s};

const char *engineName(Engine engine)
{
    return engine == Engine::Sqlite ? "sqlite" : "postgres";
}

// Whether the server's planner has statistics of the tables: "none",
// "all", or the tables that have them.
QString statisticsState(Db &db)
{
    if (db.engine() != Engine::Postgres)
        return u"none"_s;
    QStringList analyzed;
    for (const QVariantList &r :
         db.query(u"select relname from pg_class where relname in ('人事档案','考勤管理','工资管理','工资帐套员工') "
                    "and reltuples>=0 order by relname"_s)
             .data)
        analyzed << r.first().toString();
    if (analyzed.isEmpty())
        return u"none"_s;
    return analyzed.size() == kTables.size() ? u"all"_s : analyzed.join(u","_s);
}

void fill(Db &db, int employees)
{
    if (db.engine() == Engine::Postgres) {
        for (const QString &table : kTables)
            db.execRaw(u"alter table \"%1\" set (autovacuum_enabled=false)"_s.arg(table));
    }
    createCompany(db, employees);
    {
        Transaction tx(db);
        db.exec(u"insert into [工资帐套] ([工资帐套],[启用密码]) values (?,?)"_s, {kSet, false});
        db.exec(u"insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名],[所属部门]) "
                  "select ?,[编号],[姓名],[所属部门] from [人事档案] order by [编号]"_s,
                {kSet});
        // An interface item, so that 接口数据 asks about the members without a row.
        db.exec(u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[系统接口]) values (?,1,'基本工资','基本工资')"_s, {kSet});
        tx.commit();
    }
    // As the months windows do.
    for (const QString &month : {kEarlier, kMonth}) {
        db.keepStatistics();
        if (!AttendanceMonths::create(db, month, kScope))
            throw std::runtime_error("the attendance month was there already");
        db.keepStatistics();
        if (!SalaryMonths::create(db, kSet, month))
            throw std::runtime_error("the salary month was there already");
    }
}

// The month with its joiners taken out again and its leavers back.
void resetAttendance(Db &db)
{
    Transaction tx(db);
    db.exec(u"delete from [考勤管理] where [所属月份]=? and ([员工编号] like '%0' or [员工编号] like 'L%')"_s, {kMonth});
    db.exec(u"insert into [考勤管理] ([所属月份],[员工编号],[员工姓名],[所属部门],[锁定]) select [所属月份],'L'||[员工编号],"
              "[员工姓名],[所属部门],[锁定] from [考勤管理] where [所属月份]=? and [员工编号] like '%01'"_s,
            {kMonth});
    tx.commit();
}

void resetSalary(Db &db)
{
    Transaction tx(db);
    db.exec(u"delete from [工资管理] where [工资帐套]=? and [所属月份]=? and ([员工编号] like '%0' or [员工编号] like 'L%')"_s,
            {kSet, kMonth});
    db.exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],[所属部门],[锁定]) select [工资帐套],[所属月份],"
              "'L'||[员工编号],[员工姓名],[所属部门],[锁定] from [工资管理] where [工资帐套]=? and [所属月份]=? "
              "and [员工编号] like '%01'"_s,
            {kSet, kMonth});
    tx.commit();
}

// The month as a refresh leaves it: one row per employee, each with the
// archive's name and department, no leaver.
void check(Db &db, const QString &table, const QString &where, const QVariantList &values, int employees)
{
    const Rows r = db.query(u"select count(*),count(distinct [员工编号]),count([员工姓名]),count([所属部门]),"
                              "sum(case when [员工编号] like 'L%' then 1 else 0 end) from [%1] where %2"_s
                                .arg(table, where),
                            values);
    const QVariantList &v = r.data.at(0);
    if (v.at(0).toInt() != employees || v.at(1).toInt() != employees || v.at(2).toInt() != employees
        || v.at(3).toInt() != employees || v.at(4).toInt() != 0)
        throw std::runtime_error(u"[%1] is not refreshed: %2 rows, %3 numbers, %4 names, %5 departments, %6 leavers"_s
                                     .arg(table, v.at(0).toString(), v.at(1).toString(), v.at(2).toString(),
                                          v.at(3).toString(), v.at(4).toString())
                                     .toStdString());
}

void checkAttendance(Db &db, int employees)
{
    check(db, u"考勤管理"_s, u"[所属月份]=?"_s, {kMonth}, employees);
}

void checkSalary(Db &db, int employees)
{
    check(db, u"工资管理"_s, u"[工资帐套]=? and [所属月份]=?"_s, {kSet, kMonth}, employees);
    // The archive's columns reached the joiners' rows too.
    if (db.scalar(u"select count(*) from [工资管理] where [工资帐套]=? and [所属月份]=? and [身份证号] is null"_s, {kSet, kMonth})
            .toInt()
        != 0)
        throw std::runtime_error("a salary row lacks the archive's columns");
}

// The bare statements, in the engine's SQL with the values written in.
struct Bare {
    QStringList attendanceRefresh; // remove the leavers, add the joiners
    QStringList attendanceJoiners;
    QStringList salaryRefresh;     // remove the leavers, add the joiners, copy the archive's columns
    QStringList salaryJoiners;
    QString interfaceQuestion;     // the members without a row, with their archive department
};

Bare bareStatements(Db &db)
{
    const bool server = db.engine() == Engine::Postgres;
    const QString m = sqlQuote(kMonth);
    const QString s = sqlQuote(kSet);
    const QString unlocked = db.dialect().boolLiteral(false);
    // The leavers: a lookup of each row's number (the server's per row too:
    // the leavers are few, the rows of the month many).
    const QString fence = server ? u" offset 0"_s : QString();
    const QString attendanceLeavers = u"delete from [考勤管理] where [所属月份]=%1 and not exists (select 1 from [人事档案] e "
                                        "where e.[编号]=[考勤管理].[员工编号]%2)"_s.arg(m, fence);
    const QString salaryLeavers = u"delete from [工资管理] where [工资帐套]=%1 and [所属月份]=%2 and not exists (select 1 from "
                                    "[工资帐套员工] x where x.[工资帐套]=%1 and x.[员工编号]=[工资管理].[员工编号]%3)"_s.arg(s, m, fence);
    // The joiners: on the local file the NOT EXISTS of each employee's row;
    // on the server the employees and the month's numbers sorted together,
    // an employee kept when no number of the month is his.
    const QString identity = u"[员工编号],[员工姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号]"_s;
    const QString attendanceJoiners =
        server ? u"insert into [考勤管理] ([所属月份],%1,[锁定]) select %2,u.[编号],u.[姓名],u.[所属部门],u.[职务],u.[职称],u.[工种],"
                   "u.[等级],u.[身份证号],%3 from (select a.*,max(a.[k]) over (partition by a.[编号]) as [present] from ("
                   "select e.[编号],e.[姓名],e.[所属部门],e.[职务],e.[职称],e.[工种],e.[等级],e.[身份证号],0 as [k] from [人事档案] e "
                   "union all select x.[员工编号],null,null,null,null,null,null,null,1 from [考勤管理] x where x.[所属月份]=%2) a) u "
                   "where u.[present]=0 order by u.[编号]"_s.arg(identity, m, unlocked)
               : u"insert into [考勤管理] ([所属月份],%1,[锁定]) select %2,e.[编号],e.[姓名],e.[所属部门],e.[职务],e.[职称],e.[工种],"
                   "e.[等级],e.[身份证号],%3 from [人事档案] e where not exists (select 1 from [考勤管理] x where x.[所属月份]=%2 "
                   "and x.[员工编号]=e.[编号]) order by e.[编号]"_s.arg(identity, m, unlocked);
    const QString salaryJoiners =
        server ? u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],[锁定]) select %1,%2,u.[员工编号],u.[员工姓名],%3 "
                   "from (select a.*,max(a.[k]) over (partition by a.[员工编号]) as [present] from (select x.[员工编号],x.[员工姓名],"
                   "0 as [k] from [工资帐套员工] x where x.[工资帐套]=%1 union all select w.[员工编号],null,1 from [工资管理] w "
                   "where w.[工资帐套]=%1 and w.[所属月份]=%2) a) u where u.[present]=0 order by u.[员工编号]"_s.arg(s, m, unlocked)
               : u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],[锁定]) select %1,%2,x.[员工编号],x.[员工姓名],%3 "
                   "from [工资帐套员工] x where x.[工资帐套]=%1 and not exists (select 1 from [工资管理] w where w.[工资帐套]=%1 "
                   "and w.[所属月份]=%2 and w.[员工编号]=x.[员工编号]) order by x.[员工编号]"_s.arg(s, m, unlocked);
    // The archive's columns, written only where they differ: the local file
    // joins the archive by its key; the server looks each row's employee up
    // (its join of the month with an archive it takes for one row reads the
    // archive whole per row).
    const QStringList copied = {u"所属部门"_s, u"职务"_s, u"职称"_s, u"工种"_s, u"等级"_s, u"身份证号"_s, u"银行账号"_s};
    QStringList targets, values, sets, differ;
    for (const QString &c : copied) {
        targets << u"["_s + c + u"]"_s;
        values << u"a.["_s + c + u"]"_s;
        sets << u"["_s + c + u"]=a.["_s + c + u"]"_s;
        differ << db.dialect().differs(u"a.["_s + c + u"]"_s, u"[工资管理].["_s + c + u"]"_s);
    }
    const QString copy =
        server ? u"update [工资管理] set (%1)=(select %2 from [人事档案] a where a.[编号]=[工资管理].[员工编号] offset 0) "
                   "where [工资帐套]=%3 and [所属月份]=%4 and exists (select 1 from [人事档案] a where a.[编号]=[工资管理].[员工编号] "
                   "and (%5) offset 0)"_s.arg(targets.join(u","_s), values.join(u","_s), s, m, differ.join(u" or "_s))
               : u"update [工资管理] set %1 from [人事档案] a where a.[编号]=[工资管理].[员工编号] and [工资管理].[工资帐套]=%2 "
                   "and [工资管理].[所属月份]=%3 and (%4)"_s.arg(sets.join(u","_s), s, m, differ.join(u" or "_s));
    const QString question =
        server ? u"select u.[员工编号],u.[员工姓名],(select a.[所属部门] from [人事档案] a where a.[编号]=u.[员工编号]) from ("
                   "select a.*,max(a.[k]) over (partition by a.[员工编号]) as [present] from (select x.[员工编号],x.[员工姓名],0 as [k] "
                   "from [工资帐套员工] x where x.[工资帐套]=%1 union all select w.[员工编号],null,1 from [工资管理] w "
                   "where w.[工资帐套]=%1 and w.[所属月份]=%2) a) u where u.[present]=0"_s.arg(s, m)
               : u"select x.[员工编号],x.[员工姓名],(select a.[所属部门] from [人事档案] a where a.[编号]=x.[员工编号]) from "
                   "[工资帐套员工] x where x.[工资帐套]=%1 and not exists (select 1 from [工资管理] w where w.[工资帐套]=%1 "
                   "and w.[所属月份]=%2 and w.[员工编号]=x.[员工编号])"_s.arg(s, m);
    const auto engineSql = [&](const QStringList &statements) {
        QStringList out;
        for (const QString &sql : statements)
            out << db.translate(sql);
        return out;
    };
    return {engineSql({attendanceLeavers, attendanceJoiners}), engineSql({attendanceJoiners}),
            engineSql({salaryLeavers, salaryJoiners, copy}), engineSql({salaryJoiners, copy}), db.translate(question)};
}

// The plan of `sql` (the engine's SQL, every value written in) as the engine
// chooses it on the database as it stands: SQLite's explain query plan on
// the program's connection (the statement may call the functions the
// program adds to it), or the server's EXPLAIN without running it, the
// lines naming its scans, joins and subplans.
QStringList planOf(BenchDatabase &bench, const QString &sql)
{
    QStringList lines;
    if (bench.engine() == Engine::Sqlite) {
        for (const QVariantList &row : bench.db().query(u"explain query plan "_s + sql).data)
            lines << row.last().toString();
        return lines;
    }
    QSqlQuery q(bench.heldBare());
    checkBare(q.exec(u"explain "_s + sql), q);
    static const QRegularExpression shown(u"Scan|Index|Join|Nested Loop|Hash|Materialize|SubPlan|Sort|WindowAgg|Append|Aggregate"_s);
    while (q.next()) {
        const QString line = q.value(0).toString();
        if (line.contains(shown))
            lines << line.section(u"  (cost="_s, 0, 0);
    }
    return lines;
}

void printPlans(BenchDatabase &bench, const char *whose, const QStringList &statements)
{
    for (const QString &sql : statements) {
        std::printf("%-8s plan of %s: %s\n", engineName(bench.engine()), whose, qPrintable(sql.left(110)));
        for (const QString &line : planOf(bench, sql))
            std::printf("           %s\n", qPrintable(line));
    }
    std::fflush(stdout);
}

// `sql` with each placeholder replaced by its value as a literal.
QString withValues(QString sql, const QVariantList &binds)
{
    qsizetype from = 0;
    for (const QVariant &v : binds) {
        const qsizetype at = sql.indexOf(QLatin1Char('?'), from);
        if (at < 0)
            break;
        const QString literal = sqlQuote(v.toString());
        sql.replace(at, 1, literal);
        from = at + literal.size();
    }
    return sql;
}

// The statements `work` runs that look rows up in another table (an EXISTS,
// the archive's row of each number, the server's sort of the rows and the
// month's numbers together), with their values written in.
QStringList statementsOf(Db &db, const std::function<void()> &work)
{
    QStringList seen;
    db.setStatementObserver([&](const QString &sql, const QVariantList &binds) {
        if (sql.contains(u"exists"_s, Qt::CaseInsensitive) || sql.contains(u"(select coalesce("_s)
            || sql.contains(u" over (partition by "_s))
            seen << withValues(sql, binds);
    });
    try {
        work();
    } catch (...) {
        db.setStatementObserver({});
        throw;
    }
    db.setStatementObserver({});
    seen.removeDuplicates();
    return seen;
}

// The refresh as the sheet's 人事刷新 runs it: the statistics checked, then
// in a transaction holding the month, the leavers removed, the joiners added
// and whom it passed by read.
void attendanceRefresh(Db &db, bool remove)
{
    db.keepStatistics();
    const bool ran = AttendanceMonths::table().runUnlocked(db, kMonth, [&] {
        if (remove)
            AttendanceSheet::removeLeavers(db, kMonth, kScope);
        AttendanceSheet::addJoiners(db, kMonth, kScope);
        AttendanceSheet::refreshPassedBy(db, kMonth, kScope, remove, true);
    });
    if (!ran)
        throw std::runtime_error("the attendance month is locked");
}

void salaryRefresh(Db &db, bool remove)
{
    db.keepStatistics();
    const bool ran = SalaryMonths::table(kSet).runUnlocked(db, kMonth, [&] {
        if (remove)
            SalarySheet::removeLeavers(db, kScope, kSet, kMonth);
        SalarySheet::addJoiners(db, kScope, kSet, kMonth);
        SalarySheet::refreshPassedBy(db, kScope, kSet, kMonth, remove, true);
    });
    if (!ran)
        throw std::runtime_error("the salary month is locked");
}

// One measurement of ours against bare: each run after `reset`, checked by
// `verify`.
BestTimes measureRun(BenchDatabase &bench, int runs, const std::function<void()> &reset, const std::function<void()> &ours,
                     const QStringList &bare, const std::function<void()> &verify)
{
    return bestInTurns(
        runs,
        [&](int) {
            reset();
            const double ms = timedHeldBareTransaction(bench, bare);
            verify();
            return ms;
        },
        [&](int) {
            reset();
            QElapsedTimer t;
            t.start();
            ours();
            const double ms = msSince(t);
            verify();
            return ms;
        });
}

void measurePhase(BenchDatabase &bench, int employees, int runs, bool plans)
{
    Db &db = bench.db();
    const Engine engine = bench.engine();
    const QString stats = u" (statistics: "_s + statisticsState(db) + u")"_s;
    const Bare bare = bareStatements(db);
    const int joiners = employees / 10;
    if (plans) {
        resetAttendance(db);
        const QStringList attendance = statementsOf(db, [&] { attendanceRefresh(db, true); });
        resetAttendance(db);
        printPlans(bench, "ours", attendance);
        printPlans(bench, "bare", bare.attendanceRefresh);
        resetSalary(db);
        QStringList salary = statementsOf(db, [&] { salaryRefresh(db, true); });
        resetSalary(db);
        salary << statementsOf(db, [&] { SalaryInterface::missingRowsQuestion(db, kSet, kMonth, kScope); });
        printPlans(bench, "ours", salary);
        printPlans(bench, "bare", bare.salaryRefresh + QStringList{bare.interfaceQuestion});
    }
    const auto attendanceCheck = [&] { checkAttendance(db, employees); };
    const auto salaryCheck = [&] { checkSalary(db, employees); };
    printResult(engine, u"考勤 人事刷新 of %1 employees, %2 joiners:"_s.arg(employees).arg(joiners) + stats,
                measureRun(bench, runs, [&] { resetAttendance(db); }, [&] { attendanceRefresh(db, true); },
                           bare.attendanceRefresh, attendanceCheck));
    // The joiners alone: the leavers are removed before every run.
    const auto attendanceJoinersOnly = [&] {
        resetAttendance(db);
        db.exec(u"delete from [考勤管理] where [员工编号] like 'L%'"_s);
    };
    printResult(engine, u"考勤 刷新入职员工 of %1 employees, %2 joiners:"_s.arg(employees).arg(joiners) + stats,
                measureRun(bench, runs, attendanceJoinersOnly, [&] { attendanceRefresh(db, false); },
                           bare.attendanceJoiners, attendanceCheck));
    printResult(engine, u"工资 人事刷新 of %1 members, %2 joiners:"_s.arg(employees).arg(joiners) + stats,
                measureRun(bench, runs, [&] { resetSalary(db); }, [&] { salaryRefresh(db, true); }, bare.salaryRefresh,
                           salaryCheck));
    const auto salaryJoinersOnly = [&] {
        resetSalary(db);
        db.exec(u"delete from [工资管理] where [员工编号] like 'L%'"_s);
    };
    printResult(engine, u"工资 刷新入职员工 of %1 members, %2 joiners:"_s.arg(employees).arg(joiners) + stats,
                measureRun(bench, runs, salaryJoinersOnly, [&] { salaryRefresh(db, false); }, bare.salaryJoiners,
                           salaryCheck));
    // 接口数据's question, asked before the run's statistics check.
    resetSalary(db);
    const QString count = QString::number(joiners);
    const BestTimes question = bestInTurns(
        runs,
        [&](int) {
            return onHeldBareConnection(bench, [&](QSqlDatabase &conn) {
                QElapsedTimer t;
                t.start();
                const QList<QVariantList> rows = bareFetch(conn, bare.interfaceQuestion);
                const double ms = msSince(t);
                if (rows.size() != joiners)
                    throw std::runtime_error("the bare question found another number of members");
                return ms;
            });
        },
        [&](int) {
            QElapsedTimer t;
            t.start();
            const PassedByQuestion asked = SalaryInterface::missingRowsQuestion(db, kSet, kMonth, kScope);
            const double ms = msSince(t);
            if (!asked.text.contains(count))
                throw std::runtime_error("the question does not count the members: " + asked.text.left(200).toStdString());
            return ms;
        });
    printResult(engine, u"接口数据's question of %1 members, %2 without a row:"_s.arg(employees).arg(joiners) + stats, question);
}

void measure(Engine engine, int employees, int runs, bool analyzed)
{
    BenchDatabase bench(engine);
    Db &db = bench.db();
    // Another workstation analyzing: it holds the statistics lock.
    std::unique_ptr<Db> other;
    if (engine == Engine::Postgres) {
        other = bench.openAgain();
        other->scalar(u"select pg_advisory_lock(%1)"_s.arg(Db::kStatisticsLockKey));
    }
    QElapsedTimer setup;
    setup.start();
    fill(db, employees);
    std::printf("%-8s %d employees and members, two months of each sheet, filled in %.1f s\n", engineName(engine), employees,
                msSince(setup) / 1000);
    std::fflush(stdout);
    measurePhase(bench, employees, runs, true);
    if (engine != Engine::Postgres || !analyzed)
        return;
    // The other workstation is done; the first check of ours analyzes.
    other->scalar(u"select pg_advisory_unlock(%1)"_s.arg(Db::kStatisticsLockKey));
    other.reset();
    for (const QString &table : kTables)
        db.execRaw(u"alter table \"%1\" reset (autovacuum_enabled)"_s.arg(table));
    db.keepStatistics();
    measurePhase(bench, employees, runs, true);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, intOption(argc, argv, "runs", 3));
    const int employees = intOption(argc, argv, "employees", 0);
    const bool analyzed = intOption(argc, argv, "analyzed", 1) != 0;
    QList<int> sizes = {20000, 100000};
    if (employees > 0)
        sizes = {employees};
    return measureOnBothEngines([&](Engine engine) {
        for (int n : std::as_const(sizes))
            measure(engine, n, runs, analyzed);
    });
}
