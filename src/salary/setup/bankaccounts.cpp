/*
 * Describes the grid in which the company's bank accounts are typed and registers the window that
 * shows it. module() fills in a RecordModule with the table, columns, order, toolbar and print
 * entries; the factory in registerBankAccounts hands it to a general RecordListForm, so what is
 * special to this window lies in that description and in the few settings made after construction.
 * Each opening calls module() anew, and no state is kept here between windows.
 */
#include "bankaccounts.h"

#include "frame/dmtrees.h"
#include "frame/query/fieldlists.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"

#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace BankAccounts {

namespace {

using A = ToolButton::Action;

// Works on its own copy of the column and returns it. The three identifying columns pass through
// it, which leaves 银行账号 as the one column not set read-only here.
GridColumn fixedColumn(GridColumn column)
{
    column.readOnly = true;
    return column;
}

} // namespace

RecordModule module()
{
    RecordModule m;
    m.table = u"人事档案"_s;
    m.selectList = u"编号,姓名,所属部门,银行账号"_s;
    m.unscoped = true;
    m.numberColumn = u"编号"_s;
    m.nameColumn = u"姓名"_s;
    m.keyOrder = u" order by [编号]"_s;
    m.listOrder = m.keyOrder;
    m.columns = {fixedColumn(totalLabelColumn(u"编号"_s, 100)), fixedColumn(rowCountColumn(u"姓名"_s, 70)),
                 fixedColumn(moduleColumn(u"所属部门"_s, 200)), moduleColumn(u"银行账号"_s, 300)};
    m.frozenColumns = 0;
    m.departmentTab = u"部门属性"_s;
    m.categoryTab = u"其他属性"_s;
    m.departmentTabFirst = true;
    m.attributeCategories = true;
    m.queryTitle = u"人事档案_高级查询"_s;
    // The query fields are read through the Db passed in when the function is called, because
    // module() itself has no database at hand.
    m.queryFieldsAt = [](Db &db) {
        const FieldLists lists = archiveFieldLists(db);
        return QueryFields{.text = lists.text, .number = lists.number, .date = lists.date, .sort = lists.sort};
    };
    m.easyQuery = true;
    m.queryCaption = u"员工查询"_s;
    // One toolbar, the grid typed in place; printing and closing store the
    // account being typed.
    m.oneToolbar = true;
    m.toolbar = {toolButton(A::Query, u"SpeedButton4"_s, u"员工查询"_s),
                 toolButton(A::Export, u"SpeedButton7"_s, u"导出数据"_s),
                 toolButton(A::PrintMenu, u"SpeedButton10"_s, u"报表打印"_s),
                 toolButton(A::ShowAll, u"SpeedButton14"_s, u"显示全部"_s),
                 toolButton(A::ToggleTree, u"SpeedButton11"_s, u"隐藏部门"_s),
                 toolButton(A::Close, u"SpeedButton8"_s, u"关闭窗口"_s)};
    m.prints = {{.caption = u"打印员工账号报表"_s, .templateName = u"ygzh"_s, .objectName = u"N7"_s,
                 .designCaption = u"设计员工账号报表"_s, .designObjectName = u"N2"_s}};
    m.printPostsEdit = true;
    // A double-click opens nothing: the account is typed in the grid.
    m.doubleClick = [](RecordListForm &) {};
    return m;
}

} // namespace BankAccounts

void registerBankAccounts(WindowRegistry &windows)
{
    windows.add(u"TfrmSetygZh"_s, [](ShellContext &ctx) {
        auto *list = new RecordListForm(ctx, BankAccounts::module(), u"TfrmSetygZh"_s);
        list->setWindowTitle(u"设置员工账号"_s);
        list->setListMode(ListMode::lmManage);
        list->setWindowState(Qt::WindowMaximized);
        // The trees are children of the finished form, so they can be found only after its
        // constructor has run.
        for (QTreeWidget *tree : list->findChildren<QTreeWidget *>())
            drawTreeBg(tree);
        return list;
    });
}
