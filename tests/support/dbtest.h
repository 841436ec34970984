#pragma once

#include "platform/db/db.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh database of the shipped schema for every test, on SQLite (a new
// file) and on PostgreSQL (a new database cloned from a schema template) when
// KORVAN_TEST_PG names the test server, e.g.
//   KORVAN_TEST_PG="host=127.0.0.1 port=5433 user=postgres password=secret dbname=postgres"
// Without it the PostgreSQL half of every suite is skipped visibly.
class TestDatabase {
public:
    explicit TestDatabase(Engine engine, bool withSchema = true);
    ~TestDatabase();

    // False when the engine is not available (PostgreSQL not configured).
    bool available() const { return m_db != nullptr; }
    Db &db() { return *m_db; }
    // Reopens the connection (e.g. after a test closed it).
    void reopen();
    // A further connection to the same database: another workstation.
    std::unique_ptr<Db> connectAgain() const;
    // Closes the connection; the database stays until destruction.
    void close() { m_db.reset(); }

    // SQLite: the file; PostgreSQL: the connection parameters of this database.
    QString sqliteFile() const { return m_file; }
    PgParams pgParams() const { return m_pg; }

    static bool pgConfigured();
    static PgParams pgAdmin();

private:
    Engine m_engine;
    QTemporaryDir m_dir;
    QString m_file;
    PgParams m_pg;
    std::unique_ptr<Db> m_db;
};

// Parameterised over the two engines: TEST_P(MySuite, ...) and
// KORVAN_ENGINES(MySuite) after deriving MySuite from DbTest.
//
// SetUp is final: a suite puts what it needs into the fresh database in
// prepare(), which runs only when the case was not skipped, so no fixture can
// go on past a skip and use a database that is not there.
class DbTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() final;
    void TearDown() override;
    // Binds what a base fixture keeps (a data module) to the fresh database;
    // runs before prepare().
    virtual void attach() {}
    // What a suite adds once its database is there.
    virtual void prepare() {}
    Db &db() { return m_test->db(); }
    TestDatabase &testDb() { return *m_test; }
    Engine engine() const { return GetParam(); }

    // Whether the schema is created; suites over scratch tables may say no.
    virtual bool withSchema() const { return true; }

private:
    std::unique_ptr<TestDatabase> m_test;
};

std::string engineName(const ::testing::TestParamInfo<Engine> &info);

// Returns once another session waits for a lock in this database, so a race
// between two workstations goes on at its point without a guessed pause (at
// most 10 s). A connection waiting on a locked local file cannot be seen from
// outside: on SQLite it pauses 300 ms.
void waitForLockWaiter(Db &db);

#define KORVAN_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(Engine::Sqlite, Engine::Postgres), engineName)
