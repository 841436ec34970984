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
    EditField department = editField(S("新部门"), S(""), K::Department, S("DBEdit7"));
    department.buttonName = S("SpeedButton1");
    department.buttonHint = S("选择部门");
    e.formName = S("TfrmAddDiaoDong");
    e.windowCaption = S("添加员工调动");
    e.recordWord = S("记录"); // 查找要修改的记录, 全部记录
    e.identityBoxes = false;
    e.jobColumns = false;
    e.fields = {
        readOnlyField(editField(S("员工编号"), S("员工编号："), K::Text, S("DBEdit1"))),
        readOnlyField(editField(S("员工姓名"), S("员工姓名："), K::Text, S("DBEdit2"))),
        readOnlyField(editField(S("原部门"), S("原部门："), K::Text, S("DBEdit3"))),
        readOnlyField(editField(S("原职务"), S("原职务："), K::Text, S("DBEdit4"))),
        readOnlyField(editField(S("原基本工资"), S("原基本工资："), K::Number, S("DBEdit8"))),
        tickedField(department, S("新部门"), S("CheckBox3")),
        tickedField([] {
            EditField f = editField(S("新职务"), S(""), K::Combo, S("DBComboBox1"));
            f.dictionary = S("职务");
            return f;
        }(), S("新职务"), S("CheckBox1")),
        tickedField(editField(S("新基本工资"), S(""), K::Number, S("DBEdit6")), S("新工资"), S("CheckBox2")),
        [] {
            EditField f = editField(S("调动类型"), S("调动类型："), K::Combo, S("DBComboBox2"));
            f.dictionary = S("调动类型");
            return f;
        }(),
        editField(S("调动时间"), S("调动时间："), K::Date, S("DBDateTimeEditEh1")),
        editField(S("备注"), S("备注："), K::Memo, S("DBMemo1")),
    };
    e.successMessage = S("员工调动成功！");
    // 调动类型 is checked with the ticked boxes, after them, as the save has always said.
    e.check = [](const EditState &s) -> std::optional<EditRefusal> {
        if (const auto refusal = Transfers::checkTransfer(inputOf(s)))
            return EditRefusal{refusal->message, refusal->focusField};
        return std::nullopt;
    };
    e.question = S("是否确定进行当前操作？");
    QList<GridColumn> picked = employeeColumns();
    picked[0].title = S("编号");
    picked[1].title = S("姓名");
    GridColumn from = moduleColumn(S("所属部门"), 150);
    from.title = S("原部门");
    GridColumn post = moduleColumn(S("职务"), 80);
    post.title = S("原职务");
    e.pickedColumns = picked << from << post << moduleColumn(S("基本工资"), 80);
    e.pickedToRow = {{S("所属部门"), S("原部门")}, {S("职务"), S("原职务")}, {S("基本工资"), S("原基本工资")}};
    e.pickedHold = Db::RowLock::Update;
    // The row is filed under the new department when it changes, else under
    // the one the employee had (also for a row added from the record form).
    e.rowDerive = [](RecordSet &rs, const EditState &state) {
        const TransferInput input = inputOf(state);
        if (input.departmentTicked || rs.value(S("所属部门")).toString().isEmpty())
            rs.setValue(S("所属部门"), Transfers::rowDepartment(input, rs.value(S("原部门")).toString()));
    };
    // A batch modify writes every listed row, so each employee's cascade runs again.
    e.batchEveryRow = true;
    // A batch add writes the picked employees' rows and their cascade a
    // slice of employees at a time, the typed columns shared by every row.
    e.pickedWrite = [](RecordSet &row, const QStringList &numbers, const EditState &state) {
        const QStringList own = {S("员工编号"), S("员工姓名"), S("原部门"), S("原职务"), S("原基本工资"), S("所属部门")};
        TransferRowValues shared;
        for (const QString &f : row.fieldNames()) {
            if (row.keyFields().contains(f, Qt::CaseInsensitive) || own.contains(f) || row.isBlobField(f))
                continue;
            if (const QVariant v = row.value(f); !v.isNull()) {
                shared.fields << f;
                shared.values << v;
            }
        }
        Transfers::addTransfers(row.db(), numbers, inputOf(state), shared);
    };
}

} // namespace

