/*
 * Describes the transfer list and its edit window as data: transferModule fills a RecordModule
 * with columns, captions, prints and buttons, and fillEdit adds the edit window's fields and
 * hooks. The hooks turn either the window's state or a written row into a TransferInput through
 * the inputOf overloads, so check, filing department, batch add and cascade read the tick boxes
 * alike. A written row reaches the archive through afterWrite and upDep, while a batch add goes
 * through pickedWrite to addTransfers, which runs the cascade itself. registerTransfers gives the
 * registry a factory that builds the module when the window is made.
 */
#include "transfermodule.h"

#include "transfercascade.h"
#include "transfercheck.h"

#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

using namespace Qt::StringLiterals;

namespace {

using A = ToolButton::Action;
using K = EditField::Kind;

// These names serve both as column names and as keys for isTicked and text, so they must stay
// equal to the field names fillEdit gives its boxes.
const QString kDepartment = u"新部门"_s;
const QString kPost = u"新职务"_s;
const QString kPay = u"新基本工资"_s;
const QString kKind = u"调动类型"_s;

// The edit window's boxes as the transfer save reads them.
TransferInput inputOf(const EditState &s)
{
    // The values are positional and must follow the member order of TransferInput. Swapping the
    // department pair with the post pair would still compile, as both are a bool and a QString.
    return {s.isTicked(kDepartment), s.text(kDepartment), s.isTicked(kPost), s.text(kPost),
            s.isTicked(kPay),        s.text(kPay),        s.text(kKind)};
}

TransferInput inputOf(const WrittenRow &row)
{
    // A row holds variants, so a null column becomes empty text here and looks to the cascade like
    // a box left blank.
    return {row.isTicked(kDepartment), row.value(kDepartment).toString(), row.isTicked(kPost),
            row.value(kPost).toString(),  row.isTicked(kPay),                row.value(kPay).toString(),
            row.value(kKind).toString()};
}

void fillEdit(EditSpec &e)
{
    // Built ahead of the field list because its button's name and hint are set on it; the two
    // combos get their dictionary in lambdas called on the spot.
    EditField department = editField(u"新部门"_s, u""_s, K::Department, u"DBEdit7"_s);
    department.buttonName = u"SpeedButton1"_s;
    department.buttonHint = u"选择部门"_s;
    e.formName = u"TfrmAddDiaoDong"_s;
    e.windowCaption = u"添加员工调动"_s;
    e.recordWord = u"记录"_s; // 查找要修改的记录, 全部记录
    e.identityBoxes = false;
    e.jobColumns = false;
    e.fields = {
        readOnlyField(editField(u"员工编号"_s, u"员工编号："_s, K::Text, u"DBEdit1"_s)),
        readOnlyField(editField(u"员工姓名"_s, u"员工姓名："_s, K::Text, u"DBEdit2"_s)),
        readOnlyField(editField(u"原部门"_s, u"原部门："_s, K::Text, u"DBEdit3"_s)),
        readOnlyField(editField(u"原职务"_s, u"原职务："_s, K::Text, u"DBEdit4"_s)),
        readOnlyField(editField(u"原基本工资"_s, u"原基本工资："_s, K::Number, u"DBEdit8"_s)),
        tickedField(department, u"新部门"_s, u"CheckBox3"_s),
        tickedField([] {
            EditField f = editField(u"新职务"_s, u""_s, K::Combo, u"DBComboBox1"_s);
            f.dictionary = u"职务"_s;
            return f;
        }(), u"新职务"_s, u"CheckBox1"_s),
        tickedField(editField(u"新基本工资"_s, u""_s, K::Number, u"DBEdit6"_s), u"新工资"_s, u"CheckBox2"_s),
        [] {
            EditField f = editField(u"调动类型"_s, u"调动类型："_s, K::Combo, u"DBComboBox2"_s);
            f.dictionary = u"调动类型"_s;
            return f;
        }(),
        editField(u"调动时间"_s, u"调动时间："_s, K::Date, u"DBDateTimeEditEh1"_s),
        editField(u"备注"_s, u"备注："_s, K::Memo, u"DBMemo1"_s),
    };
    e.successMessage = u"员工调动成功！"_s;
    // 调动类型 is checked with the ticked boxes, after them, as the save has always said.
    e.check = [](const EditState &s) -> std::optional<EditRefusal> {
        // The refusal is copied over member by member. With 新部门 ticked and blank, message is
        // "新部门必须填写！" and focus is 新部门; with nothing ticked, focus is empty.
        if (const auto refusal = Transfers::checkTransfer(inputOf(s)))
            return EditRefusal{.message = refusal->message, .focus = refusal->focusField};
        return std::nullopt;
    };
    e.question = u"是否确定进行当前操作？"_s;
    // This is the employeeColumns without arguments, not Transfers::employeeColumns. The two
    // titles below are set by position, so they rely on number and name coming first in its
    // result.
    QList<GridColumn> picked = employeeColumns();
    picked[0].title = u"编号"_s;
    picked[1].title = u"姓名"_s;
    // The column keeps its archive name, by which the pick list finds the value, and just its
    // title says 原部门, since the archive's present department is the old one for the transfer.
    GridColumn from = moduleColumn(u"所属部门"_s, 150);
    from.title = u"原部门"_s;
    GridColumn post = moduleColumn(u"职务"_s, 80);
    post.title = u"原职务"_s;
    e.pickedColumns = picked << from << post << moduleColumn(u"基本工资"_s, 80);
    // Each pair is the archive column, then the transfer row's column, and onShow unpacks them in
    // that order. The row's own 所属部门 is no target here, because rowDerive decides it.
    e.pickedToRow = {{u"所属部门"_s, u"原部门"_s}, {u"职务"_s, u"原职务"_s}, {u"基本工资"_s, u"原基本工资"_s}};
    e.pickedHold = Db::RowLock::Update;
    // Adding for the picked employees, the read-only boxes show the first of
    // them at once, as the pick list holds him (brought up to the archive
    // when the picker closed): the row the save writes first.
    e.onShow = [identity = e.pickedToRow](RecordEditForm &form) {
        RecordSet &row = form.rows();
        const RecordSet &pickList = form.picked();
        // Applies to a new row in the picked view. A stored row must keep the old values it was
        // written with, and an empty pick list has no row 0 to read.
        if (form.view() != RecordEditForm::View::Picked || row.state() != RecordSet::State::Insert || pickList.isEmpty())
            return;
        // These two columns have the same name in the pick list and the row, so they are not in
        // the identity pairs.
        for (const QString &own : {u"员工编号"_s, u"员工姓名"_s})
            row.setValue(own, pickList.valueAt(0, own));
        for (const auto &[archiveColumn, rowColumn] : identity)
            row.setValue(rowColumn, pickList.valueAt(0, archiveColumn));
    };
    // The row is filed under the new department when it changes, else under
    // the one the employee had (also for a row added from the record form).
    e.rowDerive = [](RecordSet &rs, const EditState &state) {
        // A ticked department overwrites 所属部门; otherwise just an empty one is filled. With 原部门 A
        // and 新部门 B ticked the row is filed under B; unticked and still empty, under A; unticked
        // and already filled, it stays as it is.
        const TransferInput input = inputOf(state);
        if (input.departmentTicked || rs.value(u"所属部门"_s).toString().isEmpty())
            rs.setValue(u"所属部门"_s, Transfers::rowDepartment(input, rs.value(u"原部门"_s).toString()));
    };
    // A batch modify writes every listed row, so each employee's cascade runs again.
    e.batchEveryRow = true;
    // A batch add writes the picked employees' rows and their cascade a
    // slice of employees at a time, the typed columns shared by every row.
    e.pickedWrite = [](RecordSet &row, const QStringList &numbers, const EditState &state) {
        // addTransfers works these six out per employee. The row shown here carries the first
        // picked employee's values, set by onShow, and passing them on as shared would give them
        // to all the others.
        const QStringList own = {u"员工编号"_s, u"员工姓名"_s, u"原部门"_s, u"原职务"_s, u"原基本工资"_s, u"所属部门"_s};
        TransferRowValues shared;
        for (const QString &f : row.fieldNames()) {
            if (row.keyFields().contains(f, Qt::CaseInsensitive) || own.contains(f) || row.isBlobField(f))
                continue;
            // A null column is not passed on. Name and value are appended together, because
            // TransferRowValues::value finds a value by the index of its field name.
            if (const QVariant v = row.value(f); !v.isNull()) {
                shared.fields << f;
                shared.values << v;
            }
        }
        Transfers::addTransfers(row.db(), state.scope, numbers, inputOf(state), shared);
    };
}

} // namespace

