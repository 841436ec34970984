#include "scope.h"

#include "platform/db/db.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/storabletext.h"

QString scopeCondition(const QString &scope, const QString &column)
{
    if (scope.isEmpty() || scope == QStringLiteral("无"))
        return QStringLiteral("(1=0)");
    const QString below = scope + QLatin1Char('\\');
    // left() counts characters on both engines, not UTF-16 units.
    // One substitution: a "%3" inside a department name stays as it is.
    return QStringLiteral("(%1=%2 or left(%1,%3)=%4)")
        .arg(column, sqlQuote(scope), QString::number(codePointCount(below)), sqlQuote(below));
}

QString whereDep(const QString &scope)
{
    return QStringLiteral("where ") + scopeCondition(scope);
}

void holdEmployeesInScope(Db &db, const QString &scope)
{
    db.lockRows(QStringLiteral("select [编号] from [人事档案] where ") + scopeCondition(scope), {},
                QStringLiteral("hold the employees of the scope"), Db::RowLock::Share);
}
