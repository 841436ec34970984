/*
 * Presets the common part of a record list and leaves the rest to the caller: sharedList returns a
 * module with its table and display settings, toolbar builds the buttons around four given
 * captions, and continueWindow changes an edit window in place. A caller sets its columns,
 * captions and edit fields on top of these.
 */
#include "assistantlists.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"

using namespace Qt::StringLiterals;

namespace AssistantLists {

namespace {

using A = ToolButton::Action;

} // namespace

// Starts from a module with its defaults and changes only what is set here; the context plays no
// part.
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
    return {toolButton(A::Add, u"addButton"_s, add),
            toolButton(A::Edit, u"editButton"_s, u"修改信息"_s),
            toolButton(A::DeleteOne, u"deleteButton"_s, remove),
            toolButton(A::AdvancedQuery, u"queryButton"_s, query),
            toolButton(A::ShowAll, u"showAllButton"_s, all),
            toolButton(A::Print, u"printButton"_s, u"报表打印"_s),
            toolButton(A::Design, u"designButton"_s, u"报表设计"_s),
            toolButton(A::Export, u"exportButton"_s, u"导出数据"_s),
            toolButton(A::Import, u"importButton"_s, u"导入数据"_s),
            toolButton(A::Close, u"closeButton"_s, u"关闭窗口"_s)};
}

void continueWindow(EditSpec &edit, const QString &formName, const QString &caption, const QString &firstField)
{
    // The hint of 保存继续, the fields and their check are not set here; the caller adds them
    // afterwards.
    edit.formName = formName;
    edit.windowCaption = caption;
    edit.employeeArea = false;
    edit.continueVariant = true;
    edit.continueCaption = u"保存继续"_s;
    edit.exitCaption = u"保存退出"_s;
    edit.cancelCaption = u"取消关闭"_s;
    edit.exitHint = u"保存并关闭窗口"_s;
    edit.cancelHint = u"不保存直接关闭窗口"_s;
    edit.carriedColumns = {};
    edit.continueFocus = firstField;
}

} // namespace AssistantLists
