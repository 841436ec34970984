/*
 * Builds cross tables with one row per employee identity and a group of value columns per reward
 * item or insurance type. rewards and insurance read the current items into a layout, build a
 * SELECT to match, and let run store the result in the operator's scratch rows and read it back.
 * The layout's columns, the select's values and the scratch columns 考勤1, 考勤2 and so on correspond
 * by position alone, so a change of order in one has to be made in the others. The keys kept in
 * the ItemCrossRun let holds and departmentSummary find the same rows later.
 */
#include "itemcross.h"

#include "frame/scope.h"
#include "platform/db/db.h"
#include "platform/db/recordset.h"
#include "platform/text/datetext.h"

using namespace Qt::StringLiterals;

namespace {

const QString kTable = u"统计分析奖惩"_s;
const QString kReward = u"奖励"_s;
const QString kPenalty = u"惩罚"_s;
// Value columns per item: 金额 and 次数 per reward or penalty item, 基数,
// 个人支付 and 单位支付 per insurance type; and the columns after the items.
constexpr int kPerRewardItem = 2;
// Three pairs of amount and count: the rewards, the penalties and the grand total.
constexpr int kRewardTotals = 6;
constexpr int kPerInsuranceType = 3;
// The personal and the company payments over the listed types.
constexpr int kInsuranceTotals = 2;

QString valueColumn(int k)
{
    return u"考勤%1"_s.arg(k);
}

// The operator's scratch rows of the identity columns and the first
// `values` value columns.
ScratchTable scratch(int values)
{
    QStringList columns = ItemCross::identityColumns();
    for (int k = 1; k <= values; ++k)
        columns << valueColumn(k);
    return ScratchTable(kTable, columns);
}

// With the qualifier "g." the names 员工编号 and 职务 become g.[员工编号],g.[职务].
QString bracketed(const QStringList &names, const QString &qualifier = {})
{
    QStringList out;
    for (const QString &n : names)
        out << qualifier + QLatin1Char('[') + n + QLatin1Char(']');
    return out.join(QLatin1Char(','));
}

// select g.<identity>,<values>,? from (<grouped>) g, ordered by the identity
// columns (员工编号 first, Null first on both engines); `grouped` gives the
// identity columns under their names and the sums v1, v2 ...
QString orderedSelect(const SqlDialect &dialect, const QStringList &values, const QString &grouped)
{
    QStringList order;
    for (const QString &c : ItemCross::identityColumns())
        order << dialect.orderNullsSmallest(u"g.[%1]"_s.arg(c));
    QString select = u"select "_s + bracketed(ItemCross::identityColumns(), u"g."_s);
    for (const QString &v : values)
        select += QLatin1Char(',') + v;
    // The lone placeholder after the values takes the operator. It stands ahead of the subquery in
    // the text, so both callers bind m_opr before anything else.
    return select + u",? from ("_s + grouped + u") g order by "_s + order.join(QLatin1Char(','));
}

} // namespace

ItemCross::ItemCross(Db &db, QString opr, QString scope)
    : m_db(db)
    , m_opr(std::move(opr))
    , m_scope(std::move(scope))
{
}

// The table at its full width, which run uses for reading back; for writing it takes a narrower
// one with just the layout's columns.
const ScratchTable &ItemCross::table()
{
    static const ScratchTable all = scratch(kItemCrossValues);
    return all;
}

// This order is used for selecting, grouping, sorting and storing alike, so the identity texts
// come first in each stored row.
const QStringList &ItemCross::identityColumns()
{
    static const QStringList columns = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"职务"_s,
                                        u"职称"_s,     u"工种"_s,     u"等级"_s,     u"身份证号"_s};
    return columns;
}

