#include "certificatemodule.h"

#include "frame/records/monthrecords.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlliteral.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

namespace {

using K = EditField::Kind;
using S = QString;

const S kTerm = S("有无期限");
const S kEnd = S("到期日期");
const S kFixedTerm = S("有期限");

void fillEdit(EditSpec &e)
{
    e.formName = S("TfrmAddzz");
    e.windowCaption = S("添加证照");
    e.recordWord = S("证照");
    e.findCaption = S("查找记录");
    EditField type = requiredField(editField(S("证照类型"), S("证照类型："), K::Combo, S("DBComboBox1")), S("证照类型必须填写！"));
    type.dictionary = S("证照类型");
    // Choosing a type brings whether it has a term; a typed unknown type keeps it.
    type.lookupTable = S("证照类型");
    type.lookupColumn = S("证照类型");
    type.lookupCopied = {{kTerm, kTerm}};
    EditField picture = editField(S("image"), S("证照图片："), K::Picture, S("Image1"));
    picture.pictureButtons = {S("SpeedButton2"), S("SpeedButton8"), S("SpeedButton7"), S("SpeedButton4")};
    picture.pictureEmptyText = S("此处为证照图片");
    e.fields = {editField(S("证照编号"), S("证照编号："), K::Text, S("DBEdit9")),
                type,
                editField(S("证照名称"), S("证照名称："), K::Text, S("DBEdit10")),
                readOnlyField(editField(S("有无期限"), S("有无期限："), K::Text, S("DBEdit11"))),
                editField(S("发证机关"), S("发证机关："), K::Text, S("DBEdit12")),
                editField(S("取证日期"), S("取证日期："), K::Date, S("DBDateTimeEditEh1")),
                editField(S("生效日期"), S("生效日期："), K::Date, S("DBDateTimeEditEh2")),
                editField(S("到期日期"), S("到期日期："), K::Date, S("DBDateTimeEditEh3")),
                editField(S("备注"), S("备注："), K::Memo, S("DBMemo1")),
                picture};
    // A certificate with a term needs both of its dates; the focus stays where it was.
    e.check = [](const EditState &s) -> std::optional<EditRefusal> {
        if (s.text(kTerm).trimmed() != kFixedTerm)
            return std::nullopt;
        if (s.text(S("生效日期")).trimmed().isEmpty())
            return EditRefusal{S("证照有期限，请输入生效日期！"), {}};
        if (s.text(kEnd).trimmed().isEmpty())
            return EditRefusal{S("证照有期限，请输入到期日期！"), {}};
        return std::nullopt;
    };
    e.periods = {{S("生效日期"), kEnd}};
    e.successMessage = S("保存成功！");
}

} // namespace

namespace Certificates {

Validity validity(const QString &term, const QVariant &end, const QDate &today)
{
    const S t = term.trimmed();
    if (t == S("无期限"))
        return Validity::Valid;
    if (t != kFixedTerm)
        return Validity::Neither;
    const std::optional<QDate> date = end.isNull() ? std::nullopt : DateText::parseDate(end.toString());
    // A certificate with a term but no end date is neither in force nor due.
    if (!date)
        return Validity::Neither;
    return *date > today ? Validity::Valid : Validity::Expired;
}

QString validCondition(const QDate &today)
{
    return S("([有无期限]='无期限' or [有无期限]='有期限' and [到期日期]>%1)").arg(sqlQuote(DateText::date(today)));
}

QString expiredCondition(const QDate &today)
{
    return S("[有无期限]='有期限' and [到期日期]<=%1").arg(sqlQuote(DateText::date(today)));
}

} // namespace Certificates

RecordModule certificateModule()
{
    RecordModule m;
    m.table = S("证照管理");
    m.recordName = S("证照");
    m.keyOrder = S(" order by [员工编号]");
    m.columns = employeeColumns();
    m.columns << QList<GridColumn>{moduleColumn(S("所属部门"), 150), moduleColumn(S("证照编号"), 90), moduleColumn(S("证照名称"), 120),
                                   moduleColumn(S("证照类型"), 90), moduleColumn(S("有无期限"), 60), moduleColumn(S("取证日期"), 80),
                                   moduleColumn(S("生效日期"), 80), moduleColumn(S("到期日期"), 80), moduleColumn(S("发证机关"), 120),
                                   moduleColumn(S("备注"), 200), moduleColumn(S("职称"), 70), moduleColumn(S("职务"), 70),
                                   moduleColumn(S("工种"), 70), moduleColumn(S("等级"), 60), moduleColumn(S("身份证号"), 130)};
    m.frozenColumns = 3;
    m.categoryTab = S("证照类型");
    CategoryNode valid{S("是否有效"), {}, false};
    valid.children = {{S("有效"), [] { return Certificates::validCondition(Clock::today()); }},
                      {S("到期"), [] { return Certificates::expiredCondition(Clock::today()); }}};
    m.categories = {CategoryNode{S("证照类型"), {}, true}, valid};
    // Expired certificates pale yellow over the stripes.
    m.colorRules = {[](const RecordSet &rs, int row) {
        if (Certificates::validity(rs.valueAt(row, kTerm).toString(), rs.valueAt(row, kEnd), Clock::today())
            == Certificates::Validity::Expired)
            return RowStyle{winColor(13039613), {}};
        return RowStyle{};
    }};
    m.queryFields.text = {S("员工编号"), S("员工姓名"), S("所属部门"), S("证照编号"), S("证照名称"), S("证照类型"), S("发证机关"),
                          S("职称"),     S("职务"),     S("工种"),     S("等级"),     S("身份证号"), S("备注")};
    m.queryFields.date = {S("取证日期"), S("生效日期"), kEnd};
    m.queryTitle = S("证照管理_高级查询");
    m.addCaption = S("添加证照");
    m.queryCaption = S("证照查询");
    m.addEditCaption = S("添加证照");
    m.editCaption = S("修改证照信息");
    m.batchEditCaption = S("批量修改信息");
    m.importCaption = S("导入数据_证照管理");
    m.prints = {{S("打印证照报表"), S("zhengzhao"), S("N7"), S("设计证照报表"), S("N9")}};
    m.printKeepsEdit = true;
    m.toolbar = MonthRecords::fullToolbar(m.addCaption, m.queryCaption);
    m.reducedToolbar = MonthRecords::reducedToolbar(m.queryCaption);
    m.pictureColumn = S("image");
    m.newRowDefaults = startingRow(newCertificateValues);
    fillEdit(m.edit);
    return m;
}

FieldValues newCertificateValues(const QDate &today)
{
    return {{S("取证日期"), DateText::date(today)}, {S("证照期限"), 0}};
}

void registerCertificates(WindowRegistry &windows)
{
    windows.add(S("TfrmZhengZhao"), [](ShellContext &ctx) { return new RecordListForm(ctx, certificateModule(), S("TfrmZhengZhao")); });
}
