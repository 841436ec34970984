#include "salaryanalysis.h"

#include "scratchtable.h"

#include "platform/db/db.h"

#include <cmath>

namespace {

using S = QString;

QString bracket(const QString &column)
{
    return QLatin1Char('[') + column + QLatin1Char(']');
}

// A sum as the engine returned it; Null stays none.
std::optional<double> number(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

// Rounded to two decimals, halves away from zero.
double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

} // namespace

std::optional<Composition> salaryComposition(Db &db, const QString &set, const QString &base, const QString &fromMonth,
                                             const QString &toMonth)
{
    const auto baseItem = salaryItemAggregate(db, set, base, StatAggregate::Kind::Sum);
    if (!baseItem)
        return std::nullopt;
    const QList<StatAggregate> items = salarySetAggregates(db, set, StatAggregate::Kind::Sum);
    QStringList sums;
    for (const StatAggregate &item : items)
        sums << S("sum(%1)").arg(bracket(item.column));
    sums << S("sum(%1)").arg(bracket(baseItem->column));
    const Rows rows = db.query(S("select ") + sums.join(QLatin1Char(',')) +
                                   S(" from [工资管理] where [工资帐套]=? and [所属月份] between ? and ?"),
                               {set, fromMonth, toMonth}, S("sum the items of the salary set"));
    const QVariantList totals = rows.data.value(0);
    const std::optional<double> baseTotal = number(totals.value(items.size()));
    Composition result;
    if (baseTotal && *baseTotal == 0) {
        result.baseIsZero = true;
        return result;
    }
    for (int i = 0; i < items.size(); ++i) {
        CompositionRow row{items.at(i).caption, {}, {}};
        if (const auto total = number(totals.value(i))) {
            row.total = *total;
            if (baseTotal)
                row.percent = round2(*total / *baseTotal * 100.0);
        }
        result.rows << row;
    }
    return result;
}

const ScratchTable &compositionTable()
{
    static const ScratchTable table(S("工资构成"), {S("工资项目"), S("总额"), S("占百分比")});
    return table;
}

GroupStatement compositionStatement(const QString &opr)
{
    GroupStatement st;
    st.sql = S("select [工资项目],[总额],[占百分比] from [工资构成] where [opr]=? order by [sid]");
    st.binds = {opr};
    st.fields = {S("工资项目"), S("总额"), S("占百分比")};
    st.captions = st.fields;
    st.kinds = {{S("总额"), S("decimal")}, {S("占百分比"), S("decimal")}};
    return st;
}

GroupStatement salaryGrowthStatement(const StatAggregate &item, const QString &set, const QString &fromMonth,
                                     const QString &toMonth)
{
    GroupStatement st;
    st.sql = S("select [所属月份],sum(%1) as [工资项目],count(*) as [人数] from [工资管理] "
               "where [工资帐套]=? and [所属月份] between ? and ? group by [所属月份] order by [所属月份]")
                 .arg(bracket(item.column));
    st.binds = {set, fromMonth, toMonth};
    st.fields = {S("所属月份"), S("工资项目"), S("人数")};
    st.captions = {S("所属月份"), item.caption, S("人数")};
    st.kinds = {{S("工资项目"), S("decimal")}, {S("人数"), S("integer")}};
    return st;
}

const ScratchTable &mergedTable()
{
    static const ScratchTable table(S("工资汇总表"), {S("员工编号"), S("员工姓名"), S("所属部门"), S("所属月份"), S("金额"),
                                                     S("职务"), S("职称"), S("工种"), S("等级")});
    return table;
}

void fillMergedRows(Db &db, const QString &opr, const QList<MergedItem> &items, const QString &fromMonth,
                    const QString &toMonth)
{
    const QString purpose = S("fill the scratch table 工资汇总表");
    Transaction tx(db);
    db.exec(S("delete from [工资汇总表] where [opr]=?"), {opr}, purpose);
    for (const MergedItem &item : items) {
        db.exec(S("insert into [工资汇总表] ([员工编号],[员工姓名],[所属部门],[所属月份],[金额],[职务],[职称],[工种],[等级],[opr]) "
                  "select [员工编号],[员工姓名],[所属部门],[所属月份],%1,[职务],[职称],[工种],[等级],? from [工资管理] "
                  "where [工资帐套]=? and [所属月份] between ? and ?")
                    .arg(bracket(salaryItemColumn(item.number))),
                {opr, item.set, fromMonth, toMonth}, purpose);
    }
    tx.commit();
}
