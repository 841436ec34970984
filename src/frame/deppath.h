#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// Department paths (DepPath): the names from the root department down,
// joined by "\", e.g. 总公司\生产部\一车间.

// A department node that lies outside the operator's scope; the tree filters
// show "无权操作！" for it.
class DepOutsideScope : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The refusal of a department name that holds a "\": the name would read as
// a further step of the path (销售部\一组 under 总公司 is the path of the real
// 一组), making two departments one to every scope condition. Empty when the
// name may be used. Every place that names a department asks this.
QString departmentNameRefusal(const QString &name);

// A path lies inside a scope when it equals the scope or continues it after a
// "\": 总公司\销售部 covers 总公司\销售部\一组 but not 总公司\销售部二.
bool isWithinScope(const QString &path, const QString &scope);

// The department path an imported row is stored with, under the root
// department `root`: empty -> the root's name; the root itself or a path
// under it ("<root>\...") -> unchanged; anything else -> "<root>\<value>".
// With no root department the value stays as it is.
QString departmentUnderRoot(const QString &root, const QString &value);

// The part of a node's chain of names (top node first) below the nearest
// ancestor named `firstDep`: the node's own name with the names of the
// ancestors under that one in front. Throws DepOutsideScope when no ancestor
// bears that name.
QString depSubPathByName(const QStringList &chain, const QString &firstDep);

// The part of `path` below `scope` when the path lies strictly inside it
// (总公司\生产部\一车间 below 总公司\生产部 is 一车间). Throws DepOutsideScope
// otherwise, also for the scope itself.
QString depSubPathBelow(const QString &path, const QString &scope);
