/*
 * Sets each department's planned headcount against the employees found in it and below. A single
 * query groups employees by their exact department, and rolledUp adds those groups up for every
 * department row. establishmentRows works on rows the caller already has, while establishmentStats
 * reads departments and counts together. The two SQL builders at the end give the planned and
 * actual staff of one department by position.
 */
#include "establishment.h"

#include "pathrollup.h"

#include "frame/scope.h"
#include "platform/db/db.h"

using namespace Qt::StringLiterals;

namespace {

// The employees per [所属部门]: all of them, the men and the women.
const Db::ReadPart kDepartmentCounts{u"select [所属部门],count(*),sum(case when [性别]='男' then 1 else 0 end),"
                                     "sum(case when [性别]='女' then 1 else 0 end) from [人事档案] "
                                     "where [所属部门] is not null group by [所属部门]"_s,
                                     4};

// The 3 is the number of counts after the path in kDepartmentCounts, and sums.at(0) to at(2)
// follow its select order. Anyone whose 性别 is neither 男 nor 女 is in the first count only, so male
// and female may add up to less than actual.
QList<EstablishmentRow> rolledUp(const QList<DepRow> &deps, const QList<QVariantList> &groups)
{
    const PathRollup counts(groups, 3);
    QList<EstablishmentRow> out;
    out.reserve(deps.size());
    for (const DepRow &dep : deps) {
        const QList<double> sums = counts.sums(dep.path);
        EstablishmentRow r;
        r.path = dep.path;
        r.staff = dep.staff.isNull() ? 0 : dep.staff.toInt();
        r.actual = int(sums.at(0));
        r.male = int(sums.at(1));
        r.female = int(sums.at(2));
        // Only one of the two is set, the other staying 0: for a staff of 10, 7 employees give
        // under 3 and 12 give over 2. A headcount of Null was taken as 0, so everyone there counts
        // as over.
        if (r.actual < r.staff)
            r.under = r.staff - r.actual;
        else
            r.over = r.actual - r.staff;
        out.append(r);
    }
    return out;
}

} // namespace

QList<EstablishmentRow> establishmentRows(Db &db, const QList<DepRow> &deps)
{
    return rolledUp(deps, db.query(kDepartmentCounts.sql, {}, u"count the employees by department and sex"_s).data);
}

std::pair<QList<DepRow>, QList<EstablishmentRow>> establishmentStats(Db &db, bool expand)
{
    auto [deps, groups] = departmentRowsWith(db, expand, kDepartmentCounts);
    // Must be computed before the return below moves `deps` away.
    QList<EstablishmentRow> rows = rolledUp(deps, groups);
    return {std::move(deps), std::move(rows)};
}

const ScratchTable &establishmentTable()
{
    static const ScratchTable table(u"编制分析"_s, {u"部门名称"_s, u"编制人数"_s, u"实际人数"_s, u"男"_s, u"女"_s,
                                                    u"超编人数"_s, u"缺编人数"_s});
    return table;
}

// The order must match the columns of establishmentTable, with over ahead of under.
QVariantList establishmentValues(const EstablishmentRow &r)
{
    return {r.path, r.staff, r.actual, r.male, r.female, r.over, r.under};
}

QString positionStaffSql()
{
    return u"select [岗位名称],[编制人数] from [部门编制] where [部门名]=? order by [岗位名称]"_s;
}

QString actualStaffSql(const SqlDialect &dialect, const QString &path)
{
    // Both values go into one arg() call, which substitutes them in a single pass, so a "%2"
    // inside a department name is not taken for a placeholder.
    return u"select [职务] as [岗位名称],count(*) as [实际人数] from [人事档案] where %1 group by [职务] order by %2"_s
        .arg(scopeCondition(path), dialect.orderNullsSmallest(u"[职务]"_s));
}
