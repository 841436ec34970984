/*
 * Describes the training records list as data and registers the windows that work on it.
 * trainingModule() gathers the table, columns, query fields, captions and starting values, and has
 * fillEdit() complete the edit window's part. Columns are tied together by their names alone, so a
 * renamed column must change in the grid, query, category and edit lists alike. The plan
 * participants' menu item finds its dialog through the name registerTraining() gives it.
 */
#include "trainingmodule.h"

#include "addpxjhDlg.h"

#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

using namespace Qt::StringLiterals;

namespace {

using K = EditField::Kind;

const QString kMoney = u"￥,0.00;-￥,0.00"_s;

// The narrow literals are decoded as UTF-8, so the compiler must also store them as UTF-8 or the
// column names come out garbled.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QString::fromUtf8(n);
    return out;
}

void fillEdit(EditSpec &e)
{
    e.formName = u"TfrmAddpx"_s;
    e.windowCaption = u"添加培训"_s;
    e.recordWord = u"培训"_s;
    // Plans are read at every showing: a plan saved meanwhile is offered.
    EditField plan = editField(u"培训计划"_s, u"培训计划："_s, K::Combo, u"DBComboBox5"_s);
    plan.itemsSql = u"select [培训计划] from [培训计划]"_s;
    // Choosing a plan copies its columns over what was typed, its planned cost as the cost.
    plan.lookupTable = u"培训计划"_s;
    // The plan is found by its name, which can serve as a key because savePlan() in
    // trainingplans.cpp refuses a name already taken.
    plan.lookupColumn = u"培训计划"_s;
    // These columns have the same name in both tables, hence the doubled pairs; the cost needs its
    // own pair because its names differ.
    for (const char *c : {"主办部门", "培训课程", "培训类型", "培训形式", "培训机构", "培训地址", "授课教师", "授课时数", "起始时间",
                          "结束时间"})
        plan.lookupCopied.append({QString::fromUtf8(c), QString::fromUtf8(c)});
    plan.lookupCopied.append({u"计划费用"_s, u"培训费用"_s});
    EditField department = editField(u"主办部门"_s, u"主办部门："_s, K::Department, u"DBEdit9"_s);
    department.buttonName = u"SpeedButton1"_s;
    // The organiser: the rows are filed under the employee's own department.
    department.knownDepartment = false;
    EditField course = requiredField(editField(u"培训课程"_s, u"培训课程："_s, K::Combo, u"DBComboBox1"_s), u"培训课程必须填写！"_s);
    // The dictionary name must equal the one in trainingSettingsSpec(), and likewise for type and
    // form below.
    course.dictionary = u"培训课程"_s;
    EditField type = editField(u"培训类型"_s, u"培训类型："_s, K::Combo, u"DBComboBox2"_s);
    type.dictionary = u"培训类型"_s;
    EditField form = editField(u"培训形式"_s, u"培训形式："_s, K::Combo, u"DBComboBox3"_s);
    form.dictionary = u"培训形式"_s;
    e.fields = {plan,
                department,
                course,
                type,
                form,
                editField(u"培训机构"_s, u"培训机构："_s, K::Text, u"DBEdit10"_s),
                editField(u"培训地址"_s, u"培训地址："_s, K::Text, u"DBEdit11"_s),
                editField(u"授课教师"_s, u"授课教师："_s, K::Text, u"DBEdit12"_s),
                editField(u"授课时数"_s, u"授课时数："_s, K::Number, u"DBEdit13"_s),
                editField(u"起始时间"_s, u"起始时间："_s, K::Date, u"DBDateTimeEditEh1"_s),
                editField(u"结束时间"_s, u"结束时间："_s, K::PickedDate, u"DBDateTimeEditEh2"_s),
                editField(u"培训费用"_s, u"培训费用："_s, K::Number, u"DBEdit14"_s),
                editField(u"培训结果"_s, u"培训结果："_s, K::Text, u"DBEdit15"_s),
                editField(u"备注"_s, u"培训备注："_s, K::Memo, u"DBMemo1"_s)};
    // Start comes first, and both names must match date fields declared above.
    e.periods = {{u"起始时间"_s, u"结束时间"_s}};
    e.successMessage = u"保存成功！"_s;
}

// 添加培训计划中的人员: the plan's participants become records; the whole
// scope is listed afterwards, whether anything was added or not.
void addPlanParticipants(RecordListForm &list)
{
    // exec() blocks until the dialog closes, so the list below is read after its work; without a
    // dialog the list is still refreshed.
    if (auto *dialog = list.context().windows.as<TfrmAddpxjh>(u"TfrmAddpxjh"_s))
        dialog->exec();
    list.showAllRows();
}

} // namespace

