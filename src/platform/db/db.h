#pragma once

#include "dberror.h"
#include "sqldialect.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>

class QSqlError;
class QSqlQuery;

class RowReader;
class LinkWatch;

// Rows of a query, all fetched. Date and time values arrive as text
// ('yyyy-MM-dd', 'yyyy-MM-dd HH:mm:ss') on both engines.
class Rows {
public:
    QStringList columns;
    QList<QVariantList> data;

    // Every row `reader` has left, as query() holds them.
    static Rows readAll(RowReader &reader);

    qsizetype size() const { return data.size(); }
    bool isEmpty() const { return data.isEmpty(); }
    // Column position by name, ASCII case-insensitive; -1 when absent.
    int columnIndex(const QString &name) const;
    bool hasColumn(const QString &name) const { return columnIndex(name) >= 0; }
    // Throws DbError when the column does not exist.
    QVariant value(qsizetype row, const QString &column) const;
};

class Db;

// The rows of a SELECT read one at a time, forward only, none of them held:
// for lists too large to hold twice. Values come as in Rows.
class RowReader {
public:
    RowReader(RowReader &&other) noexcept;
    ~RowReader();
    RowReader(const RowReader &) = delete;
    RowReader &operator=(const RowReader &) = delete;

    const QStringList &columns() const { return m_columns; }
    // Moves to the next row; false after the last. Throws DbError when the
    // engine fails part way through (a lost connection, a cancelled statement).
    bool next();
    QVariant value(int column) const;
    // Whether the cell is Null, without making its value.
    bool isNull(int column) const;

private:
    friend class Db;
    RowReader(const Db &db, QSqlQuery query, QString purpose, QString sql);
    // Reads from a query owned elsewhere (a kept prepared statement).
    RowReader(const Db &db, QSqlQuery *query, QString purpose, QString sql);
    void readColumns();

    const Db *m_db;
    std::unique_ptr<QSqlQuery> m_owned;
    QSqlQuery *m_query;
    QString m_purpose;
    QString m_sql;
    QStringList m_columns;
    QList<bool> m_dateColumns;
};

// How long a server connection may go without an answer before it is taken
// for lost. The defaults are the program's; tests shorten them.
struct LinkLimits {
    // Making a connection: libpq's connect_timeout (at least 2 s), and the
    // bound of the watch's second look (linkwatch.h).
    int connectSeconds = 10;
    // TCP keepalives: the first probe after this many idle seconds, then one
    // every interval; `count` probes unanswered end the connection.
    int keepaliveIdleSeconds = 10;
    int keepaliveIntervalSeconds = 5;
    int keepaliveCount = 3;
    // Data sent that the peer has not acknowledged for this long ends the
    // connection (tcp_user_timeout).
    int unacknowledgedSeconds = 25;
    // A wait for an answer with nothing received for this long makes the
    // watch look at the server through a second connection.
    int silenceSeconds = 20;

    // The options as QSqlDatabase::setConnectOptions takes them for QPSQL.
    QString connectOptions() const;
};

// Connection parameters of the PostgreSQL server.
struct PgParams {
    QString host = QStringLiteral("127.0.0.1");
    int port = 5432;
    QString user;
    QString password;
    QString database;
    // Not part of connInfo().
    LinkLimits limits;

    // "host=... port=... user=... password=... dbname=..." (libpq key=value
    // form; a value may be written in single quotes with \' and \\ inside,
    // so a password may hold blanks and quotes).
    static PgParams fromConnInfo(const QString &connInfo);
    // The same form, every value quoted: fromConnInfo(p.connInfo()) gives p.
    QString connInfo() const;
};

