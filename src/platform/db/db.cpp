#include "db.h"

#include "linkwatch.h"
#include "sqlitefunctions.h"
#include "sqllexer.h"
#include "sqlliteral.h"
#include "sqltranslator.h"

#include "../text/datetext.h"
#include "../text/livedatabase.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QThread>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return u"korvan-db-%1"_s.arg(counter.fetchAndAddRelaxed(1));
}

QString errorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}

QVariant bindable(const QVariant &v)
{
    // Dates travel as 'yyyy-MM-dd' text whatever the locale; both engines
    // take that form for their date columns.
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.isNull() ? QVariant(QMetaType(QMetaType::QString)) : DateText::fromVariant(v);
    return v;
}

// `sql` with each ? parameter replaced by its value of `binds` as the
// server's driver writes it, in quotes: a quoted literal is of no type until
// the statement gives it one, as an unnamed parameter is, so the server
// reads it as it would read the value bound. Nothing when the text does not
// lex or holds another number of parameters.
std::optional<QString> withValues(const QString &sql, const QVariantList &binds, const QSqlDriver &driver)
{
    const SqlLexResult lexed = lexSql(sql);
    if (!lexed.error.isEmpty())
        return std::nullopt;
    QString out;
    out.reserve(sql.size() + binds.size() * 8);
    qsizetype next = 0;
    for (const SqlToken &t : lexed.tokens) {
        if (t.kind != SqlToken::Param) {
            out += t.text;
            continue;
        }
        if (next == binds.size())
            return std::nullopt;
        const QVariant &v = binds.at(next++);
        QSqlField field(QString(), v.metaType());
        field.setValue(v);
        const QString literal = driver.formatValue(field);
        if (v.isNull() || literal.startsWith(QLatin1Char('\'')))
            out += literal;
        else
            out += QLatin1Char('\'') + QString(literal).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    }
    if (next != binds.size())
        return std::nullopt;
    return out;
}

// `sent`: whether the statement itself went to the server (a failed
// prepare came before it). On the server (`oneTrip`) a statement with
// values goes with its values written in (withValues): one round trip,
// where a prepared statement would cost three (PREPARE, EXECUTE and
// DEALLOCATE) for a statement run once.
bool execute(QSqlQuery &q, const QString &sql, const QVariantList &binds, bool oneTrip, bool *sent)
{
    *sent = false;
    if (binds.isEmpty()) {
        *sent = true;
        return q.exec(sql);
    }
    if (oneTrip) {
        QVariantList values;
        values.reserve(binds.size());
        for (const QVariant &v : binds)
            values.append(bindable(v));
        if (const auto text = withValues(sql, values, *q.driver())) {
            *sent = true;
            return q.exec(*text);
        }
    }
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : binds)
        q.addBindValue(bindable(v));
    *sent = true;
    return q.exec();
}

// SQLITE_BUSY or SQLITE_LOCKED (also as extended codes): another connection
// held its lock past the busy timeout.
bool isLockedFile(const QSqlError &e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == SQLITE_BUSY || code == SQLITE_LOCKED);
}

PGconn *pgConnection(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The driver registers the pointer under the struct's own name.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

const QString kLostInTransaction = u"与数据库服务器的连接已断开，本次操作已全部撤销，没有保存任何内容；下一次操作会重新连接，请重试。"_s;

// How long the wait for another connection's lock tries every millisecond,
// and the longest sleep between tries after that.
constexpr qint64 kEagerRetryMs = 40;
constexpr qint64 kLongestRetrySleepMs = 8;

// The wait for another connection's lock on the local file, for at most
// kBusyTimeoutSeconds. SQLite's own busy timeout sleeps ever longer between
// tries (up to 100 ms) and so misses the short gaps between other
// workstations' transactions: a payroll run could wait seconds behind a
// stream of short writes that each held the file 50 ms. So for its first
// kEagerRetryMs the wait tries every millisecond, which is where most waits
// end; a wait that lasts longer is behind a long transaction or a stream of
// them, and sleeps a millisecond longer between tries every 20 ms, up to
// kLongestRetrySleepMs: a try every millisecond all along cost about a tenth
// of a processor for every second waited.
int retryBusyFile(void *, int tries)
{
    thread_local QElapsedTimer waited;
    if (tries == 0)
        waited.start();
    const qint64 elapsed = waited.elapsed();
    if (elapsed >= kBusyTimeoutSeconds * 1000)
        return 0;
    const qint64 sleep = elapsed < kEagerRetryMs ? 1 : std::min(kLongestRetrySleepMs, 1 + (elapsed - kEagerRetryMs) / 20);
    sqlite3_sleep(int(sleep));
    return 1;
}

// libpq's quoting of a key=value value: in single quotes, \ and \' inside.
QString connInfoValue(const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// The SQLSTATE of the server's refusal of a connection with `params`; empty
// when it connects, when no server answers within the connect limit, or
// when the refusal carries no code (no server listening). Qt's driver keeps
// only the refusal's text, worded in the server's language, so libpq is
// asked once more with its messages cut down to the code.
QString connectRefusalState(const PgParams &params)
{
    PGconn *conn = connectWithin(params.connInfo().toUtf8(),
                                 QDeadlineTimer(std::chrono::seconds(params.limits.connectSeconds)));
    if (!conn)
        return {};
    const QString state = PQstatus(conn) == CONNECTION_OK ? QString() : refusalState(conn);
    PQfinish(conn);
    return state;
}

// How often, and how far apart, the server is asked about a transaction whose
// COMMIT lost its answer while it still counts it as in progress (its
// session not yet ended).
constexpr int kCommitLooks = 10;
constexpr int kCommitLookPauseMs = 300;
// How long the end of a lost session is waited for.
constexpr int kSessionEndMs = 5000;

// The text of a failure: the operator's note, then the engine's first line.
QString withDetail(const QString &note, const QString &engineText)
{
    const QString detail = readableDetail(engineText);
    return detail.isEmpty() ? note : note + u"\n数据库信息："_s + detail;
}

} // namespace

int Rows::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Rows::value(qsizetype row, const QString &column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw DbError(QString(), u"column not found: "_s + column);
    return data.at(row).at(c);
}

PgParams PgParams::fromConnInfo(const QString &connInfo)
{
    PgParams p;
    const QString &s = connInfo;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < s.size() && s.at(i).isSpace())
            ++i;
    };
    for (;;) {
        skipBlanks();
        if (i >= s.size())
            break;
        const qsizetype keyStart = i;
        while (i < s.size() && !s.at(i).isSpace() && s.at(i) != QLatin1Char('='))
            ++i;
        const QString key = s.mid(keyStart, i - keyStart).toLower();
        skipBlanks();
        if (i >= s.size() || s.at(i) != QLatin1Char('='))
            continue; // a word without a value
        ++i;
        skipBlanks();
        QString value;
        if (i < s.size() && s.at(i) == QLatin1Char('\'')) {
            for (++i; i < s.size() && s.at(i) != QLatin1Char('\''); ++i) {
                if (s.at(i) == QLatin1Char('\\') && i + 1 < s.size())
                    ++i;
                value += s.at(i);
            }
            ++i; // the closing quote
        } else {
            while (i < s.size() && !s.at(i).isSpace()) {
                if (s.at(i) == QLatin1Char('\\') && i + 1 < s.size())
                    ++i;
                value += s.at(i++);
            }
        }
        if (key == QLatin1String("host") || key == QLatin1String("hostaddr"))
            p.host = value;
        else if (key == QLatin1String("port"))
            p.port = value.toInt();
        else if (key == QLatin1String("user"))
            p.user = value;
        else if (key == QLatin1String("password"))
            p.password = value;
        else if (key == QLatin1String("dbname"))
            p.database = value;
    }
    return p;
}

