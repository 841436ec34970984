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

QString importRowFailure(const RecordSet &row)
{
    const QString identity = rowIdentity(row);
    return QStringLiteral("保存这一行") + (identity.isEmpty() ? QString() : QStringLiteral("（") + identity + QStringLiteral("）"))
        + QStringLiteral("时出错，没有导入任何数据。");
}
