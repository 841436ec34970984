/*
 * Describes the window of daily attendance records as data for the shared record list: columns,
 * query fields, captions, toolbars and the edit form. Behaviour is added through three callbacks:
 * one fills a new row, one refuses a bad date or value, and one derives the month from the
 * attendance date. A record thus starts with today's dates, is checked, and gets its month from
 * the date, not from the operator. The column names are shared constants, so the list, the form
 * and the callbacks address the same fields.
 */
#include "dailyrecords.h"

#include "frame/records/monthrecords.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

using namespace Qt::StringLiterals;

namespace {

using A = ToolButton::Action;
using K = EditField::Kind;

const QString kItem = u"考勤项目"_s;
const QString kValue = u"项目数值"_s;
const QString kDate = u"考勤日期"_s;
const QString kStart = u"起始日期"_s;
const QString kEnd = u"结束日期"_s;
const QString kMonth = u"所属月份"_s;
const QString kOrder = u" order by [所属月份] desc,[员工编号]"_s;

// Used by both the main list and the batch grid, so the value looks the same and is summed in
// each.
GridColumn valueColumn()
{
    GridColumn c = styledColumn(moduleColumn(kValue, 70), Qt::red, true);
    c.footer = GridColumn::Footer::Sum;
    return c;
}

// Fills the edit part of the module: the form's fields, its checks, the derived month and the
// columns of the batch grid.
void fillEdit(EditSpec &e)
{
    e.formName = u"TfrmaddKqrc"_s;
    e.windowCaption = u"添加日常考勤"_s;
    e.recordWord = u"记录"_s;
    EditField item = requiredField(editField(kItem, u"考勤项目："_s, K::Combo, u"DBComboBox1"_s), u"请选择考勤项目！"_s);
    // The entered items in their order, read again at every showing; computed
    // items are not offered, but any typed name is kept as it is.
    item.itemsSql = u"select [考勤项目] from [考勤项目] where [项目类型]='平时录入项目' order by [序号]"_s;
    // Only the item and the attendance date are required. The month has no field here, because it
    // is derived from the date.
    e.fields = {item,
                editField(kValue, u"项目数值："_s, K::Number, u"DBEdit9"_s),
                editField(kStart, u"起始日期："_s, K::Date, u"DBDateTimeEditEh2"_s),
                editField(kEnd, u"结束日期："_s, K::Date, u"DBDateTimeEditEh3"_s),
                requiredField(editField(kDate, u"考勤日期："_s, K::Date, u"DBDateTimeEditEh1"_s), u"考勤日期必须填写！"_s),
                editField(u"备注"_s, u"考勤备注："_s, K::Memo, u"DBMemo1"_s)};
    // The date decides the month, so it must be one; the value is summed.
    e.check = [](const EditState &s) -> std::optional<EditRefusal> {
        // One refusal at a time: the date is tested first, and the value is looked at only when
        // the date has passed.
        if (auto refusal = dateRefusal(s, kDate))
            return refusal;
        return numberRefusal(s, kValue);
    };
    // Names the start and end dates as one period, start first.
    e.periods = {{kStart, kEnd}};
    // Only the attendance date counts for the month: a record dated 31 March whose period ends in
    // April belongs to March.
    e.derive = [](RecordSet &row) { MonthRecords::deriveMonth(row, kDate); };
    // The batch grid puts the month first, before the employee columns; the main list has it
    // further right, after 职称.
    e.batchColumns = {moduleColumn(kMonth, 60)};
    e.batchColumns << employeeColumns();
    e.batchColumns << QList<GridColumn>{moduleColumn(u"所属部门"_s, 150), moduleColumn(kDate, 80), moduleColumn(kItem, 90),
                                        valueColumn(), moduleColumn(kStart, 80), moduleColumn(kEnd, 80),
                                        moduleColumn(u"职称"_s, 70), moduleColumn(u"职务"_s, 70), moduleColumn(u"工种"_s, 70),
                                        moduleColumn(u"等级"_s, 60), moduleColumn(u"身份证号"_s, 130)};
    e.successMessage = u"保存成功！"_s;
}

} // namespace