ItemCrossLayout ItemCross::rewardLayout() const
{
    const Rows rows = m_db.query(u"select [奖惩项目],[奖惩类型] from [奖惩项目] order by [sid]"_s, {},
                                 u"read the reward and penalty items"_s);
    QStringList rewards;
    QStringList penalties;
    // An item of neither kind gets no column and is not reported as left out; its records still
    // count in the grand total.
    for (const QVariantList &r : rows.data) {
        const QString kind = r.at(1).toString();
        if (kind == kReward)
            rewards << r.at(0).toString();
        else if (kind == kPenalty)
            penalties << r.at(0).toString();
    }
    // With 60 value columns, for example, (60 - 6) / 2 leaves room for 27 items.
    constexpr int capacity = (kItemCrossValues - kRewardTotals) / kPerRewardItem;
    ItemCrossLayout layout;
    const QStringList all = rewards + penalties;
    // Rewards take their places first, so penalties are cut before them: with room for 27, 20
    // rewards and 10 penalties keep all the rewards and 7 penalties, and the last 3 penalties go
    // to leftOut.
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (i >= capacity)
            layout.leftOut << all.at(i);
        else if (i < rewards.size())
            layout.items << all.at(i);
        else
            layout.penalties << all.at(i);
    }
    // An amount and a count per item, then the subtotal pair of the kind. rewardSelect adds its
    // sums in this same order.
    const auto addGroup = [&](const QString &kind, const QStringList &items) {
        for (const QString &item : items)
            layout.columns << ItemCrossColumn{kind + QLatin1Char('|') + item + u"|金额"_s, 0, true}
                           << ItemCrossColumn{kind + QLatin1Char('|') + item + u"|次数"_s};
        layout.columns << ItemCrossColumn{kind + u"|合计|金额"_s, kItemCrossSubtotalColour, true}
                       << ItemCrossColumn{kind + u"|合计|次数"_s, kItemCrossSubtotalColour};
    };
    addGroup(kReward, layout.items);
    addGroup(kPenalty, layout.penalties);
    layout.columns << ItemCrossColumn{u"总合计|总金额"_s, kItemCrossTotalColour, true}
                   << ItemCrossColumn{u"总合计|总次数"_s, kItemCrossTotalColour};
    return layout;
}

ItemCrossLayout ItemCross::insuranceLayout() const
{
    const Rows rows = m_db.query(u"select [保险类型] from [保险类型] order by [sid]"_s, {}, u"read the insurance types"_s);
    constexpr int capacity = (kItemCrossValues - kInsuranceTotals) / kPerInsuranceType;
    ItemCrossLayout layout;
    for (const QVariantList &r : rows.data) {
        const QString type = r.at(0).toString();
        // A type beyond the capacity gets no columns, and insuranceSelect leaves it out of the
        // totals too, as those add up the listed types.
        if (layout.items.size() >= capacity) {
            layout.leftOut << type;
            continue;
        }
        layout.items << type;
        layout.columns << ItemCrossColumn{type + u"|基数"_s, kItemCrossSubtotalColour, true}
                       << ItemCrossColumn{type + u"|个人支付"_s, 0, true} << ItemCrossColumn{type + u"|单位支付"_s, 0, true};
    }
    layout.columns << ItemCrossColumn{u"合计|个人支付"_s, kItemCrossTotalColour, true}
                   << ItemCrossColumn{u"合计|单位支付"_s, kItemCrossTotalColour, true};
    return layout;
}

QString ItemCross::leftOutMessage(const ItemCrossLayout &layout, bool rewards)
{
    if (layout.leftOut.isEmpty())
        return {};
    // The limits 27 and 19 are written into the texts, not computed, so they have to follow any
    // change to the capacity in rewardLayout or insuranceLayout.
    const QString head = rewards ? u"奖惩项目超过27个，以下项目未单独列出，只计入合计："_s : u"保险类型超过19个，以下类型未列出："_s;
    return head + layout.leftOut.join(u"、"_s);
}

ItemCrossStatement ItemCross::rewardSelect(const ItemCrossLayout &layout, const QString &fromMonth,
                                           const QString &toMonth) const
{
    // One CASE pair per item, matched by name; the subtotals by kind and the
    // grand totals over every record, so records of unknown items count there only.
    QStringList sums;
    QVariantList sumBinds;
    int k = 0;
    // Adds the amount and the count for one condition. The condition appears in both sums, so its
    // value is bound twice.
    const auto pair = [&](const QString &condition, const QVariant &bind) {
        sums << u"sum(case when %1 then [奖惩金额] else 0 end) as v%2"_s.arg(condition, QString::number(k + 1))
             << u"sum(case when %1 then 1 else 0 end) as v%2"_s.arg(condition, QString::number(k + 2));
        k += 2;
        sumBinds << bind << bind;
    };
    // Two rewards and one penalty give v1 to v4 for the reward items, v5 and v6 for their
    // subtotal, v7 and v8 for the penalty, v9 and v10 for its subtotal, and v11 and v12 for the
    // grand total. Items left out of the columns still count in the subtotals, which go by 奖惩类型.
    for (const QString &item : layout.items)
        pair(u"[奖惩项目]=?"_s, item);
    pair(u"[奖惩类型]=?"_s, kReward);
    for (const QString &item : layout.penalties)
        pair(u"[奖惩项目]=?"_s, item);
    pair(u"[奖惩类型]=?"_s, kPenalty);
    sums << u"sum([奖惩金额]) as v%1"_s.arg(k + 1) << u"count(*) as v%1"_s.arg(k + 2);
    k += 2;

    QStringList values;
    // An amount sum is Null when its records hold no amounts; coalesce turns that into 0.
    for (int i = 1; i <= k; ++i)
        values << u"coalesce(g.v%1,0)"_s.arg(i);
    // The scope's records in the range, summed per identity: each record
    // counts in the one row that carries its department and job texts.
    const QString identity = bracketed(identityColumns());
    // The text continues with "and", so whereDep has to yield a complete where clause for any
    // scope, and one without placeholders, as no value is bound for it.
    const QString grouped = u"select %1,%2 from [奖惩管理] %3 and [所属月份] between ? and ? group by %1"_s
                                .arg(identity, sums.join(QLatin1Char(',')), whereDep(m_scope));
    ItemCrossStatement st;
    st.sql = orderedSelect(m_db.dialect(), values, grouped);
    // The values follow the placeholders through the text: the operator, the sums, then the month
    // range.
    st.binds << m_opr << sumBinds << fromMonth << toMonth;
    return st;
}

