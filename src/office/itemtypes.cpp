/*
 * Describes the item type window as a one-column grid over the table 物品类型 and registers a
 * CodeTableEditor built from that description.
 */
#include "office/itemtypes.h"

#include "frame/shell/shellcontext.h"

using namespace Qt::StringLiterals;

CodeTableSpec itemTypesSpec()
{
    using A = CodeTableButton::Action;
    CodeTableSpec s;
    s.kind = CodeTableSpec::Kind::Grid;
    s.name = u"TfrmSetWptype"_s;
    s.caption = u"物品类型设置"_s;
    s.table = u"物品类型"_s;
    // Sorting by sid, not by name, keeps a renamed type in its place in the list.
    s.order = u"[sid]"_s;
    // The name column and the single grid column below must refer to the same field; rename them
    // together.
    s.nameColumn = u"物品类型"_s;
    s.columns = {GridColumn{.field = u"物品类型"_s, .title = u"物品类型"_s, .width = 300}};
    s.saveMessage = u"物品类型不能为空！"_s;
    s.deleteQuestion = u"是否确定删除当前记录？"_s;
    s.deleteIcon = Prompt::Icon::Exclamation;
    s.toolbar = {{.action = A::Add, .objectName = u"SpeedButton1"_s, .caption = u"添加"_s},
                 {.action = A::Save, .objectName = u"SpeedButton2"_s, .caption = u"保存"_s},
                 {.action = A::Delete, .objectName = u"SpeedButton3"_s, .caption = u"删除"_s},
                 {.action = A::Close, .objectName = u"SpeedButton4"_s, .caption = u"退出"_s}};
    // Empty rows stay when the window closes.
    s.purgeEmptyOnClose = false;
    return s;
}

void registerItemTypes(WindowRegistry &windows)
{
    windows.add(u"TfrmSetWptype"_s, [](ShellContext &ctx) { return new CodeTableEditor(ctx, itemTypesSpec()); });
}
