#include "interfacedata.h"

#include "platform/db/db.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace SalaryInterface {

namespace {

using S = QString;

// The sources summed per employee into the scratch rows: the select after
// "select [员工编号]," with the operator and the month bound and %1 the
// item's place in the run.
const QHash<S, S> &summedSources()
{
    static const QHash<S, S> sources = {
        {S("计件工资"), S("sum([金额]),?,%1 from [计件工资档案] where [所属月份]=? group by [员工编号]")},
        {S("计时工资"), S("sum([金额]),?,%1 from [计时工资档案] where [所属月份]=? group by [员工编号]")},
        {S("提成工资"), S("sum([提成金额]),?,%1 from [提成工资档案] where [所属月份]=? group by [员工编号]")},
        {S("奖励金额"), S("sum([奖惩金额]),?,%1 from [奖惩管理] where [奖惩类型]='奖励' and [所属月份]=? group by [员工编号]")},
        {S("惩罚金额"), S("sum(abs([奖惩金额])),?,%1 from [奖惩管理] where [奖惩类型]='惩罚' and [所属月份]=? group by [员工编号]")},
    };
    return sources;
}

const QHash<S, Week> &weekSuffixes()
{
    static const QHash<S, Week> suffixes = {{S("不含周日"), Week::NoSunday},
                                            {S("不含周六"), Week::NoSaturday},
                                            {S("不含周六日"), Week::Weekdays},
                                            {S("含周六日"), Week::EveryDay}};
    return suffixes;
}

bool counts(const QDate &day, Week week)
{
    const int d = day.dayOfWeek(); // 1 Monday .. 7 Sunday
    switch (week) {
    case Week::NoSunday: return d != 7;
    case Week::NoSaturday: return d != 6;
    case Week::Weekdays: return d < 6;
    case Week::EveryDay: return true;
    }
    return true;
}

// One interface run: the set, the month and the operator's scratch rows.
//
// Every item is planned first, in 序号 order, each with its place in the run
// ([工资临时表].[顺序]): the amounts of the items with a source are gathered
// into the operator's scratch rows by one INSERT of all the sources and one
// of the day counts around the month's confirmations; then one UPDATE writes
// every interface column of the month's rows from those rows taken per
// employee, and the scratch rows are cleared. A column written by two items
// takes the later one's value where it has one, as running the items one
// after the other would leave it.
class Run {
public:
    Run(Db &db, const S &set, const S &month, const S &opr)
        : m_db(db), m_set(set), m_month(month), m_opr(opr)
    {
        const int year = month.left(4).toInt();
        const S mm = month.mid(5, 2);
        m_days = getMonthDay(year, mm).toInt();
        m_first = QDate(year, mm.toInt(), 1);
        m_last = QDate(year, mm.toInt(), m_days);
    }

    void item(int number, const S &source)
    {
        Planned p;
        p.column = S("[工资%1]").arg(number);
        p.place = int(m_items.size()) + 1;
        const S place = QString::number(p.place);
        if (source == S("基本工资")) {
            gather(S("select [编号],[基本工资],?,") + place + S(" from [人事档案]"), {m_opr});
        } else if (const auto summed = summedSources().constFind(source); summed != summedSources().cend()) {
            gather(S("select [员工编号],") + summed->arg(place), {m_opr, m_month});
        } else if (source == S("考核分值")) {
            gather(S("select a.[员工编号],a.[考核分值],?,") + place
                       + S(" from [考核管理] a where a.[所属月份]=? and a.[编号]=(select max(b.[编号]) from [考核管理] b "
                           "where b.[所属月份]=a.[所属月份] and b.[员工编号]=a.[员工编号])"),
                   {m_opr, m_month});
        } else if (source == S("当月实际天数")) {
            p.everyRow = QString::number(m_days);
            p.gathered = false;
        } else if (source.startsWith(S("工作日天数")) && weekSuffixes().contains(source.mid(5))) {
            const Week week = weekSuffixes().value(source.mid(5));
            p.everyRow = QString::number(countDays(m_first, m_last, week));
            confirmedDays(p.place, [this, week](const QDate &c) { return countDays(c, m_last, week); });
        } else if (source.startsWith(S("试用期天数")) && weekSuffixes().contains(source.mid(5))) {
            const Week week = weekSuffixes().value(source.mid(5));
            confirmedDays(p.place, [this, week](const QDate &c) { return countDays(m_first, c.addDays(-1), week); });
        } else {
            // Any other value names an insurance type.
            gather(S("select [员工编号],sum([个人支付金额]),?,") + place
                       + S(" from [保险管理] where [保险类型]=? and [保险状态]='投保中' group by [员工编号]"),
                   {m_opr, source});
        }
        m_items.append(p);
    }

