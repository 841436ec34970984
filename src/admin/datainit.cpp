#include "datainit.h"

#include "platform/db/db.h"

namespace DataInit {

QString deleteStatement(const QString &table)
{
    return QStringLiteral("delete from ") + table;
}

void run(Db &db)
{
    Transaction tx(db);
    for (const QString &table : kTables)
        db.exec(deleteStatement(table), {}, QStringLiteral("empty %1").arg(table));
    db.exec(kResetCounter, {}, QStringLiteral("restart the employee numbering"));
    tx.commit();
}

} // namespace DataInit
