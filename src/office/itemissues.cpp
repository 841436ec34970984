#include "office/itemissues.h"
#include "platform/text/textutil.h"

#include "office/items.h"
#include "office/stock.h"

#include "frame/dm.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

namespace ItemIssues {

namespace {

using A = ToolButton::Action;
using K = EditField::Kind;
using S = QString;

EditField box(const S &field, const S &label, K kind, const S &objectName)
{
    return editField(field, label, kind, objectName);
}

QList<ToolButton> fullToolbar(const IssueKind &k)
{
    return {toolButton(A::Add, S("SpeedButton1"), S("添加") + k.word),
            toolButton(A::Edit, S("SpeedButton2"), S("单个修改")),
            toolButton(A::BatchEdit, S("SpeedButton3"), S("批量修改")),
            toolButton(A::DeleteOne, S("SpeedButton4"), S("单个删除")),
            toolButton(A::DeleteMarked, S("SpeedButton5"), S("批量删除")),
            toolButton(A::AdvancedQuery, S("SpeedButton6"), k.word + S("查询")),
            toolButton(A::ShowAll, S("SpeedButton7"), S("全部记录")),
            toolButton(A::Print, S("SpeedButton8"), S("报表打印"), 0, true),
            toolButton(A::Design, S("SpeedButton9"), S("报表设计")),
            toolButton(A::Export, S("SpeedButton10"), S("导出数据")),
            toolButton(A::Import, S("SpeedButton11"), S("导入数据")),
            toolButton(A::Close, S("SpeedButton12"), S("关闭窗口"))};
}

QList<ToolButton> reducedToolbar(const IssueKind &k)
{
    return {toolButton(A::AdvancedQuery, S("SpeedButton13"), k.word + S("查询")),
            toolButton(A::ShowAll, S("SpeedButton14"), S("全部记录")),
            toolButton(A::Print, S("SpeedButton15"), S("报表打印"), 0, true),
            toolButton(A::Export, S("SpeedButton16"), S("导出数据"), 0, true),
            toolButton(A::Close, S("SpeedButton17"), S("关闭窗口"))};
}

// The item columns after the employee's, as the list and the batch panel show them.
QList<GridColumn> itemColumns(const IssueKind &k)
{
    return {moduleColumn(S("物品编号"), 80), moduleColumn(S("物品名称"), 120), moduleColumn(S("物品类型"), 90),
            moduleColumn(S("单价"), 60), Items::summedColumn(k.quantity, 70, Qt::blue),
            Items::summedColumn(S("金额"), 90, Qt::red, Items::moneyFormat()), moduleColumn(k.date, 80),
            moduleColumn(S("备注"), 150)};
}

// The amount of a row from its own price and quantity; text that is no
// number leaves it as it is.
void deriveAmount(const IssueKind &k, RecordSet &row)
{
    if (const auto a = Stock::itemAmount(row.value(S("单价")).toString(), row.value(k.quantity).toString()))
        row.setValue(S("金额"), *a);
}

void fillEdit(EditSpec &e, Db *db, const IssueKind &k)
{
    e.formName = k.formName;
    e.windowCaption = S("添加") + k.word;
    e.recordWord = S("记录");
    e.jobColumns = false;
    EditField number = requiredField(box(S("物品编号"), S("物品编号："), K::Text, S("DBEdit4")), S("物品编号必须填写！"));
    number.hint = S("可点击放大镜查询");
    number.picker = S("TfrmSelWp");
    number.pickerButton = S("SpeedButton1");
    number.pickerHint = S("选择物品");
    number.lookupCopied = {{S("物品编号"), S("物品编号")}, {S("物品名称"), S("物品名称")}, {S("物品类型"), S("物品类型")},
                           {S("单价"), S("单价")}};
    number.pickFocus = k.quantity;
    EditField name = requiredField(box(S("物品名称"), S("物品名称："), K::Text, S("DBEdit5")), S("物品名称必须填写！"));
    name.hint = S("可点击放大镜查询");
    EditField quantity = box(k.quantity, k.quantity + S("："), K::Number, S("DBNumberEditEh1"));
    quantity.onLeave = [k](Db &, RecordSet &row, const EditState &s) {
        if (const auto amount = Stock::itemAmount(s.text(S("单价")), s.text(k.quantity)))
            row.setValue(S("金额"), *amount);
    };
    EditField date = box(k.date, k.date + S("："), k.pickDate ? K::Date : K::TypedDate, S("DBDateTimeEditEh1"));
    e.fields = {number,
                name,
                box(S("物品类型"), S("物品类型："), K::Combo, S("DBComboBox1")),
                box(S("单价"), S("单价："), K::Number, S("DBEdit6")),
                quantity,
                box(S("金额"), S("金额："), K::Number, S("DBNumberEditEh2")),
                date,
                box(S("备注"), S("备注信息："), K::Memo, S("DBMemo1"))};
    e.saveCaption = S("保存退出");
    e.saveHint = S("保存并关闭窗口");
    e.plainCancelCaption = S("取消关闭");
    e.plainCancelHint = S("不保存直接关闭窗口");
    e.successMessage = S("操作成功！");
    e.check = [db, k](const EditState &s) { return checkQuantity(*db, k, s); };
    e.derive = [k](RecordSet &row) { deriveAmount(k, row); };
    e.batchColumns = {totalLabelColumn(S("员工编号"), 70), moduleColumn(S("员工姓名"), 70), moduleColumn(S("所属部门"), 150)};
    for (GridColumn c : itemColumns(k)) {
        if (c.field == S("物品编号"))
            c.footer = GridColumn::Footer::Count;
        e.batchColumns << c;
    }
}

} // namespace

IssueKind issues()
{
    return {S("TfrmWupinLy"), S("TfrmAddwply"), S("物品领用"), S("领用数量"), S("领用日期"), S("物品领用管理"), S("领用"),
            S("添加物品领用"), S("物品领用_高级查询"), S("wply"), S("导入数据_物品领用"), -1, true};
}

IssueKind returns()
{
    return {S("TfrmWupinLyGh"), S("TfrmAddwplyGh"), S("物品领用归还"), S("归还数量"), S("归还日期"), S("物品归还管理"), S("归还"),
            S("添加物品归还"), S("物品归还_高级查询"), S("wplyGh"), S("导入数据_物品归还"), +1, false};
}

std::optional<EditRefusal> checkQuantity(Db &db, const IssueKind &kind, const EditState &state)
{
    const EditRefusal refusal{S("【%1】必须输入数字！").arg(kind.quantity), kind.quantity};
    const QString quantity = state.text(kind.quantity);
    if (quantity.trimmed().isEmpty()) {
        if (Stock::keepsStock(db, state.text(S("物品编号"))))
            return refusal;
    } else if (!plainNumber(quantity)) {
        return refusal;
    }
    for (const char *number : {"单价", "金额"}) {
        if (auto r = numberRefusal(state, S::fromUtf8(number)))
            return r;
    }
    return std::nullopt;
}

AfterWrite stockMoves(const IssueKind &kind)
{
    // Only the rows a batch add inserts move the stock, each by its own quantity.
    return [kind](Db &db, const WrittenRow &row) {
        if (row.write != WrittenRow::Write::Insert)
            return;
        if (const auto quantity = plainNumber(row.value(kind.quantity).toString()))
            Stock::move(db, row.value(S("物品编号")).toString(), *quantity, kind.stockSign);
    };
}

AfterInserts stockMovesTogether(const IssueKind &kind)
{
    return [kind](Db &db, const QList<WrittenRow> &rows) {
        QStringList items;
        QHash<QString, double> moved;
        for (const WrittenRow &row : rows) {
            if (row.write != WrittenRow::Write::Insert)
                continue;
            if (const auto quantity = plainNumber(row.value(kind.quantity).toString())) {
                const QString item = row.value(S("物品编号")).toString();
                if (!moved.contains(item))
                    items.append(item);
                moved[item] += *quantity;
            }
        }
        for (const QString &item : std::as_const(items))
            Stock::move(db, item, moved.value(item), kind.stockSign);
    };
}

RecordModule module(ShellContext &ctx, const IssueKind &k)
{
    RecordModule m;
    m.table = k.table;
    m.recordName = S("记录");
    m.keyOrder = S(" order by [员工编号]");
    m.listOrder = S(" order by [员工编号]");
    m.columns = employeeColumns();
    m.columns << moduleColumn(S("所属部门"), 150) << itemColumns(k);
    m.frozenColumns = 3;
    m.queryFields = {{S("员工编号"), S("员工姓名"), S("所属部门"), S("物品编号"), S("物品名称"), S("物品类型"), S("备注")},
                     {S("单价"), k.quantity, S("金额")},
                     {k.date}};
    m.queryTitle = k.queryTitle;
    m.addCaption = S("添加") + k.word;
    m.queryCaption = k.word + S("查询");
    m.addEditCaption = k.addEditCaption;
    m.editCaption = S("修改信息");
    m.batchEditCaption = S("批量修改信息");
    m.importCaption = k.importCaption;
    m.reportTemplate = k.report;
    m.printCaption = S("报表打印");
    m.designCaption = S("报表设计");
    m.toolbar = fullToolbar(k);
    m.reducedToolbar = reducedToolbar(k);
    m.newRowDefaults = [k](RecordSet &row) {
        row.setValue(S("单价"), 0);
        row.setValue(k.quantity, 0);
        row.setValue(S("金额"), 0);
        row.setValue(k.date, DateText::date(Clock::today()));
    };
    m.afterWrite = stockMoves(k);
    m.afterInserts = stockMovesTogether(k);
    fillEdit(m.edit, &ctx.dm.db(), k);
    return m;
}

void registerList(WindowRegistry &windows, const IssueKind &kind)
{
    windows.add(kind.listName, [kind](ShellContext &ctx) {
        auto *list = new RecordListForm(ctx, module(ctx, kind), kind.listName);
        list->setWindowTitle(kind.listCaption);
        return list;
    });
}

} // namespace ItemIssues

void registerItemIssues(WindowRegistry &windows)
{
    ItemIssues::registerList(windows, ItemIssues::issues());
    ItemIssues::registerList(windows, ItemIssues::returns());
}
