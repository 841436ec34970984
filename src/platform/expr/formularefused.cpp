/*
 * Turns a query for out-of-range rows into the operator's sentence, naming only the lowest
 * employee number.
 */
#include "formularefused.h"

#include "platform/db/db.h"
#include "platform/db/schema.h"

using namespace Qt::StringLiterals;

namespace expr {

std::optional<QString> firstOutOfRange(Db &db, const QString &selectEmployees, const QVariantList &binds, int scale)
{
    // The ordering is appended, so `selectEmployees` must bring no order by or limit.
    const QVariant employee =
        db.scalar(selectEmployees + u" order by 1 limit 1"_s, binds, u"find the value out of range"_s);
    if (!employee.isValid())
        return std::nullopt;
    return outOfRangeReason(employee.toString(), kDecimalPrecision - scale);
}

} // namespace expr
