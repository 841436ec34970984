#include "rowidentity.h"

#include "platform/db/recordset.h"

QString rowIdentity(const RecordSet &rows)
{
    for (const QString &column : {QStringLiteral("员工编号"), QStringLiteral("编号"), QStringLiteral("物品编号")}) {
        if (!rows.hasField(column))
            continue;
        const QString value = rows.value(column).toString().trimmed();
        if (!value.isEmpty())
            return column + QStringLiteral("：") + value;
    }
    return {};
}
