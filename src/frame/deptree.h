#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

class Db;

// One node of a tree as the tree views and the cache files hold it.
struct TreeNode {
    QString text;
    int picture = 0; // index into the tree's pictures; 0 is the default
    std::vector<TreeNode> children;
    // [部门设置].[ID] of a department read from the database; 0 for other
    // nodes and for nodes read from a cache file, which keeps names only.
    int id = 0;
};
using TreeNodes = std::vector<TreeNode>;

// The departments of [部门设置], read in one query. Siblings are ordered by
// [顺序号] and then by [ID], a Null [顺序号] first, so both engines give the
// same tree.
class DepartmentTable {
public:
    explicit DepartmentTable(Db &db);
    // The table of `rows`, read by readSql() (ID, 父号, 分类名称, 顺序号, 分类号).
    explicit DepartmentTable(const QList<QVariantList> &rows);
    static const QString &readSql();
    static constexpr int kReadColumns = 5;

    // The whole subtree below department `parentId`; every department node
    // carries picture 1 and its [ID]. A parent chain that loops is followed
    // only once.
    TreeNodes subtree(int parentId) const;
    // Every root department ([父号] 0, picture 0) with its whole subtree, in
    // sibling order, each node carrying its [ID].
    TreeNodes wholeTree() const;
    // [ID] of every department with this name, in [ID] order.
    QList<int> idsNamed(const QString &name) const;
    // Whether `path` names a department: its first name a root department
    // ([父号] 0), each further name one directly below the one before
    // ("总公司\销售部"; "销售部" alone is no path).
    bool hasPath(const QString &path) const;
    // The root departments ([父号] 0) in sibling order, as (ID, name).
    QList<std::pair<int, QString>> roots() const;

    // The departments directly below `parentId` in sibling order, with
    // [分类号] as stored.
    struct Department {
        int id;
        QString name;
        QVariant code;
    };
    QList<Department> children(int parentId) const;

private:
    struct Row {
        int id;
        QString name;
        QVariant code;
    };
    void addSubtree(int parentId, TreeNodes &into, QList<int> &onPath) const;

    QHash<int, QList<Row>> m_children; // by [父号], in sibling order
    QList<std::pair<int, QString>> m_byId;
};

// Inside a transaction: whether `path` is a department (DepartmentTable::
// hasPath), the departments of its names held (for share) until the
// transaction ends, so that rows filed under it are never filed under a
// department deleted meanwhile.
bool holdDepartment(Db &db, const QString &path);

// The refusal of a typed department that is no department:
// "【<field>】“<path>”不是部门设置中的部门，请用【选择部门】选择！".
QString unknownDepartmentMessage(const QString &field, const QString &path);

// The refusal of a department outside the operator's scope, where employees
// would be saved into it: "<field>【<path>】不在您的管理范围内，不能保存！".
QString departmentOutsideScopeMessage(const QString &field, const QString &path);

// What a write checks of a department it files employees under.
enum class DepartmentCheck { Held, Unknown, OutsideScope };

// Inside the write's transaction: whether `path` is a department (held as by
// holdDepartment) within `scope` (scopeCovers: "无" and an empty scope cover
// nothing). Every door that puts employees into a department typed by the
// operator (the record form, the batch modifies) asks this.
DepartmentCheck holdDepartmentInScope(Db &db, const QString &scope, const QString &path);

// The message of a refused check: unknownDepartmentMessage or
// departmentOutsideScopeMessage; empty for Held.
QString departmentRefusal(DepartmentCheck check, const QString &field, const QString &path);

// holdDepartmentInScope, a refusal thrown as RowRefused with its message.
void requireDepartmentInScope(Db &db, const QString &scope, const QString &field, const QString &path);

// [分类名称] of the root department (the first row with [父号] 0 in sibling
// order; by [ID] on a database without [顺序号]); empty when there is none.
QString readRootDep(Db &db);

// The department tree an operator sees. With `firstDep` equal to `rootDep`
// every root department with its whole subtree (`wholeCompany` true);
// otherwise the root department's name over one scope node named `firstDep`
// holding the subtrees of every department of that name.
struct DepTree {
    TreeNodes nodes;
    bool wholeCompany = false;
};
DepTree buildDepTree(Db &db, const QString &rootDep, const QString &firstDep);

// The attribute tree of the list windows' category filter: 职务, 职称, 工种,
// 等级, 性别 (男, 女) and 政治面貌, each over the values of its dictionary
// table in row-key order. Top nodes carry picture 1.
TreeNodes buildAttrTree(Db &db);
