#include "scope.h"

#include "platform/db/db.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/storabletext.h"

using namespace Qt::StringLiterals;

QString scopeCondition(const QString &scope, const QString &column)
{
    if (scope.isEmpty() || scope == u"无"_s)
        return u"(1=0)"_s;
    const QString below = scope + QLatin1Char('\\');
    // left() counts characters on both engines, not UTF-16 units.
    // One substitution: a "%3" inside a department name stays as it is.
    return u"(%1=%2 or left(%1,%3)=%4)"_s
        .arg(column, sqlQuote(scope), QString::number(codePointCount(below)), sqlQuote(below));
}

QString whereDep(const QString &scope)
{
    return u"where "_s + scopeCondition(scope);
}

void holdEmployeesInScope(Db &db, const QString &scope)
{
    db.lockRows(u"select [编号] from [人事档案] where "_s + scopeCondition(scope), {},
                u"hold the employees of the scope"_s, Db::RowLock::Share);
}
