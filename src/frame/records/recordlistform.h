#pragma once

#include "recordmodule.h"
#include "recordservices.h"

#include "platform/db/recordset.h"
#include "platform/ui/gridexport.h"

#include <QDialog>
#include <QHash>

#include <memory>
#include <vector>

class DataGrid;
class ElidedLabel;
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class RecordEditForm;
struct ShellContext;
namespace RecordActions {
struct ListQuery;
}

// The list window every record module is shown in: a grid of the module's
// rows within the operator's scope, a department tree and a category tree
// that filter it (for a module with a picture column, the current row's
// picture under them), and the full toolbar (manage mode) or the reduced one
// (query and report modes). Its trees are read before it is shown.
class RecordListForm : public QDialog, public ListWindow, public LoadedWindow {
    Q_OBJECT
public:
    RecordListForm(ShellContext &ctx, RecordModule module, const QString &name, QWidget *parent = nullptr);
    ~RecordListForm() override;

    const RecordModule &module() const { return m_module; }
    ShellContext &context() const { return m_ctx; }
    RecordSet &recordSet() { return m_rs; }
    DataGrid *grid() const { return m_grid; }
    RecordEditForm *editForm() const { return m_edit; }
    // The window 修改 opens (RecordModule::modifyEdit), else the edit window.
    RecordEditForm *modifyForm() const { return m_modifyEdit ? m_modifyEdit : m_edit; }
    // The detail under the grid (null without one): its rows, grid and edit window.
    RecordSet *detailRows() const { return m_detailRs.get(); }
    DataGrid *detailGrid() const { return m_detailGrid; }
    // The rows of a detail page (null without that page).
    RecordSet *detailPageRows(int page) const;
    RecordEditForm *detailEditForm() const { return m_detailEdit; }
    bool isManageMode() const;
    // The grid's context menu while it is attached (lmManage), else null.
    QMenu *gridMenu() const { return m_gridMenuAttached ? m_gridMenu : nullptr; }
    // The monthly-sheet variant: the month chosen in the combo (empty for
    // none), the combo, and whether the current row's month is locked (the
    // last row read keeps its value).
    QString selectedMonth() const;
    QComboBox *monthCombo() const { return m_monthCombo; }
    bool sheetLocked() const { return m_sheetLocked; }
    // Lists that month's rows of the scope, the month chosen in the combo.
    void chooseMonth(const QString &month);
    // A module tree's filter combo (null without one), its text, and a
    // choice in it (ModuleTree).
    QComboBox *filterCombo() const { return m_filterCombo; }
    QString filterText() const;
    void chooseFilter(const QString &filter);
    // The category tree, or the module's own tree.
    QTreeWidget *categoryTree() const { return m_catTree; }
    // The group a sheet of several groups shows (the salary set), set by
    // the opener before every showing.
    void setSheetGroup(const QString &group) { m_sheetGroup = group; }
    const QString &sheetGroup() const { return m_sheetGroup; }
    // The sheet's months, newest first, none chosen; throws DbError.
    void fillMonths();
    // No month chosen any more (the rows stay as they are).
    void clearMonth();
    // A month-wide run: the month chosen (else noMonthMessage, the focus on
    // the combo), the month's lock read again from the database (locked
    // when any of its rows is: lockedMessage), the question, then the work
    // in one transaction under the wait window; the month listed again and
    // doneMessage said. A failure shows the database's message, leaves the
    // month as it was and says nothing more.
    void runMonthWide(const MonthRun &run);

    // Runs what a toolbar button or grid menu item of `spec` runs; a menu
    // action pops its menu under `button`, or, without a button, runs its
    // item `spec.item` (print, design) or pops at the cursor (export).
    void runAction(const ToolButton &spec, QToolButton *button = nullptr);

    // ListWindow
    void setListMode(ListMode mode) override;
    void openList(const QString &sql) override;
    void setListCaption(const QString &caption) override;
    std::optional<QString> askQuery(const QString &title) override;
    void showModal() override;
    // Shows the list as showModal does, in front of `opener`, the window it
    // is opened from (a month window opening its sheet): the list stands
    // over that window for as long as it is open.
    void showModalOver(QWidget *opener);
    // The department and category trees; throws DbError.
    void loadWindowData() override;

public Q_SLOTS:
    void addRecord();
    // Adding without a row: the picked employees, then the edit window over
    // them captioned addEditCaption; the module's own save writes.
    void addForPicked();
    void editRecord();
    void batchEdit();
    void deleteOne();
    void deleteMarked();
    void elseQuery();
    void easyQuery();
    void showAllRows();
    // The first print item; printItem/designItem: the item of that index.
    void printReport();
    void designReport();
    void printItem(int item);
    void designItem(int item);
    void exportGrid(ExportFormat format);
    void importExcel();
    void toggleDepTree();
    // The detail's actions: after the guard, a new row or the current one in
    // the detail's edit window, or the current one deleted after the question.
    void detailAdd();
    void detailEdit();
    void detailDelete();
    // The picture panel's buttons: 放大图片 and 打开图片.
    void zoomPicture();
    void openPicture();
    // A click on a node of the department tree or the category tree.
    void filterDep(QTreeWidgetItem *node);
    void filterCat(QTreeWidgetItem *node);

