/*
 * Reads and changes the department tree kept in [部门设置], where [父号] points to the parent, 0 marks
 * the top level and [顺序号] gives the place among siblings. The reading functions fill a card or an
 * edit form and take no hold on the tree. The writing ones share one sequence: open a Transaction,
 * call holdTree, check the rows as they are stored now, write, commit. Refusals are thrown as
 * TextRefused for a field's text and RowRefused for a row that has gone, except that swapSiblings
 * reports vanished siblings by returning false.
 */
#include "departments.h"

#include "frame/deppath.h"
#include "frame/deptree.h"
#include "frame/dialogs/dialogrules.h"
#include "platform/db/db.h"
#include "platform/db/dberror.h"
#include "platform/db/schema.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace Departments {

// Thrown by add when the parent row is missing. The text announces that the tree will be read
// again, which add does not do itself: the caller has to.
const QString kParentGone = u"上级部门已经被删除（可能是其他工作站删除的），不能在它下面增加部门！部门树将重新读取。"_s;

namespace {

// Turns a database NULL into a null QString, so the forms need no NULL case of their own.
QString textOf(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Post-order over `nodes` from the last sibling to the first.
void appendDeepestFirst(const TreeNodes &nodes, QList<int> &into)
{
    // Children are appended before their own node, so a department is never listed ahead of
    // anything below it. Siblings 2 (with child 4) and 3 come out as 3, 4, 2.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        appendDeepestFirst(it->children, into);
        into.append(it->id);
    }
}

void setOrder(Db &db, int id, const QVariant &order)
{
    db.exec(u"update [部门设置] set [顺序号]=? where [ID]=?"_s, {order, id},
            u"store the place of a department among its siblings"_s);
}

// Every text fits its column and the name is one step of a path, before any
// SQL runs: a "\" in the name would give this department the path of
// another (销售部\一组 under 总公司 is 总公司\销售部\一组).
void requireStorable(const Fields &fields)
{
    using DepartmentFields::Field;
    // The name is checked for its form first, then all four texts for their columns. Each refusal
    // carries the field's name, so the caller can tell which input it concerns.
    if (const QString refusal = departmentNameRefusal(fields.name); !refusal.isEmpty())
        throw TextRefused(DepartmentFields::fieldName(Field::Name), refusal);
    const std::pair<Field, const QString *> texts[] = {{Field::Name, &fields.name},
                                                       {Field::Number, &fields.number},
                                                       {Field::Headcount, &fields.headcount},
                                                       {Field::Function, &fields.function}};
    for (const auto &[field, text] : texts)
        requireStorableText(DepartmentFields::table(), DepartmentFields::column(field), DepartmentFields::fieldName(field), *text);
}

// Refuses, inside the change's transaction, a name a sibling under
// `parentId` bears already: both would have one path, and every scope
// condition would take the one department's employees for the other's.
void requireUniqueAmongSiblings(Db &db, int parentId, const QString &name, int ownId)
{
    // The department's own row is left out by ownId, so a rename does not collide with itself. add
    // passes 0, having no ID yet.
    const QVariant taken = db.scalar(
        u"select count(*) from [部门设置] where [父号]=? and [分类名称]=? and [ID]<>?"_s, {parentId, name, ownId},
        u"read the names of the siblings"_s);
    if (taken.toLongLong() > 0) {
        throw TextRefused(DepartmentFields::fieldName(DepartmentFields::Field::Name),
                          u"同一上级部门下已经有部门“%1”，部门名称不能重复！"_s.arg(name));
    }
}

} // namespace

