#include "db.h"

#include "sqlitefunctions.h"
#include "sqlliteral.h"
#include "sqltranslator.h"

#include "../text/datetext.h"

#include <QAtomicInt>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("korvan-db-%1").arg(counter.fetchAndAddRelaxed(1));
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

QSqlQuery run(const QString &connection, const QString &sql, const QVariantList &binds,
              const QString &purpose, const QString &original)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    q.setForwardOnly(true);
    bool ok;
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant &v : binds)
                q.addBindValue(bindable(v));
            ok = q.exec();
        }
    }
    if (!ok)
        throw DbError(purpose, errorText(q.lastError()), original);
    return q;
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
        throw DbError(QString(), QStringLiteral("column not found: ") + column);
    return data.at(row).at(c);
}

PgParams PgParams::fromConnInfo(const QString &connInfo)
{
    PgParams p;
    const auto parts = connInfo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = part.left(eq).trimmed().toLower();
        const QString value = part.mid(eq + 1).trimmed();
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

Db::Db(Engine engine, QString connectionName, QString location)
    : m_dialect(engine)
    , m_connectionName(std::move(connectionName))
    , m_location(std::move(location))
{
}

Db::~Db()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) {
            if (m_txDepth > 0)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::unique_ptr<Db> Db::openSqlite(const QString &file, bool create)
{
    const QString purpose = QStringLiteral("open the database file");
    if (!create && !QFile::exists(file))
        throw DbError(purpose, QStringLiteral("database file not found: ") + file);

    const QString name = nextConnectionName();
    std::unique_ptr<Db> self(new Db(Engine::Sqlite, name, file));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        throw DbError(purpose, errorText(db.lastError()));

    const QVariant handle = db.driver()->handle();
    auto *sqlite = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.data()) : nullptr;
    if (!sqlite)
        throw DbError(purpose, QStringLiteral("no SQLite handle"));
    registerSqliteFunctions(sqlite);
    return self;
}

std::unique_ptr<Db> Db::openPostgres(const PgParams &params)
{
    const QString purpose = QStringLiteral("connect to the database server");
    const QString name = nextConnectionName();
    std::unique_ptr<Db> self(
        new Db(Engine::Postgres, name, params.host + QLatin1Char(':') + QString::number(params.port) + QLatin1Char('/') + params.database));
    self->m_pg = params;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(params.host);
    db.setPort(params.port);
    db.setUserName(params.user);
    db.setPassword(params.password);
    db.setDatabaseName(params.database);
    if (!db.open())
        throw DbError(purpose, errorText(db.lastError()));
    self->execRaw(QStringLiteral("SET datestyle TO ISO, YMD"), purpose);
    self->execRaw(QStringLiteral("SET client_min_messages TO warning"), purpose);
    return self;
}

QString Db::translate(const QString &sql) const
{
    return translateSql(sql, engine());
}

int Db::exec(const QString &sql, const QVariantList &binds, const QString &purpose)
{
    QSqlQuery q = run(m_connectionName, translate(sql), binds, purpose, sql);
    return q.numRowsAffected();
}

Rows Db::query(const QString &sql, const QVariantList &binds, const QString &purpose)
{
    QSqlQuery q = run(m_connectionName, translate(sql), binds, purpose, sql);
    Rows rows;
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    rows.columns.reserve(n);
    for (int i = 0; i < n; ++i)
        rows.columns.append(rec.fieldName(i));
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.append(DateText::fromVariant(q.value(i)));
        rows.data.append(std::move(row));
    }
    return rows;
}

QVariant Db::scalar(const QString &sql, const QVariantList &binds, const QString &purpose)
{
    QSqlQuery q = run(m_connectionName, translate(sql), binds, purpose, sql);
    if (!q.next())
        return {};
    return DateText::fromVariant(q.value(0));
}

qint64 Db::insertReturningKey(const QString &sql, const QVariantList &binds, const QString &keyColumn,
                              const QString &purpose)
{
    if (engine() == Engine::Postgres) {
        const QString withKey = sql + QStringLiteral(" returning [") + keyColumn + QLatin1Char(']');
        QSqlQuery q = run(m_connectionName, translate(withKey), binds, purpose, sql);
        if (!q.next())
            throw DbError(purpose, QStringLiteral("the new key was not returned"), sql);
        return q.value(0).toLongLong();
    }
    QSqlQuery q = run(m_connectionName, translate(sql), binds, purpose, sql);
    return q.lastInsertId().toLongLong();
}

void Db::execRaw(const QString &sql, const QString &purpose)
{
    run(m_connectionName, sql, {}, purpose, sql);
}

QStringList Db::tables() const
{
    const QString sql = engine() == Engine::Postgres
        ? QStringLiteral("select table_name from information_schema.tables where table_schema=current_schema() "
                         "and table_type='BASE TABLE' order by table_name")
        : QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite_%' order by name");
    QSqlQuery q = run(m_connectionName, sql, {}, QStringLiteral("list the tables"), sql);
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

QStringList Db::columns(const QString &table) const
{
    const QString sql = engine() == Engine::Postgres
        ? QStringLiteral("select column_name from information_schema.columns where table_schema=current_schema() "
                         "and table_name=? order by ordinal_position")
        : QStringLiteral("select name from pragma_table_info(?) order by cid");
    QSqlQuery q = run(m_connectionName, sql, {table}, QStringLiteral("list the columns of ") + table, sql);
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

void Db::backupTo(const QString &file) const
{
    const QString purpose = QStringLiteral("back up the database");
    if (QFile::exists(file) && !QFile::remove(file))
        throw DbError(purpose, QStringLiteral("cannot replace ") + file);
    if (engine() == Engine::Sqlite) {
        const QString sql = QStringLiteral("VACUUM INTO ") + sqlQuote(file);
        run(m_connectionName, sql, {}, purpose, sql);
        return;
    }
    QProcess dump;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), m_pg.password);
    dump.setProcessEnvironment(env);
    dump.start(QStringLiteral("pg_dump"),
               {QStringLiteral("-h"), m_pg.host, QStringLiteral("-p"), QString::number(m_pg.port),
                QStringLiteral("-U"), m_pg.user, QStringLiteral("-F"), QStringLiteral("c"),
                QStringLiteral("-f"), file, m_pg.database});
    if (!dump.waitForStarted())
        throw DbError(purpose, QStringLiteral("pg_dump could not be started"));
    dump.waitForFinished(-1);
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        QFile::remove(file);
        throw DbError(purpose, QString::fromLocal8Bit(dump.readAllStandardError()).trimmed());
    }
}

void Db::begin()
{
    if (m_txDepth == 0) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (!db.transaction())
            throw DbError(QStringLiteral("begin a transaction"), errorText(db.lastError()));
    } else {
        execRaw(QStringLiteral("SAVEPOINT sp%1").arg(m_txDepth), QStringLiteral("begin a transaction"));
    }
    ++m_txDepth;
}

void Db::commit()
{
    --m_txDepth;
    if (m_txDepth == 0) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (!db.commit()) {
            const QString msg = errorText(db.lastError());
            db.rollback();
            throw DbError(QStringLiteral("commit a transaction"), msg);
        }
    } else {
        execRaw(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_txDepth), QStringLiteral("commit a transaction"));
    }
}

void Db::rollback()
{
    --m_txDepth;
    if (m_txDepth == 0) {
        QSqlDatabase::database(m_connectionName, false).rollback();
    } else {
        // Best effort: the outer transaction will be rolled back too if this fails.
        QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(m_txDepth));
        q.exec(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_txDepth));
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
