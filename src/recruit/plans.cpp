/*
 * Describes the recruitment plan list, its job rows and both edit forms as data that
 * RecordListForm works from. planList holds the shared base with the job detail from jobs; module
 * adds the columns, toolbars, query fields and edit form of the plan window. A job belongs to a
 * plan through zpid, which holds the plan's id. The lambdas run long after the description is
 * built, when a row is made, checked or written, so what they refer to in ctx.dm must outlive the
 * window. The plan's status links the parts: it is set on insert, decides whether a plan may be
 * edited and colours its row.
 */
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

using namespace Qt::StringLiterals;

namespace RecruitPlans {

namespace {

using A = ToolButton::Action;

const QString kDateHint = u"单击更换日期输入方法"_s;

} // namespace

EditField dateField(const QString &field, const QString &label)
{
    EditField f = editField(field, label, EditField::Kind::Date);
    f.hint = kDateHint;
    return f;
}

// Takes the column by value and passes it on, so it can wrap another helper's result, as in
// blueBold(sumColumn(...)).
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
    // Counts the plans that carry the typed name. The values are bound in the order of the
    // question marks, the name first and then the id.
    const QString name = state.text(u"招聘计划"_s);
    QString sql = u"select count(*) from [招聘计划] where [招聘计划]=?"_s;
    QVariantList binds{name};
    // A plan being modified is left out of the count by its id; otherwise saving plan 7 with its
    // name unchanged would find plan 7 itself and be refused. The id comes from the list's current
    // row, which therefore has to be the plan being edited. A new plan has no stored row to leave
    // out.
    if (!state.adding && state.form) {
        sql += u" and [id]<>?"_s;
        binds << state.form->list().recordSet().value(u"id"_s);
    }
    if (db.scalar(sql, binds, u"检查招聘计划名称"_s).toInt() > 0)
        return EditRefusal{.message = u"招聘计划名称已经存在！"_s, .focus = u"招聘计划"_s};
    return std::nullopt;
}

} // namespace

DetailSpec jobs()
{
    DetailSpec d;
    d.table = u"招聘计划详细"_s;
    d.label = u"计划名称："_s;
    d.labelColumn = u"招聘计划"_s;
    // The bound value is the plan's id. Only rows whose zpid matches it are listed, in sid order.
    d.sql = u"select * from [招聘计划详细] where [zpid]=? order by [sid]"_s;
    d.keyColumn = u"id"_s;
    d.recordName = u"招聘信息"_s;
    d.columns = {moduleColumn(u"招聘部门"_s, 160), moduleColumn(u"招聘岗位"_s, 90),
                 blueBold(sumColumn(u"招聘人数"_s, 60)), moduleColumn(u"岗位要求"_s, 200),
                 moduleColumn(u"用工日期"_s, 80), moduleColumn(u"备注"_s, 150)};
    d.buttons = {toolButton(A::DetailAdd, u"detailAddButton"_s, u"添加招聘信息(&A)"_s),
                 toolButton(A::DetailEdit, u"detailEditButton"_s, u"修改招聘信息(&E)"_s),
                 toolButton(A::DetailDelete, u"detailDeleteButton"_s, u"删除招聘信息(&D)"_s)};
    // Without zpid the new job would match no plan: the list above would not show it and deleting
    // the plan would not remove it. The date is read when the row is made, not when the
    // description is built.
    d.newRowDefaults = [](RecordSet &job, const RecordSet &plan) {
        job.setValue(u"zpid"_s, plan.value(u"id"_s));
        job.setValue(u"用工日期"_s, DateText::date(Clock::today()));
        job.setValue(u"招聘人数"_s, 1);
    };
    d.addEditCaption = u"添加招聘信息"_s;
    d.editCaption = u"修改招聘信息"_s;

    EditSpec &e = d.edit;
    e.formName = u"TfrmAddzhaopinDetail"_s;
    e.windowCaption = u"添加招聘信息"_s;
    EditField dep = requiredField(editField(u"招聘部门"_s, u"招聘部门："_s, EditField::Kind::Department), u"请选择招聘部门！"_s);
    dep.pickOnly = true;
    dep.hint = u"点击旁边放大镜按钮，选择部门"_s;
    dep.buttonHint = u"选择部门"_s;
    EditField job = requiredField(editField(u"招聘岗位"_s, u"招聘岗位："_s, EditField::Kind::Combo), u"请选择招聘岗位！"_s);
    job.dictionary = u"职务"_s;
    job.focusOnChoice = u"招聘人数"_s;
    e.fields = {dep, job, editField(u"招聘人数"_s, u"招聘人数："_s, EditField::Kind::Number),
                editField(u"岗位要求"_s, u"岗位要求："_s, EditField::Kind::Memo), dateField(u"用工日期"_s, u"用工日期："_s),
                editField(u"备注"_s, u"备注信息："_s, EditField::Kind::Memo)};
    e.employeeArea = false;
    e.continueVariant = true;
    e.continueCaption = u"保存继续(&E)"_s;
    e.exitCaption = u"保存退出(&S)"_s;
    e.cancelCaption = u"取消退出(&C)"_s;
    e.exitMessage = u"保存成功！"_s;
    // zpid is carried along with the department although it has no field on the form, since it
    // ties the next job to the same plan. The focus then starts at the post, the first field that
    // is not carried.
    e.carriedColumns = {u"zpid"_s, u"招聘部门"_s};
    e.continueFocus = u"招聘岗位"_s;
    e.check = [](const EditState &state) { return numberRefusal(state, u"招聘人数"_s); };
    return d;
}

