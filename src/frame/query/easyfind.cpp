/*
 * Builds the where clause of the simple find by putting the operator's department scope in front
 * of a single test on number or name, and can wrap it in a full select.
 */
#include "easyfind.h"

#include "frame/scope.h"

#include "platform/db/schema.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/storabletext.h"

using namespace Qt::StringLiterals;

QString easyWhere(const QString &depRight, const QString &field, const QString &value, EasyColumns columns)
{
    const bool archive = columns == EasyColumns::Archive;
    // Only 编号 is matched exactly. Any other field name falls through to the name search, where 王
    // also finds 小王.
    if (field == u"编号"_s)
        return whereDep(depRight) + (archive ? u" and [编号]="_s : u" and [员工编号]="_s)
            + sqlQuote(value);
    return whereDep(depRight) + (archive ? u" and [姓名] like "_s : u" and [员工姓名] like "_s)
        + sqlQuote(QLatin1Char('%') + value + QLatin1Char('%'));
}

QString easyQuerySql(const QString &table, const QString &depRight, const QString &field, const QString &value,
                     EasyColumns columns)
{
    return u"select * from ["_s + table + u"] "_s + easyWhere(depRight, field, value, columns);
}

std::optional<QString> easyFindProblem(const QString &field, const QString &value)
{
    // 编号 and 姓名 of the archive are as long as 员工编号 and 员工姓名 of the modules.
    return searchTextProblem(field, value, searchLength(u"人事档案"_s, field));
}
