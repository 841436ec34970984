// 人事统计分析 over 20,000 employees: the items 一级部门, 展开部门 and the field
// 职务 run in the window (the grouping query, the department roll-up, the
// run that writes the operator's rows of [部门名] and [统计分析] and hands
// them back, grid and charts) against the bare GROUP BY of the same cells
// fetched with plain QSqlQuery on the same engine, in the fastest form
// measured on both engines (per value and sex for 职务, the sexes added up
// afterwards; per department with the sexes split by aggregate filters);
// the best of the runs, taken in turns on the same data, and the median of
// each run's ratio to the bare run before it.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/archive_stats_bench [--employees N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "statbench.h"

#include "stats/fenxi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>

#include <algorithm>
#include <array>
#include <vector>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int employees = 20000;
    int runs = 9;
};

// The departments fillCompany spreads the employees over, and 40 values of 职务.
void prepareCompany(Db &db, const Options &o)
{
    // The values written with the rows: an UPDATE of every row would leave
    // the server's table twice its size until autovacuum came by, at a
    // moment the runs would not share.
    createCompany(db, o.employees, {}, 40);
    addCompanyDepartments(db);
}

// The cells of a department's row, the sexes split by aggregate filters.
const QString kBareCells = u"count(*) filter (where \"性别\"='男'),count(*) filter (where \"性别\"='女'),count(*),"
    "sum(\"年龄\") filter (where \"性别\"='男'),sum(\"年龄\") filter (where \"性别\"='女'),sum(\"年龄\"),"
    "count(\"年龄\") filter (where \"性别\"='男'),count(\"年龄\") filter (where \"性别\"='女'),count(\"年龄\")"_s;

struct Item {
    QString name;
    QString column; // the grouped column of the bare query
    int rows;       // the rows the window must list
    // Counted per value and sex, the sexes added up afterwards (the
    // fastest form for a field of many values on both engines); else per
    // value with the sexes split by filters (the fastest for the department
    // column, which the server groups in its index's order).
    bool bySex;
};

double ours(TfrmFenxi &w, const Item &item)
{
    QElapsedTimer t;
    t.start();
    w.getData(item.name);
    // The chart's layout and the repaints post further events: the run is
    // over when they are handled too, not in the next run's wait window.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const double ms = msSince(t);
    if (w.recordSet().recordCount() != item.rows)
        throw std::runtime_error("the window does not list every row");
    return ms;
}

double bare(BenchDatabase &bench, const Item &item)
{
    if (!item.bySex)
        return timedHeldBareFetch(
            bench, {u"select \"%1\",%2 from \"人事档案\" where \"%1\" is not null group by \"%1\""_s.arg(item.column, kBareCells)});
    return onHeldBareConnection(bench, [&](QSqlDatabase &db) {
        QElapsedTimer t;
        t.start();
        const QList<QVariantList> rows =
            bareFetch(db, u"select \"%1\",\"性别\",count(*),sum(\"年龄\"),count(\"年龄\") from \"人事档案\" "
                            "where \"%1\" is not null group by \"%1\",\"性别\""_s
                              .arg(item.column));
        // The nine cells of each value: 男, 女 and all, each counted, its ages summed and counted.
        QHash<QString, std::array<double, 9>> cells;
        for (const QVariantList &r : rows) {
            std::array<double, 9> &c = cells[r.at(0).toString()];
            const QString sex = r.at(1).toString();
            const int part = sex == u"男"_s ? 0 : sex == u"女"_s ? 1 : -1;
            for (int k = 0; k < 3; ++k) {
                const double v = r.at(2 + k).toDouble();
                c[size_t(k * 3 + 2)] += v;
                if (part >= 0)
                    c[size_t(k * 3 + part)] += v;
            }
        }
        const double ms = msSince(t);
        if (cells.size() != item.rows)
            throw std::runtime_error("the bare statement lists other rows than the window");
        return ms;
    });
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    prepareCompany(bench.db(), o);
    StatBenchShell shell(bench);
    WindowRegistry &windows = shell.windows;
    auto *w = windows.as<TfrmFenxi>(u"TfrmFenxi"_s);
    w->show();
    QApplication::processEvents();
    const Item items[] = {{u"一级部门"_s, u"所属部门"_s, 3, false}, {u"展开部门"_s, u"所属部门"_s, 5, false},
                          {u"职务"_s, u"职务"_s, 40, true}};
    for (const Item &item : items) {
        // Each run of ours is set against the bare run just before it too:
        // on a machine whose speed drifts with other work, the best of
        // each side may come from different moments, a run's pair not.
        std::vector<double> paired;
        double lastBare = 0;
        const BestTimes wall = bestInTurns(
            o.runs, [&](int) { return lastBare = bare(bench, item); },
            [&](int) {
                const double ms = ours(*w, item);
                paired.push_back(ms / lastBare);
                return ms;
            });
        printResult(engine, u"人事统计分析 %1, %2 employees:"_s.arg(item.name).arg(o.employees), wall,
                    {.after = " (target: at most 1.5x)"});
        std::printf("           median of each run against the bare run before it: %.2f\n", medianOf(paired));
    }
    w->hide();
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    o.employees = std::max(1, intOption(argc, argv, "employees", o.employees));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    return measureWindowsOnBothEngines(argc, argv, [&](Engine engine) { measure(engine, o); });
}