// Holds what does not depend on one window's columns or toolbar; the caller has to add those, as
// module does. The row colour is taken from ctx.dm at this moment, so a later change of
// oddRowColor does not reach a module already built.
RecordModule planList(ShellContext &ctx)
{
    RecordModule m;
    m.table = u"招聘计划"_s;
    m.noEmployee = true;
    m.unscoped = true;
    m.recordName = u"招聘计划"_s;
    // The engine's order made explicit: the order the plans were registered in.
    m.categoryOrder = u" order by [id]"_s;
    // The tree's statuses come from PlanStatus and not from the dictionary, so they stay the same
    // values that the edit guard and the colour rules compare with.
    m.categories = {CategoryNode{.column = u"计划状态"_s, .fixedValues = PlanStatus::all(), .fromDictionary = false}};
    m.frozenColumns = 4;
    // 审批通过 rows in the row colour, 审批未通过 rows light red, the others
    // plain: no stripes (a painted value is never the striped one).
    m.colorRules = {colourByValue(u"计划状态"_s,
                                  {{PlanStatus::Approved, winColor(ctx.dm.oddRowColor)},
                                   {PlanStatus::Rejected, winColor(13290239)}},
                                  PlanStatus::Approved)};
    m.prints = {{.caption = u"打印招聘计划报表"_s, .templateName = u"zpjh"_s, .objectName = u"printPlanItem"_s,
                 .designCaption = u"设计招聘计划报表"_s, .designObjectName = u"designPlanItem"_s},
                {.caption = u"打印招聘详细报表"_s, .templateName = u"zpjhxx"_s, .objectName = u"printJobsItem"_s,
                 .designCaption = u"设计招聘详细报表"_s, .designObjectName = u"designJobsItem"_s}};
    m.designsInPrintMenu = false;
    m.printNeedsRows = true;
    m.detail = jobs();
    return m;
}

// The name is stored in a column called 招聘计划, like the table itself; the title is replaced so that
// the grid says 计划名称, as the edit form does.
GridColumn planNameColumn()
{
    GridColumn name = rowCountColumn(u"招聘计划"_s, 120);
    name.title = u"计划名称"_s;
    return name;
}

