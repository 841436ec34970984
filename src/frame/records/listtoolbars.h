#pragma once

#include "recordmodule.h"

#include "platform/ui/gridexport.h"

#include <QHash>
#include <QList>
#include <QObject>

enum class ActionKind;
class QMenu;
class QToolButton;
class QWidget;
class RecordListForm;

// The toolbars of a list window and their menus: the full bar ("Image1")
// of the manage mode and the reduced bar of the query and report modes,
// the menus their buttons pop (add, query, print "PopupMenu2", design
// "PopupMenu4", export "PopupMenu5") and the grid's context menu
// ("PopupMenu6", attached only in the manage mode). Every button and menu
// item runs its action through run().
class ListToolbars : public QObject {
    Q_OBJECT
public:
    explicit ListToolbars(RecordListForm &list);

    QWidget *fullBar() const { return m_fullBar; }
    QWidget *reducedBar() const { return m_reducedBar; }
    // A bar of `buttons` named `name` on the list window (the detail's bar too).
    QWidget *buildBar(const QString &name, const QList<ToolButton> &buttons);
    // The grid's context menu over the list's grid, once the grid is there.
    void attachGridMenu();
    // The grid's context menu while it is attached (lmManage), else null.
    QMenu *gridMenu() const { return m_gridMenuAttached ? m_gridMenu : nullptr; }
    // The bars and the grid menu of that mode.
    void setManageMode(bool manage);
    // The captions of the 隐藏部门 buttons as the trees show or not.
    void setTreesShown(bool shown);

    // Runs what a toolbar button or grid menu item of `spec` runs; a menu
    // action pops its menu under `button`, or, without a button, runs its
    // item `spec.item` (print, design) or pops at the cursor (export).
    void run(const ToolButton &spec, QToolButton *button = nullptr);

    // The print item of that index (RecordModule::prints) printed over the
    // list's rows (and the detail's), or designed.
    void print(int item);
    void design(int item);
    // The grid exported in that format (the export menu's items).
    void exportGrid(ExportFormat format);
    // The Excel import into the module's table.
    void importExcel();

    // The picture a button of `spec` shows: its action's, or for a
    // module's own button the one its caption names.
    static ActionKind actionKind(const ToolButton &spec);

private:
    QMenu *popupMenu(const QString &name);
    void buildPrintMenus();

    RecordListForm &m_list;
    const RecordModule &m_module;
    QWidget *m_fullBar = nullptr;
    QWidget *m_reducedBar = nullptr;
    QMenu *m_printMenu = nullptr;
    QMenu *m_designMenu = nullptr;
    QMenu *m_exportMenu = nullptr;
    // The menu a button pops (the add and query buttons' own menus).
    QHash<QToolButton *, QMenu *> m_buttonMenus;
    QList<QToolButton *> m_toggleButtons;
    QMenu *m_gridMenu = nullptr;
    bool m_gridMenuAttached = false;
};
