/*
 * Describes the certificate list and its edit window as data, which the window registered at the
 * end hands to a RecordListForm. Whether a certificate is in force is decided twice from its term
 * kind and end date: validity() answers for one loaded row and drives the row colour, while the
 * two SQL conditions answer for the category tree. Both must keep the same rule, or a row listed
 * as expired would not be coloured as such. Today comes from the clock at each evaluation and is
 * not stored in the module.
 */
#include "certificatemodule.h"

#include "frame/records/monthrecords.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

using namespace Qt::StringLiterals;

namespace {

using K = EditField::Kind;

// These texts are shared by the edit check, validity() and the row colour. The SQL conditions
// spell the same column and value out in their own text, so a change here has to be made there
// too.
const QString kTerm = u"有无期限"_s;
const QString kEnd = u"到期日期"_s;
const QString kFixedTerm = u"有期限"_s;

void fillEdit(EditSpec &e)
{
    e.formName = u"TfrmAddzz"_s;
    e.windowCaption = u"添加证照"_s;
    e.recordWord = u"证照"_s;
    e.findCaption = u"查找记录"_s;
    EditField type = requiredField(editField(u"证照类型"_s, u"证照类型："_s, K::Combo, u"DBComboBox1"_s), u"证照类型必须填写！"_s);
    type.dictionary = u"证照类型"_s;
    // Choosing a type brings whether it has a term; a typed unknown type keeps it.
    type.lookupTable = u"证照类型"_s;
    type.lookupColumn = u"证照类型"_s;
    // 有无期限 is read-only in this window, so the copy from the chosen type is how the operator
    // changes it, and the check further down depends on the result.
    type.lookupCopied = {{kTerm, kTerm}};
    EditField picture = editField(u"image"_s, u"证照图片："_s, K::Picture, u"Image1"_s);
    picture.pictureButtons = {u"SpeedButton2"_s, u"SpeedButton8"_s, u"SpeedButton7"_s, u"SpeedButton4"_s};
    picture.pictureEmptyText = u"此处为证照图片"_s;
    e.fields = {editField(u"证照编号"_s, u"证照编号："_s, K::Text, u"DBEdit9"_s),
                type,
                editField(u"证照名称"_s, u"证照名称："_s, K::Text, u"DBEdit10"_s),
                readOnlyField(editField(u"有无期限"_s, u"有无期限："_s, K::Text, u"DBEdit11"_s)),
                editField(u"发证机关"_s, u"发证机关："_s, K::Text, u"DBEdit12"_s),
                editField(u"取证日期"_s, u"取证日期："_s, K::Date, u"DBDateTimeEditEh1"_s),
                editField(u"生效日期"_s, u"生效日期："_s, K::Date, u"DBDateTimeEditEh2"_s),
                editField(u"到期日期"_s, u"到期日期："_s, K::Date, u"DBDateTimeEditEh3"_s),
                editField(u"备注"_s, u"备注："_s, K::Memo, u"DBMemo1"_s),
                picture};
    // A certificate with a term needs both of its dates; the focus stays where it was.
    e.check = [](const EditState &s) -> std::optional<EditRefusal> {
        // Any other term, an empty one included, lets the row through without dates. When both
        // dates are empty, the refusal names the start date because it is tested first.
        if (s.text(kTerm).trimmed() != kFixedTerm)
            return std::nullopt;
        if (s.text(u"生效日期"_s).trimmed().isEmpty())
            return EditRefusal{.message = u"证照有期限，请输入生效日期！"_s};
        if (s.text(kEnd).trimmed().isEmpty())
            return EditRefusal{.message = u"证照有期限，请输入到期日期！"_s};
        return std::nullopt;
    };
    e.periods = {{u"生效日期"_s, kEnd}};
    e.successMessage = u"保存成功！"_s;
}

} // namespace

namespace Certificates {

Validity validity(const QString &term, const QVariant &end, const QDate &today)
{
    const QString t = term.trimmed();
    // The end date is not looked at here, so one left over on a certificate without a term does
    // not make it expire.
    if (t == u"无期限"_s)
        return Validity::Valid;
    if (t != kFixedTerm)
        return Validity::Neither;
    // A Null end date is sorted out before parsing. Text that is no date gives an empty optional
    // as well, and both end as Neither.
    const std::optional<QDate> date = end.isNull() ? std::nullopt : DateText::parseDate(end.toString());
    // A certificate with a term but no end date is neither in force nor due.
    if (!date)
        return Validity::Neither;
    // The end day itself already counts as expired: with an end of 2024-05-10 the result is Valid
    // on 2024-05-09 and Expired on 2024-05-10.
    return *date > today ? Validity::Valid : Validity::Expired;
}

QString validCondition(const QDate &today)
{
    // The outer parentheses keep the "or" from escaping the " and " this text is appended to;
    // without them the rows without a term would come in from outside the scope. Inside, "and"
    // binds tighter than "or", so the second half needs none.
    return u"([有无期限]='无期限' or [有无期限]='有期限' and [到期日期]>%1)"_s.arg(sqlQuote(DateText::date(today)));
}

QString expiredCondition(const QDate &today)
{
    // A Null end date makes the comparison unknown in SQL, so such a row is left out here and in
    // validCondition, just as validity() gives Neither.
    return u"[有无期限]='有期限' and [到期日期]<=%1"_s.arg(sqlQuote(DateText::date(today)));
}

} // namespace Certificates

