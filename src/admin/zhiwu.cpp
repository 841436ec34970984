#include "zhiwu.h"

#include "frame/shell/shellcontext.h"

using namespace Qt::StringLiterals;

CodeTableSpec positionListSpec()
{
    using A = CodeTableButton::Action;
    CodeTableSpec s;
    s.name = u"TfrmSetZhiwu"_s;
    s.caption = u"岗位职务设置"_s;
    s.table = u"职务"_s;
    s.nameColumn = u"职务"_s;
    s.columns = {GridColumn{u"职务"_s, u"职务"_s, 350, {}, true, GridColumn::Footer::Count, {}}};
    s.saveMessage = u"职务必须填写！"_s;
    s.deleteQuestion = u"是否确定删除当前职务？"_s;
    s.printHeader = u"岗位职务"_s;
    s.toolbar = {{A::Add, u"SpeedButton4"_s, u"添加"_s, {}},
                 {A::Save, u"SpeedButton5"_s, u"保存"_s, {}},
                 {A::Delete, u"SpeedButton9"_s, u"删除"_s, {}},
                 {A::Print, u"SpeedButton10"_s, u"报表打印"_s, {}},
                 {A::Close, u"SpeedButton12"_s, u"关闭窗口"_s, {}}};
    // Empty rows stay when the window closes.
    s.purgeEmptyOnClose = false;
    return s;
}

void registerPositionList(WindowRegistry &windows)
{
    windows.add(u"TfrmSetZhiwu"_s, [](ShellContext &ctx) { return new CodeTableEditor(ctx, positionListSpec()); });
}