QString LinkLimits::connectOptions() const
{
    return u"connect_timeout=%1;keepalives=1;keepalives_idle=%2;keepalives_interval=%3;keepalives_count=%4;"
           "tcp_user_timeout=%5"_s
        .arg(connectSeconds)
        .arg(keepaliveIdleSeconds)
        .arg(keepaliveIntervalSeconds)
        .arg(keepaliveCount)
        .arg(qint64(unacknowledgedSeconds) * 1000);
}

QString PgParams::connInfo() const
{
    QStringList parts{u"host="_s + connInfoValue(host), u"port="_s + QString::number(port)};
    if (!user.isEmpty())
        parts.append(u"user="_s + connInfoValue(user));
    if (!password.isEmpty())
        parts.append(u"password="_s + connInfoValue(password));
    if (!database.isEmpty())
        parts.append(u"dbname="_s + connInfoValue(database));
    return parts.join(QLatin1Char(' '));
}

// The prepared statements of exec, by the statement as written. Bounded:
// when full it starts again, so statements built with varying texts do not
// pile up.
struct Db::PreparedCache {
    static constexpr int kLimit = 64;
    struct Entry {
        QString translated;
        std::shared_ptr<QSqlQuery> query;
    };
    QHash<QString, Entry> entries;
    // keepStatistics: the tables this connection found empty, by their oid,
    // with the server's count of rows inserted into each at the time.
    QHash<qint64, qint64> emptyTables;
};

Db::Db(Engine engine, QString connectionName, QString location)
    : m_dialect(engine)
    , m_connectionName(std::move(connectionName))
    , m_location(std::move(location))
    , m_prepared(std::make_unique<PreparedCache>())
{
}

void Db::forgetPrepared() const
{
    // Each kept statement is deallocated on the server as it goes.
    const LinkWatch::Waiting waiting(m_watch.get());
    m_prepared->entries.clear();
}

Db::~Db()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        {
            const LinkWatch::Waiting waiting(m_watch.get());
            if (db.isOpen() && m_txDepth > 0)
                db.rollback();
        }
        forgetPrepared();
        if (m_watch)
            m_watch->detach();
        if (db.isOpen())
            db.close();
    }
    m_watch.reset();
    QSqlDatabase::removeDatabase(m_connectionName);
    if (m_holdsLiveFile)
        LiveDatabase::closed(m_location);
}

std::unique_ptr<Db> Db::openSqlite(const QString &file, bool create)
{
    const QString purpose = u"open the database file"_s;
    if (!create && !QFile::exists(file))
        throw DbError(purpose, u"database file not found: "_s + file);

    const QString name = nextConnectionName();
    std::unique_ptr<Db> self(new Db(Engine::Sqlite, name, file));
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
    db.setDatabaseName(file);
    if (!db.open())
        throw DbError(purpose, errorText(db.lastError()));
    LiveDatabase::opened(file);
    self->m_holdsLiveFile = true;

    const QVariant handle = db.driver()->handle();
    auto *sqlite = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.data()) : nullptr;
    if (!sqlite)
        throw DbError(purpose, u"no SQLite handle"_s);
    registerSqliteFunctions(sqlite);
    sqlite3_busy_handler(sqlite, retryBusyFile, nullptr);
    // Write-ahead log: readers keep their snapshot and never block a writer.
    // The mode stays with the file; a file another program holds locked
    // right now keeps its old mode until it is opened again.
    {
        QSqlQuery wal(db);
        wal.exec(u"PRAGMA journal_mode=WAL"_s);
    }
    return self;
}

