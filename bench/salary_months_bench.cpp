// 新建工资月份 and 添加人员 of the salary sets, and 人事刷新 and 数据清零 of the
// salary sheet's month, at 1,000 and 5,000 employees.
// A new month is SalaryMonths::create on a set whose members are the whole
// company: one row per member with sixty zeroed items, then the archive
// columns copied. 添加人员 is SalaryMembers::addPicked of every employee
// picked in [选择员工] into an empty set. The baseline of each is the bare
// SQL of the same work on a plain Qt connection held across the runs, in
// one transaction: the INSERT … SELECT (and for the month the UPDATE … FROM),
// without the test for an existing month or member. Nothing is vacuumed or
// analyzed; the month-wide runs of ours (新建工资月份, 人事刷新, 数据清零)
// refresh the server's empty statistics first, as the program does, and the
// bare runs after them find them too.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/salary_months_bench [--runs N]
//
// Before every run (not timed) the month's rows or the set's members are
// deleted again, so every run does the same work; each run's row count is
// checked. PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "company.h"

#include "salary/payroll/salarysheet.h"
#include "salary/setup/salarymonths.h"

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
const QString kPickSet = u"新帐套"_s;
const QString kMonth = u"2024-06"_s;

void fill(Db &db, int employees)
{
    createCompany(db, employees);
    Transaction tx(db);
    db.exec(u"insert into [工资帐套] ([工资帐套],[启用密码]) values (?,?)"_s, {kSet, false});
    db.exec(u"insert into [工资帐套] ([工资帐套],[启用密码]) values (?,?)"_s, {kPickSet, false});
    db.exec(u"insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名],[所属部门]) "
              "select ?,[编号],[姓名],[所属部门] from [人事档案] order by [编号]"_s,
            {kSet});
    db.exec(u"insert into [选择员工] ([员工编号],[员工姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号],[操作员]) "
              "select [编号],[姓名],[所属部门],[职务],[职称],[工种],[等级],[身份证号],'admin' from [人事档案] order by [编号]"_s);
    tx.commit();
}

void check(Db &db, const QString &sql, int expected)
{
    const int got = db.scalar(sql).toInt();
    if (got != expected)
        throw std::runtime_error(u"%1 rows where %2 were expected"_s.arg(got).arg(expected).toStdString());
}

QString bareMonthInsert(Db &db)
{
    QStringList into{u"[工资帐套]"_s, u"[所属月份]"_s, u"[员工编号]"_s, u"[员工姓名]"_s};
    QStringList from{u"'%1'"_s.arg(kSet), u"'%1'"_s.arg(kMonth), u"[员工编号]"_s, u"[员工姓名]"_s};
    for (int n = 1; n <= 60; ++n) {
        into << u"[工资%1]"_s.arg(n);
        from << u"0"_s;
    }
    into << u"[锁定]"_s;
    from << db.dialect().boolLiteral(false);
    return db.translate(u"insert into [工资管理] (%1) select %2 from [工资帐套员工] where [工资帐套]='%3' order by [员工编号]"_s
                            .arg(into.join(QLatin1Char(',')), from.join(QLatin1Char(',')), kSet));
}

QString bareCopy(Db &db)
{
    return db.translate(u"update [工资管理] set [所属部门]=[人事档案].[所属部门],[职务]=[人事档案].[职务],[职称]=[人事档案].[职称],"
                          "[工种]=[人事档案].[工种],[等级]=[人事档案].[等级],[身份证号]=[人事档案].[身份证号],"
                          "[银行账号]=[人事档案].[银行账号] from [人事档案] where [工资管理].[员工编号]=[人事档案].[编号] "
                          "and [工资管理].[所属月份]='%1' and [工资管理].[工资帐套]='%2'"_s
                            .arg(kMonth, kSet));
}

QString bareMembers(Db &db)
{
    return db.translate(u"insert into [工资帐套员工] ([工资帐套],[员工编号],[员工姓名],[所属部门]) "
                          "select '%1',[员工编号],[员工姓名],[所属部门] from [选择员工] where [操作员]='admin' order by [sid]"_s
                            .arg(kPickSet));
}

