/*
 * Counts employees per value of a column or per department, and turns the counts into display rows
 * with sex ratios, average ages and a share of the total. FieldItem::lookup resolves a statistics
 * item to a column and type, and fieldStatRows groups by that column. The department functions
 * instead add the groups up over a list of departments. Both ways collect their sums in a Group
 * and format them through rowOf. statTable and statValues describe the same ten columns for
 * storing the rows.
 */
#include "fieldstats.h"

#include "deprows.h"
#include "frame/deppath.h"
#include "platform/db/db.h"
#include "platform/db/dberror.h"
#include "platform/text/datetext.h"
#include "platform/text/formatfloat.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Counts and age sums of one group of employees.
struct Group {
    qint64 male = 0, female = 0, total = 0;
    double maleAges = 0, femaleAges = 0, ages = 0;
    // The aged counts cover only employees whose age is known and are the divisors of the
    // averages. An employee whose sex is neither 男 nor 女 counts in total, ages and aged alone, so
    // male plus female may be less than total.
    qint64 maleAged = 0, femaleAged = 0, aged = 0;

    void add(const Group &g)
    {
        male += g.male, female += g.female, total += g.total;
        maleAges += g.maleAges, femaleAges += g.femaleAges, ages += g.ages;
        maleAged += g.maleAged, femaleAged += g.femaleAged, aged += g.aged;
    }
};

// Sums per group of `key`, one query: the sexes split by aggregate filters
// (which both engines evaluate faster than CASE), ages summed and counted
// where they are known (as avg() ignores unknown ages); a sum over no age
// is Null, read as 0.
const QString kGroupColumns = u"count(*) filter (where [性别]='男'),"
    "count(*) filter (where [性别]='女'),"
    "count(*),"
    "sum([年龄]) filter (where [性别]='男'),"
    "sum([年龄]) filter (where [性别]='女'),"
    "sum([年龄]),"
    "count([年龄]) filter (where [性别]='男'),"
    "count([年龄]) filter (where [性别]='女'),"
    "count([年龄])"_s;

// Reads the nine values in the order of kGroupColumns, starting at column `first`; the order there
// and here must change together.
Group groupOf(const QVariantList &r, int first)
{
    Group g;
    g.male = r.at(first).toLongLong();
    g.female = r.at(first + 1).toLongLong();
    g.total = r.at(first + 2).toLongLong();
    g.maleAges = r.at(first + 3).toDouble();
    g.femaleAges = r.at(first + 4).toDouble();
    g.ages = r.at(first + 5).toDouble();
    g.maleAged = r.at(first + 6).toLongLong();
    g.femaleAged = r.at(first + 7).toLongLong();
    g.aged = r.at(first + 8).toLongLong();
    return g;
}

QString average(double sum, qint64 count)
{
    // No known age gives "0" instead of a division by zero; ages summing to 100 over 3 employees
    // give "33.3".
    return count > 0 ? formatFloat(u"0.0"_s, sum / double(count)) : u"0"_s;
}

QString percent(double part, double whole)
{
    // A whole of 0 counts as 0 percent; 1 of 3 gives "33.3%".
    return formatFloat(u"0.0"_s, whole > 0 ? part / whole * 100 : 0) + QLatin1Char('%');
}

FieldStatRow rowOf(const QString &item, const Group &g, int employeeTotal)
{
    FieldStatRow row;
    row.item = item;
    row.male = int(g.male);
    row.female = int(g.female);
    row.total = int(g.total);
    // An empty group, such as a department without employees, still gets a row, with both ratios
    // written as plain "0%".
    if (g.total < 1) {
        row.maleRatio = row.femaleRatio = u"0%"_s;
    } else {
        row.maleRatio = percent(double(g.male), double(g.total));
        row.femaleRatio = percent(double(g.female), double(g.total));
    }
    row.maleAvg = average(g.maleAges, g.maleAged);
    row.femaleAvg = average(g.femaleAges, g.femaleAged);
    row.avg = average(g.ages, g.aged);
    row.share = percent(double(g.total), double(employeeTotal));
    return row;
}

