// 工资汇总统计 and 平均工资统计 of a set of 30 items with 20,000 members over
// twelve months: the pages 按部门统计 and 按编号统计 run in the window (the
// statement built, the result read into the grid, getGrid's footer and
// fitted widths) against the bare GROUP BY of the same statement fetched
// with a plain QSqlQuery on the same engine; the best of the runs, taken in
// turns on the same data.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/salary_stats_bench [--employees N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "statbench.h"

#include "platform/db/sqltranslator.h"
#include "platform/ui/datagrid.h"
#include "stats/monthrange.h"
#include "stats/salarystats.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    int employees = 20000;
    int runs = 5;
};

const int kItems = 30;
const QString kSet = u"生产"_s;

// The set 生产 with 30 items and a sheet row of every employee in each month
// of 2024, one INSERT ... SELECT per month.
void prepareSheet(Db &db, const Options &o)
{
    createCompany(db, o.employees);
    db.exec(u"insert into [工资帐套] ([工资帐套],[启用密码]) values (?,?)"_s, {kSet, false});
    QStringList columns;
    QStringList values;
    for (int k = 1; k <= kItems; ++k) {
        db.exec(u"insert into [工资帐套项目] ([工资帐套],[序号],[工资项目],[小数位数],[显示宽度],[是否显示]) values (?,?,?,2,70,?)"_s,
                {kSet, k, u"项目%1"_s.arg(k), true});
        columns << u"[工资%1]"_s.arg(k);
        values << u"[年龄]*%1+0.25*%2"_s.arg(k).arg(k % 4);
    }
    for (int m = 1; m <= 12; ++m) {
        db.exec(u"insert into [工资管理] ([工资帐套],[所属月份],[员工编号],[员工姓名],[所属部门],[职务],%1) "
                  "select ?,?,[编号],[姓名],[所属部门],[职务],%2 from [人事档案]"_s
                    .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
                {kSet, u"2024-%1"_s.arg(m, 2, 10, QLatin1Char('0'))});
    }
}

struct Case {
    QString type; // 工资汇总 or 平均工资
    QString page;
};

void openPage(TfrmFenxiGz &w, const Case &c)
{
    w.Label2()->setText(c.type);
    w.ComboBox5()->setCurrentIndex(w.ComboBox5()->findText(kSet));
    w.chooseSet();
    setYear2024(w);
    selectPageQuietly(w, c.page);
}

double ours(TfrmFenxiGz &w, int rows)
{
    QElapsedTimer t;
    t.start();
    w.runStat();
    QApplication::processEvents();
    const double ms = msSince(t);
    if (!w.result() || w.result()->recordCount() != rows || w.grid()->columns().size() < kItems + 1)
        throw std::runtime_error("the window does not list every row");
    return ms;
}

double bare(BenchDatabase &bench, const GroupStatement &st, int rows)
{
    return timedHeldBareFetch(bench, {translateSql(st.sql, bench.db().engine())}, rows, st.binds);
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    prepareSheet(bench.db(), o);
    StatBenchShell shell(bench);
    WindowRegistry &windows = shell.windows;
    auto *w = windows.as<TfrmFenxiGz>(u"TfrmFenxiGz"_s);
    w->show();
    QApplication::processEvents();
    const int departments =
        bench.db().scalar(u"select count(distinct [所属部门]) from [工资管理] where [工资帐套]=?"_s, {kSet}).toInt();
    const Case cases[] = {{u"工资汇总"_s, u"按部门统计"_s}, {u"工资汇总"_s, u"按编号统计"_s},
                          {u"平均工资"_s, u"按部门统计"_s}, {u"平均工资"_s, u"按编号统计"_s}};
    for (const Case &c : cases) {
        const int rows = c.page == u"按部门统计"_s ? departments : o.employees;
        openPage(*w, c);
        // The statement the window runs, for the bare side.
        ours(*w, rows);
        const GroupStatement st = w->lastStatement();
        printResult(engine, u"%1统计 %2, %3 members x 12 months, %4 items:"_s.arg(c.type, c.page).arg(o.employees).arg(kItems),
                    bestInTurns(o.runs, [&](int) { return bare(bench, st, rows); }, [&](int) { return ours(*w, rows); }),
                    {.after = " (target: at most 2x)"});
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
