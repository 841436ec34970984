#include "scratchtable.h"

#include "platform/db/db.h"
#include "platform/db/jsonrows.h"
#include "platform/db/schema.h"
#include "platform/db/sqlliteral.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString bracketed(const QString &name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// Rows bound value by value go in statements of up to 200, well below
// either engine's limit of bound values.
constexpr qsizetype kRowsPerStatement = 200;

} // namespace

ScratchTable::ScratchTable(QString table, QStringList columns)
    : m_table(std::move(table))
    , m_columns(std::move(columns))
    , m_key(u"sid"_s)
{
    if (const TableDef *def = shippedSchema().table(m_table)) {
        for (const ColumnDef &c : def->columns) {
            m_all.append(c.name);
            if (c.kind == QLatin1String("autokey"))
                m_key = c.name;
        }
    } else {
        m_all = m_columns;
        m_all << u"opr"_s << m_key;
    }
}

void ScratchTable::replace(Db &db, const QString &opr, const QList<QVariantList> &rows) const
{
    ScratchRun run(db, opr);
    run.replace(*this, rows);
    run.write();
}

void ScratchTable::replaceFrom(Db &db, const QString &opr, const QString &select, const QVariantList &binds) const
{
    ScratchRun run(db, opr);
    run.replaceFrom(*this, select, binds);
    run.write();
}

QString ScratchTable::selectSql(const QString &orderBy) const
{
    QString sql = u"select %1 from [%2] where [opr]=?"_s.arg(sqlColumnList(m_all), m_table);
    if (!orderBy.isEmpty())
        sql += u" order by "_s + orderBy;
    return sql;
}

QList<QVariantList> ScratchTable::read(Db &db, const QString &opr) const
{
    const Rows rows = db.query(u"select %1 from [%2] where [opr]=? order by %3"_s
                                   .arg(sqlColumnList(m_columns), m_table, bracketed(m_key)),
                               {opr}, u"read the scratch table %1"_s.arg(m_table));
    return rows.data;
}

ScratchRun::ScratchRun(Db &db, QString opr)
    : m_db(db)
    , m_opr(std::move(opr))
{
}

void ScratchRun::replace(const ScratchTable &table, QList<QVariantList> rows, QList<ScratchValue> computed)
{
    m_parts.append(Part{table, std::move(rows), std::move(computed), {}, {}});
}

void ScratchRun::replaceFrom(const ScratchTable &table, QString select, QVariantList binds)
{
    m_parts.append(Part{table, {}, {}, std::move(select), std::move(binds)});
}

void ScratchRun::write()
{
    if (m_db.engine() == Engine::Postgres)
        runOnServer(nullptr, {});
    else
        runStatements(nullptr, {});
}

void ScratchRun::writeAndRead(const ScratchTable &shown, const std::function<void(RowReader &)> &use)
{
    if (m_db.engine() == Engine::Postgres)
        runOnServer(&shown, use);
    else
        runStatements(&shown, use);
}

Rows ScratchRun::writeAndRead(const ScratchTable &shown)
{
    Rows rows;
    writeAndRead(shown, [&](RowReader &reader) { rows = Rows::readAll(reader); });
    return rows;
}

std::pair<QString, QVariantList> ScratchRun::jsonInsert(const Part &part) const
{
    const ScratchTable &t = part.table;
    if (!part.select.isEmpty())
        return {u"insert into [%1] (%2,[opr]) "_s.arg(t.table(), sqlColumnList(t.columns())) + part.select, part.binds};
    const std::optional<QString> json = jsonRows(t.columns(), part.rows);
    if (!json)
        return {};
    QStringList targets = t.columns();
    QStringList values;
    for (const QString &c : t.columns())
        values << u"j."_s + bracketed(c);
    for (const ScratchValue &v : part.computed) {
        targets << v.column;
        values << v.sql;
    }
    const QString sql = u"insert into [%1] (%2,[opr]) select %3,? from %4 order by j.[ordinality]"_s
                            .arg(t.table(), sqlColumnList(targets), values.join(QLatin1Char(',')),
                                 m_db.dialect().jsonRowsOf(t.table(), t.columns(), u"j"_s));
    return {sql, {m_opr, *json}};
}

