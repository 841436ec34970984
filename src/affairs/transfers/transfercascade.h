#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Db;

// What a transfer changes for one employee: each part is set when its box
// (新部门, 新职务, 新工资) is ticked, with the text the box holds.
struct TransferChange {
    std::optional<QString> department;
    std::optional<QString> post;
    std::optional<QString> basePay; // as typed; read as a number by upDep
};

namespace Transfers {

// The base pay as typed, read as a number: blanks around it are allowed;
// empty text, "12abc", "inf" and "nan" are no number.
std::optional<double> basePayNumber(const QString &typed);

// The transfer cascade of one employee, with bound values:
//  - department: [人事档案].[所属部门], then [所属部门] of the employee's rows
//    in every TransferDepartmentTables table, in that order;
//  - post: [人事档案].[职务], then [职务] in every JobLinkedTables table;
//  - base pay: [人事档案].[基本工资] only.
// The archive row takes its ticked columns in one statement, and each linked
// table its department and position in one, so a transfer costs a statement
// per table whatever is ticked. Runs inside the caller's transaction; a
// failing statement throws DbError, and so does a base pay that is no number
// ("【新工资】必须输入数字！"), before anything is written.
void upDep(Db &db, const QString &employee, const TransferChange &change);

// The transfer cascade of many employees sharing one change (an employee
// given twice counts once): the same rows and values as upDep of each in
// turn, written a slice of up to a thousand employees at a time with one
// statement per table, in upDep's order of tables. The employees' archive
// rows are held first, in the number order. A base pay that is no number
// throws before anything is written.
void upDep(Db &db, const QStringList &employees, const TransferChange &change);

} // namespace Transfers
