#include "importrows.h"

#include "frame/deppath.h"

#include "frame/daoru/importsheet.h"
#include "frame/deptree.h"
#include "frame/rowidentity.h"
#include "platform/db/db.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/db/schema.h"
#include "platform/db/sqlliteral.h"
#include "platform/workbook/workbookreader.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

const QString kDepartment = u"所属部门"_s;

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The auto-numbered columns of the table in the schema.
QStringList autoKeys(const QString &table)
{
    QStringList out;
    if (const TableDef *def = shippedSchema().table(table)) {
        for (const ColumnDef &column : def->columns) {
            if (column.kind == QLatin1String("autokey"))
                out.append(column.name);
        }
    }
    return out;
}

// A row key the lists never show: [sid], or [id] beside an [编号] that holds
// the employee number ([员工离职]).
bool isHiddenKey(const QString &table, const QString &column)
{
    if (!autoKeys(table).contains(column, Qt::CaseInsensitive))
        return false;
    if (sameName(column, u"sid"_s))
        return true;
    const TableDef *def = shippedSchema().table(table);
    return sameName(column, u"id"_s) && def && def->column(u"编号"_s);
}

// The table with no rows: its columns, ready for appending.
void openEmpty(RecordSet &rs, const QString &table)
{
    rs.setTable(table);
    rs.open(u"select * from [%1] where 1=0"_s.arg(table));
}

struct Mapping {
    QString field;
    int column; // 1-based workbook column
    int at = -1; // the field's position in the record set
    bool date = false; // a date column: its cells are read as importedValue reads them
    bool number = false; // the employee's number of a table about archived employees: trimmed
};

// The column holding a row's employee number: [员工编号], else an [编号]
// that is no auto-number (the leavers' tables keep the archive's number
// there); empty for a table of no employee.
QString employeeNumberField(const QString &table)
{
    const TableDef *def = shippedSchema().table(table);
    if (!def)
        return {};
    if (def->column(u"员工编号"_s))
        return u"员工编号"_s;
    if (def->column(u"编号"_s) && !autoKeys(table).contains(u"编号"_s, Qt::CaseInsensitive))
        return u"编号"_s;
    return {};
}

// The department each filled row is stored under: the path its department
// cell names, completed under the root; for an empty cell, or a workbook
// without the column, the department of the row's employee in the archive
// (`archive`), else the root.
QList<ImportSheet::RowDepartment> rowDepartments(const WorkbookReader &book, const QList<int> &rows,
                                                 const QString &root, int departmentColumn, int numberColumn,
                                                 const QHash<QString, QString> &archive)
{
    QList<ImportSheet::RowDepartment> out;
    out.reserve(rows.size());
    for (int r : rows) {
        const QString typed = departmentColumn == 0 ? QString() : book.cell(r, departmentColumn);
        const QString cell = typed.trimmed();
        if (!cell.isEmpty()) {
            out.append({r, departmentColumn, departmentUnderRoot(root, cell), typed});
            continue;
        }
        const QString path = numberColumn == 0 ? QString() : archive.value(book.cell(r, numberColumn).trimmed());
        out.append({r, 0, path.isEmpty() ? root : path});
    }
    return out;
}

ImportResult refusedImport(const ImportSheet::Refusal &refusal)
{
    ImportResult result;
    result.ok = false;
    result.failedRow = refusal.row;
    result.failedColumn = refusal.column;
    result.reason = refusal.message;
    return result;
}

} // namespace

QStringList importColumns(Db &db, const QString &table)
{
    RecordSet rs(db);
    openEmpty(rs, table);
    QStringList out;
    for (const QString &field : rs.fieldNames()) {
        if (!isHiddenKey(table, field))
            out.append(field.trimmed());
    }
    return out;
}

