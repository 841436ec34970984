#include "itemcross.h"

#include "frame/scope.h"
#include "platform/db/db.h"
#include "platform/text/datetext.h"

namespace {

using S = QString;

const QString kTable = S("统计分析奖惩");
const QString kReward = S("奖励");
const QString kPenalty = S("惩罚");
// Value columns per item: 金额 and 次数 per reward or penalty item, 基数,
// 个人支付 and 单位支付 per insurance type; and the columns after the items.
constexpr int kPerRewardItem = 2;
constexpr int kRewardTotals = 6;
constexpr int kPerInsuranceType = 3;
constexpr int kInsuranceTotals = 2;

QString valueColumn(int k)
{
    return S("考勤%1").arg(k);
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

QString bracketed(const QStringList &names, const QString &qualifier = {})
{
    QStringList out;
    for (const QString &n : names)
        out << qualifier + QLatin1Char('[') + n + QLatin1Char(']');
    return out.join(QLatin1Char(','));
}

// select e.<identity>, <values>, ? from (<employees>) e left join (<values
// per employee>) v on v.[员工编号]=e.[员工编号] order by the identity columns
// (员工编号 first, Null first on both engines).
QString joinedSelect(const SqlDialect &dialect, const QStringList &values, const QString &employees,
                     const QString &perEmployee)
{
    QStringList order;
    for (const QString &c : ItemCross::identityColumns())
        order << dialect.orderNullsSmallest(S("e.[%1]").arg(c));
    QString select = S("select ") + bracketed(ItemCross::identityColumns(), S("e."));
    for (const QString &v : values)
        select += QLatin1Char(',') + v;
    return select + S(",? from (") + employees + S(") e left join (") + perEmployee +
           S(") v on v.[员工编号]=e.[员工编号] order by ") + order.join(QLatin1Char(','));
}

// The distinct identity columns of the scope's rows of `table` (and `condition`).
QString employees(const QString &table, const QString &scope, const QString &condition = {})
{
    return S("select distinct %1 from [%2] %3%4").arg(bracketed(ItemCross::identityColumns()), table, whereDep(scope), condition);
}

} // namespace

ItemCross::ItemCross(Db &db, QString opr, QString scope)
    : m_db(db)
    , m_opr(std::move(opr))
    , m_scope(std::move(scope))
{
}

const ScratchTable &ItemCross::table()
{
    static const ScratchTable all = scratch(kItemCrossValues);
    return all;
}

const QStringList &ItemCross::identityColumns()
{
    static const QStringList columns = {S("员工编号"), S("员工姓名"), S("所属部门"), S("职务"),
                                        S("职称"),     S("工种"),     S("等级"),     S("身份证号")};
    return columns;
}

ItemCrossLayout ItemCross::rewardLayout() const
{
    const Rows rows = m_db.query(S("select [奖惩项目],[奖惩类型] from [奖惩项目] order by [sid]"), {},
                                 S("read the reward and penalty items"));
    QStringList rewards;
    QStringList penalties;
    for (const QVariantList &r : rows.data) {
        const QString kind = r.at(1).toString();
        if (kind == kReward)
            rewards << r.at(0).toString();
        else if (kind == kPenalty)
            penalties << r.at(0).toString();
    }
    constexpr int capacity = (kItemCrossValues - kRewardTotals) / kPerRewardItem;
    ItemCrossLayout layout;
    const QStringList all = rewards + penalties;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (i >= capacity)
            layout.leftOut << all.at(i);
        else if (i < rewards.size())
            layout.items << all.at(i);
        else
            layout.penalties << all.at(i);
    }
    const auto addGroup = [&](const QString &kind, const QStringList &items) {
        for (const QString &item : items)
            layout.columns << ItemCrossColumn{kind + QLatin1Char('|') + item + S("|金额")}
                           << ItemCrossColumn{kind + QLatin1Char('|') + item + S("|次数")};
        layout.columns << ItemCrossColumn{kind + S("|合计|金额"), kItemCrossSubtotalColour}
                       << ItemCrossColumn{kind + S("|合计|次数"), kItemCrossSubtotalColour};
    };
    addGroup(kReward, layout.items);
    addGroup(kPenalty, layout.penalties);
    layout.columns << ItemCrossColumn{S("总合计|总金额"), kItemCrossTotalColour}
                   << ItemCrossColumn{S("总合计|总次数"), kItemCrossTotalColour};
    return layout;
}

