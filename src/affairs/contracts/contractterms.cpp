/*
 * Works out when contract terms end, what a new contract starts with, and the SQL conditions that
 * pick contracts falling due. The starting values take their end dates from termEnd, so they
 * follow the same last-day rule as a proposed renewal.
 */
#include "contractterms.h"

#include "platform/db/sqlliteral.h"
#include "platform/text/datetext.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace Contracts {

QDate termEnd(const QDate &start, int months)
{
    // QDate::addMonths keeps the day, or takes the month's last day.
    return start.addMonths(months).addDays(-1);
}

FieldValues newContractValues(const QDate &today)
{
    // The literal terms must agree with the months given to termEnd: signed on 2024-01-15,
    // probation ends 2024-04-14 and the contract 2025-01-14.
    const QString day = DateText::date(today);
    return {{u"是否转正"_s, u"否"_s},
            {u"试用期限"_s, 3},
            {u"合同期限"_s, 12},
            {u"试用期基本工资"_s, 0},
            {u"转正后基本工资"_s, 0},
            {u"签约时间"_s, day},
            {u"试用生效时间"_s, day},
            {u"试用到期时间"_s, DateText::date(termEnd(today, 3))},
            {u"生效时间"_s, day},
            {u"到期时间"_s, DateText::date(termEnd(today, 12))}};
}

std::optional<int> termMonths(const QString &text)
{
    bool whole = false;
    // Zero and negative numbers pass here; renewalProblem turns them down.
    const int months = text.trimmed().toInt(&whole);
    return whole ? std::optional<int>(months) : std::nullopt;
}

QString probationDue(const QDate &today)
{
    return u"[有无期限]='有期限' and [合同状态]='试用' and [试用到期时间]<="_s + sqlQuote(DateText::date(today));
}

QString contractDue(const QDate &today)
{
    return u"[有无期限]='有期限' and [合同状态]='生效' and [到期时间]<="_s + sqlQuote(DateText::date(today));
}

QString anyDue(const QDate &today)
{
    // The outer brackets keep the "or" together when the condition follows "and".
    return u"((%1) or (%2))"_s.arg(probationDue(today), contractDue(today));
}

} // namespace Contracts
