// Opening an archive-sized list: 100,000 employees of [人事档案] read into a
// RecordSet, shown in a DataGrid and sorted on the client, each measured
// against the bare fetch of the same rows through QSqlQuery.
//
//   cmake -B build-bench -DKORVAN_BUILD_BENCH=ON && ninja -C build-bench recordset_bench
//   QT_QPA_PLATFORM=offscreen build-bench/bin/recordset_bench [--rows N]
#include "platform/db/recordset.h"
#include "platform/db/schema.h"
#include "platform/ui/datagrid.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

int g_rows = 100000;
QString g_file;
const QString kSelect = QStringLiteral("select * from [人事档案] order by [编号]");

void createCompany(const QString &file, int rows)
{
    auto db = Db::openSqlite(file, true);
    createDatabase(*db);
    const QStringList deps = {QStringLiteral("总公司\\销售部"), QStringLiteral("总公司\\生产部\\一车间"),
                              QStringLiteral("总公司\\生产部\\二车间"), QStringLiteral("总公司\\财务部")};
    const QStringList names = {QStringLiteral("张"), QStringLiteral("王"), QStringLiteral("李"), QStringLiteral("赵"),
                               QStringLiteral("刘"), QStringLiteral("陈")};
    Transaction tx(*db);
    constexpr int batch = 50;
    for (int start = 0; start < rows; start += batch) {
        QStringList tuples;
        QVariantList binds;
        for (int i = start; i < std::min(rows, start + batch); ++i) {
            tuples << QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?)");
            binds << QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')) << names.at(i % names.size()) + QString::number(i)
                  << QStringLiteral("11010119800101%1").arg(i % 10000, 4, 10, QLatin1Char('0'))
                  << (i % 2 ? QStringLiteral("男") : QStringLiteral("女")) << 20 + i % 40
                  << QStringLiteral("%1-%2-%3").arg(1960 + i % 40).arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                  << deps.at(i % deps.size()) << QStringLiteral("职员") << QStringLiteral("本科") << 3000.0 + (i % 500) * 10.5
                  << QStringLiteral("在职") << QStringLiteral("2020-01-01") << QStringLiteral("ZS");
        }
        db->exec(QStringLiteral("insert into [人事档案] ([编号],[姓名],[身份证号],[性别],[年龄],[出生日期],[所属部门],[职务],"
                                "[第一学历],[基本工资],[在职类别],[录入日期],[拼音]) values ")
                     + tuples.join(QLatin1Char(',')),
                 binds);
    }
    tx.commit();
}

void BM_BareQSqlQueryFetch(benchmark::State &state)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
    db.setDatabaseName(g_file);
    db.open();
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("select * from \"人事档案\" order by \"编号\""));
        const int n = q.record().count();
        QList<QVariantList> rows;
        while (q.next()) {
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row.append(q.value(i));
            rows.append(std::move(row));
        }
        benchmark::DoNotOptimize(rows);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
}

void BM_RecordSetOpen(benchmark::State &state)
{
    auto db = Db::openSqlite(g_file);
    for (auto _ : state) {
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
        QApplication::processEvents();
        benchmark::DoNotOptimize(grid.footerText(1));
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
        rs.sort({{QStringLiteral("所属部门"), flip}, {QStringLiteral("基本工资"), !flip}});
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

BENCHMARK(BM_BareQSqlQueryFetch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordSetOpen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordSetOpenIntoGrid)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordSetSortTwoFields)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i + 1 < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--rows"))
            g_rows = QString::fromLocal8Bit(argv[i + 1]).toInt();
    }
    QTemporaryDir dir;
    g_file = dir.filePath(QStringLiteral("bench.db"));
    std::printf("generating %d employees...\n", g_rows);
    createCompany(g_file, g_rows);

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
        std::printf("  open into grid + sort      %.2fx (target: at most 3x)\n", (grid + sort) / bare);
    }
    benchmark::Shutdown();
    return 0;
}
