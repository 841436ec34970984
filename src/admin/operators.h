#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class Db;
class RecordSet;

// The operators of [管理员] as the users-and-rights form edits them: a record
// set over the table, one row per operator, its right columns written True or
// False.

// The SELECT of the form, in row-key order so both engines list alike.
QString operatorListSql();

// The 56 right columns 全选 and 全否 set: every right column but 人事录入,
// which is only ever written False.
QStringList selectableRightColumns();

// Appends a new operator row and writes every one of the 57 right columns
// False, in the order of rightColumns().
void appendOperator(RecordSet &rs);

// Sets the 56 selectable right columns of the pending row to `on`.
void setAllRights(RecordSet &rs, bool on);

// Whether an operator other than the row with key `ownKey` (Null for a row
// not saved yet) has the user name `name`, both compared trimmed.
bool operatorNameTaken(Db &db, const QString &name, const QVariant &ownKey);

// What the form's edits hold when 保存 is pressed.
struct OperatorInput {
    QString name;
    QString password;
    QString scope;
};

enum class OperatorSave {
    Saved,
    NotPending,     // nothing to save
    NameOrPassword, // "用户名和密码必须填写！"
    ScopeMissing,   // "部门权限必须选择！"
    NameTaken,      // "用户名已经存在！"
};

// Saves the pending row of `rs`:
// 1. nothing pending: NotPending;
// 2. the user name or the password, trimmed, empty: NameOrPassword;
// 3. the scope, trimmed, empty: ScopeMissing;
// 4. a user name its column cannot store, or a new row's password that
//    cannot become an operator's password (operatorPasswordProblem: longer
//    than operatorPasswordLength() characters, whose cipher text would not
//    fit [密码]): TextRefused naming 用户名 or 密码, before any SQL runs;
// 5. another operator has the name (trimmed): NameTaken;
// 6. a new row's 密码 becomes the cipher text of the password as typed (an
//    edited row keeps its stored cipher text);
// 7. the row is posted.
// A refusal leaves the row pending as it was. A database error propagates as
// DbError, the record set put back as it was before the save.
OperatorSave saveOperator(RecordSet &rs, const OperatorInput &input);
