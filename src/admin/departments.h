#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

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
// department tree is pending, then holds the tree until the transaction
// ends. Every change of [部门设置]'s names, parents and places takes it
// before it reads what it checks (the siblings' names, the places, the path
// up from a new parent), so two workstations decide one after the other:
// no two siblings of one name, no department moved below itself, no place
// computed from places changed meanwhile.
void holdTree(Db &db);

// The refusal of add when the parent is no longer stored.
extern const QString kParentGone;

// Inserts a department under `parentId` (0: top level) as the last of its
// siblings: [顺序号] is the largest of the siblings' plus 1, and 2 for the
// first child (a Null largest counts as 1). The chart columns take their
// defaults (宽度 60, 高度 50, 形状 "Rectangle", 颜色 16777215, white).
// A parent another workstation deleted meanwhile is refused (RowRefused,
// kParentGone), nothing inserted. Returns the new [ID].
int add(Db &db, int parentId, const Fields &fields);

// Writes headcount, name, function and number of department `id`, all or
// nothing. With `shown` (what the dialog showed: the stored fields and the
// name the tree showed), only the fields typed other than shown are
// written: a field left as shown keeps what is stored, another
// workstation's change made since the dialog showed included, and a name
// left as shown is not looked for among the siblings. A department deleted
// meanwhile is refused (RowRefused, "记录已被删除，无法保存！"). Returns the
// department's fields as stored after the write, its name included.
Fields modify(Db &db, int id, const Fields &fields, const std::optional<Fields> &shown = std::nullopt);

// [ID]s of department `id` and of everything below it in the order they are
// deleted: deepest first, the last sibling before the one above it, `id`
// itself last.
QList<int> deletionOrder(Db &db, int id);

// Deletes department `id` with its whole subtree, all or nothing.
void removeSubtree(Db &db, int id);

// Swaps the places of two siblings under `parentId`, as the siblings are
// stored at the write: in the tree's order (a Null [顺序号] first, then by
// [顺序号], then by [ID]). When their [顺序号] do not already rise strictly
// in that order (equal or Null numbers), they are first renumbered 1..n in
// that order, so that the swap is stored and the tree reads back the same
// way. A swap another workstation stored since this tree was read stays:
// the two departments exchange the places they hold now. All or nothing.
// False, and nothing changed, when either is no longer a child of
// `parentId` (moved or deleted meanwhile).
bool swapSiblings(Db &db, int parentId, int id, int neighbourId);

} // namespace Departments
