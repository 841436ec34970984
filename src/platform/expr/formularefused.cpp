#include "formularefused.h"

#include "platform/db/db.h"
#include "platform/db/schema.h"

namespace expr {

std::optional<QString> firstOutOfRange(Db &db, const QString &selectEmployees, const QVariantList &binds, int scale)
{
    const QVariant employee =
        db.scalar(selectEmployees + QStringLiteral(" order by 1 limit 1"), binds, QStringLiteral("find the value out of range"));
    if (!employee.isValid())
        return std::nullopt;
    return outOfRangeReason(employee.toString(), kDecimalPrecision - scale);
}

} // namespace expr
