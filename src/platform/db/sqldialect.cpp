#include "sqldialect.h"

#include "../text/clock.h"
#include "../text/datetext.h"

QString SqlDialect::today() const
{
    return dateLiteral(DateText::date(Clock::today()));
}

QString SqlDialect::boolLiteral(bool value) const
{
    if (m_engine == Engine::Postgres)
        return value ? QStringLiteral("true") : QStringLiteral("false");
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString SqlDialect::round(const QString &expr, int decimals) const
{
    return QStringLiteral("round(%1,%2)").arg(expr, QString::number(decimals));
}

QString SqlDialect::orderNullsSmallest(const QString &expr, bool descending) const
{
    return descending ? expr + QStringLiteral(" desc nulls last") : expr + QStringLiteral(" asc nulls first");
}
