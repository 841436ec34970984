#pragma once

#include "frame/records/recordmodule.h"
#include "platform/ui/gridsnapshot.h"

#include <memory>

class RecordListForm;
class RecordSet;
class WindowRegistry;
struct ShellContext;

// The item register TfrmWupin (物品资料管理) over [物品管理]: the type tree
// ("物品类型" listing all, one node per type beside it), the items in
// number order, 物品查询 by number or name, the grid print, and the item
// form TfrmAddWp.
namespace Items {

// A column shorthand the office windows share: summed, coloured and bold.
GridColumn summedColumn(const QString &field, int width, const QColor &colour, const QString &format = {});
// The amount format of the office windows.
QString moneyFormat();

// The register's description (the number check reads the item being edited
// from the edit window's list).
RecordModule module();

// The refusal of an item number another item carries: "物品编号不能重复！",
// the focus on 物品编号. `editedKey` is the [sid] of the item being modified
// (Null while adding). Throws DbError.
std::optional<EditRefusal> numberTaken(Db &db, const QString &number, const QVariant &editedKey);

// 按物品编号查询 (the number exactly as typed) and 按物品名称查询 (names
// containing the text), values bound, in number order.
void findByNumber(RecordListForm &list, const QString &number);
void findByName(RecordListForm &list, const QString &name);

// The rows the grid print shows: 物品编号 (80), 物品名称 (150), 物品类型
// (120), 单价 (60), 数量 (60), 金额 (100), 登记日期 (80), 计算库存 (60).
GridSnapshot printSnapshot(const RecordSet &rows);

} // namespace Items

// Registers TfrmSetWptype, TfrmWupin and the item picker TfrmSelWp.
void registerItems(WindowRegistry &windows);
