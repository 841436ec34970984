#include "dailyrecords.h"

#include "frame/records/monthrecords.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

namespace {

using A = ToolButton::Action;
using K = EditField::Kind;
using S = QString;

const S kItem = S("考勤项目");
const S kValue = S("项目数值");
const S kDate = S("考勤日期");
const S kStart = S("起始日期");
const S kEnd = S("结束日期");
const S kMonth = S("所属月份");
const S kOrder = S(" order by [所属月份] desc,[员工编号]");

GridColumn valueColumn()
{
    GridColumn c = styledColumn(moduleColumn(kValue, 70), Qt::red, true);
    c.footer = GridColumn::Footer::Sum;
    return c;
}

void fillEdit(EditSpec &e)
{
    e.formName = S("TfrmaddKqrc");
    e.windowCaption = S("添加日常考勤");
    e.recordWord = S("记录");
    EditField item = requiredField(editField(kItem, S("考勤项目："), K::Combo, S("DBComboBox1")), S("请选择考勤项目！"));
    // The entered items in their order, read again at every showing; computed
    // items are not offered, but any typed name is kept as it is.
    item.itemsSql = S("select [考勤项目] from [考勤项目] where [项目类型]='平时录入项目' order by [序号]");
    e.fields = {item,
                editField(kValue, S("项目数值："), K::Number, S("DBEdit9")),
                editField(kStart, S("起始日期："), K::Date, S("DBDateTimeEditEh2")),
                editField(kEnd, S("结束日期："), K::Date, S("DBDateTimeEditEh3")),
                requiredField(editField(kDate, S("考勤日期："), K::Date, S("DBDateTimeEditEh1")), S("考勤日期必须填写！")),
                editField(S("备注"), S("考勤备注："), K::Memo, S("DBMemo1"))};
    // The date decides the month, so it must be one; the value is summed.
    e.check = [](const EditState &s) -> std::optional<EditRefusal> {
        if (auto refusal = dateRefusal(s, kDate))
            return refusal;
        return numberRefusal(s, kValue);
    };
    e.periods = {{kStart, kEnd}};
    e.derive = [](RecordSet &row) { MonthRecords::deriveMonth(row, kDate); };
    e.batchColumns = {moduleColumn(kMonth, 60)};
    e.batchColumns << employeeColumns();
    e.batchColumns << QList<GridColumn>{moduleColumn(S("所属部门"), 150), moduleColumn(kDate, 80), moduleColumn(kItem, 90),
                                        valueColumn(), moduleColumn(kStart, 80), moduleColumn(kEnd, 80),
                                        moduleColumn(S("职称"), 70), moduleColumn(S("职务"), 70), moduleColumn(S("工种"), 70),
                                        moduleColumn(S("等级"), 60), moduleColumn(S("身份证号"), 130)};
    e.successMessage = S("保存成功！");
}

} // namespace

RecordModule dailyRecordsModule()
{
    RecordModule m;
    m.table = S("考勤信息");
    m.recordName = S("考勤记录");
    m.keyOrder = kOrder;
    m.listOrder = kOrder;
    m.columns = employeeColumns();
    m.columns << QList<GridColumn>{moduleColumn(S("所属部门"), 200), styledColumn(moduleColumn(kItem, 90), Qt::blue, true),
                                   valueColumn(), moduleColumn(kDate, 80), moduleColumn(kStart, 80), moduleColumn(kEnd, 80),
                                   moduleColumn(S("职称"), 70), moduleColumn(kMonth, 60), moduleColumn(S("职务"), 70),
                                   moduleColumn(S("工种"), 70), moduleColumn(S("等级"), 60), moduleColumn(S("身份证号"), 130)};
    m.frozenColumns = 3;
    m.departmentTabFirst = true;
    m.categoryTab = S("其他属性");
    m.attributeCategories = true;
    m.queryFields.text = {S("员工编号"), S("员工姓名"), S("所属部门"), kItem,   kMonth, S("职称"),
                          S("职务"),     S("工种"),     S("等级"),     S("身份证号"), S("备注")};
    m.queryFields.number = {kValue};
    m.queryFields.date = {kDate, kStart, kEnd};
    m.queryTitle = S("日常考勤_高级查询");
    m.addCaption = S("添加考勤");
    m.queryCaption = S("考勤查询");
    m.addEditCaption = S("添加日常考勤");
    m.editCaption = S("修改日常考勤");
    m.batchEditCaption = S("批量修改信息");
    m.importCaption = S("导入数据_日常考勤记录");
    m.reportTemplate = S("kaoqin");
    m.printCaption = S("打印日常考勤记录报表");
    m.designCaption = S("设计日常考勤记录报表");
    // The standard strip with 添加考勤 a plain button.
    m.toolbar = standardToolbar(m);
    m.toolbar.first().action = A::Add;
    // 报表打印 prints the records at once, behind the print right.
    m.reducedToolbar = {toolButton(A::AdvancedQuery, S("queryButton2"), m.queryCaption),
                        toolButton(A::ShowAll, S("showAllButton2"), S("全部记录")),
                        toolButton(A::Print, S("printButton2"), S("报表打印"), 0, true),
                        toolButton(A::Export, S("exportButton2"), S("导出数据"), 0, true),
                        toolButton(A::Close, S("closeButton2"), S("关闭窗口"))};
    m.newRowDefaults = [](RecordSet &rs) {
        rs.setValue(kValue, 0);
        const S today = DateText::date(Clock::today());
        for (const S &f : {kDate, kStart, kEnd})
            rs.setValue(f, today);
    };
    fillEdit(m.edit);
    return m;
}

void registerDailyRecords(WindowRegistry &windows)
{
    windows.add(S("TfrmKaoqinRc"), [](ShellContext &ctx) { return new RecordListForm(ctx, dailyRecordsModule(), S("TfrmKaoqinRc")); });
}
