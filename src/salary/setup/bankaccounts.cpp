#include "bankaccounts.h"

#include "frame/dmtrees.h"
#include "frame/query/fieldlists.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"

#include <QTreeWidget>

namespace BankAccounts {

namespace {

using A = ToolButton::Action;
using S = QString;

GridColumn fixedColumn(GridColumn column)
{
    column.readOnly = true;
    return column;
}

} // namespace

RecordModule module()
{
    RecordModule m;
    m.table = S("人事档案");
    m.selectList = S("编号,姓名,所属部门,银行账号");
    m.unscoped = true;
    m.numberColumn = S("编号");
    m.nameColumn = S("姓名");
    m.keyOrder = S(" order by [编号]");
    m.listOrder = m.keyOrder;
    m.columns = {fixedColumn(totalLabelColumn(S("编号"), 100)), fixedColumn(rowCountColumn(S("姓名"), 70)),
                 fixedColumn(moduleColumn(S("所属部门"), 200)), moduleColumn(S("银行账号"), 300)};
    m.frozenColumns = 0;
    m.departmentTab = S("部门属性");
    m.categoryTab = S("其他属性");
    m.departmentTabFirst = true;
    m.attributeCategories = true;
    m.queryTitle = S("人事档案_高级查询");
    m.queryFieldsAt = [](Db &db) {
        const FieldLists lists = archiveFieldLists(db);
        return QueryFields{lists.text, lists.number, lists.date, lists.sort};
    };
    m.easyQuery = true;
    m.queryCaption = S("员工查询");
    // One toolbar, the grid typed in place; printing and closing store the
    // account being typed.
    m.oneToolbar = true;
    m.toolbar = {toolButton(A::Query, S("SpeedButton4"), S("员工查询")),
                 toolButton(A::Export, S("SpeedButton7"), S("导出数据")),
                 toolButton(A::PrintMenu, S("SpeedButton10"), S("报表打印")),
                 toolButton(A::ShowAll, S("SpeedButton14"), S("显示全部")),
                 toolButton(A::ToggleTree, S("SpeedButton11"), S("隐藏部门")),
                 toolButton(A::Close, S("SpeedButton8"), S("关闭窗口"))};
    m.prints = {{S("打印员工账号报表"), S("ygzh"), S("N7"), S("设计员工账号报表"), S("N2")}};
    m.printPostsEdit = true;
    // A double-click opens nothing: the account is typed in the grid.
    m.doubleClick = [](RecordListForm &) {};
    return m;
}

} // namespace BankAccounts

void registerBankAccounts(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmSetygZh"), [](ShellContext &ctx) {
        auto *list = new RecordListForm(ctx, BankAccounts::module(), QStringLiteral("TfrmSetygZh"));
        list->setWindowTitle(QStringLiteral("设置员工账号"));
        list->setListMode(ListMode::lmManage);
        list->setWindowState(Qt::WindowMaximized);
        for (QTreeWidget *tree : list->findChildren<QTreeWidget *>())
            drawTreeBg(tree);
        return list;
    });
}