void measure(Engine engine, int employees, int runs)
{
    BenchDatabase bench(engine);
    Db &db = bench.db();
    fill(db, employees);
    const QString monthRows = u"select count(*) from [工资管理] where [工资帐套]='%1' and [所属月份]='%2' and [身份证号] is not null"_s
                            .arg(kSet, kMonth);
    auto resetMonth = [&] { db.exec(u"delete from [工资管理]"_s); };
    const QStringList monthSql{bareMonthInsert(db), bareCopy(db)};
    const BestTimes month = bestInTurns(
        runs,
        [&](int) {
            resetMonth();
            const double ms = timedHeldBareTransaction(bench, monthSql);
            check(db, monthRows, employees);
            return ms;
        },
        [&](int) {
            resetMonth();
            QElapsedTimer t;
            t.start();
            // As the months window does before it creates one.
            db.keepStatistics();
            SalaryMonths::create(db, kSet, kMonth);
            const double ms = msSince(t);
            check(db, monthRows, employees);
            return ms;
        });
    printResult(engine, u"新建工资月份 of %1 members:"_s.arg(employees), month);

    const QString memberRows = u"select count(*) from [工资帐套员工] where [工资帐套]='%1'"_s.arg(kPickSet);
    auto resetMembers = [&] { db.exec(u"delete from [工资帐套员工] where [工资帐套]=?"_s, {kPickSet}); };
    const QStringList memberSql{bareMembers(db)};
    const BestTimes members = bestInTurns(
        runs,
        [&](int) {
            resetMembers();
            const double ms = timedHeldBareTransaction(bench, memberSql);
            check(db, memberRows, employees);
            return ms;
        },
        [&](int) {
            resetMembers();
            QElapsedTimer t;
            t.start();
            SalaryMembers::addPicked(db, u"总公司"_s, kPickSet, u"admin"_s);
            const double ms = msSince(t);
            check(db, memberRows, employees);
            return ms;
        });
    printResult(engine, u"添加人员 of %1 picked employees:"_s.arg(employees), members);

    // 同时刷新入职员工和离职员工 of the month: every tenth member without a
    // row (joiners) and as many rows of people no longer members (leavers).
    auto resetRefresh = [&] {
        resetMonth();
        SalaryMonths::create(db, kSet, kMonth);
        db.exec(u"delete from [工资管理] where [编号] % 10 = 0"_s);
        db.exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名]) "
                  "select [工资帐套],[所属月份],'X'||[员工编号],[员工姓名] from [工资管理] where [编号] % 10 = 1"_s);
    };
    const QString refreshed = u"select count(*) from [工资管理] where [员工编号] not like 'X%' and [身份证号] is not null"_s;
    const QStringList refreshSql{
        db.translate(u"delete from [工资管理] where [工资帐套]='%1' and [所属月份]='%2' and not exists (select 1 from "
                       "[工资帐套员工] m where m.[工资帐套]=[工资管理].[工资帐套] and m.[员工编号]=[工资管理].[员工编号])"_s
                         .arg(kSet, kMonth)),
        bareMonthInsert(db).replace(u"order by"_s, u"and not exists (select 1 from \"工资管理\" w where "
                                                       "w.\"工资帐套\"='%1' and w.\"所属月份\"='%2' and "
                                                       "w.\"员工编号\"=\"工资帐套员工\".\"员工编号\") order by"_s
                                                        .arg(kSet, kMonth)),
        bareCopy(db)};
    const BestTimes refresh = bestInTurns(
        runs,
        [&](int) {
            resetRefresh();
            const double ms = timedHeldBareTransaction(bench, refreshSql);
            check(db, refreshed, employees);
            return ms;
        },
        [&](int) {
            resetRefresh();
            QElapsedTimer t;
            t.start();
            // As the sheet does before every month-wide run.
            db.keepStatistics();
            {
                Transaction tx(db);
                SalarySheet::removeLeavers(db, u"总公司"_s, kSet, kMonth);
                SalarySheet::addJoiners(db, u"总公司"_s, kSet, kMonth);
                tx.commit();
            }
            const double ms = msSince(t);
            check(db, refreshed, employees);
            return ms;
        });
    printResult(engine, u"人事刷新 of a month of %1 members:"_s.arg(employees), refresh);

    // 数据清零 of the month's sixty items.
    QStringList zeros;
    for (int n = 1; n <= 60; ++n)
        zeros << u"[工资%1]=0"_s.arg(n);
    const QStringList zeroSql{db.translate(u"update [工资管理] set %1 where [工资帐套]='%2' and [所属月份]='%3'"_s
                                               .arg(zeros.join(QLatin1Char(',')), kSet, kMonth))};
    auto resetZero = [&] { db.exec(u"update [工资管理] set [工资1]=1,[工资60]=1"_s); };
    const QString zeroed = u"select count(*) from [工资管理] where [工资1]=0 and [工资60]=0"_s;
    const BestTimes zero = bestInTurns(
        runs,
        [&](int) {
            resetZero();
            const double ms = timedHeldBareTransaction(bench, zeroSql);
            check(db, zeroed, employees);
            return ms;
        },
        [&](int) {
            resetZero();
            QElapsedTimer t;
            t.start();
            // As the sheet does before every month-wide run.
            db.keepStatistics();
            SalarySheet::zero(db, kSet, kMonth);
            const double ms = msSince(t);
            check(db, zeroed, employees);
            return ms;
        });
    printResult(engine, u"数据清零 of a month of %1 members:"_s.arg(employees), zero);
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