    // Gathers the amounts, writes the month's rows and clears the scratch rows.
    void write()
    {
        if (m_items.isEmpty())
            return;
        clearScratch();
        if (!m_sources.isEmpty())
            m_db.exec(S("insert into [工资临时表] ([员工编号],[工资金额],[opr],[顺序]) ") + m_sources.join(S(" union all ")),
                      m_sourceValues, S("gather the interface amounts"));
        insertDayCounts();

        // Per employee, each gathered item's amount and whether it has one.
        QStringList perEmployee{S("[员工编号]")};
        bool everyRow = false;
        for (const Planned &p : std::as_const(m_items)) {
            everyRow = everyRow || !p.everyRow.isEmpty();
            if (!p.gathered)
                continue;
            const S place = QString::number(p.place);
            perEmployee << S("max(case when [顺序]=%1 then 1 end) as [h%1]").arg(place)
                        << S("max(case when [顺序]=%1 then [工资金额] end) as [a%1]").arg(place);
        }
        QStringList columns;
        QHash<S, S> values;
        for (const Planned &p : std::as_const(m_items)) {
            if (!values.contains(p.column)) {
                columns << p.column;
                values.insert(p.column, S("[工资管理].") + p.column);
            }
            S &value = values[p.column];
            const S otherwise = p.everyRow.isEmpty() ? value : p.everyRow;
            value = p.gathered ? S("case when x.[h%1]=1 then x.[a%1] else ").arg(p.place) + otherwise + S(" end") : otherwise;
        }
        QStringList sets;
        for (const S &column : std::as_const(columns))
            sets << column + S("=") + values.value(column);
        // A constant column reaches every row of the month; otherwise only
        // the rows of employees with an amount are written.
        m_db.exec(S("update [工资管理] set ") + sets.join(QLatin1Char(','))
                      + S(" from (select m.[编号] as [rid],p.* from [工资管理] m ") + (everyRow ? S("left join") : S("join"))
                      + S(" (select ") + perEmployee.join(QLatin1Char(','))
                      + S(" from [工资临时表] where [opr]=? group by [员工编号]) p on p.[员工编号]=m.[员工编号] "
                          "where m.[所属月份]=? and m.[工资帐套]=?) x where [工资管理].[编号]=x.[rid]"),
                  {m_opr, m_month, m_set}, S("copy the interface amounts"));
        clearScratch();
    }

private:
    // What one item writes: its column from its gathered amounts (where an
    // employee has one), over `everyRow` for every row of the month when it
    // gives one, else over the value the column had.
    struct Planned {
        S column;
        int place = 0;
        S everyRow;
        bool gathered = true;
    };

