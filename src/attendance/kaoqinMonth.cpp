#include "kaoqinMonth.h"

#include "attendancemonths.h"
#include "attendancesheet.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/korvanapplication.h"

namespace {

MonthsWindowSpec attendanceMonthsSpec()
{
    using S = QString;
    using A = MonthsWindowSpec::Action;
    MonthsWindowSpec s;
    s.objectName = S("frmKaoqinMonth");
    s.caption = S("考勤月份");
    s.monthTitle = S("考勤月份");
    s.buttons = {{S("BitBtn1"), S("新建考勤月份"), A::Create}, {S("BitBtn2"), S("打开考勤信息"), A::Open},
                 {S("BitBtn3"), S("删除考勤信息"), A::Delete}, {S("BitBtn4"), S("锁定考勤月份"), A::Lock},
                 {S("BitBtn5"), S("解锁考勤月份"), A::Unlock}, {S("BitBtn6"), S("关闭当前操作"), A::Close}};
    s.openRefusal = S("请选中要打开的月份！");
    s.deleteRefusal = S("请选中要删除的月份！");
    s.lockRefusal = S("请选中要锁定的考勤月份！");
    s.unlockRefusal = S("请选中要解锁的考勤月份！");
    s.createQuestion = S("即将新建考勤月份【%1】，是否继续？");
    s.existsMessage = S("%1考勤月份已经建立！");
    s.deleteQuestion = S("是否确定删除[%1]考勤信息？");
    s.lockQuestion = S("是否确定锁定【%1】考勤信息？锁定之后将不能在修改！");
    s.unlockQuestion = S("是否确定解锁【%1】考勤信息？解锁之后将允许修改！");
    s.lockedMessage = S("【%1】考勤锁定成功！");
    s.unlockedMessage = S("【%1】考勤解锁成功！");
    return s;
}

} // namespace

TfrmKaoqinMonth::TfrmKaoqinMonth(ShellContext &ctx, QWidget *parent)
    : MonthsWindow(ctx, attendanceMonthsSpec(), parent)
{
}

std::optional<MonthTable> TfrmKaoqinMonth::months() const
{
    return AttendanceMonths::table();
}

std::optional<int> TfrmKaoqinMonth::createMonth(const QString &month)
{
    return AttendanceMonths::create(context().dm.db(), month, context().dm.op.depRight);
}

void TfrmKaoqinMonth::showSheet(const QString &month)
{
    try {
        openAttendanceSheet(context(), month, this);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
}

void registerAttendanceMonths(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmKaoqinMonth"), [](ShellContext &ctx) { return new TfrmKaoqinMonth(ctx); });
}