void Db::proveWritable()
{
    if (engine() != Engine::Sqlite)
        return;
    const QString purpose = u"write the database file"_s;
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    // Setting the header's user version to what it holds makes the engine
    // open the file for writing and start its journal, and changes nothing
    // once undone. Beginning alone writes nothing and succeeds on a
    // read-only file.
    QSqlError failure;
    bool begun = q.exec(u"BEGIN IMMEDIATE"_s);
    if (begun && q.exec(u"PRAGMA user_version"_s) && q.next()) {
        const QString set = u"PRAGMA user_version=%1"_s.arg(q.value(0).toLongLong());
        if (!q.exec(set))
            failure = q.lastError();
    } else {
        failure = q.lastError();
    }
    if (begun)
        q.exec(u"ROLLBACK"_s);
    if (!failure.isValid())
        return;
    bool ok = false;
    const int code = failure.nativeErrorCode().toInt(&ok) & 0xff;
    if (ok && (code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM))
        throw DatabaseUnwritable(purpose, errorText(failure));
    throw DbError(purpose, errorText(failure));
}

std::unique_ptr<Db> Db::openPostgres(const PgParams &params)
{
    const QString purpose = u"connect to the database server"_s;
    const QString name = nextConnectionName();
    std::unique_ptr<Db> self(
        new Db(Engine::Postgres, name, params.host + QLatin1Char(':') + QString::number(params.port) + QLatin1Char('/') + params.database));
    self->m_pg = params;
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, name);
    db.setHostName(params.host);
    db.setPort(params.port);
    db.setUserName(params.user);
    db.setPassword(params.password);
    db.setDatabaseName(params.database);
    db.setConnectOptions(params.limits.connectOptions());
    if (!db.open()) {
        const QSqlError error = db.lastError();
        const QString state = error.nativeErrorCode().isEmpty() ? connectRefusalState(params) : error.nativeErrorCode();
        if (state == QLatin1String("3D000"))
            throw DatabaseMissing(purpose, errorText(error));
        throw DbError(purpose, errorText(error));
    }
    self->m_watch = std::make_unique<LinkWatch>(params);
    self->startPgSession(purpose);
    return self;
}

void Db::startPgSession(const QString &purpose) const
{
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    PGconn *conn = pgConnection(db);
    if (m_watch)
        m_watch->attach(conn);
    const LinkWatch::Waiting waiting(m_watch.get());
    // The settings and when the session started, in one round trip.
    QStringList settings = {u"set_config('datestyle','ISO, YMD',false)"_s,
                            u"set_config('client_min_messages','warning',false)"_s};
    // The server compiles a statement whose estimated cost is high (a
    // payroll run over tens of thousands of members) before running it,
    // which takes seconds for statements that run in a fraction of one.
    if (conn && PQserverVersion(conn) >= 110000)
        settings << u"set_config('jit','off',false)"_s;
    const QString sql = u"select (select backend_start::text from pg_stat_activity where pid=pg_backend_pid()),"_s
        + settings.join(QLatin1Char(','));
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        throw DbError(purpose, errorText(q.lastError()), sql);
    m_sessionPid = conn ? PQbackendPID(conn) : 0;
    m_sessionStarted = q.value(0).toString();
}

void Db::endLostSession(qint64 pid, const QString &started) const
{
    if (pid == 0 || started.isEmpty())
        return;
    // A session whose connection is lost may live on at the server for as
    // long as the server's own keepalives take (hours by default), holding
    // its transaction's locks and keeping that transaction's outcome open.
    // It is this user's own: ended, and waited for a while. The start time
    // keeps another session that took over its process number safe.
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    PGconn *conn = pgConnection(db);
    const QString end = conn && PQserverVersion(conn) >= 140000 ? u"pg_terminate_backend(pid,%1)"_s.arg(kSessionEndMs)
                                                                 : u"pg_terminate_backend(pid)"_s;
    QSqlQuery q(db);
    if (!q.prepare(u"select "_s + end + u" from pg_stat_activity where pid=? and backend_start::text=?"_s))
        return;
    q.addBindValue(pid);
    q.addBindValue(started);
    // Best effort: a session that cannot be ended ends with the server's
    // own keepalives.
    q.exec();
}

bool Db::connectionLost() const
{
    if (engine() != Engine::Postgres)
        return false;
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.isOpen())
        return true;
    PGconn *conn = pgConnection(db);
    return !conn || PQstatus(conn) == CONNECTION_BAD;
}

bool Db::connectionLost(const QSqlError &error) const
{
    // The local file reports ordinary statement errors as ConnectionError
    // too; it has nothing to reconnect.
    if (engine() != Engine::Postgres)
        return false;
    // The server's own word that it ended the session (SQLSTATE class 08,
    // 57P01-57P03) comes before libpq notices the closed socket.
    const QString state = error.nativeErrorCode();
    return error.type() == QSqlError::ConnectionError || state.startsWith(QLatin1String("08"))
        || state == QLatin1String("57P01") || state == QLatin1String("57P02") || state == QLatin1String("57P03")
        || connectionLost();
}

void Db::reopen(const QString &purpose) const
{
    // Prepared statements belong to the session that is gone.
    forgetPrepared();
    const qint64 lostPid = m_sessionPid;
    const QString lostStarted = m_sessionStarted;
    m_sessionPid = 0;
    m_sessionStarted.clear();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (m_watch)
        m_watch->detach();
    db.close();
    if (!db.open()) {
        // No server to reconnect to: told as the action's failure, with what
        // to do, the driver's own first line last.
        const QString engineText = errorText(db.lastError());
        throw EngineError(purpose, withDetail(kServerAway, engineText), engineText, EngineError::Cause::ServerAway);
    }
    startPgSession(purpose);
    const LinkWatch::Waiting waiting(m_watch.get());
    endLostSession(lostPid, lostStarted);
}

