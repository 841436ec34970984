// What the server's statistics check before every month-wide run costs
// (Db::keepStatistics), on a fresh database of the shipped schema with
// 5,000 employees that nothing has analyzed yet:
//
// - ten workstations, each a connection of its own, start a month run at
//   the same moment: how long each one's check took and how many tables the
//   server analyzed in all (pg_stat_user_tables.analyze_count);
// - then, with nothing left to analyze, the check of a connection that has
//   not checked before (its first month run of the day) and of one that has
//   (every later run): median and slowest of --runs calls, against the
//   catalog-wide measure of every table without pages (pg_relation_size of
//   each) on a fresh and on a held connection.
//
//   KORVAN_TEST_PG=... QT_QPA_PLATFORM=offscreen build-bench/bin/keep_statistics_bench
//       [--employees N] [--workstations N] [--runs N]
//
// The database is as the program leaves it: never VACUUMed nor ANALYZEd but
// by the check itself (and the server's autovacuum meanwhile, which the
// check makes no difference to).
#include "company.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

qint64 analyzeCount(Db &db)
{
    return db.scalar(u"select coalesce(sum(analyze_count),0) from pg_stat_user_tables"_s).toLongLong();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int employees = intOption(argc, argv, "employees", 5000);
    const int workstations = intOption(argc, argv, "workstations", 10);
    const int runs = intOption(argc, argv, "runs", 50);
    if (!BenchDatabase::pgConfigured()) {
        std::fprintf(stderr, "KORVAN_TEST_PG names no server\n");
        return 2;
    }
    try {
        BenchDatabase bench(Engine::Postgres);
        createCompany(bench.db(), employees, {u"学习经历"_s, u"工作经历"_s, u"员工调动"_s});
        const qint64 analyzedBefore = analyzeCount(bench.db());

        // Every workstation connected, then all check at once.
        std::vector<double> took(static_cast<size_t>(workstations), 0.0);
        std::vector<QString> failures(static_cast<size_t>(workstations));
        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int w = 0; w < workstations; ++w) {
            threads.emplace_back([&, w] {
                std::unique_ptr<Db> db;
                try {
                    db = bench.openAgain();
                } catch (const DbError &e) {
                    failures[size_t(w)] = e.message();
                }
                ++ready;
                while (!go)
                    std::this_thread::yield();
                if (!db)
                    return;
                QElapsedTimer t;
                t.start();
                try {
                    db->keepStatistics();
                } catch (const DbError &e) {
                    failures[size_t(w)] = e.message();
                }
                took[size_t(w)] = msSince(t);
            });
        }
        while (ready < workstations)
            std::this_thread::yield();
        go = true;
        for (std::thread &t : threads)
            t.join();
        // The server counts an analyze when its statistics reach the shared counters.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const qint64 analyzedAtOnce = analyzeCount(bench.db());
        std::printf("%d workstations check at once on the fresh database (%d employees): median %.1f ms, slowest %.1f ms, "
                    "%lld tables analyzed\n",
                    workstations, employees, median(took), *std::max_element(took.begin(), took.end()),
                    static_cast<long long>(analyzedAtOnce - analyzedBefore));
        for (int w = 0; w < workstations; ++w) {
            if (!failures[size_t(w)].isEmpty())
                std::printf("  workstation %d failed: %s\n", w + 1, qPrintable(failures[size_t(w)]));
        }

        // Nothing left to analyze.
        std::vector<double> first, later;
        for (int r = 0; r < std::max(3, runs / 10); ++r) {
            auto fresh = bench.openAgain();
            QElapsedTimer t;
            t.start();
            fresh->keepStatistics();
            first.push_back(msSince(t));
        }
        auto held = bench.openAgain();
        held->keepStatistics();
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            held->keepStatistics();
            later.push_back(msSince(t));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const QString wide = u"select c.relname from pg_class c where c.relnamespace=current_schema()::regnamespace "
                             "and c.relkind='r' and c.relpages=0 and pg_relation_size(c.oid)>0 order by c.relname"_s;
        std::vector<double> wideFirst, wideLater;
        for (int r = 0; r < std::max(3, runs / 10); ++r) {
            auto fresh = bench.openAgain();
            QElapsedTimer t;
            t.start();
            fresh->execRaw(wide);
            wideFirst.push_back(msSince(t));
        }
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            held->execRaw(wide);
            wideLater.push_back(msSince(t));
        }
        std::printf("the catalog-wide measure: on a fresh connection median %.2f ms, on a held one median %.2f ms\n",
                    median(wideFirst), median(wideLater));
        std::printf("nothing to analyze: a connection's first check median %.2f ms (slowest %.2f), every later check median "
                    "%.2f ms (slowest %.2f); tables analyzed meanwhile %lld\n",
                    median(first), *std::max_element(first.begin(), first.end()), median(later),
                    *std::max_element(later.begin(), later.end()),
                    static_cast<long long>(analyzeCount(bench.db()) - analyzedAtOnce));
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 2;
    }
    return 0;
}
