/*
 * Turns a GroupQuery into one SELECT with its bound values, and reads the salary sets and items
 * that feed such queries. buildGroupStatement fills the select list, the field names and the
 * captions side by side, so a position means the same column in all three. A salary item reaches
 * it as a StatAggregate whose column name is made from the item's 序号.
 */
#include "groupstatement.h"

#include "platform/db/db.h"

using namespace Qt::StringLiterals;

namespace {

// The name goes between the brackets unchanged, so it has to be a known table or column name
// without a closing bracket of its own.
QString bracket(const QString &column)
{
    return QLatin1Char('[') + column + QLatin1Char(']');
}

} // namespace

GroupStatement buildGroupStatement(const GroupQuery &q, const SqlDialect &dialect)
{
    GroupStatement st;
    QStringList select;
    QStringList grouping;
    for (const QString &g : q.groupBy) {
        select << bracket(g);
        grouping << bracket(g);
        st.fields << g;
        st.captions << g;
    }
    if (q.count) {
        select << u"count(*) as [人数]"_s;
        st.fields << u"人数"_s;
        st.captions << u"人数"_s;
        st.kinds.insert(u"人数"_s, u"integer"_s);
    }
    // The alias counts from 1: a sum of 工资2 as the first item becomes sum([工资2]) as [项目1], and the
    // item's name goes into the captions alone.
    for (int i = 0; i < q.items.size(); ++i) {
        const StatAggregate &a = q.items.at(i);
        const QString alias = u"项目%1"_s.arg(i + 1);
        const QString value = bracket(a.column);
        const QString expr = a.kind == StatAggregate::Kind::Sum ? u"sum(%1)"_s.arg(value)
                                                                : dialect.round(u"avg(%1)"_s.arg(value), 2);
        select << expr + u" as "_s + bracket(alias);
        st.fields << alias;
        st.captions << a.caption;
        st.kinds.insert(alias, u"decimal"_s);
    }
    st.sql = u"select "_s + select.join(QLatin1Char(',')) + u" from "_s + bracket(q.source) + u" where "_s;
    // The condition's values are bound before the months because its placeholders stand first in
    // the text. It is joined without brackets, so a condition with an "or" at its top level has to
    // bring its own.
    if (!q.condition.isEmpty()) {
        st.sql += q.condition + u" and "_s;
        st.binds << q.conditionBinds;
    }
    // Both end months count; written as yyyy-mm they compare correctly as text.
    st.sql += u"[所属月份] between ? and ?"_s;
    st.binds << q.fromMonth << q.toMonth;
    if (!grouping.isEmpty())
        st.sql += u" group by "_s + grouping.join(QLatin1Char(','));
    // Without grouping columns the aggregates give a single row, which needs no order.
    if (q.ordered && !grouping.isEmpty()) {
        QStringList order;
        for (const QString &g : grouping)
            order << dialect.orderNullsSmallest(g);
        st.sql += u" order by "_s + order.join(QLatin1Char(','));
    }
    return st;
}

const QStringList &salaryGroupingColumns()
{
    static const QStringList columns = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"所属月份"_s,
                                        u"职务"_s,     u"职称"_s,     u"工种"_s,     u"等级"_s};
    return columns;
}

QString salaryItemColumn(int number)
{
    return u"工资%1"_s.arg(number);
}

QList<StatAggregate> salarySetAggregates(Db &db, const QString &set, StatAggregate::Kind kind)
{
    // [id] settles the order of items that share a 序号.
    const Rows rows = db.query(u"select [序号],[工资项目] from [工资帐套项目] where [工资帐套]=? order by [序号],[id]"_s, {set},
                               u"read the items of the salary set"_s);
    QList<StatAggregate> items;
    for (const QVariantList &r : rows.data)
        items.append({salaryItemColumn(r.at(0).toInt()), r.at(1).toString(), kind});
    return items;
}

std::optional<StatAggregate> salaryItemAggregate(Db &db, const QString &set, const QString &item,
                                                 StatAggregate::Kind kind)
{
    // If the set holds the name twice, the row with the lowest [id] is taken.
    const Rows rows = db.query(u"select [序号],[工资项目] from [工资帐套项目] where [工资帐套]=? and [工资项目]=? order by [id]"_s,
                               {set, item}, u"read the salary item"_s);
    if (rows.data.isEmpty())
        return std::nullopt;
    const QVariantList &r = rows.data.first();
    return StatAggregate{salaryItemColumn(r.at(0).toInt()), r.at(1).toString(), kind};
}

QStringList salarySetNames(Db &db)
{
    QStringList names;
    for (const QVariantList &r : db.query(u"select [工资帐套] from [工资帐套] order by [sid]"_s, {}, u"read the salary sets"_s).data)
        names << r.at(0).toString();
    return names;
}
