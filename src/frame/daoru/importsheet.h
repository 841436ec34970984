#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Db;
class EngineError;
class RecordSet;
class WorkbookReader;

// What every workbook import reads alike, whatever table it fills: the rows
// of the sheet that hold something, and the departments those rows are
// stored under, which must lie within the operator's scope and name
// departments that exist. Each import shows a refusal in its own message
// ("导入全部数据不成功！错误原因为：【第r行c列：…】"), and writes nothing.
namespace ImportSheet {

// The rows below the header that hold something under one of `columns`
// (the workbook columns the import takes), in sheet order, by their own row
// numbers. A row blank under them is no row: neither written nor counted,
// whether it lies between filled rows, is one of the rows a far formatted
// cell stretches the used range over, or holds only a value under no
// imported header.
QList<int> filledRows(const WorkbookReader &book, const QList<int> &columns);

// The header row's columns the import takes nothing from (not among
// `taken`, 1-based workbook columns) that have a title: "第5列【简历】".
QStringList leftOutHeaders(const WorkbookReader &book, const QList<int> &taken);
// What a successful import adds about them: "以下列没有导入（不是可导入的
// 项目或与前面的列同名）：第5列【简历】、第7列【姓名】"; empty when it took every
// titled column.
QString leftOutNote(const QStringList &headers);

// The department path a workbook row is stored under. `column` is the
// workbook column whose cell named it; 0 when the row took it elsewhere
// (the employee's archive row, the root department for an empty cell of an
// import without a department column). `cell` is that cell's text as
// typed, which a refusal quotes.
struct RowDepartment {
    int row = 0;
    int column = 0;
    QString path;
    QString cell = {};
};

// Why an import writes nothing: the workbook row and column (0: the row as
// a whole) to blame, and the reason.
struct Refusal {
    int row = 0;
    int column = 0;
    QString message;
};

// What an import that writes nothing shows for `refusal`:
// "导入全部数据不成功！错误原因为：【第r行c列：…】" ("【第r行：…】" with no column
// to blame); its message alone for a refusal at no row.
QString failureText(const Refusal &refusal);

// What an import tells of a failure of the database as it writes workbook
// row `row` (`written` on it), with the engine's text as a detail
// (toldAtRow): the database's refusal of the row is the row's, at `row`,
// named by its number: "保存这一行（员工编号：E1）时出错，没有导入任何数据。";
// a failure that is not the row's (the connection lost, the server gone,
// the local file held by another program) is the whole import's, at no row:
// "导入全部数据不成功！没有导入任何数据。".
Refusal writeFailure(const EngineError &failure, int row, const RecordSet &written);

// The first row whose department lies outside `scope` (scopeCovers: "无"
// and an empty scope cover nothing),
// counting every such row: "所属部门【总公司\销售部】不在您的管理范围内，
// 共有2行不在您的管理范围内，没有导入任何数据". nullopt when all lie inside.
std::optional<Refusal> rowsOutsideScope(const QList<RowDepartment> &rows, const QString &scope);

// The employee numbers the filled `rows` name in workbook column
// `numberColumn` (trimmed, each once); none for column 0.
QStringList rowNumbers(const WorkbookReader &book, const QList<int> &rows, int numberColumn);

// Inside the import's transaction: the archive's department of each of
// `numbers` the archive holds, held for share until it ends. Throws DbError.
QHash<QString, QString> archiveDepartments(Db &db, const QStringList &numbers);

// The archive's department of each row whose employee the archive holds
// (`archive`, by the number in `numberColumn`), blamed on the row's number
// cell: a row about an employee outside the scope lies outside it whatever
// department its own cell names.
QList<RowDepartment> employeeDepartments(const WorkbookReader &book, const QList<int> &rows, int numberColumn,
                                         const QHash<QString, QString> &archive);

// The first row whose number (in `numberColumn`, not empty) the archive does
// not hold (`archive`): "员工编号【X】不在人事档案中，没有导入任何数据", blamed on
// the number cell. nullopt when the archive holds every one.
std::optional<Refusal> unknownEmployee(const WorkbookReader &book, const QList<int> &rows, int numberColumn,
                                       const QHash<QString, QString> &archive);

// Inside the import's transaction: the first row whose cell names a
// department [部门设置] does not hold (holdDepartment, so the departments
// named stay until the import commits): "【<title>】“不存在部”不是部门设置中
// 的部门，没有导入任何数据", `title` being the header of the workbook's
// department column and the cell quoted as typed, not as completed. Departments that came from no cell are not examined.
// Throws DbError.
std::optional<Refusal> unknownDepartment(Db &db, const QList<RowDepartment> &rows, const QString &title);

// Whether the rows of `table` are about an employee of the archive
// (EmployeeLinkedTables: the tables filedUnderEmployees, and the transfers,
// whose rows keep the department of their day). Every import into such a
// table takes only rows about employees the archive holds
// (archivedEmployees). Tables of candidates, leavers or re-hired employees
// are not among them: their rows are about someone the archive may not hold.
bool aboutArchivedEmployees(const QString &table);

// Inside the import's transaction, for a table aboutArchivedEmployees: the
// archive's department of each employee the filled `rows` name (in
// `numberColumn`, trimmed), held for share until the import ends
// (archiveDepartments), into `*archive`. Nothing is taken, and the first row
// to blame is named, when a row names no employee ("【<numberTitle>】不能为
// 空！" at its number cell, or the row when the workbook has no number
// column) or a number the archive does not hold (unknownEmployee). Throws
// DbError.
std::optional<Refusal> archivedEmployees(Db &db, const WorkbookReader &book, const QList<int> &rows, int numberColumn,
                                         const QString &numberTitle, QHash<QString, QString> *archive);

// Whether the rows of `table` are about an employee of the archive and carry
// his department as the archive holds it now (TransferDepartmentTables: the
// monthly attendance and salary sheets, the daily attendance records, the
// wage entries, contracts, insurance, training, rewards, certificates, the
// personal history pages ...). Such a row is filed under the department the
// archive holds for its employee (fileUnderEmployees), never under one its
// own cell names.
bool filedUnderEmployees(const QString &table);

// The workbook columns (1-based, 0: the workbook has none) of a row's
// employee number and department, and the titles the refusals name them by.
struct EmployeeColumns {
    int number = 0;
    QString numberTitle;
    int department = 0;
    QString departmentTitle;
};

// Inside the import's transaction: the department each of `rows` is filed
// under (`filed`, in the order of `rows`): the department the archive holds
// for the row's employee, read and held for share until the import ends
// (archiveDepartments). An empty department cell, or a workbook without the
// column, takes it; its column is then 0. Nothing is filed, and the first row
// to blame is named, when
// - a row names no employee, or one the archive does not hold
//   (archivedEmployees);
// - employees outside `scope` as the archive holds them, whatever the
//   department cells say (rowsOutsideScope: at the department cell when it
//   names the employee's department, at the number cell when it names
//   another, else the row);
// - a department cell that names another department than the employee's:
//   "【所属部门】“总公司\生产部\一组”不是员工【IN2】在人事档案中的所属部门
//   【总公司\生产部\二组】，没有导入任何数据", at that cell; the cell is
//   completed under `root` as any department cell (departmentUnderRoot).
// Throws DbError.
std::optional<Refusal> fileUnderEmployees(Db &db, const WorkbookReader &book, const QList<int> &rows,
                                          const EmployeeColumns &columns, const QString &root, const QString &scope,
                                          QList<RowDepartment> *filed);

} // namespace ImportSheet
