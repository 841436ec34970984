#pragma once

// The attendance sheet's query builder TfrmFindkaoqin and batch modify
// dialog TfrmUpdateKq: the description of [考勤管理] they work on, and the
// page's 考勤汇总查询.

#include "frame/query/sheetquery.h"

class WindowRegistry;
struct ShellContext;

// [考勤管理] with its items [考勤项目] (考勤1 .. 考勤60), the text fields
// 员工编号 … 身份证号 and its months newest first.
SheetQuerySpec attendanceQuerySpec();

// Registers TfrmFindkaoqin and TfrmUpdateKq.
void registerAttendanceQuery(WindowRegistry &windows);

// 考勤汇总查询: the builder, then, unless it was cancelled, the sheet
// TfrmKaoQin in lmQuery (read-only, Panel3) on the rows asked for, caption
// "考勤档案查询"; it writes no history line.
void queryAttendanceSheet(ShellContext &ctx);
