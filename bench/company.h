#pragma once

#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

class QElapsedTimer;
class QSqlDatabase;
class QSqlQuery;

// A throw-away database holding the shipped schema: a SQLite file in a
// temporary folder, or a fresh database on the PostgreSQL server that
// KORVAN_TEST_PG names ("host=... port=... user=... password=... dbname=..."),
// created from its admin connection and dropped again by the destructor.
class BenchDatabase {
public:
    static bool pgConfigured();

    explicit BenchDatabase(Engine engine);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    Engine engine() const { return m_engine; }
    Db &db() { return *m_db; }
    // The SQLite file; empty on PostgreSQL.
    const QString &file() const { return m_file; }
    // A plain Qt connection to the same database under `connectionName`,
    // without any layer of ours; the caller removes it.
    QSqlDatabase openBare(const QString &connectionName) const;
    // A second program connection to the same database, as another start
    // of the program would open it.
    std::unique_ptr<Db> openAgain() const;
    // The plain Qt connection the bare side runs on, held until the database
    // goes, as the program holds its own connection across everything it
    // runs: on the local file one of its own (openBare), opened at the first
    // call; on the server the session of the program's connection, so that
    // one backend process serves both sides: db()'s, or while runBareIn
    // names one, that connection's.
    QSqlDatabase &heldBare();
    // On the server the bare side runs in the session of `program` (the
    // connection the program's windows are measured on), or of db() again
    // for nullptr; nothing on the local file. See BareInSession.
    void runBareIn(const Db *program);

private:
    Engine m_engine;
    QTemporaryDir m_dir;
    QString m_file;
    PgParams m_pg;
    std::unique_ptr<Db> m_db;
    QString m_bareName;
    std::unique_ptr<QSqlDatabase> m_bare;
    const Db *m_bareSession = nullptr;
};

// While it lives, the bare side of `bench` runs in the session of `program`
// on the server (BenchDatabase::runBareIn): a benchmark whose windows work on
// a connection of their own holds one beside that connection, made after it
// and gone before it.
class BareInSession {
public:
    BareInSession(BenchDatabase &bench, const Db &program)
        : m_bench(bench)
    {
        bench.runBareIn(&program);
    }
    ~BareInSession() { m_bench.runBareIn(nullptr); }
    BareInSession(const BareInSession &) = delete;
    BareInSession &operator=(const BareInSession &) = delete;

private:
    BenchDatabase &m_bench;
};

// Adds `rows` employees of [人事档案] with their usual columns filled, spread
// over four departments of 总公司, in one transaction. Their [职务] is 职员, or
// with `positions` > 0 one of that many values, 职务0 ... (employee i's is
// 职务<i % positions>, which makes it 职务<年龄-20> for 40).
void fillCompany(Db &db, int rows, int positions = 0);

// Inserts `rows` tuples of `columns` into `table` through multi-row INSERTs
// in one transaction; `values` appends the values of row `i`.
void insertRows(Db &db, const QString &table, const QStringList &columns, int rows,
                const std::function<void(int i, QVariantList &binds)> &values);

// Writes a new SQLite database of `rows` employees (see fillCompany).
void createCompany(const QString &file, int rows);

// The company of fillCompany on any engine (a BenchDatabase's SQLite file or
// PostgreSQL database), each employee with one row in each of `linkedTables`
// ([员工编号], [员工姓名], [所属部门]), all in one transaction per table.
void createCompany(Db &db, int rows, const QStringList &linkedTables = {}, int positions = 0);

// The number fillCompany gives employee `i` (0-based): six digits from 000001.
QString companyNumber(int i);

// The department tree of the paths fillCompany spreads the employees over:
// 销售部, 生产部 with 一车间 and 二车间, 财务部, under the root, each with its
// 编制人数 ([分类号]) from `headcounts` in that order when given.
void addCompanyDepartments(Db &db, const QStringList &headcounts = {});

// A salary sheet of a month per row: a scratch table outside the schema with
// an auto-numbered key [sid], [员工编号], [员工姓名], [所属部门], [所属月份]
// ('yyyy-mm') and kSalaryItems numeric items [工资1].. (the first half double
// precision, the second half real), part of them Null or 0 as on a real sheet.
inline const QString kSalaryTable = QStringLiteral("工资表bench");
inline constexpr int kSalaryItems = 80;

