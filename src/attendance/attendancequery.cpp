#include "attendancequery.h"

#include "attendanceformula.h"

#include "frame/shell/modules.h"
#include "frame/shell/sheetdialogs.h"
#include "frame/shell/shellcontext.h"

#include "platform/db/dberror.h"
#include "platform/ui/korvanapplication.h"

SheetQuerySpec attendanceQuerySpec()
{
    using S = QString;
    SheetQuerySpec spec;
    spec.table = S("考勤管理");
    spec.itemTable = S("考勤项目");
    spec.itemColumn = S("考勤项目");
    spec.prefix = S("考勤");
    spec.textFields = {S("员工编号"), S("员工姓名"), S("所属部门"), S("所属月份"), S("职称"),
                       S("职务"),     S("工种"),     S("等级"),     S("身份证号")};
    spec.monthsSql = S("select distinct [所属月份] from [考勤管理] order by [所属月份] desc");
    spec.resolveColumn = AttendanceFormula::resolveColumn;
    spec.findWindow = S("TfrmFindkaoqin");
    spec.updateWindow = S("TfrmUpdateKq");
    spec.findCaption = S("考勤档案查询");
    spec.monthLabel = S("考勤月份");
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
    QWidget *window = ctx.windows.window(QStringLiteral("TfrmKaoQin"));
    auto *sheet = dynamic_cast<ListWindow *>(window);
    if (!sheet) {
        sayNotAvailable(QStringLiteral("考勤汇总查询"));
        return;
    }
    try {
        if (auto *loaded = dynamic_cast<LoadedWindow *>(window))
            loaded->preload();
        sheet->setListMode(ListMode::lmQuery);
        sheet->openList(QStringLiteral("select * from [考勤管理] ") + *where + QStringLiteral(" order by [所属月份] desc,员工编号"));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    sheet->setListCaption(QStringLiteral("考勤档案查询"));
    sheet->showModal();
}
