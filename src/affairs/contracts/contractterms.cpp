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

FieldValues newContractValues(const QDate &today)
{
    const QString day = DateText::date(today);
    return {{QStringLiteral("是否转正"), QStringLiteral("否")},
            {QStringLiteral("试用期限"), 3},
            {QStringLiteral("合同期限"), 12},
            {QStringLiteral("试用期基本工资"), 0},
            {QStringLiteral("转正后基本工资"), 0},
            {QStringLiteral("签约时间"), day},
            {QStringLiteral("试用生效时间"), day},
            {QStringLiteral("试用到期时间"), DateText::date(termEnd(today, 3))},
            {QStringLiteral("生效时间"), day},
            {QStringLiteral("到期时间"), DateText::date(termEnd(today, 12))}};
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
