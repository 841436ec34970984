/*
 * Describes the position list as data for the general code table editor and registers its window;
 * the editing itself is left to CodeTableEditor.
 */
#include "zhiwu.h"

#include "frame/shell/shellcontext.h"

using namespace Qt::StringLiterals;

CodeTableSpec positionListSpec()
{
    using A = CodeTableButton::Action;
    // The table and its only column share the name 职务, so table, nameColumn and the column's field
    // hold the same text for different reasons.
    CodeTableSpec s;
    s.name = u"TfrmSetZhiwu"_s;
    s.caption = u"岗位职务设置"_s;
    s.table = u"职务"_s;
    s.nameColumn = u"职务"_s;
    s.columns = {GridColumn{.field = u"职务"_s, .title = u"职务"_s, .width = 350, .visible = true,
                            .footer = GridColumn::Footer::Count}};
    s.saveMessage = u"职务必须填写！"_s;
    s.deleteQuestion = u"是否确定删除当前职务？"_s;
    s.printHeader = u"岗位职务"_s;
    s.toolbar = {{.action = A::Add, .objectName = u"SpeedButton4"_s, .caption = u"添加"_s},
                 {.action = A::Save, .objectName = u"SpeedButton5"_s, .caption = u"保存"_s},
                 {.action = A::Delete, .objectName = u"SpeedButton9"_s, .caption = u"删除"_s},
                 {.action = A::Print, .objectName = u"SpeedButton10"_s, .caption = u"报表打印"_s},
                 {.action = A::Close, .objectName = u"SpeedButton12"_s, .caption = u"关闭窗口"_s}};
    // Empty rows stay when the window closes.
    s.purgeEmptyOnClose = false;
    return s;
}

void registerPositionList(WindowRegistry &windows)
{
    // Each run of the factory builds a fresh spec, whose name is the same text as the registered
    // one.
    windows.add(u"TfrmSetZhiwu"_s, [](ShellContext &ctx) { return new CodeTableEditor(ctx, positionListSpec()); });
}
