#pragma once

#include "archivereports.h"

#include "platform/db/recordset.h"

#include <QDialog>

class DataGrid;
class FieldBindings;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
struct ShellContext;

// What the employee archive window and its read-only twin, the archive query
// browser, share: the employee grid laid out from title.txt or
// [人事档案界面] with its hidden column-print twin, the department and
// attribute trees with their filters, the basic-data panel, the current
// employee's name strip and photo, the simple and advanced queries, and the
// print and export commands over the employee rows.
class ArchiveWindowBase : public QDialog {
    Q_OBJECT
public:
    ~ArchiveWindowBase() override;

    // The employee rows shown.
    RecordSet &ADOQuery1() { return m_rs; }
    DataGrid *grid() const { return m_grid; }
    // The column print's layout: the one applied when the window was laid
    // out, not what was dragged since. Never shown.
    DataGrid *printGrid() const { return m_printGrid; }
    // [编号] of the current employee.
    const QString &curEmpNo() const { return m_curEmpNo; }

public Q_SLOTS:
    // The grid laid out again (title.txt or [人事档案界面]); errors are shown.
    void showGrid();
    // Every employee of the scope in [编号] order.
    void showAllRows();
    void easyQuery();
    void elseQuery();
    void filterDep(QTreeWidgetItem *node);
    void filterAttr(QTreeWidgetItem *node);
    void toggleDepTree();
    void showPhoto();
    // 直接打印员工报表, 选择项目打印报表 and the templates over the rows.
    void printGridReport();
    void printChosenColumns();
    // `caption` titles the table printed when the template file is missing.
    void printTemplate(const ArchiveReport &report, const QString &caption);

protected:
    ArchiveWindowBase(ShellContext &ctx, const QString &objectName, QWidget *parent);

    // The widgets a window places in its own layout; each is made once.
    QTabWidget *treePages() const { return m_trees; }
    // Panel5: the 17 read-only fields of the current employee. With
    // `stored` the labels show the fields' names and later the titles of
    // [人事档案界面]; else their fixed captions.
    QWidget *buildBasicPanel(bool storedTitles);
    // Panel4: the name strip and the photo.
    QWidget *buildPhotoPanel();
    QMenu *buildQueryMenu();
    QMenu *buildExportMenu();
    // SpeedButton11 隐藏部门 / 显示部门.
    void setTreeToggle(QToolButton *toggle) { m_toggle = toggle; }

    // The grid layout, then the trees, behind the wait window; throws DbError.
    void layoutAndLoadTrees();
    void applyGridLayout();
    // Opens the rows; a database error is shown and the rows stay.
    void open(const QString &sql, const QVariantList &binds = {});

    // Hooks of the archive window: its labels follow [人事档案界面], its
    // queries write history lines, its detail band follows the row.
    virtual void relabel() {}
    virtual void queryRan() {}
    virtual void employeeChanged() {}

    ShellContext &m_ctx;
    RecordSet m_rs;
    DataGrid *m_grid;
    DataGrid *m_printGrid;
    QString m_curEmpNo;

private:
    void rowChanged();

    QTabWidget *m_trees;
    QTreeWidget *m_depTree;
    QTreeWidget *m_attrTree;
    QToolButton *m_toggle = nullptr;
    FieldBindings *m_basic = nullptr;
    QLabel *m_nameBar = nullptr;
    QLabel *m_photo = nullptr;
};
