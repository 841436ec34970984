#include "recruit/plans.h"

#include "recruit/planstatus.h"

#include "frame/dm.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/recordsetmodel.h"

namespace RecruitPlans {

namespace {

using S = QString;
using A = ToolButton::Action;

const QString kDateHint = QStringLiteral("单击更换日期输入方法");

} // namespace

EditField dateField(const QString &field, const QString &label)
{
    EditField f = editField(field, label, EditField::Kind::Date);
    f.hint = kDateHint;
    return f;
}

GridColumn blueBold(GridColumn column)
{
    return styledColumn(std::move(column), Qt::blue, true);
}

GridColumn sumColumn(const QString &field, int width)
{
    GridColumn column = moduleColumn(field, width);
    column.footer = GridColumn::Footer::Sum;
    return column;
}

namespace {

// A name another plan carries is refused: plans are found by their names.
std::optional<EditRefusal> nameTaken(Db &db, const EditState &state)
{
    const QString name = state.text(S("招聘计划"));
    QString sql = S("select count(*) from [招聘计划] where [招聘计划]=?");
    QVariantList binds{name};
    if (!state.adding && state.form) {
        sql += S(" and [id]<>?");
        binds << state.form->list().recordSet().value(S("id"));
    }
    if (db.scalar(sql, binds, S("检查招聘计划名称")).toInt() > 0)
        return EditRefusal{S("招聘计划名称已经存在！"), S("招聘计划")};
    return std::nullopt;
}

} // namespace

DetailSpec jobs()
{
    DetailSpec d;
    d.table = S("招聘计划详细");
    d.label = S("计划名称：");
    d.labelColumn = S("招聘计划");
    d.sql = S("select * from [招聘计划详细] where [zpid]=? order by [sid]");
    d.keyColumn = S("id");
    d.recordName = S("招聘信息");
    d.columns = {moduleColumn(S("招聘部门"), 160), moduleColumn(S("招聘岗位"), 90),
                 blueBold(sumColumn(S("招聘人数"), 60)), moduleColumn(S("岗位要求"), 200),
                 moduleColumn(S("用工日期"), 80), moduleColumn(S("备注"), 150)};
    d.buttons = {toolButton(A::DetailAdd, S("detailAddButton"), S("添加招聘信息(&A)")),
                 toolButton(A::DetailEdit, S("detailEditButton"), S("修改招聘信息(&E)")),
                 toolButton(A::DetailDelete, S("detailDeleteButton"), S("删除招聘信息(&D)"))};
    d.newRowDefaults = [](RecordSet &job, const RecordSet &plan) {
        job.setValue(S("zpid"), plan.value(S("id")));
        job.setValue(S("用工日期"), DateText::date(Clock::today()));
        job.setValue(S("招聘人数"), 1);
    };
    d.addEditCaption = S("添加招聘信息");
    d.editCaption = S("修改招聘信息");

    EditSpec &e = d.edit;
    e.formName = S("TfrmAddzhaopinDetail");
    e.windowCaption = S("添加招聘信息");
    EditField dep = requiredField(editField(S("招聘部门"), S("招聘部门："), EditField::Kind::Department), S("请选择招聘部门！"));
    dep.pickOnly = true;
    dep.hint = S("点击旁边放大镜按钮，选择部门");
    dep.buttonHint = S("选择部门");
    EditField job = requiredField(editField(S("招聘岗位"), S("招聘岗位："), EditField::Kind::Combo), S("请选择招聘岗位！"));
    job.dictionary = S("职务");
    job.focusOnChoice = S("招聘人数");
    e.fields = {dep, job, editField(S("招聘人数"), S("招聘人数："), EditField::Kind::Number),
                editField(S("岗位要求"), S("岗位要求："), EditField::Kind::Memo), dateField(S("用工日期"), S("用工日期：")),
                editField(S("备注"), S("备注信息："), EditField::Kind::Memo)};
    e.employeeArea = false;
    e.continueVariant = true;
    e.continueCaption = S("保存继续(&E)");
    e.exitCaption = S("保存退出(&S)");
    e.cancelCaption = S("取消退出(&C)");
    e.exitMessage = S("保存成功！");
    e.carriedColumns = {S("zpid"), S("招聘部门")};
    e.continueFocus = S("招聘岗位");
    e.check = [](const EditState &state) { return numberRefusal(state, S("招聘人数")); };
    return d;
}

RecordModule planList(ShellContext &ctx)
{
    RecordModule m;
    m.table = S("招聘计划");
    m.noEmployee = true;
    m.unscoped = true;
    m.recordName = S("招聘计划");
    // The engine's order made explicit: the order the plans were registered in.
    m.categoryOrder = S(" order by [id]");
    m.categories = {CategoryNode{S("计划状态"), PlanStatus::all(), false}};
    m.frozenColumns = 4;
    // 审批通过 rows in the row colour, 审批未通过 rows light red, the others
    // plain: no stripes (a painted value is never the striped one).
    m.colorRules = {colourByValue(S("计划状态"),
                                  {{PlanStatus::Approved, winColor(ctx.dm.oddRowColor)},
                                   {PlanStatus::Rejected, winColor(13290239)}},
                                  PlanStatus::Approved)};
    m.prints = {{S("打印招聘计划报表"), S("zpjh"), S("printPlanItem"), S("设计招聘计划报表"), S("designPlanItem")},
                {S("打印招聘详细报表"), S("zpjhxx"), S("printJobsItem"), S("设计招聘详细报表"), S("designJobsItem")}};
    m.designsInPrintMenu = false;
    m.printNeedsRows = true;
    m.detail = jobs();
    return m;
}

GridColumn planNameColumn()
{
    GridColumn name = rowCountColumn(S("招聘计划"), 120);
    name.title = S("计划名称");
    return name;
}

RecordModule module(ShellContext &ctx)
{
    RecordModule m = planList(ctx);
    m.listOrder = S(" order by [计划编号]");
    m.columns = {moduleColumn(S("计划状态"), 70), totalLabelColumn(S("计划编号"), 70), planNameColumn(),
                 moduleColumn(S("招聘方式"), 70), moduleColumn(S("开始日期"), 80), moduleColumn(S("结束日期"), 80),
                 blueBold(sumColumn(S("预计费用"), 80)), sumColumn(S("招聘人数"), 60), moduleColumn(S("招聘说明"), 150),
                 moduleColumn(S("登记日期"), 80), moduleColumn(S("审批人"), 70), moduleColumn(S("审批日期"), 80),
                 moduleColumn(S("审批意见"), 150)};
    m.queryFields = {{S("计划编号"), S("招聘计划"), S("招聘方式"), S("招聘说明"), S("招聘备注"), S("计划状态"), S("审批意见")},
                     {S("预计费用"), S("招聘人数")},
                     {S("开始日期"), S("结束日期"), S("登记日期")}};
    m.queryTitle = S("招聘计划_高级查询");
    m.toolbar = {toolButton(A::Add, S("addButton"), S("添加计划")),
                 toolButton(A::Edit, S("editButton"), S("修改计划")),
                 toolButton(A::DeleteOne, S("deleteButton"), S("单个删除")),
                 toolButton(A::DeleteMarked, S("deleteMarkedButton"), S("批量删除")),
                 toolButton(A::AdvancedQuery, S("queryButton"), S("计划查询")),
                 toolButton(A::ShowAll, S("showAllButton"), S("全部记录")),
                 toolButton(A::PrintMenu, S("printButton"), S("报表打印")),
                 toolButton(A::DesignMenu, S("designButton"), S("报表设计")),
                 toolButton(A::Export, S("exportButton"), S("导出数据")),
                 toolButton(A::Close, S("closeButton"), S("关闭窗口"))};
    m.reducedToolbar = {toolButton(A::AdvancedQuery, S("queryButton2"), S("计划查询")),
                        toolButton(A::ShowAll, S("showAllButton2"), S("全部记录")),
                        toolButton(A::PrintMenu, S("printButton2"), S("报表打印"), 0, true),
                        toolButton(A::Export, S("exportButton2"), S("导出数据"), 0, true),
                        toolButton(A::Close, S("closeButton2"), S("关闭窗口"))};
    m.addEditCaption = S("添加招聘计划");
    m.editCaption = S("修改招聘计划");
    m.editGuard = EditGuard{S("计划状态"), PlanStatus::editable(), PlanStatus::editRefusal()};
    // The operator is read when the row is made: the windows are built
    // before anyone signs in.
    const OperatorState &op = ctx.dm.op;
    m.newRowDefaults = [&op](RecordSet &row) {
        const QString today = DateText::date(Clock::today());
        row.setValue(S("预计费用"), 0);
        row.setValue(S("招聘人数"), 1);
        row.setValue(S("开始日期"), today);
        row.setValue(S("结束日期"), today);
        row.setValue(S("登记日期"), today);
        row.setValue(S("登记人"), op.oprName);
    };
    // A plan's jobs go with it, in the delete's transaction.
    m.afterWrite = [](Db &db, const WrittenRow &row) {
        if (row.write == WrittenRow::Write::Delete)
            db.exec(S("delete from [招聘计划详细] where [zpid]=?"), {row.value(S("id"))}, S("删除招聘计划的招聘信息"));
    };

    EditSpec &e = m.edit;
    e.formName = S("TfrmAddzpjh");
    e.windowCaption = S("添加招聘计划");
    EditField method = editField(S("招聘方式"), S("招聘方式："), EditField::Kind::Combo);
    method.dictionary = S("招聘方式");
    e.fields = {editField(S("计划编号"), S("计划编号："), EditField::Kind::Text),
                requiredField(editField(S("招聘计划"), S("计划名称："), EditField::Kind::Text), S("计划名称必须填写！")),
                method,
                editField(S("预计费用"), S("预计费用："), EditField::Kind::Number),
                editField(S("招聘人数"), S("招聘人数："), EditField::Kind::Number),
                dateField(S("开始日期"), S("开始日期：")),
                dateField(S("结束日期"), S("结束日期：")),
                editField(S("招聘说明"), S("招聘说明："), EditField::Kind::Memo),
                editField(S("招聘备注"), S("招聘备注："), EditField::Kind::Memo),
                dateField(S("登记日期"), S("登记日期：")),
                editField(S("登记人"), S(" 登记人："), EditField::Kind::Text)};
    e.employeeArea = false;
    e.saveCaption = S("保存(&S)");
    e.plainCancelCaption = S("取消(&C)");
    TDataModule1 *dm = &ctx.dm;
    e.check = [dm](const EditState &state) -> std::optional<EditRefusal> {
        for (const char *number : {"预计费用", "招聘人数"}) {
            if (auto refusal = numberRefusal(state, S::fromUtf8(number)))
                return refusal;
        }
        return nameTaken(dm->db(), state);
    };
    e.periods = {{S("开始日期"), S("结束日期")}};
    // The first save of a plan puts it up for approval; a modified plan keeps its status.
    e.derive = [](RecordSet &row) {
        if (row.state() == RecordSet::State::Insert)
            row.setValue(S("计划状态"), PlanStatus::Waiting);
    };
    return m;
}

} // namespace RecruitPlans

void registerRecruitPlans(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmZhaoPinjh"), [](ShellContext &ctx) {
        return new RecordListForm(ctx, RecruitPlans::module(ctx), QStringLiteral("TfrmZhaoPinjh"));
    });
}