ItemCrossStatement ItemCross::insuranceSelect(const ItemCrossLayout &layout, Months months, const QDate &from,
                                              const QDate &to) const
{
    QVariantList monthBinds;
    // Unless the months accumulate, each record counts once and the two dates are not used.
    QString count = u"1"_s;
    if (months == Months::Accumulated) {
        // From the later of 生效时间 and the start (an empty 生效时间 counts as
        // before it) to the end, both months counted; negative past the end.
        const QString fromDate = DateText::date(from);
        // For November 2023 to February 2024, a record in force before the start gives
        // (2024-2023)*12+2-11+1 = 4 months. One starting in January 2024 gives 0*12+2-1+1 = 2, and
        // one starting in May gives -2.
        count = u"(?-case when m.[生效时间]>=? then year(m.[生效时间]) else ? end)*12"
                  "+?-case when m.[生效时间]>=? then month(m.[生效时间]) else ? end+1"_s;
        monthBinds << to.year() << fromDate << from.year() << to.month() << fromDate << from.month();
    }
    // Per identity and type the record of the scope with the lowest key.
    const QString identity = bracketed(identityColumns());
    // Later records of the same identity and type are ignored, not added. The types are not
    // filtered here, so an employee who has only unlisted types still gets a row of zeros.
    const QString first = u"select %1,m.[保险类型],m.[保险金额],m.[个人支付金额],m.[单位支付金额],%2 as n "
                            "from [保险管理] m where m.[编号] in (select min([编号]) from [保险管理] %3 group by %4,[保险类型])"_s
                              .arg(bracketed(identityColumns(), u"m."_s), count, whereDep(m_scope), identity);
    QStringList sums;
    QVariantList sumBinds;
    QStringList values;
    QStringList personal;
    QStringList company;
    int k = 0;
    // Each type gives three sums in the layout's order: base, personal and company payment, with
    // its name bound once for each. The base is not multiplied by the months; the payments are,
    // with a count below 1 taken as 0.
    for (const QString &type : layout.items) {
        sums << u"sum(case when r.[保险类型]=? then r.[保险金额] else 0 end) as v%1"_s.arg(++k);
        values << u"coalesce(g.v%1,0)"_s.arg(k);
        for (QStringList *sum : {&personal, &company}) {
            const QString share = sum == &personal ? u"个人支付金额"_s : u"单位支付金额"_s;
            sums << u"sum(case when r.[保险类型]=? then r.[%1]*(case when r.n>0 then r.n else 0 end) else 0 end) as v%2"_s
                        .arg(share, QString::number(++k));
            values << u"coalesce(g.v%1,0)"_s.arg(k);
            *sum << values.last();
        }
        sumBinds << type << type << type;
    }
    // The totals add up the payment columns: with two types they are v2+v5 and v3+v6. Without any
    // type a literal 0 keeps both columns, which the layout has in that case too.
    values << (personal.isEmpty() ? u"0"_s : personal.join(QLatin1Char('+')))
           << (company.isEmpty() ? u"0"_s : company.join(QLatin1Char('+')));
    QString grouped = u"select "_s + bracketed(identityColumns(), u"r."_s);
    for (const QString &sum : std::as_const(sums))
        grouped += QLatin1Char(',') + sum;
    grouped += u" from (%1) r group by %2"_s.arg(first, bracketed(identityColumns(), u"r."_s));
    ItemCrossStatement st;
    st.sql = orderedSelect(m_db.dialect(), values, grouped);
    // The month values come after those of the sums because the inner select that uses them stands
    // in the from clause, behind the select list.
    st.binds << m_opr << sumBinds << monthBinds;
    return st;
}

