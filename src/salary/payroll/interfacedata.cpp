#include "interfacedata.h"

#include "platform/db/db.h"
#include "platform/db/schema.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

using namespace Qt::StringLiterals;

namespace SalaryInterface {

namespace {

// Where an item's amounts come from: per employee (`employee`) the amount
// `amount` of the rows of `from` that meet `where` (with `binds` for its
// placeholders), summed per employee when `summed`.
struct Source {
    QString employee;
    QString amount;
    QString from;
    QString where;
    bool summed = false;
    QVariantList binds;
};

// The sources summed per employee from the month's rows, the month bound.
const QHash<QString, Source> &summedSources()
{
    static const QHash<QString, Source> sources = {
        {u"计件工资"_s, {u"[员工编号]"_s, u"sum([金额])"_s, u" from [计件工资档案]"_s, u"[所属月份]=?"_s, true, {}}},
        {u"计时工资"_s, {u"[员工编号]"_s, u"sum([金额])"_s, u" from [计时工资档案]"_s, u"[所属月份]=?"_s, true, {}}},
        {u"提成工资"_s, {u"[员工编号]"_s, u"sum([提成金额])"_s, u" from [提成工资档案]"_s, u"[所属月份]=?"_s, true, {}}},
        {u"奖励金额"_s,
         {u"[员工编号]"_s, u"sum([奖惩金额])"_s, u" from [奖惩管理]"_s, u"[奖惩类型]='奖励' and [所属月份]=?"_s, true, {}}},
        {u"惩罚金额"_s,
         {u"[员工编号]"_s, u"sum(abs([奖惩金额]))"_s, u" from [奖惩管理]"_s, u"[奖惩类型]='惩罚' and [所属月份]=?"_s, true, {}}},
    };
    return sources;
}

const QHash<QString, Week> &weekSuffixes()
{
    static const QHash<QString, Week> suffixes = {{u"不含周日"_s, Week::NoSunday},
                                            {u"不含周六"_s, Week::NoSaturday},
                                            {u"不含周六日"_s, Week::Weekdays},
                                            {u"含周六日"_s, Week::EveryDay}};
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
// ([顺序]); then one UPDATE writes every interface column of the month's
// rows from the amounts of all the sources at once, taken per employee. The
// day counts around the month's confirmations, computed by the program, are
// the only amounts that pass through the operator's scratch rows of
// [工资临时表], cleared again. A column written by two items takes the later
// one's value where it has one, as running the items one after the other
// would leave it.
//
// Each amount is taken as the scratch column would keep it and then stored
// as the item's column keeps it (SqlDialect::storedNumber): rounded half away from
// zero to their decimals on both engines, as the server's numeric columns
// round, so a piece-rate sum of 1.2349996 is 1.235 on the local file too.
// An amount beyond what the scratch column holds refuses the whole run with
// one message naming the item and the first employee (by number) whose
// amount it is; nothing is written.
class Run {
public:
    Run(Db &db, const QString &set, const QString &month, const QString &opr)
        : m_db(db), m_set(set), m_month(month), m_opr(opr),
          m_scratchScale(decimalScale(u"工资临时表"_s, u"工资金额"_s))
    {
        const int year = month.left(4).toInt();
        const QString mm = month.mid(5, 2);
        m_days = getMonthDay(year, mm).toInt();
        m_first = QDate(year, mm.toInt(), 1);
        m_last = QDate(year, mm.toInt(), m_days);
    }

    // Plans the item of column 工资<number>, named `name`, filled from `source`.
    void item(int number, const QString &name, const QString &source)
    {
        Planned p;
        p.column = u"工资%1"_s.arg(number);
        p.place = int(m_items.size()) + 1;
        if (source == u"基本工资"_s) {
            gather(p, name, source, {u"[编号]"_s, u"[基本工资]"_s, u" from [人事档案]"_s, {}, false, {}});
        } else if (const auto summed = summedSources().constFind(source); summed != summedSources().cend()) {
            Source rows = *summed;
            rows.binds = {m_month};
            gather(p, name, source, rows);
        } else if (source == u"考核分值"_s) {
            gather(p, name, source,
                   {u"a.[员工编号]"_s, u"a.[考核分值]"_s, u" from [考核管理] a"_s,
                    u"a.[所属月份]=? and a.[编号]=(select max(b.[编号]) from [考核管理] b "
                      "where b.[所属月份]=a.[所属月份] and b.[员工编号]=a.[员工编号])"_s,
                    false, {m_month}});
        } else if (source == u"当月实际天数"_s) {
            p.everyRow = QString::number(m_days);
            p.gathered = false;
        } else if (source.startsWith(u"工作日天数"_s) && weekSuffixes().contains(source.mid(5))) {
            const Week week = weekSuffixes().value(source.mid(5));
            p.everyRow = QString::number(countDays(m_first, m_last, week));
            confirmedDays(p.place, [this, week](const QDate &c) { return countDays(c, m_last, week); });
        } else if (source.startsWith(u"试用期天数"_s) && weekSuffixes().contains(source.mid(5))) {
            const Week week = weekSuffixes().value(source.mid(5));
            confirmedDays(p.place, [this, week](const QDate &c) { return countDays(m_first, c.addDays(-1), week); });
        } else {
            // Any other value names an insurance type.
            gather(p, name, source,
                   {u"[员工编号]"_s, u"sum([个人支付金额])"_s, u" from [保险管理]"_s,
                    u"[保险类型]=? and [保险状态]='投保中'"_s, true, {source}});
        }
        m_items.append(p);
    }

    // Gathers the amounts and writes the month's rows in one UPDATE.
    void write()
    {
        if (m_items.isEmpty())
            return;
        // The day counts around the month's confirmations, computed here,
        // are the only scratch rows: a few for a month.
        clearScratch();
        insertDayCounts();
        QStringList sources = m_sources;
        QVariantList binds = m_sourceValues;
        sources << u"select [员工编号],[工资金额],[顺序] from [工资临时表] where [opr]=?"_s;
        binds << m_opr;

        // Per employee, each gathered item's amount and whether it has one.
        QStringList perEmployee{u"[员工编号]"_s};
        bool everyRow = false;
        for (const Planned &p : std::as_const(m_items)) {
            everyRow = everyRow || !p.everyRow.isEmpty();
            if (!p.gathered)
                continue;
            const QString place = QString::number(p.place);
            perEmployee << u"max(case when [顺序]=%1 then 1 end) as [h%1]"_s.arg(place)
                        << u"max(case when [顺序]=%1 then [工资金额] end) as [a%1]"_s.arg(place);
        }
        QStringList columns;
        QHash<QString, QString> values;
        for (const Planned &p : std::as_const(m_items)) {
            if (!values.contains(p.column)) {
                columns << p.column;
                values.insert(p.column, u"[工资管理].["_s + p.column + u"]"_s);
            }
            QString &value = values[p.column];
            const QString otherwise = p.everyRow.isEmpty() ? value : p.everyRow;
            value = p.gathered ? u"case when x.[h%1]=1 then "_s.arg(p.place)
                                     + m_db.dialect().readBack(u"x.[a%1]"_s.arg(p.place), m_scratchScale) + u" else "_s
                                     + otherwise + u" end"_s
                               : otherwise;
        }
        const SqlDialect dialect = m_db.dialect();
        QStringList sets;
        QStringList changed;
        for (const QString &column : std::as_const(columns)) {
            const int scale = decimalScale(u"工资管理"_s, column);
            sets << u"["_s + column + u"]="_s + dialect.storedNumber(values.value(column), scale);
            changed << dialect.differs(u"[工资管理].["_s + column + u"]"_s, dialect.readBack(values.value(column), scale));
        }
        // A month fetched again writes only the rows whose values change.
        const QString onlyChanged = dialect.changedRowsOnServer(changed);
        binds << m_month << m_set;
        // A constant column reaches every row of the month; otherwise only
        // the rows of employees with an amount are written.
        execExplained(m_db,
                      u"update [工资管理] set "_s + sets.join(QLatin1Char(','))
                          + u" from (select m.[编号] as [rid],p.* from [工资管理] m "_s + (everyRow ? u"left join"_s : u"join"_s)
                          + u" (select "_s + perEmployee.join(QLatin1Char(',')) + u" from ("_s + sources.join(u" union all "_s)
                          + u") g group by [员工编号]) p on p.[员工编号]=m.[员工编号] "
                            "where m.[所属月份]=? and m.[工资帐套]=?) x where [工资管理].[编号]=x.[rid]"_s
                          + onlyChanged,
                      binds, u"copy the interface amounts"_s, [this] { explainOutOfRange(); });
        clearScratch();
    }

private:
    // What one item writes: its column from its gathered amounts (where an
    // employee has one), over `everyRow` for every row of the month when it
    // gives one, else over the value the column had.
    struct Planned {
        QString column;
        int place = 0;
        QString everyRow;
        bool gathered = true;
    };
    // The rows of a source that count: those of the employees with a row of
    // the set in the month; with its binds. The explanation of an amount out
    // of range looks only at them, as the run takes an amount as the scratch
    // column keeps it only for the month's rows, so that an amount of anyone
    // else, whatever it is, plays no part.
    struct MemberRows {
        QString sql; // from, where and group by
        QVariantList binds;
    };
    // An item whose amounts are gathered from a source, for telling which
    // one is out of range.
    struct Gathered {
        QString name;
        QString source;
        QString employee;
        QString amount;
        MemberRows rows;
    };

    MemberRows memberRows(const Source &source) const
    {
        MemberRows rows;
        rows.sql = source.from + u" where "_s + (source.where.isEmpty() ? QString() : source.where + u" and "_s)
            + source.employee
            + u" in (select s.[员工编号] from [工资管理] s where s.[所属月份]=? and s.[工资帐套]=?)"_s
            + (source.summed ? u" group by "_s + source.employee : QString());
        rows.binds = source.binds;
        rows.binds << m_month << m_set;
        return rows;
    }

    // Adds a select of (员工编号, amount, 顺序) for the planned item `p` to
    // the amounts the UPDATE reads.
    void gather(const Planned &p, const QString &name, const QString &source, const Source &from)
    {
        // Every employee's amount as the source holds it, exact on the
        // server whatever the column's type (a double would turn the union
        // of all sources into doubles); the month's rows take those of their
        // employees, each only then taken as the scratch column keeps it.
        // Restricting each source to the month's employees instead walked
        // the month's rows once per source (on the server its index holds an
        // entry for every row version left until the table is vacuumed), and
        // restricting them to one list of them made the server look each
        // employee up in every source, a list of unknown size to it.
        const QString amount
            = m_db.engine() == Engine::Postgres ? u"cast("_s + from.amount + u" as numeric)"_s : from.amount;
        m_sources << u"select "_s + from.employee + u" as [员工编号],"_s + amount + u" as [工资金额],"_s
                + QString::number(p.place) + u" as [顺序]"_s + from.from
                + (from.where.isEmpty() ? QString() : u" where "_s + from.where)
                + (from.summed ? u" group by "_s + from.employee : QString());
        m_sourceValues << from.binds;
        m_gathered.append({name, source, from.employee, from.amount, memberRows(from)});
    }
    // Called when the gathering met an amount the scratch column cannot
    // hold: throws the refusal naming the first item, in 序号 order, with
    // such an amount and its first employee by number. The rounding the
    // column would apply is applied first, so a value that rounds up past
    // the limit is found too.
    void explainOutOfRange()
    {
        const SqlDialect dialect = m_db.dialect();
        for (const Gathered &g : std::as_const(m_gathered)) {
            const QVariant employee = m_db.scalar(
                u"select g.[k] from (select "_s + g.employee + u" as [k],"_s + g.amount + u" as [a]"_s
                    + g.rows.sql + u") g where "_s + dialect.outOfRange(dialect.round(u"g.[a]"_s, m_scratchScale), m_scratchScale)
                    + u" order by 1 limit 1"_s,
                g.rows.binds, u"find the interface amount out of range"_s);
            if (employee.isValid())
                throw DbError(u"gather the interface amounts"_s,
                              u"取得工资接口数据失败，没有保存任何数据：工资项目【"_s + g.name + u"】（"_s + g.source
                                  + u"）员工【"_s + employee.toString() + u"】的金额超出允许的范围（整数部分最多"_s
                                  + QString::number(kDecimalPrecision - m_scratchScale) + u"位）。"_s);
        }
    }
    void clearScratch()
    {
        m_db.exec(u"delete from [工资临时表] where [opr]=?"_s, {m_opr}, u"clear the interface amounts"_s);
    }
    // The month's confirmations of employees of the set's month, read once:
    // the latest confirmation of an employee counts.
    const std::map<QString, QDate> &confirmations()
    {
        if (m_confirmations)
            return *m_confirmations;
        const Rows confirmed = m_db.query(
            u"select [员工编号],[转正时间] from [员工转正] where [转正时间]>=? and [转正时间]<=? and [员工编号] in "
              "(select [员工编号] from [工资管理] where [工资帐套]=? and [所属月份]=?) order by [转正时间],[id]"_s,
            {m_first.toString(Qt::ISODate), m_last.toString(Qt::ISODate), m_set, m_month}, u"read the month's confirmations"_s);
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
                tuples << u"(?,?,?,?)"_s;
                values << m_dayCounts.at(i);
            }
            m_db.exec(u"insert into [工资临时表] ([员工编号],[工资金额],[opr],[顺序]) values "_s + tuples.join(QLatin1Char(',')),
                      values, u"gather the day counts"_s);
        }
    }

