/*
 * Checks a transfer as entered, derives the [员工调动] row and the archive changes from it, and writes
 * both for a list of employees. addTransfers reads the employees' archive rows under an update
 * lock, builds one row per employee from those values plus the shared columns, and then hands the
 * ticked changes to upDep, all in one transaction. The original department, post and pay in each
 * row come from that read, so it has to precede the cascade. checkTransfer is not called by
 * addTransfers; callers wanting its messages run it beforehand.
 */
#include "transfercheck.h"

#include "frame/archiveemployees.h"
#include "platform/db/db.h"
#include "platform/db/schema.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/textutil.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Transfers {

namespace {

// Bound values per statement of a batch: well within every engine's limit.
constexpr qsizetype kBoundValues = 12000;

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// The values of a transfer row as the server stores them in [员工调动]: a
// number in a money or decimal column rounded half away from zero to the
// column's scale (5000.12345 -> 5000.1235, 0.0000000001 -> 0), which the
// local file would otherwise keep as given. Every other value as it is.
QVariantList storedValues(const QStringList &fields, const QVariantList &values)
{
    const TableDef *table = shippedSchema().table(u"员工调动"_s);
    QVariantList out = values;
    for (qsizetype i = 0; i < fields.size() && i < out.size(); ++i) {
        // A column the schema does not know, like a missing table, gives a null pointer here and
        // its value passes through unchanged.
        const ColumnDef *c = table ? table->column(fields.at(i)) : nullptr;
        if (!c || (c->kind != QLatin1String("money") && c->kind != QLatin1String("decimal")))
            continue;
        // A value that cannot be read as a number stays as given instead of becoming 0.
        if (const std::optional<double> n = cellNumber(out.at(i)))
            out[i] = roundedToScale(*n, c->scale);
    }
    return out;
}

} // namespace

// The checks run in a fixed order and the first failure is returned, with the field it concerns,
// or an empty field when nothing is ticked. Text left in an unticked box is not examined.
std::optional<TransferRefusal> checkTransfer(const TransferInput &input)
{
    if (!input.departmentTicked && !input.postTicked && !input.payTicked)
        return TransferRefusal{u"请至少选择一项变动！"_s, QString()};
    if (input.departmentTicked && blank(input.department))
        return TransferRefusal{u"新部门必须填写！"_s, u"新部门"_s};
    if (input.postTicked && blank(input.post))
        return TransferRefusal{u"新职务必须填写！"_s, u"新职务"_s};
    if (input.payTicked) {
        if (blank(input.basePay))
            return TransferRefusal{u"新工资必须填写！"_s, u"新基本工资"_s};
        // Tested after the blank check because empty text is no number either and would otherwise
        // get this message.
        if (!basePayNumber(input.basePay))
            return TransferRefusal{u"【新工资】必须输入数字！"_s, u"新基本工资"_s};
    }
    if (blank(input.kind))
        return TransferRefusal{u"调动类型必须填写！"_s, u"调动类型"_s};
    return std::nullopt;
}

// An unticked part stays unset, which upDep takes as leaving that column alone; an empty string
// would be written as a value.
TransferChange changeOf(const TransferInput &input)
{
    TransferChange change;
    if (input.departmentTicked)
        change.department = input.department;
    if (input.postTicked)
        change.post = input.post;
    if (input.payTicked)
        change.basePay = input.basePay;
    return change;
}

QString rowDepartment(const TransferInput &input, const QString &originalDepartment)
{
    return input.departmentTicked ? input.department : originalDepartment;
}

// Fields and values are paired by position, so a column added to one list needs its value at the
// same place in the other.
TransferRowValues employeeColumns(const PickedEmployee &employee, const TransferInput &input)
{
    TransferRowValues row;
    row.fields = {u"员工编号"_s, u"员工姓名"_s, u"原部门"_s,
                  u"原职务"_s,   u"原基本工资"_s, u"所属部门"_s};
    row.values = {employee.number, employee.name, employee.department,
                  employee.post,   employee.basePay, rowDepartment(input, employee.department)};
    return row;
}

// Takes no lock, so the values may be outdated by the time of saving; addTransfers therefore reads
// the archive again.
std::optional<PickedEmployee> readEmployee(Db &db, const QString &number)
{
    const Rows rows = db.query(u"select [编号],[姓名],[所属部门],[职务],[基本工资] from [人事档案] where [编号]=?"_s,
                               {number}, u"read the employee to transfer"_s);
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList &r = rows.data.first();
    // The pay stays a QVariant while the other columns become text, so a NULL pay remains
    // distinguishable from 0.
    return PickedEmployee{r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString(), r.at(4)};
}

int addTransfers(Db &db, const QString &scope, const QStringList &employees, const TransferInput &input, const TransferRowValues &shared)
{
    // Also protects employees.first() below, which needs a non-empty list.
    if (employees.isEmpty())
        return 0;
    Transaction tx(db);
    // Each employee as the archive holds him now, held for this writer until
    // the commit: the cascade changes his archive row.
    const QStringList own = {u"员工姓名"_s, u"所属部门"_s, u"职务"_s, u"基本工资"_s};
    const ArchiveEmployees current =
        ArchiveEmployees::read(db, scope, employees, own, u"不能保存"_s, Db::RowLock::Update);
    // The indexes follow the order of `own`: name, department, post, pay.
    const auto employeeRow = [&](const QString &number) {
        return employeeColumns(PickedEmployee{number, current.value(number, own.at(0)).toString(),
                                              current.value(number, own.at(1)).toString(),
                                              current.value(number, own.at(2)).toString(), current.value(number, own.at(3))},
                               input);
    };
    // Used only for its column names, which are the same for each employee.
    const TransferRowValues first = employeeRow(employees.first());
    const QStringList fields = first.fields + shared.fields;
    const QVariantList sharedValues = storedValues(shared.fields, shared.values);
    // Rows per INSERT: within every engine's limit of bound values.
    const qsizetype slice = std::max<qsizetype>(1, kBoundValues / fields.size());
    const QString head = u"insert into [员工调动] (%1) values "_s.arg(sqlColumnList(fields));
    const QString row = QLatin1Char('(') + sqlPlaceholders(fields.size()) + QLatin1Char(')');
    // With 12 columns a slice is 12000 / 12 = 1000 rows, so 2500 employees take three statements
    // of 1000, 1000 and 500 rows.
    for (qsizetype from = 0; from < employees.size(); from += slice) {
        const qsizetype count = std::min(slice, employees.size() - from);
        QStringList rows;
        QVariantList binds;
        for (qsizetype i = from; i < from + count; ++i) {
            rows << row;
            const TransferRowValues columns = employeeRow(employees.at(i));
            // The values are appended flat, the employee's columns before the shared ones,
            // matching the order of `fields`.
            binds << storedValues(columns.fields, columns.values) << sharedValues;
        }
        db.exec(head + rows.join(QLatin1Char(',')), binds, u"write the transfers"_s);
    }
    const TransferChange change = changeOf(input);
    // A pay that is no number makes upDep throw after the rows are inserted; the commit is then
    // not reached and they are undone too.
    if (change.department || change.post || change.basePay)
        upDep(db, employees, change);
    tx.commit();
    return int(employees.size());
}

} // namespace Transfers
