// 考勤统计分析 and 奖惩统计分析 over 20,000 employees with a year of attendance
// sheets (20 items) and of rewards and penalties (20 items): the attendance
// statistics on the pages 按部门汇总 and 按编号汇总 over 2024-01..2024-12 run
// in the window (items read at the opening, the statement built, the result
// read into the grid, footer and fitted widths), and the rewards statistics
// by 按所属部门|所属月份 run in the window (statement built, the rows read once
// into the grid, footer, widths and both bar charts filled); each against
// the bare GROUP BY of the same statement fetched with a plain QSqlQuery on
// the same engine; the best of the runs, taken in turns on the same data.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/reward_stats_bench [--employees N] [--runs N]
//
// PostgreSQL is measured too when KORVAN_TEST_PG names a server.
#include "statbench.h"
#include "itemrecords.h"

#include "platform/db/sqltranslator.h"
#include "platform/ui/datagrid.h"
#include "stats/attendancestats.h"
#include "stats/fieldstatform.h"
#include "stats/monthrange.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSignalBlocker>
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

const int kAttendanceItems = 20;

void prepareData(Db &db, const Options &o)
{
    createCompany(db, o.employees);
    addRewardYear(db, o.employees);
    addAttendanceYear(db, o.employees);
}

double attendanceRun(TfrmfenxiKaoqin &w, int rows)
{
    QElapsedTimer t;
    t.start();
    w.runStat();
    QApplication::processEvents();
    const double ms = msSince(t);
    if (!w.result() || w.result()->recordCount() != rows || w.grid()->columns().size() != kAttendanceItems + 1)
        throw std::runtime_error("the attendance statistics do not list every row and item");
    return ms;
}

double rewardRun(FieldStatForm &w, const QStringList &fields, int rows)
{
    QElapsedTimer t;
    t.start();
    w.getGroupData(fields, fields.first());
    QApplication::processEvents();
    const double ms = msSince(t);
    if (w.grid()->recordSet()->recordCount() != rows || w.lastResult().rows.size() != rows || w.chart(1)->points().size() != rows)
        throw std::runtime_error("the rewards statistics do not list every group");
    return ms;
}

void measure(Engine engine, const Options &o)
{
    BenchDatabase bench(engine);
    prepareData(bench.db(), o);
    StatBenchShell shell(bench);
    WindowRegistry &windows = shell.windows;
    Db &db = bench.db();
    const ResultLine line{.after = " (target: at most 2x)"};

    auto *kq = windows.as<TfrmfenxiKaoqin>(u"TfrmfenxiKaoqin"_s);
    kq->show();
    QApplication::processEvents();
    const int departments =
        db.scalar(u"select count(distinct [所属部门]) from [考勤管理] where [所属月份] between '2024-01' and '2024-12'"_s).toInt();
    const int numbers =
        db.scalar(u"select count(distinct [员工编号]) from [考勤管理] where [所属月份] between '2024-01' and '2024-12'"_s).toInt();
    for (const auto &[page, rows] : {std::pair{u"按部门汇总"_s, departments}, std::pair{u"按编号汇总"_s, numbers}}) {
        setYear2024(*kq);
        selectPageQuietly(*kq, page);
        attendanceRun(*kq, rows);
        const GroupStatement st = kq->lastStatement();
        printResult(engine,
                    u"考勤统计分析 %1, %2 employees x 12 months, %3 items:"_s.arg(page).arg(o.employees).arg(kAttendanceItems),
                    bestInTurns(
                        o.runs,
                        [&](int) { return timedHeldBareFetch(bench, {translateSql(st.sql, engine)}, rows, st.binds); },
                        [&](int) { return attendanceRun(*kq, rows); }),
                    line);
    }
    kq->hide();

    auto *jc = windows.as<FieldStatForm>(u"TfrmFenxiJcEasy"_s);
    jc->show();
    QApplication::processEvents();
    const QStringList fields = {u"所属部门"_s, u"所属月份"_s};
    const int groups =
        db.query(u"select [所属部门],[所属月份] from [奖惩管理] group by [所属部门],[所属月份]"_s).data.size();
    const FieldStatMember &m = jc->member();
    const FieldStatStatement st = fieldStatStatement(FieldStatQuery{.table = m.table,
                                                                    .field = fields.first(),
                                                                    .countField = m.countField,
                                                                    .measure = m.measure,
                                                                    .moreFields = fields.mid(1),
                                                                    .measureAs = m.measureAs},
                                                     db.dialect());
    printResult(engine, u"奖惩统计分析 按所属部门|所属月份, %1 employees x 12 months:"_s.arg(o.employees),
                bestInTurns(
                    o.runs, [&](int) { return timedHeldBareFetch(bench, {translateSql(st.sql, engine)}, groups, st.binds); },
                    [&](int) { return rewardRun(*jc, fields, groups); }),
                line);
    jc->hide();
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    o.employees = std::max(1, intOption(argc, argv, "employees", o.employees));
    o.runs = std::max(1, intOption(argc, argv, "runs", o.runs));
    return measureWindowsOnBothEngines(argc, argv, [&](Engine engine) { measure(engine, o); });
}