// An ID that is not stored gives a card with its default values and is not an error.
Card readCard(Db &db, int id)
{
    Card card;
    const Rows row = db.query(u"select [分类号],[大类],[部门编号] from [部门设置] where [ID]=?"_s, {id},
                              u"read the department"_s);
    if (!row.isEmpty()) {
        const QVariantList &r = row.data.first();
        // A NULL headcount keeps the default that Card starts with; the other two fields turn into
        // empty text.
        if (!r.at(0).isNull())
            card.headcount = r.at(0).toString();
        card.function = textOf(r.at(1));
        card.number = textOf(r.at(2));
    }

    const Rows posts = db.query(u"select [岗位名称],[编制人数] from [部门编制] where [bmid]=? order by [sid]"_s,
                                {id}, u"read the establishment of the department"_s);
    // Each post reads as name and count, for instance 会计(3). A NULL count converts to 0 and shows
    // as (0).
    for (const QVariantList &r : posts.data)
        card.posts.append(textOf(r.at(0)) + QLatin1Char('(') + QString::number(r.at(1).toLongLong()) + QLatin1Char(')'));

    // Sorted by [ID], not by [顺序号], so swapping siblings does not change the order of this list.
    const Rows children = db.query(u"select [分类名称] from [部门设置] where [父号]=? order by [ID]"_s, {id},
                                   u"read the sub-departments"_s);
    for (const QVariantList &r : children.data)
        card.children.append(textOf(r.at(0)));
    return card;
}

// Leaves name unset, because the query does not fetch it. A caller that needs the name reads it
// separately, as modify does.
Fields readFields(Db &db, int id)
{
    Fields fields;
    const Rows row = db.query(u"select [分类号],[大类],[部门编号] from [部门设置] where [ID]=?"_s, {id},
                              u"read the department"_s);
    if (!row.isEmpty()) {
        const QVariantList &r = row.data.first();
        fields.headcount = textOf(r.at(0));
        fields.function = textOf(r.at(1));
        fields.number = textOf(r.at(2));
    }
    return fields;
}

bool isTopLevel(Db &db, int id)
{
    const QVariant parent = db.scalar(u"select [父号] from [部门设置] where [ID]=?"_s, {id},
                                      u"read the parent of the department"_s);
    // Only a stored 0 counts as top level. A missing row and a NULL parent both give false,
    // although toInt would turn either into 0.
    return parent.isValid() && !parent.isNull() && parent.toInt() == 0;
}

// Called by each writing function straight after its Transaction opens and before its first read.
// Checks made earlier could be outdated by another workstation before the write. The name passed
// must stay the same for all of them, since it is what they have in common.
void holdTree(Db &db)
{
    db.serialize(u"department tree"_s);
}

int add(Db &db, int parentId, const Fields &fields)
{
    // Needs no stored data, so unusable text is refused before a transaction is opened or the tree
    // is held.
    requireStorable(fields);
    Transaction tx(db);
    holdTree(db);
    // The parent as stored once the tree is held: one another workstation
    // deleted since this tree was read would leave the new department
    // outside every path.
    if (parentId != 0
        && db.query(u"select [ID] from [部门设置] where [ID]=?"_s, {parentId}, u"read the parent department"_s).isEmpty())
        throw RowRefused(kParentGone);
    requireUniqueAmongSiblings(db, parentId, fields.name, 0);
    const QVariant largest = db.scalar(u"select max([顺序号]) as [数量] from [部门设置] where [父号]=?"_s,
                                       {parentId}, u"read the last place among the siblings"_s);
    // The new department goes one place after the largest stored one: with a maximum of 5 it gets
    // 6. With no siblings, or none that has a place, max is NULL, last is taken as 1 and the first
    // place given is 2.
    const qint64 last = largest.isNull() ? 1 : largest.toLongLong();
    const qint64 id = db.insertReturningKey(
        u"insert into [部门设置] ([父号],[分类号],[分类名称],[大类],[部门编号],[宽度],[高度],[形状],[颜色],[顺序号]) "
                       "values (?,?,?,?,?,?,?,?,?,?)"_s,
        {parentId, fields.headcount, fields.name, fields.function, fields.number, 60, 50, u"Rectangle"_s,
         16777215, last + 1},
        u"ID"_s, u"add the department"_s);
    tx.commit();
    return static_cast<int>(id);
}