RecordModule module(ShellContext &ctx)
{
    RecordModule m = planList(ctx);
    // The list is ordered by plan number, while the category order set in planList goes by id, so
    // the two can differ.
    m.listOrder = u" order by [计划编号]"_s;
    m.columns = {moduleColumn(u"计划状态"_s, 70), totalLabelColumn(u"计划编号"_s, 70), planNameColumn(),
                 moduleColumn(u"招聘方式"_s, 70), moduleColumn(u"开始日期"_s, 80), moduleColumn(u"结束日期"_s, 80),
                 blueBold(sumColumn(u"预计费用"_s, 80)), sumColumn(u"招聘人数"_s, 60), moduleColumn(u"招聘说明"_s, 150),
                 moduleColumn(u"登记日期"_s, 80), moduleColumn(u"审批人"_s, 70), moduleColumn(u"审批日期"_s, 80),
                 moduleColumn(u"审批意见"_s, 150)};
    // 招聘备注 can be searched although the grid has no column for it.
    m.queryFields = {.text = {u"计划编号"_s, u"招聘计划"_s, u"招聘方式"_s, u"招聘说明"_s, u"招聘备注"_s, u"计划状态"_s,
                              u"审批意见"_s},
                     .number = {u"预计费用"_s, u"招聘人数"_s},
                     .date = {u"开始日期"_s, u"结束日期"_s, u"登记日期"_s}};
    m.queryTitle = u"招聘计划_高级查询"_s;
    m.toolbar = {toolButton(A::Add, u"addButton"_s, u"添加计划"_s),
                 toolButton(A::Edit, u"editButton"_s, u"修改计划"_s),
                 toolButton(A::DeleteOne, u"deleteButton"_s, u"单个删除"_s),
                 toolButton(A::DeleteMarked, u"deleteMarkedButton"_s, u"批量删除"_s),
                 toolButton(A::AdvancedQuery, u"queryButton"_s, u"计划查询"_s),
                 toolButton(A::ShowAll, u"showAllButton"_s, u"全部记录"_s),
                 toolButton(A::PrintMenu, u"printButton"_s, u"报表打印"_s),
                 toolButton(A::DesignMenu, u"designButton"_s, u"报表设计"_s),
                 toolButton(A::Export, u"exportButton"_s, u"导出数据"_s),
                 toolButton(A::Close, u"closeButton"_s, u"关闭窗口"_s)};
    // Leaves out adding, editing, deleting and report design. The object names end in 2 to keep
    // them distinct from the buttons of the full toolbar.
    m.reducedToolbar = {toolButton(A::AdvancedQuery, u"queryButton2"_s, u"计划查询"_s),
                        toolButton(A::ShowAll, u"showAllButton2"_s, u"全部记录"_s),
                        toolButton(A::PrintMenu, u"printButton2"_s, u"报表打印"_s, 0, true),
                        toolButton(A::Export, u"exportButton2"_s, u"导出数据"_s, 0, true),
                        toolButton(A::Close, u"closeButton2"_s, u"关闭窗口"_s)};
    m.addEditCaption = u"添加招聘计划"_s;
    m.editCaption = u"修改招聘计划"_s;
    m.editGuard = EditGuard{.column = u"计划状态"_s, .allowed = PlanStatus::editable(),
                            .refusal = PlanStatus::editRefusal()};
    // The operator is read when the row is made: the windows are built
    // before anyone signs in.
    const OperatorState &op = ctx.dm.op;
    m.newRowDefaults = [&op](RecordSet &row) {
        // Read once, so the three dates of a new plan agree even if midnight passes while the row
        // is being filled.
        const QString today = DateText::date(Clock::today());
        row.setValue(u"预计费用"_s, 0);
        row.setValue(u"招聘人数"_s, 1);
        row.setValue(u"开始日期"_s, today);
        row.setValue(u"结束日期"_s, today);
        row.setValue(u"登记日期"_s, today);
        row.setValue(u"登记人"_s, op.oprName);
    };
    // A plan's jobs go with it, in the delete's transaction.
    m.afterWrite = [](Db &db, const WrittenRow &row) {
        // Called for other writes too, and those must leave the jobs alone. Deleting plan 12
        // removes the jobs with zpid 12; left behind, they could no longer be reached, because the
        // job list finds rows only through a plan's id.
        if (row.write == WrittenRow::Write::Delete)
            db.exec(u"delete from [招聘计划详细] where [zpid]=?"_s, {row.value(u"id"_s)}, u"删除招聘计划的招聘信息"_s);
    };

    EditSpec &e = m.edit;
    e.formName = u"TfrmAddzpjh"_s;
    e.windowCaption = u"添加招聘计划"_s;
    EditField method = editField(u"招聘方式"_s, u"招聘方式："_s, EditField::Kind::Combo);
    method.dictionary = u"招聘方式"_s;
    e.fields = {editField(u"计划编号"_s, u"计划编号："_s, EditField::Kind::Text),
                requiredField(editField(u"招聘计划"_s, u"计划名称："_s, EditField::Kind::Text), u"计划名称必须填写！"_s),
                method,
                editField(u"预计费用"_s, u"预计费用："_s, EditField::Kind::Number),
                editField(u"招聘人数"_s, u"招聘人数："_s, EditField::Kind::Number),
                dateField(u"开始日期"_s, u"开始日期："_s),
                dateField(u"结束日期"_s, u"结束日期："_s),
                editField(u"招聘说明"_s, u"招聘说明："_s, EditField::Kind::Memo),
                editField(u"招聘备注"_s, u"招聘备注："_s, EditField::Kind::Memo),
                dateField(u"登记日期"_s, u"登记日期："_s),
                editField(u"登记人"_s, u" 登记人："_s, EditField::Kind::Text)};
    e.employeeArea = false;
    e.saveCaption = u"保存(&S)"_s;
    e.plainCancelCaption = u"取消(&C)"_s;
    // The lambda keeps this pointer and asks for db() at each check, so no connection is fetched
    // while the module is being built.
    TDataModule1 *dm = &ctx.dm;
    e.check = [dm](const EditState &state) -> std::optional<EditRefusal> {
        // The numbers are checked first and the first refusal ends the check, so the name query
        // runs only once both are accepted.
        for (const char *number : {"预计费用", "招聘人数"}) {
            if (auto refusal = numberRefusal(state, QString::fromUtf8(number)))
                return refusal;
        }
        return nameTaken(dm->db(), state);
    };
    e.periods = {{u"开始日期"_s, u"结束日期"_s}};
    // The first save of a plan puts it up for approval; a modified plan keeps its status.
    e.derive = [](RecordSet &row) {
        // The form has no status field and newRowDefaults sets none, so a new plan gets its status
        // here. Without the test for Insert, modifying a plan would send it back to waiting.
        if (row.state() == RecordSet::State::Insert)
            row.setValue(u"计划状态"_s, PlanStatus::Waiting);
    };
    return m;
}

} // namespace RecruitPlans

void registerRecruitPlans(WindowRegistry &windows)
{
    // The name must match the one in the first step of the recruitment page. Each call builds a
    // fresh module and hands the caller a new form.
    windows.add(u"TfrmZhaoPinjh"_s, [](ShellContext &ctx) {
        return new RecordListForm(ctx, RecruitPlans::module(ctx), u"TfrmZhaoPinjh"_s);
    });
}
