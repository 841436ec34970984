// A server connection that fails between a question and its answer: a COMMIT
// whose answer is lost is settled by asking the server; a write outside a
// transaction whose answer is lost is told as unknown and never repeated; a
// read, or a statement the server never got, runs again; a server that stops
// answering ends the wait with a message, and the next action after it works.
// Through a relay that cuts or freezes the connection on cue.
#include "support/dbtest.h"
#include "support/testrelay.h"

#include "platform/db/sqllexer.h"

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

TEST(ChangesNothing, OnlyReadsAndBeginningsAreRunAgain)
{
    struct Statement {
        const char *sql;
        bool nothing;
    };
    const Statement cases[] = {
        {"select count(*) from scratch", true},
        {"  SELECT v FROM scratch WHERE id=$1 FOR SHARE", true},
        {"with a as (select v from scratch) select * from a", true},
        {"values (1), (2)", true},
        {"show datestyle", true},
        {"BEGIN", true},
        {"start transaction", true},
        {"select \"update\" from scratch", true},
        {"select 'delete' from scratch", true},
        {"insert into scratch (v) values ('x')", false},
        {"update \"系统信息\" set \"编号值\"=\"编号值\"+1", false},
        {"delete from scratch", false},
        {"with gone as (delete from scratch returning v) select * from gone", false},
        {"select v into copy from scratch", false},
        {"select nextval('scratch_id_seq')", false},
        {"select pg_terminate_backend(4711)", false},
        {"select lo_unlink(4711)", false},
        // The session's own: gone with the lost session, taken again on the new one.
        {"select pg_try_advisory_lock(7)", true},
        {"select set_config('jit','off',false)", true},
        {"select * from scratch for update", false},
        {"create table t (v int)", false},
        {"analyze scratch", false},
        {"explain analyze delete from scratch", false},
        {"COMMIT", false},
        {"select 'unterminated", false},
        {"", false},
    };
    for (const Statement &c : cases)
        EXPECT_EQ(changesNothing(QString::fromUtf8(c.sql)), c.nothing) << c.sql;
}

// The first line of a failure's message, and that it ends with the engine's words.
QString firstLine(const DbError &e)
{
    const QStringList lines = e.message().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 2) << e.what();
    EXPECT_TRUE(lines.last().startsWith(u"数据库信息："_s)) << e.what();
    return lines.first();
}

EngineError::Cause causeOf(const DbError &e)
{
    const auto *engine = dynamic_cast<const EngineError *>(&e);
    return engine ? engine->cause() : EngineError::Cause::Refused;
}

class LostAnswer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestDatabase::pgConfigured())
            GTEST_SKIP() << "PostgreSQL test server not configured (KORVAN_TEST_PG)";
        m_test = std::make_unique<TestDatabase>(Engine::Postgres);
        direct().execRaw(u"create table scratch (id serial primary key, v text)"_s);
        const PgParams server = m_test->pgParams();
        relay = std::make_unique<TestRelay>(server.host, server.port);
        relayed = openThrough(*relay, server);
    }
    // The test's own connection, straight to the server.
    Db &direct() { return m_test->db(); }
    int rows(const QString &value) { return direct().scalar(u"select count(*) from scratch where v=?"_s, {value}).toInt(); }
    int counter() { return direct().scalar(u"select [编号值] from [系统信息]"_s).toInt(); }
    // The workstation's connection works again: a read and a write on it.
    void expectWorks()
    {
        EXPECT_NO_THROW({
            EXPECT_EQ(relayed->scalar(u"select count(*) from scratch where v='next'"_s).toInt(), 0);
            relayed->exec(u"insert into scratch (v) values ('next')"_s);
            EXPECT_EQ(rows(u"next"_s), 1);
            direct().exec(u"delete from scratch where v='next'"_s);
        });
        EXPECT_FALSE(relayed->inTransaction());
    }

    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<TestRelay> relay;
    std::unique_ptr<Db> relayed;
};

