#include "monthtable.h"

#include "platform/db/db.h"

using namespace Qt::StringLiterals;

QString monthStatusText(bool locked)
{
    return locked ? u"锁定"_s : u"正常"_s;
}

MonthTable::MonthTable(QString table, QString groupColumn, QVariant group)
    : m_table(std::move(table))
    , m_groupColumn(std::move(groupColumn))
    , m_group(std::move(group))
{
}

QString MonthTable::monthWhere() const
{
    QString where = u"where [所属月份]=?"_s;
    if (!m_groupColumn.isEmpty())
        where += u" and [%1]=?"_s.arg(m_groupColumn);
    return where;
}

QVariantList MonthTable::monthValues(const QString &month) const
{
    QVariantList values{month};
    if (!m_groupColumn.isEmpty())
        values << m_group;
    return values;
}

QList<MonthListing> MonthTable::list(Db &db) const
{
    // The lock is read as 0/1 or false/true with Null taken as unlocked, so
    // that the secondary order puts the locked line first on both engines.
    QString sql = u"select distinct [所属月份],coalesce([锁定],%1) as [锁定] from [%2] "_s
                      .arg(db.dialect().boolLiteral(false), m_table);
    QVariantList values;
    if (!m_groupColumn.isEmpty()) {
        sql += u"where [%1]=? "_s.arg(m_groupColumn);
        values << m_group;
    }
    sql += u"order by [所属月份] desc,[锁定] desc"_s;
    const Rows rows = db.query(sql, values, u"list the months of [%1]"_s.arg(m_table));
    QList<MonthListing> out;
    out.reserve(rows.size());
    for (const QVariantList &row : rows.data)
        out.append({row.at(0).toString(), row.at(1).toBool()});
    return out;
}

bool MonthTable::exists(Db &db, const QString &month) const
{
    return db.scalar(u"select count(*) from [%1] %2"_s.arg(m_table, monthWhere()), monthValues(month),
                     u"check whether the month exists"_s)
               .toInt()
        > 0;
}

bool MonthTable::isLocked(Db &db, const QString &month) const
{
    return db.scalar(u"select count(*) from [%1] %2 and [锁定]=%3"_s
                         .arg(m_table, monthWhere(), db.dialect().boolLiteral(true)),
                     monthValues(month), u"read the month's lock"_s)
               .toInt()
        > 0;
}

void MonthTable::serialize(Db &db, const QString &month) const
{
    db.serialize(u"month|%1|%2|%3"_s.arg(m_table, m_group.toString(), month));
}

bool MonthTable::runUnlocked(Db &db, const QString &month, const std::function<void()> &work) const
{
    bool ran = false;
    retryConflicts(db, [&] {
        Transaction tx(db);
        serialize(db, month);
        ran = !isLocked(db, month);
        if (!ran)
            return;
        work();
        tx.commit();
    });
    return ran;
}

int MonthTable::remove(Db &db, const QString &month) const
{
    int removed = 0;
    retryConflicts(db, [&] {
        Transaction tx(db);
        serialize(db, month);
        removed = db.exec(u"delete from [%1] %2"_s.arg(m_table, monthWhere()), monthValues(month),
                          u"delete the month"_s);
        tx.commit();
    });
    return removed;
}

int MonthTable::setLocked(Db &db, const QString &month, bool locked) const
{
    int set = 0;
    retryConflicts(db, [&] {
        Transaction tx(db);
        serialize(db, month);
        // Only the rows not yet in the state are written: the server keeps a
        // new version of every row an UPDATE writes, changed or not, so a
        // month locked or unlocked again (or by several workstations in
        // turn) would otherwise leave a dead copy of each of its rows. A row
        // without a lock value counts as unlocked, as isLocked() reads it.
        const SqlDialect &dialect = db.dialect();
        const QString notYet = locked ? dialect.differs(u"[锁定]"_s, dialect.boolLiteral(true))
                                      : u"[锁定]<>"_s + dialect.boolLiteral(false);
        set = db.exec(u"update [%1] set [锁定]=%2 %3 and %4"_s.arg(m_table, dialect.boolLiteral(locked), monthWhere(), notYet),
                      monthValues(month), locked ? u"lock the month"_s : u"unlock the month"_s);
        tx.commit();
    });
    return set;
}
