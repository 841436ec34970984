/*
 * Builds a list window's button bars and popup menus from the module's ToolButton and PrintItem
 * descriptions and carries out their actions. buildBar() turns each description into a button
 * whose click goes to run(), which either pops a menu under the button or calls the list, its
 * trees, its detail, or the print, design, export and import methods here. Print items are known
 * by their index in printItems(), which the menus capture and print() and design() look up again.
 * setManageMode() chooses the visible bar and switches the grid's context menu, so it must come
 * after attachGridMenu().
 */
#include "listtoolbars.h"

#include "gridcommands.h"
#include "listdetail.h"
#include "listtrees.h"
#include "recordlistform.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/actionicons.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

ListToolbars::ListToolbars(RecordListForm &list)
    : m_list(list)
    , m_module(list.module())
{
    buildPrintMenus();
    m_exportMenu = ::exportMenu(&m_list, u"PopupMenu5"_s, [this](ExportFormat f) { exportGrid(f); });
    // A module that gives no buttons of its own gets the standard bar. The reduced bar starts
    // hidden until setManageMode() decides between the two.
    m_fullBar = buildBar(u"Image1"_s, m_module.toolbar.isEmpty() ? standardToolbar(m_module) : m_module.toolbar);
    m_reducedBar = buildBar(m_module.reducedBarName, m_module.reducedToolbar.isEmpty() ? standardReducedToolbar(m_module)
                                                                                           : m_module.reducedToolbar);
    m_reducedBar->hide();
}

void ListToolbars::buildPrintMenus()
{
    // The print menu: every report, then every design; the design menu: the designs.
    m_printMenu = popupMenu(u"PopupMenu2"_s);
    m_designMenu = popupMenu(u"PopupMenu4"_s);
    const QList<PrintItem> prints = printItems(m_module);
    // The captured i is looked up again in a fresh printItems() list at the click, so that list
    // must keep its order while the window lives.
    for (int i = 0; i < prints.size(); ++i)
        m_printMenu->addAction(prints.at(i).caption, this, [this, i] { print(i); })
            ->setObjectName(prints.at(i).objectName);
    // Designs follow the reports, or stand in their own submenu; a report
    // without a design caption is not designed here.
    QMenu *designs = m_module.designSubmenu ? m_printMenu->addMenu(u"报表设计"_s) : m_printMenu;
    // Skipping an item leaves i untouched, so each entry still names its own report. With three
    // reports of which the second has no design caption, the design menu holds two entries that
    // call design(0) and design(2).
    for (int i = 0; i < prints.size(); ++i) {
        if (prints.at(i).designCaption.isEmpty())
            continue;
        if (m_module.designsInPrintMenu)
            designs->addAction(prints.at(i).designCaption, this, [this, i] { design(i); })
                ->setObjectName(prints.at(i).designObjectName);
        m_designMenu->addAction(prints.at(i).designCaption, this, [this, i] { design(i); })
            ->setObjectName(prints.at(i).designObjectName);
    }
}

QMenu *ListToolbars::popupMenu(const QString &name)
{
    auto *menu = new QMenu(&m_list);
    menu->setObjectName(name);
    return menu;
}

QWidget *ListToolbars::buildBar(const QString &name, const QList<ToolButton> &buttons)
{
    auto *bar = new QWidget(&m_list);
    bar->setObjectName(name);
    bar->setLayout(new QHBoxLayout);
    // Looked up over the whole list before any button is made, so the query menu gets the right
    // name even when its button stands before the add button.
    const bool addMenu = std::any_of(buttons.cbegin(), buttons.cend(),
                                     [](const ToolButton &b) { return b.action == ToolButton::Action::AddMenu; });
    using A = ToolButton::Action;
    for (const ToolButton &spec : buttons) {
        QToolButton *button = addBarButton(bar, spec.objectName, spec.caption);
        setActionIcon(button, actionKind(spec));
        if (!spec.hint.isEmpty())
            button->setToolTip(spec.hint);
        if (spec.action == A::AddMenu) {
            QMenu *menu = popupMenu(u"PopupMenu1"_s);
            menu->addAction(m_module.addEditCaption, &m_list, &RecordListForm::addRecord)->setObjectName(u"N1"_s);
            for (const ToolButton &item : std::as_const(m_module.addMenuItems))
                menu->addAction(item.caption, this, [this, handler = item.handler] { handler(m_list); })
                    ->setObjectName(item.objectName);
            // run() finds the menu again by its button. A button missing from this hash, such as a
            // query button of a module without the simple find, runs its plain action instead.
            m_buttonMenus.insert(button, menu);
        } else if (spec.action == A::Query && m_module.easyQuery) {
            // PopupMenu1 unless the add button's menu has that name.
            QMenu *menu = popupMenu(addMenu ? u"PopupMenu3"_s : u"PopupMenu1"_s);
            menu->addAction(u"简单查询"_s, &m_list, &RecordListForm::easyQuery)->setObjectName(u"N1"_s);
            menu->addSeparator();
            menu->addAction(u"高级查询"_s, &m_list, &RecordListForm::elseQuery)->setObjectName(u"N5"_s);
            m_buttonMenus.insert(button, menu);
        } else if (spec.action == A::ToggleTree) {
            m_toggleButtons.append(button);
        }
        // The description is captured by value: the list of buttons may be a temporary, as the
        // standard toolbars are, and is gone when the button is clicked.
        connect(button, &QToolButton::clicked, this, [this, spec, button] { run(spec, button); });
    }
    static_cast<QHBoxLayout *>(bar->layout())->addStretch();
    return bar;
}

