/*
 * Builds the throwaway databases that the benchmarks measure on, fills them with generated rows,
 * and times plain Qt statements against the program's own database layer. A BenchDatabase owns one
 * database for one engine and hands out both sides: the program's Db and a bare Qt connection kept
 * open between runs. The fill functions derive each value from the row number, so repeated runs
 * and both engines get the same data. The runners at the end choose the engines, turn exceptions
 * into an exit code and print the best times. A bare handle must go before the Db whose session it
 * borrows.
 */
#include "company.h"
#include "delayrelay.h"

#include "platform/db/schema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The most values one multi-row INSERT binds: below SQLite's limit of host
// parameters, and few enough statements to fill a table at COPY-like speed.
constexpr int kBindsPerStatement = 1000;

PgParams pgAdmin()
{
    return PgParams::fromConnInfo(qEnvironmentVariable("KORVAN_TEST_PG"));
}

// The server as the benchmark's connections reach it: through a relay that
// delays every packet when KORVAN_BENCH_DELAY_MS asks for it, else directly.
// The admin connection that creates and drops databases goes directly.
PgParams benchServer(const QString &database)
{
    PgParams p = pgAdmin();
    p.database = database;
    if (benchDelay().count() == 0)
        return p;
    // Built on the first call that needs a delay and kept until the process ends. The database
    // name is no part of the relay, so databases created later go through the same one.
    static DelayRelay relay(p.host, p.port, benchDelay());
    p.host = u"127.0.0.1"_s;
    p.port = relay.port();
    return p;
}

} // namespace

void insertRows(Db &db, const QString &table, const QStringList &columns, int rows,
                const std::function<void(int, QVariantList &)> &values)
{
    // Whole rows per statement: 13 columns give 1000 / 13 = 76 rows and 988 binds. The max keeps a
    // table of more than 1000 columns going at one row per statement. The column list must not be
    // empty, as its size is the divisor.
    const int perStatement = std::max(1, kBindsPerStatement / static_cast<int>(columns.size()));
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << u"?"_s;
    const QString tuple = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    // The brackets around %2 close what the join leaves open: columns a and b become [a],[b].
    const QString head = u"insert into [%1] ([%2]) values "_s.arg(table, columns.join(u"],["_s));
    // One transaction spans all the statements, so a fill pays for one commit and not for one per
    // statement. If the callback or a statement throws, the commit below is not reached.
    Transaction tx(db);
    for (int start = 0; start < rows; start += perStatement) {
        const int end = std::min(rows, start + perStatement);
        QStringList tuples;
        QVariantList binds;
        binds.reserve(static_cast<qsizetype>(end - start) * columns.size());
        for (int i = start; i < end; ++i) {
            tuples << tuple;
            // The callback must append exactly one value per column, in the order of `columns`,
            // because the binds of all rows of a statement lie in one flat list and one value too
            // few would shift every later row.
            values(i, binds);
        }
        db.exec(head + tuples.join(QLatin1Char(',')), binds);
    }
    tx.commit();
}

bool BenchDatabase::pgConfigured()
{
    return !qEnvironmentVariableIsEmpty("KORVAN_TEST_PG");
}

BenchDatabase::BenchDatabase(Engine engine)
    : m_engine(engine)
{
    if (engine == Engine::Sqlite) {
        m_file = m_dir.filePath(u"bench.db"_s);
        m_db = Db::openSqlite(m_file, true);
        createDatabase(*m_db);
        return;
    }
    if (!pgConfigured())
        throw std::runtime_error("KORVAN_TEST_PG names no PostgreSQL server");
    auto admin = Db::openPostgres(pgAdmin());
    // 20 hexadecimal digits of a fresh UUID keep concurrent or abandoned runs apart. The name has
    // only lower-case letters, digits and an underscore, so it can stand unquoted in the
    // statements that create and drop the database.
    m_pg = benchServer(u"kb_"_s + QUuid::createUuid().toString(QUuid::Id128).left(20));
    admin->execRaw(u"create database "_s + m_pg.database);
    // A constructor that throws gets no destructor call, so the new database has to be dropped
    // here. The program's connection is closed first, and `force` ends any session the server
    // still counts on it.
    try {
        m_db = Db::openPostgres(m_pg);
        createDatabase(*m_db);
    } catch (...) {
        m_db.reset();
        admin->execRaw(u"drop database if exists %1 with (force)"_s.arg(m_pg.database));
        throw;
    }
}

