#pragma once

#include "deptree.h"

#include <Qt>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class TDataModule1;
struct OperatorState;

// The department and attribute trees of the list windows, pickers and
// settings windows, over QTreeWidget, with the down/ cache.

// Column-0 data role holding a node's picture index (0 default, 1 department
// or category); picture 1 shows a folder.
inline constexpr int kTreePictureRole = Qt::UserRole + 1;
// Column-0 data role holding the [部门设置].[ID] of a department node built
// from the database; absent on nodes without one (cache files keep names only).
inline constexpr int kTreeIdRole = Qt::UserRole + 2;

// Fills `tree` with the department tree of the operator's scope and expands
// it. A cache file down/tree.txt, when present, is loaded instead of the
// database. A tree built from the database is written to the cache when the
// cache is switched on (saveCache 1) and the tree covers the whole company:
// the file is shared by every operator, so a narrow scope must not cut it
// down. An unreadable cache file is reported and built anew from the
// database; a failed write is reported and the tree still shows. A database
// error propagates as DbError.
void loadDepTree(TDataModule1 &dm, QTreeWidget *tree);

// Adds the subtree of department `parentId` under `parent` (top level of
// `tree` when `parent` is null), in sibling order, each department with
// picture 1.
void addDepChildren(TDataModule1 &dm, int parentId, QTreeWidgetItem *parent, QTreeWidget *tree);

// Replaces the nodes of `tree` by `nodes`, each with its picture and, when it
// has one, its ID (kTreeIdRole).
void fillTreeNodes(QTreeWidget *tree, const TreeNodes &nodes);
// The item of one node (text, picture, ID; not its children) for `tree`,
// not yet placed in it.
QTreeWidgetItem *newTreeItem(const TreeNode &node, QTreeWidget *tree);

// Fills `tree` with the attribute tree (not expanded), from down/tree2.txt
// when present, else from the database, writing the cache when it is on.
void loadAttrTree(TDataModule1 &dm, QTreeWidget *tree);

// Makes `tree` paint report/top.jpg at its top-left corner behind the nodes.
// Without a readable picture the tree keeps its plain background, silently.
void drawTreeBg(QTreeWidget *tree);

// The path of a department node of a tree filled by loadDepTree, below the
// operator's first-level department. Empty for no node; throws
// DepOutsideScope for a node outside the operator's scope. In a whole-company
// tree (built for the whole company or read from the cache) the node's full
// path must lie strictly inside depRight; in a tree built for a narrower
// scope the nearest ancestor named firstDep marks the scope.
QString getDepSubPath(const OperatorState &op, const QTreeWidgetItem *node);
// depRight + "\" + getDepSubPath(node).
QString getDepPath(const OperatorState &op, const QTreeWidgetItem *node);
// The node's text with every ancestor's text and "\" in front; empty for none.
QString getNodePath(const QTreeWidgetItem *node);

// Whether loadDepTree left a tree that covers the whole company.
bool isWholeCompanyTree(const QTreeWidget *tree);