// The one database connection. Every statement passes through the
// translator; values are bound with '?' placeholders.
//
// Failures:
//  - A lost server connection (a restarted server, a terminated backend, a
//    dead network) is reopened with the same settings by the next statement.
//    A statement whose connection was lost outside a transaction runs once
//    more on the new connection only when running it cannot have changed
//    anything: it was never sent, the server's answer was its refusal (the
//    session was ended under it), or it only reads (changesNothing). A write
//    whose answer was lost may have been done: it is never repeated, and
//    fails as EngineError::Cause::OutcomeUnknown (kWriteUnknown).
//  - Inside a transaction nothing is retried: the statement fails with the
//    server's message and a note that the whole action was undone; once the
//    transactions have unwound, the next statement reconnects.
//  - A COMMIT whose answer was lost: the server is asked, on a new
//    connection, whether the transaction committed (by its number, fetched
//    just before the COMMIT). Committed: the commit returns as if nothing had
//    happened. Undone: the failure says the whole action was undone. Not to
//    be known (no server to ask, or it cannot say): Cause::OutcomeUnknown
//    with kCommitUnknown.
//  - A server that stops answering: the connection's TCP settings and a
//    watch over every wait for an answer (LinkLimits, linkwatch.h) end the
//    wait within some tens of seconds as a lost connection; when the server
//    cannot be reached at all, a read fails as Cause::ServerAway at once.
//  - The local file runs in write-ahead-log mode, so readers never block a
//    writer; a writer waits up to 5 seconds for another writer's lock, then
//    the statement fails saying that the file is busy and nothing was saved,
//    the engine's "database is locked" after it.
class Db {
public:
    // Opens an existing SQLite file; never creates one unless `create` is set
    // (the schema tool creates, the program does not).
    static std::unique_ptr<Db> openSqlite(const QString &file, bool create = false);
    // Throws DatabaseMissing when the server has no database of the name
    // `params` gives, DbError with the server's words for any other refusal.
    static std::unique_ptr<Db> openPostgres(const PgParams &params);
    // The local file: begins a write and undoes it, so that a file that reads
    // but cannot be written (read-only, or in a folder that takes no journal)
    // is known before anything is asked of the operator. Throws
    // DatabaseUnwritable then, DbError for any other failure. The server:
    // nothing to do.
    void proveWritable();

    ~Db();
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    Engine engine() const { return m_dialect.engine(); }
    // The name of the Qt connection under this Db (QSqlDatabase::database):
    // for a benchmark's bare statements run in the same server session.
    const QString &qtConnectionName() const { return m_connectionName; }
    const SqlDialect &dialect() const { return m_dialect; }
    bool isAccess() const { return m_dialect.isAccess(); }
    const QString &location() const { return m_location; }

    // Runs a statement; returns the number of rows it changed.
    int exec(const QString &sql, const QVariantList &binds = {}, const QString &purpose = {});
    Rows query(const QString &sql, const QVariantList &binds = {}, const QString &purpose = {});
    // query() of a SELECT run again and again with other values: translated
    // and prepared once per connection, as exec() keeps its statements.
    // Name its columns: a kept `select *` would not follow a changed table.
    Rows queryPrepared(const QString &sql, const QVariantList &binds, const QString &purpose = {});
    // Two SELECTs read in one statement (one round trip on the server): the
    // rows of each, in a list of its own, as its SELECT names no order. Each
    // names how many columns (at least one) it reads; the binds of `first`
    // go before those of `second`.
    struct ReadPart {
        QString sql;
        int columns;
        QVariantList binds = {};
    };
    std::pair<QList<QVariantList>, QList<QVariantList>> queryPair(const ReadPart &first, const ReadPart &second,
                                                                  const QString &purpose = {});
    // Runs a SELECT and reads its rows one at a time.
    RowReader read(const QString &sql, const QVariantList &binds = {}, const QString &purpose = {});
    // queryPrepared() whose rows are handed to `use` one at a time, none of
    // them held here: for rows that another holder takes in straight (a
    // record set). The reader is valid only inside `use`.
    void readPrepared(const QString &sql, const QVariantList &binds, const QString &purpose,
                      const std::function<void(RowReader &)> &use);
    // The first column of the first row, or an invalid QVariant when no row.
    QVariant scalar(const QString &sql, const QVariantList &binds = {}, const QString &purpose = {});
    // Runs an INSERT and returns the value the engine gave `keyColumn`.
    qint64 insertReturningKey(const QString &sql, const QVariantList &binds, const QString &keyColumn,
                              const QString &purpose = {});
    // The most values one statement may bind: the local file's limit as its
    // engine was built (SQLITE_LIMIT_VARIABLE_NUMBER), the server's 65535.
    int maxBoundValues() const;
    // Untranslated statement, for the schema tool's own DDL.
    void execRaw(const QString &sql, const QString &purpose = {});

    QString translate(const QString &sql) const;