BenchDatabase::~BenchDatabase()
{
    // Only the SQLite side sets m_bareName, for a connection this object registered itself. Qt
    // wants no handle left on a connection when it is removed, hence close, reset, then
    // removeDatabase.
    if (m_bare && !m_bareName.isEmpty()) {
        m_bare->close();
        m_bare.reset();
        QSqlDatabase::removeDatabase(m_bareName);
    }
    // On PostgreSQL this is a borrowed handle on a Db's connection. It is let go before the Db
    // that owns the connection, and the connection itself is neither closed nor removed here.
    m_bare.reset();
    m_db.reset();
    if (m_engine != Engine::Postgres || m_pg.database.isEmpty())
        return;
    try {
        auto admin = Db::openPostgres(pgAdmin());
        admin->execRaw(u"drop database if exists %1 with (force)"_s.arg(m_pg.database));
    } catch (const std::exception &) {
        // A database left behind on the benchmark server does no harm.
    }
}

std::unique_ptr<Db> BenchDatabase::openAgain() const
{
    return m_engine == Engine::Sqlite ? Db::openSqlite(m_file) : Db::openPostgres(m_pg);
}

// The reference holds only until runBareIn() or a change of session replaces the handle, so
// callers should fetch it anew for each piece of work. On PostgreSQL both sides share transaction
// state and session settings, so a bare transaction must not be started while the program has one
// open.
QSqlDatabase &BenchDatabase::heldBare()
{
    if (m_engine == Engine::Postgres) {
        // On the server the bare statements run in the session of the
        // program's connection: one backend process serves both sides. Two
        // backends of the same server, pinned to the same processor, were
        // measured up to 1.6 times apart in speed for their whole life; the
        // ratio would measure which backend each side drew.
        const QString &session = (m_bareSession ? m_bareSession : m_db.get())->qtConnectionName();
        // The handle is looked up again only when the session's name has changed. The `false`
        // keeps Qt from opening the connection as a side effect of the lookup.
        if (!m_bare || m_bare->connectionName() != session)
            m_bare = std::make_unique<QSqlDatabase>(QSqlDatabase::database(session, false));
    } else if (!m_bare) {
        // A name of its own: a benchmark may hold several databases at once.
        m_bareName = u"held bare "_s + QUuid::createUuid().toString(QUuid::Id128);
        m_bare = std::make_unique<QSqlDatabase>(openBare(m_bareName));
    }
    return *m_bare;
}

// Chooses whose session heldBare() borrows on PostgreSQL; null goes back to this object's own Db.
// The Db passed in is not owned and must outlive the bare work done in its session. SQLite has a
// separate bare connection, so there the call changes nothing.
void BenchDatabase::runBareIn(const Db *program)
{
    if (m_engine != Engine::Postgres)
        return;
    // The handle on the session left goes: its Db may close it now.
    m_bare.reset();
    m_bareSession = program;
}

// Registers a new connection under the given name, which must not be in use, since Qt replaces a
// connection added under an existing name. The caller removes it after its last handle is gone. On
// PostgreSQL it takes the same address as the program, so a configured delay applies to it as
// well.
QSqlDatabase BenchDatabase::openBare(const QString &connectionName) const
{
    QSqlDatabase db;
    if (m_engine == Engine::Sqlite) {
        db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connectionName);
        db.setDatabaseName(m_file);
    } else {
        db = QSqlDatabase::addDatabase(u"QPSQL"_s, connectionName);
        db.setHostName(m_pg.host);
        db.setPort(m_pg.port);
        db.setUserName(m_pg.user);
        db.setPassword(m_pg.password);
        db.setDatabaseName(m_pg.database);
    }
    if (!db.open())
        throw std::runtime_error(db.lastError().text().toStdString());
    // The bare side runs with the session the program sets up for itself
    // (no compilation of costly statements before they run).
    if (m_engine == Engine::Postgres) {
        QSqlQuery session(db);
        if (!session.exec(u"SET jit TO off"_s))
            throw std::runtime_error(session.lastError().text().toStdString());
    }
    return db;
}

