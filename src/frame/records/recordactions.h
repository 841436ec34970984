#pragma once

#include "recordmodule.h"

#include "platform/db/recordset.h"

#include <functional>
#include <optional>

// The database side of the record windows, callable without a window.
namespace RecordActions {

// Runs `work` as one change: in one transaction, and on any failure (a value
// refused by a check, a database refusal) the transaction is rolled back, the
// list is put back as it was before `work` began (its rows, its current row,
// a pending row with what was typed and its old values) and the error goes on.
void allOrNothing(RecordSet &list, const std::function<void()> &work);

// "select * from [<table>] " + the operator's scope + the list order.
QString scopedList(const RecordModule &module, const QString &scope);

// The simple find: an employee number exactly, or a name containing the
// value, within the scope.
QString easyFindList(const RecordModule &module, const QString &scope, const QString &field, const QString &value);

// "select <the module's select list, else *> from [<table>] ".
QString selectFrom(const RecordModule &module);

// The lists of an unscoped module (RecordModule::unscoped), values bound:
// every row in the list order; a department's rows, its path and the paths
// below it ("总公司\生产部" lists 总公司\生产部\一组, never 总公司\生产部二),
// in the key order; the rows whose `column` holds `value`, in the category
// order.
ListStatement allRows(const RecordModule &module);
ListStatement departmentRows(const RecordModule &module, const QString &path);
ListStatement categoryRows(const RecordModule &module, const QString &column, const QString &value);

// The simple find of any module: within the scope (none for an unscoped
// module), an employee number exactly or a name containing the value.
ListStatement easyFindRows(const RecordModule &module, const QString &scope, const QString &field, const QString &value);

// The current row's columns and values.
WrittenRow currentRow(const RecordSet &list);
// The columns and values of the row at `row` (0-based).
WrittenRow rowAt(const RecordSet &list, int row);

// Stores the pending row and runs `after` on it (told whether the row was
// inserted or modified), inside the caller's transaction.
void postAndFollow(RecordSet &list, const AfterWrite &after);

// Stores the pending row and runs `after` on it, in one transaction.
void postRow(RecordSet &list, const AfterWrite &after = {});

// Deletes the current row and runs `after` with its values, in one transaction.
void deleteCurrent(RecordSet &list, const AfterWrite &after = {});

// Deletes the rows of the bookmarks in one transaction, running `after`
// with each removed row's values: all or none. On a failure the list keeps
// its rows and the error is thrown; a failure of the engine is told in the
// operator's words with the engine's text as a readable detail
// (EngineError::toldAs): a refusal of a row names the row
// ("批量删除在第 2 条记录（员工编号：1002）处失败，所选记录都没有删除。"), a
// failure that is not the row's (the connection lost, the server gone, the
// local file locked) names none ("批量删除失败，所选记录都没有删除。").
void deleteRows(RecordSet &list, const QList<RecordSet::Bookmark> &rows, const AfterWrite &after = {});

// The identity columns a picked employee gives a row, in the order they are
// copied: number, name, department, then the job columns when the module
// keeps them.
QStringList identityColumns(bool jobColumns);

// The identity of the first employee the operator picked ([选择员工] in
// [sid] order) as the archive holds it now; nothing when none is picked.
// Throws DbError (RowRefused when the employee left the archive or the
// operator's `scope`).
std::optional<WrittenRow> firstPickedEmployee(Db &db, const QString &scope, const QString &operatorName,
                                              const QStringList &identity);

// Inside the save's transaction: sets the `identity` columns of the pending
// row from its employee's archive row (by 员工编号), held until the commit,
// so that a row added for one picked employee carries his name and
// department at the save. RowRefused when he is no longer in the archive,
// or no longer within the operator's `scope`.
void takeCurrentIdentity(RecordSet &row, const QString &scope, const QStringList &identity);

// One row per picked employee, in one transaction: each employee's columns
// are read from the archive inside it (ArchiveEmployees; one no longer there,
// or now outside the operator's `scope`, refuses the batch by number); the
// pending appended row
// takes the first employee's identity and is stored; every further employee
// gets a copy of it as stored (every column but the key, pictures included,
// a picture read at most once), with their own identity. On a failure nothing
// of the batch stays, in the database or in the list, the appended row is
// pending again as typed, and the error is thrown; a refusal of the engine
// names the employee ("批量添加在员工编号 1003 处失败，没有添加任何记录。"),
// a failure that is not his row's (the connection lost, the server gone, the
// local file locked) or of `afterAll` names none ("批量添加失败，没有添加任何记录。").
// `after` runs on every row stored, with that row current. With no `after`,
// or with `afterAll` (which then runs instead, once, on all the rows stored,
// in their order), the rows after the first are stored together at the end,
// many to a statement.
void batchAdd(RecordSet &list, const RecordSet &picked, const QString &scope, bool jobColumns,
              const AfterWrite &after = {}, const AfterInserts &afterAll = {});

// How a batch add gives each row its employee.
struct PickedCopy {
    // Columns of the same name in the picked row and the list row.
    QStringList identity;
    // Picked column -> row column ("所属部门" -> "原部门").
    QList<std::pair<QString, QString>> mapped;
    // Run on each row after its employee's columns are set, before it is stored.
    std::function<void(RecordSet &)> beforePost;
    // How the employees' archive rows are held while the batch is written:
    // Update when the rows' writes change them too (a transfer).
    Db::RowLock hold = Db::RowLock::Share;
};

// batchAdd with the identity and mapped columns of `copy`: they are set per
// employee and never copied from the first row.
void batchAdd(RecordSet &list, const RecordSet &picked, const QString &scope, const PickedCopy &copy,
              const AfterWrite &after = {}, const AfterInserts &afterAll = {});

// The columns of the row being edited whose value differs from the stored one.
QStringList changedColumns(const RecordSet &list);

// Stores the edited row and copies its changed columns onto every row of the
// list's current result, in one transaction; the other columns keep their
// values. On a failure nothing changes, the edited row stays in Edit with
// the operator's values, and the error is thrown; a refusal of the engine
// names the row ("批量修改在第 3 条记录（员工编号：1003）处失败，所有记录都没有修改。"), a failure
// that is not the row's names none ("批量修改失败，所有记录都没有修改。"). `after` runs on every row
// stored, with that row current.
// `beforePost` runs on the edited row before its changed columns are taken
// and on every further row after they are copied, before it is stored.
// With `everyRow` every row is stored (and `after` runs on it) even when no
// column changed; else an unchanged edit stores the edited row only.
void batchModify(RecordSet &list, const AfterWrite &after = {}, const std::function<void(RecordSet &)> &beforePost = {},
                 bool everyRow = false);

} // namespace RecordActions
