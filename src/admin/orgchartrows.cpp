#include "orgchartrows.h"

#include "departments.h"

#include "platform/db/db.h"
#include "platform/db/recordset.h"

#include <QHash>

using namespace Qt::StringLiterals;

OrgRow orgRowAt(const RecordSet &rs, int row)
{
    const auto v = [&](const char16_t *field) { return rs.valueAt(row, QString::fromUtf16(field)); };
    OrgRow r;
    r.id = v(u"ID").toInt();
    r.parent = v(u"父号").toInt();
    r.text = v(u"分类名称").toString();
    r.order = v(u"顺序号");
    r.width = v(u"宽度");
    r.height = v(u"高度");
    r.shape = v(u"形状");
    r.color = v(u"颜色");
    return r;
}

QList<OrgRow> orgRows(const RecordSet &rs)
{
    QList<OrgRow> rows;
    rows.reserve(rs.recordCount());
    for (int i = 0; i < rs.recordCount(); ++i)
        rows.append(orgRowAt(rs, i));
    return rows;
}

void holdTreeAtWrites(RecordSet &rs)
{
    rs.setWriteCheck(u"ID"_s, [](Db &db, const QStringList &) { Departments::holdTree(db); });
}

MoveOutcome moveDepartment(Db &db, int id, int newParent)
{
    Transaction transaction(db);
    // The tree as stored once no other change of it is pending: two moves
    // never both pass the check below and make a loop between them.
    Departments::holdTree(db);
    const Rows rows = db.query(u"select [ID],[父号] from [部门设置]"_s, {},
                               u"read the department tree"_s);
    QHash<int, int> parentOf;
    for (const QVariantList &r : rows.data)
        parentOf.insert(r.at(0).toInt(), r.at(1).toInt());
    if (!parentOf.contains(id) || !parentOf.contains(newParent))
        return MoveOutcome::Missing;
    // Up from the new parent: meeting the moved department means the drop is
    // inside its own subtree. A chain that loops ends after as many steps as
    // there are rows.
    for (int at = newParent, steps = 0; at != 0 && steps <= parentOf.size(); ++steps) {
        if (at == id)
            return MoveOutcome::IntoOwnSubtree;
        at = parentOf.value(at);
    }
    // A sibling of the same name under the new parent would share the
    // moved department's path.
    const QVariant sameName = db.scalar(
        u"select count(*) from [部门设置] where [父号]=? and [ID]<>? and [分类名称]="
        "(select [分类名称] from [部门设置] where [ID]=?)"_s,
        {newParent, id, id}, u"read the names of the new siblings"_s);
    if (sameName.toLongLong() > 0)
        return MoveOutcome::NameTaken;
    const QVariant last = db.scalar(u"select max([顺序号]) from [部门设置] where [父号]=? and [ID]<>?"_s,
                                    {newParent, id}, u"read the order of the new siblings"_s);
    const qint64 order = last.isNull() ? 1 : last.toLongLong() + 1;
    db.exec(u"update [部门设置] set [父号]=?,[顺序号]=? where [ID]=?"_s, {newParent, order, id},
            u"move the department"_s);
    transaction.commit();
    return MoveOutcome::Moved;
}