ItemCrossLayout ItemCross::insuranceLayout() const
{
    const Rows rows = m_db.query(S("select [保险类型] from [保险类型] order by [sid]"), {}, S("read the insurance types"));
    constexpr int capacity = (kItemCrossValues - kInsuranceTotals) / kPerInsuranceType;
    ItemCrossLayout layout;
    for (const QVariantList &r : rows.data) {
        const QString type = r.at(0).toString();
        if (layout.items.size() >= capacity) {
            layout.leftOut << type;
            continue;
        }
        layout.items << type;
        layout.columns << ItemCrossColumn{type + S("|基数"), kItemCrossSubtotalColour}
                       << ItemCrossColumn{type + S("|个人支付")} << ItemCrossColumn{type + S("|单位支付")};
    }
    layout.columns << ItemCrossColumn{S("合计|个人支付"), kItemCrossTotalColour}
                   << ItemCrossColumn{S("合计|单位支付"), kItemCrossTotalColour};
    return layout;
}

QString ItemCross::leftOutMessage(const ItemCrossLayout &layout, bool rewards)
{
    if (layout.leftOut.isEmpty())
        return {};
    const QString head = rewards ? S("奖惩项目超过27个，以下项目未单独列出，只计入合计：") : S("保险类型超过19个，以下类型未列出：");
    return head + layout.leftOut.join(S("、"));
}

ItemCrossStatement ItemCross::rewardSelect(const ItemCrossLayout &layout, const QString &fromMonth,
                                           const QString &toMonth) const
{
    // One CASE pair per item, matched by name; the subtotals by kind and the
    // grand totals over every record, so records of unknown items count there only.
    QStringList sums{S("[员工编号]")};
    QVariantList sumBinds;
    int k = 0;
    const auto pair = [&](const QString &condition, const QVariant &bind) {
        sums << S("sum(case when %1 then [奖惩金额] else 0 end) as v%2").arg(condition, QString::number(k + 1))
             << S("sum(case when %1 then 1 else 0 end) as v%2").arg(condition, QString::number(k + 2));
        k += 2;
        sumBinds << bind << bind;
    };
    for (const QString &item : layout.items)
        pair(S("[奖惩项目]=?"), item);
    pair(S("[奖惩类型]=?"), kReward);
    for (const QString &item : layout.penalties)
        pair(S("[奖惩项目]=?"), item);
    pair(S("[奖惩类型]=?"), kPenalty);
    sums << S("sum([奖惩金额]) as v%1").arg(k + 1) << S("count(*) as v%1").arg(k + 2);
    k += 2;

    QStringList values;
    for (int i = 1; i <= k; ++i)
        values << S("coalesce(v.v%1,0)").arg(i);
    const QString range = S(" and [所属月份] between ? and ?");
    const QString perEmployee = S("select %1 from [奖惩管理] where [所属月份] between ? and ? group by [员工编号]")
                                    .arg(sums.join(QLatin1Char(',')));
    ItemCrossStatement st;
    st.sql = joinedSelect(m_db.dialect(), values, employees(S("奖惩管理"), m_scope, range), perEmployee);
    st.binds << m_opr << fromMonth << toMonth << sumBinds << fromMonth << toMonth;
    return st;
}