RecordModule certificateModule()
{
    RecordModule m;
    m.table = u"证照管理"_s;
    m.recordName = u"证照"_s;
    m.keyOrder = u" order by [员工编号]"_s;
    m.columns = employeeColumns();
    m.columns << QList<GridColumn>{moduleColumn(u"所属部门"_s, 150), moduleColumn(u"证照编号"_s, 90), moduleColumn(u"证照名称"_s, 120),
                                   moduleColumn(u"证照类型"_s, 90), moduleColumn(u"有无期限"_s, 60), moduleColumn(u"取证日期"_s, 80),
                                   moduleColumn(u"生效日期"_s, 80), moduleColumn(u"到期日期"_s, 80), moduleColumn(u"发证机关"_s, 120),
                                   moduleColumn(u"备注"_s, 200), moduleColumn(u"职称"_s, 70), moduleColumn(u"职务"_s, 70),
                                   moduleColumn(u"工种"_s, 70), moduleColumn(u"等级"_s, 60), moduleColumn(u"身份证号"_s, 130)};
    m.frozenColumns = 3;
    m.categoryTab = u"证照类型"_s;
    CategoryNode valid{.column = u"是否有效"_s, .fromDictionary = false};
    // The conditions are functions rather than finished strings, so today is taken when one is
    // evaluated and not when the module is built.
    valid.children = {{.text = u"有效"_s, .condition = [] { return Certificates::validCondition(Clock::today()); }},
                      {.text = u"到期"_s, .condition = [] { return Certificates::expiredCondition(Clock::today()); }}};
    m.categories = {CategoryNode{.column = u"证照类型"_s, .fromDictionary = true}, valid};
    // Expired certificates pale yellow over the stripes.
    m.colorRules = {[](const RecordSet &rs, int row) {
        if (Certificates::validity(rs.valueAt(row, kTerm).toString(), rs.valueAt(row, kEnd), Clock::today())
            == Certificates::Validity::Expired)
            return RowStyle{winColor(13039613), {}};
        return RowStyle{};
    }};
    m.queryFields.text = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"证照编号"_s, u"证照名称"_s, u"证照类型"_s, u"发证机关"_s,
                          u"职称"_s,     u"职务"_s,     u"工种"_s,     u"等级"_s,     u"身份证号"_s, u"备注"_s};
    m.queryFields.date = {u"取证日期"_s, u"生效日期"_s, kEnd};
    m.queryTitle = u"证照管理_高级查询"_s;
    m.addCaption = u"添加证照"_s;
    m.queryCaption = u"证照查询"_s;
    m.addEditCaption = u"添加证照"_s;
    m.editCaption = u"修改证照信息"_s;
    m.batchEditCaption = u"批量修改信息"_s;
    m.importCaption = u"导入数据_证照管理"_s;
    m.prints = {{.caption = u"打印证照报表"_s, .templateName = u"zhengzhao"_s, .objectName = u"N7"_s,
                 .designCaption = u"设计证照报表"_s, .designObjectName = u"N9"_s}};
    m.printKeepsEdit = true;
    // Takes the captions assigned above, so it must stay after them; moved up, the buttons would
    // get empty texts.
    m.toolbar = MonthRecords::fullToolbar(m.addCaption, m.queryCaption);
    m.reducedToolbar = MonthRecords::reducedToolbar(m.queryCaption);
    m.pictureColumn = u"image"_s;
    m.newRowDefaults = startingRow(newCertificateValues);
    fillEdit(m.edit);
    return m;
}

FieldValues newCertificateValues(const QDate &today)
{
    // 有无期限 is not set here and comes with the chosen type. Until then validity() gives Neither for
    // the row.
    return {{u"取证日期"_s, DateText::date(today)}, {u"证照期限"_s, 0}};
}

void registerCertificates(WindowRegistry &windows)
{
    windows.add(u"TfrmZhengZhao"_s, [](ShellContext &ctx) { return new RecordListForm(ctx, certificateModule(), u"TfrmZhengZhao"_s); });
}