QList<int> headerColumns(const QStringList &fields, const QStringList &headers)
{
    QList<int> out;
    out.reserve(fields.size());
    for (const QString &field : fields) {
        const QString name = field.trimmed();
        int found = 0;
        for (int h = 0; h < headers.size() && found == 0; ++h) {
            if (sameName(headers.at(h).trimmed(), name))
                found = h + 1;
        }
        out.append(found);
    }
    return out;
}

QString ImportResult::message() const
{
    if (ok)
        return u"导入全部数据成功！"_s + ImportSheet::leftOutNote(leftOut);
    return ImportSheet::failureText({failedRow, failedColumn, reason});
}

ImportResult importRows(Db &db, const QString &table, const QString &scope, const WorkbookReader &book,
                        const std::function<void(int row)> &progress)
{
    const QStringList keys = autoKeys(table);
    Transaction transaction(db);
    RecordSet rs(db);
    openEmpty(rs, table);
    // Rows are only appended and nothing reads them again: no key is read
    // back and no row is read back from its INSERT (the read-back is
    // deferred and never asked for). Each row is checked as it is posted and
    // kept; the rows are written together at the end, many to a statement
    // (RecordSet::writeDeferredInserts), instead of a statement each.
    rs.setKeyFields({});
    rs.setAutoKey(QString());
    rs.deferReadBack(true);
    rs.deferInserts(true);
    const bool hasDepartment = rs.hasField(kDepartment);
    const int departmentAt = rs.fieldIndex(kDepartment);
    const QString root = hasDepartment ? readRootDep(db) : QString();

    QList<Mapping> mappings;
    int departmentColumn = 0;
    int numberColumn = 0;
    const QString numberField = employeeNumberField(table);
    const bool aboutEmployee = !numberField.isEmpty() && ImportSheet::aboutArchivedEmployees(table);
    const QList<int> columns = headerColumns(rs.fieldNames(), book.header());
    for (int f = 0; f < columns.size(); ++f) {
        const QString &field = rs.fieldNames().at(f);
        if (columns.at(f) != 0 && !numberField.isEmpty() && sameName(field, numberField))
            numberColumn = columns.at(f);
        if (columns.at(f) == 0 || keys.contains(field, Qt::CaseInsensitive))
            continue;
        mappings.append({field, columns.at(f), f, rs.fieldKind(field) == QLatin1String("date"),
                         aboutEmployee && sameName(field, numberField)});
        if (sameName(field, kDepartment))
            departmentColumn = columns.at(f);
    }

    // Blank rows are no rows. A table of departments takes only rows within
    // the operator's scope, each under a department that exists; else
    // nothing is imported and the operator is told the first row to blame.
    QList<int> taken;
    for (const Mapping &m : std::as_const(mappings))
        taken.append(m.column);
    const QList<int> rows = ImportSheet::filledRows(book, taken);
    QList<ImportSheet::RowDepartment> departments;
    // A record of a month is about an employee of the archive, filed under
    // his department there, and stores the number the archive knows him by.
    const bool byEmployee = hasDepartment && ImportSheet::filedUnderEmployees(table);
    if (byEmployee) {
        const ImportSheet::EmployeeColumns employees{.number = numberColumn,
                                                     .numberTitle = numberField,
                                                     .department = departmentColumn,
                                                     .departmentTitle = kDepartment};
        if (const auto refused = ImportSheet::fileUnderEmployees(db, book, rows, employees, root, scope, &departments))
            return refusedImport(*refused);
    } else if (hasDepartment) {
        // A table about employees of the archive whose rows keep the
        // department of their day (the transfers) still takes only rows
        // about employees the archive holds.
        QHash<QString, QString> archive;
        if (aboutEmployee) {
            if (const auto unknown = ImportSheet::archivedEmployees(db, book, rows, numberColumn, numberField, &archive))
                return refusedImport(*unknown);
        } else {
            archive = ImportSheet::archiveDepartments(db, ImportSheet::rowNumbers(book, rows, numberColumn));
        }
        departments = rowDepartments(book, rows, root, departmentColumn, numberColumn, archive);
        if (const auto unknown = ImportSheet::unknownDepartment(db, departments, kDepartment))
            return refusedImport(*unknown);
        if (const auto outside = ImportSheet::rowsOutsideScope(departments, scope))
            return refusedImport(*outside);
        if (const auto outside =
                ImportSheet::rowsOutsideScope(ImportSheet::employeeDepartments(book, rows, numberColumn, archive), scope))
            return refusedImport(*outside);
    }

    // A column every row must fill, with its workbook column (0: none).
    QList<Mapping> required;
    for (const QString &column : requiredColumns(table)) {
        int at = 0;
        for (const Mapping &m : std::as_const(mappings)) {
            if (sameName(m.field, column))
                at = m.column;
        }
        required.append({column, at, rs.fieldIndex(column)});
    }

    ImportResult result;
    // Key columns the table numbers itself count as taken: their cells are
    // the workbook's own numbering, not left out.
    QList<int> named = taken;
    for (int f = 0; f < columns.size(); ++f)
        if (columns.at(f) != 0)
            named.append(columns.at(f));
    result.leftOut = ImportSheet::leftOutHeaders(book, named);
    // Fills the pending row of workbook row r; with `checkEach` the row is
    // checked after every column, so a refusal stops at the column it names.
    // A cell of another column than a date is stored as its text.
    int lastColumn = 0;
    const auto fill = [&](qsizetype i, bool checkEach) {
        const int r = rows.at(i);
        for (const Mapping &m : std::as_const(mappings)) {
            lastColumn = m.column;
            QString text = book.cell(r, m.column);
            if (m.column == departmentColumn)
                text = departments.at(i).path;
            else if (m.number)
                text = text.trimmed();
            else if (m.date)
                text = importedValue(rs, m.field, text, book.date1904());
            rs.setValueAt(m.at, text);
            if (checkEach)
                rs.checkPendingRow();
        }
        if (hasDepartment && departmentColumn == 0) {
            rs.setValueAt(departmentAt, departments.at(i).path);
            if (checkEach)
                rs.checkPendingRow();
        }
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int r = rows.at(i);
        if (progress)
            progress(r);
        try {
            rs.append();
            fill(i, false);
            for (const Mapping &m : std::as_const(required)) {
                if (m.at < 0 || rs.valueAt(rs.recNo() - 1, m.at).toString().trimmed().isEmpty()) {
                    lastColumn = m.column;
                    throw DbError(QString(), u"【%1】不能为空！"_s.arg(m.field));
                }
            }
            try {
                rs.post();
            } catch (const DbError &) {
                // The row stays pending. A value its column refuses is
                // found by filling the row again, checking column by column.
                bool refusedValue = false;
                try {
                    rs.checkPendingRow();
                } catch (const DbError &) {
                    refusedValue = true;
                }
                if (!refusedValue)
                    throw;
                rs.cancel();
                rs.append();
                fill(i, true);
                throw;
            }
            ++result.rows;
        } catch (const EngineError &e) {
            // A refusal of the database itself names the row, not a cell; a
            // failure that is not the row's names no row.
            return refusedImport(ImportSheet::writeFailure(e, r, rs)); // the transaction rolls back
        } catch (const DbError &e) {
            result.ok = false;
            result.rows = 0;
            result.failedRow = r;
            result.failedColumn = lastColumn;
            result.reason = e.message();
            return result; // the transaction rolls back
        }
    }
    try {
        rs.writeDeferredInserts();
    } catch (const EngineError &e) {
        // The row the engine refused is made current: the rows were
        // appended in the order of `rows`, one each.
        const int at = rs.recNo() - 1;
        return refusedImport(ImportSheet::writeFailure(e, at >= 0 && at < rows.size() ? rows.at(at) : 0, rs));
    }
    transaction.commit();
    return result;
}