void fillCompany(Db &db, int rows, int positions)
{
    const QStringList deps = {u"总公司\\销售部"_s, u"总公司\\生产部\\一车间"_s,
                              u"总公司\\生产部\\二车间"_s, u"总公司\\财务部"_s};
    const QStringList names = {u"张"_s, u"王"_s, u"李"_s, u"赵"_s,
                               u"刘"_s, u"陈"_s};
    const QStringList columns = {u"编号"_s,   u"姓名"_s,     u"身份证号"_s,
                                 u"性别"_s,   u"年龄"_s,     u"出生日期"_s,
                                 u"所属部门"_s, u"职务"_s,     u"第一学历"_s,
                                 u"基本工资"_s, u"在职类别"_s, u"录入日期"_s,
                                 u"拼音"_s};
    // Everything follows from i: row 41 gets age 21 and birth date 1961-06-14. Days stop at 28, so
    // each date exists in its month. ID numbers repeat after 10,000 employees. Sex and department
    // both depend on i in step (odd rows are 男 and fall only in the second and fourth department),
    // so a filter on both does not select independently.
    insertRows(db, u"人事档案"_s, columns, rows, [&](int i, QVariantList &binds) {
        binds << companyNumber(i) << names.at(i % names.size()) + QString::number(i)
              << u"11010119800101%1"_s.arg(i % 10000, 4, 10, QLatin1Char('0'))
              << (i % 2 ? u"男"_s : u"女"_s) << 20 + i % 40
              << u"%1-%2-%3"_s.arg(1960 + i % 40).arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0'))
              << deps.at(i % deps.size()) << (positions > 0 ? u"职务%1"_s.arg(i % positions) : u"职员"_s) << u"本科"_s << 3000.0 + (i % 500) * 10.5
              << u"在职"_s << u"2020-01-01"_s << u"ZS"_s;
    });
}

void createCompany(const QString &file, int rows)
{
    auto db = Db::openSqlite(file, true);
    createDatabase(*db);
    fillCompany(*db, rows);
}

// Numbers start at 1 and are padded to six digits: 0 gives 000001. Text order therefore equals
// numeric order up to 999,999 employees; beyond that the number grows to seven digits and sorts
// differently.
QString companyNumber(int i)
{
    return u"%1"_s.arg(i + 1, 6, 10, QLatin1Char('0'));
}

// The linked rows are made from the employees read back from the database, so number, name and
// department agree with the archive. Each linked table gets one row per employee, in a transaction
// of its own.
void createCompany(Db &db, int rows, const QStringList &linkedTables, int positions)
{
    fillCompany(db, rows, positions);
    const QStringList columns = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s};
    const Rows employees = db.query(u"select [编号],[姓名],[所属部门] from [人事档案] order by [编号]"_s);
    for (const QString &table : linkedTables) {
        insertRows(db, table, columns, static_cast<int>(employees.size()),
                   [&](int i, QVariantList &binds) { binds << employees.data.at(i).at(0) << employees.data.at(i).at(1) << employees.data.at(i).at(2); });
    }
}

