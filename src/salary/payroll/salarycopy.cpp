#include "salarycopy.h"

#include "frame/records/passedby.h"
#include "frame/scope.h"

#include "platform/db/db.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

constexpr int kItemColumns = 60;

// "[工资<n>]" of an item column; refuses anything else before it becomes SQL.
QString itemColumn(const QString &column)
{
    if (!SalaryCopy::isItemColumn(column))
        throw DbError(u"copy the salary items"_s, u"工资项目列错误：%1"_s.arg(column));
    return u"[%1]"_s.arg(column);
}

// The copy's statement: the rows of the target set's month joined by 员工编号
// to the source rows, of which only the highest [编号] per employee takes part.
// The chosen source rows drive the join (each found by its key, then its
// target row by set, month and employee), whatever the engine's statistics.
int copy(Db &db, const QString &scope, const QStringList &sets, const QString &sourceSet, const QString &sourceMonth,
         const QString &set, const QString &month, const QString &purpose)
{
    Transaction tx(db);
    const int changed = db.exec(
        u"update [工资管理] set "_s + sets.join(QLatin1Char(','))
            + u" from (select m.[员工编号] as [emp],max(m.[编号]) as [id] from [工资管理] m "
                "where m.[工资帐套]=? and m.[所属月份]=? and m.[员工编号] is not null group by m.[员工编号]) c "
                "join [工资管理] s on s.[编号]=c.[id] "
                "where [工资管理].[工资帐套]=? and [工资管理].[所属月份]=? and [工资管理].[员工编号]=c.[emp] and "_s
            + notOutsideArchiveScope(db.dialect(), scope, u"c.[emp]"_s),
        {sourceSet, sourceMonth, set, month}, purpose);
    tx.commit();
    return changed;
}

} // namespace

namespace SalaryCopy {

bool isItemColumn(const QString &column)
{
    static const QRegularExpression pattern(u"^工资([1-9][0-9]?)$"_s);
    const QRegularExpressionMatch match = pattern.match(column);
    return match.hasMatch() && match.captured(1).toInt() <= kItemColumns;
}

int fromMonth(Db &db, const QString &scope, const QString &set, const QString &sourceMonth, const QString &month, const QStringList &columns)
{
    QStringList sets;
    for (const QString &column : columns) {
        const QString name = itemColumn(column);
        sets << name + u"=s."_s + name;
    }
    if (sets.isEmpty())
        return 0;
    return copy(db, scope, sets, set, sourceMonth, set, month, u"copy the items of another salary month"_s);
}

int fromSet(Db &db, const QString &scope, const QString &sourceSet, const QString &sourceMonth, const QString &sourceColumn, const QString &set,
            const QString &month, const QString &targetColumn)
{
    const QStringList sets{itemColumn(targetColumn) + u"=s."_s + itemColumn(sourceColumn)};
    return copy(db, scope, sets, sourceSet, sourceMonth, set, month, u"copy an item of another salary set"_s);
}

void requireItems(Db &db, const QString &set, const QList<ShownItem> &items)
{
    for (const ShownItem &item : items) {
        // "工资<序号>": the number after the two characters of 工资.
        const bool held = isItemColumn(item.column)
            && !db.queryLocked(u"select [id] from [工资帐套项目] where [工资帐套]=? and [工资项目]=? and [序号]=?"_s,
                               {set, item.name, item.column.mid(2).toInt()}, u"hold the salary item copied"_s,
                               Db::RowLock::Share)
                    .isEmpty();
        if (!held)
            throw RowRefused(u"工资帐套【%1】的工资项目【%2】已被修改或删除，没有读取任何数据，请重新打开【读取数据】选择。"_s.arg(
                set, item.name));
    }
}

QString passedBy(Db &db, const QString &scope, const QString &sourceSet, const QString &sourceMonth, const QString &set,
                 const QString &month)
{
    const PassedBy notWritten = sortByArchive(
        db, scope,
        u"select t.[员工编号],t.[员工姓名] from [工资管理] t where t.[工资帐套]=? and t.[所属月份]=? and exists "
          "(select 1 from [工资管理] s where s.[工资帐套]=? and s.[所属月份]=? and s.[员工编号]=t.[员工编号])"_s,
        {set, month, sourceSet, sourceMonth}, u"find the rows the copy passed by"_s);
    return notWritten.passedByLines(u"员工"_s, u"读取数据"_s, u"读取"_s).join(QLatin1Char('\n'));
}

} // namespace SalaryCopy