namespace {

// The grid's view and the views of its frozen columns.
QList<QAbstractItemView *> gridViews(DataGrid *grid)
{
    // findChildren() gives only what lies below the view, so the view itself is added in front.
    QList<QAbstractItemView *> views = grid->view()->findChildren<QAbstractItemView *>();
    views.prepend(grid->view());
    return views;
}

} // namespace

ActionKind ListToolbars::actionKind(const ToolButton &spec)
{
    using A = ToolButton::Action;
    // Every action but Module returns from the switch; Module breaks out of it to the caption
    // lookup below.
    switch (spec.action) {
    case A::Add:
    case A::AddMenu:
    case A::DetailAdd:
        return ActionKind::Add;
    case A::Edit:
    case A::BatchEdit:
    case A::DetailEdit:
        return ActionKind::Edit;
    case A::DeleteOne:
    case A::DeleteMarked:
    case A::DetailDelete:
        return ActionKind::Delete;
    case A::Query:
    case A::AdvancedQuery:
        return ActionKind::Find;
    case A::ShowAll:
        return ActionKind::Refresh;
    case A::PrintMenu:
    case A::Print:
        return ActionKind::Print;
    case A::Design:
    case A::DesignMenu:
        return ActionKind::Design;
    case A::Export:
        return ActionKind::Export;
    case A::Import:
        return ActionKind::Import;
    case A::ToggleTree:
        return ActionKind::Tree;
    case A::Close:
        return ActionKind::Close;
    case A::Module:
        break;
    }
    // A module's own button shows what its caption names.
    return actionForCaption(spec.caption);
}

void ListToolbars::attachGridMenu()
{
    if (m_module.gridMenu.isEmpty())
        return;
    m_gridMenu = popupMenu(u"PopupMenu6"_s);
    // These items call run() without a button, so no button menu is popped: an AddMenu item adds a
    // record at once, and a PrintMenu item prints its `item`, 0 unless set.
    for (const ToolButton &spec : std::as_const(m_module.gridMenu))
        m_gridMenu->addAction(spec.caption, this, [this, spec] { run(spec); })->setObjectName(spec.objectName);
    for (QAbstractItemView *view : gridViews(m_list.grid())) {
        // For a scroll area the signal gives the point in viewport coordinates, hence the mapping
        // through the viewport. The connections stay for good; the flag decides whether the menu
        // may pop.
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &at) {
            if (m_gridMenuAttached)
                m_gridMenu->popup(view->viewport()->mapToGlobal(at));
        });
    }
}

