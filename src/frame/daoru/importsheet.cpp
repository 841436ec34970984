/*
 * Checks a workbook's filled rows before an import writes them, and words the refusal when one may
 * not go in. Rows and columns carry the workbook's own numbers, counted from 1 with the headers in
 * row 1; column 0 stands for a column the workbook lacks or a value no cell gave. Employee numbers
 * are looked up in the archive in one statement, and the departments that come back are measured
 * against the operator's scope. The checks return the first Refusal or nullopt, while database
 * failures pass through as exceptions. The share locks belong to the caller's transaction, so
 * checking and writing must happen in the same one.
 */
#include "importsheet.h"

#include "frame/deppath.h"
#include "frame/deptree.h"
#include "frame/employeetables.h"
#include "frame/rowidentity.h"
#include "frame/scope.h"
#include "platform/db/db.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/storabletext.h"
#include "platform/workbook/workbookreader.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace ImportSheet {

QString failureText(const Refusal &refusal)
{
    // Row 0 marks a failure of the import as a whole, whose message is already a full sentence and
    // needs no frame around it.
    if (refusal.row == 0)
        return refusal.message;
    const QString cell = refusal.column == 0 ? QString() : QString::number(refusal.column) + u"列"_s;
    return u"导入全部数据不成功！错误原因为：【第"_s + QString::number(refusal.row) + u"行"_s + cell + u"："_s
        + refusal.message + u"】"_s;
}

Refusal writeFailure(const EngineError &failure, int row, const RecordSet &written)
{
    const bool rows = failure.cause() == EngineError::Cause::Refused;
    // The row's wording is passed as a function, so the identity need not be read from the record
    // set when the failure is not the row's.
    const QString message = toldAtRow(
                                failure,
                                [&] {
                                    const QString identity = rowIdentity(written);
                                    return u"保存这一行"_s
                                        + (identity.isEmpty() ? QString() : u"（"_s + identity + u"）"_s)
                                        + u"时出错，没有导入任何数据。"_s;
                                },
                                u"导入全部数据不成功！没有导入任何数据。"_s)
                                .message();
    return {rows ? row : 0, 0, message};
}

QList<int> filledRows(const WorkbookReader &book, const QList<int> &columns)
{
    QList<int> out;
    // Row 1 holds the headers, so data starts at row 2.
    for (int r = 2; r <= book.rowCount(); ++r) {
        for (const int c : columns) {
            // A column of 0 stands for an item the workbook does not have; callers may pass it
            // along and it is skipped here.
            if (c > 0 && !book.cell(r, c).trimmed().isEmpty()) {
                out.append(r);
                // One filled cell is enough. Going on would append the same row again for its next
                // filled cell.
                break;
            }
        }
    }
    return out;
}

QStringList leftOutHeaders(const WorkbookReader &book, const QList<int> &taken)
{
    QStringList out;
    for (int c = 1; c <= book.columnCount(); ++c) {
        const QString title = book.cell(1, c).trimmed();
        if (!title.isEmpty() && !taken.contains(c))
            out.append(u"第%1列【%2】"_s.arg(c).arg(title));
    }
    return out;
}

QString leftOutNote(const QStringList &headers)
{
    if (headers.isEmpty())
        return {};
    return u"以下列没有导入（不是可导入的项目或与前面的列同名）：%1"_s.arg(headers.join(u"、"_s));
}

std::optional<Refusal> rowsOutsideScope(const QList<RowDepartment> &rows, const QString &scope)
{
    std::optional<Refusal> first;
    int outside = 0;
    for (const RowDepartment &d : rows) {
        if (scopeCovers(scope, d.path))
            continue;
        // Only the first row outside is kept, with its path parked in the message until the count
        // is complete. If rows 6 and 9 of 4, 6 and 9 lie outside, the refusal names row 6 and
        // counts 2.
        if (outside++ == 0)
            first = Refusal{d.row, d.column, d.path};
    }
    if (first) {
        first->message = u"所属部门【%1】不在您的管理范围内，共有%2行不在您的管理范围内，没有导入任何数据"_s
                             .arg(quotedValue(first->message), QString::number(outside));
    }
    return first;
}

QStringList rowNumbers(const WorkbookReader &book, const QList<int> &rows, int numberColumn)
{
    QStringList numbers;
    if (numberColumn == 0)
        return numbers;
    for (int r : rows) {
        if (const QString number = book.cell(r, numberColumn).trimmed(); !number.isEmpty())
            numbers << number;
    }
    // Several rows may name the same employee; the archive is asked about each number once.
    numbers.removeDuplicates();
    return numbers;
}

QHash<QString, QString> archiveDepartments(Db &db, const QStringList &numbers)
{
    QHash<QString, QString> out;
    if (numbers.isEmpty())
        return out;
    // The numbers as one bound JSON array, each looked up by the archive's
    // index: one statement however many rows the sheet has (an IN list of
    // thousands of placeholders costs the local engine more than the lookups).
    const QString list = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(numbers)).toJson(QJsonDocument::Compact));
    const Rows rows = db.queryLocked(u"select a.[编号],a.[所属部门] from %1 cross join [人事档案] a where a.[编号]=j.value"_s
                                         .arg(db.dialect().jsonTexts(u"j"_s)),
                                     {list}, u"read the employees' departments"_s, Db::RowLock::Share);
    // A number the archive lacks gets no key, while an employee with a null department gets a key
    // with an empty value. unknownEmployee relies on that difference.
    for (const QVariantList &r : rows.data)
        out.insert(r.at(0).toString(), r.at(1).toString());
    return out;
}

