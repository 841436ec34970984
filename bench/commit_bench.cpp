// What settling a lost COMMIT costs every transaction that loses nothing:
// Transaction::commit() on the server asks for the transaction's number
// (select txid_current_if_assigned()) just before its COMMIT, one round trip
// more. Timed on small transactions, where that round trip weighs most:
//
// - a write: BEGIN, one INSERT of a bound value, COMMIT;
// - a read: BEGIN, one SELECT, COMMIT (a transaction that wrote nothing);
// - outside a transaction, Db::scalar of a SELECT with a bound value, which
//   goes as one statement with its value written in, against the same text
//   sent bare (one round trip each);
//
// each through Transaction (ours) against the same statements sent through
// the same connection as bare BEGIN / COMMIT texts, which fetch nothing;
// median and mean microseconds a transaction over --runs of each, taken in
// turns so that both meet the server alike. Over loopback by default; with
// KORVAN_BENCH_DELAY_MS the server is that far away each way.
//
//   KORVAN_TEST_PG=... QT_QPA_PLATFORM=offscreen build-bench/bin/commit_bench [--runs N]
#include "company.h"
#include "delayrelay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Figures {
    double median = 0;
    double mean = 0;
};

Figures figures(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.empty() ? 0 : v[v.size() / 2], v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size())};
}

double timed(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = intOption(argc, argv, "runs", 2000);
    if (!BenchDatabase::pgConfigured()) {
        std::fprintf(stderr, "KORVAN_TEST_PG names no server\n");
        return 2;
    }
    try {
        BenchDatabase bench(Engine::Postgres);
        Db &db = bench.db();
        db.execRaw(u"create table commit_bench (id serial primary key, v text)"_s);
        if (benchDelay().count() > 0)
            std::printf("postgres through a relay that holds every packet %.3f ms each way\n",
                        double(benchDelay().count()) / 1000);

        const auto write = [&db](int i) { db.exec(u"insert into commit_bench (v) values (?)"_s, {QString::number(i)}); };
        const auto read = [&db](int) { db.queryPrepared(u"select count(*) from commit_bench where v=?"_s, {u"1"_s}); };
        struct Shape {
            const char *name;
            std::function<void(int)> body;
        };
        const Shape shapes[] = {{"write", write}, {"read", read}};
        std::printf("%-6s %14s %14s %14s %14s %12s\n", "", "ours median", "bare median", "ours mean", "bare mean",
                    "difference");
        for (const Shape &shape : shapes) {
            std::vector<double> ours;
            std::vector<double> bare;
            for (int i = 0; i < runs; ++i) {
                ours.push_back(timed([&] {
                    Transaction tx(db);
                    shape.body(i);
                    tx.commit();
                }));
                bare.push_back(timed([&] {
                    db.execRaw(u"BEGIN"_s);
                    shape.body(i);
                    db.execRaw(u"COMMIT"_s);
                }));
            }
            const Figures o = figures(ours);
            const Figures b = figures(bare);
            std::printf("%-6s %11.1f us %11.1f us %11.1f us %11.1f us %9.1f us\n", shape.name, o.median, b.median,
                        o.mean, b.mean, o.median - b.median);
        }
        // A statement run once with a bound value (Db::scalar) against its
        // text with the value written in, sent bare: one round trip each.
        std::vector<double> ours;
        std::vector<double> bare;
        QSqlQuery plain(bench.heldBare());
        for (int i = 0; i < runs; ++i) {
            ours.push_back(timed([&] { db.scalar(u"select count(*) from commit_bench where v=?"_s, {u"1"_s}); }));
            bare.push_back(timed([&] {
                checkBare(plain.exec(u"select count(*) from commit_bench where v='1'"_s) && plain.next(), plain);
            }));
        }
        const Figures o = figures(ours);
        const Figures b = figures(bare);
        std::printf("%-6s %11.1f us %11.1f us %11.1f us %11.1f us %9.1f us\n", "scalar", o.median, b.median, o.mean,
                    b.mean, o.median - b.median);
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
