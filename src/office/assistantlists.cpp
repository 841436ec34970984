#include "assistantlists.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"

namespace AssistantLists {

namespace {

using S = QString;
using A = ToolButton::Action;

} // namespace

RecordModule sharedList(ShellContext &, const QString &table)
{
    RecordModule m;
    m.table = table;
    m.noEmployee = true;
    m.unscoped = true;
    // Every showing lists all rows.
    m.showListsAll = true;
    m.frozenColumns = 0;
    m.rowNumbers = false;
    m.firstColumnColour = false;
    return m;
}

QList<ToolButton> toolbar(const QString &add, const QString &remove, const QString &query, const QString &all)
{
    return {toolButton(A::Add, S("addButton"), add),
            toolButton(A::Edit, S("editButton"), S("修改信息")),
            toolButton(A::DeleteOne, S("deleteButton"), remove),
            toolButton(A::AdvancedQuery, S("queryButton"), query),
            toolButton(A::ShowAll, S("showAllButton"), all),
            toolButton(A::Print, S("printButton"), S("报表打印")),
            toolButton(A::Design, S("designButton"), S("报表设计")),
            toolButton(A::Export, S("exportButton"), S("导出数据")),
            toolButton(A::Import, S("importButton"), S("导入数据")),
            toolButton(A::Close, S("closeButton"), S("关闭窗口"))};
}

void continueWindow(EditSpec &edit, const QString &formName, const QString &caption, const QString &firstField)
{
    edit.formName = formName;
    edit.windowCaption = caption;
    edit.employeeArea = false;
    edit.continueVariant = true;
    edit.continueCaption = S("保存继续");
    edit.exitCaption = S("保存退出");
    edit.cancelCaption = S("取消关闭");
    edit.exitHint = S("保存并关闭窗口");
    edit.cancelHint = S("不保存直接关闭窗口");
    edit.carriedColumns = {};
    edit.continueFocus = firstField;
}

} // namespace AssistantLists