// The server committed and its answer was lost: the commit returns as if
// nothing happened, every row is there once. The COMMIT never reached the
// server: the failure says the whole action was undone, and nothing is there.
// Either way nothing is done twice, and the next action works.
TEST_F(LostAnswer, ACommitWhoseAnswerIsLostIsSettledByTheServer)
{
    struct CommitCut {
        const char *what;
        TestRelay::When when;
        bool writes;
        bool kept;
    };
    const CommitCut cases[] = {
        {"answer lost after the commit", TestRelay::When::AfterAnswer, true, true},
        {"COMMIT never sent", TestRelay::When::BeforeSending, true, false},
        {"a transaction that wrote nothing", TestRelay::When::AfterAnswer, false, false},
    };
    int round = 0;
    for (const CommitCut &c : cases) {
        SCOPED_TRACE(c.what);
        const QString value = u"batch-%1"_s.arg(++round);
        const int counterBefore = counter();
        relay->cutAt(kCommitBytes, c.when);
        std::optional<EngineError::Cause> failed;
        QString told;
        try {
            Transaction tx(*relayed);
            if (c.writes) {
                for (int i = 0; i < 3; ++i)
                    relayed->exec(u"insert into scratch (v) values (?)"_s, {value});
                relayed->exec(u"update [系统信息] set [编号值]=[编号值]+1"_s);
            } else {
                relayed->scalar(u"select count(*) from scratch"_s);
            }
            tx.commit();
        } catch (const DbError &e) {
            failed = causeOf(e);
            told = firstLine(e);
        }
        EXPECT_EQ(relay->cuts(), round);
        EXPECT_FALSE(relayed->inTransaction());
        if (c.kept) {
            EXPECT_FALSE(failed) << told.toStdString();
        } else {
            // Undone, or nothing to keep: nothing was saved either way.
            ASSERT_TRUE(failed);
            EXPECT_EQ(*failed, EngineError::Cause::ConnectionLost);
            EXPECT_TRUE(told.startsWith(u"与数据库服务器的连接已断开，本次操作已全部撤销，没有保存任何内容"_s))
                << told.toStdString();
        }
        EXPECT_EQ(rows(value), c.kept ? 3 : 0);
        EXPECT_EQ(counter(), counterBefore + (c.kept ? 1 : 0));
        expectWorks();
        EXPECT_EQ(rows(value), c.kept ? 3 : 0) << "nothing is done again";
    }
}

// A write outside a transaction whose answer was lost after the server did
// it, each way the program writes one: told as unknown, done once, never
// again by the program.
TEST_F(LostAnswer, AWriteOutsideATransactionWhoseAnswerIsLostIsNeverRepeated)
{
    struct LostWrite {
        const char *what;
        std::function<void(Db &, const QString &)> write;
    };
    const QList<LostWrite> cases = {
        {"a statement without values", [](Db &d, const QString &v) {
             d.exec(u"insert into scratch (v) values ('%1')"_s.arg(v));
         }},
        {"a kept statement with values", [](Db &d, const QString &v) {
             d.exec(u"insert into scratch (v) values (?)"_s, {v});
         }},
        {"an insert returning its key", [](Db &d, const QString &v) {
             d.insertReturningKey(u"insert into scratch (v) values (?)"_s, {v}, u"id"_s);
         }},
        {"an insert returning its row", [](Db &d, const QString &v) {
             d.queryPrepared(u"insert into scratch (v) values (?) returning id, v"_s, {v});
         }},
    };
    int round = 0;
    for (const LostWrite &c : cases) {
        SCOPED_TRACE(c.what);
        const QString value = u"single-%1"_s.arg(++round);
        relay->cutAt(value.toUtf8(), TestRelay::When::AfterAnswer);
        try {
            c.write(*relayed, value);
            ADD_FAILURE() << "the answer was lost";
        } catch (const DbError &e) {
            EXPECT_EQ(causeOf(e), EngineError::Cause::OutcomeUnknown) << e.what();
            EXPECT_EQ(firstLine(e), kWriteUnknown);
            // The sentence of an action says what became of it; here that is not known.
            EXPECT_EQ(toldMessage(e, u"保存记录失败，没有保存任何内容。"_s), e.message());
        }
        EXPECT_EQ(relay->cuts(), round);
        EXPECT_EQ(rows(value), 1);
        expectWorks();
        EXPECT_EQ(rows(value), 1) << "never done again";
    }

    // The number counter: advanced once.
    const int before = counter();
    relay->cutAt(QByteArrayLiteral("+1"), TestRelay::When::AfterAnswer);
    try {
        relayed->exec(u"update [系统信息] set [编号值]=[编号值]+1"_s, {}, u"advance the number counter"_s);
        ADD_FAILURE() << "the answer was lost";
    } catch (const DbError &e) {
        EXPECT_EQ(causeOf(e), EngineError::Cause::OutcomeUnknown) << e.what();
    }
    expectWorks();
    EXPECT_EQ(counter(), before + 1);
}

