// 读取数据 of the salary sheet, at 1,000 and 5,000 employees: all sixty
// items of 生产人员 copied from 2024-05 into 2024-06 (SalaryCopy::fromMonth),
// and one item of 管理人员's 2024-06 copied into one item of 生产人员's
// 2024-06 (SalaryCopy::fromSet). Every employee has a row in each of the
// three months. The baseline of each is the bare UPDATE … FROM of the same
// copy on a plain Qt connection held across the runs, in one transaction,
// joined by 员工编号 without choosing among several source rows of an
// employee. Nothing is vacuumed or analyzed; ours refreshes the server's
// empty statistics first, as the sheet does before every month-wide run, and
// the bare runs after it find them too.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/salary_copy_bench [--runs N]
//
// Before every run (not timed) the items of 2024-06 are zeroed again, so
// every run does the same work; each run's result is checked. PostgreSQL is
// measured too when KORVAN_TEST_PG names a server.
#include "company.h"

#include "salary/payroll/salarycopy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString kSet = u"生产人员"_s;
const QString kOther = u"管理人员"_s;
const QString kSource = u"2024-05"_s;
const QString kMonth = u"2024-06"_s;
constexpr int kItems = 60;

QStringList itemColumns()
{
    QStringList columns;
    for (int n = 1; n <= kItems; ++n)
        columns << u"工资%1"_s.arg(n);
    return columns;
}

// A month of the set for every employee, item n worth n * `factor`.
void insertMonth(Db &db, const QString &set, const QString &month, int factor)
{
    QStringList into{u"[工资帐套]"_s, u"[所属月份]"_s, u"[员工编号]"_s, u"[员工姓名]"_s, u"[所属部门]"_s};
    QStringList values{u"?"_s, u"?"_s, u"[编号]"_s, u"[姓名]"_s, u"[所属部门]"_s};
    for (int n = 1; n <= kItems; ++n) {
        into << u"[工资%1]"_s.arg(n);
        values << QString::number(n * factor);
    }
    db.exec(u"insert into [工资管理] (%1) select %2 from [人事档案] order by [编号]"_s
                .arg(into.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
            {set, month});
}

void fill(Db &db, int employees)
{
    createCompany(db, employees);
    Transaction tx(db);
    for (const QString &set : {kSet, kOther})
        db.exec(u"insert into [工资帐套] ([工资帐套],[启用密码]) values (?,?)"_s, {set, false});
    insertMonth(db, kSet, kSource, 10);
    insertMonth(db, kSet, kMonth, 0);
    insertMonth(db, kOther, kMonth, 7);
    tx.commit();
}

void check(Db &db, const QString &sql, int expected)
{
    const int got = db.scalar(sql).toInt();
    if (got != expected)
        throw std::runtime_error(u"%1 rows where %2 were expected"_s.arg(got).arg(expected).toStdString());
}

void resetMonth(Db &db)
{
    QStringList zero;
    for (const QString &column : itemColumns())
        zero << u"[%1]=0"_s.arg(column);
    db.exec(u"update [工资管理] set %1 where [工资帐套]=? and [所属月份]=?"_s.arg(zero.join(QLatin1Char(','))), {kSet, kMonth});
}

QString bareMonthCopy(Db &db)
{
    QStringList sets;
    for (const QString &column : itemColumns())
        sets << u"[%1]=s.[%1]"_s.arg(column);
    return db.translate(u"update [工资管理] set %1 from [工资管理] s where [工资管理].[工资帐套]='%2' and [工资管理].[所属月份]='%3' "
                          "and s.[员工编号]=[工资管理].[员工编号] and s.[工资帐套]='%2' and s.[所属月份]='%4'"_s
                            .arg(sets.join(QLatin1Char(',')), kSet, kMonth, kSource));
}

QString bareSetCopy(Db &db)
{
    return db.translate(u"update [工资管理] set [工资2]=s.[工资4] from [工资管理] s where [工资管理].[工资帐套]='%1' "
                          "and [工资管理].[所属月份]='%2' and s.[员工编号]=[工资管理].[员工编号] and s.[工资帐套]='%3' "
                          "and s.[所属月份]='%2'"_s
                            .arg(kSet, kMonth, kOther));
}

double bareRun(BenchDatabase &bench, const QString &sql)
{
    return onHeldBareConnection(bench, [&](QSqlDatabase &conn) {
        QSqlQuery q(conn);
        QElapsedTimer t;
        t.start();
        conn.transaction();
        checkBare(q.exec(sql), q);
        conn.commit();
        return msSince(t);
    });
}

// Times the bare statement against `ours`, each after a reset, each checked.
BestTimes compare(BenchDatabase &bench, int runs, const QString &bareSql, const std::function<void()> &ours, const QString &checkSql,
                  int expected)
{
    Db &db = bench.db();
    return bestInTurns(
        runs,
        [&](int) {
            resetMonth(db);
            const double ms = bareRun(bench, bareSql);
            check(db, checkSql, expected);
            return ms;
        },
        [&](int) {
            resetMonth(db);
            QElapsedTimer t;
            t.start();
            // As the sheet does before every month-wide run.
            db.keepStatistics();
            ours();
            const double ms = msSince(t);
            check(db, checkSql, expected);
            return ms;
        });
}

void measure(Engine engine, int employees, int runs)
{
    BenchDatabase bench(engine);
    Db &db = bench.db();
    fill(db, employees);

    const QString monthCopied = u"select count(*) from [工资管理] where [工资帐套]='%1' and [所属月份]='%2' and [工资1]=10 and [工资60]=600"_s
                              .arg(kSet, kMonth);
    const BestTimes month = compare(
        bench, runs, bareMonthCopy(db), [&] { SalaryCopy::fromMonth(db, u"总公司"_s, kSet, kSource, kMonth, itemColumns()); }, monthCopied,
        employees);
    printResult(engine, u"读取数据 of 60 items from another month, %1 employees:"_s.arg(employees), month);

    const QString setCopied
        = u"select count(*) from [工资管理] where [工资帐套]='%1' and [所属月份]='%2' and [工资2]=28 and [工资4]=0"_s.arg(kSet, kMonth);
    const BestTimes set = compare(
        bench, runs, bareSetCopy(db), [&] { SalaryCopy::fromSet(db, u"总公司"_s, kOther, kMonth, u"工资4"_s, kSet, kMonth, u"工资2"_s); },
        setCopied, employees);
    printResult(engine, u"读取数据 of one item from another set, %1 employees:"_s.arg(employees), set);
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
