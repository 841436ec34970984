/*
 * Loads the department table into memory and answers from that copy: trees for display, lookups by
 * name, and whether a path exists. The constructor sorts the rows and groups them by parent, so
 * later walks keep the display order and run no further queries. Top departments are the rows
 * whose parent is 0. The functions that check a department before a save lock its rows first and
 * read the table afterwards, so they belong inside the transaction that does the saving.
 */
#include "deptree.h"

#include "scope.h"

#include "platform/db/db.h"
#include "platform/db/dberror.h"
#include "platform/db/sqlliteral.h"

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString kDepRows = u"select [ID],[父号],[分类名称],[顺序号],[分类号] from [部门设置]"_s;

QString textOf(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

const QString &DepartmentTable::readSql()
{
    return kDepRows;
}

DepartmentTable::DepartmentTable(Db &db)
    : DepartmentTable(db.query(kDepRows, {}, u"read the departments"_s).data)
{
}

// Takes the columns by position, so the rows must come in the column order of kDepRows.
DepartmentTable::DepartmentTable(const QList<QVariantList> &rows)
{
    struct Full {
        int id;
        QVariant parent;
        QString name;
        bool orderNull;
        qint64 order;
        QVariant code;
    };
    std::vector<Full> all;
    all.reserve(static_cast<size_t>(rows.size()));
    for (const QVariantList &r : rows)
        all.push_back({r.at(0).toInt(), r.at(1), textOf(r.at(2)), r.at(3).isNull(), r.at(3).toLongLong(), r.at(4)});

    // Rows without an order number come first, then by number, with the ID breaking ties so that
    // the result does not depend on the order the engine returned. Orders 2, null, 1 come out as
    // null, 1, 2.
    std::sort(all.begin(), all.end(), [](const Full &a, const Full &b) {
        if (a.orderNull != b.orderNull)
            return a.orderNull;
        if (a.order != b.order)
            return a.order < b.order;
        return a.id < b.id;
    });
    // A row without [父号] hangs nowhere, not even at the top.
    for (const Full &f : all) {
        if (!f.parent.isNull())
            m_children[f.parent.toInt()].append({f.id, f.name, f.code});
    }

    // Sorted again by ID for the lookup by name. This list also keeps the rows without a parent,
    // which the trees leave out.
    std::sort(all.begin(), all.end(), [](const Full &a, const Full &b) { return a.id < b.id; });
    for (const Full &f : all)
        m_byId.append({f.id, f.name});
}

TreeNodes DepartmentTable::subtree(int parentId) const
{
    TreeNodes out;
    QList<int> onPath{parentId};
    addSubtree(parentId, out, onPath);
    return out;
}

void DepartmentTable::addSubtree(int parentId, TreeNodes &into, QList<int> &onPath) const
{
    const auto it = m_children.constFind(parentId);
    if (it == m_children.constEnd())
        return;
    for (const Row &row : *it) {
        TreeNode node{row.name, 1, {}, row.id};
        // Stops a loop in the parent links from recursing forever. If 7 hangs under 5 and 5 under
        // 7, subtree(5) shows 7 with 5 below it and goes no deeper.
        if (!onPath.contains(row.id)) {
            onPath.append(row.id);
            addSubtree(row.id, node.children, onPath);
            onPath.removeLast();
        }
        into.push_back(std::move(node));
    }
}

TreeNodes DepartmentTable::wholeTree() const
{
    TreeNodes out;
    // Departments whose chain of parents does not lead to 0 do not appear here, though idsNamed
    // still finds them.
    for (const Row &row : m_children.value(0))
        out.push_back(TreeNode{row.name, 0, subtree(row.id), row.id});
    return out;
}

QList<int> DepartmentTable::idsNamed(const QString &name) const
{
    QList<int> out;
    for (const auto &[id, n] : m_byId) {
        if (n == name)
            out.append(id);
    }
    return out;
}

bool DepartmentTable::hasPath(const QString &path) const
{
    const QStringList names = path.split(QLatin1Char('\\'));
    // Siblings may share a name: any of them may continue the path.
    const std::function<bool(int, qsizetype)> below = [&](int parent, qsizetype depth) {
        // All names have been matched. For 总公司\生产部 that is depth 2, after 总公司 was found under 0
        // and 生产部 under its ID. Depth grows with every step, so even looped parent links cannot
        // keep this running.
        if (depth == names.size())
            return true;
        for (const Row &r : m_children.value(parent)) {
            if (r.name == names.at(depth) && below(r.id, depth + 1))
                return true;
        }
        return false;
    };
    return below(0, 0);
}

bool holdDepartment(Db &db, const QString &path)
{
    const QStringList names = path.split(QLatin1Char('\\'));
    QVariantList binds;
    for (const QString &n : names)
        binds << n;
    // Locks every department bearing one of the path's names, wherever it hangs, since the IDs
    // along the path are not known yet. Ordering by [ID] makes concurrent callers ask for their
    // locks in the same order.
    db.lockRows(u"select [ID] from [部门设置] where [分类名称] in (%1) order by [ID]"_s.arg(sqlPlaceholders(names.size())),
                binds, u"hold the department"_s, Db::RowLock::Share);
    // Read only once the locks are held. Reading earlier would let another session rename or
    // delete a department between the check and the lock.
    return DepartmentTable(db).hasPath(path);
}

QString unknownDepartmentMessage(const QString &field, const QString &path)
{
    return u"【%1】“%2”不是部门设置中的部门，请用【选择部门】选择！"_s.arg(field, path);
}

QString departmentOutsideScopeMessage(const QString &field, const QString &path)
{
    return u"%1【%2】不在您的管理范围内，不能保存！"_s.arg(field, path);
}

DepartmentCheck holdDepartmentInScope(Db &db, const QString &scope, const QString &path)
{
    // Existence is checked first, so a path that is not in the table is reported as unknown even
    // when its text lies inside the scope.
    if (!holdDepartment(db, path))
        return DepartmentCheck::Unknown;
    return scopeCovers(scope, path) ? DepartmentCheck::Held : DepartmentCheck::OutsideScope;
}

QString departmentRefusal(DepartmentCheck check, const QString &field, const QString &path)
{
    switch (check) {
    case DepartmentCheck::Held:
        return {};
    case DepartmentCheck::Unknown:
        return unknownDepartmentMessage(field, path);
    case DepartmentCheck::OutsideScope:
        return departmentOutsideScopeMessage(field, path);
    }
    return {};
}

void requireDepartmentInScope(Db &db, const QString &scope, const QString &field, const QString &path)
{
    const DepartmentCheck check = holdDepartmentInScope(db, scope, path);
    // Returning without an exception means the department's rows are locked for the save that
    // follows.
    if (check != DepartmentCheck::Held)
        throw RowRefused(departmentRefusal(check, field, path));
}

QList<std::pair<int, QString>> DepartmentTable::roots() const
{
    QList<std::pair<int, QString>> out;
    for (const Row &row : m_children.value(0))
        out.append({row.id, row.name});
    return out;
}

QString readRootDep(Db &db)
{
    // Null [顺序号] first on both engines, as in the trees. A database of an
    // earlier version has no [顺序号] until 升级软件 adds it, and the login
    // reads the root department: its roots come by [ID] then.
    const bool ordered = db.columns(u"部门设置"_s).contains(u"顺序号"_s);
    const Rows rows = db.query(u"select [分类名称] from [部门设置] where [父号]=0 order by "_s
                                   + (ordered ? u"case when [顺序号] is null then 0 else 1 end,[顺序号],[ID]"_s : u"[ID]"_s),
                               {}, u"read the root department"_s);
    // No root department gives an empty string, with which departmentUnderRoot leaves values as
    // they are.
    return rows.isEmpty() ? QString() : textOf(rows.data.first().at(0));
}

DepTree buildDepTree(Db &db, const QString &rootDep, const QString &firstDep)
{
    const DepartmentTable table(db);
    DepTree tree;
    // For a narrower scope the tree is the root with `firstDep` directly below it, whatever levels
    // lie between them in the table.
    if (firstDep != rootDep) {
        TreeNode scope{firstDep, 0, {}};
        // The match is by name alone: if two departments are named 一组, the children of both end up
        // under the one node.
        for (int id : table.idsNamed(firstDep)) {
            for (TreeNode &child : table.subtree(id))
                scope.children.push_back(std::move(child));
        }
        TreeNode top{rootDep, 0, {}};
        top.children.push_back(std::move(scope));
        tree.nodes.push_back(std::move(top));
        return tree;
    }
    tree.wholeCompany = true;
    tree.nodes = table.wholeTree();
    return tree;
}

TreeNodes buildAttrTree(Db &db)
{
    TreeNodes out;
    const auto addFromTable = [&](const QString &name) {
        TreeNode top{name, 1, {}};
        // The name serves as both table and column and goes into the SQL text unbound, so it must
        // be a fixed name like those below.
        const Rows rows = db.query(u"select [%1] from [%1] order by [sid]"_s.arg(name), {},
                                   u"read the values of "_s + name);
        for (const QVariantList &r : rows.data)
            top.children.push_back(TreeNode{textOf(r.at(0)), 0, {}});
        out.push_back(std::move(top));
    };
    addFromTable(u"职务"_s);
    addFromTable(u"职称"_s);
    addFromTable(u"工种"_s);
    addFromTable(u"等级"_s);
    out.push_back(TreeNode{u"性别"_s, 1,
                           {TreeNode{u"男"_s, 0, {}}, TreeNode{u"女"_s, 0, {}}}});
    addFromTable(u"政治面貌"_s);
    return out;
}

QList<DepartmentTable::Department> DepartmentTable::children(int parentId) const
{
    QList<Department> out;
    // Direct children only, in display order; an ID without children gives an empty list.
    for (const Row &row : m_children.value(parentId))
        out.append({row.id, row.name, row.code});
    return out;
}
