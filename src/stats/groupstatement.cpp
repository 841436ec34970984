#include "groupstatement.h"

#include "platform/db/db.h"

namespace {

using S = QString;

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
        select << S("count(*) as [人数]");
        st.fields << S("人数");
        st.captions << S("人数");
        st.kinds.insert(S("人数"), S("integer"));
    }
    for (int i = 0; i < q.items.size(); ++i) {
        const StatAggregate &a = q.items.at(i);
        const QString alias = S("项目%1").arg(i + 1);
        const QString value = bracket(a.column);
        const QString expr = a.kind == StatAggregate::Kind::Sum ? S("sum(%1)").arg(value)
                                                                : dialect.round(S("avg(%1)").arg(value), 2);
        select << expr + S(" as ") + bracket(alias);
        st.fields << alias;
        st.captions << a.caption;
        st.kinds.insert(alias, S("decimal"));
    }
    st.sql = S("select ") + select.join(QLatin1Char(',')) + S(" from ") + bracket(q.source) + S(" where ");
    if (!q.condition.isEmpty()) {
        st.sql += q.condition + S(" and ");
        st.binds << q.conditionBinds;
    }
    st.sql += S("[所属月份] between ? and ?");
    st.binds << q.fromMonth << q.toMonth;
    if (!grouping.isEmpty())
        st.sql += S(" group by ") + grouping.join(QLatin1Char(','));
    if (q.ordered && !grouping.isEmpty()) {
        QStringList order;
        for (const QString &g : grouping)
            order << dialect.orderNullsSmallest(g);
        st.sql += S(" order by ") + order.join(QLatin1Char(','));
    }
    return st;
}

const QStringList &salaryGroupingColumns()
{
    static const QStringList columns = {S("员工编号"), S("员工姓名"), S("所属部门"), S("所属月份"),
                                        S("职务"),     S("职称"),     S("工种"),     S("等级")};
    return columns;
}

QString salaryItemColumn(int number)
{
    return S("工资%1").arg(number);
}

QList<StatAggregate> salarySetAggregates(Db &db, const QString &set, StatAggregate::Kind kind)
{
    const Rows rows = db.query(S("select [序号],[工资项目] from [工资帐套项目] where [工资帐套]=? order by [序号],[id]"), {set},
                               S("read the items of the salary set"));
    QList<StatAggregate> items;
    for (const QVariantList &r : rows.data)
        items.append({salaryItemColumn(r.at(0).toInt()), r.at(1).toString(), kind});
    return items;
}

std::optional<StatAggregate> salaryItemAggregate(Db &db, const QString &set, const QString &item,
                                                 StatAggregate::Kind kind)
{
    const Rows rows = db.query(S("select [序号],[工资项目] from [工资帐套项目] where [工资帐套]=? and [工资项目]=? order by [id]"),
                               {set, item}, S("read the salary item"));
    if (rows.data.isEmpty())
        return std::nullopt;
    const QVariantList &r = rows.data.first();
    return StatAggregate{salaryItemColumn(r.at(0).toInt()), r.at(1).toString(), kind};
}

QStringList salarySetNames(Db &db)
{
    QStringList names;
    for (const QVariantList &r : db.query(S("select [工资帐套] from [工资帐套] order by [sid]"), {}, S("read the salary sets")).data)
        names << r.at(0).toString();
    return names;
}