RecordModule trainingModule()
{
    RecordModule m;
    m.table = u"培训管理"_s;
    m.recordName = u"培训记录"_s;
    // One employee's trainings stand together, but their order among themselves is not fixed.
    m.keyOrder = u" order by [员工编号]"_s;
    // Hours and cost are built apart from the list because they also need a format and a summed
    // footer.
    GridColumn hours = moduleColumn(u"授课时数"_s, 80);
    hours.format = u"0.##"_s;
    hours.footer = GridColumn::Footer::Sum;
    GridColumn cost = moduleColumn(u"培训费用"_s, 80);
    cost.format = kMoney;
    cost.footer = GridColumn::Footer::Sum;
    m.columns = {totalLabelColumn(u"培训课程"_s, 100),
                 rowCountColumn(u"员工编号"_s, 80),
                 moduleColumn(u"员工姓名"_s, 70),
                 moduleColumn(u"所属部门"_s, 150),
                 moduleColumn(u"培训计划"_s, 100),
                 moduleColumn(u"主办部门"_s, 100),
                 moduleColumn(u"培训机构"_s, 100),
                 moduleColumn(u"培训形式"_s, 70),
                 moduleColumn(u"培训类型"_s, 70),
                 moduleColumn(u"培训地址"_s, 100),
                 moduleColumn(u"授课教师"_s, 80),
                 hours,
                 moduleColumn(u"起始时间"_s, 80),
                 moduleColumn(u"结束时间"_s, 80),
                 cost,
                 moduleColumn(u"培训结果"_s, 80),
                 moduleColumn(u"职称"_s, 80),
                 moduleColumn(u"职务"_s, 80),
                 moduleColumn(u"工种"_s, 80),
                 moduleColumn(u"等级"_s, 80),
                 moduleColumn(u"身份证号"_s, 80),
                 moduleColumn(u"备注"_s, 300)};
    m.categoryTab = u"培训属性"_s;
    m.categories = {{.column = u"培训课程"_s, .fromDictionary = true},
                    {.column = u"培训类型"_s, .fromDictionary = true},
                    {.column = u"培训形式"_s, .fromDictionary = true}};
    // The three query lists together cover every grid column, split by value type; a new column
    // belongs in one of them as well.
    m.queryFields.text = names({"员工编号", "员工姓名", "所属部门", "培训课程", "培训计划", "主办部门", "培训机构", "培训形式",
                                "培训类型", "培训地址", "授课教师", "培训结果", "职称", "职务", "工种", "等级", "身份证号", "备注"});
    m.queryFields.number = names({"培训费用", "授课时数"});
    m.queryFields.date = names({"起始时间", "结束时间"});
    m.queryTitle = u"培训管理_高级查询"_s;
    m.addCaption = u"添加培训"_s;
    m.queryCaption = u"培训查询"_s;
    m.addEditCaption = u"添加单个人员培训"_s;
    m.editCaption = u"修改单个培训记录"_s;
    m.batchEditCaption = u"批量修改培训记录"_s;
    m.importCaption = u"导入数据_培训管理"_s;
    m.addMenuItems = {moduleButton(u"N2"_s, u"添加培训计划中的人员"_s, addPlanParticipants)};
    m.reportTemplate = u"peixun"_s;
    m.printCaption = u"打印培训报表"_s;
    m.designCaption = u"设计培训报表"_s;
    // The function itself is handed over, not its result, so building the module does not fix the
    // date.
    m.newRowDefaults = startingRow(newTrainingValues);
    fillEdit(m.edit);
    return m;
}

// Both dates come from the one `today`, so a new row's period starts and ends on the same day.
FieldValues newTrainingValues(const QDate &today)
{
    const QString day = DateText::date(today);
    return {{u"培训费用"_s, 0}, {u"授课时数"_s, 0}, {u"起始时间"_s, day}, {u"结束时间"_s, day}};
}

// Each factory runs when its window is created, so every list form gets a freshly built module.
void registerTraining(WindowRegistry &windows)
{
    windows.add(u"TfrmPeiXun"_s, [](ShellContext &ctx) { return new RecordListForm(ctx, trainingModule(), u"TfrmPeiXun"_s); });
    windows.add(u"TfrmAddpxjh"_s, [](ShellContext &ctx) { return new TfrmAddpxjh(ctx); });
}
