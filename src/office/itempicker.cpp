#include "office/itempicker.h"

#include "office/items.h"

#include "frame/shell/shellcontext.h"

CodePickerSpec itemPickerSpec()
{
    using S = QString;
    CodePickerSpec s;
    s.name = S("TfrmSelWp");
    s.caption = S("选择物品");
    s.table = S("物品管理");
    s.codeColumn = S("物品编号");
    s.nameColumn = S("物品名称");
    s.codeLabel = S("按物品编号查询");
    s.nameLabel = S("按物品名称查询");
    s.columns = {totalLabelColumn(S("物品编号"), 80), moduleColumn(S("物品名称"), 120), moduleColumn(S("物品类型"), 90),
                 moduleColumn(S("单价"), 60), Items::summedColumn(S("数量"), 60, Qt::blue),
                 Items::summedColumn(S("金额"), 90, Qt::red, Items::moneyFormat()), moduleColumn(S("登记日期"), 80)};
    s.size = QSize(640, 420);
    return s;
}

void registerItemPicker(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmSelWp"), [](ShellContext &ctx) { return new CodePicker(ctx, itemPickerSpec()); });
}
