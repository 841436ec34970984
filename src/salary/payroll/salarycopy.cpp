#include "salarycopy.h"

#include "platform/db/db.h"

#include <QRegularExpression>

namespace {

using S = QString;

constexpr int kItemColumns = 60;

// "[工资<n>]" of an item column; refuses anything else before it becomes SQL.
S itemColumn(const S &column)
{
    if (!SalaryCopy::isItemColumn(column))
        throw DbError(S("copy the salary items"), S("工资项目列错误：%1").arg(column));
    return S("[%1]").arg(column);
}

// The copy's statement: the rows of the target set's month joined by 员工编号
// to the source rows, of which only the highest [编号] per employee takes part.
int copy(Db &db, const QStringList &sets, const S &sourceSet, const S &sourceMonth, const S &set, const S &month,
         const S &purpose)
{
    Transaction tx(db);
    const int changed = db.exec(
        S("update [工资管理] set ") + sets.join(QLatin1Char(','))
            + S(" from [工资管理] s where [工资管理].[工资帐套]=? and [工资管理].[所属月份]=? "
                "and s.[员工编号]=[工资管理].[员工编号] and s.[编号] in (select max(m.[编号]) from [工资管理] m "
                "where m.[工资帐套]=? and m.[所属月份]=? and m.[员工编号] is not null group by m.[员工编号])"),
        {set, month, sourceSet, sourceMonth}, purpose);
    tx.commit();
    return changed;
}

} // namespace

namespace SalaryCopy {

bool isItemColumn(const QString &column)
{
    static const QRegularExpression pattern(S("^工资([1-9][0-9]?)$"));
    const QRegularExpressionMatch match = pattern.match(column);
    return match.hasMatch() && match.captured(1).toInt() <= kItemColumns;
}

int fromMonth(Db &db, const QString &set, const QString &sourceMonth, const QString &month, const QStringList &columns)
{
    QStringList sets;
    for (const S &column : columns) {
        const S name = itemColumn(column);
        sets << name + S("=s.") + name;
    }
    if (sets.isEmpty())
        return 0;
    return copy(db, sets, set, sourceMonth, set, month, S("copy the items of another salary month"));
}

int fromSet(Db &db, const QString &sourceSet, const QString &sourceMonth, const QString &sourceColumn, const QString &set,
            const QString &month, const QString &targetColumn)
{
    const QStringList sets{itemColumn(targetColumn) + S("=s.") + itemColumn(sourceColumn)};
    return copy(db, sets, sourceSet, sourceMonth, set, month, S("copy an item of another salary set"));
}

} // namespace SalaryCopy
