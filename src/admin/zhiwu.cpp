#include "zhiwu.h"

#include "frame/shell/shellcontext.h"

CodeTableSpec positionListSpec()
{
    using A = CodeTableButton::Action;
    CodeTableSpec s;
    s.name = QStringLiteral("TfrmSetZhiwu");
    s.caption = QStringLiteral("岗位职务设置");
    s.table = QStringLiteral("职务");
    s.nameColumn = QStringLiteral("职务");
    s.columns = {GridColumn{QStringLiteral("职务"), QStringLiteral("职务"), 350, {}, true, GridColumn::Footer::Count, {}}};
    s.saveMessage = QStringLiteral("职务必须填写！");
    s.deleteQuestion = QStringLiteral("是否确定删除当前职务？");
    s.printHeader = QStringLiteral("岗位职务");
    s.toolbar = {{A::Add, QStringLiteral("SpeedButton4"), QStringLiteral("添加"), {}},
                 {A::Save, QStringLiteral("SpeedButton5"), QStringLiteral("保存"), {}},
                 {A::Delete, QStringLiteral("SpeedButton9"), QStringLiteral("删除"), {}},
                 {A::Print, QStringLiteral("SpeedButton10"), QStringLiteral("报表打印"), {}},
                 {A::Close, QStringLiteral("SpeedButton12"), QStringLiteral("关闭窗口"), {}}};
    // Empty rows stay when the window closes.
    s.purgeEmptyOnClose = false;
    return s;
}

void registerPositionList(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmSetZhiwu"), [](ShellContext &ctx) { return new CodeTableEditor(ctx, positionListSpec()); });
}