    // Copies the whole database into `file` (SQLite: VACUUM INTO a consistent
    // copy; PostgreSQL: pg_dump of this database). The copy is written under a
    // temporary name beside `file` and replaces an existing file of that name
    // only when complete: a failure leaves that file as it was and no
    // temporary behind. A target that is the live database file (or its
    // write-ahead log) is refused. Throws DbError with the engine's, pg_dump's
    // or the file system's words.
    void backupTo(const QString &file) const;
    // Compacts the database and refreshes the planner's statistics (SQLite:
    // VACUUM then ANALYZE; PostgreSQL: VACUUM ANALYZE). Neither can run inside
    // a transaction; the engine says so. Throws DbError with the database's
    // message when it did not run.
    void optimize();
    // Before a month-wide run, outside any transaction: on the server,
    // analyzes the tables that hold rows its statistics know nothing of
    // (never analyzed, or analyzed while empty), which the server's own
    // autovacuum reaches only a minute later. Without them the planner takes
    // such a table for a page of one row and walks it once per row of
    // another. A connection measures such a table once; one it found empty
    // it measures again only when the server has counted rows inserted into
    // it since, so a check that finds nothing to do reads only the catalog.
    // One session analyzes at a time, holding the advisory lock
    // kStatisticsLockKey: a session that finds it taken goes on without
    // waiting and looks again at its next run. The local file's plans need
    // no statistics: nothing to do. Inside a transaction it does nothing.
    // Throws DbError.
    void keepStatistics();
    static constexpr qint64 kStatisticsLockKey = 0x4b6f727653746174;

    // Names of the tables, lower-cased ASCII as stored.
    QStringList tables() const;
    // Column names of a table in their order.
    QStringList columns(const QString &table) const;

    bool inTransaction() const { return m_txDepth > 0; }
    // What the statements of the open transaction have checked and hold
    // (held rows stay as checked until it ends), by keys of the checker's
    // own: a later statement of the same transaction need not check again.
    // Emptied as each outermost transaction begins; outside one, empty.
    QSet<QString> &transactionMarks() { return m_txMarks; }

    // Called with every statement as the engine receives it (translated, with
    // its bound values) just before it runs; an empty function stops it. For
    // reading the plans of what a run sends.
    using StatementObserver = std::function<void(const QString &engineSql, const QVariantList &binds)>;
    void setStatementObserver(StatementObserver observer) { m_observer = std::move(observer); }