// One statement: "with d0 as (delete ...), w0 as (insert ...), d1 as ...
// select * from w<shown> order by <key>". Its parts see the tables as they
// were before it, so each DELETE takes only the rows the run replaces; the
// statement is atomic and, outside a transaction, commits once. That commit
// does not wait for the server to flush its log to disk (synchronous_commit
// off for this transaction alone): a crash right after it may lose the
// run's rows whole, never part of them, and the next run writes them again,
// while the window already holds what the statement returned.
void ScratchRun::runOnServer(const ScratchTable *shown, const Use &use)
{
    const bool ownTransaction = !m_db.inTransaction();
    QStringList parts;
    if (ownTransaction)
        parts << u"s as (select set_config('synchronous_commit','off',true) as [synchronous_commit])"_s;
    QStringList names;
    QVariantList binds;
    QString main;
    for (qsizetype i = 0; i < m_parts.size(); ++i) {
        const Part &part = m_parts.at(i);
        auto [insert, values] = jsonInsert(part);
        if (insert.isEmpty())
            return runStatements(shown, use);
        const QString &table = part.table.table();
        names << table;
        parts << u"d%1 as (delete from [%2] where [opr]=?)"_s.arg(i).arg(table);
        binds << m_opr;
        if (shown && shown->table() == table) {
            insert += u" returning "_s + sqlColumnList(shown->allColumns());
            main = u"select w.* from w%1 as w%2 order by w.%3"_s.arg(i).arg(ownTransaction ? u",s"_s : QString(),
                                                                           bracketed(shown->key()));
        }
        parts << u"w%1 as (%2)"_s.arg(i).arg(insert);
        binds << values;
    }
    // The shown table not among the run's: read it by its own query.
    if (shown && main.isEmpty())
        return runStatements(shown, use);
    // Every part runs to its end whether the main query reads it or not.
    if (!shown)
        main = ownTransaction ? u"select s.[synchronous_commit] from s"_s : u"select 1"_s;
    const QString sql = u"with "_s + parts.join(QLatin1Char(',')) + QLatin1Char(' ') + main;
    const QString purpose = u"fill the scratch tables %1"_s.arg(names.join(u", "_s));
    const auto send = [&] {
        if (shown)
            m_db.readPrepared(sql, binds, purpose, use);
        else
            m_db.exec(sql, binds, purpose);
    };
    if (ownTransaction) {
        send();
        return;
    }
    // Inside a caller's transaction a failed run is undone alone.
    Transaction step(m_db);
    send();
    step.commit();
}

void ScratchRun::runStatements(const ScratchTable *shown, const Use &use)
{
    Transaction tx(m_db);
    for (const Part &part : std::as_const(m_parts)) {
        const ScratchTable &t = part.table;
        const QString purpose = u"fill the scratch table %1"_s.arg(t.table());
        m_db.exec(u"delete from [%1] where [opr]=?"_s.arg(t.table()), {m_opr}, purpose);
        if (const auto [insert, binds] = jsonInsert(part); !insert.isEmpty()) {
            m_db.exec(insert, binds, purpose);
            continue;
        }
        // Values without a JSON form: bound one by one, then the computed
        // columns of the operator's rows, which are the ones just written.
        const QString tuple = QLatin1Char('(') + sqlPlaceholders(t.columns().size() + 1) + QLatin1Char(')');
        const QString insert = u"insert into [%1] (%2,[opr]) values "_s.arg(t.table(), sqlColumnList(t.columns()));
        for (qsizetype start = 0; start < part.rows.size(); start += kRowsPerStatement) {
            const qsizetype end = std::min(part.rows.size(), start + kRowsPerStatement);
            QStringList tuples;
            QVariantList binds;
            for (qsizetype i = start; i < end; ++i) {
                tuples << tuple;
                binds << part.rows.at(i) << m_opr;
            }
            m_db.exec(insert + tuples.join(QLatin1Char(',')), binds, purpose);
        }
        if (!part.computed.isEmpty()) {
            QStringList sets;
            for (const ScratchValue &v : part.computed)
                sets << bracketed(v.column) + QLatin1Char('=') + v.sql;
            m_db.exec(u"update [%1] set %2 where [opr]=?"_s.arg(t.table(), sets.join(QLatin1Char(','))), {m_opr},
                      purpose);
        }
    }
    if (shown)
        m_db.readPrepared(shown->selectSql(bracketed(shown->key())), {m_opr},
                          u"read the scratch table %1"_s.arg(shown->table()), use);
    tx.commit();
}
