/*
 * Gives each test a database of its own, on SQLite or PostgreSQL, and drops it afterwards.
 * DbTest::SetUp() creates the TestDatabase, then runs attach() and prepare(); TearDown() inspects
 * the SQLite file's locks while the connection is still open, then destroys it. On PostgreSQL a
 * short-lived administrative connection creates and drops the databases the tests connect to.
 */
#include "dbtest.h"
#include "livelocks.h"

#include "platform/db/schema.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

QString schemaFingerprint()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    // A resource that cannot be opened adds nothing to the hash; a changed byte in the others
    // gives a new template name, and so a fresh build.
    for (const char *path : {":/database/schema.sql", ":/database/pg_compat.sql", ":/database/area_codes.txt",
                             ":/database/phone_codes.txt"}) {
        QFile f(QString::fromLatin1(path));
        if (f.open(QIODevice::ReadOnly))
            h.addData(f.readAll());
    }
    return QString::fromLatin1(h.result().toHex().left(12));
}

// A template database holding the shipped schema and reference rows, built once per
// version of them and cloned for every test; an advisory lock keeps parallel test
// processes from building it twice.
QString pgTemplate(Db &admin)
{
    const QString name = u"korvan_tpl_"_s + schemaFingerprint();
    // The lock belongs to the session, not to a transaction, and the caller goes on using this
    // connection, so the normal and the throwing path both release it.
    admin.execRaw(u"select pg_advisory_lock(4711)"_s);
    try {
        if (!admin.scalar(u"select 1 from pg_database where datname=?"_s, {name}).isValid()) {
            admin.execRaw(u"create database "_s + name);
            try {
                PgParams p = TestDatabase::pgAdmin();
                p.database = name;
                // db closes at the end of this block, on failure too, before the drop below or a
                // later clone: PostgreSQL refuses both while a session is connected to the
                // template.
                auto db = Db::openPostgres(p);
                createDatabase(*db);
            } catch (...) {
                // A half-built template would pass the existence check in the next run, so it must
                // go.
                admin.execRaw(u"drop database if exists "_s + name);
                throw;
            }
        }
    } catch (...) {
        admin.execRaw(u"select pg_advisory_unlock(4711)"_s);
        throw;
    }
    admin.execRaw(u"select pg_advisory_unlock(4711)"_s);
    return name;
}

} // namespace

bool TestDatabase::pgConfigured()
{
    return !qEnvironmentVariableIsEmpty("KORVAN_TEST_PG");
}

PgParams TestDatabase::pgAdmin()
{
    return PgParams::fromConnInfo(qEnvironmentVariable("KORVAN_TEST_PG"));
}

TestDatabase::TestDatabase(Engine engine, bool withSchema)
    : m_engine(engine)
{
    if (engine == Engine::Sqlite) {
        m_file = m_dir.filePath(u"database.db"_s);
        m_db = Db::openSqlite(m_file, true);
        if (withSchema)
            createDatabase(*m_db);
        return;
    }
    // m_db stays null, which available() reports, and the empty database name keeps the destructor
    // from dropping anything.
    if (!pgConfigured())
        return;
    auto admin = Db::openPostgres(pgAdmin());
    m_pg = pgAdmin();
    // Id128 gives hex digits without braces or dashes, so the name, 3 + 20 = 23 characters, needs
    // no quoting in the SQL.
    m_pg.database = u"kt_"_s + QUuid::createUuid().toString(QUuid::Id128).left(20);
    if (withSchema) {
        // Copying the template's files is several times faster than the
        // block-by-block copy servers from 15 on make by default.
        const bool fileCopy = admin->scalar(u"select current_setting('server_version_num')::int >= 150000"_s).toBool();
        admin->execRaw(u"create database %1 template %2%3"_s.arg(m_pg.database, pgTemplate(*admin),
                                                                  fileCopy ? u" strategy file_copy"_s : QString()));
    } else
        admin->execRaw(u"create database "_s + m_pg.database);
    m_db = Db::openPostgres(m_pg);
}

TestDatabase::~TestDatabase()
{
    m_db.reset();
    if (m_engine == Engine::Postgres && !m_pg.database.isEmpty()) {
        try {
            auto admin = Db::openPostgres(pgAdmin());
            admin->execRaw(u"drop database if exists %1 with (force)"_s.arg(m_pg.database));
        } catch (const std::exception &) {
            // A database left behind on the throw-away test server does no harm.
        }
    }
}

void TestDatabase::reopen()
{
    m_db.reset();
    m_db = connectAgain();
}

std::unique_ptr<Db> TestDatabase::connectAgain() const
{
    return m_engine == Engine::Sqlite ? Db::openSqlite(m_file) : Db::openPostgres(m_pg);
}

void DbTest::SetUp()
{
    // The skip returns with m_test null, and TearDown() still runs, hence its null check.
    if (GetParam() == Engine::Postgres && !TestDatabase::pgConfigured())
        GTEST_SKIP() << "PostgreSQL test server not configured (KORVAN_TEST_PG)";
    m_test = std::make_unique<TestDatabase>(GetParam(), withSchema());
    attach();
    // A failed ASSERT in attach() leaves only attach() itself, so the failure is asked for here.
    if (!HasFatalFailure())
        prepare();
}

void DbTest::TearDown()
{
    // Whatever the case did, the program's connection still holds the local
    // file's locks: nothing in the process opened and closed the live file.
    if (m_test && m_test->available() && GetParam() == Engine::Sqlite) {
        EXPECT_EQ(liveLockProblem(m_test->sqliteFile()), QString());
    }
    m_test.reset();
}

std::string engineName(const ::testing::TestParamInfo<Engine> &info)
{
    return info.param == Engine::Sqlite ? "sqlite" : "postgres";
}

void waitForLockWaiter(Db &db)
{
    if (db.engine() == Engine::Sqlite) {
        QThread::msleep(300);
        return;
    }
    const QDeadlineTimer deadline(10000);
    // pg_locks spans the whole server; the join by pid keeps waiters in other tests' databases
    // out. At the deadline the loop ends without reporting a failure.
    while (!deadline.hasExpired()
           && db.scalar(u"select count(*) from pg_locks l join pg_stat_activity a on a.pid=l.pid "
                        "where not l.granted and a.datname=current_database()"_s)
                      .toInt()
               == 0)
        QThread::msleep(5);
}
