#pragma once

#include "frame/records/monthtable.h"

#include <QString>

#include <optional>

class Db;

// The members of the salary sets ([工资帐套员工]): the employees who get a
// salary row in each of their set's months. A member is known within its set
// by number and name together.
namespace SalaryMembers {

// The picked employees of `operatorName` ([选择员工] in [sid] order) who are
// not yet members of `set` by number and name, added with their number, name
// and department, as one change. Returns the rows added. Throws DbError; then
// none is added.
int addPicked(Db &db, const QString &scope, const QString &set, const QString &operatorName);

// Inside a transaction: holds the archive rows of the set's members for
// share until it ends, so that a month copying them reads them as committed
// and a save or transfer of one of them waits for the copy.
void holdMembers(Db &db, const QString &set);

} // namespace SalaryMembers

// The salary months of a set: the rows of [工资管理] of the set that share a
// 'yyyy-mm' key, one per member.
namespace SalaryMonths {

// The months of `set`.
MonthTable table(const QString &set);

// Creates `month` of `set`: one row per member in 员工编号 order with every
// item column 工资1..工资60 0 and unlocked, then the identity and bank
// account copied from the archive (copyArchiveColumns), as one change.
// Nothing is written when the month has a row already: nullopt. Otherwise
// the rows written; 0 for a set without members, whose month then does not
// exist. Throws DbError; then nothing is written.
std::optional<int> create(Db &db, const QString &set, const QString &month);

// Copies 所属部门, 职务, 职称, 工种, 等级, 身份证号 and 银行账号 of every row of
// the set's month from the employee's [人事档案] row, found by 员工编号; a row
// without an archive row keeps its values. Writes only the rows whose
// columns differ from the archive's; returns how many it wrote.
int copyArchiveColumns(Db &db, const QString &set, const QString &month);

} // namespace SalaryMonths

// The password of a salary set.
namespace SalarySetPassword {

// The stored password of `set` when its 启用密码 is true; nullopt for a set
// without a password (or no such set). Throws DbError.
std::optional<QString> of(Db &db, const QString &set);

// Whether `typed` opens a set whose stored password is `stored`: the typed
// text is trimmed at both ends, the stored one is not, so a stored password
// with a blank at either end is never matched.
bool matches(const QString &stored, const QString &typed);

} // namespace SalarySetPassword
