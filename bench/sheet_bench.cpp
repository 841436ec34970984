// Lists of both shapes the program opens, on SQLite and (when KORVAN_TEST_PG
// names a server) on PostgreSQL, each measured against the bare fetch of the
// same rows through a forward-only QSqlQuery:
//   archive  [人事档案] of 20,000 and 100,000 employees, about 60 columns;
//   salary   a sheet of 5,000 employees x 12 and x 60 months, 80 numeric items.
// For each: the RecordSet open, the open into a DataGrid with a footer sum, a
// client sort on two fields, a sum of a numeric column over all rows, and the
// heap the open RecordSet holds against the table's own size in the SQLite file.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/sheet_bench [--quick] [--rows N]
//       [--runs N] [--settled] [--engine sqlite|postgres] [--shape archive|salary]
#include "company.h"

#include "platform/db/recordset.h"
#include "platform/ui/datagrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Heap bytes in use, large blocks the allocator maps on their own included.
double heapMiB()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// --settled gives all freed memory back to the system before each timed run,
// so that every run starts cold. By default the allocator keeps what it
// keeps: a run whose frees were all small blocks (the bare fetch) then finds
// its pages again, one that freed large blocks (a record set) faults them in anew.
bool g_settled = false;

void settleHeap()
{
    if (g_settled)
        malloc_trim(0);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Shape {
    const char *name;
    QString table;
    QString select;     // the list's SELECT, in the program's dialect
    QString bareSelect; // the same rows in plain SQL of both engines
    QString sumField;   // the footer's numeric column
    QList<SortKey> sort;
};

Shape archiveShape()
{
    return {"archive",
            u"人事档案"_s,
            u"select * from [人事档案] order by [编号]"_s,
            u"select * from \"人事档案\" order by \"编号\""_s,
            u"基本工资"_s,
            {{u"所属部门"_s, false}, {u"基本工资"_s, true}}};
}

Shape salaryShape()
{
    return {"salary",
            kSalaryTable,
            u"select * from [%1] order by [sid]"_s.arg(kSalaryTable),
            u"select * from \"%1\" order by \"sid\""_s.arg(kSalaryTable),
            u"工资1"_s,
            {{u"所属部门"_s, false}, {u"所属月份"_s, true}}};
}

struct Figures {
    QString engine;
    const char *shape = "";
    int rows = 0;
    double bare = 0;
    double open = 0;
    double grid = 0;
    double sort = 0;
    double sum = 0;
    double footer = 0;
    double heldMiB = 0;
    double gridHeldMiB = 0;
    double tableMiB = 0;
};

Figures measure(BenchDatabase &bench, const Shape &shape, int rows, int runs)
{
    Figures f;
    f.engine = bench.engine() == Engine::Sqlite ? u"sqlite"_s : u"postgres"_s;
    f.shape = shape.name;
    f.rows = rows;
    std::vector<double> bare, open, grid, sort, sum, footer;

    {
        const QString name = u"bare"_s;
        {
            QSqlDatabase db = bench.openBare(name);
            for (int run = 0; run < runs; ++run) {
                settleHeap();
                QElapsedTimer t;
                t.start();
                const QList<QVariantList> fetched = bareFetch(db, shape.bareSelect);
                bare.push_back(msSince(t));
                if (fetched.size() != rows)
                    std::printf("  bare fetch: unexpected row count %lld\n", static_cast<long long>(fetched.size()));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    for (int run = 0; run < runs; ++run) {
        settleHeap();
        const double before = heapMiB();
        RecordSet rs(bench.db());
        QElapsedTimer t;
        t.start();
        rs.open(shape.select);
        open.push_back(msSince(t));
        f.heldMiB = heapMiB() - before;
        if (rs.recordCount() != rows)
            std::printf("  RecordSet: unexpected row count %d\n", rs.recordCount());

        const int c = rs.fieldIndex(shape.sumField);
        t.restart();
        double total = 0;
        for (int r = 0; r < rs.recordCount(); ++r)
            total += rs.valueAt(r, c).toDouble();
        sum.push_back(msSince(t));
        if (total == 0)
            std::printf("  sum of %s is 0\n", qPrintable(shape.sumField));

        t.restart();
        rs.sort(shape.sort);
        sort.push_back(msSince(t));
    }

    for (int run = 0; run < runs; ++run) {
        DataGrid g;
        g.resize(1200, 800);
        g.show();
        QApplication::processEvents();
        settleHeap();
        const double before = heapMiB();
        {
            RecordSet rs(bench.db());
            QElapsedTimer t;
            t.start();
            rs.open(shape.select);
            g.setRecordSet(&rs);
            const int col = g.columnOf(shape.sumField);
            g.setColumnFooter(col, GridColumn::Footer::Sum);
            QApplication::processEvents();
            const QString text = g.footerText(col);
            grid.push_back(msSince(t));
            f.gridHeldMiB = heapMiB() - before;
            if (text.isEmpty())
                std::printf("  empty footer\n");
            t.restart();
            const QString again = g.footerText(col);
            footer.push_back(msSince(t));
            if (again != text)
                std::printf("  footer changed: %s / %s\n", qPrintable(text), qPrintable(again));
            g.setRecordSet(nullptr);
        }
    }

    f.bare = median(bare);
    f.open = median(open);
    f.grid = median(grid);
    f.sort = median(sort);
    f.sum = median(sum);
    f.footer = median(footer);
    return f;
}

void printTable(const std::vector<Figures> &all)
{
    std::printf("\n%-8s %-7s %7s | %8s | %8s %6s | %8s %6s | %7s %6s | %6s %6s | %6s %6s | %8s %8s %8s %6s\n", "engine", "shape",
                "rows", "bare ms", "open ms", "x", "grid ms", "x", "sort ms", "x", "sum ms", "x", "foot", "x", "held MiB",
                "grid MiB", "tbl MiB", "x");
    for (const Figures &f : all) {
        auto r = [&f](double v) { return f.bare > 0 ? v / f.bare : 0.0; };
        std::printf("%-8s %-7s %7d | %8.1f | %8.1f %6.2f | %8.1f %6.2f | %7.1f %6.2f | %6.1f %6.3f | %6.1f %6.3f | %8.1f %8.1f %8.1f %6.2f\n",
                    qPrintable(f.engine), f.shape, f.rows, f.bare, f.open, r(f.open), f.grid, r(f.grid), f.sort, r(f.sort), f.sum,
                    r(f.sum), f.footer, r(f.footer), f.heldMiB, f.gridHeldMiB, f.tableMiB,
                    f.tableMiB > 0 ? f.heldMiB / f.tableMiB : 0.0);
    }
    std::printf("\n  times: median of the runs; x: ratio to the bare fetch of the same rows on the same engine\n"
                "  grid: open into a DataGrid with a footer sum, shown; sum: a numeric column summed through the RecordSet;\n"
                "  foot: the grid's footer sum alone; held: heap held by the open RecordSet (grid: with the grid);\n"
                "  tbl: the table's own b-tree in the SQLite file; last x: held / tbl\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    std::vector<int> archiveRows = {20000, 100000};
    std::vector<int> salaryRows = {60000, 300000};
    int runs = 3;
    QString onlyEngine;
    QString onlyShape;
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const QString next = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (a == QLatin1String("--quick")) {
            archiveRows = {2000, 10000};
            salaryRows = {6000, 30000};
        } else if (a == QLatin1String("--rows") && !next.isEmpty()) {
            archiveRows = {next.toInt()};
            salaryRows = {next.toInt()};
            ++i;
        } else if (a == QLatin1String("--settled")) {
            g_settled = true;
        } else if (a == QLatin1String("--runs") && !next.isEmpty()) {
            runs = std::max(1, next.toInt());
            ++i;
        } else if (a == QLatin1String("--engine") && !next.isEmpty()) {
            onlyEngine = next;
            ++i;
        } else if (a == QLatin1String("--shape") && !next.isEmpty()) {
            onlyShape = next;
            ++i;
        } else {
            std::printf("usage: sheet_bench [--quick] [--rows N] [--runs N] [--settled] [--engine sqlite|postgres] "
                        "[--shape archive|salary]\n");
            return 2;
        }
    }

    std::printf("heap: %s\n", g_settled ? "settled (freed memory given back before each timed run)"
                                         : "as the allocator keeps it between runs");

    std::vector<Engine> engines;
    if (onlyEngine.isEmpty() || onlyEngine == QLatin1String("sqlite"))
        engines.push_back(Engine::Sqlite);
    if ((onlyEngine.isEmpty() || onlyEngine == QLatin1String("postgres")) && BenchDatabase::pgConfigured())
        engines.push_back(Engine::Postgres);
    if (!BenchDatabase::pgConfigured())
        std::printf("KORVAN_TEST_PG not set: SQLite only\n");

    std::vector<Figures> all;
    // The table's size in the SQLite file, by shape and rows, for both engines.
    std::map<std::pair<std::string, int>, double> tableMiB;
    auto run = [&](const Shape &shape, int rows, const std::function<void(Db &)> &fill) {
        for (Engine engine : engines) {
            const char *engineName = engine == Engine::Sqlite ? "sqlite" : "postgres";
            std::printf("%s %s %d rows: generating...\n", engineName, shape.name, rows);
            std::fflush(stdout);
            try {
                BenchDatabase bench(engine);
                QElapsedTimer t;
                t.start();
                fill(bench.db());
                std::printf("  generated in %.1f s, measuring...\n", msSince(t) / 1000.0);
                std::fflush(stdout);
                if (engine == Engine::Sqlite)
                    tableMiB[{shape.name, rows}] = static_cast<double>(sqliteTableBytes(bench.file(), shape.table)) / (1024.0 * 1024.0);
                Figures f = measure(bench, shape, rows, runs);
                if (auto it = tableMiB.find({shape.name, rows}); it != tableMiB.end())
                    f.tableMiB = it->second;
                all.push_back(f);
            } catch (const std::exception &e) {
                std::printf("  failed: %s\n", e.what());
            }
        }
    };

    if (onlyShape.isEmpty() || onlyShape == QLatin1String("archive")) {
        for (int rows : archiveRows)
            run(archiveShape(), rows, [rows](Db &db) { fillCompany(db, rows); });
    }
    if (onlyShape.isEmpty() || onlyShape == QLatin1String("salary")) {
        for (int rows : salaryRows) {
            // 5,000 employees a month where the rows allow, as many months as fit.
            const int employees = std::min(rows, 5000);
            const int months = std::max(1, rows / employees);
            run(salaryShape(), employees * months, [employees, months](Db &db) { createSalarySheet(db, employees, months); });
        }
    }
    printTable(all);
    return 0;
}