ItemCrossStatement ItemCross::insuranceSelect(const ItemCrossLayout &layout, Months months, const QDate &from,
                                              const QDate &to) const
{
    QVariantList monthBinds;
    QString count = S("1");
    if (months == Months::Accumulated) {
        // From the later of 生效时间 and the start (an empty 生效时间 counts as
        // before it) to the end, both months counted; negative past the end.
        const QString fromDate = DateText::date(from);
        count = S("(?-case when m.[生效时间]>=? then year(m.[生效时间]) else ? end)*12"
                  "+?-case when m.[生效时间]>=? then month(m.[生效时间]) else ? end+1");
        monthBinds << to.year() << fromDate << from.year() << to.month() << fromDate << from.month();
    }
    // Per employee and type the record with the lowest key.
    const QString first = S("select m.[员工编号],m.[保险类型],m.[保险金额],m.[个人支付金额],m.[单位支付金额],%1 as n "
                            "from [保险管理] m join (select min([编号]) as k from [保险管理] group by [员工编号],[保险类型]) f "
                            "on f.k=m.[编号]")
                              .arg(count);
    QStringList sums{S("r.[员工编号]")};
    QVariantList sumBinds;
    QStringList values;
    QStringList personal;
    QStringList company;
    int k = 0;
    for (const QString &type : layout.items) {
        sums << S("sum(case when r.[保险类型]=? then r.[保险金额] else 0 end) as v%1").arg(++k);
        values << S("coalesce(v.v%1,0)").arg(k);
        for (QStringList *sum : {&personal, &company}) {
            const QString share = sum == &personal ? S("个人支付金额") : S("单位支付金额");
            sums << S("sum(case when r.[保险类型]=? then r.[%1]*(case when r.n>0 then r.n else 0 end) else 0 end) as v%2")
                        .arg(share, QString::number(++k));
            values << S("coalesce(v.v%1,0)").arg(k);
            *sum << values.last();
        }
        sumBinds << type << type << type;
    }
    values << (personal.isEmpty() ? S("0") : personal.join(QLatin1Char('+')))
           << (company.isEmpty() ? S("0") : company.join(QLatin1Char('+')));
    const QString perEmployee =
        S("select %1 from (%2) r group by r.[员工编号]").arg(sums.join(QLatin1Char(',')), first);
    ItemCrossStatement st;
    st.sql = joinedSelect(m_db.dialect(), values, employees(S("保险管理"), m_scope), perEmployee);
    st.binds << m_opr << sumBinds << monthBinds;
    return st;
}

ItemCrossRun ItemCross::run(const ItemCrossLayout &layout, const ItemCrossStatement &select) const
{
    const ScratchTable rows = scratch(int(layout.columns.size()));
    rows.replaceFrom(m_db, m_opr, select.sql, select.binds);
    return ItemCrossRun{layout, rows.read(m_db, m_opr)};
}

ItemCrossRun ItemCross::rewards(const QString &fromMonth, const QString &toMonth) const
{
    const ItemCrossLayout layout = rewardLayout();
    return run(layout, rewardSelect(layout, fromMonth, toMonth));
}

ItemCrossRun ItemCross::insurance(Months months, const QDate &from, const QDate &to) const
{
    const ItemCrossLayout layout = insuranceLayout();
    return run(layout, insuranceSelect(layout, months, from, to));
}

bool ItemCross::hasRows() const
{
    return m_db.scalar(S("select count(*) from [%1] where [opr]=?").arg(kTable), {m_opr},
                       S("count the scratch rows of %1").arg(kTable))
               .toLongLong() > 0;
}

ItemCrossStatement ItemCross::departmentSummary(const QList<int> &values) const
{
    QString sql = S("select [所属部门]");
    for (int k : values)
        sql += S(",sum([%1]) as [%1]").arg(valueColumn(k));
    sql += S(" from [%1] where [opr]=? group by [所属部门] order by %2")
               .arg(kTable, m_db.dialect().orderNullsSmallest(S("[所属部门]")));
    return {sql, {m_opr}};
}