// The group a value of a GROUP BY stands for: numbers by value (0 and -0
// alike), anything else by its text, a number never equal to a text.
QString groupKey(const QVariant &v)
{
    // An integer 5 and a double 5.0 both become "n5", while the text "5" becomes "t5". Seventeen
    // digits are enough to keep different doubles apart.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: {
        const double d = v.toDouble();
        return u"n"_s + QString::number(d == 0 ? 0.0 : d, 'g', 17);
    }
    default:
        return u"t"_s + DateText::fromVariant(v).toString();
    }
}

// A value as the row shows it: numbers in plain decimal form, dates as
// yyyy-MM-dd whatever the machine's locale.
QString valueText(const QVariant &v, const QString &type)
{
    // A value that cannot be read as its declared type falls through to its plain text at the end,
    // so it is still shown.
    if (type == u"日期"_s) {
        const QVariant text = DateText::fromVariant(v);
        if (const std::optional<QDate> d = DateText::parseDate(text.toString()))
            return DateText::date(*d);
    }
    if (type == u"数字"_s) {
        bool ok = false;
        const double n = v.toDouble(&ok);
        if (ok)
            return formatFloat(QString(), n);
    }
    return v.toString();
}

} // namespace

ArchiveTotals archiveTotals(Db &db)
{
    const Rows rows = db.query(u"select count(编号) as 人数,avg(年龄) as 平均年龄 from [人事档案]"_s, {},
                               u"count the employees"_s);
    ArchiveTotals totals;
    if (rows.isEmpty())
        return totals;
    totals.total = rows.data.first().at(0).toInt();
    // avg() is Null when no age is known, and the average is then shown as "0".
    const QVariant avg = rows.data.first().at(1);
    bool ok = false;
    const double a = avg.toDouble(&ok);
    totals.average = (!avg.isNull() && ok) ? formatFloat(u"0.0"_s, a) : u"0"_s;
    return totals;
}

FieldItem FieldItem::lookup(Db &db, const QString &item)
{
    // The two department views are recognised by name and need no lookup in the database.
    if (item == kFirstLevelView)
        return {Kind::FirstLevel, u"部门名"_s, u"文本"_s};
    if (item == kExpandedView)
        return {Kind::Expanded, u"部门名"_s, u"文本"_s};
    // Should a title occur more than once, the row that sorts first by 编号 decides.
    const Rows rows = db.queryPrepared(u"select [列名],[类型] from [人事档案界面] where [标题名]=? order by [编号]"_s,
                                       {item}, u"read the statistics item"_s);
    if (rows.isEmpty())
        throw DbError(u"read the statistics item"_s, u"统计项目【%1】不存在！"_s.arg(item));
    const QString column = rows.data.first().at(0).toString();
    // The column name becomes SQL text: only a plain name (letters, digits, _).
    static const QRegularExpression plainName(u"^[\\p{L}\\p{N}_]+$"_s);
    // fieldStatRows puts the name between square brackets, so a space or a bracket in it is
    // refused as well.
    if (!plainName.match(column).hasMatch())
        throw DbError(u"read the statistics item"_s, u"人事档案中没有【%1】列！"_s.arg(column));
    return {Kind::Field, column, rows.data.first().at(1).toString()};
}

