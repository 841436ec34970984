#include "recruit/approval.h"

#include "recruit/planstatus.h"
#include "recruit/plans.h"

#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/korvanapplication.h"

namespace PlanApproval {

namespace {

using S = QString;
using A = ToolButton::Action;

EditField planBox(const QString &field, const QString &label, EditField::Kind kind = EditField::Kind::Text)
{
    EditField f = readOnlyField(editField(field, label, kind));
    f.group = S("招聘计划信息");
    return f;
}

EditField approvalBox(EditField f)
{
    f.group = S("审批信息");
    return f;
}

} // namespace

void approve(RecordListForm &list)
{
    RecordSet &rs = list.recordSet();
    if (!rs.isOpen() || rs.isEmpty()) {
        prompt().message(S("还有待审批的招聘计划！"), S("提示"), Prompt::Icon::Exclamation);
        return;
    }
    try {
        rs.edit();
        if (rs.value(S("审批日期")).isNull())
            rs.setValue(S("审批日期"), DateText::date(Clock::today()));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    list.editForm()->prepare(RecordEditForm::View::Identity, S("审批招聘计划"));
    list.editForm()->exec();
}

RecordModule module(ShellContext &ctx)
{
    using namespace RecruitPlans;
    RecordModule m = planList(ctx);
    m.listOrder = S(" order by [计划状态],[计划编号]");
    m.columns = {moduleColumn(S("计划状态"), 70), totalLabelColumn(S("计划编号"), 70), planNameColumn(),
                 moduleColumn(S("审批人"), 70), moduleColumn(S("审批日期"), 80), moduleColumn(S("审批意见"), 150),
                 moduleColumn(S("招聘方式"), 70), moduleColumn(S("开始日期"), 80), moduleColumn(S("结束日期"), 80),
                 blueBold(sumColumn(S("预计费用"), 80)), sumColumn(S("招聘人数"), 60), moduleColumn(S("招聘说明"), 150),
                 moduleColumn(S("登记日期"), 80)};
    m.queryFields = {{S("计划编号"), S("招聘计划"), S("招聘方式"), S("招聘说明"), S("招聘备注"), S("计划状态"), S("审批人"),
                      S("审批意见")},
                     {S("预计费用"), S("招聘人数")},
                     {S("审批日期"), S("开始日期"), S("结束日期"), S("登记日期")}};
    m.queryTitle = S("招聘计划审批_高级查询");
    m.noDoubleClick = true;
    // The jobs are shown, never changed here.
    m.detail->buttons.clear();
    m.toolbar = {moduleButton(S("approveButton"), S("审批计划"), approve),
                 toolButton(A::AdvancedQuery, S("queryButton"), S("审批查询")),
                 toolButton(A::ShowAll, S("showAllButton"), S("全部记录")),
                 toolButton(A::PrintMenu, S("printButton"), S("报表打印")),
                 toolButton(A::DesignMenu, S("designButton"), S("报表设计")),
                 toolButton(A::Export, S("exportButton"), S("导出数据")),
                 toolButton(A::Close, S("closeButton"), S("关闭窗口"))};
    m.reducedToolbar = {toolButton(A::AdvancedQuery, S("queryButton2"), S("审批查询")),
                        toolButton(A::ShowAll, S("showAllButton2"), S("全部记录")),
                        toolButton(A::PrintMenu, S("printButton2"), S("报表打印"), 0, true),
                        toolButton(A::Export, S("exportButton2"), S("导出数据"), 0, true),
                        toolButton(A::Close, S("closeButton2"), S("关闭窗口"))};
    m.editCaption = S("审批招聘计划");

    EditSpec &e = m.edit;
    e.formName = S("TfrmAddzpjhSp");
    e.windowCaption = S("审批招聘计划");
    EditField result = approvalBox(
        requiredField(editField(S("计划状态"), S("审批结果："), EditField::Kind::List), S("请选择审批结果！")));
    result.items = {PlanStatus::Approved, PlanStatus::Rejected};
    e.fields = {planBox(S("计划编号"), S("计划编号：")),
                planBox(S("招聘计划"), S("计划名称：")),
                planBox(S("招聘方式"), S("招聘方式：")),
                planBox(S("预计费用"), S("预计费用：")),
                planBox(S("开始日期"), S("开始日期："), EditField::Kind::Date),
                planBox(S("结束日期"), S("结束日期："), EditField::Kind::Date),
                planBox(S("招聘说明"), S("招聘说明："), EditField::Kind::Memo),
                planBox(S("招聘备注"), S("招聘备注："), EditField::Kind::Memo),
                planBox(S("登记日期"), S("登记日期："), EditField::Kind::Date),
                planBox(S("登记人"), S("登记人：")),
                approvalBox(requiredField(editField(S("审批人"), S("\u3000审批人："), EditField::Kind::Text),
                                          S("审批人必须填写！"))),
                result,
                approvalBox(dateField(S("审批日期"), S("审批日期："))),
                approvalBox(editField(S("审批意见"), S("审批意见："), EditField::Kind::Memo)),
                approvalBox(editField(S("审批备注"), S("审批备注："), EditField::Kind::Memo))};
    e.employeeArea = false;
    e.saveCaption = S("保存(&S)");
    e.plainCancelCaption = S("取消(&C)");
    e.question = S("是否确定保存当前审批信息？");
    e.questionCaption = S("确认");
    e.questionIcon = Prompt::Icon::Exclamation;
    e.successMessage = S("审批成功！");
    return m;
}

} // namespace PlanApproval

void registerPlanApproval(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmZhaopinjhSp"), [](ShellContext &ctx) {
        return new RecordListForm(ctx, PlanApproval::module(ctx), QStringLiteral("TfrmZhaopinjhSp"));
    });
}
