#include "contractterms.h"

#include "platform/db/sqlliteral.h"
#include "platform/text/datetext.h"

#include <optional>

namespace Contracts {

QDate termEnd(const QDate &start, int months)
{
    // QDate::addMonths keeps the day, or takes the month's last day.
    return start.addMonths(months).addDays(-1);
}

std::optional<int> termMonths(const QString &text)
{
    bool whole = false;
    const int months = text.trimmed().toInt(&whole);
    return whole ? std::optional<int>(months) : std::nullopt;
}

QString probationDue(const QDate &today)
{
    return QStringLiteral("[有无期限]='有期限' and [合同状态]='试用' and [试用到期时间]<=") + sqlQuote(DateText::date(today));
}

QString contractDue(const QDate &today)
{
    return QStringLiteral("[有无期限]='有期限' and [合同状态]='生效' and [到期时间]<=") + sqlQuote(DateText::date(today));
}

QString anyDue(const QDate &today)
{
    return QStringLiteral("((%1) or (%2))").arg(probationDue(today), contractDue(today));
}

} // namespace Contracts
