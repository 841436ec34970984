#include "attendanceitems.h"

#include "kaoqinGsDlg.h"

#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"

#include <QPushButton>

namespace {

using S = QString;

const QString kNumber = S("序号");
const QString kName = S("考勤项目");
const QString kWidth = S("初始值");
const QString kShown = S("是否显示");
const QString kType = S("项目类型");
const QString kFormula = S("计算公式");
const QString kTranslated = S("公式");
const QString kEntered = S("平时录入项目");
const QString kComputed = S("自动计算项目");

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
    d.name = S("TfrmAddKqType");
    CodeItemField number{kNumber, S("序号："), S("DBEdit1"), {}, {}, S("序号必须填写！")};
    CodeItemField name{kName, S("考勤项目："), S("DBEdit2"), {}, {}, S("考勤项目必须填写！")};
    CodeItemField width{kWidth, S("显示宽度："), S("DBEdit3")};
    CodeItemField shown{kShown, S("是否显示"), S("DBCheckBox1")};
    shown.checkBox = true;
    CodeItemField type{kType, S("项目类型："), S("DBComboBox1"), {kEntered, kComputed}, {}, S("请选择项目类型！")};
    type.editable = true;
    d.fields = {number, name, width, shown, type};
    d.checks = {{kNumber, [](const CodeItemDialog &dialog) {
                     // Read as the record set stores it: a whole number, by now.
                     return dialog.text(kNumber).trimmed().toLongLong() > kMaxNumber ? S("序号不能大于60！") : QString();
                 }}};
    d.refusedMessage = S("序号已经存在！");
    d.refusedFocus = kNumber;
    d.successMessage.clear();
    d.buttons = {{S("BitBtn4"), S("计算公式"), editFormula}};
    // Only a computed item (any type but the entered one) has a formula.
    d.update = [](CodeItemDialog &dialog) {
        if (QPushButton *formula = dialog.button(S("BitBtn4")))
            formula->setEnabled(dialog.text(kType) != kEntered);
    };
    d.continueVariant = true;
    return d;
}

} // namespace

CodeTableSpec attendanceItemsSpec()
{
    CodeTableSpec s = CodeTableSpec::dialogList(S("TfrmSetKqType"), S("考勤项目设置"), S("考勤项目"), S("考勤项目"));
    s.order = S("[序号]");
    s.rowNumbers = false;
    GridColumn number = codeColumn(kNumber, 50, {}, Qt::blue, true);
    number.footer = GridColumn::Footer::Text;
    number.footerText = S("合计");
    GridColumn name = codeColumn(kName, 100);
    name.footer = GridColumn::Footer::Count;
    GridColumn width = codeColumn(kWidth, 60, {}, Qt::red, true);
    width.title = S("列宽度");
    GridColumn condition = codeColumn(S("计算条件"), 80);
    condition.visible = false;
    s.columns = {number, name, width, codeColumn(kType, 90), codeColumn(kShown, 60), codeColumn(kFormula, 350), condition};
    s.newRow = {{kWidth, 70}, {kShown, true}, {kType, kEntered}};
    s.deleteIcon = Prompt::Icon::Information;
    using A = CodeTableButton::Action;
    s.toolbar = {{A::Add, S("SpeedButton1"), S("添加项目")},
                 {A::Edit, S("SpeedButton2"), S("修改项目")},
                 {A::Delete, S("SpeedButton3"), S("删除项目")},
                 {A::Refresh, S("SpeedButton4"), S("刷新数据")},
                 {A::Close, S("SpeedButton5"), S("关闭窗口")}};
    s.dialog = itemDialog();
    s.size = QSize(760, 420);
    return s;
}

void registerAttendanceItems(WindowRegistry &windows)
{
    windows.add(S("TfrmSetKqType"), [](ShellContext &ctx) { return new CodeTableEditor(ctx, attendanceItemsSpec()); });
}
