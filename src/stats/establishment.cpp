#include "establishment.h"

#include "pathrollup.h"

#include "frame/scope.h"
#include "platform/db/db.h"

namespace {

using S = QString;

} // namespace

QList<EstablishmentRow> establishmentRows(Db &db, const QList<DepRow> &deps)
{
    const Rows rows = db.query(S("select [所属部门],count(*),sum(case when [性别]='男' then 1 else 0 end),"
                                 "sum(case when [性别]='女' then 1 else 0 end) from [人事档案] "
                                 "where [所属部门] is not null group by [所属部门]"),
                               {}, S("count the employees by department and sex"));
    const PathRollup counts(rows.data, 3);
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
        if (r.actual < r.staff)
            r.under = r.staff - r.actual;
        else
            r.over = r.actual - r.staff;
        out.append(r);
    }
    return out;
}

const ScratchTable &establishmentTable()
{
    static const ScratchTable table(S("编制分析"), {S("部门名称"), S("编制人数"), S("实际人数"), S("男"), S("女"),
                                                    S("超编人数"), S("缺编人数")});
    return table;
}

QVariantList establishmentValues(const EstablishmentRow &r)
{
    return {r.path, r.staff, r.actual, r.male, r.female, r.over, r.under};
}

QString positionStaffSql()
{
    return S("select [岗位名称],[编制人数] from [部门编制] where [部门名]=? order by [岗位名称]");
}

QString actualStaffSql(const SqlDialect &dialect, const QString &path)
{
    return S("select [职务] as [岗位名称],count(*) as [实际人数] from [人事档案] where %1 group by [职务] order by %2")
        .arg(scopeCondition(path), dialect.orderNullsSmallest(S("[职务]")));
}
