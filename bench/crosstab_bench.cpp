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

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int employees = 20000;
    int runs = 5;
};

// The departments fillCompany spreads the employees over, six educations, six
// age bands, and one contract per employee signed within a year in four states.
void prepareCompany(Db &db, const Options &o)
{
    createCompany(db, o.employees, {u"合同管理"_s});
    addCompanyDepartments(db);
    for (const char *e : {"高中", "中专", "大专", "本科", "硕士", "博士"})
        db.exec(u"insert into [学历] ([学历]) values (?)"_s, {QString::fromUtf8(e)});
    db.exec(u"update [人事档案] set [第一学历]=case [年龄]-6*([年龄]/6) when 0 then '高中' when 1 then '中专' "
              "when 2 then '大专' when 3 then '本科' when 4 then '硕士' else '博士' end"_s);
    for (const auto &[from, to] : {std::pair{0, 19}, {20, 29}, {30, 39}, {40, 49}, {50, 59}, {60, 100}})
        db.exec(u"insert into [年龄] ([bage],[eage],[年龄]) values (?,?,?)"_s, {from, to, u"%1-%2"_s.arg(from).arg(to)});
    db.exec(u"update [合同管理] set [签约时间]='2024-01-01',[合同状态]=case [编号]-4*([编号]/4) when 0 then '试用' "
              "when 1 then '生效' when 2 then '解除' else '到期' end"_s);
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
    const QString ages = u",sum(case when \"年龄\" is null then 0 else \"年龄\" end),count(\"年龄\")"_s;
    QStringList bands;
    for (const auto &[from, to] : {std::pair{0, 19}, {20, 29}, {30, 39}, {40, 49}, {50, 59}, {60, 100}})
        bands << u"sum(case when \"年龄\">=%1 and \"年龄\"<=%2 then 1 else 0 end)"_s.arg(from).arg(to);
    return {
        {u"按展开部门|学历统计"_s, u"展开部门"_s, u"第一学历"_s, 5,
         u"select \"所属部门\",count(*)%1,\"第一学历\" from \"人事档案\" where \"所属部门\" is not null "
           "group by \"所属部门\",\"第一学历\""_s
             .arg(ages)},
        {u"按一级部门|年龄结构"_s, u"一级部门"_s, u"年龄"_s, 3,
         u"select \"所属部门\",count(*)%1,%2 from \"人事档案\" where \"所属部门\" is not null group by \"所属部门\""_s
             .arg(ages, bands.join(QLatin1Char(',')))},
        {u"按一级部门|合同状态"_s, u"一级部门"_s, u"合同状态"_s, 3,
         u"select \"所属部门\",count(*),\"合同状态\" from \"合同管理\" where \"所属部门\" is not null "
           "group by \"所属部门\",\"合同状态\""_s},
    };
}

double ours(CrossTabForm &w, const Item &item)
{
    QElapsedTimer t;
    t.start();
    if (!w.setStatistic(item.rowField, item.colField))
        throw std::runtime_error("the window cannot read the department rows");
    w.getGjData();
    QApplication::processEvents();
    const double ms = msSince(t);
    if (w.recordSet().recordCount() != item.rows)
        throw std::runtime_error("the window does not list every row");
    return ms;
}

double bare(BenchDatabase &bench, const Item &item)
{
    return timedHeldBareFetch(bench, {item.bareSql});
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    prepareCompany(bench.db(), o);
    StatBenchShell shell(bench);
    WindowRegistry &windows = shell.windows;
    auto *archive = windows.as<CrossTabForm>(u"TfrmFenxiGj"_s);
    auto *module = windows.as<CrossTabForm>(u"TfrmfenxiGjelse"_s);
    module->tabName = u"合同管理"_s;
    for (const Item &item : items()) {
        CrossTabForm *w = item.colField == u"合同状态"_s ? module : archive;
        printResult(engine, u"%1, %2 employees:"_s.arg(item.name).arg(o.employees),
                    bestInTurns(o.runs, [&](int) { return bare(bench, item); }, [&](int) { return ours(*w, item); }),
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
