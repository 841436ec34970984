#include "attendanceitems.h"

#include "kaoqinGsDlg.h"

#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString kNumber = u"序号"_s;
const QString kName = u"考勤项目"_s;
const QString kWidth = u"初始值"_s;
const QString kShown = u"是否显示"_s;
const QString kType = u"项目类型"_s;
const QString kFormula = u"计算公式"_s;
const QString kTranslated = u"公式"_s;
const QString kEntered = u"平时录入项目"_s;
const QString kComputed = u"自动计算项目"_s;

// The largest item number: the sheet has 60 item columns.
constexpr int kMaxNumber = AttendanceFormula::kItemColumns;

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// 计算公式: the row's two texts go to the editor and come back, unposted,
// when the editor accepted the formula.
void editFormula(CodeItemDialog &dialog)
{
    RecordSet &row = dialog.rows();
    auto *editor = dialog.findChild<KaoqinGsDialog *>();
    if (!editor)
        editor = new KaoqinGsDialog(row.db(), &dialog);
    const QString formula = textOf(row.value(kFormula));
    const QString translated = textOf(row.value(kTranslated));
    // A row without either text (a new item) starts from nothing.
    if (formula.isEmpty() || translated.isEmpty())
        editor->setTexts({}, {});
    else
        editor->setTexts(formula, translated);
    editor->setItemName(dialog.text(kName));
    editor->exec();
    if (!editor->isOk())
        return;
    row.setValue(kFormula, editor->formula());
    row.setValue(kTranslated, editor->translated());
}

CodeItemDialogSpec itemDialog()
{
    CodeItemDialogSpec d;
    d.name = u"TfrmAddKqType"_s;
    CodeItemField number{.column = kNumber, .label = u"序号："_s, .objectName = u"DBEdit1"_s,
                         .requiredMessage = u"序号必须填写！"_s};
    number.proposeUpTo = kMaxNumber;
    CodeItemField name{.column = kName, .label = u"考勤项目："_s, .objectName = u"DBEdit2"_s,
                       .requiredMessage = u"考勤项目必须填写！"_s};
    CodeItemField width{.column = kWidth, .label = u"显示宽度："_s, .objectName = u"DBEdit3"_s};
    CodeItemField shown{.column = kShown, .label = u"是否显示"_s, .objectName = u"DBCheckBox1"_s};
    shown.checkBox = true;
    CodeItemField type{.column = kType, .label = u"项目类型："_s, .objectName = u"DBComboBox1"_s,
                       .items = {kEntered, kComputed}, .requiredMessage = u"请选择项目类型！"_s};
    type.editable = true;
    d.fields = {number, name, width, shown, type};
    d.checks = {{.column = kNumber, .refusal = [](const CodeItemDialog &dialog) {
                     // Read as the record set stores it: a whole number, by now.
                     return dialog.text(kNumber).trimmed().toLongLong() > kMaxNumber ? u"序号不能大于60！"_s : QString();
                 }}};
    // A name in use would give the sheet two columns of one title, and a
    // formula naming it would read the first of them only.
    d.distinct = {{.column = kName, .message = u"考勤项目已经存在！"_s}};
    // A formula typed or changed is translated again over the items as
    // they stand when the row is written: the editor's list may be older
    // than another workstation's rename, new 序号 or delete.
    d.heldChecks = {{.column = kName, .refusal = [](const CodeItemDialog &dialog) {
                         RecordSet &row = dialog.rows();
                         const bool adding = row.state() == RecordSet::State::Insert;
                         const QString typed = textOf(row.value(kFormula));
                         if (typed.trimmed().isEmpty() || (!adding && typed == textOf(row.oldValue(kFormula))))
                             return QString();
                         const AttendanceFormula::Item own{row.value(kNumber).toInt(), row.value(kName).toString()};
                         try {
                             row.setValue(kTranslated, AttendanceFormula::translateHeld(row.db(), typed, own,
                                                                                        adding ? QVariant() : row.oldValue(u"sid"_s)));
                         } catch (const expr::ExprError &e) {
                             return expr::withReason(u"公式错误：原因为"_s, e.message());
                         }
                         return QString();
                     }}};
    d.refusedMessage = u"序号已经存在！"_s;
    d.refusedFocus = kNumber;
    d.successMessage.clear();
    d.buttons = {{.objectName = u"BitBtn4"_s, .caption = u"计算公式"_s, .run = editFormula}};
    // Only a computed item (any type but the entered one) has a formula.
    d.update = [](CodeItemDialog &dialog) {
        if (QPushButton *formula = dialog.button(u"BitBtn4"_s))
            formula->setEnabled(dialog.text(kType) != kEntered);
    };
    d.continueVariant = true;
    return d;
}

} // namespace

CodeTableSpec attendanceItemsSpec()
{
    CodeTableSpec s = CodeTableSpec::dialogList(u"TfrmSetKqType"_s, u"考勤项目设置"_s, u"考勤项目"_s, u"考勤项目"_s);
    s.order = u"[序号]"_s;
    s.rowNumbers = false;
    GridColumn number = codeColumn(kNumber, 50, {}, Qt::blue, true);
    number.footer = GridColumn::Footer::Text;
    number.footerText = u"合计"_s;
    GridColumn name = codeColumn(kName, 100);
    name.footer = GridColumn::Footer::Count;
    GridColumn width = codeColumn(kWidth, 60, {}, Qt::red, true);
    width.title = u"列宽度"_s;
    GridColumn condition = codeColumn(u"计算条件"_s, 80);
    condition.visible = false;
    s.columns = {number, name, width, codeColumn(kType, 90), codeColumn(kShown, 60), codeColumn(kFormula, 350), condition};
    s.newRow = {{kWidth, 70}, {kShown, true}, {kType, kEntered}};
    s.deleteIcon = Prompt::Icon::Information;
    using A = CodeTableButton::Action;
    s.toolbar = {{.action = A::Add, .objectName = u"SpeedButton1"_s, .caption = u"添加项目"_s},
                 {.action = A::Edit, .objectName = u"SpeedButton2"_s, .caption = u"修改项目"_s},
                 {.action = A::Delete, .objectName = u"SpeedButton3"_s, .caption = u"删除项目"_s},
                 {.action = A::Refresh, .objectName = u"SpeedButton4"_s, .caption = u"刷新数据"_s},
                 {.action = A::Close, .objectName = u"SpeedButton5"_s, .caption = u"关闭窗口"_s}};
    s.dialog = itemDialog();
    s.size = QSize(760, 420);
    return s;
}

void registerAttendanceItems(WindowRegistry &windows)
{
    windows.add(u"TfrmSetKqType"_s, [](ShellContext &ctx) { return new CodeTableEditor(ctx, attendanceItemsSpec()); });
}
