#include "scope.h"

#include "platform/db/sqlliteral.h"

QString scopeCondition(const QString &scope, const QString &column)
{
    if (scope.isEmpty() || scope == QStringLiteral("无"))
        return QStringLiteral("(1=0)");
    const QString below = scope + QLatin1Char('\\');
    return QStringLiteral("(%1=%2 or left(%1,%3)=%4)")
        .arg(column, sqlQuote(scope))
        .arg(below.size())
        .arg(sqlQuote(below));
}

QString whereDep(const QString &scope)
{
    return QStringLiteral("where ") + scopeCondition(scope);
}
