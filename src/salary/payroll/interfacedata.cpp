#include "interfacedata.h"

#include "platform/db/db.h"

#include <QHash>
#include <QStringList>

#include <map>

namespace SalaryInterface {

namespace {

using S = QString;

// The sources summed per employee into the scratch rows: the select after
// "select [员工编号]," with the month bound.
const QHash<S, S> &summedSources()
{
    static const QHash<S, S> sources = {
        {S("计件工资"), S("sum([金额]),? from [计件工资档案] where [所属月份]=? group by [员工编号]")},
        {S("计时工资"), S("sum([金额]),? from [计时工资档案] where [所属月份]=? group by [员工编号]")},
        {S("提成工资"), S("sum([提成金额]),? from [提成工资档案] where [所属月份]=? group by [员工编号]")},
        {S("奖励金额"), S("sum([奖惩金额]),? from [奖惩管理] where [奖惩类型]='奖励' and [所属月份]=? group by [员工编号]")},
        {S("惩罚金额"), S("sum(abs([奖惩金额])),? from [奖惩管理] where [奖惩类型]='惩罚' and [所属月份]=? group by [员工编号]")},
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
        const S column = S("[工资%1]").arg(number);
        if (source == S("基本工资")) {
            m_db.exec(S("update [工资管理] set %1=[人事档案].[基本工资] from [人事档案] where [工资管理].[员工编号]=[人事档案].[编号] "
                        "and [工资管理].[所属月份]=? and [工资管理].[工资帐套]=?")
                          .arg(column),
                      {m_month, m_set}, S("fill the base pay"));
        } else if (const auto summed = summedSources().constFind(source); summed != summedSources().cend()) {
            scratch(S("select [员工编号],") + *summed, {m_opr, m_month});
            copy(column);
        } else if (source == S("考核分值")) {
            scratch(S("select a.[员工编号],a.[考核分值],? from [考核管理] a where a.[所属月份]=? and a.[编号]="
                      "(select max(b.[编号]) from [考核管理] b where b.[所属月份]=a.[所属月份] and b.[员工编号]=a.[员工编号])"),
                    {m_opr, m_month});
            copy(column);
        } else if (source == S("当月实际天数")) {
            m_db.exec(S("update [工资管理] set %1=? where [所属月份]=? and [工资帐套]=?").arg(column), {m_days, m_month, m_set},
                      S("fill the days of the month"));
        } else if (source.startsWith(S("工作日天数")) && weekSuffixes().contains(source.mid(5))) {
            const Week week = weekSuffixes().value(source.mid(5));
            m_db.exec(S("update [工资管理] set %1=? where [所属月份]=? and [工资帐套]=?").arg(column),
                      {countDays(m_first, m_last, week), m_month, m_set}, S("fill the working days"));
            confirmedDays(column, [&](const QDate &c) { return countDays(c, m_last, week); });
        } else if (source.startsWith(S("试用期天数")) && weekSuffixes().contains(source.mid(5))) {
            const Week week = weekSuffixes().value(source.mid(5));
            confirmedDays(column, [&](const QDate &c) { return countDays(m_first, c.addDays(-1), week); });
        } else {
            // Any other value names an insurance type.
            scratch(S("select [员工编号],sum([个人支付金额]),? from [保险管理] where [保险类型]=? and [保险状态]='投保中' "
                      "group by [员工编号]"),
                    {m_opr, source});
            copy(column);
        }
    }

private:
    // The operator's scratch rows made anew from `select` (员工编号, amount, opr).
    void scratch(const S &select, const QVariantList &values)
    {
        clearScratch();
        m_db.exec(S("insert into [工资临时表] ([员工编号],[工资金额],[opr]) ") + select, values, S("gather the interface amounts"));
    }
    void clearScratch()
    {
        m_db.exec(S("delete from [工资临时表] where [opr]=?"), {m_opr}, S("clear the interface amounts"));
    }
    // The scratch amounts into the column of the employees' rows of the set's month.
    void copy(const S &column)
    {
        m_db.exec(S("update [工资管理] set %1=[工资临时表].[工资金额] from [工资临时表] where "
                    "[工资管理].[员工编号]=[工资临时表].[员工编号] and [工资临时表].[opr]=? and [工资管理].[所属月份]=? "
                    "and [工资管理].[工资帐套]=?")
                      .arg(column),
                  {m_opr, m_month, m_set}, S("copy the interface amounts"));
    }
    // The day count of every employee of the set's month confirmed within the
    // month (the latest confirmation of an employee counts).
    void confirmedDays(const S &column, const std::function<int(const QDate &)> &count)
    {
        const Rows confirmed = m_db.query(
            S("select [员工编号],[转正时间] from [员工转正] where [转正时间]>=? and [转正时间]<=? and [员工编号] in "
              "(select [员工编号] from [工资管理] where [工资帐套]=? and [所属月份]=?) order by [转正时间],[id]"),
            {m_first.toString(Qt::ISODate), m_last.toString(Qt::ISODate), m_set, m_month}, S("read the month's confirmations"));
        std::map<S, int> days;
        for (const QVariantList &row : confirmed.data) {
            const QDate c = QDate::fromString(row.at(1).toString().left(10), Qt::ISODate);
            if (c.isValid())
                days[row.at(0).toString()] = count(c);
        }
        if (days.empty())
            return;
        clearScratch();
        for (const auto &[employee, n] : days)
            m_db.exec(S("insert into [工资临时表] ([员工编号],[工资金额],[opr]) values (?,?,?)"), {employee, n, m_opr},
                      S("gather the day counts"));
        copy(column);
    }

    Db &m_db;
    S m_set;
    S m_month;
    S m_opr;
    int m_days = 0;
    QDate m_first;
    QDate m_last;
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
    const Rows items = db.query(S("select [序号],[系统接口] from [工资帐套项目] where [工资帐套]=? and [系统接口]<>'无' "
                                  "and [系统接口]<>'个人所得税' order by [序号],[id]"),
                                {set}, S("read the interface items"));
    Transaction tx(db);
    Run interfaceRun(db, set, month, operatorName);
    for (const QVariantList &item : items.data) {
        const int number = item.at(0).toInt();
        // An item without a column of its own has nowhere to go.
        if (item.at(0).isNull() || number < 1 || number > 60)
            continue;
        interfaceRun.item(number, item.at(1).toString());
    }
    // The scratch rows served their purpose.
    db.exec(S("delete from [工资临时表] where [opr]=?"), {operatorName}, S("clear the interface amounts"));
    tx.commit();
}

} // namespace SalaryInterface