QString Db::engineText(const QSqlError &error) const
{
    if (m_watch && m_watch->cut() != LinkWatch::Cut::None)
        return m_watch->cutText();
    return errorText(error);
}

QString Db::failureText(const QSqlError &error) const
{
    const QString text = engineText(error);
    // What the operator can do comes first, the engine's own words after it.
    if (connectionLost(error))
        return withDetail(kLostInTransaction, text);
    if (engine() == Engine::Sqlite && isLockedFile(error))
        return withDetail(kLockedFile, text);
    return text;
}

void Db::throwFailure(const QString &purpose, const QSqlError &error, const QString &sql) const
{
    const QString state = error.nativeErrorCode();
    if (engine() == Engine::Postgres && (state == QLatin1String("40P01") || state == QLatin1String("40001")))
        throw DbConflict(purpose, errorText(error), sql);
    const bool outOfRange = engine() == Engine::Postgres ? state == QLatin1String("22003")
                                                         : errorText(error).contains(QLatin1String(kOutOfRangeMark));
    if (outOfRange)
        throw NumberOutOfRange(purpose, failureText(error), errorText(error), sql);
    const bool duplicate = engine() == Engine::Postgres ? state == QLatin1String("23505")
                                                        : errorText(error).contains(QLatin1String("UNIQUE constraint failed"));
    if (duplicate)
        throw DuplicateKey(purpose, failureText(error), errorText(error), sql);
    EngineError::Cause cause = EngineError::Cause::Refused;
    if (connectionLost(error))
        cause = EngineError::Cause::ConnectionLost;
    else if (engine() == Engine::Sqlite && isLockedFile(error))
        cause = EngineError::Cause::LockedFile;
    throw EngineError(purpose, failureText(error), engineText(error), cause, sql);
}

Db::LostRun Db::lostOutside(const QSqlError &error, const QString &sql, bool sent) const
{
    const bool serverAway = m_watch && m_watch->cut() == LinkWatch::Cut::ServerAway;
    // The server's own word that it ended the session (57P01 ...) is the
    // statement's answer: it did nothing. Without it the answer was lost
    // on the way, after the server may have done the statement.
    const bool answered = !error.nativeErrorCode().isEmpty();
    if (sent && !answered && !changesNothing(sql))
        return LostRun::Unknown;
    // A server the watch could not reach is not waited for a second time.
    return serverAway ? LostRun::ServerAway : LostRun::RunAgain;
}

void Db::throwLost(const QString &purpose, const QSqlError &error, const QString &sql, LostRun what) const
{
    const QString text = engineText(error);
    switch (what) {
    case LostRun::Unknown:
        throw EngineError(purpose, withDetail(kWriteUnknown, text), text, EngineError::Cause::OutcomeUnknown, sql);
    case LostRun::ServerAway:
        throw EngineError(purpose, withDetail(kServerAway, text), text, EngineError::Cause::ServerAway, sql);
    case LostRun::RunAgain:
        break;
    }
    throwFailure(purpose, error, sql);
}

QSqlQuery Db::run(const QString &sql, const QVariantList &binds, const QString &purpose, const QString &original,
                  bool retry) const
{
    const LinkWatch::Waiting waiting(m_watch.get());
    // Outside a transaction a connection already known to be gone is
    // reopened first; inside one the statement fails on it below.
    if (m_txDepth == 0 && connectionLost())
        reopen(purpose);
    if (m_observer)
        m_observer(sql, binds);
    for (bool retried = !retry;; retried = true) {
        QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
        q.setForwardOnly(true);
        bool sent = false;
        if (execute(q, sql, binds, engine() == Engine::Postgres, &sent))
            return q;
        const QSqlError error = q.lastError();
        if (m_txDepth == 0 && connectionLost(error)) {
            const LostRun what = lostOutside(error, sql, sent);
            if (what == LostRun::RunAgain && !retried) {
                reopen(purpose);
                continue;
            }
            throwLost(purpose, error, original, what);
        }
        throwFailure(purpose, error, original);
    }
}

int Db::maxBoundValues() const
{
    if (engine() == Engine::Postgres)
        return 65535; // the protocol counts a statement's parameters in 16 bits
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    auto *sqlite = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.constData()) : nullptr;
    // Without a handle, the smallest limit any build of the engine has had.
    return sqlite ? sqlite3_limit(sqlite, SQLITE_LIMIT_VARIABLE_NUMBER, -1) : 999;
}

QString Db::translate(const QString &sql) const
{
    return translateSql(sql, engine());
}

int Db::exec(const QString &sql, const QVariantList &binds, const QString &purpose)
{
    if (!binds.isEmpty())
        return execPrepared(sql, binds, purpose);
    QSqlQuery q = run(translate(sql), binds, purpose, sql);
    return q.numRowsAffected();
}