void createSalarySheet(Db &db, int employees, int months)
{
    const bool pg = db.engine() == Engine::Postgres;
    QStringList defs = {pg ? u"\"sid\" integer generated by default as identity primary key"_s
                           : u"\"sid\" integer primary key autoincrement"_s,
                        u"\"员工编号\" varchar(20)"_s, u"\"员工姓名\" varchar(50)"_s,
                        u"\"所属部门\" varchar(255)"_s, u"\"所属月份\" varchar(7)"_s};
    QStringList columns = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s,
                           u"所属月份"_s};
    for (int k = 1; k <= kSalaryItems; ++k) {
        const QString name = u"工资%1"_s.arg(k);
        // The first half of the items are double columns and the second half single precision, so
        // a sheet exercises both widths.
        defs << u"\"%1\" %2"_s.arg(name, k <= kSalaryItems / 2 ? u"double precision"_s : u"real"_s);
        columns << name;
    }
    db.execRaw(u"create table \"%1\" (%2)"_s.arg(kSalaryTable, defs.join(u", "_s)));

    const QStringList deps = {u"总公司\\销售部"_s, u"总公司\\生产部\\一车间"_s,
                              u"总公司\\生产部\\二车间"_s, u"总公司\\财务部"_s,
                              u"总公司\\行政部"_s};
    const QStringList names = {u"张"_s, u"王"_s, u"李"_s, u"赵"_s,
                               u"刘"_s, u"陈"_s, u"杨"_s};
    // Month by month, every employee once a month, as a sheet is calculated.
    insertRows(db, kSalaryTable, columns, employees * months, [&](int i, QVariantList &binds) {
        // With 100 employees, row 250 is month 2 and employee 50, stored as 2020-03 and 000051.
        // Month 14 rolls over to 2021-03. With no employees there are no rows, so the division is
        // never reached.
        const int m = i / employees;
        const int e = i % employees;
        binds << u"%1"_s.arg(e + 1, 6, 10, QLatin1Char('0')) << names.at(e % names.size()) + QString::number(e)
              << deps.at(e % deps.size())
              << u"%1-%2"_s.arg(2020 + m / 12).arg(1 + m % 12, 2, 10, QLatin1Char('0'));
        for (int k = 1; k <= kSalaryItems; ++k) {
            if (k <= 10) {
                // Base pay and fixed allowances: always set, in cents.
                binds << 2000.0 + (e * 37 + k * 113) % 3000 + ((e + k) % 100) / 100.0;
            } else if (k <= kSalaryItems / 2) {
                // Allowances and deductions most employees have.
                binds << ((e + k + m) % 3 == 0 ? QVariant() : QVariant(((e * k + m * 7) % 50000) / 100.0));
            } else {
                // Occasional items: a quarter Null, a fifth 0.
                const int pick = (e * 7 + k + m) % 20;
                // Of the 20 possible picks, 0 to 4 give Null, 5 to 8 give 0 and the other 11 a
                // value. Since 7 and 20 share no factor, any 20 consecutive employees meet each
                // pick once. The values are multiples of 0.25 up to 999.75, which a float holds
                // exactly.
                if (pick < 5)
                    binds << QVariant();
                else if (pick < 9)
                    binds << QVariant(0.0f);
                else
                    binds << QVariant(static_cast<float>(((e + k * m) % 4000) / 4.0));
            }
        }
    });
}

// Reads the whole result into memory, one QVariant per field, so its time includes fetching and
// converting and not just execution. A failed prepare or exec throws with the driver's text.
QList<QVariantList> bareFetch(QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(db);
    // Must be set before the statement runs. It spares Qt from caching rows that are read only
    // once.
    q.setForwardOnly(true);
    bool ok = false;
    // Without values the text is sent directly, with no separate prepare step to pay for.
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        for (const QVariant &v : binds)
            q.addBindValue(v);
        ok = ok && q.exec();
    }
    if (!ok)
        throw std::runtime_error(q.lastError().text().toStdString());
    const int n = q.record().count();
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(q.value(i));
        rows.append(std::move(row));
    }
    return rows;
}

QList<QVariantList> bareFetchArchive(QSqlDatabase &db)
{
    return bareFetch(db, u"select * from \"人事档案\" order by \"编号\""_s);
}

