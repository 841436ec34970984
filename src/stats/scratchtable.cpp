#include "scratchtable.h"

#include "platform/db/db.h"

#include <algorithm>

using namespace Qt::StringLiterals;

ScratchTable::ScratchTable(QString table, QStringList columns)
    : m_table(std::move(table))
    , m_columns(std::move(columns))
{
}

void ScratchTable::replace(Db &db, const QString &opr, const QList<QVariantList> &rows) const
{
    QStringList names;
    QStringList marks;
    for (const QString &c : m_columns) {
        names << QLatin1Char('[') + c + QLatin1Char(']');
        marks << u"?"_s;
    }
    const QString tuple = QLatin1Char('(') + marks.join(QLatin1Char(',')) + u",?)"_s;
    const QString insert = u"insert into [%1] (%2,[opr]) values "_s.arg(m_table, names.join(QLatin1Char(',')));
    const QString purpose = u"fill the scratch table %1"_s.arg(m_table);
    // Rows go in statements of up to 200, well below either engine's limit of bound values.
    constexpr qsizetype perStatement = 200;
    Transaction tx(db);
    db.exec(u"delete from [%1] where [opr]=?"_s.arg(m_table), {opr}, purpose);
    for (qsizetype start = 0; start < rows.size(); start += perStatement) {
        const qsizetype end = std::min(rows.size(), start + perStatement);
        QStringList tuples;
        QVariantList binds;
        for (qsizetype i = start; i < end; ++i) {
            tuples << tuple;
            binds << rows.at(i) << opr;
        }
        db.exec(insert + tuples.join(QLatin1Char(',')), binds, purpose);
    }
    tx.commit();
}

void ScratchTable::replaceFrom(Db &db, const QString &opr, const QString &select, const QVariantList &binds) const
{
    QStringList names;
    for (const QString &c : m_columns)
        names << QLatin1Char('[') + c + QLatin1Char(']');
    const QString purpose = u"fill the scratch table %1"_s.arg(m_table);
    Transaction tx(db);
    db.exec(u"delete from [%1] where [opr]=?"_s.arg(m_table), {opr}, purpose);
    db.exec(u"insert into [%1] (%2,[opr]) "_s.arg(m_table, names.join(QLatin1Char(','))) + select, binds,
            purpose);
    tx.commit();
}

QString ScratchTable::selectSql(const QString &orderBy) const
{
    QString sql = u"select * from [%1] where [opr]=?"_s.arg(m_table);
    if (!orderBy.isEmpty())
        sql += u" order by "_s + orderBy;
    return sql;
}

QList<QVariantList> ScratchTable::read(Db &db, const QString &opr) const
{
    QStringList names;
    for (const QString &c : m_columns)
        names << QLatin1Char('[') + c + QLatin1Char(']');
    const Rows rows = db.query(u"select %1 from [%2] where [opr]=? order by [sid]"_s
                                   .arg(names.join(QLatin1Char(',')), m_table),
                               {opr}, u"read the scratch table %1"_s.arg(m_table));
    return rows.data;
}
