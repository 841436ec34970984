#include "office/itemtypes.h"

#include "frame/shell/shellcontext.h"

CodeTableSpec itemTypesSpec()
{
    using A = CodeTableButton::Action;
    using S = QString;
    CodeTableSpec s;
    s.kind = CodeTableSpec::Kind::Grid;
    s.name = S("TfrmSetWptype");
    s.caption = S("物品类型设置");
    s.table = S("物品类型");
    s.order = S("[sid]");
    s.nameColumn = S("物品类型");
    s.columns = {GridColumn{.field = S("物品类型"), .title = S("物品类型"), .width = 300}};
    s.saveMessage = S("物品类型不能为空！");
    s.deleteQuestion = S("是否确定删除当前记录？");
    s.deleteIcon = Prompt::Icon::Exclamation;
    s.toolbar = {{A::Add, S("SpeedButton1"), S("添加")},
                 {A::Save, S("SpeedButton2"), S("保存")},
                 {A::Delete, S("SpeedButton3"), S("删除")},
                 {A::Close, S("SpeedButton4"), S("退出")}};
    // Empty rows stay when the window closes.
    s.purgeEmptyOnClose = false;
    return s;
}

void registerItemTypes(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmSetWptype"), [](ShellContext &ctx) { return new CodeTableEditor(ctx, itemTypesSpec()); });
}
