#include "sheetprint.h"

#include "attendanceformula.h"

#include "frame/columnprint/columnPrintDlg.h"
#include "frame/shell/shellcontext.h"

namespace {

const QString kWindow = QStringLiteral("TfrmSelprintKq");

} // namespace

namespace SheetPrint {

SelPrint::SheetColumns attendanceColumns()
{
    using S = QString;
    return SelPrint::SheetColumns{
        .leading = {{S("所属月份")}, {S("员工编号")}, {S("员工姓名")}, {S("所属部门"), 100, 200}},
        .itemsSql = S("select * from [考勤项目] order by [序号]"),
        .itemNameColumn = S("考勤项目"),
        .itemWidthColumn = S("初始值"),
        .itemPrefix = S("考勤"),
        .itemCount = AttendanceFormula::kItemColumns,
        .trailing = {{S("职称")}, {S("职务")}, {S("工种")}, {S("等级")}, {S("身份证号"), 120}},
    };
}

SelPrint::Setup attendanceSetup()
{
    return SelPrint::sheetSetup(attendanceColumns(), kWindow, QStringLiteral("考勤档案打印"),
                                QStringLiteral("考勤档案报表"));
}

} // namespace SheetPrint

void registerSheetPrint(WindowRegistry &windows)
{
    windows.add(kWindow, [](ShellContext &ctx) { return new TfrmSelPrint(ctx, SheetPrint::attendanceSetup()); });
}

void printSheetColumns(ShellContext &ctx, RecordSet &rows)
{
    auto *window = ctx.windows.as<TfrmSelPrint>(kWindow);
    if (!window)
        return;
    window->setDataSet(&rows);
    window->exec();
}
