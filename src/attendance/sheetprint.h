#pragma once

#include "frame/columnprint/columnprint.h"

class RecordSet;
class WindowRegistry;
struct ShellContext;

// The attendance sheet's column print TfrmSelprintKq (caption "考勤档案打印",
// title "考勤档案报表"): the column print window over the sheet's columns.
namespace SheetPrint {

// [考勤管理]'s columns: 所属月份, 员工编号, 员工姓名, 所属部门, the items of
// [考勤项目] by 序号 (考勤1 .. 考勤60, listed with 初始值 as their width),
// 职称, 职务, 工种, 等级, 身份证号.
SelPrint::SheetColumns attendanceColumns();

// The window's configuration over those columns.
SelPrint::Setup attendanceSetup();

} // namespace SheetPrint

// Registers "TfrmSelprintKq".
void registerSheetPrint(WindowRegistry &windows);

// The sheet's 报表打印: the column print shown modally over the sheet's rows.
void printSheetColumns(ShellContext &ctx, RecordSet &rows);
