// The per-employee item cross-tabs over 20,000 employees: 奖惩横向统计 over a
// year of rewards (20 items, one record per employee and month of 2024) and
// 保险横向统计 accumulated over 2023-06-01 .. 2024-12-31 (5 types, one record
// per employee and type). Our side is the whole run as the window does it:
// the operator's rows of [统计分析奖惩] replaced by one INSERT … SELECT in one
// transaction and read back, then 按部门统计 over every value column. The
// baseline is the bare SELECT of the same rows (the records grouped per
// employee and department) fetched with plain QSqlQuery on the same engine.
//
//   build-bench/bin/itemcross_bench [--employees N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "company.h"
#include "itemrecords.h"

#include "platform/db/sqlitefunctions.h"
#include "stats/itemcross.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int employees = 20000;
    int runs = 5;
};

// The statement as the engine runs it, the bound values written in.
QString bareSql(const Db &db, const ItemCrossStatement &st)
{
    QString sql = db.translate(st.sql);
    for (const QVariant &b : st.binds) {
        const QString literal = b.typeId() == QMetaType::QString ? u"'%1'"_s.arg(b.toString()) : b.toString();
        sql.replace(sql.indexOf(QLatin1Char('?')), 1, literal);
    }
    return sql;
}

// The bare side's held connection; on SQLite it gets the functions the
// statements call (left, year, month) once, as the program's connection has them.
void prepareBare(BenchDatabase &bench)
{
    QSqlDatabase &db = bench.heldBare();
    if (bench.engine() == Engine::Sqlite) {
        const QVariant handle = db.driver()->handle();
        registerSqliteFunctions(*static_cast<sqlite3 *const *>(handle.data()));
    }
}

// The bare fetch of `sql` on the bare side's held connection.
double timedBare(BenchDatabase &bench, const QString &sql, qsizetype expectedRows)
{
    return onHeldBareConnection(bench, [&](QSqlDatabase &db) {
        QElapsedTimer t;
        t.start();
        const QList<QVariantList> rows = bareFetch(db, sql);
        const double ms = msSince(t);
        if (rows.size() != expectedRows)
            throw std::runtime_error("the bare query lists another number of employees");
        return ms;
    });
}

struct Run {
    QString what;
    std::function<ItemCrossLayout(const ItemCross &)> layout;
    std::function<ItemCrossStatement(const ItemCross &, const ItemCrossLayout &)> select;
    std::function<ItemCrossRun(const ItemCross &)> run;
};

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    createCompany(bench.db(), o.employees);
    addRewardYear(bench.db(), o.employees);
    addInsurance(bench.db(), o.employees);
    prepareBare(bench);
    const ItemCross cross(bench.db(), u"admin"_s, u"总公司"_s);
    const QDate from(2023, 6, 1);
    const QDate to(2024, 12, 31);
    const QList<Run> runs = {
        {u"奖惩横向统计 2024-01..2024-12 with 按部门统计"_s, [](const ItemCross &c) { return c.rewardLayout(); },
         [](const ItemCross &c, const ItemCrossLayout &l) { return c.rewardSelect(l, u"2024-01"_s, u"2024-12"_s); },
         [](const ItemCross &c) { return c.rewards(u"2024-01"_s, u"2024-12"_s); }},
        {u"保险横向统计 累计 2023-06-01..2024-12-31 with 按部门统计"_s, [](const ItemCross &c) { return c.insuranceLayout(); },
         [&](const ItemCross &c, const ItemCrossLayout &l) {
             return c.insuranceSelect(l, ItemCross::Months::Accumulated, from, to);
         },
         [&](const ItemCross &c) { return c.insurance(ItemCross::Months::Accumulated, from, to); }},
    };
    for (const Run &r : runs) {
        const ItemCrossLayout layout = r.layout(cross);
        const QString bare = bareSql(bench.db(), r.select(cross, layout));
        QList<int> values;
        for (int k = 1; k <= layout.columns.size(); ++k)
            values << k;
        const auto ours = [&](int) {
            QElapsedTimer t;
            t.start();
            const ItemCrossRun run = r.run(cross);
            const ItemCrossStatement summary = cross.departmentSummary(run, values);
            const Rows departments = bench.db().query(summary.sql, summary.binds);
            const double ms = msSince(t);
            if (run.rows.size() != o.employees || departments.isEmpty())
                throw std::runtime_error("the cross-tab does not list every employee");
            return ms;
        };
        const auto bareRun = [&](int) { return timedBare(bench, bare, o.employees); };
        printResult(engine, u"%1, %2 employees:"_s.arg(r.what).arg(o.employees), bestInTurns(o.runs, bareRun, ours),
                    {.after = " (target: at most 2x)"});
    }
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
