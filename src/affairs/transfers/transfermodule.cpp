#include "transfermodule.h"

#include "transfercascade.h"
#include "transfercheck.h"

#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

namespace {

using A = ToolButton::Action;
using K = EditField::Kind;
using S = QString;

const S kDepartment = S("新部门");
const S kPost = S("新职务");
const S kPay = S("新基本工资");
const S kKind = S("调动类型");

GridColumn column(const char *field, int width, const QColor &text = {}, bool bold = false)
{
    return styledColumn(moduleColumn(QString::fromUtf8(field), width), text, bold);
}

EditField box(const char *field, const char *label, K kind, const char *objectName)
{
    return editField(QString::fromUtf8(field), QString::fromUtf8(label), kind, QString::fromUtf8(objectName));
}

EditField readOnly(EditField f)
{
    return readOnlyField(std::move(f));
}

EditField ticked(EditField f, const char *caption, const char *tickName)
{
    return tickedField(std::move(f), QString::fromUtf8(caption), QString::fromUtf8(tickName));
}

ToolButton button(A action, const char *objectName, const char *caption, int item = 0, bool guarded = false)
{
    return toolButton(action, QString::fromLatin1(objectName), QString::fromUtf8(caption), item, guarded);
}

// The edit window's boxes as the transfer save reads them.
TransferInput inputOf(const EditState &s)
{
    return {s.isTicked(kDepartment), s.text(kDepartment), s.isTicked(kPost), s.text(kPost),
            s.isTicked(kPay),        s.text(kPay),        s.text(kKind)};
}

TransferInput inputOf(const WrittenRow &row)
{
    return {row.isTicked(kDepartment), row.value(kDepartment).toString(), row.isTicked(kPost),
            row.value(kPost).toString(),  row.isTicked(kPay),                row.value(kPay).toString(),
            row.value(kKind).toString()};
}

void fillEdit(EditSpec &e)
{
    EditField department = box("新部门", "", K::Department, "DBEdit7");
    department.buttonName = S("SpeedButton1");
    department.buttonHint = S("选择部门");
    e.formName = S("TfrmAddDiaoDong");
    e.windowCaption = S("添加员工调动");
    e.recordWord = S("记录"); // 查找要修改的记录, 全部记录
    e.identityBoxes = false;
    e.jobColumns = false;
    e.fields = {
        readOnly(box("员工编号", "员工编号：", K::Text, "DBEdit1")),
        readOnly(box("员工姓名", "员工姓名：", K::Text, "DBEdit2")),
        readOnly(box("原部门", "原部门：", K::Text, "DBEdit3")),
        readOnly(box("原职务", "原职务：", K::Text, "DBEdit4")),
        readOnly(box("原基本工资", "原基本工资：", K::Number, "DBEdit8")),
        ticked(department, "新部门", "CheckBox3"),
        ticked([] {
            EditField f = box("新职务", "", K::Combo, "DBComboBox1");
            f.dictionary = S("职务");
            return f;
        }(), "新职务", "CheckBox1"),
        ticked(box("新基本工资", "", K::Number, "DBEdit6"), "新工资", "CheckBox2"),
        [] {
            EditField f = box("调动类型", "调动类型：", K::Combo, "DBComboBox2");
            f.dictionary = S("调动类型");
            return f;
        }(),
        box("调动时间", "调动时间：", K::Date, "DBDateTimeEditEh1"),
        box("备注", "备注：", K::Memo, "DBMemo1"),
    };
    e.successMessage = S("员工调动成功！");
    // 调动类型 is checked with the ticked boxes, after them, as the save has always said.
    e.check = [](const EditState &s) -> std::optional<EditRefusal> {
        if (const auto refusal = Transfers::checkTransfer(inputOf(s)))
            return EditRefusal{refusal->message, refusal->focusField};
        return std::nullopt;
    };
    e.question = S("是否确定进行当前操作？");
    GridColumn number = column("员工编号", 70);
    number.title = S("编号");
    number.footer = GridColumn::Footer::Text;
    number.footerText = S("合计");
    GridColumn name = column("员工姓名", 70);
    name.title = S("姓名");
    name.footer = GridColumn::Footer::Count;
    GridColumn from = column("所属部门", 150);
    from.title = S("原部门");
    GridColumn post = column("职务", 80);
    post.title = S("原职务");
    e.pickedColumns = {number, name, from, post, column("基本工资", 80)};
    e.pickedToRow = {{S("所属部门"), S("原部门")}, {S("职务"), S("原职务")}, {S("基本工资"), S("原基本工资")}};
    // The row is filed under the new department when it changes, else under
    // the one the employee had (also for a row added from the record form).
    e.rowDerive = [](RecordSet &rs, const EditState &state) {
        const TransferInput input = inputOf(state);
        if (input.departmentTicked || rs.value(S("所属部门")).toString().isEmpty())
            rs.setValue(S("所属部门"), Transfers::rowDepartment(input, rs.value(S("原部门")).toString()));
    };
    // A batch modify writes every listed row, so each employee's cascade runs again.
    e.batchEveryRow = true;
}

} // namespace

