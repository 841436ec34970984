#include "salarymonthwindows.h"

#include "bankaccounts.h"
#include "gongziMonth.h"
#include "setchooser.h"
#include "setmembers.h"

#include "salary/payroll/salarycopydialogs.h"
#include "salary/payroll/salaryprint.h"
#include "salary/payroll/salarysheet.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"

void registerSalaryMonthWindows(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmSetGzztYG"), [](ShellContext &ctx) { return new TfrmSetGzztYG(ctx); });
    windows.add(QStringLiteral("TfrmInputPass"), [](ShellContext &) { return new TfrmInputPass; });
    windows.add(QStringLiteral("TfrmGongziOpen"),
                [](ShellContext &ctx) { return new TfrmGongziOpen(ctx.dm.db(), ctx.windows); });
    windows.add(QStringLiteral("TfrmGongziMonth"), [](ShellContext &ctx) { return new TfrmGongziMonth(ctx); });
    registerSalarySheet(windows);
    registerSalaryCopy(windows);
    registerSalaryPrint(windows);
    registerBankAccounts(windows);
}