RecordModule dailyRecordsModule()
{
    // The edit form is filled in last, by fillEdit, which touches nothing but m.edit; the rest of
    // the module is set here.
    RecordModule m;
    m.table = u"考勤信息"_s;
    m.recordName = u"考勤记录"_s;
    // One order serves both as key order and as list order: newest month first, then by employee
    // number.
    m.keyOrder = kOrder;
    m.listOrder = kOrder;
    m.columns = employeeColumns();
    m.columns << QList<GridColumn>{moduleColumn(u"所属部门"_s, 200), styledColumn(moduleColumn(kItem, 90), Qt::blue, true),
                                   valueColumn(), moduleColumn(kDate, 80), moduleColumn(kStart, 80), moduleColumn(kEnd, 80),
                                   moduleColumn(u"职称"_s, 70), moduleColumn(kMonth, 60), moduleColumn(u"职务"_s, 70),
                                   moduleColumn(u"工种"_s, 70), moduleColumn(u"等级"_s, 60), moduleColumn(u"身份证号"_s, 130)};
    m.frozenColumns = 3;
    m.departmentTabFirst = true;
    m.categoryTab = u"其他属性"_s;
    m.attributeCategories = true;
    // The month is queried as text, since it is a key and not a date; the three real dates and the
    // one summed value have their own groups below.
    m.queryFields.text = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, kItem,   kMonth, u"职称"_s,
                          u"职务"_s,     u"工种"_s,     u"等级"_s,     u"身份证号"_s, u"备注"_s};
    m.queryFields.number = {kValue};
    m.queryFields.date = {kDate, kStart, kEnd};
    m.queryTitle = u"日常考勤_高级查询"_s;
    m.addCaption = u"添加考勤"_s;
    m.queryCaption = u"考勤查询"_s;
    m.addEditCaption = u"添加日常考勤"_s;
    m.editCaption = u"修改日常考勤"_s;
    m.batchEditCaption = u"批量修改信息"_s;
    m.importCaption = u"导入数据_日常考勤记录"_s;
    m.reportTemplate = u"kaoqin"_s;
    m.printCaption = u"打印日常考勤记录报表"_s;
    m.designCaption = u"设计日常考勤记录报表"_s;
    // The standard strip with 添加考勤 a plain button.
    m.toolbar = standardToolbar(m);
    // Relies on the add button being the first of the standard strip; if that order changed,
    // another button would be turned into the add action.
    m.toolbar.first().action = A::Add;
    // 报表打印 prints the records at once, behind the print right.
    m.reducedToolbar = {toolButton(A::AdvancedQuery, u"queryButton2"_s, m.queryCaption),
                        toolButton(A::ShowAll, u"showAllButton2"_s, u"全部记录"_s),
                        toolButton(A::Print, u"printButton2"_s, u"报表打印"_s, 0, true),
                        toolButton(A::Export, u"exportButton2"_s, u"导出数据"_s, 0, true),
                        toolButton(A::Close, u"closeButton2"_s, u"关闭窗口"_s)};
    // Today is read once, so the three dates agree even when midnight passes in between, and a new
    // record starts as a period of one day. The value starts at 0, not null. The month is left out
    // because the derive callback sets it.
    m.newRowDefaults = [](RecordSet &rs) {
        rs.setValue(kValue, 0);
        const QString today = DateText::date(Clock::today());
        for (const QString &f : {kDate, kStart, kEnd})
            rs.setValue(f, today);
    };
    fillEdit(m.edit);
    return m;
}

void registerDailyRecords(WindowRegistry &windows)
{
    // The module is built again for each window, so no two windows share its lists or callbacks.
    windows.add(u"TfrmKaoqinRc"_s, [](ShellContext &ctx) { return new RecordListForm(ctx, dailyRecordsModule(), u"TfrmKaoqinRc"_s); });
}
