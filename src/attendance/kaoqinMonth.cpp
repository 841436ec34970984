/*
 * Supplies the texts and the data access for a month list window whose behaviour lives in the base
 * class MonthsWindow. The constructor hands over a filled MonthsWindowSpec, and the overrides
 * answer with the month table, create a month and open its sheet. Creating a month also leaves
 * names in m_passedBy, which createdPassedBy() gives out afterwards. The window is made by the
 * registry under the name given at the end, so whatever opens it must use that same name.
 */
#include "kaoqinMonth.h"

#include "attendancemonths.h"
#include "attendancesheet.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/korvanapplication.h"

using namespace Qt::StringLiterals;

namespace {

MonthsWindowSpec attendanceMonthsSpec()
{
    using Month = MonthsWindowSpec::Action;
    MonthsWindowSpec s;
    s.objectName = u"frmKaoqinMonth"_s;
    s.caption = u"考勤月份"_s;
    s.monthTitle = u"考勤月份"_s;
    s.buttons = {{.objectName = u"BitBtn1"_s, .caption = u"新建考勤月份"_s, .action = Month::Create},
                 {.objectName = u"BitBtn2"_s, .caption = u"打开考勤信息"_s, .action = Month::Open},
                 {.objectName = u"BitBtn3"_s, .caption = u"删除考勤信息"_s, .action = Month::Delete},
                 {.objectName = u"BitBtn4"_s, .caption = u"锁定考勤月份"_s, .action = Month::Lock},
                 {.objectName = u"BitBtn5"_s, .caption = u"解锁考勤月份"_s, .action = Month::Unlock},
                 {.objectName = u"BitBtn6"_s, .caption = u"关闭当前操作"_s, .action = Month::Close}};
    s.openRefusal = u"请选中要打开的月份！"_s;
    s.deleteRefusal = u"请选中要删除的月份！"_s;
    s.lockRefusal = u"请选中要锁定的考勤月份！"_s;
    s.unlockRefusal = u"请选中要解锁的考勤月份！"_s;
    // From here on each text holds one %1 as the place for QString::arg to fill; the refusals
    // above are fixed texts without one.
    s.createQuestion = u"即将新建考勤月份【%1】，是否继续？"_s;
    s.existsMessage = u"%1考勤月份已经建立！"_s;
    s.createdMessage = u"【%1】考勤建立完毕，可以直接打开考勤信息！"_s;
    s.deleteQuestion = u"是否确定删除[%1]考勤信息？"_s;
    s.lockQuestion = u"是否确定锁定【%1】考勤信息？锁定之后将不能在修改！"_s;
    s.unlockQuestion = u"是否确定解锁【%1】考勤信息？解锁之后将允许修改！"_s;
    s.lockedMessage = u"【%1】考勤锁定成功！"_s;
    s.unlockedMessage = u"【%1】考勤解锁成功！"_s;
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
    // Emptied before the call, so that names from an earlier month cannot be given out for this
    // one if create() ends before filling the list.
    m_passedBy.clear();
    return AttendanceMonths::create(context().dm.db(), month, context().dm.op.depRight, &m_passedBy);
}

void TfrmKaoqinMonth::showSheet(const QString &month)
{
    try {
        openAttendanceSheet(context(), month, this);
    } catch (const DbError &e) {
        // Only a DbError is turned into a message here; any other exception passes on to the
        // caller.
        KorvanApplication::showFailure(e, u"打开考勤月份【%1】失败，列表是空的。"_s.arg(month));
    }
}

void registerAttendanceMonths(WindowRegistry &windows)
{
    windows.add(u"TfrmKaoqinMonth"_s, [](ShellContext &ctx) { return new TfrmKaoqinMonth(ctx); });
}
