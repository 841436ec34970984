#pragma once

#include <QString>
#include <QStringList>

// SQL conditions of the department scope. A row is in scope when its path
// equals the scope or continues it after a "\" (总公司\销售部 covers
// 总公司\销售部\一组, not 总公司\销售部二); the scope "无" (an operator without
// one) and an empty scope cover nothing. The scope is written as a quoted
// literal, so any department name is safe.

// "(<column>='S' or left(<column>,N)='S\')", N being the length of S plus one
// in characters; "(1=0)" for no scope.
QString scopeCondition(const QString &scope, const QString &column = QStringLiteral("[所属部门]"));

// "where " + scopeCondition(scope): the filter every scoped list starts from.
QString whereDep(const QString &scope);

class Db;

// Inside a transaction: holds the archive rows of the scope for share until
// it ends, so that a month copying them reads them as committed and a save
// or transfer of one of them waits for the copy (and then finds its rows).
void holdEmployeesInScope(Db &db, const QString &scope);

class RecordSet;
class SqlDialect;
struct OperatorState;

// The condition of a set-based write about employees: the archive holds no
// employee of the number `numberExpr` (an SQL expression of the statement)
// outside `scope`, as the statement reads the archive when it runs. A number
// the archive does not hold passes, as in requireEmployeesInScope. A write
// that adds rows holds the scope's employees first (holdEmployeesInScope).
// The archive row is looked up by the number for each row of the statement
// (SqlDialect::lookupPerRow), whatever the server's statistics.
QString notOutsideArchiveScope(const SqlDialect &dialect, const QString &scope, const QString &numberExpr);

// Whether the scope covers `path`, by the rule of scopeCondition: "无" and
// an empty scope cover nothing.
bool scopeCovers(const QString &scope, const QString &path);

// The operator's scope decided at the write. Inside the write's transaction:
// reads the archive rows of `numbers` as they are now, holds them for this
// writer until it ends (a transfer of one of them waits for the write), and refuses
// with RowRefused when any lies outside `scope`: "以下员工不在您的管理范围内，
// <refusal>：A001 叶外（总公司\销售部）". A number the archive does not hold
// passes: the caller decides about him. Every write about an employee calls
// this, directly or through a record set's check (guardEmployeeRows).
// An employee checked inside a transaction is not read again until it ends:
// his archive row stays held, and a cascade of the same save that moves him
// out of the scope (a transfer's) goes on writing about him.
void requireEmployeesInScope(Db &db, const QString &scope, const QStringList &numbers,
                             const QString &refusal = QStringLiteral("不能保存"));

// An employee as a refusal names him: "A001 叶外（总公司\销售部）".
QString outsideScopeEntry(const QString &number, const QString &name, const QString &department);

// The message of requireEmployeesInScope for the employees `outside`, each
// named by outsideScopeEntry.
QString outsideScopeMessage(const QStringList &outside, const QString &refusal = QStringLiteral("不能保存"));

// Records, inside a transaction, that `numbers` were read as within `scope`
// and are held until it ends (a read of their archive rows that checked them).
void markEmployeesInScope(Db &db, const QString &scope, const QStringList &numbers);

// Puts every row `rows` writes or deletes through requireEmployeesInScope
// with the scope of `op` as it is at the write (windows are built before the
// sign-in), the employee being named in `numberColumn` (RecordSet::setWriteCheck).
void guardEmployeeRows(RecordSet &rows, const QString &numberColumn, const OperatorState &op);