    Db &m_db;
    QString m_set;
    QString m_month;
    QString m_opr;
    int m_scratchScale;
    int m_days = 0;
    QDate m_first;
    QDate m_last;
    QList<Planned> m_items;
    QStringList m_sources;
    QVariantList m_sourceValues;
    QList<Gathered> m_gathered;
    QList<QVariantList> m_dayCounts;
    std::optional<std::map<QString, QDate>> m_confirmations;
};

} // namespace

QString getMonthDay(int year, const QString &mm)
{
    static const QStringList thirtyOne = {u"01"_s, u"03"_s, u"05"_s, u"07"_s, u"08"_s, u"10"_s, u"12"_s};
    static const QStringList thirty = {u"04"_s, u"06"_s, u"09"_s, u"11"_s};
    if (thirtyOne.contains(mm))
        return u"31"_s;
    if (thirty.contains(mm))
        return u"30"_s;
    if (mm == u"02"_s)
        return QDate::isLeapYear(year) ? u"29"_s : u"28"_s;
    return u"29"_s;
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
    const Rows items = db.query(u"select [序号],[工资项目],[系统接口] from [工资帐套项目] where [工资帐套]=? and [系统接口]<>'无' "
                                  "and [系统接口]<>'个人所得税' order by [序号],[id]"_s,
                                {set}, u"read the interface items"_s);
    Run interfaceRun(db, set, month, operatorName);
    for (const QVariantList &item : items.data) {
        const int number = item.at(0).toInt();
        // An item without a column of its own has nowhere to go.
        if (item.at(0).isNull() || number < 1 || number > 60)
            continue;
        interfaceRun.item(number, item.at(1).toString(), item.at(2).toString());
    }
    interfaceRun.write();
    tx.commit();
}

