// Opening an archive-sized list: 100,000 employees of [人事档案] read into a
// RecordSet, shown in a DataGrid and sorted on the client, each measured
// against the bare fetch of the same rows through QSqlQuery.
//
//   cmake -B build-bench -DKORVAN_BUILD_BENCH=ON && ninja -C build-bench recordset_bench
//   QT_QPA_PLATFORM=offscreen build-bench/bin/recordset_bench [--rows N]
#include "platform/db/recordset.h"
#include "platform/db/schema.h"
#include "platform/ui/datagrid.h"

#include "company.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// Set by main before the benchmarks run; the registered functions receive only a State, so they
// read the row count and file path from these globals.
int g_rows = 100000;
QString g_file;
const QString kSelect = u"select * from [人事档案] order by [编号]"_s;

void BM_BareQSqlQueryFetch(benchmark::State &state)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"bare"_s);
    db.setDatabaseName(g_file);
    db.open();
    for (auto _ : state) {
        const QList<QVariantList> rows = bareFetchArchive(db);
        benchmark::DoNotOptimize(rows);
    }
    db.close();
    // The handle is dropped first because Qt warns that a connection is still in use if
    // removeDatabase is called while a QSqlDatabase copy of it exists.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"bare"_s);
}

void BM_RecordSetOpen(benchmark::State &state)
{
    auto db = Db::openSqlite(g_file);
    for (auto _ : state) {
        // Built inside the loop, so each pass also times construction and destruction; the
        // connection is opened once, outside the timing.
        RecordSet rs(*db);
        rs.open(kSelect);
        benchmark::DoNotOptimize(rs.recordCount());
    }
}

void BM_RecordSetOpenIntoGrid(benchmark::State &state)
{
    auto db = Db::openSqlite(g_file);
    DataGrid grid;
    grid.resize(1000, 700);
    grid.show();
    for (auto _ : state) {
        RecordSet rs(*db);
        rs.open(kSelect);
        grid.setRecordSet(&rs);
        // Handles the events queued by the new record set, so that work counts in the measured
        // time.
        QApplication::processEvents();
        benchmark::DoNotOptimize(grid.footerText(1));
        // The grid outlives this pass's record set, so it is detached before rs is destroyed.
        grid.setRecordSet(nullptr);
    }
}

void BM_RecordSetSortTwoFields(benchmark::State &state)
{
    auto db = Db::openSqlite(g_file);
    RecordSet rs(*db);
    rs.open(kSelect);
    bool flip = false;
    for (auto _ : state) {
        // The two flags swap on every pass (false/true, true/false, false/true), so no pass asks
        // for the order the previous one left behind.
        rs.sort({{u"所属部门"_s, flip}, {u"基本工资"_s, !flip}});
        flip = !flip;
    }
}

// Collects the mean real time of each benchmark to print the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace

// The fixed count becomes part of the reported name, as "/iterations:3". Changing it means
// changing the keys main looks up, since a missing key reads as 0.
BENCHMARK(BM_BareQSqlQueryFetch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordSetOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordSetOpenIntoGrid)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordSetSortTwoFields)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // Must precede QApplication, which picks its platform plugin on construction; a value already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i + 1 < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--rows"))
            g_rows = QString::fromLocal8Bit(argv[i + 1]).toInt();
    }
    QTemporaryDir dir;
    g_file = dir.filePath(u"bench.db"_s);
    std::printf("generating %d employees...\n", g_rows);
    createCompany(g_file, g_rows);

    // Only the program name is passed on, so the library never sees --rows.
    int bmArgc = 1;
    benchmark::Initialize(&bmArgc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double bare = reporter.times["BM_BareQSqlQueryFetch/iterations:3"];
    const double open = reporter.times["BM_RecordSetOpen/iterations:3"];
    const double grid = reporter.times["BM_RecordSetOpenIntoGrid/iterations:3"];
    const double sort = reporter.times["BM_RecordSetSortTwoFields/iterations:3"];
    if (bare > 0) {
        std::printf("\nratios to the bare QSqlQuery fetch (%d rows):\n", g_rows);
        std::printf("  RecordSet open             %.2fx\n", open / bare);
        std::printf("  RecordSet open into grid   %.2fx\n", grid / bare);
        std::printf("  client sort on two fields  %.2fx\n", sort / bare);
        // Times of 100 ms bare, 200 ms into the grid and 50 ms sorting would print 2.50x.
        std::printf("  open into grid + sort      %.2fx (target: at most 3x)\n", (grid + sort) / bare);
    }
    benchmark::Shutdown();
    return 0;
}
