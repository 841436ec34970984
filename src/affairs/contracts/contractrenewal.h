#pragma once

#include "platform/db/db.h"

#include <QString>

#include <optional>

// The renewal of a contract: a [合同续签] row recording the replaced period
// and the contract moved to the new one, as plain rules.
namespace Contracts {

// What the operator entered in the renewal dialog. Dates are 'yyyy-mm-dd'
// (a typed 'yyyy-m-d' is accepted and stored as 'yyyy-mm-dd').
struct RenewalInput {
    QString renewed; // 续签时间, the new signing date
    QString start;   // 续签生效时间
    QString end;     // 续签到期时间
    QString term;    // 续签期限 in months, as typed
    QString remark;  // 续签备注
};

// Why a contract in `state` cannot be renewed; nullopt when it can.
std::optional<QString> renewalRefusal(const QString &state);

// The dialog's caption and the name of the action: a regular contract
// (是否转正 '是') has its period in force renewed, any other its probation.
QString renewalCaption(const QString &confirmed);

// What is wrong with `in` before anything is written: an empty or zero term
// ("请输入续签期限！"), a term that is no whole number, a date that is no
// calendar date (the message names the field), a remark its column cannot
// store ("【续签备注】含有不能保存的控制字符！"); nullopt when it can be saved.
std::optional<QString> renewalProblem(const RenewalInput &in);

// Renews the contract [合同管理].[编号] = `key` in one transaction: the
// [合同续签] row ('生效续签' with the regular period, or '试用续签' with the
// probation period, in its 上次 columns) and the contract's 签约时间 and
// current period set to the new ones. 合同状态 and 是否转正 are kept.
// Throws DbError for a refused input (renewalProblem), a contract that no
// longer exists, or a database failure; then nothing is written.
void renew(Db &db, const QString &scope, qint64 key, const RenewalInput &in);

} // namespace Contracts