PassedByQuestion missingRowsQuestion(Db &db, const QString &set, const QString &month, const QString &scope)
{
    if (!db.scalar(u"select 1 from [工资帐套项目] where [工资帐套]=? and [系统接口]<>'无' and [系统接口]<>'个人所得税' "
                     "and [序号]>=1 and [序号]<=60 limit 1"_s,
                   {set}, u"read the interface items"_s)
             .isValid())
        return {};
    PassedBy missing = sortByArchive(
        db, scope,
        u"select m.[员工编号],m.[员工姓名] from [工资帐套员工] m where m.[工资帐套]=? and not exists "
          "(select 1 from [工资管理] w where w.[工资帐套]=? and w.[所属月份]=? and w.[员工编号]=m.[员工编号]"_s
            + db.dialect().lookupPerRow() + u")"_s,
        {set, set, month}, u"find the members without a row in the month"_s);
    // 人事刷新 adds a member the archive no longer holds as it adds one of the scope.
    missing.inScope << missing.gone;
    missing.gone.clear();
    std::stable_sort(missing.inScope.begin(), missing.inScope.end(),
                     [](const NamedEmployee &a, const NamedEmployee &b) { return a.number < b.number; });
    return missing.question({.missing = u"【"_s + month + u"】的工资表中没有"_s,
                             .subject = u"帐套人员，他们不会取得接口数据"_s,
                             .how = u"用【人事刷新】把他们加入工资表"_s,
                             .offer = {u"是否先用【人事刷新】把您管理范围内的入职人员加入该月工资表，再取数？"_s,
                                       u"选择「是」先刷新再取数，「否」只为工资表中已有的人员取数，「取消」不取数。"_s},
                             .goOn = u"是否继续取数？"_s});
}

} // namespace SalaryInterface
