#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Db;

// The department table [部门设置] as the department editor reads and changes
// it. Every value is bound; each change of more than one statement is one
// transaction. Renames and deletes change [部门设置] only: stored department
// paths, operator scopes, [部门编制] rows and the tree cache stay as they are.
// Failures throw DbError; a text its column cannot store (longer than the
// column, control characters, half a character) is refused before any SQL
// runs with TextRefused naming the dialog's field ("【部门名称】的内容超过 50
// 个字符，不能保存！"), and so is a name holding the path separator "\"
// (departmentNameRefusal), which would give the department the path of
// another: adding and renaming alike.
namespace Departments {

// What the department dialog edits.
struct Fields {
    QString headcount{}; // [分类号], the establishment headcount as typed
    QString name{};      // [分类名称]
    QString number{};    // [部门编号]
    QString function{};  // [大类], the function description
};

// The card of one department.
struct Card {
    QString headcount = QStringLiteral("0"); // "0" when the row or value is missing
    QString number;
    QString function;
    QStringList posts;    // "岗位名称(编制人数)" from [部门编制], in the order saved
    QStringList children; // names of the direct sub-departments, in [ID] order
};

Card readCard(Db &db, int id);

// Headcount, number and function of department `id` (the name stays empty:
// the caller has it); each empty when the row or value is missing.
Fields readFields(Db &db, int id);

// Whether department `id` is a top-level department ([父号] 0): the root,
// which can have no sibling and cannot be deleted.
bool isTopLevel(Db &db, int id);

// Inside a transaction: waits until no other workstation's change of the
// department tree is open, then keeps every other one waiting until this
// transaction ends. Each change of the tree (add, modify, delete, swap, a
// move in the organisation chart) takes it before it reads what it decides
// by (the siblings' places and names, the subtree, the parents), so two
// workstations decide one after the other: no two siblings take one place,
// no department is moved under its own subtree, no sub-department added
// meanwhile is left without its parent.
void holdTree(Db &db);

// Inserts a department under `parentId` (0: top level) as the last of its
// siblings: [顺序号] is the largest of the siblings' plus 1, and 2 for the
// first child (a Null largest counts as 1). The chart columns take their
// defaults (宽度 60, 高度 50, 形状 "Rectangle", 颜色 16777215, white).
// Returns the new [ID].
int add(Db &db, int parentId, const Fields &fields);

// Writes headcount, name, function and number of department `id`, all or
// nothing.
void modify(Db &db, int id, const Fields &fields);

// [ID]s of department `id` and of everything below it in the order they are
// deleted: deepest first, the last sibling before the one above it, `id`
// itself last.
QList<int> deletionOrder(Db &db, int id);

// Deletes department `id` with its whole subtree, all or nothing.
void removeSubtree(Db &db, int id);

// Swaps the places of two siblings under `parentId`: `shown` lists the
// siblings' [ID]s in the order the tree shows them. When their stored
// [顺序号] do not already rise strictly in that order (equal or Null
// numbers), they are first renumbered 1..n in that order, so that the swap
// is stored and the tree reads back the same way. All or nothing.
void swapSiblings(Db &db, int parentId, const QList<int> &shown, int id, int neighbourId);

} // namespace Departments
