#include "savedconditions.h"

bool SavedConditions::exists(const QString &name)
{
    return m_db.scalar(QStringLiteral("select count(*) from [综合查询条件] where [条件名称]=?"), {name},
                       QStringLiteral("look up a saved condition"))
               .toInt()
        > 0;
}

SavedConditions::SaveResult SavedConditions::save(const QString &name, const QString &text)
{
    Transaction tx(m_db);
    if (exists(name))
        return SaveResult::NameExists;
    m_db.exec(QStringLiteral("insert into [综合查询条件] ([条件名称],[条件内容]) values (?,?)"), {name, text},
              QStringLiteral("save a query condition"));
    tx.commit();
    return SaveResult::Saved;
}

SavedConditions::SaveResult SavedConditions::saveCombined(const QString &name, const QString &text,
                                                          const QStringList &values)
{
    Transaction tx(m_db);
    if (exists(name))
        return SaveResult::NameExists;
    m_db.exec(QStringLiteral("insert into [综合查询条件] ([条件名称],[条件内容]) values (?,?)"), {name, text},
              QStringLiteral("save a combined query"));
    for (const QString &value : values)
        m_db.exec(QStringLiteral("insert into [综合查询明细] ([条件名称],[条件明细]) values (?,?)"), {name, value},
                  QStringLiteral("save a value of a combined query"));
    tx.commit();
    return SaveResult::Saved;
}

QStringList SavedConditions::combinedValues(const QString &name)
{
    const Rows rows = m_db.query(QStringLiteral("select [条件明细] from [综合查询明细] where [条件名称]=? order by [编号]"),
                                 {name}, QStringLiteral("read the values of a combined query"));
    QStringList out;
    for (const QVariantList &r : rows.data)
        out.append(r.at(0).toString());
    return out;
}

void SavedConditions::remove(qint64 sid)
{
    Transaction tx(m_db);
    const QVariant name = m_db.scalar(QStringLiteral("select [条件名称] from [综合查询条件] where [sid]=?"), {sid},
                                      QStringLiteral("find a saved condition"));
    m_db.exec(QStringLiteral("delete from [综合查询条件] where [sid]=?"), {sid}, QStringLiteral("delete a saved condition"));
    if (name.isValid())
        m_db.exec(QStringLiteral("delete from [综合查询明细] where [条件名称]=?"), {name},
                  QStringLiteral("delete the lines of a saved condition"));
    tx.commit();
}

QString SavedConditions::listSql()
{
    return QStringLiteral("select * from [综合查询条件] order by [sid]");
}