// Writes only the fields that differ from `shown`, the values the operator started from, so
// another workstation's change to a different field survives. Without `shown` all four are
// written.
Fields modify(Db &db, int id, const Fields &fields, const std::optional<Fields> &shown)
{
    requireStorable(fields);
    const auto changed = [&](const QString Fields::*field) { return !shown || fields.*field != (*shown).*field; };
    Transaction tx(db);
    holdTree(db);
    const Rows row = db.query(u"select [父号] from [部门设置] where [ID]=?"_s, {id}, u"read the parent of the department"_s);
    if (row.isEmpty())
        throw RowRefused(u"记录已被删除，无法保存！"_s);
    // Names are compared only if the name changes, so an old duplicate does not block editing the
    // other fields. A NULL parent is skipped because toInt would make it 0 and compare the
    // department with the top-level ones.
    const QVariant parent = row.data.first().first();
    if (changed(&Fields::name) && !parent.isNull())
        requireUniqueAmongSiblings(db, parent.toInt(), fields.name, id);
    // The column names do not tell their use: [分类号] holds the headcount and [大类] the function.
    // Only these fixed names are put into the SQL text; the values are bound as parameters.
    const std::pair<QString, const QString Fields::*> columns[] = {{u"分类号"_s, &Fields::headcount},
                                                                   {u"分类名称"_s, &Fields::name},
                                                                   {u"大类"_s, &Fields::function},
                                                                   {u"部门编号"_s, &Fields::number}};
    for (const auto &[column, field] : columns) {
        if (changed(field))
            db.exec(u"update [部门设置] set [%1]=? where [ID]=?"_s.arg(column), {fields.*field, id},
                    u"modify the department"_s);
    }
    // Read back inside the same transaction, so the caller receives the row as this change leaves
    // it, including fields that others altered and this call did not touch.
    Fields stored = readFields(db, id);
    stored.name = textOf(db.scalar(u"select [分类名称] from [部门设置] where [ID]=?"_s, {id}, u"read the department"_s));
    tx.commit();
    return stored;
}

QList<int> deletionOrder(Db &db, int id)
{
    QList<int> order;
    appendDeepestFirst(DepartmentTable(db).subtree(id), order);
    // The department itself comes last, after everything below it. For department 1 with children
    // 2 and 3, where 4 is below 2, the order is 3, 4, 2, 1.
    order.append(id);
    return order;
}

void removeSubtree(Db &db, int id)
{
    Transaction tx(db);
    holdTree(db);
    // The order is worked out once, after the tree is held, so sub-departments added since the
    // operator's tree was read are deleted as well.
    for (int each : deletionOrder(db, id))
        db.exec(u"delete from [部门设置] where [ID]=?"_s, {each}, u"delete the department"_s);
    tx.commit();
}

// Exchanges the [顺序号] of two children of `parentId`. They need not be neighbours here; picking the
// adjacent one is up to the caller.
bool swapSiblings(Db &db, int parentId, int id, int neighbourId)
{
    Transaction tx(db);
    holdTree(db);
    // The siblings as stored now, in the tree's order.
    const Rows rows = db.query(u"select [ID],[顺序号] from [部门设置] where [父号]=? "
                                 "order by case when [顺序号] is null then 0 else 1 end,[顺序号],[ID]"_s,
                               {parentId}, u"read the places of the siblings"_s);
    QHash<int, QVariant> order;
    // Stays true only while the places are non-null and strictly increasing. Equal or missing
    // places have to be caught, because swapping 4 with 4 would move nothing.
    bool rising = true;
    QVariant previous;
    for (const QVariantList &r : rows.data) {
        const QVariant current = r.at(1);
        order.insert(r.at(0).toInt(), current);
        if (current.isNull() || (previous.isValid() && current.toLongLong() <= previous.toLongLong()))
            rising = false;
        previous = current;
    }
    // Moved elsewhere or deleted meanwhile: no longer siblings to swap.
    if (!order.contains(id) || !order.contains(neighbourId))
        return false;
    // Gives the siblings the places 1, 2, 3 and so on in the order just read, so the visible order
    // is kept before the swap. IDs 7, 8, 9 with NULL, 4, 4 become 1, 2, 3; swapping 8 and 9 then
    // stores 3 for 8 and 2 for 9.
    if (!rising) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const int sibling = rows.data.at(i).at(0).toInt();
            setOrder(db, sibling, static_cast<int>(i + 1));
            // The map has to follow the renumbering, since the swap below takes its values from
            // there and not from the database.
            order.insert(sibling, static_cast<int>(i + 1));
        }
    }

    // Both places are taken from the map before either row is written, so the first update cannot
    // affect the second.
    const QVariant mine = order.value(id);
    const QVariant theirs = order.value(neighbourId);
    setOrder(db, id, theirs.toInt());
    setOrder(db, neighbourId, mine.toInt());
    tx.commit();
    return true;
}

} // namespace Departments
