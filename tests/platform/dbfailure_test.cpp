// The database layer when the other side fails: a server connection that is
// cut (reopened by the next statement; a transaction in flight fails whole)
// and a local file that another workstation holds (readers never block a
// writer; a writer's lock past the busy timeout is a clear error).
#include "support/dbtest.h"
#include "support/lockholder.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>
#include <thread>
#include <atomic>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// The server process behind `db`'s connection ends, as at a server restart
// or pg_terminate_backend by an administrator; returns once it is gone.
void terminateBackend(Db &db)
{
    const qint64 pid = db.scalar(u"select pg_backend_pid()"_s).toLongLong();
    auto admin = Db::openPostgres(TestDatabase::pgAdmin());
    ASSERT_TRUE(admin->scalar(u"select pg_terminate_backend(%1, 60000)"_s.arg(pid)).toBool());
}

int rows(Db &db, const QString &value)
{
    return db.scalar(u"select count(*) from scratch where v=?"_s, {value}).toInt();
}

class ServerConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestDatabase::pgConfigured())
            GTEST_SKIP() << "PostgreSQL test server not configured (KORVAN_TEST_PG)";
        m_test = std::make_unique<TestDatabase>(Engine::Postgres, false);
        db().execRaw(u"create table scratch (id serial primary key, v text)"_s);
    }
    Db &db() { return m_test->db(); }

    std::unique_ptr<TestDatabase> m_test;
};

TEST_F(ServerConnection, AConnectionThatIsFineIsKeptWithItsSession)
{
    // Session state (an advisory lock, a temporary table) lives as long as
    // the connection: statements on a sound connection never reopen it.
    const qint64 pid = db().scalar(u"select pg_backend_pid()"_s).toLongLong();
    db().execRaw(u"select pg_advisory_lock(4712)"_s);
    db().execRaw(u"create temporary table kept (v integer)"_s);
    for (int i = 0; i < 3; ++i)
        db().exec(u"insert into kept (v) values (?)"_s, {i});
    EXPECT_EQ(db().scalar(u"select count(*) from kept"_s).toInt(), 3);
    EXPECT_EQ(db().scalar(u"select pg_backend_pid()"_s).toLongLong(), pid);
    EXPECT_TRUE(db().scalar(u"select pg_advisory_unlock(4712)"_s).toBool());
}

