#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Db;
class WorkbookReader;

// Appending the rows of a workbook to one table, matching the workbook's
// header row to the table's column names. The logic of the module tables'
// import window; it shows nothing.

// The table's column names in table order, its hidden key columns ([sid], and
// the auto-numbered [id] of a table whose [编号] is the employee number) left
// out. Throws DbError.
QStringList importColumns(Db &db, const QString &table);

// For each field, the 1-based workbook column whose trimmed header equals it
// (ASCII letter case ignored), the first such; 0 when no header matches.
QList<int> headerColumns(const QStringList &fields, const QStringList &headers);

struct ImportResult {
    bool ok = true;
    // Rows written (0 when the import failed: nothing is kept).
    int rows = 0;
    // The failing row and column of the workbook (1-based) and the reason.
    int failedRow = 0;
    int failedColumn = 0;
    QString reason;
    // The workbook's headers that name no column of the table (ok).
    QStringList leftOut;

    // "导入全部数据成功！" (with the headers left out named), or
    // "导入全部数据不成功！错误原因为：【第r行c列：reason】"
    // ("【第r行：reason】" when no cell is to blame: a refusal of the database;
    // the reason alone when no row is: ImportSheet::failureText).
    QString message() const;
};


// Appends rows 2 .. last of `book` to `table` through a record set, in one
// transaction: each row checked as the record set takes it, then all of
// them written many to a statement (RecordSet::writeDeferredInserts); a
// row blank under every header the table takes (ImportSheet::filledRows) is
// no row, the headers it takes nothing from are named on success
// (ImportSheet::leftOutHeaders), and rows keep their sheet numbers in every
// message. Each column of the table whose name equals a header (ASCII letter
// case ignored, headers trimmed, the first occurrence) takes that column's
// cell as text, untrimmed; the record set converts it by the column's kind, a
// date column taking the forms importedValue reads. The table's
// auto-numbered key and hidden key are never written; every other column is,
// [编号] included where it is no key.
// A table with [所属部门] stores each row under the department its trimmed
// cell names, completed by departmentUnderRoot; a row with no such cell
// under its employee's department in the archive (by [员工编号], or the
// leavers' [编号]), else under the root. Those departments must lie within
// the operator's `scope` (a DepPath), else nothing is imported and the
// first row outside is named with the count of such rows
// (ImportSheet::rowsOutsideScope); a department a cell names must exist
// (ImportSheet::unknownDepartment). A table of records of a month
// (ImportSheet::filedUnderEmployees: [考勤信息], the wage entries, [奖惩管理],
// [考核管理], [保险管理]) files each row under the department the archive
// holds for its employee instead, and stores his number trimmed: a row
// without a number, with a number the archive does not hold, about an
// employee outside the scope, or whose cell names another department than
// his is refused (ImportSheet::fileUnderEmployees). The transfers
// ([员工调动]), whose rows keep the department their cell names, are about
// employees of the archive too: a row without a number or with one the
// archive does not hold is refused there alike, and the number is stored
// trimmed (ImportSheet::aboutArchivedEmployees). The tables of leavers and
// candidates keep any number. A table without [所属部门] takes any row.
// A column the table requires (requiredColumns: [物品编号] ...) left empty
// fails its row before it is written ("【物品编号】不能为空！", at that column's
// cell, or the row alone when the workbook has no such column). A row the
// database itself refuses (a second row of a unique number) fails as the
// row; a failure of the database that is not the row's (the connection
// lost, the server gone, the file held) fails the import at no row
// (failedRow 0): ImportSheet::writeFailure, with the database's text as a
// readable detail. The first row that fails ends the
// import and nothing of the workbook stays. `progress` is told each filled
// workbook row before it is written. Throws DbError only when the import
// cannot start or finish (opening the table, the root, commit).
ImportResult importRows(Db &db, const QString &table, const QString &scope, const WorkbookReader &book,
                        const std::function<void(int row)> &progress = {});
