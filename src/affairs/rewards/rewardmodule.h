#pragma once

#include "frame/records/recordmodule.h"

class WindowRegistry;

namespace Rewards {

// The amount a reward or penalty is stored with: a reward ('奖励') its
// absolute value, a penalty ('惩罚') minus it, any other kind as typed
// (the kind trimmed).
double signedAmount(const QString &kind, double amount);

// The sign and month rules of a row about to be stored: the amount signed
// by the row's own kind (when it is a number), [所属月份] from its own
// [奖惩日期] (a row without a date keeps its month).
void deriveRow(RecordSet &row);

} // namespace Rewards

// The reward and penalty list TfrmJiangCheng and its edit window TfrmAddjc.
RecordModule rewardModule();
// A new reward's or penalty's starting values: amount 0, dated today.
FieldValues newRewardValues(const QDate &today);

void registerRewards(WindowRegistry &windows);