// Two sessions that change the same rows in opposite orders meet in a
// deadlock; the server undoes one. That one's action runs again whole and
// succeeds; a conflict that outlasts the attempts reaches the operator in
// Chinese, nothing of it kept.
TEST_F(ServerConnection, ADeadlockIsRetriedWholeAndNeverShownRaw)
{
    db().execRaw(u"insert into scratch (v) values ('a'),('b')"_s);
    const PgParams params = m_test->pgParams();
    std::atomic<bool> otherHoldsB{false};
    std::atomic<bool> otherDone{false};
    // The other workstation: holds row 2, then wants row 1 while this one
    // waits for row 2.
    std::thread other([&] {
        auto second = Db::openPostgres(params);
        Transaction tx(*second);
        second->exec(u"update scratch set v=v||'2' where id=2"_s);
        otherHoldsB = true;
        waitForLockWaiter(*second);
        try {
            second->exec(u"update scratch set v=v||'2' where id=1"_s);
            tx.commit();
        } catch (const DbError &) {
        }
        otherDone = true;
    });
    while (!otherHoldsB)
        QThread::msleep(5);

    int attempts = 0;
    ASSERT_NO_THROW(retryConflicts(db(), [&] {
        ++attempts;
        Transaction tx(db());
        db().exec(u"update scratch set v=v||'1' where id=1"_s);
        db().exec(u"update scratch set v=v||'1' where id=2"_s);
        tx.commit();
    }));
    other.join();
    const QStringList values{db().scalar(u"select v from scratch where id=1"_s).toString(),
                             db().scalar(u"select v from scratch where id=2"_s).toString()};
    // Whichever the server undid ran again; each change is in once.
    EXPECT_GE(attempts, 1);
    EXPECT_TRUE(values == (QStringList{u"a21"_s, u"b21"_s})
                || values == (QStringList{u"a1"_s, u"b1"_s}))
        << values.join(QLatin1Char(',')).toStdString();

    // A conflict on every attempt: the operator reads why, in Chinese.
    int tries = 0;
    try {
        retryConflicts(db(), [&] {
            ++tries;
            Transaction tx(db());
            db().exec(u"update scratch set v='x' where id=1"_s);
            db().execRaw(u"do $$ begin raise exception using errcode = '40001', message = 'could not serialize access'; end $$"_s);
            tx.commit();
        });
        ADD_FAILURE() << "the conflict should propagate";
    } catch (const DbConflict &e) {
        EXPECT_EQ(tries, 3);
        EXPECT_TRUE(e.message().contains(u"没有保存任何内容"_s)) << e.what();
        EXPECT_FALSE(e.message().contains(u"serialize"_s)) << e.what();
        EXPECT_TRUE(e.detail().contains(u"could not serialize access"_s));
    }
    EXPECT_NE(db().scalar(u"select v from scratch where id=1"_s).toString(), u"x"_s);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(ServerConnection, TheNextStatementAfterALostConnectionReconnectsAndRuns)
{
    struct Case {
        const char *action;
        std::function<void(Db &)> run;
    };
    const QList<Case> cases = {
        {"a query", [](Db &d) { EXPECT_EQ(d.scalar(u"select count(*) from scratch"_s).toInt(), 0); }},
        {"an insert", [](Db &d) { EXPECT_EQ(d.exec(u"insert into scratch (v) values ('x')"_s), 1); }},
        {"a new key", [](Db &d) {
             EXPECT_GT(d.insertReturningKey(u"insert into scratch (v) values ('x')"_s, {}, u"id"_s), 0);
         }},
        {"a transaction", [](Db &d) {
             Transaction tx(d);
             d.exec(u"insert into scratch (v) values ('x')"_s);
             d.exec(u"insert into scratch (v) values ('y')"_s);
             tx.commit();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        db().exec(u"delete from scratch"_s);
        const qint64 before = db().scalar(u"select pg_backend_pid()"_s).toLongLong();
        terminateBackend(db());
        ASSERT_NO_THROW(c.run(db()));
        // A new server process, with the session settings of a first connection.
        EXPECT_NE(db().scalar(u"select pg_backend_pid()"_s).toLongLong(), before);
        EXPECT_EQ(db().scalar(u"show datestyle"_s).toString(), u"ISO, YMD"_s);
        EXPECT_EQ(db().scalar(u"show client_min_messages"_s).toString(), u"warning"_s);
        // Run once, never twice.
        EXPECT_LE(rows(db(), u"x"_s), 1);
        EXPECT_FALSE(db().inTransaction());
    }
}

// A server that cannot be reached (stopped, shutting down, starting up) is
// told as the action's failure: nothing saved, what to do, the driver's own
// first line last; never the driver's English whole. Once the server is
// back the next action reconnects.
TEST_F(ServerConnection, AServerThatCannotBeReachedIsToldAsTheActionsFailure)
{
    // The server "stopped": the connection's settings point where none listens.
    QHash<QString, int> ports;
    for (const QString &name : QSqlDatabase::connectionNames()) {
        QSqlDatabase connection = QSqlDatabase::database(name, false);
        if (connection.driverName() == u"QPSQL"_s) {
            ports.insert(name, connection.port());
            connection.setPort(1);
        }
    }
    terminateBackend(db());
    try {
        db().exec(u"insert into scratch (v) values ('x')"_s, {}, u"save the rows"_s);
        ADD_FAILURE() << "the server is away";
    } catch (const DbError &e) {
        const auto *engine = dynamic_cast<const EngineError *>(&e);
        ASSERT_NE(engine, nullptr) << e.what();
        EXPECT_EQ(engine->cause(), EngineError::Cause::ServerAway);
        EXPECT_EQ(e.purpose(), u"save the rows"_s);
        const QStringList lines = e.message().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << e.what();
        EXPECT_EQ(lines.first(), kServerAway);
        EXPECT_EQ(lines.last(), u"数据库信息："_s + readableDetail(engine->engineText()));
        const QString told = toldMessage(e, u"保存员工档案失败。"_s);
        EXPECT_EQ(told.split(QLatin1Char('\n')),
                  (QStringList{u"保存员工档案失败。"_s, kServerAwayAdvice, u"数据库信息："_s + readableDetail(engine->engineText())}));
        EXPECT_FALSE(told.contains(u"Is the server running"_s)) << told.toStdString();
    }
    for (auto it = ports.cbegin(); it != ports.cend(); ++it)
        QSqlDatabase::database(it.key(), false).setPort(it.value());
    EXPECT_EQ(db().scalar(u"select count(*) from scratch where v='x'"_s).toInt(), 0);
}

TEST_F(ServerConnection, ATransactionCutOffFailsWholeAndTheNextActionReconnects)
{
    struct Case {
        const char *where;
        bool nested;
        bool atCommit;
    };
    const Case cases[] = {
        {"between two statements", false, false},
        {"before the commit", false, true},
        {"inside a nested transaction", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        db().exec(u"delete from scratch"_s);
        try {
            Transaction tx(db());
            db().exec(u"insert into scratch (v) values ('before')"_s);
            std::unique_ptr<Transaction> inner;
            if (c.nested) {
                inner = std::make_unique<Transaction>(db());
                db().exec(u"insert into scratch (v) values ('inner')"_s);
            }
            terminateBackend(db());
            if (!c.atCommit)
                db().exec(u"insert into scratch (v) values ('after')"_s, {}, u"save the rows"_s);
            if (inner)
                inner->commit();
            tx.commit();
            ADD_FAILURE() << "the transaction should fail";
        } catch (const DbError &e) {
            // What it means for the action first, then the server's own first line.
            const QStringList lines = e.message().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            ASSERT_EQ(lines.size(), 2) << e.what();
            EXPECT_TRUE(lines.first().startsWith(u"与数据库服务器的连接已断开，本次操作已全部撤销"_s)) << e.what();
            EXPECT_TRUE(lines.last().startsWith(u"数据库信息："_s)) << e.what();
            EXPECT_TRUE(lines.last().contains(QLatin1String("connection"))) << e.what();
            // The engine's own text is kept apart, for a message of the action.
            const auto *engine = dynamic_cast<const EngineError *>(&e);
            ASSERT_NE(engine, nullptr) << e.what();
            EXPECT_EQ(engine->cause(), EngineError::Cause::ConnectionLost);
            EXPECT_EQ(lines.last(), u"数据库信息："_s + readableDetail(engine->engineText())) << e.what();
            EXPECT_FALSE(engine->engineText().contains(u"连接已断开"_s)) << e.what();
            if (!c.atCommit) {
                EXPECT_EQ(e.purpose(), u"save the rows"_s);
            }
        }
        EXPECT_FALSE(db().inTransaction());

        {
            Transaction tx(db());
            db().exec(u"insert into scratch (v) values ('next')"_s);
            tx.commit();
        }
        for (const char *lost : {"before", "inner", "after"})
            EXPECT_EQ(rows(db(), QString::fromLatin1(lost)), 0) << lost;
        EXPECT_EQ(rows(db(), u"next"_s), 1);
    }
}

void saveRows(Db &db, int n)
{
    Transaction tx(db);
    for (int i = 1; i <= n; ++i)
        db.exec(u"insert into [选择员工] ([员工编号],[操作员]) values (?,'admin')"_s, {QString::number(i)},
                u"save the picked employees"_s);
    tx.commit();
}

int savedRows(Db &db)
{
    return db.scalar(u"select count(*) from [选择员工]"_s).toInt();
}

// A refused connection is told apart by the server's code, whatever
// language the server words its refusal in: only a database the server does
// not have is DatabaseMissing, which a join may create.
TEST(ServerRefusal, OnlyADatabaseTheServerLacksIsDatabaseMissing)
{
    if (!TestDatabase::pgConfigured())
        GTEST_SKIP() << "PostgreSQL test server not configured (KORVAN_TEST_PG)";
    PgParams absent = TestDatabase::pgAdmin();
    absent.database = u"kt_absent_"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
    EXPECT_THROW(Db::openPostgres(absent), DatabaseMissing);

    PgParams wrongPassword = TestDatabase::pgAdmin();
    wrongPassword.password += u"-wrong"_s;
    PgParams noServer = TestDatabase::pgAdmin();
    noServer.port = 1;
    for (const PgParams &refused : {wrongPassword, noServer}) {
        SCOPED_TRACE(refused.connInfo().toStdString());
        try {
            Db::openPostgres(refused);
            ADD_FAILURE() << "connected";
        } catch (const DatabaseMissing &e) {
            ADD_FAILURE() << e.what();
        } catch (const DbError &e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

TEST(LocalFile, AReaderNeverBlocksAWriter)
{
    TestDatabase test(Engine::Sqlite);
    Db &db = test.db();
    EXPECT_EQ(db.scalar(u"PRAGMA journal_mode"_s).toString(), u"wal"_s);

    LockHolder reader(test.sqliteFile(), "read");
    ASSERT_EQ(reader.nextLine(), u"held 0"_s);
    ASSERT_NO_THROW(saveRows(db, 5));
    EXPECT_EQ(savedRows(db), 5);

    // A copy taken while the rows are still in the log holds them.
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"copy.db"_s);
    db.backupTo(copy);
    EXPECT_EQ(savedRows(*Db::openSqlite(copy)), 5);

    // The reader kept the snapshot it started with.
    EXPECT_EQ(reader.release(), u"saw 0"_s);

    // The file stays in log mode for whoever opens it next (header bytes 18
    // and 19 are 2).
    test.close();
    QFile f(test.sqliteFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(20).mid(18), QByteArray("\x02\x02", 2));
}

TEST(LocalFile, AWriteLockPastTheBusyTimeoutIsAClearErrorAndNothingIsWritten)
{
    TestDatabase test(Engine::Sqlite);
    Db &db = test.db();
    {
        LockHolder writer(test.sqliteFile(), "write");
        ASSERT_EQ(writer.nextLine(), u"held"_s);
        try {
            saveRows(db, 3);
            ADD_FAILURE() << "the save should wait for the lock and then fail";
        } catch (const DbError &e) {
            // A writing transaction waits for the file's write lock as it begins.
            EXPECT_EQ(e.purpose(), u"begin a transaction"_s);
            // The operator's words first, the engine's after them.
            const QStringList lines = e.message().split(QLatin1Char('\n'));
            EXPECT_TRUE(lines.first().startsWith(u"数据库文件正被其他用户或程序锁定"_s)) << e.what();
            EXPECT_TRUE(lines.first().contains(u"没有保存任何内容"_s)) << e.what();
            EXPECT_EQ(lines.last(), u"数据库信息：database is locked"_s) << e.what();
            const auto *engine = dynamic_cast<const EngineError *>(&e);
            EXPECT_TRUE(engine && engine->cause() == EngineError::Cause::LockedFile) << e.what();
        }
        EXPECT_FALSE(db.inTransaction());
        writer.release();
    }
    EXPECT_EQ(savedRows(db), 0);
    // Once the lock is gone the same save goes through, whole.
    ASSERT_NO_THROW(saveRows(db, 3));
    EXPECT_EQ(savedRows(db), 3);
}

// Another process commits while a save that reads before it writes waits:
// the save becomes the writer once the other is done, within the busy
// timeout, and keeps what the other wrote.
TEST(LocalFile, ASaveThatReadsFirstWaitsForAnotherProcessAndThenWrites)
{
    TestDatabase test(Engine::Sqlite);
    Db &db = test.db();
    LockHolder other(test.sqliteFile(), "commit", {u"800"_s});
    ASSERT_EQ(other.nextLine(), u"held"_s);
    ASSERT_NO_THROW({
        Transaction tx(db);
        const int before = savedRows(db);
        db.exec(u"insert into [选择员工] ([员工编号],[操作员]) values (?,'admin')"_s, {QString::number(before + 1)});
        tx.commit();
    });
    EXPECT_EQ(savedRows(db), 2);
    // It read after the other's commit: it saw that row.
    EXPECT_EQ(db.scalar(u"select [员工编号] from [选择员工] where [操作员]='admin'"_s).toString(), u"2"_s);
}

} // namespace
