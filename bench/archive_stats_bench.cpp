// 人事统计分析 over 20,000 employees: the items 一级部门, 展开部门 and the field
// 职务 run in the window (the grouping query, the department roll-up, the
// operator's rows of [统计分析] written and read back, grid and charts)
// against the bare GROUP BY of the same cells fetched with plain QSqlQuery on
// the same engine; the best of the runs, taken in turns on the same data.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/archive_stats_bench [--employees N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "statbench.h"

#include "stats/fenxi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int employees = 20000;
    int runs = 5;
};

// The departments fillCompany spreads the employees over, and 40 values of 职务.
void prepareCompany(Db &db, const Options &o)
{
    createCompany(db, o.employees);
    addCompanyDepartments(db);
    db.exec(u"update [人事档案] set [职务]='职务'||([年龄]-20)"_s);
}

const QString kBareCells = u"sum(case when \"性别\"='男' then 1 else 0 end),sum(case when \"性别\"='女' then 1 else 0 end),count(*),"
    "sum(case when \"性别\"='男' then \"年龄\" else 0 end),sum(case when \"性别\"='女' then \"年龄\" else 0 end),"
    "sum(case when \"年龄\" is null then 0 else \"年龄\" end),"
    "sum(case when \"性别\"='男' and \"年龄\" is not null then 1 else 0 end),"
    "sum(case when \"性别\"='女' and \"年龄\" is not null then 1 else 0 end),count(\"年龄\")"_s;

struct Item {
    QString name;
    QString column; // the grouped column of the bare query
    int rows;       // the rows the window must list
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
    return timedHeldBareFetch(
        bench, {u"select \"%1\",%2 from \"人事档案\" where \"%1\" is not null group by \"%1\" order by \"%1\" desc"_s
                    .arg(item.column, kBareCells)});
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
    const Item items[] = {{u"一级部门"_s, u"所属部门"_s, 3}, {u"展开部门"_s, u"所属部门"_s, 5}, {u"职务"_s, u"职务"_s, 40}};
    for (const Item &item : items)
        printResult(engine, u"人事统计分析 %1, %2 employees:"_s.arg(item.name).arg(o.employees),
                    bestInTurns(o.runs, [&](int) { return bare(bench, item); }, [&](int) { return ours(*w, item); }),
                    {.after = " (target: at most 2x)"});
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