// Creates the salary sheet and fills `employees` x `months` rows (months from
// 2020-01 on) in one transaction.
void createSalarySheet(Db &db, int employees, int months);

// The baseline of the benchmarks: every row of `sql` (plain SQL of the engine)
// fetched with a forward-only QSqlQuery into memory, with no layer of ours.
// With `binds`, the statement is prepared and the values bound in order.
QList<QVariantList> bareFetch(QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// bareFetch of every [人事档案] row in 编号 order.
QList<QVariantList> bareFetchArchive(QSqlDatabase &db);

// Bytes the table's own rows take in the SQLite file (its b-tree, without
// indexes): from the dbstat table when SQLite has it, otherwise the pages of
// a fresh file holding a copy of only that table.
qint64 sqliteTableBytes(const QString &file, const QString &table);

// Milliseconds since `t` was started.
double msSince(const QElapsedTimer &t);
// Throws the query's error when `ok` is false.
void checkBare(bool ok, const QSqlQuery &q);
// Runs `work` on the plain Qt connection `bench` holds across runs
// (heldBare), as the program holds its one connection, and returns what
// `work` returns (its time).
double onHeldBareConnection(BenchDatabase &bench, const std::function<double(QSqlDatabase &)> &work);
// The time of `statements` run in turn in one transaction on `conn`.
double timedBareTransaction(QSqlDatabase &conn, const QStringList &statements);
// The same on the plain connection `bench` holds across runs.
double timedHeldBareTransaction(BenchDatabase &bench, const QStringList &statements);
// The time of bareFetch of each statement in turn on the held bare
// connection; throws when they list no row at all, or other than
// `expectedRows` rows in all.
double timedHeldBareFetch(BenchDatabase &bench, const QStringList &sqls, qsizetype expectedRows = -1,
                          const QVariantList &binds = {});

// The CPU time the work of a run takes, in milliseconds: this process's
// (every thread) and, on the server, that of the backends serving the
// connections watched (the server runs on this machine; /proc/<pid>/schedstat
// counts each process's time on a CPU in nanoseconds). On a machine shared
// with other work the CPU time varies far less than the wall time.
class CpuClock {
public:
    // Counts backend `pid` once, however often it is named.
    void watchBackend(qint64 pid);
    // Watches the backend of `db` and of `conn` on the server; nothing on the local file.
    void watchConnections(Db &db, QSqlDatabase &conn);
    double nowMs() const;

private:
    std::vector<qint64> m_backends;
};

// The median of `v` (not empty).
double medianOf(std::vector<double> v);

// The best times of a benchmark's two sides over its runs, in milliseconds.
struct BestTimes {
    double ours = 1e300;
    double bare = 1e300;
    double ratio() const { return ours / bare; }
};

// Runs `bare` and then `ours`, in turns, `runs` times on the same data and
// keeps the best time of each. Each side is given the run (0-based), does
// its own untimed preparation, returns the milliseconds of its timed part
// and throws when its result is wrong.
BestTimes bestInTurns(int runs, const std::function<double(int run)> &bare, const std::function<double(int run)> &ours);

// How a result line shows the times: the bare side's label, the width of
// each time and what follows the ratio.
struct ResultLine {
    const char *bareLabel = "bare";
    int width = 8;
    const char *after = "";
};

// Prints "<engine> <what> ours <ms> ms  <bare label> <ms> ms  ratio <r><after>"
// on one line, the engine's name left-aligned in 8 columns and the times
// with one decimal, and flushes stdout.
void printResult(Engine engine, const QString &what, const BestTimes &best, const ResultLine &line = {});

// The whole number after `--name` on the command line, or `fallback`.
int intOption(int argc, char **argv, const char *name, int fallback);
// Runs `measure` on SQLite and, when KORVAN_TEST_PG names a server, on
// PostgreSQL; an error is printed and gives exit code 1.
int measureOnBothEngines(const std::function<void(Engine)> &measure);
// measureOnBothEngines for a benchmark that opens windows: under a
// QApplication on Qt's offscreen platform unless QT_QPA_PLATFORM names another.
int measureWindowsOnBothEngines(int argc, char **argv, const std::function<void(Engine)> &measure);
