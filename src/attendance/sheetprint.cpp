/*
 * Sets up the shared column print window for the attendance sheet and shows it over rows the
 * caller already holds. The column description feeds the setup, and the setup is built when the
 * registry makes the window, not at registration. registerSheetPrint() must therefore have run
 * before printSheetColumns() can find the window.
 */
#include "sheetprint.h"

#include "attendanceformula.h"

#include "frame/columnprint/columnPrintDlg.h"
#include "frame/shell/shellcontext.h"

using namespace Qt::StringLiterals;

namespace {

// One constant serves both registration and lookup, so the two names cannot drift apart.
const QString kWindow = u"TfrmSelprintKq"_s;

} // namespace

namespace SheetPrint {

SelPrint::SheetColumns attendanceColumns()
{
    return SelPrint::SheetColumns{
        .leading = {{u"所属月份"_s}, {u"员工编号"_s}, {u"员工姓名"_s}, {u"所属部门"_s, 100, 200}},
        .itemsSql = u"select * from [考勤项目] order by [序号]"_s,
        .itemNameColumn = u"考勤项目"_s,
        .itemWidthColumn = u"初始值"_s,
        .itemPrefix = u"考勤"_s,
        .itemCount = AttendanceFormula::kItemColumns,
        .trailing = {{u"职称"_s}, {u"职务"_s}, {u"工种"_s}, {u"等级"_s}, {u"身份证号"_s, 120}},
    };
}

SelPrint::Setup attendanceSetup()
{
    return SelPrint::sheetSetup(attendanceColumns(), kWindow, u"考勤档案打印"_s,
                                u"考勤档案报表"_s);
}

} // namespace SheetPrint

void registerSheetPrint(WindowRegistry &windows)
{
    windows.add(kWindow, [](ShellContext &ctx) { return new TfrmSelPrint(ctx, SheetPrint::attendanceSetup()); });
}

void printSheetColumns(ShellContext &ctx, RecordSet &rows)
{
    auto *window = ctx.windows.as<TfrmSelPrint>(kWindow);
    // Without the window nothing is printed and no message is shown here.
    if (!window)
        return;
    // The window works on the caller's own record set, which must outlive the modal exec() below.
    window->setDataSet(&rows);
    window->exec();
}
