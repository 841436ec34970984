/*
 * Describes the item picking window as data and registers a factory that hands this description to
 * a CodePicker; itemPickerSpec runs again for each window opened, so no two windows share a spec.
 */
#include "office/itempicker.h"

#include "office/items.h"

#include "frame/shell/shellcontext.h"

using namespace Qt::StringLiterals;

CodePickerSpec itemPickerSpec()
{
    CodePickerSpec s;
    s.name = u"TfrmSelWp"_s;
    s.caption = u"选择物品"_s;
    s.table = u"物品管理"_s;
    s.codeColumn = u"物品编号"_s;
    s.nameColumn = u"物品名称"_s;
    s.codeLabel = u"按物品编号查询"_s;
    s.nameLabel = u"按物品名称查询"_s;
    // 数量 and 金额 are built by Items::summedColumn, so a change there alters this window and the
    // item register together.
    s.columns = {totalLabelColumn(u"物品编号"_s, 80), moduleColumn(u"物品名称"_s, 120), moduleColumn(u"物品类型"_s, 90),
                 moduleColumn(u"单价"_s, 60), Items::summedColumn(u"数量"_s, 60, Qt::blue),
                 Items::summedColumn(u"金额"_s, 90, Qt::red, Items::moneyFormat()), moduleColumn(u"登记日期"_s, 80)};
    s.size = QSize(640, 420);
    return s;
}

void registerItemPicker(WindowRegistry &windows)
{
    windows.add(u"TfrmSelWp"_s, [](ShellContext &ctx) { return new CodePicker(ctx, itemPickerSpec()); });
}
