#pragma once

#include "frame/records/recordmodule.h"

class WindowRegistry;

// The employees' bank accounts (TfrmSetygZh, "设置员工账号"): [人事档案]'s
// 编号, 姓名, 所属部门 and 银行账号 of the whole company in a list whose
// 银行账号 is typed in place and stored when the row is left, when the list
// prints and when it closes. The account reaches the salary sheet when a
// salary month is made.
namespace BankAccounts {

RecordModule module();

} // namespace BankAccounts

// Registers TfrmSetygZh.
void registerBankAccounts(WindowRegistry &windows);