    // A select of (员工编号, amount, opr, 顺序) the gathering INSERT takes.
    void gather(const S &select, const QVariantList &values)
    {
        m_sources << select;
        m_sourceValues << values;
    }
    void clearScratch()
    {
        m_db.exec(S("delete from [工资临时表] where [opr]=?"), {m_opr}, S("clear the interface amounts"));
    }
    // The month's confirmations of employees of the set's month, read once:
    // the latest confirmation of an employee counts.
    const std::map<S, QDate> &confirmations()
    {
        if (m_confirmations)
            return *m_confirmations;
        const Rows confirmed = m_db.query(
            S("select [员工编号],[转正时间] from [员工转正] where [转正时间]>=? and [转正时间]<=? and [员工编号] in "
              "(select [员工编号] from [工资管理] where [工资帐套]=? and [所属月份]=?) order by [转正时间],[id]"),
            {m_first.toString(Qt::ISODate), m_last.toString(Qt::ISODate), m_set, m_month}, S("read the month's confirmations"));
        m_confirmations.emplace();
        for (const QVariantList &row : confirmed.data) {
            const QDate c = QDate::fromString(row.at(1).toString().left(10), Qt::ISODate);
            if (c.isValid())
                (*m_confirmations)[row.at(0).toString()] = c;
        }
        return *m_confirmations;
    }
    // The day count of every employee of the set's month confirmed within the month.
    void confirmedDays(int place, const std::function<int(const QDate &)> &count)
    {
        for (const auto &[employee, day] : confirmations())
            m_dayCounts << QVariantList{employee, count(day), m_opr, place};
    }
    // The day counts as scratch rows, many to a statement.
    void insertDayCounts()
    {
        constexpr qsizetype kRowsPerStatement = 200;
        for (qsizetype start = 0; start < m_dayCounts.size(); start += kRowsPerStatement) {
            const qsizetype end = std::min(m_dayCounts.size(), start + kRowsPerStatement);
            QStringList tuples;
            QVariantList values;
            for (qsizetype i = start; i < end; ++i) {
                tuples << S("(?,?,?,?)");
                values << m_dayCounts.at(i);
            }
            m_db.exec(S("insert into [工资临时表] ([员工编号],[工资金额],[opr],[顺序]) values ") + tuples.join(QLatin1Char(',')),
                      values, S("gather the day counts"));
        }
    }

    Db &m_db;
    S m_set;
    S m_month;
    S m_opr;
    int m_days = 0;
    QDate m_first;
    QDate m_last;
    QList<Planned> m_items;
    QStringList m_sources;
    QVariantList m_sourceValues;
    QList<QVariantList> m_dayCounts;
    std::optional<std::map<S, QDate>> m_confirmations;
};

} // namespace

QString getMonthDay(int year, const QString &mm)
{
    static const QStringList thirtyOne = {S("01"), S("03"), S("05"), S("07"), S("08"), S("10"), S("12")};
    static const QStringList thirty = {S("04"), S("06"), S("09"), S("11")};
    if (thirtyOne.contains(mm))
        return S("31");
    if (thirty.contains(mm))
        return S("30");
    if (mm == S("02"))
        return QDate::isLeapYear(year) ? S("29") : S("28");
    return S("29");
}

int countDays(const QDate &from, const QDate &to, Week week)
{
    int n = 0;
    for (QDate day = from; day.isValid() && day <= to; day = day.addDays(1)) {
        if (counts(day, week))
            ++n;
    }
    return n;
}

void run(Db &db, const QString &set, const QString &month, const QString &operatorName)
{
    Transaction tx(db);
    const Rows items = db.query(S("select [序号],[系统接口] from [工资帐套项目] where [工资帐套]=? and [系统接口]<>'无' "
                                  "and [系统接口]<>'个人所得税' order by [序号],[id]"),
                                {set}, S("read the interface items"));
    Run interfaceRun(db, set, month, operatorName);
    for (const QVariantList &item : items.data) {
        const int number = item.at(0).toInt();
        // An item without a column of its own has nowhere to go.
        if (item.at(0).isNull() || number < 1 || number > 60)
            continue;
        interfaceRun.item(number, item.at(1).toString());
    }
    interfaceRun.write();
    tx.commit();
}

} // namespace SalaryInterface
