// The cross-tabs over 20,000 employees: 按展开部门|学历统计 and
// 按一级部门|年龄结构 in the archive cross-tab, and 按一级部门|合同状态 over a
// year of contracts in the module cross-tab, each run in the window (the
// department rows, the categories, the grouping query and its roll-up, the
// operator's rows of [统计分析高级] written and read back, the columns)
// against the bare GROUP BY of the same cells fetched with plain QSqlQuery on
// the same engine; the best of the runs, taken in turns on the same data.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/crosstab_bench [--employees N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "statbench.h"

#include "stats/crosstabform.h"
#include "stats/deprows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

using S = QString;

struct Options {
    int employees = 20000;
    int runs = 5;
};

// The departments fillCompany spreads the employees over, six educations, six
// age bands, and one contract per employee signed within a year in four states.
void prepareCompany(Db &db, const Options &o)
{
    createCompany(db, o.employees, {S("合同管理")});
    addCompanyDepartments(db);
    for (const char *e : {"高中", "中专", "大专", "本科", "硕士", "博士"})
        db.exec(S("insert into [学历] ([学历]) values (?)"), {S::fromUtf8(e)});
    db.exec(S("update [人事档案] set [第一学历]=case [年龄]-6*([年龄]/6) when 0 then '高中' when 1 then '中专' "
              "when 2 then '大专' when 3 then '本科' when 4 then '硕士' else '博士' end"));
    for (const auto &[from, to] : {std::pair{0, 19}, {20, 29}, {30, 39}, {40, 49}, {50, 59}, {60, 100}})
        db.exec(S("insert into [年龄] ([bage],[eage],[年龄]) values (?,?,?)"), {from, to, S("%1-%2").arg(from).arg(to)});
    db.exec(S("update [合同管理] set [签约时间]='2024-01-01',[合同状态]=case [编号]-4*([编号]/4) when 0 then '试用' "
              "when 1 then '生效' when 2 then '解除' else '到期' end"));
    db.optimize();
}

struct Item {
    QString name;
    QString rowField;
    QString colField;
    int rows;        // the rows the window must list
    QString bareSql; // the same cells, grouped by the engine
};

QList<Item> items()
{
    const QString ages = S(",sum(case when \"年龄\" is null then 0 else \"年龄\" end),count(\"年龄\")");
    QStringList bands;
    for (const auto &[from, to] : {std::pair{0, 19}, {20, 29}, {30, 39}, {40, 49}, {50, 59}, {60, 100}})
        bands << S("sum(case when \"年龄\">=%1 and \"年龄\"<=%2 then 1 else 0 end)").arg(from).arg(to);
    return {
        {S("按展开部门|学历统计"), S("展开部门"), S("第一学历"), 5,
         S("select \"所属部门\",count(*)%1,\"第一学历\" from \"人事档案\" where \"所属部门\" is not null "
           "group by \"所属部门\",\"第一学历\"")
             .arg(ages)},
        {S("按一级部门|年龄结构"), S("一级部门"), S("年龄"), 3,
         S("select \"所属部门\",count(*)%1,%2 from \"人事档案\" where \"所属部门\" is not null group by \"所属部门\"")
             .arg(ages, bands.join(QLatin1Char(',')))},
        {S("按一级部门|合同状态"), S("一级部门"), S("合同状态"), 3,
         S("select \"所属部门\",count(*),\"合同状态\" from \"合同管理\" where \"所属部门\" is not null "
           "group by \"所属部门\",\"合同状态\"")},
    };
}

double ours(CrossTabForm &w, TDataModule1 &dm, const Item &item)
{
    QElapsedTimer t;
    t.start();
    getDep(dm.db(), dm.op.oprName, item.rowField == S("展开部门"));
    w.rowField = item.rowField;
    w.colField = item.colField;
    w.getGjData();
    QApplication::processEvents();
    const double ms = msSince(t);
    if (w.recordSet().recordCount() != item.rows)
        throw std::runtime_error("the window does not list every row");
    return ms;
}

double bare(BenchDatabase &bench, const Item &item)
{
    return timedBareFetch(bench, {item.bareSql});
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    prepareCompany(bench.db(), o);
    StatBenchShell shell(bench);
    TDataModule1 &dm = shell.dm;
    WindowRegistry &windows = shell.windows;
    auto *archive = windows.as<CrossTabForm>(S("TfrmFenxiGj"));
    auto *module = windows.as<CrossTabForm>(S("TfrmfenxiGjelse"));
    module->tabName = S("合同管理");
    for (const Item &item : items()) {
        CrossTabForm *w = item.colField == S("合同状态") ? module : archive;
        printResult(engine, S("%1, %2 employees:").arg(item.name).arg(o.employees),
                    bestInTurns(o.runs, [&](int) { return bare(bench, item); }, [&](int) { return ours(*w, dm, item); }),
                    {.after = " (target: at most 2x)"});
    }
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    o.employees = std::max(1, intOption(argc, argv, "employees", o.employees));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    return measureWindowsOnBothEngines(argc, argv, [&](Engine engine) { measure(engine, o); });
}
