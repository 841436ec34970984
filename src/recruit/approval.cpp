/*
 * Builds the window where recruitment plans are approved or rejected, and registers it by name.
 * The module function takes the list module that planList makes and replaces its columns, queries,
 * toolbars and edit window. The approve button ties the list to that window: it puts the current
 * row into edit, fills in a missing date and only then opens the edit form.
 */
#include "recruit/approval.h"

#include "recruit/planstatus.h"
#include "recruit/plans.h"

#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/korvanapplication.h"

using namespace Qt::StringLiterals;

namespace PlanApproval {

namespace {

using A = ToolButton::Action;

// Shows a plan column for reference: the field is made read-only, so the approver sees the plan
// but cannot change it.
EditField planBox(const QString &field, const QString &label, EditField::Kind kind = EditField::Kind::Text)
{
    EditField f = readOnlyField(editField(field, label, kind));
    f.group = u"招聘计划信息"_s;
    return f;
}

// Takes a finished field by value, so it can wrap the result of requiredField or dateField; it
// sets only the group and leaves the field editable.
EditField approvalBox(EditField f)
{
    f.group = u"审批信息"_s;
    return f;
}

} // namespace

void approve(RecordListForm &list)
{
    RecordSet &rs = list.recordSet();
    if (!rs.isOpen() || rs.isEmpty()) {
        prompt().message(u"还有待审批的招聘计划！"_s, u"提示"_s, Prompt::Icon::Exclamation);
        return;
    }
    try {
        rs.edit();
        // Only a Null date is filled: a plan approved earlier keeps its date when it is opened
        // again. The row is already in edit here, and the window opens afterwards, so it starts
        // with the date in place.
        if (rs.value(u"审批日期"_s).isNull())
            rs.setValue(u"审批日期"_s, DateText::date(Clock::today()));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"审批招聘计划失败，没有保存任何内容。"_s);
        return;
    }
    list.editForm()->prepare(RecordEditForm::View::Identity, u"审批招聘计划"_s);
    list.editForm()->exec();
}

RecordModule module(ShellContext &ctx)
{
    using namespace RecruitPlans;
    // Settings not assigned below stay as planList made them. It must supply a detail, because
    // m.detail is dereferenced without a check.
    RecordModule m = planList(ctx);
    m.listOrder = u" order by [计划状态],[计划编号]"_s;
    m.columns = {moduleColumn(u"计划状态"_s, 70), totalLabelColumn(u"计划编号"_s, 70), planNameColumn(),
                 moduleColumn(u"审批人"_s, 70), moduleColumn(u"审批日期"_s, 80), moduleColumn(u"审批意见"_s, 150),
                 moduleColumn(u"招聘方式"_s, 70), moduleColumn(u"开始日期"_s, 80), moduleColumn(u"结束日期"_s, 80),
                 blueBold(sumColumn(u"预计费用"_s, 80)), sumColumn(u"招聘人数"_s, 60), moduleColumn(u"招聘说明"_s, 150),
                 moduleColumn(u"登记日期"_s, 80)};
    // 招聘备注 can be searched although the list has no column for it.
    m.queryFields = {.text = {u"计划编号"_s, u"招聘计划"_s, u"招聘方式"_s, u"招聘说明"_s, u"招聘备注"_s, u"计划状态"_s,
                              u"审批人"_s, u"审批意见"_s},
                     .number = {u"预计费用"_s, u"招聘人数"_s},
                     .date = {u"审批日期"_s, u"开始日期"_s, u"结束日期"_s, u"登记日期"_s}};
    m.queryTitle = u"招聘计划审批_高级查询"_s;
    // Only the toolbar button runs approve, which sets the default date; a double-click would not
    // pass through it.
    m.noDoubleClick = true;
    // The jobs are shown, never changed here.
    m.detail->buttons.clear();
    m.toolbar = {moduleButton(u"approveButton"_s, u"审批计划"_s, approve),
                 toolButton(A::AdvancedQuery, u"queryButton"_s, u"审批查询"_s),
                 toolButton(A::ShowAll, u"showAllButton"_s, u"全部记录"_s),
                 toolButton(A::PrintMenu, u"printButton"_s, u"报表打印"_s),
                 toolButton(A::DesignMenu, u"designButton"_s, u"报表设计"_s),
                 toolButton(A::Export, u"exportButton"_s, u"导出数据"_s),
                 toolButton(A::Close, u"closeButton"_s, u"关闭窗口"_s)};
    // This bar offers neither approval nor report design.
    m.reducedToolbar = {toolButton(A::AdvancedQuery, u"queryButton2"_s, u"审批查询"_s),
                        toolButton(A::ShowAll, u"showAllButton2"_s, u"全部记录"_s),
                        toolButton(A::PrintMenu, u"printButton2"_s, u"报表打印"_s, 0, true),
                        toolButton(A::Export, u"exportButton2"_s, u"导出数据"_s, 0, true),
                        toolButton(A::Close, u"closeButton2"_s, u"关闭窗口"_s)};
    m.editCaption = u"审批招聘计划"_s;

    EditSpec &e = m.edit;
    e.formName = u"TfrmAddzpjhSp"_s;
    e.windowCaption = u"审批招聘计划"_s;
    // The result is stored in 计划状态 itself, the column offeredPlansSql in hiring filters on, so the
    // choice made here helps decide whether hiring offers the plan.
    EditField result = approvalBox(
        requiredField(editField(u"计划状态"_s, u"审批结果："_s, EditField::Kind::List), u"请选择审批结果！"_s));
    result.items = {PlanStatus::Approved, PlanStatus::Rejected};
    e.fields = {planBox(u"计划编号"_s, u"计划编号："_s),
                planBox(u"招聘计划"_s, u"计划名称："_s),
                planBox(u"招聘方式"_s, u"招聘方式："_s),
                planBox(u"预计费用"_s, u"预计费用："_s),
                planBox(u"开始日期"_s, u"开始日期："_s, EditField::Kind::Date),
                planBox(u"结束日期"_s, u"结束日期："_s, EditField::Kind::Date),
                planBox(u"招聘说明"_s, u"招聘说明："_s, EditField::Kind::Memo),
                planBox(u"招聘备注"_s, u"招聘备注："_s, EditField::Kind::Memo),
                planBox(u"登记日期"_s, u"登记日期："_s, EditField::Kind::Date),
                planBox(u"登记人"_s, u"登记人："_s),
                approvalBox(requiredField(editField(u"审批人"_s, u"\u3000审批人："_s, EditField::Kind::Text),
                                          u"审批人必须填写！"_s)),
                result,
                approvalBox(dateField(u"审批日期"_s, u"审批日期："_s)),
                approvalBox(editField(u"审批意见"_s, u"审批意见："_s, EditField::Kind::Memo)),
                approvalBox(editField(u"审批备注"_s, u"审批备注："_s, EditField::Kind::Memo))};
    e.employeeArea = false;
    e.saveCaption = u"保存(&S)"_s;
    e.plainCancelCaption = u"取消(&C)"_s;
    e.question = u"是否确定保存当前审批信息？"_s;
    e.questionCaption = u"确认"_s;
    e.questionIcon = Prompt::Icon::Exclamation;
    e.successMessage = u"审批成功！"_s;
    return m;
}

} // namespace PlanApproval

void registerPlanApproval(WindowRegistry &windows)
{
    // The module is built anew on each call of the factory, from the context passed to it.
    windows.add(u"TfrmZhaopinjhSp"_s, [](ShellContext &ctx) {
        return new RecordListForm(ctx, PlanApproval::module(ctx), u"TfrmZhaopinjhSp"_s);
    });
}