// Size of one table's pages in bytes. It asks SQLite's dbstat table first, which exists only in
// builds compiled with it, and otherwise measures a copy of the table. The inner block ends the
// life of the queries and the handle before removeDatabase(), which needs the connection unused.
qint64 sqliteTableBytes(const QString &file, const QString &table)
{
    const QString name = u"table-size"_s;
    qint64 bytes = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        q.prepare(u"select sum(pgsize) from dbstat where name=?"_s);
        q.addBindValue(table);
        if (q.exec() && q.next()) {
            bytes = q.value(0).toLongLong();
        } else {
            // No dbstat: copy the table alone into a fresh file and count the
            // pages its rows added there.
            q.prepare(u"select sql from sqlite_master where type='table' and name=?"_s);
            q.addBindValue(table);
            q.exec();
            q.next();
            const QString create = q.value(0).toString();
            const QString copy = file + u".table-size"_s;
            // A copy left by an interrupted run would already contain the table and spoil the page
            // count.
            QFile::remove(copy);
            QSqlDatabase c = QSqlDatabase::addDatabase(u"QSQLITE"_s, name + u"-copy"_s);
            c.setDatabaseName(copy);
            c.open();
            {
                // The block destroys the query before its connection is closed and removed below.
                QSqlQuery cq(c);
                cq.exec(create);
                auto pages = [&cq] {
                    cq.exec(u"pragma page_count"_s);
                    cq.next();
                    return cq.value(0).toLongLong();
                };
                const qint64 before = pages();
                cq.prepare(u"attach database ? as src"_s);
                cq.addBindValue(file);
                cq.exec();
                cq.exec(u"insert into main.\"%1\" select * from src.\"%1\""_s.arg(table));
                const qint64 after = pages();
                cq.exec(u"pragma page_size"_s);
                cq.next();
                // The empty table's root page is already in `before`, so one page is added back.
                // With 2 pages before, 10 after and pages of 4096 bytes, the table takes 9 pages,
                // or 36,864 bytes.
                bytes = (after - before + 1) * cq.value(0).toLongLong();
                cq.exec(u"detach database src"_s);
            }
            c.close();
            // `c` is still in scope, so it is emptied by assignment; otherwise it would count as a
            // handle in use when the connection is removed.
            c = QSqlDatabase();
            QSqlDatabase::removeDatabase(name + u"-copy"_s);
            QFile::remove(copy);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return bytes;
}

double msSince(const QElapsedTimer &t)
{
    // Taken from nanoseconds because elapsed() gives whole milliseconds, too coarse for short
    // statements.
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

void checkBare(bool ok, const QSqlQuery &q)
{
    if (!ok)
        throw std::runtime_error(q.lastError().text().toStdString());
}

namespace {

// The time of bareFetch of each statement in turn on `db`; throws when they
// list no row at all, or other than `expectedRows` rows in all.
double timedFetch(QSqlDatabase &db, const QStringList &sqls, qsizetype expectedRows, const QVariantList &binds)
{
    QElapsedTimer t;
    t.start();
    qsizetype rows = 0;
    for (const QString &sql : sqls)
        rows += bareFetch(db, sql, binds).size();
    // The clock is read before the row count is checked. The check keeps a bare statement that
    // selects something else from passing as a fast result.
    const double ms = msSince(t);
    if (rows == 0 || (expectedRows >= 0 && rows != expectedRows))
        throw std::runtime_error("the bare statements list other rows than the program");
    return ms;
}

} // namespace

double onHeldBareConnection(BenchDatabase &bench, const std::function<double(QSqlDatabase &)> &work)
{
    return work(bench.heldBare());
}

// Beginning and committing are inside the measured time, as the commit is often a large part of a
// small write. Only the query object is made before the clock starts.
double timedBareTransaction(QSqlDatabase &conn, const QStringList &statements)
{
    QSqlQuery q(conn);
    QElapsedTimer t;
    t.start();
    conn.transaction();
    for (const QString &sql : statements)
        checkBare(q.exec(sql), q);
    conn.commit();
    return msSince(t);
}

double timedHeldBareTransaction(BenchDatabase &bench, const QStringList &statements)
{
    return timedBareTransaction(bench.heldBare(), statements);
}

double timedHeldBareFetch(BenchDatabase &bench, const QStringList &sqls, qsizetype expectedRows, const QVariantList &binds)
{
    return timedFetch(bench.heldBare(), sqls, expectedRows, binds);
}

void CpuClock::watchBackend(qint64 pid)
{
    // The program and the held bare handle may share one backend. Listing its pid twice would
    // count its CPU time twice.
    if (std::find(m_backends.begin(), m_backends.end(), pid) == m_backends.end())
        m_backends.push_back(pid);
}

void CpuClock::watchConnections(Db &db, QSqlDatabase &conn)
{
    // SQLite runs inside this process, so the process clock already covers its work.
    if (db.engine() != Engine::Postgres)
        return;
    watchBackend(db.scalar(u"select pg_backend_pid()"_s).toLongLong());
    QSqlQuery q(conn);
    checkBare(q.exec(u"select pg_backend_pid()"_s) && q.next(), q);
    watchBackend(q.value(0).toLongLong());
}

// Sums the CPU time of all threads of this process and of the watched backends. The sum counts
// from the start of each process, so only the difference between two calls means anything.
double CpuClock::nowMs() const
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    double ms = double(ts.tv_sec) * 1000 + double(ts.tv_nsec) / 1e6;
    for (qint64 pid : m_backends) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
        long long ns = 0;
        // The first field of schedstat is the time spent on a processor, in nanoseconds. A file
        // that cannot be read, as with a server on another machine, adds nothing, and the result
        // then covers this process alone.
        if (stat >> ns)
            ms += double(ns) / 1e6;
    }
    return ms;
}