void Db::runPrepared(const QString &sql, const QVariantList &binds, const QString &purpose,
                     const std::function<void(QSqlQuery &)> &use)
{
    const LinkWatch::Waiting waiting(m_watch.get());
    if (m_txDepth == 0 && connectionLost())
        reopen(purpose);
    // After a lost connection outside a transaction, when lostOutside()
    // allows: once more on a new session.
    const auto again = [&](const QSqlError &error, bool sent) {
        const LostRun what = lostOutside(error, translate(sql), sent);
        if (what != LostRun::RunAgain)
            throwLost(purpose, error, sql, what);
        reopen(purpose);
        QSqlQuery fresh = run(translate(sql), binds, purpose, sql, false);
        use(fresh);
    };
    auto found = m_prepared->entries.find(sql);
    if (found == m_prepared->entries.end()) {
        if (m_prepared->entries.size() >= PreparedCache::kLimit)
            forgetPrepared();
        const QString translated = translate(sql);
        auto query = std::make_shared<QSqlQuery>(QSqlDatabase::database(m_connectionName, false));
        query->setForwardOnly(true);
        if (!query->prepare(translated)) {
            const QSqlError error = query->lastError();
            if (m_txDepth == 0 && connectionLost(error))
                return again(error, false);
            throwFailure(purpose, error, sql);
        }
        found = m_prepared->entries.insert(sql, PreparedCache::Entry{translated, std::move(query)});
    }
    if (m_observer)
        m_observer(found->translated, binds);
    // Held here, so the query outlives a cache cleared while it runs.
    const std::shared_ptr<QSqlQuery> kept = found->query;
    for (int i = 0; i < binds.size(); ++i)
        kept->bindValue(i, bindable(binds.at(i)));
    if (!kept->exec()) {
        const QSqlError error = kept->lastError();
        if (m_txDepth == 0 && connectionLost(error))
            return again(error, true);
        // The statement stays prepared: a refused row does not spoil it.
        throwFailure(purpose, error, sql);
    }
    // Done with the result either way; the statement stays prepared for the next run.
    struct Finish {
        QSqlQuery &q;
        ~Finish() { q.finish(); }
    } finish{*kept};
    use(*kept);
}

int Db::execPrepared(const QString &sql, const QVariantList &binds, const QString &purpose)
{
    int changed = 0;
    runPrepared(sql, binds, purpose, [&](QSqlQuery &q) { changed = q.numRowsAffected(); });
    return changed;
}

Rows Rows::readAll(RowReader &reader)
{
    Rows rows;
    rows.columns = reader.columns();
    const int n = static_cast<int>(rows.columns.size());
    while (reader.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(reader.value(i));
        rows.data.append(std::move(row));
    }
    return rows;
}

void Db::readPrepared(const QString &sql, const QVariantList &binds, const QString &purpose,
                      const std::function<void(RowReader &)> &use)
{
    runPrepared(sql, binds, purpose, [&](QSqlQuery &q) {
        RowReader reader(*this, &q, purpose, sql);
        use(reader);
    });
}

Rows Db::queryPrepared(const QString &sql, const QVariantList &binds, const QString &purpose)
{
    Rows rows;
    runPrepared(sql, binds, purpose, [&](QSqlQuery &q) {
        RowReader reader(*this, &q, purpose, sql);
        rows = Rows::readAll(reader);
    });
    return rows;
}

std::pair<QList<QVariantList>, QList<QVariantList>> Db::queryPair(const ReadPart &first, const ReadPart &second,
                                                                  const QString &purpose)
{
    // "select 0,f.*,null,... from (<first>) as f union all select 1,null,...,s.*
    // from (<second>) as s": each column holds the values of one part and
    // Nulls, which take that part's type on the server.
    const auto nulls = [](int n) { return QStringList(n, u"null"_s).join(QLatin1Char(',')); };
    const QString sql = u"select 0,f.*,%1 from (%2) as f union all select 1,%3,s.* from (%4) as s"_s.arg(
        nulls(second.columns), first.sql, nulls(first.columns), second.sql);
    const Rows rows = query(sql, first.binds + second.binds, purpose);
    std::pair<QList<QVariantList>, QList<QVariantList>> out;
    for (const QVariantList &r : rows.data) {
        if (r.at(0).toInt() == 0)
            out.first.append(r.mid(1, first.columns));
        else
            out.second.append(r.mid(1 + first.columns, second.columns));
    }
    return out;
}

Rows Db::query(const QString &sql, const QVariantList &binds, const QString &purpose)
{
    RowReader reader = read(sql, binds, purpose);
    return Rows::readAll(reader);
}

RowReader Db::read(const QString &sql, const QVariantList &binds, const QString &purpose)
{
    return RowReader(*this, run(translate(sql), binds, purpose, sql), purpose, sql);
}

RowReader::RowReader(const Db &db, QSqlQuery query, QString purpose, QString sql)
    : m_db(&db)
    , m_owned(std::make_unique<QSqlQuery>(std::move(query)))
    , m_query(m_owned.get())
    , m_purpose(std::move(purpose))
    , m_sql(std::move(sql))
{
    readColumns();
}

RowReader::RowReader(const Db &db, QSqlQuery *query, QString purpose, QString sql)
    : m_db(&db)
    , m_query(query)
    , m_purpose(std::move(purpose))
    , m_sql(std::move(sql))
{
    readColumns();
}

void RowReader::readColumns()
{
    const QSqlRecord rec = m_query->record();
    m_columns.reserve(rec.count());
    m_dateColumns.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i) {
        m_columns.append(rec.fieldName(i));
        const int type = rec.field(i).metaType().id();
        m_dateColumns.append(type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime);
    }
}

RowReader::RowReader(RowReader &&other) noexcept = default;

RowReader::~RowReader()
{
    // A query left before its last row reads the rest of its answer.
    if (m_owned) {
        const LinkWatch::Waiting waiting(m_db->m_watch.get());
        m_owned.reset();
    }
}

bool RowReader::next()
{
    const LinkWatch::Waiting waiting(m_db->m_watch.get());
    if (m_query->next())
        return true;
    const QSqlError error = m_query->lastError();
    if (error.type() != QSqlError::NoError)
        m_db->throwFailure(m_purpose, error, m_sql);
    return false;
}

bool RowReader::isNull(int column) const
{
    return m_query->isNull(column);
}

