#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

#include <optional>

class Db;

// The state actions of a contract row and its confirmation, as plain rules.
//
// 合同状态 is '试用' (on probation), '生效' (in force) or '解除' (terminated);
// 是否转正 is '否' for a probation contract and '是' for a regular one.
namespace Contracts {

// The preconditions of the state actions on the row's 合同状态: the message
// that refuses the action (shown with the caption "提示"), or nullopt when
// the action may go on to its question.
//   解除合同: refused for a terminated contract;
//   恢复合同: refused for anything but a terminated one;
//   转为试用: refused for anything but a contract in force;
//   员工转正: refused for anything but a probation contract.
std::optional<QString> terminateRefusal(const QString &state);
std::optional<QString> restoreRefusal(const QString &state);
std::optional<QString> probationRefusal(const QString &state);
std::optional<QString> confirmRefusal(const QString &state);

// The questions of the state actions (caption "确认", Yes/No) about the row's
// 员工编号, 员工姓名 and 所属部门.
QString terminateQuestion(const QString &number, const QString &name, const QString &department);
QString restoreQuestion(const QString &number, const QString &name, const QString &department);
QString probationQuestion(const QString &number, const QString &name, const QString &department);
QString confirmQuestion(const QString &number, const QString &name, const QString &department);

// The state a restored (terminated) contract returns to: '生效' when its
// 是否转正 is '是', else '试用'.
QString restoredState(const QString &confirmed);
// The same rule as an SQL expression over the row's [是否转正], for
// statements that restore many contracts at once:
// "case when [是否转正]='是' then '生效' else '试用' end".
QString restoredStateSql();

// The state a save in the edit window gives: '试用' when 是否转正 is '否',
// else '生效' (an empty 是否转正 gives '生效'; a terminated contract that is
// saved again takes its state from 是否转正 too).
QString savedState(const QString &confirmed);

// Confirms the contract whose [合同管理].[编号] is `key`, all or nothing:
//  - a [员工转正] row with the contract's 员工编号, 员工姓名, 所属部门, 职称,
//    职务, 工种, 等级, 身份证号, 试用期基本工资 and 转正后基本工资, 是否转正
//    '是' and 转正时间 `today`;
//  - the employee's [人事档案].[基本工资] := the contract's 转正后基本工资
//    (0 when it is empty or no number);
//  - the contract's 是否转正 '是' and 合同状态 '生效'.
// The three writes run in a transaction of their own (a savepoint inside
// the caller's, when one is open), the contract read and held in it first:
// the caller tests confirmRefusal before its question, and the contract's
// state is tested again as the confirmation reads it (another workstation
// may have confirmed it meanwhile), refused with RowRefused and
// confirmRefusal's words. A missing contract and a failing statement throw
// DbError and leave the database as it was.
void confirmContract(Db &db, const QString &scope, qint64 key, const QDate &today);

// 解除合同, 恢复合同 and 转为试用 on the contract whose [合同管理].[编号] is
// `key`, each in a transaction of its own (a savepoint inside the caller's)
// that reads and holds the contract first: another workstation's change of
// it made before is read here, one made now waits for this action. The state
// as stored is tested again (the caller tests the refusal on the state its
// list shows before its question) and refused with RowRefused and the
// refusal's words; an employee outside `scope` is refused
// (requireEmployeesInScope). Only what the action changes is written:
//   解除合同: 合同状态 '解除';
//   恢复合同: 合同状态 restoredState of the stored 是否转正;
//   转为试用: 是否转正 '否' and 合同状态 '试用'.
// A missing contract throws DbError, nothing written.
void terminateContract(Db &db, const QString &scope, qint64 key);
void restoreContract(Db &db, const QString &scope, qint64 key);
void probationContract(Db &db, const QString &scope, qint64 key);

// Confirms every contract of "select [编号] from [合同管理] " + `condition`
// (a where clause with its bound values, e.g. whereDep(scope) +
// " and [合同状态]='试用'"), leaving what confirmContract on each of them in
// [编号] order leaves (an employee with several keeps the last one's pay),
// all in one transaction of a few statements per thousand contracts, the
// selection read and held first (a contract another workstation confirmed
// meanwhile no longer meets the condition): a
// failure on any row leaves every row as it was and throws DbError. Returns
// the number confirmed; an empty selection writes nothing and gives 0.
int confirmAll(Db &db, const QString &scope, const QString &condition, const QVariantList &binds, const QDate &today);

} // namespace Contracts
