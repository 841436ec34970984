/*
 * Puts the attendance area into the window registry: its windows under their names, and one page
 * whose entries lead to them. Entries name their window by text, so a name here must match the one
 * registered, as "TfrmKaoqinMonth" does in registerAttendanceMonths(). Each entry also carries the
 * operator right it depends on.
 */
#include "navigator.h"

#include "attendanceitems.h"
#include "attendancequery.h"
#include "attendancesheet.h"
#include "kaoqinMonth.h"
#include "dailyrecords.h"

#include "frame/shell/navigatorpanel.h"

using namespace Qt::StringLiterals;

void registerAttendancePages(WindowRegistry &windows)
{
    registerAttendanceItems(windows);
    registerAttendanceSheet(windows);
    registerAttendanceMonths(windows);
    registerAttendanceQuery(windows);
    PageSpec p{u"TfrmSunKq"_s, u"考勤管理"_s, {}};
    // The builder first, then the sheet on the rows it asked for.
    ModuleEntry sheetQuery = windowEntry(u"Image9"_s, u"考勤汇总查询"_s, {&OperatorState::rightKqFind}, {}, {});
    // This entry names no window; as a Custom entry it gets a function to run instead.
    sheetQuery.kind = ModuleEntry::Kind::Custom;
    sheetQuery.run = queryAttendanceSheet;
    // The entries stand in the order they are appended, which the image numbers do not follow: 1,
    // 8, 5, 7, 6, then 9.
    p.entries << windowEntry(u"Image1"_s, u"考勤项目设置"_s, {&OperatorState::rightKqSet}, u"进入【考勤项目设置】"_s,
                             u"TfrmSetKqType"_s)
              << manageEntry(u"Image8"_s, u"日常考勤记录"_s, {&OperatorState::rightKqRc}, u"进入【日常考勤记录】"_s,
                             u"TfrmKaoqinRc"_s, u"考勤信息"_s, u" order by [所属月份] desc,[员工编号]"_s, u"日常考勤记录"_s)
              << windowEntry(u"Image5"_s, u"管理考勤月份"_s, {&OperatorState::rightKqMan}, u"进入【考勤月份管理】"_s,
                             u"TfrmKaoqinMonth"_s)
              << manageEntry(u"Image7"_s, u"考勤汇总管理"_s, {&OperatorState::rightKqMan}, u"进入【考勤档案管理】"_s,
                             u"TfrmKaoQin"_s, u"考勤管理"_s, u" order by [所属月份] desc,员工编号"_s, u"考勤档案管理"_s)
              << windowEntry(u"Image6"_s, u"考勤统计分析"_s, {&OperatorState::rightKqMan}, {}, u"TfrmfenxiKaoqin"_s)
              << sheetQuery;
    registerDailyRecords(windows);
    registerPage(windows, p);
}