QVariant RowReader::value(int column) const
{
    // Only columns the driver types as dates need turning into text; the
    // others are handed on as they come, which matters for lists of 100,000 rows.
    if (m_dateColumns.at(column))
        return DateText::fromVariant(m_query->value(column));
    return m_query->value(column);
}

QVariant Db::scalar(const QString &sql, const QVariantList &binds, const QString &purpose)
{
    const LinkWatch::Waiting waiting(m_watch.get());
    QSqlQuery q = run(translate(sql), binds, purpose, sql);
    if (!q.next())
        return {};
    return DateText::fromVariant(q.value(0));
}

qint64 Db::insertReturningKey(const QString &sql, const QVariantList &binds, const QString &keyColumn,
                              const QString &purpose)
{
    // Prepared once per statement: a batch of rows inserts through one statement.
    qint64 key = 0;
    if (engine() == Engine::Postgres) {
        const QString withKey = sql + u" returning ["_s + keyColumn + QLatin1Char(']');
        bool returned = false;
        runPrepared(withKey, binds, purpose, [&](QSqlQuery &q) {
            returned = q.next();
            if (returned)
                key = q.value(0).toLongLong();
        });
        if (!returned)
            throw DbError(purpose, u"数据库没有返回新记录的编号，没有保存任何内容。"_s, sql);
        return key;
    }
    runPrepared(sql, binds, purpose, [&](QSqlQuery &q) { key = q.lastInsertId().toLongLong(); });
    return key;
}

void Db::execRaw(const QString &sql, const QString &purpose)
{
    run(sql, {}, purpose, sql);
}

QStringList Db::tables() const
{
    const QString sql = engine() == Engine::Postgres
        ? u"select table_name from information_schema.tables where table_schema=current_schema() "
                         "and table_type='BASE TABLE' order by table_name"_s
        : u"select name from sqlite_master where type='table' and name not like 'sqlite_%' order by name"_s;
    const LinkWatch::Waiting waiting(m_watch.get());
    QSqlQuery q = run(sql, {}, u"list the tables"_s, sql);
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

QStringList Db::columns(const QString &table) const
{
    const QString sql = engine() == Engine::Postgres
        // The catalog itself: the information schema's view of it costs
        // milliseconds a call, and moves between tables ask on every move.
        // The name is written into the text, so that the look-up is one
        // round trip to the server, with nothing to prepare.
        ? u"select a.attname from pg_catalog.pg_attribute a join pg_catalog.pg_class c on c.oid=a.attrelid "
                         "join pg_catalog.pg_namespace n on n.oid=c.relnamespace where n.nspname=current_schema() "
                         "and c.relname=%1 and c.relkind in ('r','v','f','p') and a.attnum>0 and not a.attisdropped order by a.attnum"_s
              .arg(sqlQuote(table))
        : u"select name from pragma_table_info(%1) order by cid"_s.arg(sqlQuote(table));
    const LinkWatch::Waiting waiting(m_watch.get());
    QSqlQuery q = run(sql, {}, u"list the columns of "_s + table, sql);
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

void Db::backupTo(const QString &file) const
{
    const QString purpose = u"back up the database"_s;
    if (LiveDatabase::isLive(file))
        throw DbError(purpose, u"备份文件不能覆盖正在使用的数据库文件："_s + QDir::toNativeSeparators(file));
    // The copy is written under a temporary name in the target's folder and
    // takes the target's name only once it is complete, so a failure leaves
    // an earlier backup of that name as it was.
    const QFileInfo target(file);
    QTemporaryFile partial(target.absolutePath() + QLatin1Char('/') + target.fileName() + u".XXXXXX.part"_s);
    if (!partial.open())
        throw DbError(purpose, u"不能在文件夹 "_s + QDir::toNativeSeparators(target.absolutePath())
                                   + u" 中写入备份文件，没有保存任何内容。\n系统信息："_s + partial.errorString());
    partial.close();
    // The usual permissions of a new file, not the temporary file's owner-only ones.
    partial.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString temporary = partial.fileName();
    // VACUUM INTO writes the copy through a rollback journal of its own
    // beside it, which a copy that fails (a full disk) may leave behind; it
    // is named after the temporary file, so it is this backup's alone.
    const auto removeJournal = qScopeGuard([&temporary] { QFile::remove(temporary + u"-journal"_s); });
    if (engine() == Engine::Sqlite) {
        // VACUUM INTO takes an empty file.
        const QString sql = u"VACUUM INTO "_s + sqlQuote(temporary);
        run(sql, {}, purpose, sql);
    } else {
        dumpServerTo(temporary, purpose);
    }
    // rename() replaces the target in one step.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        throw DbError(purpose, u"不能用新的备份替换文件 "_s + QDir::toNativeSeparators(file) + u"。\n系统信息："_s
                                   + QString::fromLocal8Bit(std::strerror(errno)));
    partial.setAutoRemove(false);
}

void Db::dumpServerTo(const QString &file, const QString &purpose) const
{
    QProcess dump;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"PGPASSWORD"_s, m_pg.password);
    dump.setProcessEnvironment(env);
    dump.start(u"pg_dump"_s,
               {u"-h"_s, m_pg.host, u"-p"_s, QString::number(m_pg.port),
                u"-U"_s, m_pg.user, u"-F"_s, u"c"_s,
                u"-f"_s, file, m_pg.database});
    if (!dump.waitForStarted())
        throw DbError(purpose, u"无法启动备份程序 pg_dump，请确认系统中已经安装。\n系统信息："_s + dump.errorString());
    dump.waitForFinished(-1);
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        const QString words = QString::fromLocal8Bit(dump.readAllStandardError()).trimmed();
        const QString failed = u"备份程序 pg_dump 执行失败。"_s;
        throw DbError(purpose, words.isEmpty() ? failed : failed + u"\n数据库信息："_s + readableDetail(words));
    }
}

