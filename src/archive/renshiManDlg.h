#pragma once

#include "archivewindow.h"
#include "batchcalc.h"

#include "frame/shell/modules.h"

class DataGrid;
class FieldBindings;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
struct ShellContext;

// The employee archive window: the employees of the operator's scope in a
// grid laid out from [人事档案界面], the department and attribute trees, the
// quick search, the current employee's photo and name, and the detail band
// with the basic data or one related table. It opens maximised; its data is
// read before it is shown (the grid layout, the trees, the scoped list).
class TfrmRenShiMan : public ArchiveWindowBase, public LoadedWindow {
    Q_OBJECT
public:
    explicit TfrmRenShiMan(ShellContext &ctx, QWidget *parent = nullptr);
    ~TfrmRenShiMan() override;

    RecordSet &detailRows() { return m_detail; }

    // The grid layout, the trees and the scoped list; throws DbError.
    void loadWindowData() override;

public Q_SLOTS:
    // 自定界面: the interface editor, then the grid laid out again.
    void editInterface();
    // 导入数据: the workbook import into the archive, then the list again.
    void importData();
    // F10: every employee of the scope.
    void showAllF10();
    void quickSearch();
    void addEmployee();
    void editEmployee();
    // 单个删除: the employee, then on a second Yes the employee's linked rows.
    void deleteEmployee();
    // 批量删除: the marked employees with their linked rows, as one change.
    void deleteMarkedEmployees();
    // 批量修改: every employee of the scope, or the rows of the last advanced query.
    void batchModifyAll();
    void batchModifyQueried();
    // 批量计算: age and seniorities over the whole table, and the walks over
    // the scope (ID numbers, their upgrade, the pinyin initials).
    void recompute(BatchCalc::Quantity quantity, BatchCalc::Precision precision);
    void deriveFromIdNumbers(bool withPlace);
    void upgradeIdNumbers();
    void refreshPinyin();
    void selectTab(const QString &tab);

    void designTemplate(const ArchiveReport &report);
    // 表头管理: the grid's layout as shown kept in the two layout files, or
    // the files removed and the stored layout shown again.
    void saveLayoutFiles();
    void resetLayoutFiles();

protected:
    void showEvent(QShowEvent *event) override;
    // The panel labels take the titles of [人事档案界面].
    void relabel() override;
    // The archive's queries write "进行【人事查询】".
    void queryRan() override;
    void employeeChanged() override;

private:
    QWidget *buildToolbar();
    QWidget *buildSearchStrip();
    QWidget *buildDetailBand();
    void loadDetail();
    void notYet(const QString &what);
    QMenu *buildCalculationMenu();
    void addReportButtons(QWidget *bar);
    // A module whose rows of the current employee the print menu lists:
    // the menu item, the list window's registry name, its table and caption.
    struct EmployeeRecords {
        QString menuCaption;
        QString objectName;
        QString window;
        QString table;
        QString caption;
    };
    static const QList<EmployeeRecords> &employeeRecordLists();
    void showEmployeeRecords(const EmployeeRecords &records);
    // Asks, runs one of the walks over the operator's scope behind the wait
    // window and names the employees it passed by.
    bool walkScope(BatchCalc::Walk walk, const std::function<BatchCalc::WalkOutcome(const BatchCalc::Progress &)> &run);
    bool runBatchModify(const QString &caption, const QString &question, const QString &where, const QString &done);

    RecordSet m_detail;
    DataGrid *m_detailGrid;
    QRadioButton *m_byNumber;
    QRadioButton *m_byName;
    QRadioButton *m_byPinyin;
    QCheckBox *m_fuzzy;
    QLineEdit *m_search;
    QTabBar *m_tabs;
    QStackedWidget *m_detailStack;
};
