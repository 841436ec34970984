/*
 * Enters the salary month windows into the registry, pairing a window name with a function that
 * builds the window on request, and then lets the copy, print, sheet and bank account modules add
 * theirs.
 */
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

using namespace Qt::StringLiterals;

void registerSalaryMonthWindows(WindowRegistry &windows)
{
    windows.add(u"TfrmSetGzztYG"_s, [](ShellContext &ctx) { return new TfrmSetGzztYG(ctx); });
    // Ignores the context: this dialog is built without a database.
    windows.add(u"TfrmInputPass"_s, [](ShellContext &) { return new TfrmInputPass; });
    windows.add(u"TfrmGongziOpen"_s,
                [](ShellContext &ctx) { return new TfrmGongziOpen(ctx.dm.db(), ctx.windows); });
    windows.add(u"TfrmGongziMonth"_s, [](ShellContext &ctx) { return new TfrmGongziMonth(ctx); });
    registerSalarySheet(windows);
    registerSalaryCopy(windows);
    registerSalaryPrint(windows);
    registerBankAccounts(windows);
}