void Db::optimize()
{
    const QString purpose = u"optimise the database"_s;
    // Statements kept prepared would hold the file open for reading.
    forgetPrepared();
    const QStringList statements = engine() == Engine::Sqlite
        ? QStringList{u"VACUUM"_s, u"ANALYZE"_s}
        : QStringList{u"VACUUM ANALYZE"_s};
    for (const QString &sql : statements)
        run(sql, {}, purpose, sql);
}

void Db::keepStatistics()
{
    if (engine() != Engine::Postgres || m_txDepth > 0)
        return;
    const QString purpose = u"refresh the planner's statistics"_s;
    const LinkWatch::Waiting waiting(m_watch.get());
    // The tables whose statistics know of no page, with the rows the server
    // counts as inserted into each (its cumulative statistics and this
    // session's own not yet reported): a catalog read that opens no table.
    const QString list = u"select c.oid::bigint,c.relname,"
                         "pg_stat_get_tuples_inserted(c.oid)+pg_stat_get_xact_tuples_inserted(c.oid) from pg_class c "
                         "where c.relnamespace=current_schema()::regnamespace and c.relkind='r' and c.relpages=0"_s;
    struct Table {
        qint64 oid;
        QString name;
        qint64 inserted;
    };
    QList<Table> unsure;
    QHash<qint64, qint64> stillEmpty;
    for (QSqlQuery q = run(list, {}, purpose, list); q.next();) {
        const Table t{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong()};
        // A table found empty before stays so while nothing was inserted
        // into it since; any other is measured (which opens it).
        const auto known = m_prepared->emptyTables.constFind(t.oid);
        if (known != m_prepared->emptyTables.cend() && *known == t.inserted)
            stillEmpty.insert(t.oid, t.inserted);
        else
            unsure.append(t);
    }
    m_prepared->emptyTables = stillEmpty;
    if (unsure.isEmpty())
        return;
    QStringList oids;
    for (const Table &t : std::as_const(unsure))
        oids << QString::number(t.oid);
    const QString measure = u"select c.oid::bigint from pg_class c where c.oid in (%1) and c.relpages=0 "
                            "and pg_relation_size(c.oid)>0"_s.arg(oids.join(QLatin1Char(',')));
    QSet<qint64> filled;
    for (QSqlQuery q = run(measure, {}, purpose, measure); q.next();)
        filled.insert(q.value(0).toLongLong());
    QStringList toAnalyze;
    for (const Table &t : std::as_const(unsure)) {
        if (filled.contains(t.oid))
            toAnalyze << t.name;
        else
            m_prepared->emptyTables.insert(t.oid, t.inserted);
    }
    if (toAnalyze.isEmpty())
        return;
    // One session analyzes at a time: workstations that start their month
    // runs together on a fresh database would otherwise analyze the same
    // tables each, one after the other. The others go on without waiting and
    // look again at their next run.
    const QString take = u"select pg_try_advisory_lock(%1)"_s.arg(kStatisticsLockKey);
    QSqlQuery taken = run(take, {}, purpose, take);
    if (!taken.next() || !taken.value(0).toBool())
        return;
    const QString release = u"select pg_advisory_unlock(%1)"_s.arg(kStatisticsLockKey);
    try {
        for (const QString &table : std::as_const(toAnalyze)) {
            const QString sql = u"analyze \"%1\""_s.arg(QString(table).replace(QLatin1Char('"'), u"\"\""_s));
            run(sql, {}, purpose, sql);
        }
    } catch (const DbError &) {
        try {
            run(release, {}, purpose, release);
        } catch (const DbError &) {
            // The lock goes with the session.
        }
        throw;
    }
    run(release, {}, purpose, release);
}

void Db::begin()
{
    const QString purpose = u"begin a transaction"_s;
    // The local file's writer is chosen when the transaction begins, under
    // the busy timeout: a transaction that read first could not become the
    // writer once another connection had committed, and would fail at once.
    if (m_txDepth == 0) {
        run(engine() == Engine::Sqlite ? u"BEGIN IMMEDIATE"_s : u"BEGIN"_s, {}, purpose, {});
        m_txMarks.clear();
    }
    else
        run(u"SAVEPOINT sp%1"_s.arg(m_txDepth), {}, purpose, {});
    ++m_txDepth;
}

void Db::commit()
{
    const QString purpose = u"commit a transaction"_s;
    if (m_txDepth == 1) {
        const LinkWatch::Waiting waiting(m_watch.get());
        // Never through run(): a COMMIT must not be repeated on a new connection.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        // The server's number of the transaction, asked just before the
        // COMMIT, so that the server can say afterwards whether a COMMIT
        // whose answer was lost committed it. A transaction that wrote
        // nothing has none, and a lost COMMIT lost nothing of it.
        // A transaction the server holds as failed already refuses the
        // question, and its COMMIT says what became of it as before.
        qint64 txid = 0;
        if (engine() == Engine::Postgres) {
            QSqlQuery q(db);
            if (q.exec(u"select txid_current_if_assigned()"_s) && q.next()) {
                txid = q.value(0).toLongLong();
            } else if (connectionLost(q.lastError())) {
                // Lost before the COMMIT was sent: the server undoes the transaction.
                m_txDepth = 0;
                m_txMarks.clear();
                throwFailure(purpose, q.lastError(), {});
            }
        }
        const bool ok = db.commit();
        m_txDepth = 0;
        m_txMarks.clear();
        if (!ok) {
            const QSqlError error = db.lastError();
            if (txid != 0 && connectionLost(error))
                return settleLostCommit(purpose, error, txid);
            if (db.isOpen() && !connectionLost(error))
                db.rollback();
            throwFailure(purpose, error, {});
        }
        return;
    }
    const int savepoint = m_txDepth - 1;
    m_txDepth = savepoint;
    run(u"RELEASE SAVEPOINT sp%1"_s.arg(savepoint), {}, purpose, {});
}

