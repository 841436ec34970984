/*
 * Builds the list, the edit window and the stock moves of item issues and returns from one
 * IssueKind value, which supplies the names, captions, stock sign and kind of date box. The module
 * gets its columns, two toolbars, new-row defaults, edit fields with a check and a derived amount,
 * and two hooks that move stock after rows are inserted. Both hooks go through moveStock, which
 * words a failed move.
 */
#include "office/itemissues.h"
#include "platform/text/textutil.h"

#include "office/items.h"
#include "office/stock.h"

#include "frame/dm.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/db.h"
#include "platform/db/dberror.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

using namespace Qt::StringLiterals;

namespace ItemIssues {

namespace {

using A = ToolButton::Action;
using K = EditField::Kind;

EditField box(const QString &field, const QString &label, K kind, const QString &objectName)
{
    return editField(field, label, kind, objectName);
}

QList<ToolButton> fullToolbar(const IssueKind &k)
{
    return {toolButton(A::Add, u"SpeedButton1"_s, u"添加"_s + k.word),
            toolButton(A::Edit, u"SpeedButton2"_s, u"单个修改"_s),
            toolButton(A::BatchEdit, u"SpeedButton3"_s, u"批量修改"_s),
            toolButton(A::DeleteOne, u"SpeedButton4"_s, u"单个删除"_s),
            toolButton(A::DeleteMarked, u"SpeedButton5"_s, u"批量删除"_s),
            toolButton(A::AdvancedQuery, u"SpeedButton6"_s, k.word + u"查询"_s),
            toolButton(A::ShowAll, u"SpeedButton7"_s, u"全部记录"_s),
            toolButton(A::Print, u"SpeedButton8"_s, u"报表打印"_s, 0, true),
            toolButton(A::Design, u"SpeedButton9"_s, u"报表设计"_s),
            toolButton(A::Export, u"SpeedButton10"_s, u"导出数据"_s),
            toolButton(A::Import, u"SpeedButton11"_s, u"导入数据"_s),
            toolButton(A::Close, u"SpeedButton12"_s, u"关闭窗口"_s)};
}

// Leaves out adding, editing, deleting, importing and report design. Its object names go on from
// the full toolbar's, 13 to 17, so none occurs in both.
QList<ToolButton> reducedToolbar(const IssueKind &k)
{
    return {toolButton(A::AdvancedQuery, u"SpeedButton13"_s, k.word + u"查询"_s),
            toolButton(A::ShowAll, u"SpeedButton14"_s, u"全部记录"_s),
            toolButton(A::Print, u"SpeedButton15"_s, u"报表打印"_s, 0, true),
            toolButton(A::Export, u"SpeedButton16"_s, u"导出数据"_s, 0, true),
            toolButton(A::Close, u"SpeedButton17"_s, u"关闭窗口"_s)};
}

// The item columns after the employee's, as the list and the batch panel show them.
QList<GridColumn> itemColumns(const IssueKind &k)
{
    return {moduleColumn(u"物品编号"_s, 80), moduleColumn(u"物品名称"_s, 120), moduleColumn(u"物品类型"_s, 90),
            moduleColumn(u"单价"_s, 60), Items::summedColumn(k.quantity, 70, Qt::blue),
            Items::summedColumn(u"金额"_s, 90, Qt::red, Items::moneyFormat()), moduleColumn(k.date, 80),
            moduleColumn(u"备注"_s, 150)};
}

// The amount of a row from its own price and quantity; text that is no
// number leaves it as it is.
void deriveAmount(const IssueKind &k, RecordSet &row)
{
    if (const auto a = Stock::itemAmount(row.value(u"单价"_s).toString(), row.value(k.quantity).toString()))
        row.setValue(u"金额"_s, *a);
}

// The check stored here keeps the db pointer, so the database must outlive the spec.
void fillEdit(EditSpec &e, Db *db, const IssueKind &k)
{
    e.formName = k.formName;
    e.windowCaption = u"添加"_s + k.word;
    e.recordWord = u"记录"_s;
    e.jobColumns = false;
    EditField number = requiredField(box(u"物品编号"_s, u"物品编号："_s, K::Text, u"DBEdit4"_s), u"物品编号必须填写！"_s);
    number.hint = u"可点击放大镜查询"_s;
    number.picker = u"TfrmSelWp"_s;
    number.pickerButton = u"SpeedButton1"_s;
    number.pickerHint = u"选择物品"_s;
    number.lookupCopied = {{u"物品编号"_s, u"物品编号"_s}, {u"物品名称"_s, u"物品名称"_s}, {u"物品类型"_s, u"物品类型"_s},
                           {u"单价"_s, u"单价"_s}};
    number.pickFocus = k.quantity;
    EditField name = requiredField(box(u"物品名称"_s, u"物品名称："_s, K::Text, u"DBEdit5"_s), u"物品名称必须填写！"_s);
    name.hint = u"可点击放大镜查询"_s;
    EditField quantity = box(k.quantity, k.quantity + u"："_s, K::Number, u"DBNumberEditEh1"_s);
    // Works from the texts in the boxes, while derive below works from the row's own values. When
    // the texts give no amount, 金额 keeps what it had.
    quantity.onLeave = [k](Db &, RecordSet &row, const EditState &s) {
        if (const auto amount = Stock::itemAmount(s.text(u"单价"_s), s.text(k.quantity)))
            row.setValue(u"金额"_s, *amount);
    };
    EditField date = box(k.date, k.date + u"："_s, k.pickDate ? K::Date : K::TypedDate, u"DBDateTimeEditEh1"_s);
    e.fields = {number,
                name,
                box(u"物品类型"_s, u"物品类型："_s, K::Combo, u"DBComboBox1"_s),
                box(u"单价"_s, u"单价："_s, K::Number, u"DBEdit6"_s),
                quantity,
                box(u"金额"_s, u"金额："_s, K::Number, u"DBNumberEditEh2"_s),
                date,
                box(u"备注"_s, u"备注信息："_s, K::Memo, u"DBMemo1"_s)};
    e.saveCaption = u"保存退出"_s;
    e.saveHint = u"保存并关闭窗口"_s;
    e.plainCancelCaption = u"取消关闭"_s;
    e.plainCancelHint = u"不保存直接关闭窗口"_s;
    e.successMessage = u"操作成功！"_s;
    e.check = [db, k](const EditState &s) { return checkQuantity(*db, k, s); };
    e.derive = [k](RecordSet &row) { deriveAmount(k, row); };
    e.batchColumns = {totalLabelColumn(u"员工编号"_s, 70), moduleColumn(u"员工姓名"_s, 70), moduleColumn(u"所属部门"_s, 150)};
    // Each column is taken by copy, and itemColumns builds a new list per call, so the row count
    // put under 物品编号 stays out of the main list's columns.
    for (GridColumn c : itemColumns(k)) {
        if (c.field == u"物品编号"_s)
            c.footer = GridColumn::Footer::Count;
        e.batchColumns << c;
    }
}

} // namespace

// The values go into IssueKind by position, and the first eleven are all strings, so two swapped
// ones would still compile. The sign -1 makes an issue lower the stock.
IssueKind issues()
{
    return {u"TfrmWupinLy"_s, u"TfrmAddwply"_s, u"物品领用"_s, u"领用数量"_s, u"领用日期"_s, u"物品领用管理"_s, u"领用"_s,
            u"添加物品领用"_s, u"物品领用_高级查询"_s, u"wply"_s, u"导入数据_物品领用"_s, -1, true};
}

// The counterpart of issues: +1 puts the returned quantity back into stock, and the final false
// makes the date box typed only.
IssueKind returns()
{
    return {u"TfrmWupinLyGh"_s, u"TfrmAddwplyGh"_s, u"物品领用归还"_s, u"归还数量"_s, u"归还日期"_s, u"物品归还管理"_s, u"归还"_s,
            u"添加物品归还"_s, u"物品归还_高级查询"_s, u"wplyGh"_s, u"导入数据_物品归还"_s, +1, false};
}

std::optional<EditRefusal> checkQuantity(Db &db, const IssueKind &kind, const EditState &state)
{
    const EditRefusal refusal{u"【%1】必须输入数字！"_s.arg(kind.quantity), kind.quantity};
    const QString quantity = state.text(kind.quantity);
    // An empty quantity is allowed unless the item keeps stock, so the database is asked only in
    // this case. Text such as abc is refused whatever the item, without a lookup.
    if (quantity.trimmed().isEmpty()) {
        if (Stock::keepsStock(db, state.text(u"物品编号"_s)))
            return refusal;
    } else if (!plainNumber(quantity)) {
        return refusal;
    }
    for (const char *number : {"单价", "金额"}) {
        if (auto r = numberRefusal(state, QString::fromUtf8(number)))
            return r;
    }
    return std::nullopt;
}

namespace {

// Moves the stock of `item`; a refusal of the engine names the item whose
// stock it was, not the employee whose row came before it. A failure that
// is not the item's (the connection lost, the file held) is left for the
// add around it to tell, naming no item.
void moveStock(Db &db, const IssueKind &kind, const QString &item, double quantity)
{
    const QString failed = u"更新物品编号 "_s + item + u" 的库存失败，没有添加任何"_s + kind.word + u"记录。"_s;
    try {
        Stock::move(db, item, quantity, kind.stockSign);
    } catch (const Stock::OutOfRange &e) {
        // Keeps the purpose of the original error and puts the sentence with the item in front of
        // its message.
        throw DbError(e.purpose(), failed + e.message());
    } catch (const EngineError &e) {
        throw toldAtRow(e, [&] { return failed; }, {});
    }
}

} // namespace

AfterWrite stockMoves(const IssueKind &kind)
{
    // Only the rows a batch add inserts move the stock, each by its own quantity.
    return [kind](Db &db, const WrittenRow &row) {
        if (row.write != WrittenRow::Write::Insert)
            return;
        // A quantity that is empty or no number moves nothing; the edit check lets an empty one
        // through for items that keep no stock.
        if (const auto quantity = plainNumber(row.value(kind.quantity).toString()))
            moveStock(db, kind, row.value(u"物品编号"_s).toString(), *quantity);
    };
}

// Rows of the same item are added up first, so each item is moved once. With A01 2, B02 1, A01 3
// the list is A01, B02 and the sums are 5 and 1, giving two moves in place of three.
AfterInserts stockMovesTogether(const IssueKind &kind)
{
    return [kind](Db &db, const QList<WrittenRow> &rows) {
        QStringList items;
        QHash<QString, double> moved;
        for (const WrittenRow &row : rows) {
            if (row.write != WrittenRow::Write::Insert)
                continue;
            if (const auto quantity = plainNumber(row.value(kind.quantity).toString())) {
                const QString item = row.value(u"物品编号"_s).toString();
                // Must come before the addition below, since the [] of QHash creates the entry.
                // The separate list keeps the order in which items first appear, which a QHash
                // does not.
                if (!moved.contains(item))
                    items.append(item);
                moved[item] += *quantity;
            }
        }
        // A move that throws ends the loop, so the items after it are not tried.
        for (const QString &item : std::as_const(items))
            moveStock(db, kind, item, moved.value(item));
    };
}

RecordModule module(ShellContext &ctx, const IssueKind &k)
{
    RecordModule m;
    m.table = k.table;
    m.recordName = u"记录"_s;
    m.keyOrder = u" order by [员工编号]"_s;
    m.listOrder = u" order by [员工编号]"_s;
    m.columns = employeeColumns();
    m.columns << moduleColumn(u"所属部门"_s, 150) << itemColumns(k);
    m.frozenColumns = 3;
    m.queryFields = {.text = {u"员工编号"_s, u"员工姓名"_s, u"所属部门"_s, u"物品编号"_s, u"物品名称"_s, u"物品类型"_s,
                              u"备注"_s},
                     .number = {u"单价"_s, k.quantity, u"金额"_s},
                     .date = {k.date}};
    m.queryTitle = k.queryTitle;
    m.addCaption = u"添加"_s + k.word;
    m.queryCaption = k.word + u"查询"_s;
    m.addEditCaption = k.addEditCaption;
    m.editCaption = u"修改信息"_s;
    m.batchEditCaption = u"批量修改信息"_s;
    m.importCaption = k.importCaption;
    m.reportTemplate = k.report;
    m.printCaption = u"报表打印"_s;
    m.designCaption = u"报表设计"_s;
    m.toolbar = fullToolbar(k);
    m.reducedToolbar = reducedToolbar(k);
    // The date is read when a row is made, not when the module is built, so a list left open past
    // midnight gives new rows the new day.
    m.newRowDefaults = [k](RecordSet &row) {
        row.setValue(u"单价"_s, 0);
        row.setValue(k.quantity, 0);
        row.setValue(u"金额"_s, 0);
        row.setValue(k.date, DateText::date(Clock::today()));
    };
    // Both hooks make the same moves, one for a single row and one for a set of rows; if both
    // acted on the same rows, the stock would move twice.
    m.afterWrite = stockMoves(k);
    m.afterInserts = stockMovesTogether(k);
    fillEdit(m.edit, &ctx.dm.db(), k);
    return m;
}

void registerList(WindowRegistry &windows, const IssueKind &kind)
{
    // The kind is captured by copy, as the caller passes a temporary that is gone by the time a
    // window is opened.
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
