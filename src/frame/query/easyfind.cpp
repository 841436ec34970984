#include "easyfind.h"

#include "frame/scope.h"

#include "platform/db/schema.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/storabletext.h"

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

std::optional<QString> easyFindProblem(const QString &field, const QString &value)
{
    // 编号 and 姓名 of the archive are as long as 员工编号 and 员工姓名 of the modules.
    return searchTextProblem(field, value, searchLength(QStringLiteral("人事档案"), field));
}