QList<RowDepartment> employeeDepartments(const WorkbookReader &book, const QList<int> &rows, int numberColumn,
                                         const QHash<QString, QString> &archive)
{
    QList<RowDepartment> out;
    if (numberColumn == 0)
        return out;
    for (int r : rows) {
        // Unknown employees and those without a department are both left out, so the result can be
        // shorter than `rows` and must not be matched to it by index.
        if (const QString path = archive.value(book.cell(r, numberColumn).trimmed()); !path.isEmpty())
            out.append({r, numberColumn, path});
    }
    return out;
}

std::optional<Refusal> unknownEmployee(const WorkbookReader &book, const QList<int> &rows, int numberColumn,
                                       const QHash<QString, QString> &archive)
{
    if (numberColumn == 0)
        return std::nullopt;
    for (int r : rows) {
        const QString number = book.cell(r, numberColumn).trimmed();
        // Tests for the key and not for an empty department, so an archived employee without a
        // department still counts as known. A blank number passes here; archivedEmployees refuses
        // blanks before it calls this.
        if (!number.isEmpty() && !archive.contains(number))
            return Refusal{r, numberColumn, u"员工编号【%1】不在人事档案中，没有导入任何数据"_s.arg(quotedValue(number))};
    }
    return std::nullopt;
}

std::optional<Refusal> unknownDepartment(Db &db, const QList<RowDepartment> &rows, const QString &title)
{
    // Remembers the answer for each path, because holdDepartment locks rows and reads the whole
    // department table on every call. A thousand rows in three departments cost three calls.
    QHash<QString, bool> known;
    for (const RowDepartment &d : rows) {
        if (d.column == 0 || d.path.isEmpty())
            continue;
        auto at = known.constFind(d.path);
        if (at == known.cend())
            at = known.insert(d.path, holdDepartment(db, d.path));
        if (!*at) {
            return Refusal{d.row, d.column,
                           u"【%1】“%2”不是部门设置中的部门，没有导入任何数据"_s.arg(title, quotedValue(d.cell))};
        }
    }
    return std::nullopt;
}

bool aboutArchivedEmployees(const QString &table)
{
    return EmployeeLinkedTables.contains(table);
}

std::optional<Refusal> archivedEmployees(Db &db, const WorkbookReader &book, const QList<int> &rows, int numberColumn,
                                         const QString &numberTitle, QHash<QString, QString> *archive)
{
    // Emptied first, so that a refusal leaves no entries from an earlier call behind.
    archive->clear();
    // A row about nobody is no record of anybody.
    for (int r : rows) {
        // Blank numbers are refused before the database is asked. Without a number column the
        // first filled row is refused at column 0, that is, as a whole row.
        if (numberColumn == 0 || book.cell(r, numberColumn).trimmed().isEmpty())
            return Refusal{r, numberColumn, u"【%1】不能为空！"_s.arg(numberTitle)};
    }
    *archive = archiveDepartments(db, rowNumbers(book, rows, numberColumn));
    return unknownEmployee(book, rows, numberColumn, *archive);
}

bool filedUnderEmployees(const QString &table)
{
    return TransferDepartmentTables.contains(table);
}

std::optional<Refusal> fileUnderEmployees(Db &db, const WorkbookReader &book, const QList<int> &rows,
                                          const EmployeeColumns &columns, const QString &root, const QString &scope,
                                          QList<RowDepartment> *filed)
{
    filed->clear();
    const auto numberOf = [&](int r) {
        return columns.number == 0 ? QString() : book.cell(r, columns.number).trimmed();
    };
    QHash<QString, QString> archive;
    // Past this check each row has a number that the archive holds, so the lookups below always
    // find their key.
    if (auto unknown = archivedEmployees(db, book, rows, columns.number, columns.numberTitle, &archive))
        return unknown;
    // Every row under its employee's department, blamed on the cell that
    // named it, on the number when the cell names another, else on the row.
    QList<RowDepartment> departments;
    departments.reserve(rows.size());
    std::optional<Refusal> another;
    for (int r : rows) {
        const QString number = numberOf(r);
        const QString path = archive.value(number);
        const QString cell = columns.department == 0 ? QString() : book.cell(r, columns.department).trimmed();
        if (cell.isEmpty()) {
            // Column 0 records that no cell named this department, which also makes
            // unknownDepartment pass over the row.
            departments.append({r, 0, path});
            continue;
        }
        // The cell is completed before the comparison: under the root 总公司, “生产部\一组” becomes
        // “总公司\生产部\一组” and then equals the archive's path.
        const QString named = departmentUnderRoot(root, cell);
        if (named == path) {
            departments.append({r, columns.department, path});
            continue;
        }
        departments.append({r, columns.number, path});
        // The first mismatch is kept and the loop runs on, since rowsOutsideScope needs all the
        // rows to give the right count.
        if (!another) {
            another = Refusal{r, columns.department,
                              u"【%1】“%2”不是员工【%3】在人事档案中的所属部门【%4】，没有导入任何数据"_s.arg(
                                  columns.departmentTitle, quotedValue(named), quotedValue(number), quotedValue(path))};
        }
    }
    // The scope first: an employee outside it is refused as such, whatever
    // his row's cell says.
    if (auto outside = rowsOutsideScope(departments, scope))
        return outside;
    // `filed` is filled only after this last check, so a refused import leaves it empty.
    if (another)
        return another;
    *filed = std::move(departments);
    return std::nullopt;
}

} // namespace ImportSheet
