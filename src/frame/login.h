#pragma once

#include "operatorstate.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

class Db;
class Rows;
class TDataModule1;

// The operators' user names of [管理员] as the login list shows them, in
// row-key order so both engines list them alike.
QStringList loginUserNames(Db &db);

enum class LoginVerdict {
    Ok,
    NoUser,        // the chosen name is empty: "请选择用户名！"
    WrongPassword, // no such user, or the password differs: "密码输入错误！"
};

// Logs the chosen user in with the typed password. `listedName` is the name
// as the list shows it; it is looked up trimmed (the first such operator by
// row key), the password is enciphered as typed. On success dm.op takes the rights, scope, name and status line
// (loginOk true) and dm takes the company name, version and root department;
// otherwise nothing changes. A database error propagates as DbError and
// changes nothing either.
LoginVerdict logIn(TDataModule1 &dm, const QString &listedName, const QString &typedPassword);

// The parts of a login, for callers that check a password again (lock screen)
// or show rights (users form).

// Whether the row's stored [密码] is the cipher text of `typedPassword`.
bool passwordMatches(const QVariant &stored, const QString &typedPassword);
// A right column's value: true, 1 or 'True' give the right; Null, a missing
// column and anything else do not.
bool rightValue(const QVariant &value);
// Sets every right flag from the row; a column the table lacks gives false.
void loadRights(const Rows &rows, qsizetype row, OperatorState &op);
// [部门权限] or [一级部门] as text, "无" when empty, Null or missing.
QString scopeText(const Rows &rows, qsizetype row, const QString &column);
// "操作员：【<name>】      部门权限：【<scope>】      登录时间：【yyyy-mm-dd hh:mm】"
QString loginStatusLine(const QString &listedName, const QString &depRight, const QDateTime &at);
