#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "frame/records/monthtable.h"

class Db;
class WorkbookReader;

// Appending the rows of a workbook to the employee archive [人事档案], the
// monthly attendance sheet [考勤管理] or the monthly salary sheet [工资管理].
// The workbook's headers are matched to the display names of the columns
// (the titles an operator sees), the workbook must have a department column,
// and each row's department is completed as the row is written. The import
// is all or nothing: the first row that cannot be written ends it, and
// nothing of the workbook stays in the table.
namespace DaoRu {

enum class Kind { Archive, Attendance, Salary };

// What a caller imports into: the archive, or the attendance sheet on its
// open month, or the salary sheet on its open set and month ('yyyy-mm').
struct Target {
    Kind kind = Kind::Archive;
    QString month;
    QString set;

    static Target archive() { return {}; }
    static Target attendance(const QString &month) { return {Kind::Attendance, month, {}}; }
    static Target salary(const QString &month, const QString &set) { return {Kind::Salary, month, set}; }

    // 人事档案, 考勤管理 or 工资管理.
    QString table() const;
    // The months of a monthly sheet (of the set); none for the archive.
    std::optional<MonthTable> months() const;
    // The sheet's message for a locked month.
    QString lockedMessage() const;
};

// One importable column: the name a workbook header must carry, and the
// column of the table it lands in.
struct Column {
    QString title;
    QString name;
};

// The importable columns of the target, in order: for the archive every row
// of [人事档案界面] by [编号] (hidden columns too); for the attendance sheet
// its fixed columns around the attendance items by [序号] (考勤<序号>); for
// the salary sheet its fixed columns around the open set's items
// (工资<序号>). Inside a transaction the rows of the titles and items are
// held until it ends (Db::queryLocked). Throws DbError.
QList<Column> columns(Db &db, const Target &target);

// The header the workbook's department column must carry: the archive's
// title of [所属部门], else "所属部门".
QString departmentHeader(Db &db, const Target &target);

// What an import did.
struct Outcome {
    enum class Status { Done, NoDepartmentColumn, MonthLocked, RowFailed };
    Status status = Status::Done;
    int rows = 0;   // rows written (Done)
    int row = 0;    // the failing workbook row (RowFailed); 0: the import as a whole
    int column = 0; // the workbook column to blame in that row; 0: the row as a whole
    QString message;
    // The workbook's headers that name no column of the target (Done).
    QStringList leftOut;

    bool ok() const { return status == Status::Done; }
    // The message the import window shows.
    QString text() const;
};

// Appends the rows 2 .. last of `book` to the target in one transaction,
// leaving out rows blank under every imported header (ImportSheet::
// filledRows) and naming, on success, the headers it took nothing from
// (ImportSheet::leftOutHeaders); rows keep their
// sheet numbers in every message. A locked month takes nothing (MonthLocked,
// with the sheet's lock message). An archive row is stored under the
// department its cell names, completed under the root: one outside the
// operator's `scope` (a DepPath) takes nothing (RowFailed at the first,
// counting them all), nor does a cell naming no department (RowFailed at
// that cell). A monthly sheet's row is about an employee of the archive and
// is stored under the department the archive holds for him, read inside the
// import's transaction (ImportSheet::fileUnderEmployees): a row without an
// employee number, with a number the archive does not hold, about an
// employee outside the scope or whose department cell names another
// department than his takes nothing (RowFailed); an empty department cell
// takes his department. A monthly sheet's row of an employee
// its month holds already, from before or from an earlier row of the
// workbook, fails at its employee number's cell.
// A row that leaves a column the table requires empty (the archive's 编号)
// fails before it is written, naming the column by its title
// ("【编号】不能为空！", at its cell, or the row alone when the workbook has
// no such column). A row the database itself refuses (a number the archive
// holds already) fails as the row; a failure of the database that is not the
// row's (the connection lost, the server gone, the file held) fails the
// import at no row (row 0): ImportSheet::writeFailure, with the database's
// text as a readable detail.
// A date column takes the forms importedValue reads; another text fails
// its row at its cell. A refused value names its column by the title the
// workbook gives it (an attendance item by its name, never 考勤<序号>).
// The headers are matched to the columns (columns()) inside the import's
// transaction, the items held until it ends: a header names the item as it
// stands when the rows are written, whatever the import window listed.
// `progress` is called with each workbook row before it is written.
// Throws DbError for a failure outside the rows (reading the column lists or
// the month's lock, committing).
Outcome importRows(Db &db, const Target &target, const QString &scope, const WorkbookReader &book,
                   const std::function<void(int)> &progress = {});

} // namespace DaoRu