void ListToolbars::setManageMode(bool manage)
{
    if (m_module.oneToolbar) {
        m_fullBar->setVisible(true);
        m_reducedBar->setVisible(false);
        // The buttons are found again by object name, so a manageOnly button needs a name of its
        // own within the bar.
        for (const ToolButton &spec : std::as_const(m_module.toolbar)) {
            if (spec.manageOnly)
                m_fullBar->findChild<QToolButton *>(spec.objectName)->setVisible(manage);
        }
    } else {
        m_fullBar->setVisible(manage);
        m_reducedBar->setVisible(!manage);
    }
    // The grid's context menu belongs to the manage mode.
    m_gridMenuAttached = m_gridMenu && manage;
    // The flag is false without a grid menu, so such a module keeps the default policy in both
    // modes. The frozen columns' views are set too, or a right click there would act differently
    // from one on the rest of the grid.
    for (QAbstractItemView *view : gridViews(m_list.grid()))
        view->setContextMenuPolicy(m_gridMenuAttached ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

void ListToolbars::setTreesShown(bool shown)
{
    for (QToolButton *button : std::as_const(m_toggleButtons))
        button->setText(shown ? u"隐藏部门"_s : u"显示部门"_s);
}

void ListToolbars::run(const ToolButton &spec, QToolButton *button)
{
    // An export button offers nothing but exports: refused at once, as a
    // guarded button is; a print goes through print().
    if ((spec.guarded || spec.action == ToolButton::Action::Export) && !checkPrintRight(m_list.context().dm.op))
        return;
    // Pops the menu only when there are both a button to place it under and a menu; otherwise the
    // fallback runs. That one rule serves toolbar clicks, grid menu items and buttons that were
    // given no menu.
    auto popOr = [button](QMenu *menu, const std::function<void()> &otherwise) {
        if (button && menu)
            popupUnder(button, menu);
        else
            otherwise();
    };
    RecordListForm &list = m_list;
    using A = ToolButton::Action;
    switch (spec.action) {
    case A::Add:
        list.addRecord();
        break;
    case A::AddMenu:
        // Without a button the lookup gives null, and the record is added directly.
        popOr(m_buttonMenus.value(button), [&list] { list.addRecord(); });
        break;
    case A::Edit:
        list.editRecord();
        break;
    case A::BatchEdit:
        list.batchEdit();
        break;
    case A::DeleteOne:
        list.deleteOne();
        break;
    case A::DeleteMarked:
        list.deleteMarked();
        break;
    case A::Query:
        popOr(m_buttonMenus.value(button), [&list] { list.elseQuery(); });
        break;
    case A::AdvancedQuery:
        list.elseQuery();
        break;
    case A::ShowAll:
        list.showAllRows();
        break;
    case A::PrintMenu:
        popOr(m_printMenu, [this, &spec] { print(spec.item); });
        break;
    case A::Print:
        print(spec.item);
        break;
    case A::Design:
        design(spec.item);
        break;
    case A::DesignMenu:
        popOr(m_designMenu, [this, &spec] { design(spec.item); });
        break;
    case A::Export:
        // The export has no default format to fall back on, so from the grid menu the same menu
        // pops at the cursor.
        popOr(m_exportMenu, [this] { m_exportMenu->popup(QCursor::pos()); });
        break;
    case A::Import:
        importExcel();
        break;
    case A::ToggleTree:
        list.trees().toggleShown();
        break;
    case A::Close:
        list.accept();
        break;
    case A::Module:
        if (spec.handler)
            spec.handler(list);
        break;
    // On a list without a detail the three detail actions do nothing.
    case A::DetailAdd:
        if (ListDetail *detail = list.detail())
            detail->add();
        break;
    case A::DetailEdit:
        if (ListDetail *detail = list.detail())
            detail->edit();
        break;
    case A::DetailDelete:
        if (ListDetail *detail = list.detail())
            detail->remove();
        break;
    }
}

namespace {

// Stores the list's pending row, if any; a refusal is shown and gives false.
bool postPendingRow(RecordSet &rs)
{
    // With nothing pending the caller may go on, so this counts as success. On false the callers
    // return before their cancel(), so they do not discard what the operator typed.
    if (!rs.isEditing())
        return true;
    try {
        rs.post();
        return true;
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"保存正在修改的行失败，没有保存任何内容。"_s);
        return false;
    }
}

} // namespace

void ListToolbars::print(int item)
{
    // Before the pending row is stored or anything prepared; the preview
    // asks the same right again (OutputRight).
    if (!checkPrintRight(m_list.context().dm.op))
        return;
    RecordSet &rows = m_list.recordSet();
    const QList<PrintItem> prints = printItems(m_module);
    // An index outside the module's reports does nothing; that also covers a module with no
    // reports, where the default item 0 is already out of range.
    if (item < 0 || item >= prints.size())
        return;
    if (m_module.printNeedsRows && (!rows.isOpen() || rows.isEmpty()))
        return;
    if (m_module.printPostsEdit && !postPendingRow(rows))
        return;
    // An edit still pending here was not stored by printPostsEdit. It is dropped before the report
    // reads the rows, unless the module keeps edits while printing.
    if (rows.isEditing() && !m_module.printKeepsEdit)
        rows.cancel();
    // The detail's rows go along only when that service is set and the list has a detail with rows
    // to give. In every other case the plain report is used, and with neither service set nothing
    // is printed.
    if (const auto &withDetail = RecordServices::current().printWithDetail; withDetail && m_list.detail() && m_list.detail()->rows())
        withDetail(rows, *m_list.detail()->rows(), prints.at(item).templateName, m_list.grid(), m_list.windowTitle());
    else if (const auto &printReport = RecordServices::current().printReport)
        printReport(rows, prints.at(item).templateName, m_list.grid(), m_list.windowTitle());
}

// Takes the same steps as print() with two differences: an empty list does not stop it, even with
// printNeedsRows, and a pending edit is cancelled even when the module has printKeepsEdit.
void ListToolbars::design(int item)
{
    RecordSet &rows = m_list.recordSet();
    const QList<PrintItem> prints = printItems(m_module);
    if (item < 0 || item >= prints.size())
        return;
    if (m_module.printPostsEdit && !postPendingRow(rows))
        return;
    if (rows.isEditing())
        rows.cancel();
    if (const auto &designReport = RecordServices::current().designReport)
        designReport(rows, prints.at(item).templateName, m_list.grid(), m_list.windowTitle());
}

// The leading :: in the body is needed: inside the class the bare name means this method, which
// hides the free function of the same name.
void ListToolbars::exportGrid(ExportFormat format)
{
    ::exportGrid(m_list.grid()->snapshot(m_list.windowTitle()), format, &m_list);
}

void ListToolbars::importExcel()
{
    // The imported rows go to the module's own table, the one the list's category and department
    // filters select from.
    importExcelInto(m_list.context(), m_module.importCaption, m_module.table, &m_list);
}
