#include "assessmentmodule.h"

#include "frame/records/monthrecords.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

namespace {

using K = EditField::Kind;
using S = QString;

EditField dictionaryBox(const char *field, const char *objectName)
{
    EditField f = editField(S::fromUtf8(field), S(""), K::Combo, S::fromLatin1(objectName));
    f.label = f.field + S("：");
    f.dictionary = f.field;
    return f;
}

void fillEdit(EditSpec &e)
{
    e.formName = S("TfrmAddkh");
    e.windowCaption = S("添加考核");
    e.recordWord = S("记录");
    EditField item = dictionaryBox("考核项目", "DBComboBox1");
    item.requiredMessage = S("请选择考核项目！");
    EditField date = editField(S("考核日期"), S("考核日期："), K::Date, S("DBDateTimeEditEh1"));
    date.requiredMessage = S("考核日期必须填写！");
    e.fields = {item,
                dictionaryBox("考核期间", "DBComboBox2"),
                dictionaryBox("考核等级", "DBComboBox3"),
                editField(S("考核分值"), S("考核分值："), K::Number, S("DBEdit6")),
                date,
                editField(S("评价人"), S("评价人："), K::Text, S("DBEdit3")),
                editField(S("考核评价"), S("考核评价："), K::Memo, S("DBMemo2")),
                editField(S("备注"), S("考核备注："), K::Memo, S("DBMemo1"))};
    // The month follows the row's own date, on every row a save writes.
    e.derive = [](RecordSet &row) { MonthRecords::deriveMonth(row, S("考核日期")); };
    e.successMessage = S("保存成功！");
}

} // namespace

RecordModule assessmentModule()
{
    RecordModule m;
    m.table = S("考核管理");
    m.recordName = S("考核记录");
    m.keyOrder = S(" order by [员工编号]");
    m.columns = employeeColumns();
    for (const char *f : {"所属部门", "考核项目", "考核期间", "考核等级", "考核分值", "考核评价", "评价人", "考核日期", "备注",
                          "职称", "职务", "工种", "等级", "身份证号"})
        m.columns << moduleColumn(S::fromUtf8(f), QByteArray(f) == "所属部门" ? 150 : 80);
    m.frozenColumns = 3;
    m.categoryTab = S("考核属性");
    m.categories = {CategoryNode{S("考核项目"), {}, true}, CategoryNode{S("考核期间"), {}, true},
                    CategoryNode{S("考核等级"), {}, true}};
    m.queryFields.text = {S("员工编号"), S("员工姓名"), S("所属部门"), S("考核项目"), S("考核期间"),
                          S("考核等级"), S("考核评价"), S("评价人"),   S("所属月份"), S("职称"),
                          S("职务"),     S("工种"),     S("等级"),     S("身份证号"), S("备注")};
    m.queryFields.number = {S("考核分值")};
    m.queryFields.date = {S("考核日期")};
    m.queryTitle = S("考核管理_高级查询");
    m.addCaption = S("添加考核");
    m.queryCaption = S("考核查询");
    m.addEditCaption = S("添加考核");
    m.editCaption = S("修改考核信息");
    m.batchEditCaption = S("批量修改信息");
    m.importCaption = S("导入数据_考核管理");
    m.prints = {{S("打印考核报表"), S("kaohe"), S("N7"), S("设计考核报表"), S("N9")}};
    m.printKeepsEdit = true;
    m.toolbar = MonthRecords::fullToolbar(m.addCaption, m.queryCaption);
    m.reducedToolbar = MonthRecords::reducedToolbar(m.queryCaption);
    m.newRowDefaults = startingRow(newAssessmentValues);
    fillEdit(m.edit);
    return m;
}

FieldValues newAssessmentValues(const QDate &today)
{
    return {{S("考核分值"), 0}, {S("考核日期"), DateText::date(today)}};
}

void registerAssessments(WindowRegistry &windows)
{
    windows.add(S("TfrmKaohe"), [](ShellContext &ctx) { return new RecordListForm(ctx, assessmentModule(), S("TfrmKaohe")); });
}