// Sorts its own copy, so the caller's order stays. It needs at least one value. An even count
// averages the middle two: 3, 1, 2, 10 gives 2.5.
double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

BestTimes bestInTurns(int runs, const std::function<double(int run)> &bare, const std::function<double(int run)> &ours)
{
    BestTimes best;
    // The sides alternate, so a slow spell of the machine hits both and not just one. Bare goes
    // first in each run, and callers may rely on that: the combined query benchmark compares its
    // rows with the count the bare side has just left.
    for (int run = 0; run < runs; ++run) {
        best.bare = std::min(best.bare, bare(run));
        best.ours = std::min(best.ours, ours(run));
    }
    return best;
}

void printResult(Engine engine, const QString &what, const BestTimes &best, const ResultLine &line)
{
    std::printf("%-8s %s ours %*.1f ms  %s %*.1f ms  ratio %.2f%s\n", engine == Engine::Sqlite ? "sqlite" : "postgres",
                what.toUtf8().constData(), line.width, best.ours, line.bareLabel, line.width, best.bare, best.ratio(), line.after);
    std::fflush(stdout);
}

// The first match wins, and a name standing last without a value is ignored. Text that is no
// number yields 0 and not the fallback, so callers that need at least 1 clamp the result
// themselves.
int intOption(int argc, char **argv, const char *name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--") + QLatin1String(name))
            return QString::fromLocal8Bit(argv[i + 1]).toInt();
    }
    return fallback;
}

int measureOnBothEngines(const std::function<void(Engine)> &measure)
{
    // KORVAN_BENCH_ENGINE=sqlite|postgres measures one engine only (for a profiler).
    const QString only = qEnvironmentVariable("KORVAN_BENCH_ENGINE");
    // An exception from SQLite also skips PostgreSQL, because both share this block. Without a
    // configured server the PostgreSQL part is left out silently and the result is still 0.
    try {
        if (only != QLatin1String("postgres"))
            measure(Engine::Sqlite);
        if (only != QLatin1String("sqlite") && BenchDatabase::pgConfigured()) {
            if (benchDelay().count() > 0)
                std::printf("postgres through a relay that holds every packet %.3f ms each way\n",
                            double(benchDelay().count()) / 1000);
            measure(Engine::Postgres);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

int measureWindowsOnBothEngines(int argc, char **argv, const std::function<void(Engine)> &measure)
{
    // Has to happen before QApplication is constructed, since that is when Qt loads its platform
    // plugin. A platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return measureOnBothEngines(measure);
}

// Headcounts are handed out in the order of the add() calls below: 销售部, 生产部, 一车间, 二车间, 财务部. A
// shorter list leaves the rest Null, so two entries fill only 销售部 and 生产部. Reordering the calls
// would move the figures to other departments. The table must already hold the root, the row whose
// 父号 is 0.
void addCompanyDepartments(Db &db, const QStringList &headcounts)
{
    const int root = db.scalar(u"select [ID] from [部门设置] where [父号]=0"_s).toInt();
    int next = 0;
    const auto add = [&](int parent, const QString &name, int order) {
        const QVariant headcount = next < headcounts.size() ? QVariant(headcounts.at(next)) : QVariant();
        ++next;
        return int(db.insertReturningKey(
            u"insert into [部门设置] ([父号],[分类名称],[顺序号],[分类号]) values (?,?,?,?)"_s,
            {parent, name, order, headcount}, u"ID"_s));
    };
    add(root, u"销售部"_s, 1);
    // The key of this row is kept because the two workshops are inserted as its children.
    const int production = add(root, u"生产部"_s, 2);
    add(production, u"一车间"_s, 1);
    add(production, u"二车间"_s, 2);
    add(root, u"财务部"_s, 3);
}
