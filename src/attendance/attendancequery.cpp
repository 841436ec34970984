/*
 * Describes the attendance sheet to the shared query and batch modify dialogs, and runs the
 * summary query from the page. One spec serves both uses, so the registered dialogs and the query
 * work on the same table, items and months. The query asks for a condition first, and only then
 * fetches the sheet window, loads it and shows it.
 */
#include "attendancequery.h"

#include "attendanceformula.h"

#include "frame/shell/modules.h"
#include "frame/shell/sheetdialogs.h"
#include "frame/shell/shellcontext.h"

#include "platform/db/dberror.h"
#include "platform/ui/korvanapplication.h"

using namespace Qt::StringLiterals;

SheetQuerySpec attendanceQuerySpec()
{
    SheetQuerySpec spec;
    spec.table = u"考勤管理"_s;
    spec.itemTable = u"考勤项目"_s;
    spec.itemColumn = u"考勤项目"_s;
    spec.prefix = u"考勤"_s;
    spec.textFields = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"所属月份"_s, u"职称"_s,
                       u"职务"_s,     u"工种"_s,     u"等级"_s,     u"身份证号"_s};
    spec.monthsSql = u"select distinct [所属月份] from [考勤管理] order by [所属月份] desc"_s;
    spec.resolveColumn = AttendanceFormula::resolveColumn;
    spec.findWindow = u"TfrmFindkaoqin"_s;
    spec.updateWindow = u"TfrmUpdateKq"_s;
    spec.findCaption = u"考勤档案查询"_s;
    spec.monthLabel = u"考勤月份"_s;
    return spec;
}

void registerAttendanceQuery(WindowRegistry &windows)
{
    registerSheetDialogs(windows, attendanceQuerySpec());
}

void queryAttendanceSheet(ShellContext &ctx)
{
    const std::optional<QString> where = askSheetCondition(ctx, attendanceQuerySpec());
    if (!where)
        return;
    QWidget *window = ctx.windows.window(u"TfrmKaoQin"_s);
    // The cast gives null both for no window and for one that is no ListWindow, so one test covers
    // both.
    auto *sheet = dynamic_cast<ListWindow *>(window);
    if (!sheet) {
        sayNotAvailable(u"考勤汇总查询"_s);
        return;
    }
    try {
        if (auto *loaded = dynamic_cast<LoadedWindow *>(window))
            loaded->preload();
        sheet->setListMode(ListMode::lmQuery);
        // The condition is spliced in straight after the table name, so it has to bring its own
        // "where"; an empty text would list the whole sheet.
        sheet->openList(u"select * from [考勤管理] "_s + *where + u" order by [所属月份] desc,员工编号"_s);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"考勤查询失败，列表是空的。"_s);
        return;
    }
    sheet->setListCaption(u"考勤档案查询"_s);
    sheet->showModal();
}
