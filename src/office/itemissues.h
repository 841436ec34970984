#pragma once

#include "frame/records/recordmodule.h"

class WindowRegistry;
struct ShellContext;

// The employees' item issues (TfrmWupinLy with TfrmAddwply over [物品领用])
// and item returns (TfrmWupinLyGh with TfrmAddwplyGh over [物品领用归还]):
// one module, two configurations. A batch add moves the stock of a
// stock-kept item once per row it inserts, in the save's transaction;
// nothing else moves it.
namespace ItemIssues {

// What tells issues and returns apart.
struct IssueKind {
    QString listName;      // "TfrmWupinLy"
    QString formName;      // "TfrmAddwply"
    QString table;         // "物品领用"
    QString quantity;      // "领用数量"
    QString date;          // "领用日期"
    QString listCaption;   // "物品领用管理"
    QString word;          // "领用": 添加领用, 领用查询, the form's caption "添加领用"
    QString addEditCaption; // "添加物品领用"
    QString queryTitle;    // "物品领用_高级查询"
    QString report;        // "wply"
    QString importCaption; // "导入数据_物品领用"
    // -1: each inserted row lowers the stock by its quantity; +1 raises it.
    int stockSign = -1;
    // The date box opens the date dialog on a click (else it is typed only).
    bool pickDate = true;
};

IssueKind issues();
IssueKind returns();

// The refusal of a quantity that is no number, or is empty while the item
// of the 物品编号 box keeps its stock: "【<quantity>】必须输入数字！", the
// focus on the quantity; then 单价 and 金额 that are no numbers. Throws DbError.
std::optional<EditRefusal> checkQuantity(Db &db, const IssueKind &kind, const EditState &state);

// The after-write hook: a row a batch add inserts moves the stock of its
// item by its quantity (the kind's sign), in the save's transaction; no
// other write moves it. A move the engine refuses is told naming the item:
// "更新物品编号 A01 的库存失败，没有添加任何领用记录。" before the engine's line
// (a failure that is not the item's, a lost connection or a held file, is
// the add's, told as the add tells it, naming no item);
// so is a move that would leave the stock beyond its column, the sentence
// followed by "库存超出允许的范围（整数部分最多15位）。".
AfterWrite stockMoves(const IssueKind &kind);
// The same moves of a batch add's rows at once: the quantities of each item
// summed in the rows' order, one statement per item.
AfterInserts stockMovesTogether(const IssueKind &kind);

// The list's description.
RecordModule module(ShellContext &ctx, const IssueKind &kind);

// Registers the list of `kind`.
void registerList(WindowRegistry &windows, const IssueKind &kind);

} // namespace ItemIssues

// Registers TfrmWupinLy and TfrmWupinLyGh.
void registerItemIssues(WindowRegistry &windows);
