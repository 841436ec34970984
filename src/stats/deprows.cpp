/*
 * Flattens the department tree into the list of paths and headcounts that the statistics count by.
 * departmentRowsOf starts below the first root and, for the expanded view, lets AddData descend
 * into each child. departmentRows and departmentRowsWith differ only in how the table is read,
 * while getDep also stores the result in the operator's scratch rows.
 */
#include "deprows.h"

#include "frame/deptree.h"
#include "platform/db/db.h"

using namespace Qt::StringLiterals;

namespace {

// [分类号] is text; the headcount column holds a whole number or nothing.
QVariant staffOf(const QVariant &code)
{
    // The flag keeps a real zero apart from text that is no number: " 12 " gives 12 and "0" gives
    // 0, but "12.5", "A3" and an empty text give Null.
    bool ok = false;
    const int n = code.toString().trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

} // namespace

// Matches do not overlap, because the search resumes after the last one: "aa" occurs once in
// "aaa". An empty `sub` gives 0.
int getCishu(const QString &sub, const QString &s)
{
    int count = 0;
    qsizetype from = 0;
    while (count < 2 && !sub.isEmpty()) {
        const qsizetype at = s.indexOf(sub, from);
        if (at < 0)
            break;
        ++count;
        from = at + sub.size();
    }
    return count;
}

// The row is appended before the descent, so a parent always precedes its subtree. `path` must
// come without a trailing backslash.
void AddData(const DepartmentTable &deps, int parentId, const QString &path, QList<DepRow> &rows)
{
    for (const DepartmentTable::Department &d : deps.children(parentId)) {
        const QString child = path + QLatin1Char('\\') + d.name;
        rows.append(DepRow{child, staffOf(d.code)});
        AddData(deps, d.id, child, rows);
    }
}

namespace {

QList<DepRow> departmentRowsOf(const DepartmentTable &deps, bool expand)
{
    const auto roots = deps.roots();
    QList<DepRow> rows;
    // More than one root: the first in sibling order, as the tree shows it.
    if (roots.isEmpty())
        return rows;
    // The root gets no row of its own and appears only as the path prefix: root R with child A and
    // grandchild B gives "R\A", and "R\A\B" after it when expanded.
    const auto &[rootId, rootName] = roots.first();
    for (const DepartmentTable::Department &d : deps.children(rootId)) {
        const QString path = rootName + QLatin1Char('\\') + d.name;
        rows.append(DepRow{path, staffOf(d.code)});
        if (expand)
            AddData(deps, d.id, path, rows);
    }
    return rows;
}

} // namespace

QList<DepRow> departmentRows(Db &db, bool expand)
{
    return departmentRowsOf(DepartmentTable(db), expand);
}

std::pair<QList<DepRow>, QList<QVariantList>> departmentRowsWith(Db &db, bool expand, const Db::ReadPart &grouping)
{
    auto [departments, grouped] = db.queryPair({DepartmentTable::readSql(), DepartmentTable::kReadColumns}, grouping,
                                               u"read the departments and their counts"_s);
    return {departmentRowsOf(DepartmentTable(departments), expand), std::move(grouped)};
}

const ScratchTable &depNameTable()
{
    static const ScratchTable table(u"部门名"_s, {u"部门名"_s, u"编制人数"_s});
    return table;
}

QList<QVariantList> depNameValues(const QList<DepRow> &rows)
{
    QList<QVariantList> values;
    values.reserve(rows.size());
    for (const DepRow &r : rows)
        values.append({r.path, r.staff});
    return values;
}

QList<DepRow> getDep(Db &db, const QString &opr, bool expand)
{
    const QList<DepRow> rows = departmentRows(db, expand);
    depNameTable().replace(db, opr, depNameValues(rows));
    return rows;
}
