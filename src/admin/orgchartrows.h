#pragma once

#include "platform/orgchart/orgtree.h"

class Db;
class RecordSet;

// The chart's columns of a row of [部门设置] in `rs` (0-based `row`).
OrgRow orgRowAt(const RecordSet &rs, int row);
// Every row of `rs` as the chart reads it.
QList<OrgRow> orgRows(const RecordSet &rs);

// Puts every write of `rs` (the chart's rows of [部门设置]: a box's size,
// shape or colour) behind the department tree's hold, taken in the write's
// own transaction before the row is written (Departments::holdTree), as
// every other change of the tree: a change another workstation makes to the
// tree meanwhile waits for the write, or the write for it.
void holdTreeAtWrites(RecordSet &rs);

enum class MoveOutcome { Moved, IntoOwnSubtree, NameTaken, Missing };

// Moves department `id` under `newParent` as its last child: 父号 := the
// new parent's ID, 顺序号 := the largest 顺序号 of its new siblings + 1, in
// one transaction. A move onto the department itself or anywhere into its
// own subtree would cut that subtree off every department tree and is
// refused (IntoOwnSubtree); a department that is no longer there gives
// Missing. Nothing is written unless Moved. The tree is held
// (Departments::holdTree) before it is read. Throws DbError.
MoveOutcome moveDepartment(Db &db, int id, int newParent);
