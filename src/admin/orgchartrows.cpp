#include "orgchartrows.h"

#include "platform/db/db.h"
#include "platform/db/recordset.h"

#include <QHash>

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

MoveOutcome moveDepartment(Db &db, int id, int newParent)
{
    Transaction transaction(db);
    const Rows rows = db.query(QStringLiteral("select [ID],[父号] from [部门设置]"), {},
                               QStringLiteral("read the department tree"));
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
    const QVariant last = db.scalar(QStringLiteral("select max([顺序号]) from [部门设置] where [父号]=? and [ID]<>?"),
                                    {newParent, id}, QStringLiteral("read the order of the new siblings"));
    const qint64 order = last.isNull() ? 1 : last.toLongLong() + 1;
    db.exec(QStringLiteral("update [部门设置] set [父号]=?,[顺序号]=? where [ID]=?"), {newParent, order, id},
            QStringLiteral("move the department"));
    transaction.commit();
    return MoveOutcome::Moved;
}
