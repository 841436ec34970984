// What waiting for another writer's lock on the local file costs the waiting
// workstation: another connection (a thread of its own, on a plain SQLite
// handle) takes the write lock and holds it for a given time while the
// program's connection begins its transaction (BEGIN IMMEDIATE under the
// program's busy handler). Per hold it prints the waiting thread's CPU time
// and its context switches (each a wake-up from a sleep between tries) per
// second waited, and how long after the lock was freed the waiter had it.
// The last hold is longer than the busy timeout: the wait must end after 5 s
// with the program's message for a locked file.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/busy_wait_bench [--holds 50,500,2000] [--runs N]
//
// For comparison the same waits are measured on plain handles under
// SQLite's own busy timeout (sqlite3_busy_timeout) and under a try every
// millisecond all along.
#include "platform/db/db.h"
#include "platform/db/dberror.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

struct Usage {
    double cpuMs = 0;
    long switches = 0;
};

Usage threadUsage()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
    return {ms(u.ru_utime) + ms(u.ru_stime), u.ru_nvcsw + u.ru_nivcsw};
}

double nowMs()
{
    return double(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
                      .count())
        / 1000;
}

// A try every millisecond for at most 5 s.
int everyMillisecond(void *, int tries)
{
    thread_local QElapsedTimer waited;
    if (tries == 0)
        waited.start();
    if (waited.elapsed() >= 5000)
        return 0;
    sqlite3_sleep(1);
    return 1;
}

void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(2);
    }
}

// The other connection: takes the write lock, says so, holds it `holdMs`,
// then commits and notes when the lock was free again.
class Holder {
public:
    Holder(const QString &file, int holdMs)
    {
        m_thread = std::thread([this, file, holdMs] {
            sqlite3 *db = nullptr;
            check(sqlite3_open(file.toUtf8().constData(), &db), db, "open");
            check(sqlite3_exec(db, "BEGIN IMMEDIATE; insert into t values (1)", nullptr, nullptr, nullptr), db, "hold");
            m_taken = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            m_freedAt = nowMs();
            check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
            sqlite3_close(db);
        });
        while (!m_taken)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Holder()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    double freedAt()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_freedAt;
    }

private:
    std::thread m_thread;
    std::atomic<bool> m_taken{false};
    double m_freedAt = 0;
};

struct Wait {
    double waitedMs = 0;
    double afterFreeMs = 0;
    Usage used;
    QString failure;
};

// Waits for the lock with `begin`, which returns an empty text when it got
// the lock and then releases it, else the failure.
Wait measure(const QString &file, int holdMs, const std::function<QString()> &begin)
{
    Wait w;
    Holder holder(file, holdMs);
    const Usage before = threadUsage();
    const double start = nowMs();
    w.failure = begin();
    const double end = nowMs();
    const Usage after = threadUsage();
    w.waitedMs = end - start;
    w.used = {after.cpuMs - before.cpuMs, after.switches - before.switches};
    const double freed = holder.freedAt();
    w.afterFreeMs = w.failure.isEmpty() ? end - freed : 0;
    return w;
}

void print(const char *who, int holdMs, const QList<Wait> &waits)
{
    double waited = 0, cpu = 0, switches = 0, late = 0;
    for (const Wait &w : waits) {
        waited += w.waitedMs;
        cpu += w.used.cpuMs;
        switches += double(w.used.switches);
        late = std::max(late, w.afterFreeMs);
    }
    const double seconds = waited / 1000;
    std::printf("%-16s hold %5d ms  waited %7.1f ms  CPU %6.1f ms/s waited  wake-ups %6.0f/s  lock taken at most %5.1f ms after it was free%s\n",
                who, holdMs, waited / double(waits.size()), cpu / seconds, switches / seconds, late,
                waits.last().failure.isEmpty() ? "" : "  (gave up)");
    if (!waits.last().failure.isEmpty())
        std::printf("    %s\n", qPrintable(waits.last().failure.section(QLatin1Char('\n'), 0, 0)));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QList<int> holds{20, 100, 500, 2000};
    int runs = 3;
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == u"--holds"_s) {
            holds.clear();
            for (const QString &h : args.at(i + 1).split(QLatin1Char(',')))
                holds << h.toInt();
        } else if (args.at(i) == u"--runs"_s)
            runs = std::max(1, args.at(i + 1).toInt());
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(u"busy.sqlite"_s);
    auto db = Db::openSqlite(file, true);
    db->execRaw(u"create table t (v integer)"_s);

    sqlite3 *plain = nullptr;
    check(sqlite3_open(file.toUtf8().constData(), &plain), plain, "open");
    sqlite3_busy_timeout(plain, 5000);
    sqlite3 *polling = nullptr;
    check(sqlite3_open(file.toUtf8().constData(), &polling), polling, "open");
    sqlite3_busy_handler(polling, everyMillisecond, nullptr);

    const auto program = [&]() -> QString {
        try {
            Transaction tx(*db);
            return {};
        } catch (const DbError &e) {
            return e.message();
        }
    };
    const auto onPlain = [](sqlite3 *handle) {
        return [handle]() -> QString {
            if (sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
                return QString::fromUtf8(sqlite3_errmsg(handle));
            sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
            return {};
        };
    };

    std::printf("the waiting thread's CPU time and context switches per second waited for another connection's write lock\n");
    for (int hold : holds) {
        QList<Wait> ours, eager, theirs;
        for (int r = 0; r < runs; ++r) {
            ours << measure(file, hold, program);
            eager << measure(file, hold, onPlain(polling));
            theirs << measure(file, hold, onPlain(plain));
        }
        print("program", hold, ours);
        print("every 1 ms", hold, eager);
        print("sqlite timeout", hold, theirs);
    }
    // Past the busy timeout: the program gives up after 5 s with its message.
    print("program", 6000, {measure(file, 6000, program)});
    sqlite3_close(plain);
    sqlite3_close(polling);
    return 0;
}
