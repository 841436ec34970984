#include "trainingmodule.h"

#include "addpxjhDlg.h"

#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

namespace {

using K = EditField::Kind;
using S = QString;

const S kMoney = S("￥,0.00;-￥,0.00");

QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << S::fromUtf8(n);
    return out;
}

void fillEdit(EditSpec &e)
{
    e.formName = S("TfrmAddpx");
    e.windowCaption = S("添加培训");
    e.recordWord = S("培训");
    // Plans are read at every showing: a plan saved meanwhile is offered.
    EditField plan = editField(S("培训计划"), S("培训计划："), K::Combo, S("DBComboBox5"));
    plan.itemsSql = S("select [培训计划] from [培训计划]");
    // Choosing a plan copies its columns over what was typed, its planned cost as the cost.
    plan.lookupTable = S("培训计划");
    plan.lookupColumn = S("培训计划");
    for (const char *c : {"主办部门", "培训课程", "培训类型", "培训形式", "培训机构", "培训地址", "授课教师", "授课时数", "起始时间",
                          "结束时间"})
        plan.lookupCopied.append({S::fromUtf8(c), S::fromUtf8(c)});
    plan.lookupCopied.append({S("计划费用"), S("培训费用")});
    EditField department = editField(S("主办部门"), S("主办部门："), K::Department, S("DBEdit9"));
    department.buttonName = S("SpeedButton1");
    // The organiser: the rows are filed under the employee's own department.
    department.knownDepartment = false;
    EditField course = requiredField(editField(S("培训课程"), S("培训课程："), K::Combo, S("DBComboBox1")), S("培训课程必须填写！"));
    course.dictionary = S("培训课程");
    EditField type = editField(S("培训类型"), S("培训类型："), K::Combo, S("DBComboBox2"));
    type.dictionary = S("培训类型");
    EditField form = editField(S("培训形式"), S("培训形式："), K::Combo, S("DBComboBox3"));
    form.dictionary = S("培训形式");
    e.fields = {plan,
                department,
                course,
                type,
                form,
                editField(S("培训机构"), S("培训机构："), K::Text, S("DBEdit10")),
                editField(S("培训地址"), S("培训地址："), K::Text, S("DBEdit11")),
                editField(S("授课教师"), S("授课教师："), K::Text, S("DBEdit12")),
                editField(S("授课时数"), S("授课时数："), K::Number, S("DBEdit13")),
                editField(S("起始时间"), S("起始时间："), K::Date, S("DBDateTimeEditEh1")),
                editField(S("结束时间"), S("结束时间："), K::PickedDate, S("DBDateTimeEditEh2")),
                editField(S("培训费用"), S("培训费用："), K::Number, S("DBEdit14")),
                editField(S("培训结果"), S("培训结果："), K::Text, S("DBEdit15")),
                editField(S("备注"), S("培训备注："), K::Memo, S("DBMemo1"))};
    e.periods = {{S("起始时间"), S("结束时间")}};
    e.successMessage = S("保存成功！");
}

// 添加培训计划中的人员: the plan's participants become records; the whole
// scope is listed afterwards, whether anything was added or not.
void addPlanParticipants(RecordListForm &list)
{
    if (auto *dialog = list.context().windows.as<TfrmAddpxjh>(S("TfrmAddpxjh")))
        dialog->exec();
    list.showAllRows();
}

} // namespace

RecordModule trainingModule()
{
    RecordModule m;
    m.table = S("培训管理");
    m.recordName = S("培训记录");
    m.keyOrder = S(" order by [员工编号]");
    GridColumn hours = moduleColumn(S("授课时数"), 80);
    hours.format = S("0.##");
    hours.footer = GridColumn::Footer::Sum;
    GridColumn cost = moduleColumn(S("培训费用"), 80);
    cost.format = kMoney;
    cost.footer = GridColumn::Footer::Sum;
    m.columns = {totalLabelColumn(S("培训课程"), 100),
                 rowCountColumn(S("员工编号"), 80),
                 moduleColumn(S("员工姓名"), 70),
                 moduleColumn(S("所属部门"), 150),
                 moduleColumn(S("培训计划"), 100),
                 moduleColumn(S("主办部门"), 100),
                 moduleColumn(S("培训机构"), 100),
                 moduleColumn(S("培训形式"), 70),
                 moduleColumn(S("培训类型"), 70),
                 moduleColumn(S("培训地址"), 100),
                 moduleColumn(S("授课教师"), 80),
                 hours,
                 moduleColumn(S("起始时间"), 80),
                 moduleColumn(S("结束时间"), 80),
                 cost,
                 moduleColumn(S("培训结果"), 80),
                 moduleColumn(S("职称"), 80),
                 moduleColumn(S("职务"), 80),
                 moduleColumn(S("工种"), 80),
                 moduleColumn(S("等级"), 80),
                 moduleColumn(S("身份证号"), 80),
                 moduleColumn(S("备注"), 300)};
    m.categoryTab = S("培训属性");
    m.categories = {{S("培训课程"), {}, true}, {S("培训类型"), {}, true}, {S("培训形式"), {}, true}};
    m.queryFields.text = names({"员工编号", "员工姓名", "所属部门", "培训课程", "培训计划", "主办部门", "培训机构", "培训形式",
                                "培训类型", "培训地址", "授课教师", "培训结果", "职称", "职务", "工种", "等级", "身份证号", "备注"});
    m.queryFields.number = names({"培训费用", "授课时数"});
    m.queryFields.date = names({"起始时间", "结束时间"});
    m.queryTitle = S("培训管理_高级查询");
    m.addCaption = S("添加培训");
    m.queryCaption = S("培训查询");
    m.addEditCaption = S("添加单个人员培训");
    m.editCaption = S("修改单个培训记录");
    m.batchEditCaption = S("批量修改培训记录");
    m.importCaption = S("导入数据_培训管理");
    m.addMenuItems = {moduleButton(S("N2"), S("添加培训计划中的人员"), addPlanParticipants)};
    m.reportTemplate = S("peixun");
    m.printCaption = S("打印培训报表");
    m.designCaption = S("设计培训报表");
    m.newRowDefaults = startingRow(newTrainingValues);
    fillEdit(m.edit);
    return m;
}

FieldValues newTrainingValues(const QDate &today)
{
    const QString day = DateText::date(today);
    return {{S("培训费用"), 0}, {S("授课时数"), 0}, {S("起始时间"), day}, {S("结束时间"), day}};
}

void registerTraining(WindowRegistry &windows)
{
    windows.add(S("TfrmPeiXun"), [](ShellContext &ctx) { return new RecordListForm(ctx, trainingModule(), S("TfrmPeiXun")); });
    windows.add(S("TfrmAddpxjh"), [](ShellContext &ctx) { return new TfrmAddpxjh(ctx); });
}