// A read whose answer was lost runs again on a new connection; so does a
// write the server never got (its preparation was cut off before it).
TEST_F(LostAnswer, AReadOrAStatementNeverSentRunsAgain)
{
    direct().exec(u"insert into scratch (v) values ('kept')"_s);
    relay->cutAt(QByteArrayLiteral("read-marker"), TestRelay::When::AfterAnswer);
    EXPECT_EQ(relayed->scalar(u"select count(*) from scratch where v<>'read-marker'"_s).toInt(), 1);
    relay->cutAt(QByteArrayLiteral("kept"), TestRelay::When::AfterAnswer);
    EXPECT_EQ(relayed->queryPrepared(u"select id from scratch where v=?"_s, {u"kept"_s}).size(), 1);
    // The literal is in the preparation only, never in its execution.
    relay->cutAt(QByteArrayLiteral("prepare-marker"), TestRelay::When::BeforeSending);
    EXPECT_NO_THROW(relayed->exec(u"insert into scratch (v) values (? || 'prepare-marker')"_s, {u"once-"_s}));
    EXPECT_EQ(relay->cuts(), 3);
    EXPECT_EQ(rows(u"once-prepare-marker"_s), 1);
}

// A relay that stops passing anything on, as a host or network that stops
// while the program waits for an answer: the wait ends with the message of
// what became of the action (no server to reach for a read, unknown for a
// write or a COMMIT); nothing held up reaches the server afterwards, and the
// next action once the network is back works.
TEST_F(LostAnswer, AServerThatStopsAnsweringEndsTheWaitWithAMessage)
{
    struct FrozenAction {
        const char *what;
        QByteArray at;
        std::function<void(Db &)> action;
        EngineError::Cause cause;
        QString told;
    };
    const QList<FrozenAction> cases = {
        {"a search", QByteArrayLiteral("frozen-read"),
         [](Db &d) { d.query(u"select id from scratch where v<>'frozen-read'"_s); },
         EngineError::Cause::ServerAway, kServerAway},
        {"a write outside a transaction", QByteArrayLiteral("frozen-write"),
         [](Db &d) { d.exec(u"insert into scratch (v) values (?)"_s, {u"frozen-write"_s}); },
         EngineError::Cause::OutcomeUnknown, kWriteUnknown},
        {"a COMMIT", kCommitBytes,
         [](Db &d) {
             Transaction tx(d);
             d.exec(u"insert into scratch (v) values (?)"_s, {u"frozen-commit"_s});
             tx.commit();
         },
         EngineError::Cause::OutcomeUnknown, kCommitUnknown},
    };
    for (const FrozenAction &c : cases) {
        SCOPED_TRACE(c.what);
        relay->cutAt(c.at, TestRelay::When::Freeze);
        try {
            c.action(*relayed);
            ADD_FAILURE() << "the server stopped answering";
        } catch (const DbError &e) {
            EXPECT_EQ(causeOf(e), c.cause) << e.what();
            EXPECT_EQ(firstLine(e), c.told);
        }
        EXPECT_FALSE(relayed->inTransaction());
        relay->thaw();
        expectWorks();
    }
    EXPECT_EQ(rows(u"frozen-write"_s) + rows(u"frozen-commit"_s), 0) << "what was held up never arrived";
}

// Only the connection stops (a tunnel whose far side died) while the server
// can be reached: the server says the session is not working on the read,
// and the read runs again on a new connection.
TEST_F(LostAnswer, AReadOnAConnectionThatStoppedRunsAgainWhenTheServerCanBeReached)
{
    direct().exec(u"insert into scratch (v) values ('kept')"_s);
    relayed->scalar(u"select 1"_s);
    relay->freezeExisting();
    EXPECT_EQ(relayed->scalar(u"select count(*) from scratch where v='kept'"_s).toInt(), 1);
    relay->thaw();
    expectWorks();
}

} // namespace