ItemCrossRun ItemCross::run(const ItemCrossLayout &layout, const ItemCrossStatement &select, RecordSet *shown) const
{
    // The width comes from the layout, so the select must give exactly as many values as the
    // layout has columns.
    const ScratchTable rows = scratch(int(layout.columns.size()));
    ScratchRun writer(m_db, m_opr);
    writer.replaceFrom(rows, select.sql, select.binds);
    RecordSet own(m_db);
    // A caller's record set is opened on the stored rows and stays with the caller; without one a
    // local set serves for the reading.
    RecordSet &written = shown ? *shown : own;
    writer.writeAndRead(table(), [&](RowReader &reader) {
        written.open(table().selectSql(u"[sid]"_s), {m_opr}, reader);
    });
    // The run's own columns of each row, and the keys (rising) it gave them.
    ItemCrossRun run;
    run.layout = layout;
    // The rows are read back with all the value columns of the table, so the positions of this
    // run's own columns are looked up once and used for each row.
    QList<int> at;
    for (const QString &c : rows.columns())
        at << written.fieldIndex(c);
    const int key = written.fieldIndex(table().key());
    const int count = written.recordCount();
    run.rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        QVariantList values;
        values.reserve(at.size());
        for (int i : std::as_const(at))
            values << written.valueAt(r, i);
        run.rows << values;
    }
    // The rows are ordered by [sid], so the first and the last hold the lowest and the highest
    // key. An empty run sets no keys, and holds refuses it before looking at them.
    if (count > 0) {
        run.firstKey = written.valueAt(0, key).toLongLong();
        run.lastKey = written.valueAt(count - 1, key).toLongLong();
    }
    return run;
}

ItemCrossRun ItemCross::rewards(const QString &fromMonth, const QString &toMonth, RecordSet *shown) const
{
    // One layout serves both the select and the run, so the two agree even if the items are edited
    // meanwhile.
    const ItemCrossLayout layout = rewardLayout();
    return run(layout, rewardSelect(layout, fromMonth, toMonth), shown);
}

ItemCrossRun ItemCross::insurance(Months months, const QDate &from, const QDate &to, RecordSet *shown) const
{
    const ItemCrossLayout layout = insuranceLayout();
    return run(layout, insuranceSelect(layout, months, from, to), shown);
}

// True while the operator's scratch rows are still those of this run. Count, lowest and highest
// key must all match: a run of 40 rows with keys 101 to 140 no longer holds once one row is gone
// or another run has written its own. The values in the rows are not compared.
bool ItemCross::holds(const ItemCrossRun &run) const
{
    if (run.rows.isEmpty())
        return false;
    // Keys are never given twice: rows written by any later run have
    // greater ones, and their delete took this run's rows away.
    const Rows keys = m_db.query(u"select count(*),min([sid]),max([sid]) from [%1] where [opr]=?"_s.arg(kTable), {m_opr},
                                 u"read the keys of the scratch rows of %1"_s.arg(kTable));
    if (keys.isEmpty())
        return false;
    const QVariantList &r = keys.data.first();
    return r.at(0).toLongLong() == run.rows.size() && r.at(1).toLongLong() == run.firstKey &&
           r.at(2).toLongLong() == run.lastKey;
}

// Sums the chosen value columns per department from the stored rows, without reading the source
// records again. The numbers in values count from 1, as in valueColumn, and each sum keeps its
// column's name. The key range ties the result to this run: once a later run has replaced the rows
// it comes back empty, which holds can tell beforehand.
ItemCrossStatement ItemCross::departmentSummary(const ItemCrossRun &run, const QList<int> &values) const
{
    QString sql = u"select [所属部门]"_s;
    for (int k : values)
        sql += u",sum([%1]) as [%1]"_s.arg(valueColumn(k));
    sql += u" from [%1] where [opr]=? and [sid] between ? and ? group by [所属部门] order by %2"_s
               .arg(kTable, m_db.dialect().orderNullsSmallest(u"[所属部门]"_s));
    return {sql, {m_opr, run.firstKey, run.lastKey}};
}