RecordModule transferModule()
{
    RecordModule m;
    m.table = S("员工调动");
    m.recordName = S("调动记录");
    m.keyOrder = S(" order by [员工编号]");
    m.listOrder = S(" order by [员工编号]");
    GridColumn number = column("员工编号", 70);
    number.footer = GridColumn::Footer::Text;
    number.footerText = S("合计");
    GridColumn name = column("员工姓名", 70);
    name.footer = GridColumn::Footer::Count;
    m.columns = {number,
                 name,
                 column("原部门", 150),
                 column("新部门", 150, Qt::blue, true),
                 column("原职务", 80),
                 column("新职务", 80, Qt::blue, true),
                 column("原基本工资", 80),
                 column("新基本工资", 80, Qt::red, true),
                 column("调动类型", 80),
                 column("调动时间", 80),
                 column("备注", 200)};
    m.frozenColumns = 3;
    m.queryFields.text = {S("员工编号"), S("员工姓名"), S("新部门"), S("新职务"), S("原部门"), S("原职务"), S("调动类型"), S("备注")};
    m.queryFields.number = {S("新基本工资"), S("原基本工资")};
    m.queryFields.date = {S("调动时间")};
    m.queryTitle = S("员工调动_高级查询");
    m.easyQuery = true;
    m.addCaption = S("添加调动");
    m.queryCaption = S("调动查询");
    m.addEditCaption = S("添加员工调动");
    m.editCaption = S("单个修改员工调动");
    m.batchEditCaption = S("批量修改员工调动");
    m.importCaption = S("导入数据_员工调动");
    m.prints = {{S("报表打印"), S("diaodong"), S("printReportItem"), S("设计调动报表"), S("designReportItem")},
                {S("打印调动单"), S("diaodongDan"), S("printNoticeItem"), S("设计调动单"), S("designNoticeItem")}};
    // A transfer prints what the list shows, a pending edit included.
    m.printKeepsEdit = true;
    m.toolbar = {button(A::Add, "SpeedButton1", "添加调动"),
                 button(A::Edit, "SpeedButton2", "单个修改"),
                 button(A::DeleteOne, "SpeedButton3", "单个删除"),
                 button(A::Query, "SpeedButton4", "调动查询"),
                 button(A::DesignMenu, "SpeedButton6", "报表设计"),
                 button(A::Export, "SpeedButton7", "导出数据"),
                 button(A::Import, "SpeedButton9", "导入数据"),
                 button(A::Print, "SpeedButton10", "报表打印"),
                 button(A::ToggleTree, "SpeedButton11", "隐藏部门"),
                 button(A::DeleteMarked, "SpeedButton15", "批量删除"),
                 button(A::BatchEdit, "SpeedButton12", "批量修改"),
                 button(A::Print, "SpeedButton13", "打印调动单", 1),
                 button(A::ShowAll, "SpeedButton14", "全部记录"),
                 button(A::Close, "SpeedButton8", "关闭窗口")};
    m.reducedToolbar = {button(A::ToggleTree, "SpeedButton21", "隐藏部门"),
                        button(A::Query, "SpeedButton22", "调动查询"),
                        button(A::ShowAll, "SpeedButton23", "全部记录"),
                        button(A::Print, "SpeedButton24", "报表打印", 0, true),
                        button(A::Print, "SpeedButton25", "打印调动单", 1, true),
                        button(A::Export, "SpeedButton26", "导出数据", 0, true),
                        button(A::Close, "SpeedButton27", "关闭窗口")};
    m.gridMenu = {button(A::Add, "N1", "添加调动"), button(A::Edit, "N2", "修改调动"), button(A::DeleteOne, "N3", "删除调动"),
                  button(A::Print, "N4", "打印报表"), button(A::Print, "N5", "打印调动单", 1)};
    m.newRowDefaults = [](RecordSet &rs) {
        rs.setValue(S("新基本工资"), 0);
        rs.setValue(S("调动时间"), DateText::date(Clock::today()));
    };
    // Every transfer row written carries its ticked changes over, in the save's transaction.
    m.afterWrite = [](Db &db, const WrittenRow &row) {
        if (row.ticked.isEmpty())
            return;
        Transfers::upDep(db, row.value(S("员工编号")).toString(), Transfers::changeOf(inputOf(row)));
    };
    fillEdit(m.edit);
    return m;
}

void registerTransfers(WindowRegistry &windows)
{
    windows.add(S("TfrmDiaoDong"), [](ShellContext &ctx) { return new RecordListForm(ctx, transferModule(), S("TfrmDiaoDong")); });
}
