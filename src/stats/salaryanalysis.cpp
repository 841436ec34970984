/*
 * Builds the SQL behind the salary analyses over [工资管理]. The composition is totalled in one query
 * and turned into shares here; its caller writes the rows through compositionTable() and reads
 * them back with compositionStatement(). The growth statement reads the sheets directly and needs
 * no scratch rows, while the merged rows are copied inside the database. Scratch rows are kept
 * apart per operator by [opr].
 */
#include "salaryanalysis.h"

#include "scratchtable.h"

#include "platform/db/db.h"
#include "platform/text/textutil.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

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

// Rounded to two decimals by the program's decimal rule, halves away from
// zero: a share computed in binary a hair below a half still rounds up.
double round2(double v)
{
    return roundedToScale(v, 2);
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
        sums << u"sum(%1)"_s.arg(bracket(item.column));
    // The base sum goes last, so its index is items.size() wherever the base item stands among the
    // items: with three items their totals are 0 to 2 and the base is 3.
    sums << u"sum(%1)"_s.arg(bracket(baseItem->column));
    const Rows rows = db.query(u"select "_s + sums.join(QLatin1Char(',')) +
                                   u" from [工资管理] where [工资帐套]=? and [所属月份] between ? and ?"_s,
                               {set, fromMonth, toMonth}, u"sum the items of the salary set"_s);
    const QVariantList totals = rows.data.value(0);
    const std::optional<double> baseTotal = number(totals.value(items.size()));
    Composition result;
    // A Null base total, as sum() gives when no sheet row matches, is not zero: the items are then
    // still listed, without shares.
    if (baseTotal && *baseTotal == 0) {
        result.baseIsZero = true;
        return result;
    }
    for (int i = 0; i < items.size(); ++i) {
        CompositionRow row{items.at(i).caption, {}, {}};
        if (const auto total = number(totals.value(i))) {
            row.total = *total;
            // A total of 2500 against a base of 7500 gives 33.33; a Null total leaves both fields
            // empty.
            if (baseTotal)
                row.percent = round2(*total / *baseTotal * 100.0);
        }
        result.rows << row;
    }
    return result;
}

const ScratchTable &compositionTable()
{
    static const ScratchTable table(u"工资构成"_s, {u"工资项目"_s, u"总额"_s, u"占百分比"_s});
    return table;
}

GroupStatement compositionStatement(const QString &opr)
{
    GroupStatement st;
    st.sql = u"select [工资项目],[总额],[占百分比] from [工资构成] where [opr]=? order by [sid]"_s;
    st.binds = {opr};
    st.fields = {u"工资项目"_s, u"总额"_s, u"占百分比"_s};
    st.captions = st.fields;
    st.kinds = {{u"总额"_s, u"decimal"_s}, {u"占百分比"_s, u"decimal"_s}};
    return st;
}

GroupStatement salaryGrowthStatement(const StatAggregate &item, const QString &set, const QString &fromMonth,
                                     const QString &toMonth)
{
    GroupStatement st;
    // The item's sum gets the fixed name 工资项目, so the fields do not depend on the chosen item;
    // only the caption names it. A month without sheet rows gives no row.
    st.sql = u"select [所属月份],sum(%1) as [工资项目],count(*) as [人数] from [工资管理] "
               "where [工资帐套]=? and [所属月份] between ? and ? group by [所属月份] order by [所属月份]"_s
                 .arg(bracket(item.column));
    st.binds = {set, fromMonth, toMonth};
    st.fields = {u"所属月份"_s, u"工资项目"_s, u"人数"_s};
    st.captions = {u"所属月份"_s, item.caption, u"人数"_s};
    st.kinds = {{u"工资项目"_s, u"decimal"_s}, {u"人数"_s, u"integer"_s}};
    return st;
}

const ScratchTable &mergedTable()
{
    static const ScratchTable table(u"工资汇总表"_s, {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"所属月份"_s, u"金额"_s,
                                                     u"职务"_s, u"职称"_s, u"工种"_s, u"等级"_s});
    return table;
}

void fillMergedRows(Db &db, const QString &opr, const QList<MergedItem> &items, const QString &fromMonth,
                    const QString &toMonth)
{
    // Replacing with no rows still deletes the operator's old ones, so an empty choice leaves no
    // earlier result behind.
    if (items.isEmpty()) {
        mergedTable().replace(db, opr, {});
        return;
    }
    // Every item's sheet rows in one SELECT, item after item.
    QStringList selects;
    QVariantList binds;
    for (const MergedItem &item : items) {
        // Columns are matched to mergedTable() by position, the item's column standing fifth as
        // 金额; the closing ? fills [opr], which comes last in the INSERT.
        selects << u"select [员工编号],[员工姓名],[所属部门],[所属月份],%1,[职务],[职称],[工种],[等级],? from [工资管理] "
                   "where [工资帐套]=? and [所属月份] between ? and ?"_s
                       .arg(bracket(salaryItemColumn(item.number)));
        // The ? for opr stands in the select list, before those of the where clause, so it is
        // bound first; two items give eight values.
        binds << opr << item.set << fromMonth << toMonth;
    }
    mergedTable().replaceFrom(db, opr, selects.join(u" union all "_s), binds);
}
