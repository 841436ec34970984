#include "navigator.h"

#include "attendanceitems.h"
#include "attendancequery.h"
#include "attendancesheet.h"
#include "kaoqinMonth.h"
#include "dailyrecords.h"

#include "frame/shell/navigatorpanel.h"

void registerAttendancePages(WindowRegistry &windows)
{
    using S = QString;
    registerAttendanceItems(windows);
    registerAttendanceSheet(windows);
    registerAttendanceMonths(windows);
    registerAttendanceQuery(windows);
    PageSpec p{S("TfrmSunKq"), S("考勤管理"), {}};
    // The builder first, then the sheet on the rows it asked for.
    ModuleEntry sheetQuery = windowEntry(S("Image9"), S("考勤汇总查询"), {&OperatorState::rightKqFind}, {}, {});
    sheetQuery.kind = ModuleEntry::Kind::Custom;
    sheetQuery.run = queryAttendanceSheet;
    p.entries << windowEntry(S("Image1"), S("考勤项目设置"), {&OperatorState::rightKqSet}, S("进入【考勤项目设置】"),
                             S("TfrmSetKqType"))
              << manageEntry(S("Image8"), S("日常考勤记录"), {&OperatorState::rightKqRc}, S("进入【日常考勤记录】"),
                             S("TfrmKaoqinRc"), S("考勤信息"), S(" order by [所属月份] desc,[员工编号]"), S("日常考勤记录"))
              << windowEntry(S("Image5"), S("管理考勤月份"), {&OperatorState::rightKqMan}, S("进入【考勤月份管理】"),
                             S("TfrmKaoqinMonth"))
              << manageEntry(S("Image7"), S("考勤汇总管理"), {&OperatorState::rightKqMan}, S("进入【考勤档案管理】"),
                             S("TfrmKaoQin"), S("考勤管理"), S(" order by [所属月份] desc,员工编号"), S("考勤档案管理"))
              << windowEntry(S("Image6"), S("考勤统计分析"), {&OperatorState::rightKqMan}, {}, S("TfrmfenxiKaoqin"))
              << sheetQuery;
    registerDailyRecords(windows);
    registerPage(windows, p);
}
