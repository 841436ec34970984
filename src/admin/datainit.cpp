/*
 * Empties the tables of kTables and restarts the counter in one Transaction; commit comes last, so
 * a DbError thrown earlier skips it.
 */
#include "datainit.h"

#include "platform/db/db.h"

using namespace Qt::StringLiterals;

namespace DataInit {

QString deleteStatement(const QString &table)
{
    return u"delete from "_s + table;
}

void run(Db &db)
{
    Transaction tx(db);
    for (const QString &table : kTables)
        db.exec(deleteStatement(table), {}, u"empty %1"_s.arg(table));
    db.exec(kResetCounter, {}, u"restart the employee numbering"_s);
    tx.commit();
}

} // namespace DataInit
