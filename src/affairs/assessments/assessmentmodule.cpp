/*
 * Describes the assessment records of [考核管理] for the general record list form. assessmentModule()
 * collects columns, categories, query fields, captions, printing and toolbars in one RecordModule,
 * and fillEdit() adds the edit form to it. The only behaviour supplied here is the month derived
 * from the assessment date and the starting values of a new row.
 */
#include "assessmentmodule.h"

#include "frame/records/monthrecords.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

using namespace Qt::StringLiterals;

namespace {

using K = EditField::Kind;

// One name serves three purposes: 考核项目 becomes the field, the dictionary its choices come from,
// and, with a colon added, the label 考核项目：. It therefore suits only columns named like their
// dictionary.
EditField dictionaryBox(const char *field, const char *objectName)
{
    EditField f = editField(QString::fromUtf8(field), u""_s, K::Combo, QString::fromLatin1(objectName));
    f.label = f.field + u"："_s;
    f.dictionary = f.field;
    return f;
}

void fillEdit(EditSpec &e)
{
    e.formName = u"TfrmAddkh"_s;
    e.windowCaption = u"添加考核"_s;
    e.recordWord = u"记录"_s;
    // The item and the date are built ahead of the list because they alone carry a message for
    // being left empty.
    EditField item = dictionaryBox("考核项目", "DBComboBox1");
    item.requiredMessage = u"请选择考核项目！"_s;
    EditField date = editField(u"考核日期"_s, u"考核日期："_s, K::Date, u"DBDateTimeEditEh1"_s);
    date.requiredMessage = u"考核日期必须填写！"_s;
    e.fields = {item,
                dictionaryBox("考核期间", "DBComboBox2"),
                dictionaryBox("考核等级", "DBComboBox3"),
                editField(u"考核分值"_s, u"考核分值："_s, K::Number, u"DBEdit6"_s),
                date,
                editField(u"评价人"_s, u"评价人："_s, K::Text, u"DBEdit3"_s),
                editField(u"考核评价"_s, u"考核评价："_s, K::Memo, u"DBMemo2"_s),
                editField(u"备注"_s, u"考核备注："_s, K::Memo, u"DBMemo1"_s)};
    // The month follows the row's own date, on every row a save writes.
    e.derive = [](RecordSet &row) { MonthRecords::deriveMonth(row, u"考核日期"_s); };
    e.successMessage = u"保存成功！"_s;
}

} // namespace

RecordModule assessmentModule()
{
    RecordModule m;
    m.table = u"考核管理"_s;
    m.recordName = u"考核记录"_s;
    m.keyOrder = u" order by [员工编号]"_s;
    m.columns = employeeColumns();
    // These columns follow the employee columns set above. 所属部门 gets a width of 150, the others
    // 80.
    for (const char *f : {"所属部门", "考核项目", "考核期间", "考核等级", "考核分值", "考核评价", "评价人", "考核日期", "备注",
                          "职称", "职务", "工种", "等级", "身份证号"})
        m.columns << moduleColumn(QString::fromUtf8(f), QByteArray(f) == "所属部门" ? 150 : 80);
    m.frozenColumns = 3;
    m.categoryTab = u"考核属性"_s;
    m.categories = {CategoryNode{.column = u"考核项目"_s, .fromDictionary = true},
                    CategoryNode{.column = u"考核期间"_s, .fromDictionary = true},
                    CategoryNode{.column = u"考核等级"_s, .fromDictionary = true}};
    // 所属月份 can be searched although the edit form offers no field for it.
    m.queryFields.text = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"考核项目"_s, u"考核期间"_s,
                          u"考核等级"_s, u"考核评价"_s, u"评价人"_s,   u"所属月份"_s, u"职称"_s,
                          u"职务"_s,     u"工种"_s,     u"等级"_s,     u"身份证号"_s, u"备注"_s};
    m.queryFields.number = {u"考核分值"_s};
    m.queryFields.date = {u"考核日期"_s};
    m.queryTitle = u"考核管理_高级查询"_s;
    m.addCaption = u"添加考核"_s;
    m.queryCaption = u"考核查询"_s;
    m.addEditCaption = u"添加考核"_s;
    m.editCaption = u"修改考核信息"_s;
    m.batchEditCaption = u"批量修改信息"_s;
    m.importCaption = u"导入数据_考核管理"_s;
    m.prints = {{.caption = u"打印考核报表"_s, .templateName = u"kaohe"_s, .objectName = u"N7"_s,
                 .designCaption = u"设计考核报表"_s, .designObjectName = u"N9"_s}};
    m.printKeepsEdit = true;
    // Both toolbars take their captions from the module, so addCaption and queryCaption must be
    // set before these calls.
    m.toolbar = MonthRecords::fullToolbar(m.addCaption, m.queryCaption);
    m.reducedToolbar = MonthRecords::reducedToolbar(m.queryCaption);
    // The function is handed over, not its result, so the date is supplied when the values are
    // asked for.
    m.newRowDefaults = startingRow(newAssessmentValues);
    fillEdit(m.edit);
    return m;
}

// A new row starts with a score of 0 and the given day, stored as text in the form
// DateText::date() produces. Taking the day as a parameter keeps the clock out of this function.
FieldValues newAssessmentValues(const QDate &today)
{
    return {{u"考核分值"_s, 0}, {u"考核日期"_s, DateText::date(today)}};
}

void registerAssessments(WindowRegistry &windows)
{
    // The module is built inside the factory, so registering costs nothing until a window is
    // created.
    windows.add(u"TfrmKaohe"_s, [](ShellContext &ctx) { return new RecordListForm(ctx, assessmentModule(), u"TfrmKaohe"_s); });
}