void Db::settleLostCommit(const QString &purpose, const QSqlError &error, qint64 txid)
{
    const QString text = engineText(error);
    const auto unknown = [&] {
        throw EngineError(purpose, withDetail(kCommitUnknown, text), text, EngineError::Cause::OutcomeUnknown);
    };
    // A server the watch could not reach a moment ago is not waited for again.
    if (m_watch && m_watch->cut() == LinkWatch::Cut::ServerAway)
        unknown();
    try {
        // Ends the lost session when it still lives, which settles a
        // transaction whose COMMIT never arrived.
        reopen(purpose);
    } catch (const DbError &) {
        unknown();
    }
    const LinkWatch::Waiting waiting(m_watch.get());
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    for (int look = 0; look < kCommitLooks; ++look) {
        if (look > 0)
            QThread::msleep(kCommitLookPauseMs);
        QSqlQuery q(db);
        if (!q.exec(u"select txid_status(%1)"_s.arg(txid)) || !q.next())
            unknown();
        const QString status = q.value(0).toString();
        if (status == QLatin1String("committed"))
            return;
        if (status == QLatin1String("aborted"))
            throw EngineError(purpose, withDetail(kLostInTransaction, text), text, EngineError::Cause::ConnectionLost);
        // "in progress": the session of the transaction has not ended yet.
        // Anything else (no status for so old a number) cannot be settled.
        if (status != QLatin1String("in progress"))
            unknown();
    }
    unknown();
}

void Db::rollback()
{
    const LinkWatch::Waiting waiting(m_watch.get());
    --m_txDepth;
    // Holds taken after the savepoint are let go with it.
    m_txMarks.clear();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // A lost connection took its transaction with it; nothing to undo.
    if (!db.isOpen())
        return;
    if (m_txDepth == 0) {
        db.rollback();
    } else {
        // Best effort: the outer transaction will be rolled back too if this fails.
        QSqlQuery q(db);
        q.exec(u"ROLLBACK TO SAVEPOINT sp%1"_s.arg(m_txDepth));
        q.exec(u"RELEASE SAVEPOINT sp%1"_s.arg(m_txDepth));
    }
}

namespace {
constexpr qint64 kSerializePollMs = 1000;
}

void Db::serialize(const QString &key)
{
    const QString purpose = u"wait for other workstations' changes of "_s + key;
    if (m_txDepth == 0)
        throw DbError(purpose, u"serialize() needs a transaction"_s);
    if (engine() != Engine::Postgres)
        return;
    // A statement waiting on the server keeps the horizon of the snapshot it
    // took, and so keeps every row version written since from being pruned:
    // with several workstations queued on one month, each rewrite of the
    // month's rows went to new pages instead of the room left in its own.
    // So the wait is made here between short tries, holding no snapshot;
    // past a second it waits on the server, whose deadlock check then
    // decides between keys taken in opposite orders.
    QElapsedTimer waited;
    waited.start();
    for (int pause = 1; waited.elapsed() < kSerializePollMs; pause = std::min(2 * pause, 32)) {
        if (scalar(u"select pg_try_advisory_xact_lock(hashtextextended(?, 0))"_s, {key}, purpose).toBool())
            return;
        QThread::msleep(pause);
    }
    run(u"select pg_advisory_xact_lock(hashtextextended(?, 0))"_s, {key}, purpose, {});
}

void Db::lockRows(const QString &select, const QVariantList &binds, const QString &purpose, RowLock mode)
{
    // Outside a transaction each statement stands alone: nothing to hold.
    // Prepared once per connection, as exec() keeps its statements: a hold
    // taken per saved employee costs one round trip to the server.
    if (m_txDepth > 0 && engine() == Engine::Postgres)
        runPrepared(select + (mode == RowLock::Share ? u" for share"_s : u" for update"_s), binds,
                    purpose, [](QSqlQuery &) {});
}

Rows Db::queryLocked(const QString &select, const QVariantList &binds, const QString &purpose, RowLock mode)
{
    if (m_txDepth == 0 || engine() != Engine::Postgres)
        return query(select, binds, purpose);
    RowReader reader(*this,
                     run(translate(select) + (mode == RowLock::Share ? u" for share"_s : u" for update"_s),
                         binds, purpose, select),
                     purpose, select);
    return Rows::readAll(reader);
}

void retryConflicts(Db &db, const std::function<void()> &action)
{
    constexpr int kAttempts = 3;
    for (int attempt = 1;; ++attempt) {
        try {
            action();
            return;
        } catch (const DbConflict &) {
            if (attempt == kAttempts || db.inTransaction())
                throw;
        }
        // Apart a little, so the sessions that met do not meet again at once.
        QThread::msleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(20, 80 * attempt)));
    }
}

Transaction::Transaction(Db &db)
    : m_db(db)
{
    m_db.begin();
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_open)
        return;
    m_open = false;
    m_db.commit();
}

int execExplained(Db &db, const QString &sql, const QVariantList &binds, const QString &purpose,
                  const std::function<void()> &explain)
{
    try {
        Transaction step(db);
        const int changed = db.exec(sql, binds, purpose);
        step.commit();
        return changed;
    } catch (const NumberOutOfRange &) {
        explain();
        throw;
    }
}