    // Closing stores a row edited in place (the one-toolbar variant).
    void done(int result) override;

    // Inside a detail row's write: the module's guard read again from the
    // current row as stored, refusing (RowRefused) when another workstation
    // changed it since. Empty without a guard.
    AfterWrite detailGuard() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The panel above the grid or the tree: a label and a combo ("Panel2", "ComboBox1").
    QWidget *buildFilterPanel(const QString &label, QComboBox *&combo);
    QWidget *buildDetail();
    QWidget *buildDetailPages();
    void followDetailPages();
    void addPictureButtons(QVBoxLayout *column);
    // The detail follows the current row (see DetailSpec).
    void followDetail();
    // The module's guard over the current row; a refusal is said and gives false.
    bool passesGuard();
    // The sheet's item columns shown, titled and sized by their items; throws DbError.
    void applyItemColumns();
    // The lock of the current row, and the grid read-only by it in lmManage.
    void readLock();
    // The conditions of the sheet's group and of the chosen month after
    // " and ", with the order: the month's order, or `orderWithoutMonth`
    // when no month is chosen.
    QString monthFilter(const QString &orderWithoutMonth) const;
    // " and [<group column>]=<group>" of a sheet of several groups, else empty.
    QString groupFilter() const;
    QWidget *buildBar(const QString &name, const QList<ToolButton> &buttons);
    QMenu *buildGridMenu();
    QMenu *popupMenu(const QString &name);
    bool hasCategoryTree() const;
    // The own condition of a category child node; nullopt for the others.
    std::optional<QString> childCondition(const QTreeWidgetItem *node) const;
    void buildCategoryTree();
    void reopen(const QString &sql);
    void reopen(const RecordActions::ListQuery &query);
    // An unscoped module's trees, both read from the database; throws DbError.
    void loadWholeCompanyTrees();
    // An unscoped module's tree filters.
    void filterUnscopedDep(QTreeWidgetItem *node);
    void filterUnscopedCat(QTreeWidgetItem *node);
    void runGuarded(const std::function<void()> &work);
    QWidget *buildPicturePanel();
    // The current row's picture; empty when the list is empty or adding a
    // row. Throws DbError.
    QByteArray listPicture();
    // Shows the current row's picture, or "没有图片".
    void showListPicture();

    ShellContext &m_ctx;
    RecordModule m_module;
    RecordSet m_rs;
    DataGrid *m_grid;
    QWidget *m_fullBar;
    QWidget *m_reducedBar;
    // The trees' place: the page control of both trees, or the department
    // tree alone; 隐藏部门 hides it.
    QWidget *m_treeHost;
    QTreeWidget *m_depTree;
    QTreeWidget *m_catTree;
    // The picture panel under the trees (null without a picture column) and its picture.
    QWidget *m_picturePanel = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_pictureName = nullptr;
    QByteArray m_shownPicture;
    QList<QToolButton *> m_toggleButtons;
    QMenu *m_printMenu;
    QMenu *m_designMenu;
    QMenu *m_exportMenu;
    // The menu a button pops (the add and query buttons' own menus).
    QHash<QToolButton *, QMenu *> m_buttonMenus;
    QMenu *m_gridMenu = nullptr;
    bool m_gridMenuAttached = false;
    QComboBox *m_monthCombo = nullptr;
    QComboBox *m_filterCombo = nullptr;
    bool m_sheetLocked = false;
    QString m_sheetGroup;
    RecordEditForm *m_edit;
    RecordEditForm *m_modifyEdit = nullptr;
    std::unique_ptr<RecordSet> m_detailRs;
    std::vector<std::unique_ptr<RecordSet>> m_pageRows;
    ElidedLabel *m_detailLabel = nullptr;
    QWidget *m_detailBar = nullptr;
    DataGrid *m_detailGrid = nullptr;
    RecordEditForm *m_detailEdit = nullptr;
};
