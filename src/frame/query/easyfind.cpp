#include "easyfind.h"

#include "frame/scope.h"

#include "platform/db/sqlliteral.h"

QString easyWhere(const QString &depRight, const QString &field, const QString &value, EasyColumns columns)
{
    const bool archive = columns == EasyColumns::Archive;
    if (field == QStringLiteral("编号"))
        return whereDep(depRight) + (archive ? QStringLiteral(" and [编号]=") : QStringLiteral(" and [员工编号]="))
            + sqlQuote(value);
    return whereDep(depRight) + (archive ? QStringLiteral(" and [姓名] like ") : QStringLiteral(" and [员工姓名] like "))
        + sqlQuote(QLatin1Char('%') + value + QLatin1Char('%'));
}

QString easyQuerySql(const QString &table, const QString &depRight, const QString &field, const QString &value,
                     EasyColumns columns)
{
    return QStringLiteral("select * from [") + table + QStringLiteral("] ") + easyWhere(depRight, field, value, columns);
}