QList<FieldStatRow> fieldStatRows(Db &db, const FieldItem &item, int employeeTotal)
{
    // Counted per value and sex, the ages summed and counted where known:
    // three sums a row instead of nine, which both engines group faster;
    // the sexes of a value are added up here.
    const QString col = QLatin1Char('[') + item.column + QLatin1Char(']');
    // Employees without a value are left out here. If employeeTotal includes them, the shares add
    // up to less than 100%.
    const Rows rows = db.query(u"select %1,[性别],count(*),sum([年龄]),count([年龄]) from [人事档案] where %1 is not null "
                                 "group by %1,[性别]"_s
                                   .arg(col),
                               {}, u"count the employees by %1"_s.arg(item.column));
    QList<std::pair<QVariant, Group>> groups;
    QHash<QString, qsizetype> at;
    // A value comes back once per sex: rows of 3 for 男, 2 for 女 and 1 with no sex merge into male
    // 3, female 2 and total 6.
    for (const QVariantList &r : rows.data) {
        const QString sex = r.at(1).toString();
        Group g;
        g.total = r.at(2).toLongLong();
        g.ages = r.at(3).toDouble();
        g.aged = r.at(4).toLongLong();
        if (!r.at(1).isNull() && (sex == u"男"_s || sex == u"女"_s)) {
            const bool male = sex == u"男"_s;
            (male ? g.male : g.female) = g.total;
            (male ? g.maleAges : g.femaleAges) = g.ages;
            (male ? g.maleAged : g.femaleAged) = g.aged;
        }
        const QString key = groupKey(r.at(0));
        // The hash holds positions in `groups`, which stay valid as the list grows. The value met
        // first is the one shown for the group.
        if (const auto found = at.constFind(key); found != at.cend()) {
            groups[*found].second.add(g);
        } else {
            at.insert(key, groups.size());
            groups.append({r.at(0), g});
        }
    }
    const bool numeric = item.type == u"数字"_s;
    // Sorted in descending order. Numbers compare by value, so 10 comes before 9; compared as
    // text, "9" would come before "10".
    std::sort(groups.begin(), groups.end(), [numeric](const auto &a, const auto &b) {
        if (numeric)
            return a.first.toDouble() > b.first.toDouble();
        return a.first.toString().compare(b.first.toString()) > 0;
    });
    QList<FieldStatRow> out;
    out.reserve(groups.size());
    for (const auto &[value, g] : std::as_const(groups))
        out.append(rowOf(valueText(value, item.type), g, employeeTotal));
    return out;
}

namespace {

// The sums per [所属部门]: the department and the nine columns of a Group.
const Db::ReadPart kDepartmentGroups{
    u"select [所属部门],%1 from [人事档案] where [所属部门] is not null group by [所属部门]"_s.arg(kGroupColumns), 10};

// Adds to each listed department the groups of all departments within its scope. One group can
// count in several rows, a parent's and a child's, so the shares need not add up to 100%.
QList<FieldStatRow> rolledUp(const QList<DepRow> &deps, const QList<QVariantList> &groups, int employeeTotal)
{
    QList<FieldStatRow> out;
    out.reserve(deps.size());
    for (const DepRow &dep : deps) {
        Group sum;
        for (const QVariantList &r : groups)
            if (isWithinScope(r.at(0).toString(), dep.path))
                sum.add(groupOf(r, 1));
        out.append(rowOf(dep.path, sum, employeeTotal));
    }
    return out;
}

} // namespace

// For a caller that already holds the department list; departmentStats obtains the list and the
// groups together.
QList<FieldStatRow> departmentStatRows(Db &db, const QList<DepRow> &deps, int employeeTotal)
{
    return rolledUp(deps, db.query(kDepartmentGroups.sql, {}, u"count the employees by department"_s).data,
                    employeeTotal);
}

DepartmentStats departmentStats(Db &db, bool expand, int employeeTotal)
{
    auto [deps, groups] = departmentRowsWith(db, expand, kDepartmentGroups);
    // The rows are computed from deps before deps is moved into the result.
    QList<FieldStatRow> rows = rolledUp(deps, groups, employeeTotal);
    return {std::move(deps), std::move(rows)};
}

const ScratchTable &statTable()
{
    // Built on the first call and then shared. The columns stand in the order in which statValues
    // lists its values.
    static const ScratchTable table(u"统计分析"_s, {u"项目名称"_s, u"男"_s, u"女"_s, u"总人数"_s, u"男比例"_s, u"女比例"_s,
                                                    u"男平均"_s, u"女平均"_s, u"平均年龄"_s, u"百分比"_s});
    return table;
}

QVariantList statValues(const FieldStatRow &r)
{
    // Ten values in the column order of statTable; a change to one needs the same change to the
    // other.
    return {r.item, r.male, r.female, r.total, r.maleRatio, r.femaleRatio, r.maleAvg, r.femaleAvg, r.avg, r.share};
}
