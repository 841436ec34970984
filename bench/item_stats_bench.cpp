// 物品分类统计 over a register of 50,000 office items in 200 types: the
// window opened (its grouping query run into the grid, footers and all)
// against the bare GROUP BY of the register fetched with plain QSqlQuery on
// the same engine; the best of the runs, taken in turns on the same data.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/item_stats_bench [--items N] [--types N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "statbench.h"

#include "stats/fenxiWp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int items = 50000;
    int types = 200;
    int runs = 5;
};

// Item k: type k % types, 数量 k % 50, 金额 (k % 100) * 1.5, every other one
// keeping no stock.
void fillRegister(Db &db, const Options &o)
{
    constexpr int perStatement = 400;
    Transaction tx(db);
    for (int start = 0; start < o.items; start += perStatement) {
        const int end = std::min(o.items, start + perStatement);
        QStringList tuples;
        QVariantList binds;
        for (int k = start; k < end; ++k) {
            tuples << u"(?,?,?,?,?,?)"_s;
            binds << u"W%1"_s.arg(k, 6, 10, QLatin1Char('0')) << u"物品%1"_s.arg(k)
                  << u"类型%1"_s.arg(k % o.types, 3, 10, QLatin1Char('0')) << double(k % 50)
                  << (k % 100) * 1.5 << (k % 2 ? u"是"_s : u"否"_s);
        }
        db.exec(u"insert into [物品管理] ([物品编号],[物品名称],[物品类型],[数量],[金额],[计算库存]) values "_s
                    + tuples.join(QLatin1Char(',')),
                binds);
    }
    tx.commit();
}

// The window opened on its own connection; the grid must hold every type.
// The window is created at start-up and reused, so it is shown once before
// the opening that is timed.
double ours(BenchDatabase &bench, const Options &o)
{
    StatBenchShell shell(bench);
    WindowRegistry &windows = shell.windows;
    auto *w = windows.as<TfrmFenxiWp>(u"TfrmFenxiWp"_s);
    w->show();
    QApplication::processEvents();
    w->hide();
    QElapsedTimer t;
    t.start();
    w->show();
    QApplication::processEvents();
    const double ms = msSince(t);
    if (w->recordSet().recordCount() != o.types)
        throw std::runtime_error("the window does not list every type");
    w->hide();
    return ms;
}

double bare(BenchDatabase &bench, const Options &o)
{
    return timedHeldBareFetch(bench,
                          {u"select \"物品类型\",sum(\"数量\"),sum(\"金额\") from \"物品管理\" group by \"物品类型\" "
                                          "order by \"物品类型\" desc"_s},
                          o.types);
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    fillRegister(bench.db(), o);
    printResult(engine, u"物品分类统计, %1 items in %2 types:"_s.arg(o.items).arg(o.types),
                bestInTurns(o.runs, [&](int) { return bare(bench, o); }, [&](int) { return ours(bench, o); }),
                {.after = " (target: at most 2x)"});
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    o.items = std::max(1, intOption(argc, argv, "items", o.items));
    o.types = std::max(1, intOption(argc, argv, "types", o.types));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    return measureWindowsOnBothEngines(argc, argv, [&](Engine engine) { measure(engine, o); });
}