RecordModule transferModule()
{
    RecordModule m;
    m.table = S("员工调动");
    m.recordName = S("调动记录");
    m.keyOrder = S(" order by [员工编号]");
    m.listOrder = S(" order by [员工编号]");
    m.columns = employeeColumns();
    m.columns << moduleColumn(S("原部门"), 150)
              << styledColumn(moduleColumn(S("新部门"), 150), Qt::blue, true)
              << moduleColumn(S("原职务"), 80)
              << styledColumn(moduleColumn(S("新职务"), 80), Qt::blue, true)
              << moduleColumn(S("原基本工资"), 80)
              << styledColumn(moduleColumn(S("新基本工资"), 80), Qt::red, true)
              << moduleColumn(S("调动类型"), 80)
              << moduleColumn(S("调动时间"), 80)
              << moduleColumn(S("备注"), 200);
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
    m.toolbar = {toolButton(A::Add, S("SpeedButton1"), S("添加调动")),
                 toolButton(A::Edit, S("SpeedButton2"), S("单个修改")),
                 toolButton(A::DeleteOne, S("SpeedButton3"), S("单个删除")),
                 toolButton(A::Query, S("SpeedButton4"), S("调动查询")),
                 toolButton(A::DesignMenu, S("SpeedButton6"), S("报表设计")),
                 toolButton(A::Export, S("SpeedButton7"), S("导出数据")),
                 toolButton(A::Import, S("SpeedButton9"), S("导入数据")),
                 toolButton(A::Print, S("SpeedButton10"), S("报表打印")),
                 toolButton(A::ToggleTree, S("SpeedButton11"), S("隐藏部门")),
                 toolButton(A::DeleteMarked, S("SpeedButton15"), S("批量删除")),
                 toolButton(A::BatchEdit, S("SpeedButton12"), S("批量修改")),
                 toolButton(A::Print, S("SpeedButton13"), S("打印调动单"), 1),
                 toolButton(A::ShowAll, S("SpeedButton14"), S("全部记录")),
                 toolButton(A::Close, S("SpeedButton8"), S("关闭窗口"))};
    m.reducedToolbar = {toolButton(A::ToggleTree, S("SpeedButton21"), S("隐藏部门")),
                        toolButton(A::Query, S("SpeedButton22"), S("调动查询")),
                        toolButton(A::ShowAll, S("SpeedButton23"), S("全部记录")),
                        toolButton(A::Print, S("SpeedButton24"), S("报表打印"), 0, true),
                        toolButton(A::Print, S("SpeedButton25"), S("打印调动单"), 1, true),
                        toolButton(A::Export, S("SpeedButton26"), S("导出数据"), 0, true),
                        toolButton(A::Close, S("SpeedButton27"), S("关闭窗口"))};
    m.gridMenu = {toolButton(A::Add, S("N1"), S("添加调动")),
                  toolButton(A::Edit, S("N2"), S("修改调动")),
                  toolButton(A::DeleteOne, S("N3"), S("删除调动")),
                  toolButton(A::Print, S("N4"), S("打印报表")),
                  toolButton(A::Print, S("N5"), S("打印调动单"), 1)};
    m.newRowDefaults = startingRow(newTransferValues);
    // Every transfer row written carries its ticked changes over, in the save's transaction.
    m.afterWrite = [](Db &db, const WrittenRow &row) {
        if (row.ticked.isEmpty())
            return;
        Transfers::upDep(db, row.value(S("员工编号")).toString(), Transfers::changeOf(inputOf(row)));
    };
    fillEdit(m.edit);
    return m;
}

FieldValues newTransferValues(const QDate &today)
{
    return {{S("新基本工资"), 0}, {S("调动时间"), DateText::date(today)}};
}

void registerTransfers(WindowRegistry &windows)
{
    windows.add(S("TfrmDiaoDong"), [](ShellContext &ctx) { return new RecordListForm(ctx, transferModule(), S("TfrmDiaoDong")); });
}
