/*
 * Keeps named query texts in one table and, for a combined query, its parameter values in a second
 * table that is tied to the first by name alone. The two saving methods test the name and insert
 * inside one transaction, and the rows are kept only when commit is reached. A combined query's
 * values are read back by name, while deletion starts from a [sid] and has to find the name first.
 */
#include "savedconditions.h"

using namespace Qt::StringLiterals;

bool SavedConditions::exists(const QString &name)
{
    return m_db.scalar(u"select count(*) from [综合查询条件] where [条件名称]=?"_s, {name},
                       u"look up a saved condition"_s)
               .toInt()
        > 0;
}

SavedConditions::SaveResult SavedConditions::save(const QString &name, const QString &text)
{
    Transaction tx(m_db);
    if (exists(name))
        return SaveResult::NameExists;
    m_db.exec(u"insert into [综合查询条件] ([条件名称],[条件内容]) values (?,?)"_s, {name, text},
              u"save a query condition"_s);
    tx.commit();
    return SaveResult::Saved;
}

SavedConditions::SaveResult SavedConditions::saveCombined(const QString &name, const QString &text,
                                                          const QStringList &values)
{
    Transaction tx(m_db);
    if (exists(name))
        return SaveResult::NameExists;
    m_db.exec(u"insert into [综合查询条件] ([条件名称],[条件内容]) values (?,?)"_s, {name, text},
              u"save a combined query"_s);
    for (const QString &value : values)
        m_db.exec(u"insert into [综合查询明细] ([条件名称],[条件明细]) values (?,?)"_s, {name, value},
                  u"save a value of a combined query"_s);
    tx.commit();
    return SaveResult::Saved;
}

QStringList SavedConditions::combinedValues(const QString &name)
{
    const Rows rows = m_db.query(u"select [条件明细] from [综合查询明细] where [条件名称]=? order by [编号]"_s,
                                 {name}, u"read the values of a combined query"_s);
    QStringList out;
    for (const QVariantList &r : rows.data)
        out.append(r.at(0).toString());
    return out;
}

void SavedConditions::remove(qint64 sid)
{
    Transaction tx(m_db);
    // The value lines are found by name, not by [sid], so the name must be read before the row
    // that holds it is deleted.
    const QVariant name = m_db.scalar(u"select [条件名称] from [综合查询条件] where [sid]=?"_s, {sid},
                                      u"find a saved condition"_s);
    m_db.exec(u"delete from [综合查询条件] where [sid]=?"_s, {sid}, u"delete a saved condition"_s);
    // Without a valid name there are no lines to look for, so the second delete is skipped.
    if (name.isValid())
        m_db.exec(u"delete from [综合查询明细] where [条件名称]=?"_s, {name},
                  u"delete the lines of a saved condition"_s);
    tx.commit();
}

QString SavedConditions::listSql()
{
    return u"select * from [综合查询条件] order by [sid]"_s;
}
