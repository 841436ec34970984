#pragma once

#include <QString>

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
