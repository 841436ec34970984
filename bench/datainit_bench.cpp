// 数据初始化 on a company of 20,000 employees with a row per employee in each
// of the emptied tables that keep an employee ([员工编号], [员工姓名],
// [所属部门]): DataInit::run against the same 46 DELETEs and the counter
// UPDATE run with plain QSqlQuery in one transaction on the same engine,
// each on a newly opened connection to a newly written company; the best of
// the runs, taken in turns.
//
//   build-bench/bin/datainit_bench [--rows N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "company.h"

#include "admin/datainit.h"
#include "platform/db/schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int rows = 20000;
    int runs = 3;
};

// The emptied tables whose rows name an employee.
QStringList employeeTables()
{
    QStringList tables;
    for (const QString &table : DataInit::kTables) {
        const TableDef *def = shippedSchema().table(table);
        if (def && def->column(u"员工编号"_s) && def->column(u"员工姓名"_s)
            && def->column(u"所属部门"_s))
            tables << table;
    }
    return tables;
}

std::unique_ptr<BenchDatabase> company(Engine engine, const Options &o)
{
    auto bench = std::make_unique<BenchDatabase>(engine);
    createCompany(bench->db(), o.rows, employeeTables());
    return bench;
}

void expectEmptied(Db &db)
{
    if (db.scalar(u"select count(*) from [人事档案]"_s).toInt() != 0
        || db.scalar(u"select [编号值] from [系统信息]"_s).toInt() != 1)
        throw std::runtime_error("the initialisation left rows behind");
}

double ours(Engine engine, const Options &o)
{
    auto bench = company(engine, o);
    // A connection of its own, opened as the baseline opens its one: the
    // server process of the connection that wrote the company has the
    // tables' definitions and lookups cached already, which favours it.
    std::unique_ptr<Db> db = bench->openAgain();
    QElapsedTimer t;
    t.start();
    DataInit::run(*db);
    const double ms = msSince(t);
    expectEmptied(bench->db());
    return ms;
}

double bare(Engine engine, const Options &o)
{
    auto bench = company(engine, o);
    const double ms = onHeldBareConnection(*bench, [](QSqlDatabase &db) {
        QSqlQuery q(db);
        QElapsedTimer t;
        t.start();
        db.transaction();
        for (const QString &table : DataInit::kTables)
            checkBare(q.exec(u"delete from \"%1\""_s.arg(table)), q);
        checkBare(q.exec(u"update \"系统信息\" set \"编号值\"=1"_s), q);
        db.commit();
        return msSince(t);
    });
    expectEmptied(bench->db());
    return ms;
}

void measure(Engine engine, const Options &o)
{
    const char *name = engine == Engine::Sqlite ? "sqlite" : "postgres";
    // Taken in turns, so that neither side meets the server in a different state.
    double bareMs = 1e300;
    double ourMs = 1e300;
    for (int i = 0; i < o.runs; ++i) {
        bareMs = std::min(bareMs, bare(engine, o));
        ourMs = std::min(ourMs, ours(engine, o));
    }
    std::printf("%-8s data initialisation, %d employees, %lld employee tables: ours %8.1f ms  bare %8.1f ms  ratio %.2f\n",
                name, o.rows, static_cast<long long>(employeeTables().size()), ourMs, bareMs, ourMs / bareMs);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    o.rows = intOption(argc, argv, "rows", o.rows);
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    return measureOnBothEngines([&](Engine engine) { measure(engine, o); });
}