RecordModule transferModule()
{
    RecordModule m;
    m.table = u"员工调动"_s;
    m.recordName = u"调动记录"_s;
    m.keyOrder = u" order by [员工编号]"_s;
    m.listOrder = u" order by [员工编号]"_s;
    m.columns = employeeColumns();
    m.columns << moduleColumn(u"原部门"_s, 150)
              << styledColumn(moduleColumn(u"新部门"_s, 150), Qt::blue, true)
              << moduleColumn(u"原职务"_s, 80)
              << styledColumn(moduleColumn(u"新职务"_s, 80), Qt::blue, true)
              << moduleColumn(u"原基本工资"_s, 80)
              << styledColumn(moduleColumn(u"新基本工资"_s, 80), Qt::red, true)
              << moduleColumn(u"调动类型"_s, 80)
              << moduleColumn(u"调动时间"_s, 80)
              << moduleColumn(u"备注"_s, 200);
    m.frozenColumns = 3;
    m.queryFields.text = {u"员工编号"_s, u"员工姓名"_s, u"新部门"_s, u"新职务"_s, u"原部门"_s, u"原职务"_s, u"调动类型"_s, u"备注"_s};
    m.queryFields.number = {u"新基本工资"_s, u"原基本工资"_s};
    m.queryFields.date = {u"调动时间"_s};
    m.queryTitle = u"员工调动_高级查询"_s;
    m.easyQuery = true;
    m.addCaption = u"添加调动"_s;
    m.queryCaption = u"调动查询"_s;
    m.addEditCaption = u"添加员工调动"_s;
    m.editCaption = u"单个修改员工调动"_s;
    m.batchEditCaption = u"批量修改员工调动"_s;
    m.importCaption = u"导入数据_员工调动"_s;
    // The order counts: the print buttons below that pass 1 are the 打印调动单 ones and mean the second
    // entry, and those without a number or with 0 mean the first.
    m.prints = {{.caption = u"报表打印"_s, .templateName = u"diaodong"_s, .objectName = u"printReportItem"_s,
                 .designCaption = u"设计调动报表"_s, .designObjectName = u"designReportItem"_s},
                {.caption = u"打印调动单"_s, .templateName = u"diaodongDan"_s, .objectName = u"printNoticeItem"_s,
                 .designCaption = u"设计调动单"_s, .designObjectName = u"designNoticeItem"_s}};
    // A transfer prints what the list shows, a pending edit included.
    m.printKeepsEdit = true;
    m.toolbar = {toolButton(A::Add, u"SpeedButton1"_s, u"添加调动"_s),
                 toolButton(A::Edit, u"SpeedButton2"_s, u"单个修改"_s),
                 toolButton(A::DeleteOne, u"SpeedButton3"_s, u"单个删除"_s),
                 toolButton(A::Query, u"SpeedButton4"_s, u"调动查询"_s),
                 toolButton(A::DesignMenu, u"SpeedButton6"_s, u"报表设计"_s),
                 toolButton(A::Export, u"SpeedButton7"_s, u"导出数据"_s),
                 toolButton(A::Import, u"SpeedButton9"_s, u"导入数据"_s),
                 toolButton(A::Print, u"SpeedButton10"_s, u"报表打印"_s),
                 toolButton(A::ToggleTree, u"SpeedButton11"_s, u"隐藏部门"_s),
                 toolButton(A::DeleteMarked, u"SpeedButton15"_s, u"批量删除"_s),
                 toolButton(A::BatchEdit, u"SpeedButton12"_s, u"批量修改"_s),
                 toolButton(A::Print, u"SpeedButton13"_s, u"打印调动单"_s, 1),
                 toolButton(A::ShowAll, u"SpeedButton14"_s, u"全部记录"_s),
                 toolButton(A::Close, u"SpeedButton8"_s, u"关闭窗口"_s)};
    // Where the last argument is given, the print index before it must be written out too, even
    // when it is 0.
    m.reducedToolbar = {toolButton(A::ToggleTree, u"SpeedButton21"_s, u"隐藏部门"_s),
                        toolButton(A::Query, u"SpeedButton22"_s, u"调动查询"_s),
                        toolButton(A::ShowAll, u"SpeedButton23"_s, u"全部记录"_s),
                        toolButton(A::Print, u"SpeedButton24"_s, u"报表打印"_s, 0, true),
                        toolButton(A::Print, u"SpeedButton25"_s, u"打印调动单"_s, 1, true),
                        toolButton(A::Export, u"SpeedButton26"_s, u"导出数据"_s, 0, true),
                        toolButton(A::Close, u"SpeedButton27"_s, u"关闭窗口"_s)};
    m.gridMenu = {toolButton(A::Add, u"N1"_s, u"添加调动"_s),
                  toolButton(A::Edit, u"N2"_s, u"修改调动"_s),
                  toolButton(A::DeleteOne, u"N3"_s, u"删除调动"_s),
                  toolButton(A::Print, u"N4"_s, u"打印报表"_s),
                  toolButton(A::Print, u"N5"_s, u"打印调动单"_s, 1)};
    m.newRowDefaults = startingRow(newTransferValues);
    // Every transfer row written carries its ticked changes over, in the save's transaction.
    m.afterWrite = [](Db &db, const WrittenRow &row) {
        // With no box ticked there is no change to carry over, so the archive is left alone.
        if (row.ticked.isEmpty())
            return;
        // changeOf cuts the row down to its ticked parts: with just 新职务 ticked, the cascade gets
        // the position and leaves department and base pay as they are.
        Transfers::upDep(db, row.value(u"员工编号"_s).toString(), Transfers::changeOf(inputOf(row)));
    };
    fillEdit(m.edit);
    return m;
}

FieldValues newTransferValues(const QDate &today)
{
    // The day comes in as an argument instead of being read from the clock, so the result depends
    // on the caller's date alone.
    return {{u"新基本工资"_s, 0}, {u"调动时间"_s, DateText::date(today)}};
}

void registerTransfers(WindowRegistry &windows)
{
    // The object name given to the form repeats the name it is registered under, and the two must
    // be changed together.
    windows.add(u"TfrmDiaoDong"_s, [](ShellContext &ctx) { return new RecordListForm(ctx, transferModule(), u"TfrmDiaoDong"_s); });
}