    // Inside a transaction: waits until no other connection's transaction
    // holds `key`, then holds it until this transaction ends. Writes that
    // check before they change (a month's lock, whether a month exists) take
    // the key of what they check first, so two workstations decide one after
    // the other. The server takes a transaction-level advisory lock; the
    // local file needs nothing, every writing transaction holding the file's
    // write lock from its start.
    void serialize(const QString &key);
    // Inside a transaction (else nothing): holds the rows `select` reads until the
    // transaction ends (the server reads them "for update"; on the local file
    // the writing transaction holds the whole file already). Writes that
    // change one entity's rows in several tables hold its main row first, so
    // that two of them meet there and never in opposite orders.
    // Shared: the rows may be held by other readers at once, writers wait
    // (what a copy of the rows needs); else held for this writer alone.
    enum class RowLock { Update, Share };
    void lockRows(const QString &select, const QVariantList &binds, const QString &purpose,
                  RowLock mode = RowLock::Update);
    // query() of a SELECT whose rows are held as lockRows holds them, in the
    // same statement: each row comes as the last writer before the hold
    // committed it.
    Rows queryLocked(const QString &select, const QVariantList &binds, const QString &purpose,
                     RowLock mode = RowLock::Update);

private:
    friend class Transaction;
    friend class RowReader;
    Db(Engine engine, QString connectionName, QString location);
    // Prepares, binds and runs one statement text as given; on a lost server
    // connection outside a transaction reopens it and, when `retry` and
    // lostOutside() allows it, runs the statement once more. Throws DbError
    // with failureText().
    QSqlQuery run(const QString &sql, const QVariantList &binds, const QString &purpose, const QString &original,
                  bool retry = true) const;
    // What may become of statement `sql` whose connection was lost outside
    // a transaction with `error`; `sent` when it reached the driver's
    // sending (a failed prepare did not).
    enum class LostRun { RunAgain, ServerAway, Unknown };
    LostRun lostOutside(const QSqlError &error, const QString &sql, bool sent) const;
    // Throws the failure of a statement whose connection was lost outside a
    // transaction and that does not run again.
    [[noreturn]] void throwLost(const QString &purpose, const QSqlError &error, const QString &sql, LostRun what) const;
    // The engine's text of a failure; for a connection the watch ended,
    // what the watch found.
    QString engineText(const QSqlError &error) const;
    // Throws the failure of a statement: DbConflict for a deadlock or a
    // serialization failure, else EngineError with failureText() and the
    // engine's own text.
    [[noreturn]] void throwFailure(const QString &purpose, const QSqlError &error, const QString &sql) const;
    // Whether the server connection is gone (never for the local file).
    bool connectionLost() const;
    bool connectionLost(const QSqlError &error) const;
    // Closes and opens the server connection again, repeats the session
    // settings and ends the lost session when it still lives.
    void reopen(const QString &purpose) const;
    // The session settings of a new server connection; hands its socket to
    // the watch and notes the session's process and start.
    void startPgSession(const QString &purpose) const;
    // The message of a failed statement: the engine's own text; for a lost
    // connection or a locked file, what became of the action and what to do
    // first, then the engine's first line as "数据库信息：…".
    QString failureText(const QSqlError &error) const;
    void begin();
    void commit();
    void rollback();
    // After the COMMIT of transaction `txid` lost its connection with
    // `error`: returns when the server kept it, throws what became of it
    // otherwise.
    void settleLostCommit(const QString &purpose, const QSqlError &error, qint64 txid);
    // Ends the session of server process `pid` that started at `started`
    // (as pg_stat_activity words it), when it still lives: a session whose
    // connection this connection lost.
    void endLostSession(qint64 pid, const QString &started) const;
    // exec of a statement with values: its translation and its prepared
    // query are kept, so a statement run again and again (a row per
    // employee) is translated and prepared once per connection.
    int execPrepared(const QString &sql, const QVariantList &binds, const QString &purpose);
    // Runs `sql` on its kept prepared query and hands the executed query to
    // `use` (on a new session after a lost connection, a query of its own);
    // the kept query is finished afterwards.
    void runPrepared(const QString &sql, const QVariantList &binds, const QString &purpose,
                     const std::function<void(QSqlQuery &)> &use);
    void forgetPrepared() const;
    // Runs pg_dump of this database into `file`; throws DbError with its words.
    void dumpServerTo(const QString &file, const QString &purpose) const;

    SqlDialect m_dialect;
    QString m_connectionName;
    QString m_location;
    // The SQLite file is registered as live while this connection is open.
    bool m_holdsLiveFile = false;
    PgParams m_pg;
    int m_txDepth = 0;
    QSet<QString> m_txMarks;
    struct PreparedCache;
    std::unique_ptr<PreparedCache> m_prepared;
    StatementObserver m_observer;
    // The server connection's watch; none for the local file.
    std::unique_ptr<LinkWatch> m_watch;
    // The server process of the session and when it started, for ending the
    // session once the connection to it is lost.
    mutable qint64 m_sessionPid = 0;
    mutable QString m_sessionStarted;
};

// Runs `action`, a whole transaction of its own, again when the server undid
// it for a conflict with another session (DbConflict), up to three times in
// all with a short pause between; the last conflict propagates with its
// message for the operator. Inside an open transaction the action runs once:
// the outer transaction was undone with it and decides.
void retryConflicts(Db &db, const std::function<void()> &action);

// All or nothing: statements between construction and commit() are undone
// when the scope is left without commit(). Nests through savepoints.
class Transaction {
public:
    explicit Transaction(Db &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Db &m_db;
    bool m_open = true;
};

// Runs a statement of a run inside the open transaction, in a savepoint of
// its own: when a value it computes is out of range (NumberOutOfRange), the
// statement alone is undone and `explain` is called with the data as it was
// before it, to say which item and which row in the operator's words (it
// throws); when it does not, the database's refusal goes on. Returns the
// rows changed.
int execExplained(Db &db, const QString &sql, const QVariantList &binds, const QString &purpose,
                  const std::function<void()> &explain);
