#pragma once

// The employee picker TfrmSelYg (caption "选择员工"): the operator
// finds employees of the archive by department, number or name, or by the
// archive query builder, and moves them into the pick list kept per operator
// in [选择员工]. On isOk the caller reads ADOQuery1(), standing on its first row.

#include "picklist.h"

#include "frame/pickercall.h"

class DataGrid;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TDataModule1;
class Tfrmfind;

class TfrmSelYg : public PickerCall {
    Q_OBJECT
public:
    static constexpr int kWidth = 740;
    static constexpr int kHeight = 508;

    TfrmSelYg(TDataModule1 &dm, Tfrmfind &finder, QWidget *parent = nullptr);

    // The pick list: the dialog's result.
    RecordSet &ADOQuery1() { return m_picks.picked(); }
    // The found list.
    RecordSet &ADOQuery4() { return m_picks.found(); }

public Q_SLOTS:
    void Edit1Change();
    void listDepartment();
    // ↓ 添加单个 (also a double-click on the found grid), ↓↓ 添加全部,
    // ↑ 删除单个 (also a double-click on the pick grid), ↑↑ 删除全部.
    void addEmployee();
    void addAll();
    void removeEmployee();
    void removeAll();
    // 高级查询, 选中跳转 (also Enter in the search box), 关闭窗口.
    void queryEmployees();
    void confirmPicks();
    void closeWindow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void formShow();
    void countFound();
    // Tells the picks the last reading of the pick list dropped for lying
    // outside the scope; false when it dropped none.
    bool sayDroppedPicks();
    void countPicked();
    void add(bool all);

    TDataModule1 &m_dm;
    Tfrmfind &m_finder;
    EmployeePicks m_picks;
    QTreeWidget *m_tree;
    QLineEdit *m_search;
    QLabel *m_foundCount;
    QLabel *m_pickedCount;
    DataGrid *m_foundGrid;
    DataGrid *m_pickedGrid;
};
